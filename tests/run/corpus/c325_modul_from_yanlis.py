from random import randomint
