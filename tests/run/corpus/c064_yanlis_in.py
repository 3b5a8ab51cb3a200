for harf inn "kelime":
    print(harf)
