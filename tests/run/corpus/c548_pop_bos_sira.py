kuyruk = ["Ali", "Veli"]
kuyruk.pop(0)
kuyruk.pop(3)
