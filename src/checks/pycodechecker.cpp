#include "checks/pycodechecker.h"

#include "checks/hostedpython.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace kelva::checks {

namespace {

// One of pycodestyle's messages in the learner's words: its English wording as a pattern
// (the parts it fills in captured) and the Turkish text, in which %1, %2 … take the
// captured parts in their order.
struct StyleText
{
    QRegularExpression english;
    QString turkish;
};

StyleText text(const char *english, const char *turkish)
{
    return {QRegularExpression(QStringLiteral("^%1$").arg(QString::fromUtf8(english))),
            QString::fromUtf8(turkish)};
}

// The messages pycodestyle prints, by code. A code missing here, or a wording that a
// later pycodestyle may change, keeps pycodestyle's own words.
const QHash<QString, std::vector<StyleText>> &styleTexts()
{
    static const QHash<QString, std::vector<StyleText>> texts{
        {"E101", {text("indentation contains mixed spaces and tabs",
                       "Girintide boşluk ve sekme (Tab) karışık kullanılmış")}},
        {"E111", {text("indentation is not a multiple of (\\d+)", "Girinti %1 boşluğun katı değil")}},
        {"E112", {text("expected an indented block", "Girintili bir blok bekleniyordu")}},
        {"E113", {text("unexpected indentation", "Beklenmeyen girinti")}},
        {"E114", {text("indentation is not a multiple of (\\d+)", "Girinti %1 boşluğun katı değil")}},
        {"E115", {text("expected an indented block", "Girintili bir blok bekleniyordu")}},
        {"E116", {text("unexpected indentation", "Beklenmeyen girinti")}},
        {"E117", {text("over-indented", "Girinti gereğinden fazla")}},
        {"E121", {text("continuation line under-indented for hanging indent",
                       "Devam satırının girintisi asılı girinti için az")}},
        {"E122", {text("continuation line missing indentation or outdented",
                       "Devam satırının girintisi eksik ya da satır fazla geride")}},
        {"E123", {text("closing bracket does not match indentation of opening bracket's line",
                       "Kapanış parantezi, açılış parantezinin satırıyla aynı girintide değil")}},
        {"E124", {text("closing bracket does not match visual indentation",
                       "Kapanış parantezi açılış parantezinin hizasında değil")}},
        {"E125", {text("continuation line with same indent as next logical line",
                       "Devam satırı, sonraki satırla aynı girintide")}},
        {"E126", {text("continuation line over-indented for hanging indent",
                       "Devam satırının girintisi asılı girinti için fazla")}},
        {"E127", {text("continuation line over-indented for visual indent",
                       "Devam satırı açılış parantezinin hizasından daha içeride")}},
        {"E128", {text("continuation line under-indented for visual indent",
                       "Devam satırı açılış parantezinin hizasından daha geride")}},
        {"E129", {text("visually indented line with same indent as next logical line",
                       "Hizalanmış satır, sonraki satırla aynı girintide")}},
        {"E131", {text("continuation line unaligned for hanging indent",
                       "Devam satırı asılı girintiye hizalı değil")}},
        {"E133", {text("closing bracket is missing indentation", "Kapanış parantezinin girintisi eksik")}},
        {"E201", {text("whitespace after '(.)'", "'%1' işaretinden sonra fazladan boşluk")}},
        {"E202", {text("whitespace before '(.)'", "'%1' işaretinden önce fazladan boşluk")}},
        {"E203", {text("whitespace before '(.)'", "'%1' işaretinden önce fazladan boşluk")}},
        {"E211", {text("whitespace before '(.)'", "'%1' işaretinden önce fazladan boşluk")}},
        {"E221", {text("multiple spaces before operator", "Operatörden önce birden çok boşluk")}},
        {"E222", {text("multiple spaces after operator", "Operatörden sonra birden çok boşluk")}},
        {"E223", {text("tab before operator", "Operatörden önce sekme (Tab)")}},
        {"E224", {text("tab after operator", "Operatörden sonra sekme (Tab)")}},
        {"E225", {text("missing whitespace around operator",
                       "Operatörün iki yanında boşluk olmalı")}},
        {"E226", {text("missing whitespace around arithmetic operator",
                       "Aritmetik operatörün iki yanında boşluk olmalı")}},
        {"E227", {text("missing whitespace around bitwise or shift operator",
                       "Bit ya da kaydırma operatörünün iki yanında boşluk olmalı")}},
        {"E228", {text("missing whitespace around modulo operator",
                       "Mod operatörünün (%) iki yanında boşluk olmalı")}},
        {"E231", {text("missing whitespace after '(.)'", "'%1' işaretinden sonra boşluk olmalı")}},
        {"E241", {text("multiple spaces after '(.)'", "'%1' işaretinden sonra birden çok boşluk")}},
        {"E242", {text("tab after '(.)'", "'%1' işaretinden sonra sekme (Tab)")}},
        {"E251", {text("unexpected spaces around keyword / parameter equals",
                       "Parametre değerini veren '=' işaretinin yanında boşluk olmamalı")}},
        {"E252", {text("missing whitespace around parameter equals",
                       "Parametre değerini veren '=' işaretinin iki yanında boşluk olmalı")}},
        {"E261", {text("at least two spaces before inline comment",
                       "Satır sonundaki yorumdan önce en az iki boşluk olmalı")}},
        {"E262", {text("inline comment should start with '# '",
                       "Satır sonundaki yorum '# ' ile başlamalı")}},
        {"E265", {text("block comment should start with '# '", "Yorum satırı '# ' ile başlamalı")}},
        {"E266", {text("too many leading '#' for block comment",
                       "Yorum satırının başında gereğinden çok '#' var")}},
        {"E271", {text("multiple spaces after keyword", "Anahtar sözcükten sonra birden çok boşluk")}},
        {"E272", {text("multiple spaces before keyword", "Anahtar sözcükten önce birden çok boşluk")}},
        {"E273", {text("tab after keyword", "Anahtar sözcükten sonra sekme (Tab)")}},
        {"E274", {text("tab before keyword", "Anahtar sözcükten önce sekme (Tab)")}},
        {"E275", {text("missing whitespace after keyword", "Anahtar sözcükten sonra boşluk olmalı")}},
        {"E301", {text("expected (\\d+) blank line, found (\\d+)",
                       "%1 boş satır bekleniyordu, %2 boş satır var")}},
        {"E302", {text("expected (\\d+) blank lines, found (\\d+)",
                       "%1 boş satır bekleniyordu, %2 boş satır var")}},
        {"E303", {text("too many blank lines \\((\\d+)\\)", "Gereğinden çok boş satır (%1)")}},
        {"E304", {text("blank lines found after function decorator",
                       "Fonksiyonun süsleyicisinden (@) sonra boş satır olmamalı")}},
        {"E305", {text("expected (\\d+) blank lines after class or function definition, found (\\d+)",
                       "Sınıf ya da fonksiyon tanımından sonra %1 boş satır bekleniyordu, %2 boş "
                       "satır var")}},
        {"E306", {text("expected (\\d+) blank line before a nested definition, found (\\d+)",
                       "İç içe tanımdan önce %1 boş satır bekleniyordu, %2 boş satır var")}},
        {"E401", {text("multiple imports on one line", "Bir satırda birden çok içe aktarma (import)")}},
        {"E402", {text("module level import not at top of file",
                       "İçe aktarma (import) dosyanın başında olmalı")}},
        {"E501", {text("line too long \\((\\d+) > (\\d+) characters\\)",
                       "Satır çok uzun (%1 > %2 karakter)")}},
        {"E502", {text("the backslash is redundant between brackets",
                       "Parantez içinde satırı bölen ters eğik çizgi (\\) gereksiz")}},
        {"E701", {text("multiple statements on one line \\(colon\\)",
                       "Bir satırda birden çok komut (iki noktadan sonra)")}},
        {"E702", {text("multiple statements on one line \\(semicolon\\)",
                       "Bir satırda birden çok komut (noktalı virgülle)")}},
        {"E703", {text("statement ends with a semicolon", "Komut noktalı virgülle bitiyor")}},
        {"E704", {text("multiple statements on one line \\(def\\)",
                       "Bir satırda birden çok komut (def ile)")}},
        {"E711", {text("comparison to None should be (.+)", "None ile karşılaştırma şöyle yazılmalı: %1")}},
        {"E712", {text("comparison to (True|False) should be (.+)",
                       "%1 ile karşılaştırma şöyle yazılmalı: %2")}},
        {"E713", {text("test for membership should be 'not in'",
                       "Bir öğenin içinde olmadığı 'not in' ile sınanmalı")}},
        {"E714", {text("test for object identity should be 'is not'",
                       "Nesnenin aynı olmadığı 'is not' ile sınanmalı")}},
        {"E721", {text("do not compare types, use 'isinstance\\(\\)'",
                       "Türleri karşılaştırmayın, 'isinstance()' kullanın")}},
        {"E722", {text("do not use bare 'except'",
                       "Hata türü yazılmadan 'except' kullanılmamalı")}},
        {"E731", {text("do not assign a lambda expression, use a def",
                       "Lambda ifadesini bir değişkene atamayın, def kullanın")}},
        {"E741", {text("ambiguous variable name '(.+)'",
                       "Başka harflerle karışabilecek değişken adı '%1'")}},
        {"E742", {text("ambiguous class definition '(.+)'",
                       "Başka harflerle karışabilecek sınıf adı '%1'")}},
        {"E743", {text("ambiguous function definition '(.+)'",
                       "Başka harflerle karışabilecek fonksiyon adı '%1'")}},
        {"E901", {text("TokenError: EOF in multi-line statement",
                       "Kod okunamadı: kapatılmamış bir parantez dosyanın sonuna kadar sürüyor"),
                  text("TokenError: EOF in multi-line string",
                       "Kod okunamadı: üç tırnakla açılan metin hiç kapatılmamış"),
                  text("IndentationError: unindent does not match any outer indentation level",
                       "Kod okunamadı: girinti, üstteki satırların hiçbirinin girintisine uymuyor"),
                  text("IndentationError: (.+)", "Kod okunamadı, girinti hatası: %1"),
                  text("TabError: (.+)", "Kod okunamadı, sekme (Tab) hatası: %1"),
                  text("SyntaxError: (.+)", "Kod okunamadı, sözdizimi hatası: %1"),
                  text("\\w+: (.+)", "Kod okunamadı: %1")}},
        {"E902", {text("\\w+: (.+)", "Dosya okunamadı: %1")}},
        {"W191", {text("indentation contains tabs", "Girintide sekme (Tab) var")}},
        {"W291", {text("trailing whitespace", "Satırın sonunda boşluk var")}},
        {"W292", {text("no newline at end of file", "Dosyanın son satırı satır sonuyla bitmiyor")}},
        {"W293", {text("blank line contains whitespace", "Boş satırda boşluk karakteri var")}},
        {"W391", {text("blank line at end of file", "Dosyanın sonunda boş satır var")}},
        {"W503", {text("line break before binary operator", "Satır bir operatörden önce bölünmüş")}},
        {"W504", {text("line break after binary operator", "Satır bir operatörden sonra bölünmüş")}},
        {"W505", {text("doc line too long \\((\\d+) > (\\d+) characters\\)",
                       "Açıklama satırı çok uzun (%1 > %2 karakter)")}},
        {"W605", {text("invalid escape sequence '(.+)'", "Geçersiz kaçış dizisi '%1'")}},
        {"W606", {text("'async' and 'await' are reserved keywords starting with Python 3\\.7",
                       "'async' ve 'await' Python 3.7'den beri ayrılmış sözcüklerdir")}},
    };
    return texts;
}

// The message field " CODE message" with the message in Turkish; the code stays in
// front, as pycodestyle wrote it.
QString turkishField(const QString &field)
{
    static const QRegularExpression shape(QStringLiteral("^ ([EWC]\\d{3}) (.*)$"));
    const QRegularExpressionMatch parts = shape.match(field);
    if (!parts.hasMatch())
        return field;
    const QString code = parts.captured(1);
    QString message = parts.captured(2);
    // The indentation messages are said of comment lines too.
    static const QString comment = QStringLiteral(" (comment)");
    const bool ofComment = code.startsWith(QLatin1String("E11")) && message.endsWith(comment);
    if (ofComment)
        message.chop(comment.size());
    const auto texts = styleTexts().constFind(code);
    if (texts == styleTexts().constEnd())
        return field;
    for (const StyleText &entry : *texts) {
        const QRegularExpressionMatch m = entry.english.match(message);
        if (!m.hasMatch())
            continue;
        // %N takes the N-th captured part; a captured part is never read again.
        QString turkish;
        const QString &form = entry.turkish;
        for (int i = 0; i < form.size(); ++i) {
            const int n = form.at(i) == QLatin1Char('%') && i + 1 < form.size()
                              ? form.at(i + 1).digitValue()
                              : -1;
            if (n >= 1 && n <= m.lastCapturedIndex()) {
                turkish += m.captured(n);
                ++i;
            } else {
                turkish += form.at(i);
            }
        }
        return QStringLiteral(" %1 %2%3")
            .arg(code, turkish, ofComment ? QStringLiteral(" (yorum satırı)") : QString());
    }
    return field;
}

} // namespace

PyCodeChecker::PyCodeChecker(QString filename)
    : m_filename(std::move(filename))
{
}

Outcome<QString> PyCodeChecker::getString() const
{
    return hosted::styleReport(m_filename);
}

PyCodeChecker::Findings PyCodeChecker::getListFromString(const QString &text) const
{
    Findings findings;
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast();
    const QString prefix = m_filename + QLatin1Char(':');
    for (const QString &line : qAsConst(lines)) {
        if (!line.startsWith(prefix))
            continue;
        const int lineEnd = line.indexOf(QLatin1Char(':'), prefix.size());
        const int columnEnd = lineEnd < 0 ? -1 : line.indexOf(QLatin1Char(':'), lineEnd + 1);
        if (columnEnd < 0)
            continue;
        findings.lineList.append(line.mid(prefix.size(), lineEnd - prefix.size()));
        findings.cursorList.append(line.mid(lineEnd + 1, columnEnd - lineEnd - 1));
        findings.textList.append(turkishField(line.mid(columnEnd + 1)));
    }
    return findings;
}

} // namespace kelva::checks
