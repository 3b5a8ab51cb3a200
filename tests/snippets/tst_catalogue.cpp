// Reading the snippet catalogue and the parts of a topic key.

#include "snippets/catalogue.h"
#include "snippets/snippetjson.h"
#include "snippets/topictable.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kelva::snippets;

namespace {

// Flattens the entries into one comparable text, such as "A|a|i|new;C|c|i|any", keeping their
// order. An empty catalogue gives an empty string.
QString summary(const QList<CatalogueEntry> &entries)
{
    QStringList parts;
    for (const CatalogueEntry &e : entries)
        parts << QStringLiteral("%1|%2|%3|%4")
                     .arg(e.text, e.jsonFile, e.icon, e.forceNewPage ? "new" : "any");
    return parts.join(QLatin1Char(';'));
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Rows reuse one file name, so the file is truncated to keep the tail of a longer earlier row
    // out. The QFile closes as the function returns, which flushes the bytes before the caller
    // reads them.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("menus.json"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

private slots:
    void readCatalogue_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("fails");
        // QJsonObject sorts its keys and would put Alfa first, so a reader built on it alone fails
        // this row.
        QTest::newRow("file order, not sorted")
            << QByteArray(R"({"Zeta": {"jsonfile": "z.json", "icon": "z.png"},
                              "Alfa": {"jsonfile": "a.json", "icon": "a.png"}})")
            << "Zeta|z.json|z.png|any;Alfa|a.json|a.png|any" << false;
        // Even false and null count as "new"; only a missing member gives "any".
        QTest::newRow("forceNewPage counts by presence")
            << QByteArray(R"({"A": {"jsonfile": "a", "icon": "i", "forceNewPage": false},
                              "B": {"jsonfile": "b", "icon": "i", "forceNewPage": null},
                              "C": {"jsonfile": "c", "icon": "i"}})")
            << "A|a|i|new;B|b|i|new;C|c|i|any" << false;
        // A keeps its place ahead of B but takes the jsonfile "2" from its second appearance.
        QTest::newRow("repeated key: first place, last value")
            << QByteArray(R"({"A": {"jsonfile": "1", "icon": "i"},
                              "B": {"jsonfile": "b", "icon": "i"},
                              "A": {"jsonfile": "2", "icon": "i"}})")
            << "A|2|i|any;B|b|i|any" << false;
        // In the raw string \n is two characters that the JSON reader turns into a line break. The
        // unknown member x is ignored.
        QTest::newRow("line break and other members")
            << QByteArray(R"({"Temel\nKomutlar": {"jsonfile": "sub/t.json", "icon": "i", "x": 1}})")
            << "Temel\nKomutlar|sub/t.json|i|any" << false;
        QTest::newRow("empty") << QByteArray("{}") << "" << false;
        // The same "{}" is accepted in the row above, so the three leading bytes alone cause the
        // failure.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{}") << "" << true;
        // One incomplete entry rejects the whole file; the valid entry before it is not returned.
        QTest::newRow("second entry without icon")
            << QByteArray(R"({"A": {"jsonfile": "a", "icon": "i"}, "B": {"jsonfile": "b"}})") << ""
            << true;
        QTest::newRow("jsonfile not a text")
            << QByteArray(R"({"A": {"jsonfile": 3, "icon": "i"}})") << "" << true;
        QTest::newRow("entry not an object") << QByteArray(R"({"A": "a.json"})") << "" << true;
        QTest::newRow("top level not an object") << QByteArray("[]") << "" << true;
        QTest::newRow("not JSON") << QByteArray("{\"A\": ") << "" << true;
        // The byte FF cannot occur in UTF-8, so the key is unreadable although the structure is
        // sound.
        QTest::newRow("not UTF-8")
            << QByteArray("{\"\xFF\": {\"jsonfile\": \"a\", \"icon\": \"i\"}}") << "" << true;
    }

    void readCatalogue()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QFETCH(bool, fails);
        const QString path = write(bytes);
        if (fails) {
            // The full qualification is needed here: inside the class the plain name would find
            // the test slot readCatalogue() instead. Failing rows do not use their expected text.
            QVERIFY_EXCEPTION_THROWN(kelva::snippets::readCatalogue(path), SnippetFileError);
            return;
        }
        QCOMPARE(summary(kelva::snippets::readCatalogue(path)), expected);
    }

    // A missing file raises the same exception type as a malformed one, so a caller can handle
    // both in one place.
    void missingCatalogueFails()
    {
        QVERIFY_EXCEPTION_THROWN(
            kelva::snippets::readCatalogue(m_dir.filePath(QStringLiteral("none.json"))),
            SnippetFileError);
    }

    void topicKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("helpId");
        QTest::addColumn<QString>("page");
        // The first blank divides the key: the help id stands before it and the display text,
        // which may hold more blanks, after it. The page is what precedes the hash.
        QTest::newRow("page, anchor, text") << "K/temel.html#girdi Kullanıcıdan Girdi"
                                            << "Kullanıcıdan Girdi"
                                            << "K/temel.html#girdi"
                                            << "K/temel.html";
        // With no blank the display text is the whole key, and the help id is the key without its
        // last character.
        QTest::newRow("no blank") << "f#abc"
                                  << "f#abc"
                                  << "f#ab"
                                  << "f";
        // With no hash the page is the whole key, text included, although the help id still ends
        // at the blank.
        QTest::newRow("no hash") << "sayfa Metin"
                                 << "Metin"
                                 << "sayfa"
                                 << "sayfa Metin";
        // Nothing stands before the hash, so the page is empty while the help id keeps the hash.
        QTest::newRow("leading hash") << "#a Metin"
                                      << "Metin"
                                      << "#a"
                                      << "";
    }

    void topicKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, display);
        QFETCH(QString, helpId);
        QFETCH(QString, page);
        QCOMPARE(topicDisplayText(key), display);
        QCOMPARE(topicHelpId(key), helpId);
        QCOMPARE(topicPageFile(key), page);
    }

    void topicTableKeepsFirstPlaceAndFirstMatch()
    {
        TopicTable first;
        first.insert("f#a", "Bir");
        first.insert("f#b", "Ortak");
        TopicTable later;
        later.insert("g#c", "Ortak");
        // Repeats a key of the first table with a new text. On merging, f#a stays in first
        // position but its text changes from "Bir" to "Yeni".
        later.insert("f#a", "Yeni");

        TopicTable merged;
        merged.merge(first);
        merged.merge(later);
        const QList<QPair<QString, QString>> expected{
            {"f#a", "Yeni"}, {"f#b", "Ortak"}, {"g#c", "Ortak"}};
        QCOMPARE(merged.entries(), expected);
        // Both f#b and g#c show "Ortak"; the one earlier in the table wins.
        QCOMPARE(merged.keyFor("Ortak"), std::optional<QString>("f#b"));
        QCOMPARE(merged.keyFor("Bir"), std::nullopt); // replaced by the later file
        // The lookup is case sensitive.
        QVERIFY(!merged.hasDisplayText("ortak"));
    }
};

// Runs with a QCoreApplication only, so it needs no display, and no test here may create a widget.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
