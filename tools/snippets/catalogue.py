#!/usr/bin/env python3
"""The snippet catalogue of the left-hand menu, as reviewable Python data.

Running this script writes data/Data/TreeMenuFiles/menus.json, one category file per
category, and one help page per category under data/Data/HtmlHelpFiles/KodOrnekleri/.
Edit the tables below, run the script, and commit its output with it.

Each category: (button text, file stem, icon, force new page, page title, topics).
Each topic: (anchor, display text, explanation paragraphs, contents), where contents is
either a snippet (str) or a list of (sub-topic, snippet-or-list) pairs.
"""

import html
import json
import os
import sys

C = []


def category(button, stem, icon, title, topics, force=False):
    C.append((button, stem, icon, force, title, topics))


category("Temel\nKomutlar", "temel", "temel.png", "Temel Komutlar", [
    ("yazdirma", "Ekrana Yazdırma",
     ["<code>print()</code> parantez içine yazılanları ekrana yazar. Virgülle ayrılan "
      "değerlerin arasına bir boşluk koyar.",
      "<code>sep</code> ayırıcıyı, <code>end</code> satır sonunu değiştirir."],
     [("Merhaba Dünya", 'print("Merhaba Dünya")'),
      ("Birden çok değer", 'ad = "Ali"\nyas = 12\nprint(ad, yas)'),
      ("Ayırıcı ile", 'print("a", "b", "c", sep="-")'),
      ("Aynı satırda", 'print("Yükleniyor", end="")\nprint("...")')]),
    ("girdi", "Kullanıcıdan Girdi",
     ["<code>input()</code> kullanıcının yazdığı metni okur. Sonuç her zaman metindir "
      "(<code>str</code>); sayı gerekiyorsa <code>int()</code> ya da <code>float()</code> "
      "ile çevrilir."],
     [("Ad sorma", 'ad = input("Adın ne? ")\nprint("Merhaba", ad)'),
      ("Sayı okuma", 'yas = int(input("Yaşın: "))\nprint(yas + 1)')]),
    ("fstring", "Biçimli Yazı",
     ["Tırnağın önüne <code>f</code> konursa süslü parantez içindeki değişkenler "
      "metnin içine yerleşir."],
     [("f-string", 'ad = "Ayşe"\nprint(f"Merhaba {ad}!")'),
      ("Ondalık basamak", 'pi = 3.14159\nprint(f"{pi:.2f}")')]),
    ("yorum", "Yorum Satırları",
     ["<code>#</code> işaretinden sonra gelenler Python tarafından okunmaz; kodu "
      "açıklamak için kullanılır. Editörde Ctrl+K seçili satırları yoruma çevirir."],
     '# Bu bir yorum satırıdır\nprint("Yorumlar çalışmaz")'),
])

category("Değişkenler", "degiskenler", "variables.png", "Değişkenler ve Veri Türleri", [
    ("atama", "Değişken Tanımlama",
     ["Bir değişken, bir değere verilen addır. <code>=</code> sağdaki değeri soldaki "
      "ada bağlar. Adlar harfle ya da alt çizgiyle başlar, boşluk içermez."],
     [("Sayı ve metin", 'sayi = 10\nisim = "Can"\nprint(sayi, isim)'),
      ("Çoklu atama", 'a, b = 3, 5\nprint(a, b)'),
      ("Yer değiştirme", 'a, b = 1, 2\na, b = b, a\nprint(a, b)')]),
    ("turler", "Veri Türleri",
     ["Tam sayılar <code>int</code>, ondalıklı sayılar <code>float</code>, metinler "
      "<code>str</code>, doğru/yanlış değerleri <code>bool</code> türündedir. "
      "<code>type()</code> bir değerin türünü söyler."],
     [("type ile tür", 'print(type(5))\nprint(type(2.5))\nprint(type("a"))'),
      ("Mantıksal değer", 'dogru = True\nprint(type(dogru))')]),
    ("donusum", "Tür Dönüşümü",
     ["<code>int()</code>, <code>float()</code> ve <code>str()</code> bir değeri başka "
      "bir türe çevirir. Sayıya benzemeyen bir metin <code>int()</code> ile çevrilemez "
      "ve <code>ValueError</code> hatası verir."],
     [("Metinden sayıya", 'metin = "42"\nsayi = int(metin)\nprint(sayi * 2)'),
      ("Sayıdan metne", 'n = 7\nyazi = "Sonuç: " + str(n)\nprint(yazi)'),
      ("Ondalığa", 'print(float("3.5") + 1)')]),
    ("metin", "Metin İşlemleri",
     ["Metinler tırnak içinde yazılır. <code>len()</code> uzunluğu verir; "
      "<code>upper()</code>, <code>lower()</code> ve <code>replace()</code> metnin yeni "
      "bir kopyasını döndürür."],
     [("Uzunluk", 'ad = "Python"\nprint(len(ad))'),
      ("Büyük harf", 'print("merhaba".upper())'),
      ("Harf seçme", 'ad = "Python"\nprint(ad[0], ad[-1])'),
      ("Dilimleme", 'ad = "Python"\nprint(ad[0:3])')]),
])

category("Matematik", "matematik", "maths.png", "Aritmetik ve math Modülü", [
    ("islemler", "Dört İşlem",
     ["<code>+ - * /</code> dört işlemi yapar. <code>/</code> her zaman ondalıklı sonuç "
      "verir; <code>//</code> tam bölme, <code>%</code> kalan, <code>**</code> üs "
      "alma işlemidir."],
     [("Toplama ve çarpma", 'print(3 + 4)\nprint(3 * 4)'),
      ("Bölme türleri", 'print(7 / 2)\nprint(7 // 2)\nprint(7 % 2)'),
      ("Üs alma", 'print(2 ** 10)')]),
    ("mathmodulu", "math Modülü",
     ["<code>import math</code> ile karekök, pi sayısı, yuvarlama gibi matematik "
      "araçları kullanılabilir."],
     [("Karekök", 'import math\nprint(math.sqrt(16))'),
      ("Pi ve daire", 'import math\nr = 2\nprint(math.pi * r ** 2)'),
      ("Yukarı yuvarlama", 'import math\nprint(math.ceil(4.2))')]),
    ("yuvarlama", "Yuvarlama ve Mutlak Değer",
     ["<code>round()</code> yuvarlar, <code>abs()</code> mutlak değeri verir; "
      "<code>max()</code> ve <code>min()</code> en büyüğü ve en küçüğü bulur."],
     [("round", 'print(round(3.567, 1))'),
      ("abs", 'print(abs(-8))'),
      ("En büyük", 'print(max(4, 9, 2))')]),
    ("ortalama", "Ortalama Hesabı",
     ["Notların toplamı not sayısına bölünerek ortalama bulunur."],
     'notlar = [70, 85, 90]\nort = sum(notlar) / len(notlar)\nprint(ort)'),
])

category("Koşullar", "kosullar", "logic.png", "Koşullu İfadeler", [
    ("if", "if Yapısı",
     ["<code>if</code> koşul doğruysa altındaki girintili satırları çalıştırır. "
      "Koşuldan sonra iki nokta (<code>:</code>) unutulmamalıdır."],
     [("Tek koşul", 'sayi = 5\nif sayi > 0:\n    print("Pozitif")'),
      ("if else", 'yas = 15\nif yas >= 18:\n    print("Yetişkin")\nelse:\n    print("Genç")')]),
    ("elif", "elif ile Çoklu Seçim",
     ["Birden çok durum için <code>elif</code> kullanılır. Yukarıdan aşağı ilk doğru "
      "koşulun bloğu çalışır."],
     'puan = 75\nif puan >= 85:\n    print("Pekiyi")\nelif puan >= 70:\n    print("İyi")\nelse:\n    print("Geçer")'),
    ("karsilastirma", "Karşılaştırma",
     ["<code>==</code> eşit mi, <code>!=</code> farklı mı, <code>&lt;</code> ve "
      "<code>&gt;</code> küçük ve büyük mü diye sorar. Tek <code>=</code> atamadır, "
      "karşılaştırma değildir."],
     [("Eşitlik", 'a = 3\nprint(a == 3)\nprint(a != 3)'),
      ("Çift mi tek mi", 'n = 8\nif n % 2 == 0:\n    print("Çift")\nelse:\n    print("Tek")')]),
    ("mantiksal", "and, or, not",
     ["<code>and</code> iki koşul da doğruysa, <code>or</code> en az biri doğruysa "
      "doğrudur; <code>not</code> sonucu tersine çevirir."],
     [("and", 'yas = 14\nif yas > 12 and yas < 18:\n    print("Ergen")'),
      ("or", 'gun = "Pazar"\nif gun == "Cumartesi" or gun == "Pazar":\n    print("Tatil")'),
      ("not", 'yagmur = False\nif not yagmur:\n    print("Dışarı çık")')]),
])

category("Döngüler", "donguler", "loops.png", "Döngüler", [
    ("for", "for Döngüsü",
     ["<code>for</code> bir dizinin her elemanı için bloğu bir kez çalıştırır. "
      "<code>range(n)</code> 0'dan n-1'e kadar sayılar üretir."],
     [("range ile", 'for i in range(5):\n    print(i)'),
      ("Başlangıç ve adım", 'for i in range(2, 11, 2):\n    print(i)'),
      ("Listede gezinme", 'meyveler = ["elma", "armut"]\nfor m in meyveler:\n    print(m)'),
      ("Harf harf", 'for harf in "Kelva":\n    print(harf)')]),
    ("while", "while Döngüsü",
     ["<code>while</code> koşul doğru olduğu sürece bloğu tekrarlar. Koşulu bir gün "
      "yanlış yapacak bir değişiklik yapılmazsa döngü sonsuza kadar sürer."],
     [("Sayaç", 'sayac = 1\nwhile sayac <= 5:\n    print(sayac)\n    sayac += 1'),
      ("Geri sayım", 'n = 3\nwhile n > 0:\n    print(n)\n    n -= 1\nprint("Başla!")')]),
    ("break", "break ve continue",
     ["<code>break</code> döngüden hemen çıkar; <code>continue</code> o turun kalanını "
      "atlayıp bir sonraki tura geçer."],
     [("break", 'for i in range(10):\n    if i == 4:\n        break\n    print(i)'),
      ("continue", 'for i in range(6):\n    if i % 2 == 0:\n        continue\n    print(i)')]),
    ("toplam", "Döngüyle Toplam",
     ["Bir değişkeni sıfırla başlatıp her turda üzerine ekleyerek toplam bulunur."],
     [("1'den 10'a toplam", 'toplam = 0\nfor i in range(1, 11):\n    toplam += i\nprint(toplam)'),
      ("Çarpım tablosu", 'for i in range(1, 4):\n    for j in range(1, 4):\n        print(i, "x", j, "=", i * j)')]),
])

category("Fonksiyonlar", "fonksiyonlar", "function.png", "Fonksiyonlar", [
    ("def", "Fonksiyon Tanımlama",
     ["<code>def</code> ile bir kod bloğuna ad verilir; fonksiyon adıyla çağrıldığında "
      "blok çalışır. Tanım çağrıdan önce yazılmalıdır."],
     [("Parametresiz", 'def selam():\n    print("Merhaba!")\n\nselam()'),
      ("Parametreli", 'def selamla(ad):\n    print("Merhaba", ad)\n\nselamla("Zeynep")')]),
    ("return", "Değer Döndürme",
     ["<code>return</code> fonksiyonun sonucunu çağırana geri verir ve fonksiyonu "
      "bitirir."],
     [("Kare alma", 'def kare(x):\n    return x * x\n\nprint(kare(6))'),
      ("İki sonuç", 'def bol(a, b):\n    return a // b, a % b\n\nprint(bol(17, 5))')]),
    ("varsayilan", "Varsayılan Parametre",
     ["Parametreye bir varsayılan değer verilirse çağrıda o değer yazılmayabilir."],
     'def us(taban, kuvvet=2):\n    return taban ** kuvvet\n\nprint(us(3))\nprint(us(2, 5))'),
    ("hazir", "Hazır Fonksiyonlar",
     ["Python'da <code>len</code>, <code>sum</code>, <code>sorted</code> gibi hazır "
      "fonksiyonlar vardır."],
     [("sorted", 'print(sorted([5, 2, 8, 1]))'),
      ("sum ve len", 'liste = [3, 6, 9]\nprint(sum(liste), len(liste))')]),
])

category("Listeler", "listeler", "datastructure.png", "Listeler", [
    ("liste", "Liste Oluşturma",
     ["Liste köşeli parantez içinde virgülle ayrılmış değerlerdir. Elemanlara 0'dan "
      "başlayan sıra numarasıyla ulaşılır."],
     [("Liste ve eleman", 'renkler = ["kırmızı", "mavi", "yeşil"]\nprint(renkler[0])'),
      ("Son eleman", 'sayilar = [4, 8, 15]\nprint(sayilar[-1])')]),
    ("listeekle", "Eleman Ekleme ve Silme",
     ["<code>append()</code> sona ekler, <code>insert()</code> araya ekler, "
      "<code>remove()</code> değeri siler, <code>pop()</code> son elemanı çıkarır."],
     [("append", 'liste = [1, 2]\nliste.append(3)\nprint(liste)'),
      ("remove", 'liste = ["a", "b", "c"]\nliste.remove("b")\nprint(liste)'),
      ("pop", 'liste = [1, 2, 3]\nson = liste.pop()\nprint(son, liste)')]),
    ("listeislem", "Liste İşlemleri",
     ["<code>len()</code> eleman sayısını, <code>in</code> bir değerin listede olup "
      "olmadığını söyler; <code>sort()</code> listeyi sıralar."],
     [("Sıralama", 'notlar = [60, 95, 75]\nnotlar.sort()\nprint(notlar)'),
      ("Arama", 'liste = [3, 7, 9]\nprint(7 in liste)'),
      ("Dilim", 'liste = [0, 1, 2, 3, 4]\nprint(liste[1:4])')]),
    ("uretec", "Liste Üreteci",
     ["Tek satırda bir döngüyle yeni bir liste kurulabilir."],
     'kareler = [i * i for i in range(6)]\nprint(kareler)'),
])

category("Sözlük ve\nKüme", "sozlukler", "cube.png", "Sözlükler ve Kümeler", [
    ("sozluk", "Sözlük Oluşturma",
     ["Sözlük, anahtar ve değer çiftlerinden oluşur. Değere köşeli parantez içinde "
      "anahtarla ulaşılır."],
     [("Sözlük ve değer", 'ogrenci = {"ad": "Ece", "sinif": 9}\nprint(ogrenci["ad"])'),
      ("Değer değiştirme", 'stok = {"kalem": 5}\nstok["kalem"] = 8\nprint(stok)'),
      ("get ile okuma", 'd = {"a": 1}\nprint(d.get("b", 0))')]),
    ("sozlukgezme", "Sözlükte Gezinme",
     ["<code>items()</code> anahtar ve değerleri birlikte verir."],
     'fiyat = {"elma": 5, "muz": 12}\nfor urun, tl in fiyat.items():\n    print(urun, tl)'),
    ("kume", "Kümeler",
     ["Küme tekrar eden değerleri bir kez tutar. Birleşim <code>|</code>, kesişim "
      "<code>&amp;</code> ile bulunur."],
     [("Tekrarsız", 'sayilar = {1, 2, 2, 3}\nprint(sayilar)'),
      ("Kesişim", 'a = {1, 2, 3}\nb = {2, 3, 4}\nprint(a & b)'),
      ("Listeden küme", 'harfler = set("merhaba")\nprint(len(harfler))')]),
])

category("Demetler", "demetler", "tuple.png", "Demetler (tuple)", [
    ("demet", "Demet Oluşturma",
     ["Demet normal parantez içinde yazılır ve oluşturulduktan sonra değiştirilemez."],
     [("Demet", 'nokta = (3, 4)\nprint(nokta[0])'),
      ("Tek elemanlı", 'tek = (5,)\nprint(type(tek))')]),
    ("acma", "Demet Açma",
     ["Demetin elemanları tek satırda ayrı değişkenlere dağıtılabilir."],
     [("Açma", 'x, y = (10, 20)\nprint(x + y)'),
      ("Döngüde açma", 'noktalar = [(1, 2), (3, 4)]\nfor x, y in noktalar:\n    print(x, y)')]),
    ("demetislem", "Demet İşlemleri",
     ["<code>count()</code> bir değerin kaç kez geçtiğini, <code>index()</code> ilk "
      "yerini verir."],
     'gunler = ("Pzt", "Sal", "Pzt")\nprint(gunler.count("Pzt"))\nprint(gunler.index("Sal"))'),
])

category("Modüller", "moduller", "module.png", "Modüller", [
    ("random", "random Modülü",
     ["<code>random</code> rastgele sayı üretir ve listeden rastgele seçim yapar."],
     [("Zar atma", 'import random\nzar = random.randint(1, 6)\nprint(zar)'),
      ("Rastgele seçim", 'import random\nrenk = random.choice(["mavi", "sarı"])\nprint(renk)'),
      ("Karıştırma", 'import random\nkart = [1, 2, 3, 4]\nrandom.shuffle(kart)\nprint(kart)')]),
    ("time", "time Modülü",
     ["<code>time.sleep()</code> programı verilen saniye kadar bekletir."],
     'import time\nprint("Bekle...")\ntime.sleep(1)\nprint("Tamam")'),
    ("datetime", "datetime Modülü",
     ["<code>datetime</code> bugünün tarihini ve saati verir."],
     [("Bugün", 'from datetime import date\nprint(date.today())'),
      ("Yaş hesabı", 'from datetime import date\ndogum = 2011\nprint(date.today().year - dogum)')]),
    ("importfrom", "from ile İçe Aktarma",
     ["<code>from modül import ad</code> yalnızca gereken adı getirir; başına modül adı "
      "yazılmaz."],
     'from math import sqrt, pi\nprint(sqrt(25), pi)'),
])

category("Dosyalar", "dosyalar", "files.png", "Dosya İşlemleri", [
    ("yazma", "Dosyaya Yazma",
     ["<code>with open(ad, \"w\")</code> dosyayı yazmak için açar ve blok bitince "
      "kendiliğinden kapatır. <code>\"w\"</code> eski içeriği siler, <code>\"a\"</code> "
      "sona ekler."],
     [("Yeni dosya", 'with open("notlar.txt", "w", encoding="utf-8") as f:\n    f.write("Merhaba\\n")'),
      ("Sona ekleme", 'with open("notlar.txt", "a", encoding="utf-8") as f:\n    f.write("Yeni satır\\n")')]),
    ("okuma", "Dosyadan Okuma",
     ["<code>\"r\"</code> kipi dosyayı okumak için açar. <code>read()</code> tümünü, "
      "döngü satır satır okur."],
     [("Tümünü okuma", 'with open("notlar.txt", "w", encoding="utf-8") as f:\n    f.write("bir\\niki\\n")\nwith open("notlar.txt", encoding="utf-8") as f:\n    print(f.read())'),
      ("Satır satır", 'with open("notlar.txt", "w", encoding="utf-8") as f:\n    f.write("bir\\niki\\n")\nwith open("notlar.txt", encoding="utf-8") as f:\n    for satir in f:\n        print(satir.strip())')]),
    ("varmi", "Dosya Var mı?",
     ["<code>os.path.exists()</code> bir dosyanın var olup olmadığını söyler."],
     'import os\nprint(os.path.exists("notlar.txt"))'),
])

category("Hata\nYakalama", "hatalar", "command.png", "Hata Yakalama", [
    ("try", "try ve except",
     ["Hata verebilecek satırlar <code>try</code> bloğuna yazılır; hata olursa program "
      "durmaz, <code>except</code> bloğu çalışır."],
     [("Sıfıra bölme", 'try:\n    print(10 / 0)\nexcept ZeroDivisionError:\n    print("Sıfıra bölünmez!")'),
      ("Sayı girişi", 'try:\n    n = int(input("Sayı: "))\n    print(n * 2)\nexcept ValueError:\n    print("Bu bir sayı değil")')]),
    ("finally", "else ve finally",
     ["<code>else</code> hata olmazsa, <code>finally</code> her durumda çalışır."],
     'try:\n    x = int("5")\nexcept ValueError:\n    print("Hata")\nelse:\n    print("Sorun yok:", x)\nfinally:\n    print("Bitti")'),
    ("hatamesaji", "Hata Mesajını Yazdırma",
     ["<code>as</code> ile hatanın kendisi bir değişkene alınır ve yazdırılabilir."],
     'try:\n    liste = [1, 2]\n    print(liste[5])\nexcept IndexError as hata:\n    print("Hata:", hata)'),
])

category("Kaplumbağa", "kaplumbaga", "turtle.png", "Kaplumbağa Grafikleri", [
    ("kare", "Kare Çizme",
     ["<code>turtle</code> ekranda çizim yapan bir kaplumbağadır. <code>forward</code> "
      "ileri gider, <code>left</code> sola döner."],
     'import turtle\n\nt = turtle.Turtle()\nfor i in range(4):\n    t.forward(100)\n    t.left(90)\nturtle.done()'),
    ("yildiz", "Yıldız Çizme",
     ["Her köşede 144 derece dönülürse beş köşeli bir yıldız çıkar."],
     'import turtle\n\nt = turtle.Turtle()\nt.color("orange")\nfor i in range(5):\n    t.forward(150)\n    t.right(144)\nturtle.done()'),
    ("daire", "Renkli Daireler",
     ["<code>circle()</code> daire çizer; <code>color()</code> kalemin rengini değiştirir."],
     'import turtle\n\nt = turtle.Turtle()\nt.speed(0)\nfor renk in ["red", "blue", "green"]:\n    t.color(renk)\n    t.circle(60)\n    t.left(120)\nturtle.done()'),
    ("spiral", "Spiral",
     ["Her turda biraz daha uzun gidilerek spiral çizilir."],
     'import turtle\n\nt = turtle.Turtle()\nt.speed(0)\nfor i in range(60):\n    t.forward(i * 3)\n    t.left(91)\nturtle.done()'),
], force=True)

category("Hesap\nMakinesi", "hesapmakinesi", "calculator.png", "Hesap Makinesi", [
    ("basit", "Basit Hesap Makinesi",
     ["İki sayı ve bir işlem okunur; <code>if</code> ve <code>elif</code> ile doğru işlem "
      "seçilir. Sıfıra bölme ayrıca denetlenir."],
     'a = float(input("Birinci sayı: "))\nislem = input("İşlem (+ - * /): ")\nb = float(input("İkinci sayı: "))\n\nif islem == "+":\n    print(a + b)\nelif islem == "-":\n    print(a - b)\nelif islem == "*":\n    print(a * b)\nelif islem == "/":\n    if b == 0:\n        print("Sıfıra bölünmez")\n    else:\n        print(a / b)\nelse:\n    print("Geçersiz işlem")'),
    ("fonksiyonlu", "Fonksiyonlu Hesap Makinesi",
     ["Her işlem bir fonksiyondur; fonksiyonlar bir sözlükte işlem işaretine göre "
      "tutulur."],
     'def topla(a, b):\n    return a + b\n\ndef cikar(a, b):\n    return a - b\n\nislemler = {"+": topla, "-": cikar}\nprint(islemler["+"](4, 5))\nprint(islemler["-"](9, 3))'),
    ("dongulu", "Tekrarlayan Hesap Makinesi",
     ["<code>while True</code> ile kullanıcı \"q\" yazana kadar hesap yapılır."],
     'while True:\n    giris = input("Toplanacak iki sayı (çıkış: q): ")\n    if giris == "q":\n        break\n    a, b = giris.split()\n    print(int(a) + int(b))'),
], force=True)

category("Görsel\nProgramlama", "gorsel", "visualc.png", "Görsel Programlama (appJar)", [
    ("pencere", "İlk Pencere",
     ["appJar ile birkaç satırda pencere açılır. <code>gui()</code> pencereyi kurar, "
      "<code>go()</code> gösterir. appJar paketinin kurulu olması gerekir."],
     'from appJar import gui\n\napp = gui("İlk Pencere", "300x150")\napp.addLabel("baslik", "Merhaba appJar!")\napp.go()'),
    ("dugme", "Düğme ve Giriş Kutusu",
     ["Düğmeye basıldığında verilen fonksiyon çalışır; <code>getEntry</code> kutuya "
      "yazılanı okur."],
     'from appJar import gui\n\n\ndef selamla(b):\n    app.setLabel("m", "Merhaba " + app.getEntry("ad"))\n\n\napp = gui("Merhaba", "300x150")\napp.addLabel("m", "Adını yaz:")\napp.addEntry("ad")\napp.addButton("Selamla", selamla)\napp.go()'),
    ("toplayici", "Toplama Penceresi",
     ["İki sayı kutusu ve bir düğmeyle toplama yapan küçük bir pencere."],
     'from appJar import gui\n\n\ndef hesapla(b):\n    a = app.getEntry("a") or 0\n    c = app.getEntry("b") or 0\n    app.setLabel("sonuc", "Toplam: " + str(a + c))\n\n\napp = gui("Toplama", "300x200")\napp.addNumericEntry("a")\napp.addNumericEntry("b")\napp.addButton("Topla", hesapla)\napp.addLabel("sonuc", "Toplam: ")\napp.go()'),
], force=True)

PAGE = """<!DOCTYPE html>
<html lang="tr">
<head>
<meta charset="utf-8">
<title>{title}</title>
<style>
body {{ font-family: "DejaVu Sans", Arial, sans-serif; margin: 24px 40px; color: #24313a;
       line-height: 1.5; background: #ffffff; }}
h1 {{ color: #394b58; border-bottom: 3px solid #6b899f; padding-bottom: 6px; }}
h2 {{ color: #394b58; margin-top: 32px; }}
h3 {{ color: #6b899f; margin-bottom: 4px; }}
code {{ background: #eef2f5; padding: 1px 4px; border-radius: 3px; }}
pre {{ background: #f4f7f9; border-left: 4px solid #6b899f; padding: 10px 14px;
      font-family: "DejaVu Sans Mono", monospace; font-size: 14px; overflow-x: auto; }}
nav a {{ margin-right: 14px; color: #2a6f97; }}
</style>
</head>
<body>
<h1>{title}</h1>
<nav>{nav}</nav>
{body}
</body>
</html>
"""


def pre(code):
    return "<pre>" + html.escape(code) + "</pre>"


def help_page(title, topics):
    nav = " ".join('<a href="#{0}">{1}</a>'.format(a, html.escape(d)) for a, d, _, _ in topics)
    parts = []
    for anchor, display, paras, contents in topics:
        parts.append('<h2 id="{0}">{1}</h2>'.format(anchor, html.escape(display)))
        parts.extend("<p>" + p + "</p>" for p in paras)
        if isinstance(contents, str):
            parts.append(pre(contents))
        else:
            for sub, code in contents:
                parts.append("<h3>" + html.escape(sub) + "</h3>")
                parts.append(pre(code))
    return PAGE.format(title=html.escape(title), nav=nav, body="\n".join(parts))


def tree(contents):
    if isinstance(contents, str):
        return contents
    return {sub: tree(code) for sub, code in contents}


def main(root):
    menu_dir = os.path.join(root, "data", "Data", "TreeMenuFiles")
    help_dir = os.path.join(root, "data", "Data", "HtmlHelpFiles", "KodOrnekleri")
    os.makedirs(menu_dir, exist_ok=True)
    os.makedirs(help_dir, exist_ok=True)
    menus = {}
    for button, stem, icon, force, title, topics in C:
        entry = {"jsonfile": stem + ".json", "icon": ":/icon/images/" + icon}
        if force:
            entry["forceNewPage"] = True
        menus[button] = entry
        data = {"KodOrnekleri/{0}.html#{1} {2}".format(stem, a, d): tree(c)
                for a, d, _, c in topics}
        with open(os.path.join(menu_dir, stem + ".json"), "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False, indent=4)
            f.write("\n")
        with open(os.path.join(help_dir, stem + ".html"), "w", encoding="utf-8") as f:
            f.write(help_page(title, topics))
    with open(os.path.join(menu_dir, "menus.json"), "w", encoding="utf-8") as f:
        json.dump(menus, f, ensure_ascii=False, indent=4)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
