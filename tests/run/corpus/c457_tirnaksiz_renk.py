import turtle
t = turtle.Turtle
t.color(kirmizi)
