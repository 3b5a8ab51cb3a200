print("Öðrenci listesi")
