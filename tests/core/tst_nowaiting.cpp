// Nothing in the program waits on the GUI thread: no nested event loops, no blocking
// waits for child processes or devices (core::runProcess included), no sleeps, no event
// processing inside a handler.
// Every place in src/ that still does one of these is listed here with its reason; a new
// one fails this test until it is made asynchronous or, when it truly runs off the GUI
// thread or at the application's exit, added to the list.

#include "support/sourcescan.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

using kelva::test::codeOf;

namespace {

// An exemption is the pair of file and pattern name, and both must match. A file listed for one
// kind of wait is still reported when it gains another kind.
struct Allowed
{
    const char *file; // below src/
    // Must be spelled exactly as the name in patterns(), since the two are compared as text; a
    // misspelt name exempts nothing.
    const char *what; // the name of the pattern that may be hit there
    const char *reason;
};

// An entry covers all the lines of its file that hit its pattern, not one particular place. One
// statement may need two entries: the drawing of the loading box names both processEvents and
// QEventLoop, so flowchart/flowchartmaker.cpp is listed under each.
const Allowed allowed[] = {
    {"core/process.h", "waitForFinished",
     "the child-process helper's own blocking wait, offered for the application's exit"},
    {"core/process.cpp", "waitForFinished",
     "the child-process helper's own blocking wait, offered for the application's exit"},
    {"packages/piprun.cpp", "waitForFinished",
     "the application's exit: an install under way ends before the program does, each run "
     "within its own time"},
    {"webview/pageprocess.cpp", "waitForFinished",
     "the application's exit: the page process is given a second to end before it is killed"},
    {"flowchart/flowchartmaker.cpp", "processEvents",
     "the loading box is drawn before the chart is made; user input is held back"},
    {"flowchart/flowchartmaker.cpp", "QEventLoop",
     "the flag of that same drawing of the loading box"},
    // The blocking run of a child process.
    {"core/process.h", "runProcess", "its declaration"},
    {"core/process.cpp", "runProcess", "its definition"},
    {"config/detectos.cpp", "runProcess",
     "the interpreters' detection: at the first start before the application object exists; "
     "from the settings dialog on the GUI thread, bounded per run, whose saving needs the "
     "answer before the dialog closes"},
    {"files/boxfolder.cpp", "runProcess",
     "xdg-user-dir for the box folder, bounded by 5 s: every command that asks for the "
     "folder needs it before it goes on"},
};

// The name ties three things together: the expression, the entries of the allowed table and the
// expected results of the sample lines.
struct Pattern
{
    const char *what;
    QRegularExpression expression;
};

// Built at the first call and shared by both tests, so the expressions tried on the samples are
// the ones the sources are scanned with.
const QList<Pattern> &patterns()
{
    // How tightly an expression is bounded decides what it catches. "sleep" has no word boundary
    // in front, so msleep( and usleep( hit as well. "nested exec" wants a name ending in loop or
    // Loop before the dot or arrow. runProcess counts only with an opening parenthesis after it,
    // so the bare name in a using declaration is no hit.
    static const QList<Pattern> all = {
        {"QEventLoop", QRegularExpression(QStringLiteral("\\bQEventLoop\\b"))},
        {"nested exec",
         QRegularExpression(QStringLiteral("\\b\\w*[Ll]oop\\s*(\\.|->)\\s*exec\\s*\\("))},
        {"waitForFinished", QRegularExpression(QStringLiteral("\\bwaitForFinished\\b"))},
        {"waitForStarted", QRegularExpression(QStringLiteral("\\bwaitForStarted\\b"))},
        {"waitForReadyRead", QRegularExpression(QStringLiteral("\\bwaitForReadyRead\\b"))},
        {"waitForBytesWritten", QRegularExpression(QStringLiteral("\\bwaitForBytesWritten\\b"))},
        {"sleep", QRegularExpression(QStringLiteral("sleep\\s*\\("))},
        {"processEvents", QRegularExpression(QStringLiteral("\\bprocessEvents\\b"))},
        {"runProcess", QRegularExpression(QStringLiteral("\\brunProcess\\s*\\("))},
    };
    return all;
}

bool isAllowed(const QString &file, const char *what)
{
    // qstrcmp compares the characters; comparing the pointers would not do, as the two names come
    // from different tables.
    for (const Allowed &a : allowed)
        if (file == QLatin1String(a.file) && qstrcmp(what, a.what) == 0)
            return true;
    return false;
}

} // namespace

class TestNoWaiting : public QObject
{
    Q_OBJECT

private slots:
    void patternsFindWhatTheyAreFor_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("what"); // empty: nothing is found
        QTest::newRow("loop") << "    QEventLoop loop;"
                              << "QEventLoop";
        QTest::newRow("loop exec") << "    m_loop->exec();"
                                   << "nested exec";
        QTest::newRow("process wait") << "p.waitForFinished(-1);"
                                      << "waitForFinished";
        QTest::newRow("socket wait") << "s->waitForReadyRead(100)"
                                     << "waitForReadyRead";
        QTest::newRow("start wait") << "if (!p.waitForStarted())"
                                    << "waitForStarted";
        QTest::newRow("msleep") << "QThread::msleep(200);"
                                << "sleep";
        QTest::newRow("usleep") << "::usleep(2000);"
                                << "sleep";
        QTest::newRow("events") << "qApp->processEvents();"
                                << "processEvents";
        QTest::newRow("blocking run") << "core::runProcess(\"which\", {}, 100)"
                                      << "runProcess";
        // The name before exec must end in loop or Loop, which "dialog" does not.
        QTest::newRow("dialog exec is not a loop") << "dialog.exec();"
                                                   << "";
        // codeOf() has to cut the comment off before the expressions see the line.
        QTest::newRow("comment") << "x(); // no waitForFinished here"
                                 << "";
        // The two slashes stand inside a string literal. If codeOf() took them for a comment, the
        // sleep after them would be lost.
        QTest::newRow("url is not a comment") << "open(\"https://x\"); QThread::sleep(1);"
                                              << "sleep";
    }

    void patternsFindWhatTheyAreFor()
    {
        QFETCH(QString, line);
        QFETCH(QString, what);
        // Stays null when nothing matches, and a null QString equals an empty one, so the rows
        // that expect "" pass. When several patterns match, the last one in the list is kept, so a
        // sample line should hit just one.
        QString found;
        for (const Pattern &p : patterns())
            if (p.expression.match(codeOf(line)).hasMatch())
                found = QLatin1String(p.what);
        QCOMPARE(found, what);
    }

    void nothingWaitsOutsideTheList()
    {
        const QString root = kelva::test::sourceDir();
        // Proves that the root is the real source folder; a wrong path could otherwise find no
        // lines and pass for that reason.
        QVERIFY2(QFileInfo(root + QStringLiteral("/core/process.h")).isFile(), qPrintable(root));
        QStringList unlisted;
        QSet<QString> used;
        const bool read = kelva::test::forEachSourceLine(
            root, [&](const QString &file, int number, const QString &line) {
                // All patterns are tried on the line, since it may hit more than one and each hit
                // needs its own entry.
                for (const Pattern &p : patterns()) {
                    if (!p.expression.match(line).hasMatch())
                        continue;
                    // Remembers the entry under the key "file what", the same form the loop after
                    // the scan builds to find entries that were not hit.
                    if (isAllowed(file, p.what))
                        used.insert(file + QLatin1Char(' ') + QLatin1String(p.what));
                    else
                        unlisted << QStringLiteral("%1:%2: %3: %4")
                                        .arg(file)
                                        .arg(number)
                                        .arg(QLatin1String(p.what), line.trimmed());
                }
            });
        // Comes before the results are judged, because an empty list means nothing after an
        // incomplete scan.
        QVERIFY(read);
        // An entry without a hit is only mentioned, so removing a wait from the sources does not
        // fail the test.
        for (const Allowed &a : allowed)
            if (!used.contains(QLatin1String(a.file) + QLatin1Char(' ') + QLatin1String(a.what)))
                qInfo("no longer needed in the list: %s %s", a.file, a.what);
        // The findings are gathered first and shown together, one to a line, so a single run names
        // them all.
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("\n") + unlisted.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestNoWaiting)
#include "tst_nowaiting.moc"
