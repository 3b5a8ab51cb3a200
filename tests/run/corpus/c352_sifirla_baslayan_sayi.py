okul_no = 0123
