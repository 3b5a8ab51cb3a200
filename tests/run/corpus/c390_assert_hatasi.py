yas = 10
assert yas > 12
