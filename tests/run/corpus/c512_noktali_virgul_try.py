try;
    x = int(input())
except ValueError:
    print("Sayı gir")
