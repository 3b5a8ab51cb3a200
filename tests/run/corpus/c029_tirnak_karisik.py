print("Günaydın')
