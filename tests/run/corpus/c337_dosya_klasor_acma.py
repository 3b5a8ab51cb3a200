import os
os.makedirs("belgeler_klasoru", exist_ok=True)
f = open("belgeler_klasoru")
