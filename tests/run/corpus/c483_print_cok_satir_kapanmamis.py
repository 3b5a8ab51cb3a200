ad = "Elif"
yas = 14
print("Adın:", ad,
      "Yaşın:", yas
print("Hoşça kal")
