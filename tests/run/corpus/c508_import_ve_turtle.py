import turtle and random
t = turtle.Turtle()
