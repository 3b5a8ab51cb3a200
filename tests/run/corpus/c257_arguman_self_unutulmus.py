class Kedi:
    def miyavla():
        print("miyav")
Kedi().miyavla()
