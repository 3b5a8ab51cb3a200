import = "dosya"
