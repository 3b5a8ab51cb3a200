/*
 * Checks the help data for consistency: every keyword must lead to a readable page and anchor,
 * keywords must stand in a workable order, and the word lists must not be empty. The tests read
 * the files through a ProgramFolder and share no state.
 */
#include "editor/helpkeywords.h"
#include "support/testenv.h"

#include <QtTest>

using kelva::editor::HelpKeywords;

// The shipped keyword list and word lists, as the editor reads them.
class HelpDataTest : public QObject
{
    Q_OBJECT

private slots:
    void keywordsPointAtPages();
    void longerKeysComeLater();
    void wordListsPresent();
};

void HelpDataTest::keywordsPointAtPages()
{
    kelva::test::ProgramFolder folder;
    const QString help = folder.file(QStringLiteral("Data/HtmlHelpFiles/"));
    QFile file(help + "HelpKeyValueList.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const HelpKeywords keywords = HelpKeywords::fromJson(file.readAll(), &error);
    QCOMPARE(error, QString());
    // Keeps the loop from passing just because the list came out empty or nearly so.
    QVERIFY(keywords.size() > 10);
    for (int i = 0; i < keywords.size(); ++i) {
        const QUrl url = kelva::editor::helpPageUrl(help, keywords.page(i));
        // The local path leaves out the fragment: for a page "a.html#loop" the file a.html is
        // opened, and its text must then contain id="loop", in double quotes.
        QFile page(url.toLocalFile());
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(keywords.page(i)));
        const QByteArray body = page.readAll();
        if (url.hasFragment())
            QVERIFY2(body.contains("id=\"" + url.fragment().toUtf8() + "\""),
                     qPrintable(keywords.page(i)));
    }
}

void HelpDataTest::longerKeysComeLater()
{
    // On overlapping marks the click opens the keyword that comes last, so a keyword that
    // holds another must come after it.
    kelva::test::ProgramFolder folder;
    const HelpKeywords keywords =
        HelpKeywords::load(folder.file(QStringLiteral("Data/HtmlHelpFiles/HelpKeyValueList.json")));
    // Goes through ordered pairs, so two identical keywords fail as well: each contains the other,
    // and both cannot come later.
    for (int a = 0; a < keywords.size(); ++a)
        for (int b = 0; b < keywords.size(); ++b)
            if (a != b && keywords.keyword(b).contains(keywords.keyword(a)))
                QVERIFY2(b > a, qPrintable(keywords.keyword(a) + " / " + keywords.keyword(b)));
}

void HelpDataTest::wordListsPresent()
{
    kelva::test::ProgramFolder folder;
    const QDir lists(folder.file(QStringLiteral("Data/HtmlHelpFiles/AutoCompleteLists")));
    const QStringList files = lists.entryList(QDir::Files);
    // A missing folder gives an empty list, so it fails here instead of slipping through the loop.
    QVERIFY(files.size() >= 3);
    for (const QString &name : files)
        QVERIFY2(QFileInfo(lists.filePath(name)).size() > 0, qPrintable(name));
}

QTEST_MAIN(HelpDataTest)
#include "tst_helpdata.moc"
