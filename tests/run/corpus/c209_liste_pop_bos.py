kuyruk = []
kuyruk.pop()
