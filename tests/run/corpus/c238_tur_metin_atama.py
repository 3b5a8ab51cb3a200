kelime = "kedi"
kelime[0] = "K"
