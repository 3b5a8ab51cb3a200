print('Ali'nin kalemi')
