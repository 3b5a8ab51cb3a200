#!/usr/bin/env python3
"""The Kelva help book (Data/HtmlHelpFiles/KelvaKilavuz/), as reviewable text.

Each chapter is a list of (anchor, heading, html body). Running the script rewrites the
pages; commit its output with it. The pages are self-contained: inline CSS, no remote
resources, so they open in a classroom without internet.
"""

import html
import os
import sys

CHAPTERS = []


def chapter(filename, title, sections):
    CHAPTERS.append((filename, title, sections))


chapter("Yardim_Bolum1.html", "1. Editör ve Program Çalıştırma", [
    ("editor", "Kod editörü", """
<p>Kelva'da her program ayrı bir sekmede açılır. Yeni bir sekme için <b>Dosya → Yeni</b>
ya da <kbd>Ctrl</kbd>+<kbd>N</kbd>, var olan bir dosya için <kbd>Ctrl</kbd>+<kbd>O</kbd>
kullanılır. Kaydedilmemiş değişikliği olan sekmenin adının sonunda <b>*</b> görünür.</p>
<p>Editör yazdıklarını renklendirir: anahtar sözcükler, metinler ve yorumlar farklı
renktedir. Yazarken parantez ve tırnaklar kendiliğinden kapanır, kelimeler için
tamamlama listesi açılır.</p>"""),
    ("canli-denetim", "Yazarken yapılan denetimler", """
<p>Kapatılmamış ya da fazladan kapatılmış bir parantez kırmızı dalgalı çizgiyle
işaretlenir ve alttaki durum çubuğunda kırmızı bir uyarı çıkar. Kapanmamış tırnak
için de aynı uyarı verilir.</p>
<p>Yeşil çerçeveyle işaretlenen sözcüklere (örneğin <code>print(</code>) tıklarsan o
komutun açıklaması açılır.</p>"""),
    ("calistir", "Programı çalıştırma", """
<p>Yuvarlak <b>Çalıştır</b> düğmesi ya da <kbd>F12</kbd> programı kaydeder ve bir
terminal penceresinde çalıştırır. Program <code>input()</code> ile bir şey sorarsa
cevabını o terminale yazarsın.</p>
<p>Kelva, programı ayarlardan seçilen Python yorumlayıcısıyla çalıştırır. Makinede
birden çok Python varsa <b>Ayarlar</b> penceresinden seçebilirsin.</p>
<p><kbd>F10</kbd> etkileşimli Python kabuğunu açar: orada tek tek komut deneyebilirsin.</p>"""),
    ("kesme-noktasi", "Kesme noktası ve hata ayıklama", """
<p>Satır numaralarının yanındaki boşluğa tıklayınca o satıra bir ok konur. Hata
ayıklayıcı programı bu satıra kadar çalıştırıp durdurur; değişkenlerin değerlerini
adım adım izleyebilirsin.</p>"""),
])

chapter("Yardim_Bolum2.html", "2. Kısayollar ve Ayarlar", [
    ("klavye-kısayolları", "Klavye kısayolları", """
<table>
<tr><th>Tuş</th><th>Görevi</th></tr>
<tr><td>F12</td><td>Programı çalıştır</td></tr>
<tr><td>F10</td><td>Python kabuğunu aç</td></tr>
<tr><td>F1</td><td>Bu kılavuzu aç</td></tr>
<tr><td>Ctrl + X</td><td>Kes</td></tr>
<tr><td>Ctrl + V</td><td>Yapıştır</td></tr>
<tr><td>Ctrl + Z</td><td>Geri al</td></tr>
<tr><td>Ctrl + Shift + Z</td><td>İleri al</td></tr>
<tr><td>Ctrl + K</td><td>Seçili satırları yorum satırı yap / yorumu kaldır</td></tr>
<tr><td>Ctrl + N</td><td>Yeni sekme oluştur</td></tr>
<tr><td>Ctrl + O</td><td>Python kodu aç</td></tr>
<tr><td>Ctrl + H</td><td>Dosya geçmişi</td></tr>
<tr><td>Ctrl + F</td><td>Bul ve değiştir</td></tr>
<tr><td>Ctrl + W</td><td>Sekmeyi kapat</td></tr>
<tr><td>Ctrl + P</td><td>Yazdır</td></tr>
<tr><td>Ctrl + S</td><td>Kaydet</td></tr>
<tr><td>Ctrl + Shift + S</td><td>Farklı kaydet</td></tr>
<tr><td>Ctrl + + / Ctrl + -</td><td>Yakınlaştır / uzaklaştır</td></tr>
<tr><td>Ctrl + G</td><td>Yazı tipi ayarlarını sıfırla</td></tr>
</table>
<p>Durum çubuğundaki <b>Kısayollar</b> düğmesi bu tabloyu her zaman gösterir.</p>"""),
    ("ayarlar", "Ayarlar penceresi", """
<p><b>Ayarlar</b> penceresinden editörün yazı tipini ve boyutunu, sekme genişliğini,
sohbet asistanının açık ya da kapalı olmasını ve programları çalıştıran Python
yorumlayıcısını seçebilirsin. Bazı ayarlar Kelva yeniden başlatılınca geçerli olur.</p>"""),
    ("paketler", "Paket yöneticisi", """
<p>Paket yöneticisi, seçili Python yorumlayıcısına ek paketler kurar, günceller ya da
kaldırır. Okul bilgisayarlarında bu işlem için yönetici izni gerekebilir.</p>"""),
])

chapter("Yardim_Bolum3.html", "3. Hatalar ve Sohbet Asistanı", [
    ("hata-listesi", "Hata listesini okumak", """
<p>Program çalışırken bir hata olursa, editörün altındaki <b>hata listesinde</b> Türkçe
bir açıklama görünür. Her satırda hatanın türü, mesajı ve hangi satırda olduğu yazar.
Satıra tıklayınca editör o satıra gider ve hatalı yer işaretlenir.</p>
<p>Kırmızı simge bir <b>hatayı</b>, sarı simge bir <b>uyarıyı</b> gösterir. Uyarılar
programı durdurmaz ama bir sorunun habercisi olabilir.</p>"""),
    ("sik-hatalar", "Sık yapılan hatalar", """
<ul>
<li><b>SyntaxError</b>: yazım hatası. Çoğu zaman unutulmuş bir <code>:</code>, parantez
ya da tırnaktır.</li>
<li><b>IndentationError</b>: girinti hatası. <code>if</code>, <code>for</code>,
<code>def</code> satırlarından sonraki satırlar içeri kaydırılmalıdır.</li>
<li><b>NameError</b>: tanımlanmamış bir ad. Değişkenin adını doğru yazdığından ve önce
tanımladığından emin ol.</li>
<li><b>TypeError</b>: uyumsuz türler, örneğin bir metinle bir sayıyı toplamak.</li>
<li><b>ValueError</b>: yanlış değer, örneğin <code>int("elma")</code>.</li>
</ul>"""),
    ("asistan", "Sohbet asistanı", """
<p>Sağdaki sohbet asistanına Python hakkında Türkçe soru sorabilirsin. Programın hata
verdiğinde asistan kendiliğinden açılır, hatayı anlatır ve düzeltilmiş bir satır önerir.
Öneriyi beğenirsen <b>Evet</b> seçeneğiyle satır editöre yazılır.</p>
<p>Asistan <b>Ayarlar</b> penceresinden kapatılabilir.</p>"""),
    ("denetimler", "Kod denetimleri", """
<p>Kenardaki listeden <b>Kod Denetimi</b>, programının yazım kurallarına (PEP 8)
uygunluğunu denetler. <b>Gereksiz Kod Analizi</b> hiç kullanılmayan değişkenleri ve
fonksiyonları bulur.</p>"""),
])

chapter("Yardim_Bolum4.html", "4. Kod Parçaları ve Akış Şeması", [
    ("kod-parcalari", "Kod parçaları menüsü", """
<p>Soldaki renkli düğmeler konulara göre hazır kod parçalarını açar. Bir kod parçasını
fareyle tutup editöre sürükleyip bırakırsan editöre yazılır. Konunun yanındaki soru
işaretine tıklarsan o konunun açıklaması açılır.</p>
<p>Kaplumbağa, hesap makinesi ve görsel programlama örnekleri bütün programlardır; bunlar
yalnızca boş bir sayfaya bırakılabilir.</p>"""),
    ("akis-semasi", "Akış şeması", """
<p><b>Akış Şeması</b> komutu programının akış şemasını çizer: başlangıç, girdiler,
koşullar ve döngüler kutular ve oklarla gösterilir. Şemayı PDF olarak kaydedip
yazdırabilirsin.</p>"""),
])

chapter("Yardim_Bolum5.html", "5. Bulut Kutusu ve Sınavlar", [
    ("giris", "Okul hesabıyla giriş", """
<p>Sağ üstteki kullanıcı düğmesinden okul portalı hesabınla giriş yaparsın. Giriş
yaptıktan sonra bulut kutusu, öğretmene gönderme ve sınavlar kullanılabilir.</p>"""),
    ("bulut-kutusu", "Bulut kutusu", """
<p>Programlarını bulut kutusuna yükleyebilir, başka bir bilgisayarda indirebilirsin.
Kutudaki dosyalar bilgisayarında <b>Belgeler/KelvaKutu</b> klasöründe de durur.</p>"""),
    ("ogretmene-gonder", "Öğretmene gönderme", """
<p><b>Öğretmene Gönder</b> komutu açık olan programı öğretmenine iletir.</p>"""),
    ("sinavlar", "Sınavlar", """
<p>Öğretmenin bir sınav başlattığında sınav listesinde görünür. Sınav penceresinde soru,
kalan süre ve cevabını yazacağın editör bulunur. Süre bitince ya da <b>Sınavı Bitir</b>
düğmesine basınca cevabın gönderilir. Sınav süresince dosya açma gibi bazı komutlar
kapalıdır.</p>"""),
])

STYLE = """
body { font-family: "DejaVu Sans", Arial, sans-serif; margin: 24px 40px; color: #24313a;
       line-height: 1.55; background: #ffffff; }
h1 { color: #394b58; border-bottom: 3px solid #6b899f; padding-bottom: 6px; }
h2 { color: #394b58; margin-top: 30px; }
code, kbd { background: #eef2f5; padding: 1px 5px; border-radius: 3px;
            font-family: "DejaVu Sans Mono", monospace; }
kbd { border: 1px solid #c5d0d8; }
table { border-collapse: collapse; }
th, td { border: 1px solid #acd33b; padding: 4px 12px; text-align: left; }
th { background: #394b58; color: white; }
nav { margin: 10px 0 20px; }
nav a, .footer a { color: #2a6f97; margin-right: 14px; }
.footer { margin-top: 40px; border-top: 1px solid #dde3e8; padding-top: 8px; }
"""


def page(title, body):
    return ("<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>" + html.escape(title) + "</title>\n<style>" + STYLE + "</style>\n"
            "</head>\n<body>\n" + body + "\n</body>\n</html>\n")


def main(root):
    out = os.path.join(root, "data", "Data", "HtmlHelpFiles", "KelvaKilavuz")
    os.makedirs(out, exist_ok=True)
    toc = []
    for filename, title, sections in CHAPTERS:
        toc.append('<li><a href="{0}">{1}</a><ul>{2}</ul></li>'.format(
            filename, html.escape(title),
            "".join('<li><a href="{0}#{1}">{2}</a></li>'.format(filename, a, html.escape(h))
                    for a, h, _ in sections)))
        nav = " ".join('<a href="#{0}">{1}</a>'.format(a, html.escape(h)) for a, h, _ in sections)
        body = ["<h1>" + html.escape(title) + "</h1>", "<nav>" + nav + "</nav>"]
        for anchor, heading, text in sections:
            body.append('<h2 id="{0}">{1}</h2>{2}'.format(anchor, html.escape(heading), text))
        body.append('<div class="footer"><a href="index.html">İçindekiler</a></div>')
        with open(os.path.join(out, filename), "w", encoding="utf-8") as f:
            f.write(page(title, "\n".join(body)))
    index = ("<h1>Kelva Kılavuzu</h1>\n<p>Kelva, Python öğrenmek için hazırlanmış bir kod "
             "editörüdür. Bu kılavuz editörü, programları çalıştırmayı, hataları okumayı ve "
             "Kelva'nın öteki araçlarını anlatır.</p>\n<ul>" + "".join(toc) + "</ul>")
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page("Kelva Kılavuzu", index))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
