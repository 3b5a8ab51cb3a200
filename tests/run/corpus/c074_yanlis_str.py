yas = 13
print("Yaşım " + srt(yas))
