ad = input(Adın ne?)
