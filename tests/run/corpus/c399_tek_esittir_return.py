def esit_mi(a, b):
    return a = b
