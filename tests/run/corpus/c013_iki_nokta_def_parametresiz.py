def menu()
    print("1- Oyna")
menu()
