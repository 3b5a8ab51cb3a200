#include "mainwindow/shortcuttable.h"

namespace kelva::mainwindow {

QString shortcutTableHtml()
{
    static const struct {
        const char *key;
        const char *task;
    } rows[] = {
        {"CTRL ve X ", " Kes "},
        {"CTRL ve V ", " Yapıştır "},
        {"CTRL ve Z ", " Geri Al "},
        {"CTRL ve K ", " Yorum satırı yap"},
        {"CTRL ve N ", " Yeni Sekme Oluştur"},
        {"CTRL ve O ", " Python Kodu Aç"},
        {"CTRL ve H ", " Dosya geçmişi"},
        {"CTRL ve F ", " Bul ve Değiştir"},
        {"CTRL ve W ", " Sekmeyi Kapat"},
        {"CTRL ve P ", "  Yazdır"},
        {"CTRL ve S ", " Kaydet"},
        {"CTRL ve + ", " Yakınlaştır"},
        {"CTRL ve - ", " Uzaklaştır"},
        {"CTRL ve G ", " Font ayarlarını sıfırla"},
        {"CTRL ve SHIFT ve S ", "  Farklı Kaydet"},
        {"CTRL ve SHIFT ve Z ", " İleri al"},
    };
    const QString indent(18, QLatin1Char(' '));
    QString html = QStringLiteral("<font color=gray><table border=0 bordercolor=\"#acd33b\" "
                                  "cellspacing=\"0\" cellpadding=\"2\">");
    html += QLatin1Char('\n') + indent
            + QStringLiteral("<tr><th>Tuş Kombinasyonu </th><th> Görevi </th></tr>");
    for (const auto &row : rows)
        html += QLatin1Char('\n') + indent + QStringLiteral("<tr><td>") + QString::fromUtf8(row.key)
                + QStringLiteral("</td><td>") + QString::fromUtf8(row.task)
                + QStringLiteral("</td></tr>");
    html += QStringLiteral("</table></font>");
    return html;
}

} // namespace kelva::mainwindow
