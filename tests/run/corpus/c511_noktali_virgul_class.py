class Araba;
    renk = "kırmızı"
