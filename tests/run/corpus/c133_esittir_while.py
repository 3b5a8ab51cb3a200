cevap = "e"
while cevap = "e":
    cevap = "h"
