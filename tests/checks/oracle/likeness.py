"""Reference values of the suggester's likeness measures, from Python's own libraries.

Prints one JSON object a line: a, b, difflib's ratio and textdistance's
Ratcliff-Obershelp distance, for seeded random pairs (some of them 200 characters or more,
where both libraries change their rules).
"""
import difflib
import json
import random
import sys

import textdistance

seed = int(sys.argv[1]) if len(sys.argv) > 1 else 7
count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
rng = random.Random(seed)
alphabets = ["ab", "abc ", 'print(x)"_STR_ =+:', "aaab", "ığüşöç Iİ", "a\U0001F600b"]

def text(alphabet, longest):
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(0, longest)))

for n in range(count):
    alphabet = rng.choice(alphabets)
    longest = 320 if n % 20 == 0 else 40
    a, b = text(alphabet, longest), text(alphabet, longest)
    if n % 7 == 0 and a:
        cut = rng.randint(0, len(a))
        b = a[:cut] + text(alphabet, 5) + a[cut:]
    print(json.dumps({
        "a": a,
        "b": b,
        "ratio": difflib.SequenceMatcher(None, a, b).ratio(),
        "distance": textdistance.ratcliff_obershelp.distance(a, b),
    }))
