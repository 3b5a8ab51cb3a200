import turtle
resim = "C:\Users\Selin\Resimler\kedi.gif"
turtle.bgpic(resim)
