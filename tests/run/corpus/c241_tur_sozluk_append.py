rehber = {}
rehber.append("Ali")
