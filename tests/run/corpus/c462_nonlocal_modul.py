puan = 0
nonlocal puan
puan += 5
