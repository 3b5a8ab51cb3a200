print(Bugün hava çok güzel)
