/*
 * Checks how the completion list is built and kept. The first tests call the pure helpers that cut
 * entries out of a document, a list file and the lexer's keywords. The later ones build a whole
 * editor on a temporary folder, ask for a rebuild and query the result. Because the list is
 * prepared in the background, those tests wait until a prefix finds something before they look at
 * single words.
 */
#include "editor/completionlist.h"
#include "editor/pythonlexer.h"
#include "editor/wordlist.h"
#include "editortestkit.h"

#include <QtTest>

using kelva::editor::CodeEditor;

namespace {

class LoggingEditor : public CodeEditor
{
public:
    using CodeEditor::CodeEditor;
    QStringList logged;
    void messenger(const QString &text) override { logged << text; }
};

// Asks the list directly, without opening a popup. An empty result means either no match or a list
// that is not installed yet.
QStringList completionsFor(CodeEditor &e, const QString &prefix)
{
    QStringList found;
    e.autocomplete()->updateAutoCompletionList({prefix}, found);
    for (QString &entry : found)
        entry = entry.trimmed(); // the list pads each entry for its separator
    return found;
}

// The list is prepared on a worker thread and installed from the event loop.
bool waitPrepared(CodeEditor &e, const QString &prefix)
{
    // qWaitFor keeps the event loop running, which the installation needs. The prefix must match a
    // word in the finished list, or this returns false after five seconds.
    return QTest::qWaitFor([&] { return !completionsFor(e, prefix).isEmpty(); }, 5000);
}

} // namespace

class WordListTest : public QObject
{
    Q_OBJECT

private slots:
    void documentEntries_data();
    void documentEntries();
    void shippedFileLines();
    void lexerKeywords();
    void listFromAllSources();
    void pickIsReported();
    void rebuildKeepsOneList();
    void missingListFolder();
};

void WordListTest::documentEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("call") << "total(items)" << QStringList{"total", "items"};
    QTest::newRow("braces are dropped") << "{key: value}" << QStringList{"key", "value"};
    QTest::newRow("dot stays") << "self.name" << QStringList{"self.name"};
    // Here x and 1 are too short to be entries, while the word after # counts because code
    // precedes it. The next row starts with # and gives nothing.
    QTest::newRow("code before a comment") << "x = 1 # note" << QStringList{"note"};
    QTest::newRow("comment row") << "    # all words here" << QStringList{};
    QTest::newRow("def line") << "    def main():" << QStringList{" main()", "main"};
    QTest::newRow("class line") << "class Stack(Base):"
                                << QStringList{" Stack(Base)", "Stack", "Base"};
    // The line entry loses its final "ed" but keeps the "def" in the middle: letters of the
    // keyword are taken off the ends, not the word itself.
    QTest::newRow("def inside a word")
        << "x = undefined" << QStringList{"x = undefin", "undefined"};
    QTest::newRow("lengths 3 to 15")
        << "ab abc qqqqqqqqqqqqqqq qqqqqqqqqqqqqqqq" << QStringList{"abc", "qqqqqqqqqqqqqqq"};
    // A leading digit rules a word out. The keyword while is dropped as a whole word, so whilst,
    // which shares its first letters, stays.
    QTest::newRow("digits and keywords") << "9lives __init__ while whilst" << QStringList{"whilst"};
    QTest::newRow("once each") << "name name\nname" << QStringList{"name"};
    // Each letter takes two bytes in UTF-8, so a count in bytes would pass the limit of 15 and
    // lose the word.
    QTest::newRow("length in code points") << "ğğğğğğğğğğğğğğğ" << QStringList{"ğğğğğğğğğğğğğğğ"};
}

void WordListTest::documentEntries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    // def and class have to be among the keywords, since both are long enough to turn up as
    // entries of their own.
    const QStringList keywords = QStringList{"while", "def", "class"} + kelva::editor::fixedWords();
    QCOMPARE(kelva::editor::documentEntries(text, keywords), entries);
}

void WordListTest::shippedFileLines()
{
    // Bad bytes are dropped, every line counts (blank ones too), a final break adds none.
    QCOMPARE(kelva::editor::wordListFileLines("print\xff\n\nlen\r\nabs\x0c"
                                              "all\n"),
             (QStringList{"print", "", "len", "abs", "all"}));
}

void WordListTest::lexerKeywords()
{
    kelva::editor::PythonLexer lexer;
    // The two spaces matter: cut at single spaces, they leave the empty second entry that
    // listFromAllSources expects in keywordList().
    QVERIFY(QByteArray(lexer.keywords(1)).startsWith("self  super "));
    QVERIFY(QByteArray(lexer.keywords(1)).contains(" while "));
    QCOMPARE(lexer.keywords(2), nullptr);
}

void WordListTest::listFromAllSources()
{
    kelva::test::EditorFolder folder;
    folder.write(QStringLiteral("Data/HtmlHelpFiles/AutoCompleteLists/extra.txt"),
                 "zamanla\nzebra\n");
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("def zarf_hesapla(a):\n    zemin = 1\n"));
    e.updateAutoComplete();
    QVERIFY(waitPrepared(e, QStringLiteral("z")));

    const QStringList z = completionsFor(e, QStringLiteral("z"));
    // The first two words come from extra.txt, zemin from the document text. The checks below add
    // a lexer keyword and a fixed word.
    for (const char *word : {"zamanla", "zebra", "zemin"})
        QVERIFY2(z.contains(QLatin1String(word)), word);
    QVERIFY(completionsFor(e, QStringLiteral("sel")).contains(QStringLiteral("self")));
    QVERIFY(completionsFor(e, QStringLiteral("__re")).contains(QStringLiteral("__repr__")));
    QCOMPARE(e.keywordList().mid(0, 3), (QStringList{"self", "", "super"}));
    QCOMPARE(e.keywordList().last(), QStringLiteral("__repr__"));
}

void WordListTest::pickIsReported()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    LoggingEditor e(&host);
    e.autocomplete()->autoCompletionSelected(QStringLiteral("__init__"));
    QCOMPARE(e.logged, QStringList{"Autocomplete: __init__"});
}

void WordListTest::rebuildKeepsOneList()
{
    // Every Return rebuilds the list; the replaced ones must not pile up on the lexer.
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&e, Qt::Key_Return);
    // A list belongs to its lexer as a child object, so counting children shows whether replaced
    // lists were deleted.
    QCOMPARE(e.getLexer()->findChildren<::QsciAPIs *>().size(), 1);
    QCOMPARE(e.getLexer()->apis(), e.autocomplete());

    // A new look replaces the lexer (still preparing its list) and releases the old one.
    QPointer<kelva::editor::PythonLexer> first = e.getLexer();
    e.setPythonStyle();
    e.setPythonStyle();
    // A QPointer turns null when its object is destroyed, so this proves the first lexer is gone
    // and not merely detached.
    QVERIFY(first.isNull());
    QCOMPARE(e.lexer(), e.getLexer());
    QCOMPARE(e.getLexer()->apis(), e.autocomplete());
}

void WordListTest::missingListFolder()
{
    kelva::test::EditorFolder folder;
    // The folder goes before the editor is built, so even the first preparation finds no list
    // files; words from the document must still arrive.
    QDir(folder.file(QStringLiteral("Data/HtmlHelpFiles/AutoCompleteLists"))).removeRecursively();
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("merhaba = 1\n"));
    e.updateAutoComplete();
    QVERIFY(waitPrepared(e, QStringLiteral("mer")));
    QVERIFY(completionsFor(e, QStringLiteral("mer")).contains(QStringLiteral("merhaba")));
}

QTEST_MAIN(WordListTest)
#include "tst_wordlist.moc"
