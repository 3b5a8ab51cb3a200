// The help book tells the truth about the window: every command, button and menu text it
// quotes (in bold or between double quotes) is one the window shows, every command of the
// ribbon, the editor's menu and the start page is named in it, and its keys are the key
// table's, the one the window binds its keys from and the "Kısayollar" box shows.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString decodeEscapes(const QString &body)
{
    QString out;
    for (int i = 0; i < body.size(); ++i) {
        if (body.at(i) != QLatin1Char('\\') || i + 1 == body.size()) {
            out += body.at(i);
            continue;
        }
        const QChar c = body.at(++i);
        out += c == QLatin1Char('n') ? QChar('\n') : c == QLatin1Char('t') ? QChar('\t') : c;
    }
    return out;
}

// The string literals of one C++ source, adjacent ones joined as the compiler joins them.
QStringList literalsOf(const QString &source)
{
    QStringList literals;
    bool joinNext = false;
    int i = 0;
    const int n = source.size();
    while (i < n) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('/')) {
            i = source.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('*')) {
            i = source.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            i += 2;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            i = source.indexOf(QLatin1Char('\''), i + (source.mid(i + 1, 1) == "\\" ? 3 : 2)) + 1;
            if (i <= 0)
                break;
            joinNext = false;
            continue;
        }
        if (c == QLatin1Char('R') && source.mid(i + 1, 1) == "\"") {
            const int open = source.indexOf(QLatin1Char('('), i);
            const QString close =
                QLatin1Char(')') + source.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const int end = source.indexOf(close, open);
            if (open < 0 || end < 0)
                break;
            literals << source.mid(open + 1, end - open - 1);
            i = end + close.size();
            joinNext = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && source.at(j) != QLatin1Char('"')) {
                if (source.at(j) == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            const QString text = decodeEscapes(source.mid(i + 1, j - i - 1));
            if (joinNext && !literals.isEmpty())
                literals.last() += text;
            else
                literals << text;
            joinNext = true;
            i = j + 1;
            continue;
        }
        if (!c.isSpace())
            joinNext = false;
        ++i;
    }
    return literals;
}

const QRegularExpression &markup()
{
    static const QRegularExpression tags(
        QStringLiteral("</?(?:a|b|br|i|u|p|font|table|tr|td|th|img|span|div|center|h\\d)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    return tags;
}

QString entitiesDecoded(QString s)
{
    return s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// One shown text as compared: blanks collapsed, a closing colon dropped.
QString normalised(const QString &text)
{
    QString s = text.simplified();
    while (s.endsWith(QLatin1Char(':')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

// Every piece of text the window can show: each literal of the sources cut at markup,
// line breaks and wide gaps, and the snippet menu's category names.
QSet<QString> windowTexts()
{
    QSet<QString> texts;
    auto add = [&texts](const QString &literal) {
        const QString plain =
            entitiesDecoded(QString(literal).replace(markup(), QStringLiteral("\n")));
        texts.insert(normalised(plain));
        static const QRegularExpression cuts(QStringLiteral("\\n|\\s{2,}|\\t"));
        for (const QString &piece : plain.split(cuts, Qt::SkipEmptyParts))
            texts.insert(normalised(piece));
    };
    QDirIterator it(QStringLiteral(KELVA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        for (const QString &literal : literalsOf(readText(it.next())))
            add(literal);
    }
    const QJsonObject menus =
        QJsonDocument::fromJson(
            readText(QStringLiteral(KELVA_DATA_SOURCE "/Data/TreeMenuFiles/menus.json")).toUtf8())
            .object();
    for (const QString &name : menus.keys())
        add(QString(name).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return texts;
}

QString bookFolder()
{
    return QStringLiteral(KELVA_DATA_SOURCE "/Data/HtmlHelpFiles/KelvaKilavuz/");
}

// The program's key table: the keys as Qt writes them and the task, in order.
QList<QPair<QString, QString>> keyTable()
{
    QList<QPair<QString, QString>> rows;
    const QJsonArray table =
        QJsonDocument::fromJson(
            readText(QStringLiteral(KELVA_SOURCE_DIR "/resources/keys.json")).toUtf8())
            .array();
    for (const QJsonValue &row : table)
        rows.append({row["keys"].toString(), row["task"].toString()});
    return rows;
}

// "<kbd>Ctrl</kbd>+<kbd>+</kbd>" as Qt writes it: "Ctrl++".
QString keysOf(const QString &kbdGroup)
{
    static const QRegularExpression kbd(QStringLiteral("<kbd>(.*?)</kbd>"));
    QStringList names;
    auto it = kbd.globalMatch(kbdGroup);
    while (it.hasNext())
        names << entitiesDecoded(it.next().captured(1));
    return names.join(QLatin1Char('+'));
}

struct Quote
{
    QString page;
    QString text;
    bool bold;
};

// What the book quotes: the text of every <b> and of every "..." outside code.
std::vector<Quote> bookQuotes()
{
    std::vector<Quote> quotes;
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression code(QStringLiteral("<(code|kbd|style|title)>.*?</\\1>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression anyTag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression quoted(QStringLiteral("[\"“]([^\"”]+)[\"”]"));
    const QStringList pages = QDir(bookFolder()).entryList({"*.html"}, QDir::Files, QDir::Name);
    for (const QString &page : pages) {
        const QString html = readText(bookFolder() + page);
        const QString body = html.mid(html.indexOf(QStringLiteral("<body>")));
        auto b = bold.globalMatch(body);
        while (b.hasNext())
            quotes.push_back({page, entitiesDecoded(b.next().captured(1).remove(anyTag)), true});
        const QString prose = QString(body).remove(code).remove(anyTag);
        auto q = quoted.globalMatch(prose);
        while (q.hasNext())
            quotes.push_back({page, entitiesDecoded(q.next().captured(1)), false});
    }
    return quotes;
}

// The window's commands as the sources list them: the ribbon's actions, the editor's
// context menu and the start page's entries.
QStringList commands()
{
    QStringList found;
    const struct
    {
        const char *file;
        const char *pattern;
    } places[] = {
        {"/src/mainwindow/mainwindow_commands.cpp",
         "\\{\"[A-Za-z]+\",\\s*\"([A-ZÇĞİÖŞÜ][^\"]*)\",\\s*&MainWindow::"},
        {"/src/editor/editorkeys.cpp", "entry\\(QStringLiteral\\(\"([^\"]+)\"\\)"},
        {"/src/startpage/startmenu.cpp",
         "\\{?QStringLiteral\\(\"([^\"]+)\"\\),\\s*QStringLiteral\\(\"[^\"]+\"\\),\\s*\\n?\\s*"
         "QStringLiteral\\(\":"},
        {"/src/mainwindow/tabmenu.cpp", "QStringLiteral\\(\"(Dosya|Ayarlar|Bulut|Yardım)\"\\)"},
    };
    for (const auto &place : places) {
        const QString source =
            readText(QStringLiteral(KELVA_SOURCE_DIR) + QLatin1String(place.file));
        auto it = QRegularExpression(QString::fromUtf8(place.pattern)).globalMatch(source);
        while (it.hasNext())
            found << it.next().captured(1);
    }
    found.removeDuplicates();
    return found;
}

} // namespace

class TestHelpBook : public QObject
{
    Q_OBJECT

private slots:
    void quotedTextsAreTheWindows();
    void everyCommandIsInTheBook();
    void pagesAndAnchorsTheWindowOpens();
    void keyPageIsTheKeyTable();
    void everyKeyTheBookNamesIsBound();
};

void TestHelpBook::quotedTextsAreTheWindows()
{
    const QSet<QString> texts = windowTexts();
    QVERIFY(texts.contains(QStringLiteral("Bul & Değiştir")));
    QVERIFY(texts.contains(QStringLiteral("Tüm Verileri Sil")));
    QStringList unknown;
    const auto quotes = bookQuotes();
    QVERIFY(quotes.size() > 150);
    for (const Quote &q : quotes) {
        const QString text = normalised(q.text);
        bool known = texts.contains(text);
        // A quoted message may be given by its first sentence.
        if (!known && !q.bold) {
            for (const QString &t : texts) {
                if (t.startsWith(text)
                    && (t.size() == text.size() || !t.at(text.size()).isLetter())) {
                    known = true;
                    break;
                }
            }
        }
        if (!known)
            unknown << q.page + ": " + q.text;
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join("\n")));
}

void TestHelpBook::everyCommandIsInTheBook()
{
    const QStringList all = commands();
    // The ribbon's twenty-three actions and the editor's ten entries, with the start
    // page's entries and the ribbon's pages, a few of them under the same names.
    QVERIFY2(all.size() >= 33, qPrintable(all.join(", ")));
    QSet<QString> quoted;
    for (const Quote &q : bookQuotes()) {
        if (q.bold)
            quoted.insert(normalised(q.text));
    }
    QStringList missing;
    for (const QString &command : all) {
        // "Yorum işareti ekle/sil" carries its key after a wide gap.
        const QString shown = normalised(command.section(QStringLiteral("  "), 0, 0));
        if (!quoted.contains(shown))
            missing << shown;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
}

void TestHelpBook::pagesAndAnchorsTheWindowOpens()
{
    // The window opens the index (F1, "Yardım") and the key table ("Detaylı Bilgi").
    QVERIFY(QFile::exists(bookFolder() + "index.html"));
    QVERIFY(readText(bookFolder() + "Yardim_Bolum2.html").contains("id=\"klavye-kısayolları\""));
    // Every link of the book leads to a page and an anchor that exist.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)(?:#([^\"]+))?\""));
    QStringList broken;
    for (const QString &page : QDir(bookFolder()).entryList({"*.html"}, QDir::Files)) {
        auto it = link.globalMatch(readText(bookFolder() + page));
        while (it.hasNext()) {
            const auto m = it.next();
            const QString target = readText(bookFolder() + m.captured(1));
            if (target.isEmpty()
                || (!m.captured(2).isEmpty() && !target.contains("id=\"" + m.captured(2) + "\"")))
                broken << page + " -> " + m.captured(0);
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join("\n")));
}

void TestHelpBook::keyPageIsTheKeyTable()
{
    const auto table = keyTable();
    QVERIFY(table.size() >= 20);
    const QString page = readText(bookFolder() + "Yardim_Bolum2.html");
    static const QRegularExpression row(
        QStringLiteral("<tr><td>((?:<kbd>[^<]*</kbd>\\+?)+)</td><td>([^<]*)</td></tr>"));
    QList<QPair<QString, QString>> shown;
    auto it = row.globalMatch(page);
    while (it.hasNext()) {
        const auto m = it.next();
        shown.append({keysOf(m.captured(1)), entitiesDecoded(m.captured(2))});
    }
    QCOMPARE(shown, table);
}

void TestHelpBook::everyKeyTheBookNamesIsBound()
{
    QSet<QString> bound;
    for (const auto &row : keyTable())
        bound.insert(row.first);
    static const QRegularExpression group(
        QStringLiteral("(?:<kbd>[^<]*</kbd>\\+)*<kbd>[^<]*</kbd>"));
    QStringList unknown;
    for (const QString &page : QDir(bookFolder()).entryList({"*.html"}, QDir::Files)) {
        auto it = group.globalMatch(readText(bookFolder() + page));
        while (it.hasNext()) {
            const QString keys = keysOf(it.next().captured(0));
            // A lone modifier stands for the keys it starts ("Ctrl ile basılan").
            if (!bound.contains(keys) && keys != QLatin1String("Ctrl"))
                unknown << page + ": " + keys;
        }
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join("\n")));
}

QTEST_APPLESS_MAIN(TestHelpBook)
#include "tst_helpbook.moc"
