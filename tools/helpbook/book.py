#!/usr/bin/env python3
"""The Kelva help book (Data/HtmlHelpFiles/KelvaKilavuz/), as reviewable text.

Each chapter is a list of (anchor, heading, html body). Running the script rewrites the
pages; commit its output with it. The pages are self-contained: inline CSS, no remote
resources, so they open in a classroom without internet.
"""

import html
import json
import os
import sys

CHAPTERS = []


def key_table():
    """The key page's table, from the list the window binds its keys from."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "keys.json")
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)
    out = ["<table>", "<tr><th>Tuş</th><th>Görevi</th></tr>"]
    for row in rows:
        keys = row["keys"]
        names = keys[:-2].split("+") + ["+"] if keys.endswith("++") else keys.split("+")
        shown = "+".join("<kbd>" + html.escape(n) + "</kbd>" for n in names)
        out.append("<tr><td>" + shown + "</td><td>" + html.escape(row["task"]) + "</td></tr>")
    out.append("</table>")
    return "\n".join(out)


def chapter(filename, title, sections):
    CHAPTERS.append((filename, title, sections))


chapter("Yardim_Bolum1.html", "1. Başlangıç Sayfası ve Kelva Penceresi", [
    ("baslangic", "Başlangıç sayfası", """
<p>Kelva açılınca önce başlangıç sayfası gelir. Solda beş düğme vardır:</p>
<ul>
<li><b>Yeni</b> (<b>Boş Python dosyası oluştur</b>): boş bir sekmeyle editörü açar.</li>
<li><b>Aç</b> (<b>Mevcut Python Dosyası Aç</b>): bilgisayarındaki bir <code>.py</code>
dosyasını seçip açar.</li>
<li><b>Örnek Uygulama</b> (<b>Merhaba Dünya uygulaması oluştur</b>): küçük bir örnek
programla editörü açar.</li>
<li><b>Yardım</b> (<b>Kelva Yardım</b>): bu kılavuzu açar.</li>
<li><b>Atla</b> (<b>Editör Ekranını Aç</b>): hiçbir dosya açmadan editöre geçer.</li>
</ul>
<p>Sağda son kullandığın dosyalar listelenir; birine tıklamak onu açar. Hiç dosya yoksa
<b>Açık Dosya Bulunamadı!</b> yazar. Listedeki bir dosya yerinde yoksa Kelva onu listeden
çıkarmak isteyip istemediğini sorar. Sol üstteki <b>X</b> başlangıç sayfasını kapatır.</p>
<p>Kelva açılırken seçili Python'da görsel programlama için gereken appJar paketi yoksa
onu kurmayı önerir. <b>Evet</b> dersen paket kurulur ve sonuç bir kutuda söylenir;
<b>Hayır</b> dersen paketi daha sonra <b>Paket Yöneticisi</b> ile kurabilirsin.</p>"""),
    ("pencere", "Ana pencere", """
<p>Üstte dört sekmeli bir şerit vardır: <b>Dosya</b>, <b>Ayarlar</b>, <b>Bulut</b> ve
<b>Yardım</b>. Her sekmenin düğmeleri sonraki bölümlerde anlatılır. Şeridin sağındaki
yuvarlak <b>Çalıştır</b> düğmesi programını çalıştırır (<kbd>F12</kbd>).</p>
<p>Solda kod parçacıklarının menüsü, ortada editörün sekmeleri, altta hata listesi,
sağda sohbet asistanı bulunur. Sol üstteki Kelva logosu (<b>Sürüm Bilgisi</b>) sürüm
numarasını gösterir. Sağ üstte, <b>Çalıştır</b> düğmesinin yanındaki <b>Sınavlarınız</b>
simgesi açık sınavları listeler; en sağdaki kişi simgesi (<b>Kullanıcı Girişi</b>) okul
portalına giriş içindir.</p>
<p>En alttaki durum çubuğu imlecin satırını ve sütununu, kısa bildirimleri ve kırmızı
uyarıları gösterir. Oradaki <b>Kısayollar</b> düğmesi klavye kısayollarının tablosunu
açar; tablodaki <b>Detaylı Bilgi</b> bu kılavuzun kısayollar bölümüne gider,
<b>Tamam</b> kutuyu kapatır.</p>"""),
    ("yardim-sekmesi", "Yardım sekmesi", """
<p><b>Kelva Hakkında</b> (<kbd>F2</kbd>) Kelva'nın ne olduğunu, lisansını ve kullandığı
bileşenleri gösterir; pencere <b>KAPAT</b> düğmesiyle kapanır. <b>Yardım</b>
(<kbd>F1</kbd>) bu kılavuzu açar; <kbd>F1</kbd> Kelva'nın her yerinde çalışır.</p>"""),
])

chapter("Yardim_Bolum2.html", "2. Klavye Kısayolları", [
    ("klavye-kısayolları", "Klavye kısayolları", """
""" + key_table() + """
<p>Bir düğme o an kullanılamıyorsa (örneğin hiç sekme açık değilken <b>Kaydet</b>) kısayolu
da çalışmaz. <kbd>F1</kbd>, <kbd>F2</kbd>, <kbd>F8</kbd>, <kbd>F9</kbd> ve <kbd>F12</kbd>
şeridin hangi sekmesi açık olursa olsun çalışır. <b>Dosya</b> sekmesindeki düğmelerin
<kbd>Ctrl</kbd> kısayolları (örneğin <kbd>Ctrl</kbd>+<kbd>S</kbd>) başka bir sekme açıkken
editördeki ilk basışta yalnızca <b>Dosya</b> sekmesini öne getirir, ikinci basışta
çalışır; <kbd>F10</kbd> ise yorumlayıcıyı hemen başlatır.
<kbd>Ctrl</kbd>+<kbd>G</kbd> önce sorar: <b>Evet</b> yazı tiplerini varsayılana döndürüp
Kelva'yı yeniden başlatır, <b>Hayır</b> bir şey yapmaz.</p>"""),
])

chapter("Yardim_Bolum3.html", "3. Dosyalar ve Düzenleme", [
    ("dosya-sekmesi", "Dosya sekmesi", """
<ul>
<li><b>Yeni</b> boş bir sekme açar, <b>Kapat</b> açık sekmeyi kapatır. Kaydedilmemiş bir
değişiklik varsa Kelva önce kaydetmek isteyip istemediğini sorar.</li>
<li><b>Aç</b> bir ya da birkaç <code>.py</code> dosyasını ayrı sekmelerde açar.</li>
<li><b>Son Kullanılan Dosyalar</b> son açtığın dosyaları küçük bir pencerede listeler;
birine tıklamak onu açar.</li>
<li><b>Kaydet</b> programı kaydeder; hiç kaydedilmemişse adını sorar. <b>Farklı Kaydet</b>
yeni bir ad ya da klasör seçtirir. Kaydedilmemiş değişikliği olan sekmenin adının
sonunda <code>*</code> görünür.</li>
<li><b>Yazdır</b> programı yazıcıya gönderir.</li>
<li><b>Geri Al</b> ve <b>İleri Al</b> son değişiklikleri geri alır ya da yineler.</li>
<li><b>Yakınlaştır</b> ve <b>Uzaklaştır</b> editörün yazısını büyütür ya da küçültür.</li>
<li><b>Bul &amp; Değiştir</b> arama penceresini açar (aşağıda).</li>
</ul>
<p>Aynı sekmedeki <b>Python Yorumlayıcıyı Başlat</b>, <b>Akış şeması oluştur</b> ve
<b>Debugger</b> düğmeleri 4. bölümde anlatılır.</p>"""),
    ("bul-degistir", "Bul ve Değiştir", """
<p><b>Bul ve Değiştir</b> penceresinin iki sekmesi vardır. <b>Bul</b> sekmesinde
<b>Aranacak Kelime</b> kutusuna yazdığını <b>Bul</b> ile arar (ilk aramadan sonra düğme
<b>Sonrakini Bul</b> olur); <b>Arama Yönü</b>
(<b>Yukarı</b> ya da <b>Aşağı</b>) ve <b>Büyük-Küçük Harf Duyarlılığı</b> seçilebilir.
<b>Değiştir</b> sekmesinde ayrıca <b>Yeni Kelime</b> kutusu vardır: <b>Değiştir</b>
bulunan ilk yeri, <b>Tümünü Değiştir</b> hepsini değiştirir ve kaç yerin değiştiğini
söyler. Kelime bulunamazsa kutu kırmızıya döner ve <b>Bulunamadı</b> yazar.</p>"""),
    ("sag-tik", "Editörün sağ tık menüsü", """
<p>Editöre sağ tıklayınca şu komutlar çıkar: <b>Geri Al</b>, <b>İleri Al</b>, <b>Kes</b>,
<b>Kopyala</b>, <b>Yapıştır</b>, <b>Tümünü Seç</b>, <b>Gereksiz Kod Analizi</b>,
<b>Kod Stil Kontrolü Yap</b>, <b>Terminal Aç</b> ve <b>Yorum işareti ekle/sil</b>
(<kbd>Ctrl</kbd>+<kbd>K</kbd>). Kontroller ve terminal 4. bölümde anlatılır.</p>"""),
    ("editor", "Yazarken", """
<p>Editör yazdıklarını renklendirir: anahtar sözcükler, metinler ve yorumlar farklı
renktedir. Parantez ve tırnaklar kendiliğinden kapanır, kelimeler için tamamlama listesi
açılır. Kapatılmamış ya da fazladan kapatılmış bir parantez kırmızı dalgalı çizgiyle
işaretlenir ve durum çubuğunda kırmızı bir uyarı çıkar. Yeşil çerçeveyle işaretlenen
sözcüklere (örneğin <code>print(</code>) tıklarsan o komutun açıklaması açılır.</p>"""),
])

chapter("Yardim_Bolum4.html", "4. Çalıştırma, Hata Ayıklama ve Kontroller", [
    ("calistir", "Programı çalıştırma", """
<p>Yuvarlak <b>Çalıştır</b> düğmesi ya da <kbd>F12</kbd> programı kaydeder ve bir
terminal penceresinde, <b>Ayarlar</b>'da seçili Python yorumlayıcısıyla çalıştırır.
Program <code>input()</code> ile bir şey sorarsa cevabını o terminale yazarsın. Hiç
kaydedilmemiş bir program önce bir ad ister. Program hâlâ çalışırken yeniden
çalıştırırsan ikinci bir terminal penceresi açılır ve program orada bir kez daha çalışır;
öncekini kendi penceresini kapatarak bitirirsin.</p>"""),
    ("hata-listesi", "Hata listesi", """
<p>Program bir hatayla durursa editörün altındaki hata listesinde Türkçe bir açıklama
görünür: hatanın türü, açıklaması ve satırı. Satıra tıklayınca editör o satıra gider ve
hatalı yer işaretlenir. Kırmızı simge bir hatayı, sarı simge bir uyarıyı gösterir.
Aynı anda sohbet asistanı hatayı açıklamayı önerir (5. bölüm).</p>"""),
    ("yorumlayici-terminal", "Python yorumlayıcısı ve terminal", """
<p><b>Python Yorumlayıcıyı Başlat</b> (<kbd>F10</kbd>) bir terminalde etkileşimli
Python kabuğunu açar: orada tek tek komut yazıp sonucunu hemen görürsün. Editörün sağ tık
menüsündeki <b>Terminal Aç</b> ise programının klasöründe bir komut satırı penceresi
açar.</p>"""),
    ("debugger", "Hata ayıklayıcı", """
<p>Satır numaralarının yanındaki boş alana tıklayınca o satıra kırmızı bir ok konur
(yeniden tıklamak kaldırır). Sonra Dosya sekmesindeki <b>Debugger</b> düğmesine bas:
program bir terminalde hata ayıklayıcıyla açılır ve işaretli satırda bekler. Orada
<code>n</code> bir sonraki satıra geçer, <code>p ad</code> bir değişkenin değerini
gösterir, <code>c</code> programı sürdürür. Hiç satır işaretlenmemişse Kelva önce bir
satır işaretlemeni ister; kodda yazım hatası varsa önce onu düzeltmeni söyler.
Pencere açan programlarda (appJar, Tkinter) bir sonraki satıra geçmek için o pencereyi
kapatman gerekir.</p>"""),
    ("kontroller", "Stil kontrolü ve gereksiz kod", """
<p>Editörün sağ tık menüsündeki <b>Kod Stil Kontrolü Yap</b>, programını kaydeder ve
yazım kurallarına (PEP 8) uyup uymadığına bakar. Sonuçlar
<b>Kod Stili Kontrolü Yap (python yazım denetleyicisi kullanarak)</b> penceresinde
satır numaralarıyla listelenir. <b>Gereksiz Kod Analizi</b> hiç kullanılmayan
değişkenleri, fonksiyonları, içe aktarmaları ve hiç çalışmayacak kodları
<b>Gereksiz Kod Listesi</b> penceresinde gösterir. İki pencerede de bir satıra çift
tıklamak editörü o yere götürür; <b>Tamam</b> pencereyi kapatır.</p>"""),
    ("akis-semasi", "Akış şeması", """
<p><b>Akış şeması oluştur</b> editördeki programın akış şemasını yeni bir pencerede
çizer: başlangıç, girdiler, koşullar ve döngüler kutular ve oklarla gösterilir. Kodda
yazım hatası varsa şema çizilemez. Pencerenin araç çubuğunda şemayı sürükleme,
<b>Yakınlaştır.</b>, <b>Uzaklaştır.</b>, <b>Kaydet</b> (PDF olarak), önizleme ve
yazdırma ile şekillerin anlamını anlatan <b>Yardım.</b> düğmeleri vardır. Kaydederken
<b>Sayfa Düzenlemesi</b> penceresinde <b>Kağıt Boyutu</b> ve <b>Kağıt Yönü</b>
(<b>Yatay</b> ya da <b>Dikey</b>) seçilir.</p>"""),
])

chapter("Yardim_Bolum5.html", "5. Kod Parçacıkları ve Sohbet Asistanı", [
    ("kod-parcalari", "Kod parçacıkları menüsü", """
<p>Soldaki düğmeler konulara göre hazır kod parçacıklarını açar (<b>Değişkenler</b>,
<b>Döngüler</b>, <b>Fonksiyonlar</b>, <b>Listeler</b>, <b>Modüller</b> ve ötekiler). Bir
konuya yeniden tıklamak listeyi kapatır; üstteki ve alttaki oklar konular arasında
gezdirir. Bir parçacığı fareyle tutup editöre bırakırsan editöre yazılır. Bir
parçacığın açıklaması <b>Yardım Menüsü</b> penceresinde açılır. Bütün program olan
örnekler (kaplumbağa, hesap makinesi, görsel programlama) yalnızca boş bir sekmeye
bırakılabilir.</p>"""),
    ("asistan", "Sohbet asistanı", """
<p>Sağdaki sohbet asistanına Python ve Kelva hakkında Türkçe soru yazabilirsin
(<b>Bir mesaj giriniz...</b> yazan kutuya yazıp Enter'a bas). Bazı cevapların altında
seçenek düğmeleri çıkar; birine basmak konuyu sürdürür. Çok kısa yazılan bir konu için
asistan daha ayrıntılı yazmanı ister.</p>
<p>Programın hata verince asistan "Yazdığınız kodlarda hata bulunmuştur" diye sorar.
<b>Evet</b> dersen hatayı açıklar; bir düzeltme bulursa <b>Düzelt</b> hatalı satırı senin
yerine düzeltir, <b>Düzeltme</b> kodu olduğu gibi bırakır. <b>Hayır</b> açıklamayı
atlar. Kod açıklamadan sonra değiştiyse düzeltme yapılmaz.</p>
<p>Yazı kutusunun yanındaki gülen yüz <b>Emojiler</b> penceresini açar. Çöp kutusu
düğmesi sohbeti temizlemeyi sorar: <b>Sohbeti Sil</b> temizler, <b>Vazgeç</b> bırakır.
Asistanın hata düzeltmeye yardım etmesi <b>Ayarlar</b>'dan kapatılabilir.</p>"""),
])

chapter("Yardim_Bolum6.html", "6. Ayarlar ve Paket Yöneticisi", [
    ("ayarlar", "Ayarlar penceresi", """
<p><b>Ayarlar</b> sekmesindeki <b>Ayarlar</b> düğmesi (<kbd>F9</kbd>) şu ayarları
açar:</p>
<ul>
<li><b>Editör Yazı Tipi ve Boyutu</b> ve <b>Kod Yazı Tipi ve Boyutu</b>: menülerin ve
kodun yazı tipi.</li>
<li><b>&lt;Tab&gt; Tuşu Genişliği</b>: Tab tuşunun kaç boşluk olduğu.</li>
<li><b>Hata düzeltme için sohbet robotunu kullan</b>: açıksa (<b>Evet</b>) program hata
verince asistan yardım önerir.</li>
<li><b>Kullanım Verilerini Kaydet</b>: açıksa Kelva neyi ne zaman kullandığını kaydeder.</li>
<li><b>Sınav Verilerini Kaydet</b>: sınav kaydını açar;
<b>Evet (Sınava girebilmeniz için zorunludur.)</b> yazdığı gibi sınavlar için gereklidir.</li>
<li><b>Kullanım Verileri</b>: <b>Tüm Verileri Sil</b> bağlantısı önce onay ister, sonra
Log klasöründeki bütün kayıt dosyalarını siler: kullanım kayıtlarını ve sınav kayıtlarını
(gönderilmiş sınavlarınkiler de). Sohbet kaydını ve Kelva'nın hata kaydını da boşaltır.</li>
<li><b>Kullanım Verileri Konumu</b>: <b>Veri Klasörünü Aç</b> kayıtların durduğu Log
klasörünü açar.</li>
<li><b>Python Yorumlayıcı</b>: <b>Otomatik Seç</b> Kelva'nın bulduğu Python'u kullanır,
<b>Ben Seçeceğim</b> listeden seçtirir. Programların çalıştırılması ve paket yöneticisi
bu yorumlayıcıyı kullanır.</li>
</ul>
<p><b>TAMAM</b> ayarları kaydeder ve Kelva'yı şimdi yeniden başlatmak isteyip
istemediğini sorar; bazı ayarlar ancak yeniden başlatınca geçerli olur.</p>"""),
    ("kayitlar", "Kullanım ve sınav kayıtları", """
<p>Kullanım kaydı açıksa Kelva çalıştırmaları, komutları ve hataları program klasöründeki
Log klasörüne yazar; öğretmenin dersi bu kayıtlarla izleyebilir. Sınav kaydı açıksa her
sınavın kayıt dosyası da oraya yazılır ve cevapla birlikte gönderilir. Sohbet de aynı
klasörde kaydedilir, Kelva'nın kendi hata kaydı da. <b>Tüm Verileri Sil</b> bu
kayıtların hepsini temizler: kullanım ve sınav kayıtlarını siler, sohbet ve hata
kayıtlarını boşaltır.</p>"""),
    ("paketler", "Paket yöneticisi", """
<p><b>Paket Yöneticisi</b> (<kbd>F8</kbd>) seçili Python yorumlayıcısına ek paketler
kurar, günceller ya da kaldırır. Soldaki <b>Paket Listesi</b> kurulu paketleri, sağdaki
<b>Paket Bilgisi</b> seçilen paketin bilgilerini gösterir.</p>
<ul>
<li>Kurmak için paketin tam adını arama kutusuna yazıp <b>PyPI'dan Paket Bul</b>
düğmesine bas, <b>Sürüm Numarası Seç</b> listesinden sürümü seç ve <b>Kur</b> düğmesine
bas.</li>
<li>Kurulu bir paketi listeden seçince <b>Kaldır</b> onu siler; başka bir sürüm seçersen
<b>Güncelle</b> o sürüme geçirir.</li>
</ul>
<p>İşlem sürerken pip'in yazdıkları <b>Paket Bilgisi</b> bölümünde görünür. İşlem
başarısız olursa kutu nedenini söyler: seçili Python işletim sistemi tarafından
yönetiliyorsa <b>Ayarlar</b>'dan başka bir yorumlayıcı (örneğin bir sanal ortamınki)
seçmelisin; paket ya da sürüm bulunamadıysa adını ve sürümünü kontrol et; paket dizinine
bağlanılamadıysa internet bağlantını kontrol et. Bilgisayarda Anaconda varsa paket
yöneticisi açılmaz, çünkü Anaconda kendi paket yöneticisini kullanır.</p>"""),
])

chapter("Yardim_Bolum7.html", "7. Okul Portalı ve Bulut", [
    ("giris", "Okul hesabıyla giriş", """
<p>Sağ üstteki <b>Kullanıcı Girişi</b> simgesi portal penceresini açar. <b>Oturum Aç</b>
giriş penceresini getirir: e-posta ve şifreni yazıp <b>Giriş Yap</b> düğmesine bas
(<b>Şifreyi Göster</b> yazdığın şifreyi gösterir). Şifreni unuttuysan
<b>Şifremi Unuttum</b>, hesabın yoksa <b>Kayıt Ol</b> kullanılır. Giriş yaptıktan sonra
aynı simge adının baş harflerini gösterir; açılan pencerede <b>Şifremi Değiştir</b> ve
<b>Çıkış Yap</b> vardır. Çıkış yapmadıkça oturumun bir sonraki açılışta da sürer.</p>"""),
    ("bulut", "Bulut sekmesi", """
<ul>
<li><b>Buluta Gönder</b> açık programı kaydeder ve bulut kutuna yükler. Program hiç
kaydedilmemişse önce bir ad sorar ve onu KelvaKutu klasörüne kaydeder; kaydedilmiş bir
program kendi dosyasına kaydedilir ve ad sorulmadan gönderilir.</li>
<li><b>Buluttan İndir</b> bulut dosyalarını <b>Bulut Yöneticisi</b> penceresinde
listeler. Bir dosya seçip <b>Dosyayı Aç</b> onu indirip editörde açar, <b>Dosyayı Sil</b>
buluttan siler, <b>Çıkış</b> pencereyi kapatır. İndirilen dosyalar Belgeler klasöründeki
KelvaKutu klasörüne kaydedilir. O dosya bir sekmede açıksa sekme indirilen metni
gösterir; sekmede kaydedilmemiş değişiklikler varsa Kelva önce sorar.</li>
<li><b>Kelva Kutu</b> bilgisayarındaki KelvaKutu klasörünü dosya yöneticisinde açar.</li>
<li><b>Öğretmene Gönder</b> açık programı öğretmenine iletir; dosya yalnızca adıyla
gider. Bunun için portalda okulunu ve öğretmenini seçmiş olmalısın.</li>
</ul>
<p>Bu komutlar için önce giriş yapmış olmalısın.</p>"""),
])

chapter("Yardim_Bolum8.html", "8. Sınavlar", [
    ("sinav-listesi", "Sınav listesi", """
<p>Öğretmenin portalda bir sınav açtığında sağ üstteki <b>Sınavlarınız</b> simgesinde
görünür. Listeyi görmek için giriş yapmış olmalısın. Listede her sınavın süresi,
başlangıç ve bitiş tarihi yazar. Sınava girebilmek için <b>Ayarlar</b>'da
<b>Sınav Verilerini Kaydet</b> açık olmalıdır.</p>"""),
    ("sinav-penceresi", "Sınav penceresi", """
<p>Bir sınav seçince sınav penceresi açılır. <b>Sınavı Başlat</b> önce editör
sekmelerine bakar: yalnızca bir boş editör sekmesi açık olmalıdır. Hiç sekme açık
değilse Kelva boş bir sekmeyi senin için açmayı önerir. Sekmeler uygunsa onay ister;
sınav başladıktan sonra geri alınamaz. Sınav sürerken cevabın bulunduğu sekme (ve
Kelva'nın penceresi) kapatılamaz. Soru pencerede görünür, resimli soruların resmi
büyütülerek açılabilir; kalan süre ekranda, sürüklenebilen küçük bir sayaçta yazar. Cevabını editöre yazdıktan sonra <b>Sınavı Gönder</b> cevabını ve sınav kaydını
gönderir. Süre dolarsa cevabın kendiliğinden gönderilir. Gönderme başarısız olursa sınav
açık kalır ve cevabın KelvaKutu klasörüne kaydedilir; sorunu giderip yeniden
gönderebilirsin. Sınav süresince dosya açma gibi bazı komutlar kapalıdır.</p>"""),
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
