ad = "Ayşe"
ad()
