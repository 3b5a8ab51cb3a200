import turtel
