// The shipped snippet catalogue must hold together: the tree, the help dialog and the drag
// all key on its texts, so a duplicate or a dangling help page silently misbehaves.

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using json = nlohmann::ordered_json;

namespace {

// The macro must be a string literal, as it is joined to the path at compile time. Both folders
// end in a slash because file names are appended directly.
const QString kTreeDir = QStringLiteral(KELVA_DATA_SOURCE "/Data/TreeMenuFiles/");
const QString kHelpDir = QStringLiteral(KELVA_DATA_SOURCE "/Data/HtmlHelpFiles/");

// A file that cannot be opened gives the same empty result as an empty one, and callers treat both
// as missing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The JSON parser silently skips a byte-order mark, so it is looked for beforehand. A missing file
// arrives as empty bytes, which the parser rejects with an exception.
json parseStrict(const QString &path)
{
    const QByteArray bytes = readAll(path);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        throw std::runtime_error("byte-order mark in " + path.toStdString());
    return json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

struct Snippet
{
    QString category;
    QString code;
};

} // namespace

// The slots share state and Qt Test runs them in the order of declaration. initTestCase loads the
// menus, categories and topic texts; topicsNameExistingPagesAndUniqueTexts then fills m_snippets
// through collect, and snippetsCompileAndRun reads it. The topics slot must therefore stay ahead
// of the snippets slot.
class TestSnippetCatalogue : public QObject
{
    Q_OBJECT

    json m_menus;
    QMap<QString, json> m_categories; // button text -> category file
    QList<Snippet> m_snippets;
    // Holds the topics of all categories before collect first runs, so a sub-topic is also
    // compared with topics of categories that come later.
    QSet<QString> m_topDisplays;

    // Walks one topic's value down to its leaves: a string is a snippet, null is an entry without
    // code, an object holds sub-topics. For {"A": {"B": "x"}, "C": null} it notes A, B and C as
    // sub-topics and "x" as a snippet. Faults are gathered in problems so that one run reports
    // them all.
    void collect(const QString &category, const json &value, QSet<QString> &subTopics,
                 QStringList &problems)
    {
        if (value.is_string()) {
            m_snippets.append({category, QString::fromStdString(value.get<std::string>())});
            return;
        }
        if (value.is_null())
            return;
        if (!value.is_object()) {
            problems << category + ": a value that is neither object, string nor null";
            return;
        }
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            if (m_topDisplays.contains(key))
                problems << category + ": sub-topic named like a topic: " + key;
            // The check must come before the insert, or each key would be found as its own
            // duplicate.
            if (subTopics.contains(key))
                problems << category + ": sub-topic twice: " + key;
            subTopics.insert(key);
            // The same set goes down the recursion, so a name may not return at another depth or
            // under another topic of the category.
            collect(category, it.value(), subTopics, problems);
        }
    }

private slots:
    void initTestCase()
    {
        m_menus = parseStrict(kTreeDir + "menus.json");
        QVERIFY(m_menus.is_object());
        for (auto it = m_menus.begin(); it != m_menus.end(); ++it) {
            const QString button = QString::fromStdString(it.key());
            // Checked before the lookups below: on a non-const object, operator[] would add a
            // missing key as null, and reading that as a string would throw.
            QVERIFY2(it.value().contains("jsonfile") && it.value().contains("icon"),
                     qPrintable(button));
            m_categories[button] = parseStrict(
                kTreeDir + QString::fromStdString(it.value()["jsonfile"].get<std::string>()));
            for (auto t = m_categories[button].begin(); t != m_categories[button].end(); ++t) {
                const QString key = QString::fromStdString(t.key());
                // A key is a help id, a blank and the display text: "loops.html#for For loop"
                // gives "For loop". Without a blank, indexOf returns -1 and the whole key is kept;
                // the topics slot reports such a key.
                m_topDisplays.insert(key.mid(key.indexOf(' ') + 1));
            }
        }
    }

    void catalogueHasOneButtonPerCategoryPicture()
    {
        QCOMPARE(int(m_menus.size()), 15);
        QSet<QString> icons;
        for (const auto &entry : m_menus) {
            const QString icon = QString::fromStdString(entry["icon"].get<std::string>());
            QVERIFY2(icon.startsWith(":/icon/images/"), qPrintable(icon));
            icons.insert(icon);
        }
        // With 15 entries, 15 different icons mean that no two buttons share a picture.
        QCOMPARE(icons.size(), 15);
        // Button texts fit the 115-pixel button: short lines, broken with "\n".
        for (auto it = m_menus.begin(); it != m_menus.end(); ++it)
            for (const QString &line : QString::fromStdString(it.key()).split('\n'))
                QVERIFY2(line.size() <= 12, qPrintable(line));
    }

    void topicsNameExistingPagesAndUniqueTexts()
    {
        QSet<QString> displays, helpIds;
        QStringList problems;
        for (auto c = m_categories.cbegin(); c != m_categories.cend(); ++c) {
            // Starts empty for each category, so two categories may use the same sub-topic name,
            // while topic texts and help ids must be unique across all of them.
            QSet<QString> subTopics;
            for (auto t = c.value().begin(); t != c.value().end(); ++t) {
                const QString key = QString::fromStdString(t.key());
                // The first blank is the border: a help id cannot hold one, but the display text
                // may.
                const int blank = key.indexOf(' ');
                if (blank < 0) {
                    problems << "no display text: " + key;
                    continue;
                }
                const QString helpId = key.left(blank), display = key.mid(blank + 1);
                const QStringList parts = helpId.split('#');
                // "a.html" splits into one part and "a.html#b#c" into three; both are reported and
                // skipped, since the checks below need exactly a page and an anchor.
                if (parts.size() != 2) {
                    problems << "help id without one anchor: " + helpId;
                    continue;
                }
                const QByteArray page = readAll(kHelpDir + parts[0]);
                // The anchor is searched as the literal text id="...", so the help pages must
                // write their ids with double quotes.
                if (page.isEmpty())
                    problems << "missing help page: " + parts[0];
                else if (!page.contains(("id=\"" + parts[1] + "\"").toUtf8()))
                    problems << "missing anchor: " + helpId;
                if (displays.contains(display))
                    problems << "display text twice: " + display;
                if (helpIds.contains(helpId))
                    problems << "help id twice: " + helpId;
                displays.insert(display);
                helpIds.insert(helpId);
                collect(c.key(), t.value(), subTopics, problems);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // A lower bound, so that a catalogue which lost much of its code does not pass merely
        // because nothing in it is wrong.
        QVERIFY(m_snippets.size() >= 60);
    }

    void wholeProgramsNeedAnEmptyPage()
    {
        for (auto it = m_menus.begin(); it != m_menus.end(); ++it) {
            const QString file = QString::fromStdString(it.value()["jsonfile"].get<std::string>());
            // These files' menu entries must carry the key forceNewPage; its value is not looked
            // at here.
            if (file == "kaplumbaga.json" || file == "gorsel.json" || file == "hesapmakinesi.json")
                QVERIFY2(it.value().contains("forceNewPage"), qPrintable(file));
        }
    }

    void snippetsCompileAndRun()
    {
        // One interpreter run checks them all: each snippet compiles, and the ones that
        // neither wait for input nor open a window run to the end without an error.
        QTemporaryDir work;
        QStringList problems;
        // A snippet that stands in several places is run once.
        QSet<QString> codes;
        for (const Snippet &s : m_snippets)
            codes.insert(s.code);
        for (const QString &code : codes) {
            // A plain text search decides: a snippet that names one of these anywhere, even in a
            // comment, is compiled but not run.
            const bool interactive = code.contains("input(") || code.contains("turtle")
                                     || code.contains("appJar") || code.contains("sleep(");
            QProcess py;
            // Files that a snippet writes land in the temporary folder, which is removed at the
            // end. All snippets share it.
            py.setWorkingDirectory(work.path());
            // With -I Python ignores its environment variables and the user's packages and does
            // not import from the working folder, so a file left by one snippet cannot stand in
            // for a module in the next.
            py.start("/usr/bin/python3",
                     {"-I", "-c",
                      interactive
                          ? "import sys; compile(sys.stdin.read(), 'snippet', 'exec')"
                          : "import sys; exec(compile(sys.stdin.read(), 'snippet', 'exec'))"});
            py.write(code.toUtf8());
            // The interpreter reads its input to the end before it compiles, so without this it
            // would wait until the time limit.
            py.closeWriteChannel();
            if (!py.waitForFinished(5000)) {
                py.kill();
                // The killed process is awaited so that the QProcess object is not destroyed while
                // it still runs.
                py.waitForFinished();
                problems << "did not end within 5 s:\n" + code;
            } else if (py.exitCode() != 0) {
                // An uncaught exception or a syntax error makes Python exit with 1, and its
                // traceback goes in front of the code in the report.
                problems << QString::fromUtf8(py.readAllStandardError()) + code;
            }
            if (m_topDisplays.contains(code))
                problems << "snippet equal to a topic text: " + code;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n----\n")));
    }
};

QTEST_GUILESS_MAIN(TestSnippetCatalogue)
#include "tst_snippetcatalogue.moc"
