from matematik import pi
