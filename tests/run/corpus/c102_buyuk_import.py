Import math
