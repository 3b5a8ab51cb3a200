from math import karekok
