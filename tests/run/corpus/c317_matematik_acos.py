import math
aci = math.acos(2)
