raise "Hata oldu"
