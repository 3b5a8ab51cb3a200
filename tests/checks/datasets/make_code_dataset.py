#!/usr/bin/python3
"""Writes data/Data/CodeDataset/CodeDataset.txt: correct one-line forms of beginner Python.

The error-fix suggester aligns a learner's faulty line with the nearest of these lines and
fills the learner's own names, numbers and strings into it, so the lines follow the
suggester's rules:
- no leading indentation (the learner's line is compared without it);
- strings only in double quotes, their text written "_STR_" ("_STR_:{}" before .format);
- names a learner would choose (sayi, isim, liste, x, i) and never a word of
  Data/Python_Words, so that the learner's names take their places;
- every line tokenisable on its own; no duplicates; no "_NUM_".

Run it from anywhere: python3 make_code_dataset.py [output]
"""
import itertools
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "..", "..", "data", "Data", "CodeDataset", "CodeDataset.txt")

S = '"_STR_"'
F = '"_STR_:{}"'

NUMBERS = ["sayi", "sayi1", "sayi2", "x", "y", "a", "b", "n", "toplam", "sonuc", "yas",
           "puan", "not1", "ortalama", "fiyat", "adet", "kenar", "alan", "sayac", "tahmin"]
PAIRS = [("sayi1", "sayi2"), ("x", "y"), ("a", "b"), ("toplam", "sayi"), ("sonuc", "x"),
         ("not1", "not2"), ("kisa", "uzun"), ("fiyat", "adet"), ("boy", "kilo"),
         ("yas", "sinir"), ("puan", "hedef"), ("tahmin", "sayi")]
TEXTS = ["isim", "ad", "soyad", "metin", "kelime", "cevap", "secim", "sehir", "mesaj",
         "sifre", "renk", "kullanici"]
LISTS = ["liste", "sayilar", "notlar", "isimler", "meyveler", "dizi", "ogrenciler",
         "renkler", "kelimeler", "elemanlar"]
ITEMS = [("liste", "eleman"), ("sayilar", "sayi"), ("notlar", "not1"), ("isimler", "isim"),
         ("meyveler", "meyve"), ("ogrenciler", "ogrenci"), ("kelime", "harf"),
         ("renkler", "renk"), ("metin", "karakter"), ("dizi", "x")]
LOOP = ["i", "j", "k", "sayac", "adim"]
COUNTS = ["5", "10", "3", "100", "n", "sayi"]
FUNCS = ["topla", "carp", "yazdir", "hesapla", "kare", "selamla", "alan_hesapla",
         "ortalama_bul", "kontrol_et", "faktoriyel"]
DICTS = ["sozluk", "ogrenci", "kisi", "notlar_sozluk", "stok"]
OPS = ["+", "-", "*", "/", "//", "%", "**"]
AUGMENTED = ["+=", "-=", "*=", "/="]
COMPARE = ["==", "!=", "<", ">", "<=", ">="]
SMALL = ["0", "1", "2", "5", "10", "18", "50", "100"]


def lines():
    # print
    yield f"print({S})"
    yield "print()"
    for v in TEXTS:
        yield f"print({S} + {v})"
    for v in NUMBERS + TEXTS + LISTS:
        yield f"print({v})"
        yield f"print({S}, {v})"
        yield f"print({v}, {S})"
        yield f"print({S}, {v}, {S})"
        yield f"print({S}.format({v}))"
        yield f"print({F}.format({v}))"
        yield f"print({S} + str({v}))"
        yield f"print(str({v}) + {S})"
        yield f"print({v}, end={S})"
        yield f"print(type({v}))"
        yield f"print(len({v}))"
    for a, b in PAIRS:
        yield f"print({a}, {b})"
        yield f"print({S}, {a}, {S}, {b})"
        yield f"print({S}.format({a}, {b}))"
        yield f"print({a} + {b})"
        yield f"print({a} * {b})"
        yield f"print({a} - {b})"
        yield f"print({a} / {b})"
        yield f"print({a} > {b})"
        yield f"print({a} == {b})"
        yield f"print({S}, {a} + {b})"
        yield f"print({S} + str({a} + {b}))"
    for t in TEXTS:
        yield f"print({S} + {t} + {S})"
        yield f"print({t}.upper())"
        yield f"print({t}.lower())"
        yield f"print({t}[0])"
        yield f"print({t} * 3)"
    # input
    for v in NUMBERS:
        yield f"{v} = int(input({S}))"
        yield f"{v} = float(input({S}))"
        yield f"{v} = int(input())"
        yield f"{v} = input({S})"
    for t in TEXTS:
        yield f"{t} = input({S})"
        yield f"{t} = input()"
        yield f"{t} = input({S}).lower()"
        yield f"{t} = input({S}).strip()"
        yield f"{t} = input({S}).split()"
    # assignments and arithmetic
    for v in NUMBERS:
        for number in SMALL[:6]:
            yield f"{v} = {number}"
        yield f"{v} = {v} + 1"
        yield f"{v} = {v} - 1"
        yield f"{v} = {v} * 2"
        yield f"{v} = int({v})"
        yield f"{v} = float({v})"
        yield f"{v} = str({v})"
        yield f"{v} = abs({v})"
        yield f"{v} = round({v}, 2)"
        yield f"{v} = {v} ** 2"
        for op in AUGMENTED:
            yield f"{v} {op} 1"
        yield f"{v} += {v}"
    for a, b in PAIRS:
        for op in OPS:
            yield f"sonuc = {a} {op} {b}"
            yield f"{a} = {a} {op} {b}"
        yield f"{a}, {b} = {b}, {a}"
        yield f"{a} = {b}"
        yield f"ortalama = ({a} + {b}) / 2"
        yield f"{a} += {b}"
        yield f"{a} -= {b}"
        yield f"{a} = max({a}, {b})"
        yield f"{a} = min({a}, {b})"
    for t in TEXTS:
        yield f"{t} = {S}"
        yield f"{t} = {t}.upper()"
        yield f"{t} = {t}.lower()"
        yield f"{t} = {t}.strip()"
        yield f"{t} = {t}.title()"
        yield f"{t} = {t}.capitalize()"
        yield f"{t} = {t}.replace({S}, {S})"
        yield f"{t} = {t} + {S}"
        yield f"{t} = {S} + {t}"
        yield f"{t} = {t}[::-1]"
        yield f"{t} = {t}[0]"
        yield f"uzunluk = len({t})"
        yield f"parcalar = {t}.split()"
        yield f"parcalar = {t}.split({S})"
        yield f"adet = {t}.count({S})"
        yield f"yer = {t}.find({S})"
        yield f"{t} = {S}.join(parcalar)"
        yield f"{t} = {S}.format(isim)" if t != "isim" else f"{t} = {S}.format(ad)"
    # conditions
    for v in NUMBERS:
        for op in COMPARE:
            yield f"if {v} {op} 0:"
            yield f"elif {v} {op} 10:"
        yield f"if {v} % 2 == 0:"
        yield f"if {v} % 2 == 1:"
        yield f"elif {v} % 2 == 0:"
        yield f"if {v} > 0 and {v} < 10:"
        yield f"if {v} < 0 or {v} > 100:"
        yield f"if {v} >= 50 and {v} <= 100:"
        yield f"while {v} > 0:"
        yield f"while {v} < 10:"
        yield f"while {v} != 0:"
    for a, b in PAIRS:
        for op in COMPARE:
            yield f"if {a} {op} {b}:"
        yield f"elif {a} > {b}:"
        yield f"elif {a} == {b}:"
        yield f"while {a} < {b}:"
        yield f"while {a} != {b}:"
        yield f"if {a} > {b} and {a} > 0:"
    for t in TEXTS:
        yield f"if {t} == {S}:"
        yield f"elif {t} == {S}:"
        yield f"if {t} != {S}:"
        yield f"while {t} != {S}:"
        yield f"if {t} == {S} or {t} == {S}:"
        yield f"if {S} in {t}:"
        yield f"if {t}.isdigit():"
        yield f"if len({t}) > 5:"
        yield f"if not {t}:"
        yield f"if {t}.startswith({S}):"
    for l in LISTS:
        yield f"if len({l}) == 0:"
        yield f"if x in {l}:"
        yield f"if x not in {l}:"
        yield f"while len({l}) > 0:"
    yield "else:"
    yield "while True:"
    yield "break"
    yield "continue"
    yield "pass"
    yield "try:"
    yield "except:"
    yield "except ValueError:"
    yield "except ZeroDivisionError:"
    yield "except Exception as hata:"
    yield "finally:"
    yield "print(hata)"
    # loops
    for i in LOOP:
        for c in COUNTS:
            yield f"for {i} in range({c}):"
        yield f"for {i} in range(1, 11):"
        yield f"for {i} in range(1, n + 1):"
        yield f"for {i} in range(0, 10, 2):"
        yield f"for {i} in range(10, 0, -1):"
        yield f"for {i} in range(2, sayi):"
        for l in LISTS[:5]:
            yield f"for {i} in range(len({l})):"
        yield f"print({i})"
        yield f"print({i}, end={S})"
        yield f"print({i} * {i})"
        yield f"toplam += {i}"
        yield f"toplam = toplam + {i}"
    for l, item in ITEMS:
        yield f"for {item} in {l}:"
        yield f"print({item})"
        yield f"{l}.append({item})"
        yield f"if {item} in {l}:"
        yield f"for i, {item} in enumerate({l}):"
    # lists
    for l in LISTS:
        yield f"{l} = []"
        yield f"{l} = [1, 2, 3]"
        yield f"{l} = [1, 2, 3, 4, 5]"
        yield f"{l} = [{S}, {S}]"
        yield f"{l} = [{S}, {S}, {S}]"
        yield f"{l} = list()"
        yield f"{l} = list(range(10))"
        yield f"{l}.append(x)"
        yield f"{l}.append(sayi)"
        yield f"{l}.append({S})"
        yield f"{l}.remove(x)"
        yield f"{l}.insert(0, x)"
        yield f"{l}.pop()"
        yield f"{l}.pop(0)"
        yield f"{l}.sort()"
        yield f"{l}.sort(reverse=True)"
        yield f"{l}.reverse()"
        yield f"{l}.clear()"
        yield f"{l}.extend(diger)"
        yield f"{l}[0] = x"
        yield f"{l}[i] = {l}[i] * 2"
        yield f"x = {l}[0]"
        yield f"x = {l}[-1]"
        yield f"x = {l}[i]"
        yield f"print({l}[0])"
        yield f"print({l}[i])"
        yield f"print({l}[-1])"
        yield f"print(sorted({l}))"
        yield f"uzunluk = len({l})"
        yield f"toplam = sum({l})"
        yield f"en_buyuk = max({l})"
        yield f"en_kucuk = min({l})"
        yield f"ortalama = sum({l}) / len({l})"
        yield f"sirali = sorted({l})"
        yield f"adet = {l}.count(x)"
        yield f"yer = {l}.index(x)"
        yield f"del {l}[0]"
        yield f"{l} = {l}[1:3]"
        yield f"{l} = [x * 2 for x in {l}]"
        yield f"secilen = random.choice({l})"
        yield f"random.shuffle({l})"
    # dictionaries
    for d in DICTS:
        yield f"{d} = {{}}"
        yield f"{d} = {{{S}: 1, {S}: 2}}"
        yield f"{d} = {{{S}: {S}}}"
        yield f"{d}[{S}] = 1"
        yield f"{d}[{S}] = x"
        yield f"{d}[anahtar] = deger"
        yield f"print({d}[{S}])"
        yield f"print({d}.keys())"
        yield f"print({d}.values())"
        yield f"x = {d}.get({S})"
        yield f"for anahtar in {d}:"
        yield f"for anahtar, deger in {d}.items():"
        yield f"if {S} in {d}:"
        yield f"del {d}[{S}]"
    # functions
    for f in FUNCS:
        yield f"def {f}():"
        yield f"def {f}(x):"
        yield f"def {f}(a, b):"
        yield f"def {f}(sayi):"
        yield f"def {f}(isim):"
        yield f"def {f}(liste):"
        yield f"{f}()"
        yield f"{f}(x)"
        yield f"{f}(5)"
        yield f"{f}(a, b)"
        yield f"{f}(3, 4)"
        yield f"{f}({S})"
        yield f"sonuc = {f}(x)"
        yield f"sonuc = {f}(a, b)"
        yield f"print({f}(x))"
        yield f"print({f}(3, 4))"
    for v in NUMBERS[:12]:
        yield f"return {v}"
        yield f"return {v} * {v}"
        yield f"return {v} + 1"
    for a, b in PAIRS:
        yield f"return {a} + {b}"
        yield f"return {a} * {b}"
        yield f"return {a} - {b}"
        yield f"return {a} > {b}"
    yield "return"
    yield "return True"
    yield "return False"
    yield "return None"
    yield f"return {S}"
    yield "global sayac"
    # modules
    yield "import math"
    yield "import random"
    yield "import time"
    yield "import turtle"
    yield "from random import randint"
    yield "from math import sqrt"
    yield "from turtle import *"
    yield "from tkinter import *"
    for v in NUMBERS:
        yield f"{v} = random.randint(1, 10)"
        yield f"{v} = random.randint(1, 100)"
        yield f"{v} = randint(1, 6)"
        yield f"{v} = math.sqrt({v})"
        yield f"{v} = math.pow({v}, 2)"
        yield f"{v} = math.floor({v})"
        yield f"{v} = math.ceil({v})"
        yield f"{v} = random.random()"
    for v in ["alan", "cevre", "hacim"]:
        yield f"{v} = math.pi * r * r"
        yield f"{v} = 2 * math.pi * r"
        yield f"{v} = 3.14 * r ** 2"
    yield "time.sleep(1)"
    yield "time.sleep(0.5)"
    yield "kalem = turtle.Turtle()"
    for m in ["forward", "backward", "left", "right"]:
        for number in ["90", "100", "50"]:
            yield f"kalem.{m}({number})"
            yield f"turtle.{m}({number})"
    yield "kalem.penup()"
    yield "kalem.pendown()"
    yield f"kalem.color({S})"
    yield "turtle.done()"
    # files and classes, a few
    yield f"dosya = open({S}, {S})"
    yield "icerik = dosya.read()"
    yield "satirlar = dosya.readlines()"
    yield f"dosya.write({S})"
    yield "dosya.write(metin)"
    yield "dosya.close()"
    yield f"with open({S}, {S}) as dosya:"
    yield "class Ogrenci:"
    yield "class Araba:"
    yield "def __init__(self, isim):"
    yield "def __init__(self, isim, yas):"
    yield "self.isim = isim"
    yield "self.yas = yas"
    yield "ogrenci = Ogrenci(isim)"
    yield f"if __name__ == {S}:"
    # The correct forms of lines beginners most often get wrong.
    FLAGS = ["bitti", "devam", "oyun", "dogru", "buldu", "kazandi"]
    for flag in FLAGS:
        yield f"{flag} = True"
        yield f"{flag} = False"
        yield f"while not {flag}:"
        yield f"if not {flag}:"
        yield f"while {flag}:"
        yield f"if {flag}:"
        yield f"if {flag} == True:"
    for v in ["sonuc", "secim", "cevap"]:
        yield f"{v} = None"
        yield f"if {v} is None:"
    for v in NUMBERS[:8]:
        for number in ["1", "2", "3", "5", "10"]:
            yield f"if {v} == {number}:"
            yield f"elif {v} == {number}:"
            yield f"while {v} < {number}:"
        yield f"print(abs({v}))"
        yield f"print(round({v}, 2))"
        yield f"print({v} * 2)"
        yield f"print({v} + 1)"
    for l in LISTS:
        yield f"print(min({l}))"
        yield f"print(max({l}))"
        yield f"print(sum({l}))"
        yield f"print(sum({l}) / len({l}))"
    for t in TEXTS + ["cumle"]:
        yield f"kelimeler = {t}.split()"
        yield f"print({t}.split())"
        yield f"print(len({t}))"
    for i in LOOP:
        yield f"for {i} in range(1, 10):"
        yield f"for {i} in range(1, 6):"
        yield f"for {i} in range(len(liste)):"
    for v in ["zar", "sayi", "tahmin", "gizli"]:
        yield f"{v} = random.randint(1, 6)"
        yield f"{v} = random.randint(1, 10)"
    yield f"dosya = open({S})"
    yield "print(dosya.read())"
    yield "for satir in dosya:"
    yield "except ZeroDivisionError:"
    yield "except:"
    yield "else:"


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else OUTPUT
    seen = set()
    kept = []
    for line in lines():
        if line not in seen:
            seen.add(line)
            kept.append(line)
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(kept) + "\n")
    print(f"{len(kept)} lines written to {os.path.normpath(output)}")


if __name__ == "__main__":
    main()
