def dikdortgen(en, boy, en):
    return en * boy
