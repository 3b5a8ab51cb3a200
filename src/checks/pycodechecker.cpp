/*
 * Gets pycodestyle's report for one file and turns it into findings with Turkish messages.
 * getString fetches the raw text through the hosted interpreter, and getListFromString cuts it
 * into lines, reads the position from each and leaves the rest to readField. That function looks
 * the code up in a table of patterns that is compiled once and shared by all checkers.
 * messageField does the reverse of the field split, so a list row can show the code and message
 * again.
 */
#include "checks/pycodechecker.h"

#include "checks/hostedpython.h"
#include "core/strformat.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace kelva::checks {

namespace {

// pycodestyle's messages in the learner's words, by code: the English wording as a pattern
// (the parts it fills in captured) and the Turkish text, in which %1, %2 … take the
// captured parts in their order. A code may have several wordings, tried in this order. A
// code missing here, or a wording that a later pycodestyle may change, keeps pycodestyle's
// own words.
struct StyleRow
{
    // The lookup key; rows that share a code are tried together, in table order.
    const char *code;
    // A regular expression that must match the whole message, so literal brackets and dots are
    // escaped. Alternatives need a group, as in E712, because the anchors are put around the bare
    // pattern; that group then counts as a captured part.
    const char *english;
    // Read as UTF-8. The numbers refer to the capture groups of the pattern beside it, so adding
    // or removing a group there means renumbering here.
    const char *turkish;
};

// Order matters among rows with the same code. The last E901 row accepts any "Name: text" message,
// so it has to stay below the specific ones; above them it would take "TokenError: EOF in
// multi-line string" and leave the English words in the text.
constexpr StyleRow kStyleRows[] = {
    {"E101", "indentation contains mixed spaces and tabs",
     "Girintide boşluk ve sekme (Tab) karışık kullanılmış"},
    {"E111", "indentation is not a multiple of (\\d+)", "Girinti %1 boşluğun katı değil"},
    {"E112", "expected an indented block", "Girintili bir blok bekleniyordu"},
    {"E113", "unexpected indentation", "Beklenmeyen girinti"},
    {"E114", "indentation is not a multiple of (\\d+)", "Girinti %1 boşluğun katı değil"},
    {"E115", "expected an indented block", "Girintili bir blok bekleniyordu"},
    {"E116", "unexpected indentation", "Beklenmeyen girinti"},
    {"E117", "over-indented", "Girinti gereğinden fazla"},
    {"E121", "continuation line under-indented for hanging indent",
     "Devam satırının girintisi asılı girinti için az"},
    {"E122", "continuation line missing indentation or outdented",
     "Devam satırının girintisi eksik ya da satır fazla geride"},
    {"E123", "closing bracket does not match indentation of opening bracket's line",
     "Kapanış parantezi, açılış parantezinin satırıyla aynı girintide değil"},
    {"E124", "closing bracket does not match visual indentation",
     "Kapanış parantezi açılış parantezinin hizasında değil"},
    {"E125", "continuation line with same indent as next logical line",
     "Devam satırı, sonraki satırla aynı girintide"},
    {"E126", "continuation line over-indented for hanging indent",
     "Devam satırının girintisi asılı girinti için fazla"},
    {"E127", "continuation line over-indented for visual indent",
     "Devam satırı açılış parantezinin hizasından daha içeride"},
    {"E128", "continuation line under-indented for visual indent",
     "Devam satırı açılış parantezinin hizasından daha geride"},
    {"E129", "visually indented line with same indent as next logical line",
     "Hizalanmış satır, sonraki satırla aynı girintide"},
    {"E131", "continuation line unaligned for hanging indent",
     "Devam satırı asılı girintiye hizalı değil"},
    {"E133", "closing bracket is missing indentation", "Kapanış parantezinin girintisi eksik"},
    {"E201", "whitespace after '(.)'", "'%1' işaretinden sonra fazladan boşluk"},
    {"E202", "whitespace before '(.)'", "'%1' işaretinden önce fazladan boşluk"},
    {"E203", "whitespace before '(.)'", "'%1' işaretinden önce fazladan boşluk"},
    {"E211", "whitespace before '(.)'", "'%1' işaretinden önce fazladan boşluk"},
    {"E221", "multiple spaces before operator", "Operatörden önce birden çok boşluk"},
    {"E222", "multiple spaces after operator", "Operatörden sonra birden çok boşluk"},
    {"E223", "tab before operator", "Operatörden önce sekme (Tab)"},
    {"E224", "tab after operator", "Operatörden sonra sekme (Tab)"},
    {"E225", "missing whitespace around operator", "Operatörün iki yanında boşluk olmalı"},
    {"E226", "missing whitespace around arithmetic operator",
     "Aritmetik operatörün iki yanında boşluk olmalı"},
    {"E227", "missing whitespace around bitwise or shift operator",
     "Bit ya da kaydırma operatörünün iki yanında boşluk olmalı"},
    {"E228", "missing whitespace around modulo operator",
     "Mod operatörünün (%) iki yanında boşluk olmalı"},
    {"E231", "missing whitespace after '(.)'", "'%1' işaretinden sonra boşluk olmalı"},
    {"E241", "multiple spaces after '(.)'", "'%1' işaretinden sonra birden çok boşluk"},
    {"E242", "tab after '(.)'", "'%1' işaretinden sonra sekme (Tab)"},
    {"E251", "unexpected spaces around keyword / parameter equals",
     "Parametre değerini veren '=' işaretinin yanında boşluk olmamalı"},
    {"E252", "missing whitespace around parameter equals",
     "Parametre değerini veren '=' işaretinin iki yanında boşluk olmalı"},
    {"E261", "at least two spaces before inline comment",
     "Satır sonundaki yorumdan önce en az iki boşluk olmalı"},
    {"E262", "inline comment should start with '# '", "Satır sonundaki yorum '# ' ile başlamalı"},
    {"E265", "block comment should start with '# '", "Yorum satırı '# ' ile başlamalı"},
    {"E266", "too many leading '#' for block comment",
     "Yorum satırının başında gereğinden çok '#' var"},
    {"E271", "multiple spaces after keyword", "Anahtar sözcükten sonra birden çok boşluk"},
    {"E272", "multiple spaces before keyword", "Anahtar sözcükten önce birden çok boşluk"},
    {"E273", "tab after keyword", "Anahtar sözcükten sonra sekme (Tab)"},
    {"E274", "tab before keyword", "Anahtar sözcükten önce sekme (Tab)"},
    {"E275", "missing whitespace after keyword", "Anahtar sözcükten sonra boşluk olmalı"},
    {"E301", "expected (\\d+) blank line, found (\\d+)",
     "%1 boş satır bekleniyordu, %2 boş satır var"},
    {"E302", "expected (\\d+) blank lines, found (\\d+)",
     "%1 boş satır bekleniyordu, %2 boş satır var"},
    {"E303", "too many blank lines \\((\\d+)\\)", "Gereğinden çok boş satır (%1)"},
    {"E304", "blank lines found after function decorator",
     "Fonksiyonun süsleyicisinden (@) sonra boş satır olmamalı"},
    {"E305", "expected (\\d+) blank lines after class or function definition, found (\\d+)",
     "Sınıf ya da fonksiyon tanımından sonra %1 boş satır bekleniyordu, %2 boş satır var"},
    {"E306", "expected (\\d+) blank line before a nested definition, found (\\d+)",
     "İç içe tanımdan önce %1 boş satır bekleniyordu, %2 boş satır var"},
    {"E401", "multiple imports on one line", "Bir satırda birden çok içe aktarma (import)"},
    {"E402", "module level import not at top of file",
     "İçe aktarma (import) dosyanın başında olmalı"},
    {"E501", "line too long \\((\\d+) > (\\d+) characters\\)", "Satır çok uzun (%1 > %2 karakter)"},
    {"E502", "the backslash is redundant between brackets",
     "Parantez içinde satırı bölen ters eğik çizgi (\\) gereksiz"},
    {"E701", "multiple statements on one line \\(colon\\)",
     "Bir satırda birden çok komut (iki noktadan sonra)"},
    {"E702", "multiple statements on one line \\(semicolon\\)",
     "Bir satırda birden çok komut (noktalı virgülle)"},
    {"E703", "statement ends with a semicolon", "Komut noktalı virgülle bitiyor"},
    {"E704", "multiple statements on one line \\(def\\)", "Bir satırda birden çok komut (def ile)"},
    {"E711", "comparison to None should be (.+)", "None ile karşılaştırma şöyle yazılmalı: %1"},
    {"E712", "comparison to (True|False) should be (.+)",
     "%1 ile karşılaştırma şöyle yazılmalı: %2"},
    {"E713", "test for membership should be 'not in'",
     "Bir öğenin içinde olmadığı 'not in' ile sınanmalı"},
    {"E714", "test for object identity should be 'is not'",
     "Nesnenin aynı olmadığı 'is not' ile sınanmalı"},
    {"E721", "do not compare types, use 'isinstance\\(\\)'",
     "Türleri karşılaştırmayın, 'isinstance()' kullanın"},
    {"E722", "do not use bare 'except'", "Hata türü yazılmadan 'except' kullanılmamalı"},
    {"E731", "do not assign a lambda expression, use a def",
     "Lambda ifadesini bir değişkene atamayın, def kullanın"},
    {"E741", "ambiguous variable name '(.+)'", "Başka harflerle karışabilecek değişken adı '%1'"},
    {"E742", "ambiguous class definition '(.+)'", "Başka harflerle karışabilecek sınıf adı '%1'"},
    {"E743", "ambiguous function definition '(.+)'",
     "Başka harflerle karışabilecek fonksiyon adı '%1'"},
    {"E901", "TokenError: EOF in multi-line statement",
     "Kod okunamadı: kapatılmamış bir parantez dosyanın sonuna kadar sürüyor"},
    {"E901", "TokenError: EOF in multi-line string",
     "Kod okunamadı: üç tırnakla açılan metin hiç kapatılmamış"},
    {"E901", "IndentationError: unindent does not match any outer indentation level",
     "Kod okunamadı: girinti, üstteki satırların hiçbirinin girintisine uymuyor"},
    {"E901", "IndentationError: (.+)", "Kod okunamadı, girinti hatası: %1"},
    {"E901", "TabError: (.+)", "Kod okunamadı, sekme (Tab) hatası: %1"},
    {"E901", "SyntaxError: (.+)", "Kod okunamadı, sözdizimi hatası: %1"},
    {"E901", "\\w+: (.+)", "Kod okunamadı: %1"},
    {"E902", "\\w+: (.+)", "Dosya okunamadı: %1"},
    {"W191", "indentation contains tabs", "Girintide sekme (Tab) var"},
    {"W291", "trailing whitespace", "Satırın sonunda boşluk var"},
    {"W292", "no newline at end of file", "Dosyanın son satırı satır sonuyla bitmiyor"},
    {"W293", "blank line contains whitespace", "Boş satırda boşluk karakteri var"},
    {"W391", "blank line at end of file", "Dosyanın sonunda boş satır var"},
    {"W503", "line break before binary operator", "Satır bir operatörden önce bölünmüş"},
    {"W504", "line break after binary operator", "Satır bir operatörden sonra bölünmüş"},
    {"W505", "doc line too long \\((\\d+) > (\\d+) characters\\)",
     "Açıklama satırı çok uzun (%1 > %2 karakter)"},
    {"W605", "invalid escape sequence '(.+)'", "Geçersiz kaçış dizisi '%1'"},
    {"W606", "'async' and 'await' are reserved keywords starting with Python 3\\.7",
     "'async' ve 'await' Python 3.7'den beri ayrılmış sözcüklerdir"},
};

// A table row made ready for use: the anchored, compiled pattern and the decoded text.
struct StyleText
{
    QRegularExpression english;
    QString turkish;
};

// The rows above by code, their patterns made once.
const QHash<QString, std::vector<StyleText>> &styleTexts()
{
    // A static local filled by a lambda that runs on the first call only, so later reports reuse
    // the compiled patterns. The hash is const afterwards, and the references handed out stay
    // valid until the program ends.
    static const QHash<QString, std::vector<StyleText>> texts = [] {
        QHash<QString, std::vector<StyleText>> byCode;
        // The hash itself has no order, but push_back keeps the rows of one code in table order,
        // which readField relies on. The ^ and $ stop a pattern from matching a mere part of a
        // longer message.
        for (const StyleRow &row : kStyleRows)
            byCode[QLatin1String(row.code)].push_back(
                {QRegularExpression(QStringLiteral("^%1$").arg(QString::fromUtf8(row.english))),
                 QString::fromUtf8(row.turkish)});
        return byCode;
    }();
    return texts;
}

// The message field " CODE message" read into the finding: the code as its rule and the
// message in Turkish. A field of another shape stays whole as the message.
void readField(const QString &field, core::Finding &finding)
{
    // Set before the shape is tested, so that a field that fails it is kept whole. The rule then
    // stays unset, which tells messageField to return the message without adding anything.
    finding.message = field;
    // The leading blank is part of the shape, because the caller cuts right after the colon. "
    // E225 missing whitespace around operator" gives the code E225 and the rest as the message.
    static const QRegularExpression shape(QStringLiteral("^ ([EWC]\\d{3}) (.*)$"));
    const QRegularExpressionMatch parts = shape.match(field);
    if (!parts.hasMatch())
        return;
    const QString code = parts.captured(1);
    finding.rule = code;
    // Only the W codes become warnings; E and C codes both count as errors.
    finding.severity =
        code.startsWith(QLatin1Char('W')) ? core::Severity::Warning : core::Severity::Error;
    QString message = parts.captured(2);
    // This is the fallback for a code or wording the table lacks. It is stored before the comment
    // suffix is cut off, so an untranslated message keeps that suffix.
    finding.message = message;
    // The indentation messages are said of comment lines too.
    static const QString comment = QStringLiteral(" (comment)");
    // The suffix is removed for the match because the anchored patterns do not contain it, and a
    // Turkish one is added after translation. "indentation is not a multiple of 4 (comment)" is
    // therefore matched as "indentation is not a multiple of 4".
    const bool ofComment = code.startsWith(QLatin1String("E11")) && message.endsWith(comment);
    if (ofComment)
        message.chop(comment.size());
    // Both calls to styleTexts return the same static hash, so the iterator may be compared with
    // the end taken from the second call.
    const auto texts = styleTexts().constFind(code);
    if (texts == styleTexts().constEnd())
        return;
    // The first matching wording wins. For "line too long (92 > 79 characters)" the captured texts
    // are the whole match, 92 and 79; mid(1) drops the whole match, so %1 becomes 92 and %2
    // becomes 79.
    for (const StyleText &entry : *texts) {
        const QRegularExpressionMatch m = entry.english.match(message);
        if (!m.hasMatch())
            continue;
        // %N takes the N-th captured part.
        finding.message = core::fillNumbered(entry.turkish, m.capturedTexts().mid(1))
                          + (ofComment ? QStringLiteral(" (yorum satırı)") : QString());
        return;
    }
}

} // namespace

PyCodeChecker::PyCodeChecker(QString filename)
    : m_filename(std::move(filename))
{}

// Runs the check anew on each call and keeps nothing; a failure of the hosted run is passed on
// unchanged.
Outcome<QString> PyCodeChecker::getString() const
{
    return hosted::styleReport(m_filename);
}

std::vector<core::Finding> PyCodeChecker::getListFromString(const QString &text) const
{
    std::vector<core::Finding> findings;
    QStringList lines = text.split(QLatin1Char('\n'));
    // The piece after the last line break is dropped, so the text is expected to end with a line
    // break. An empty text still splits into one empty piece, so there is always something to
    // remove.
    lines.removeLast();
    // Colons are searched for only behind this prefix, so a colon within the path itself, as after
    // a drive letter, cannot be taken for a separator.
    const QString prefix = m_filename + QLatin1Char(':');
    for (const QString &line : qAsConst(lines)) {
        if (!line.startsWith(prefix))
            continue;
        const int lineEnd = line.indexOf(QLatin1Char(':'), prefix.size());
        // A missing first colon has to be caught here: with lineEnd at -1 the second search would
        // start at 0 and find a colon inside the path.
        const int columnEnd = lineEnd < 0 ? -1 : line.indexOf(QLatin1Char(':'), lineEnd + 1);
        if (columnEnd < 0)
            continue;
        bool lineRead = false;
        bool columnRead = false;
        const int number = line.mid(prefix.size(), lineEnd - prefix.size()).toInt(&lineRead);
        const int column = line.mid(lineEnd + 1, columnEnd - lineEnd - 1).toInt(&columnRead);
        // toInt returns 0 for text that is no number, so the flags are needed to tell such a line
        // from a real position; it is skipped without ending the loop.
        if (!lineRead || !columnRead)
            continue;
        core::Finding finding;
        finding.source = core::FindingSource::Style;
        finding.file = m_filename;
        finding.range.start = {number - 1, column - 1};
        finding.range.end = {number - 1, column};
        // The cut keeps the blank after the colon, which readField's pattern requires.
        readField(line.mid(columnEnd + 1), finding);
        findings.push_back(std::move(finding));
    }
    return findings;
}

// A finding without a rule already holds the whole field as its message, so adding a blank or code
// would change it. With a rule, the blank and code that readField split off are put back.
QString messageField(const core::Finding &finding)
{
    if (!finding.rule)
        return finding.message;
    return QLatin1Char(' ') + *finding.rule + QLatin1Char(' ') + finding.message;
}

} // namespace kelva::checks
