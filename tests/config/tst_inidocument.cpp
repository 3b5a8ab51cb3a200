/*
 * Checks the reading, looking up and writing of settings text in IniDocument. The broadest test
 * writes a table of small texts to files, has Python's configparser dump them all in one run, and
 * compares each dump with the one made here; texts that parse are also compared after being
 * written out again. The other tests fix single values, the kind of error a failed lookup raises,
 * the exact written layout, and the agreement between a full salvage and one limited to the keys
 * of a given shape.
 */
#include "config/inidocument.h"
#include "configtestutil.h"
#include "core/process.h"

#include <QTemporaryDir>

using kelva::config::ConfigError;
using kelva::config::IniDocument;
using kelva::config::IniSection;

namespace {

QString escaped(QString s)
{
    // Backslashes go first; the other way round, the backslash of a freshly made \n would be
    // doubled as well. The Python function esc replaces in the same order, and the two must stay
    // alike.
    return s.replace('\\', QLatin1String("\\\\")).replace('\n', QLatin1String("\\n"));
}

// One line per key: "key: raw => value", the value "<ERR>" when it cannot be resolved.
QString dump(const QByteArray &bytes)
{
    IniDocument doc;
    try {
        // A text that is refused gives one fixed line and no partial content, just as the Python
        // side prints it.
        doc = IniDocument::parseUtf8(bytes);
    } catch (const ConfigError &) {
        return QStringLiteral("PARSE-ERROR\n");
    }
    QString out;
    for (const QString &name : doc.sectionNames()) {
        out += '[' + name + "]\n";
        for (const QString &key : doc.section(name)->keys()) {
            QString value;
            try {
                // Caught for each key separately, so one unresolvable value does not hide the
                // others. With home = /h, the key path gives "path: %(HOME)s/x => /h/x", while a
                // lone percent gives "<ERR>".
                value = escaped(doc.get(name, key));
            } catch (const ConfigError &) {
                value = QStringLiteral("<ERR>");
            }
            out += key + ": " + escaped(doc.section(name)->raw(key)) + " => " + value + '\n';
        }
    }
    return out;
}

// The same dump made by Python's own configparser, one block per file.
const char kPythonDump[] = R"PY(
import configparser, sys
def esc(s): return s.replace('\\', '\\\\').replace('\n', '\\n')
for path in sys.argv[1:]:
    print('@@')
    c = configparser.ConfigParser()
    try:
        with open(path, encoding='utf-8') as f:
            c.read_file(f)
    except (configparser.Error, UnicodeDecodeError):
        print('PARSE-ERROR')
        continue
    for s in c.sections():
        print('[%s]' % s)
        for k in c[s]:
            try:
                v = esc(c.get(s, k))
            except configparser.Error:
                v = '<ERR>'
            print('%s: %s => %s' % (k, esc(c.get(s, k, raw=True)), v))
)PY";

// The name becomes the first line of the block in the comparison and is cut off at the line break,
// so it must stay on one line.
struct Case
{
    const char *name;
    QByteArray text;
};

// Holds texts that are refused as well as ones that parse, because both sides must also agree on
// what is an error. In the interpolation loop, a and b refer to each other: the text parses, but
// neither value can be resolved. A new case needs only a row here, provided that the layout of the
// dump can express it.
const Case kCases[] = {
    {"delimiters", "[A]\nKey = v\nb: w\nfirst = a:b=c\nsecond: x = y\n"},
    {"comments", "# top\n; top\n[A]\n  # indented\nk = v ; not a comment\nj = # kept\n"},
    {"continuation", "[A]\nk = first\n  second\n\tthird\nj = 1\n"},
    {"continuation over a comment", "[A]\nk = a\n# note\n  b\n"},
    {"indented keys", "[A]\n  k = v\n  j = w\nm = 1\n    deeper\n"},
    {"section case", "[System]\nx = 1\n[system]\nx = 2\n"},
    {"empty values", "[A]\nk =\nj =   \nl:\n"},
    {"blanks around", "[ A b ]\n   key   =   some value   \n"},
    {"header tail", "[A] tail\nk = v\n[a]b]\nk = w\n"},
    {"interpolation", "[A]\nhome = /h\npath = %(HOME)s/x\npct = 100%%\nbad = 5%\nmiss = %(nope)s\n"
                      "nested = %(path)s/y\nref = %(home)\n"},
    {"interpolation loop", "[A]\na = %(b)s\nb = %(a)s\n"},
    {"windows template", "[Run]\nwindows = start cmd.exe /k \"TITLE K & prompt $G & python {} & "
                         "(Pause >nul | echo x)\"\n"},
    {"non-ascii", "[Ş]\nçğ = 😀 İ ü\n"},
    {"CRLF", "[A]\r\nk = v\r\nj = w\r\n"},
    {"text before section", "k = v\n[A]\n"},
    {"duplicate section", "[A]\n[B]\n[A]\n"},
    {"duplicate key in another case", "[A]\nKey = 1\nkey = 2\n"},
    {"line without delimiter", "[A]\njust text\n"},
    {"empty key", "[A]\n= v\n"},
    {"not UTF-8", "[A]\nk = \xff\n"},
    {"byte-order mark", "\xEF\xBB\xBF[A]\nk = v\n"},
};

} // namespace

class TestIniDocument : public QObject
{
    Q_OBJECT
private slots:
    void agreesWithPythonsConfigparser()
    {
        const QString python = QStringLiteral("/usr/bin/python3");
        if (!QFileInfo(python).isExecutable())
            QSKIP("no /usr/bin/python3");
        QTemporaryDir dir;
        // With -c, Python puts "-c" in sys.argv[0], so the paths added below are exactly what the
        // script sees as argv[1:].
        QStringList args{QStringLiteral("-c"), QString::fromLatin1(kPythonDump)};
        QStringList ours;
        int n = 0;
        for (const Case &c : kCases) {
            // Each file as given, and what we write after reading it.
            QList<QByteArray> files{c.text};
            try {
                // The second file shows that Python reads our written form as we do. A text that
                // is refused has no written form and is compared only as given.
                files << IniDocument::parseUtf8(c.text).toUtf8();
            } catch (const ConfigError &) {
            }
            for (const QByteArray &bytes : files) {
                const QString path = dir.filePath(QString::number(n++) + ".ini");
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes);
                f.close();
                args << path;
                // Added in step with args: the script prints its blocks in the order of the paths,
                // so equal positions belong to the same file.
                ours << QString::fromLatin1(c.name) + '\n' + dump(bytes);
            }
        }
        const auto result = kelva::core::runProcess(python, args, 60000);
        QVERIFY2(result.succeeded(), result.stdErr.constData());
        // Each block begins with "@@", so the piece before the first mark is empty and has to be
        // dropped for the positions to match.
        QStringList theirs = result.outText().split(QStringLiteral("@@\n"));
        theirs.removeFirst();
        // Must come before the loop, which uses the index of one list in the other.
        QCOMPARE(theirs.size(), ours.size());
        for (int i = 0; i < ours.size(); ++i) {
            const QString name = ours[i].section('\n', 0, 0);
            // The name is put in front of Python's block as well, so that a mismatch shows which
            // case it belongs to.
            QCOMPARE(name + '\n' + theirs[i], ours[i]);
        }
    }

    void readsValues_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The reference is spelled HOME and the key home, so resolving it depends on names being
        // compared in lower case.
        const QByteArray interp = "[A]\nhome = /h\npath = %(HOME)s/x\npct = 100%%\n";
        QTest::newRow("key case") << QByteArray("[JsonFiles]\nrecentjson = r.json\n") << "JsonFiles"
                                  << "recentJson"
                                  << "r.json";
        // The colon comes first and splits the line; the equals sign after it is part of the
        // value.
        QTest::newRow("first delimiter") << QByteArray("[A]\nk: a = b\n") << "A"
                                         << "k"
                                         << "a = b";
        QTest::newRow("doubled percent") << interp << "A"
                                         << "pct"
                                         << "100%";
        QTest::newRow("reference") << interp << "A"
                                   << "path"
                                   << "/h/x";
        QTest::newRow("continuation") << QByteArray("[A]\nk = a\n  b\n") << "A"
                                      << "k"
                                      << "a\nb";
        // Blank lines inside a value are skipped, not kept as empty lines.
        QTest::newRow("blank inside value") << QByteArray("[A]\nk = a\n\n  b\n") << "A"
                                            << "k"
                                            << "a\nb";
    }
    void readsValues()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(IniDocument::parseUtf8(text).get(section, key), value);
    }

    void failingLookups()
    {
        // Parsing accepts the lone percent and the reference to a missing key; they fail only when
        // the value is looked up.
        const IniDocument doc =
            IniDocument::parseUtf8("[A]\nbad = 5% off\nmiss = %(nope)s\nok = 1\n");
        QVERIFY_CONFIG_ERROR(doc.get("A", "bad"), Interpolation);
        QVERIFY_CONFIG_ERROR(doc.get("A", "miss"), Interpolation);
        QVERIFY_CONFIG_ERROR(doc.get("A", "none"), MissingKey);
        // Key names ignore case but section names do not, so "a" is not the section "A".
        QVERIFY_CONFIG_ERROR(doc.get("a", "ok"), MissingSection);
    }

    void setChecksPercentEscapes()
    {
        IniDocument doc = IniDocument::parseUtf8("[A]\n");
        doc.set("A", "Pct", "100%%");
        doc.set("A", "ref", "%(missing)s"); // accepted; fails only on get
        QVERIFY_CONFIG_ERROR(doc.set("A", "bad", "5% off"), BadValue);
        QVERIFY_CONFIG_ERROR(doc.set("B", "k", "v"), MissingSection);
        // The two refused calls have left no trace, and the key given as "Pct" is stored in lower
        // case.
        QCOMPARE(doc.toUtf8(), QByteArray("[A]\npct = 100%%\nref = %(missing)s\n\n"));
    }

    void writesLayout()
    {
        IniDocument doc = IniDocument::parseUtf8("# gone\n[B]\nKey = v\n[A]\n");
        doc.set("A", "empty", "");
        doc.set("A", "multi", "one\ntwo");
        doc.set("B", "new", "x");
        // Comments are lost, sections and keys keep their order, and new keys go to the end of
        // their section. An empty value still has the space after the equals sign, and the second
        // line of a value starts with a tab so that it reads back as a continuation.
        QCOMPARE(doc.toUtf8(),
                 QByteArray("[B]\nkey = v\nnew = x\n\n[A]\nempty = \nmulti = one\n\ttwo\n\n"));
        QCOMPARE(IniDocument::parseUtf8(doc.toUtf8()), doc);
    }

    // Reading only the keys of a shape must not change which of them a salvage finds:
    // the keys it passes over still decide which lines continue a value and which are
    // lines of their own.
    void shapedSalvageKeepsWhatAFullOneKeeps_data()
    {
        QTest::addColumn<QString>("text");
        // The second "other" is dropped as a repeat, so the indented line has no value to continue
        // and becomes the key keep with the value x.
        QTest::newRow("a repeated key's indented line is a line")
            << "[A]\nother = 1\nother = 2\n  keep = x\n";
        // Here "other" is accepted, so "keep = x" is part of its value although the shape does not
        // know that key; the salvaged keep is y.
        QTest::newRow("an unknown key's indented line continues it")
            << "[A]\nother = 1\n  keep = x\nkeep = y\n";
        QTest::newRow("repeated in capitals, then an indented section")
            << "[A]\nother = 1\nOTHER = 2\n  [B]\n  keep = y\n";
        // A value with a lone percent is not kept, so the indented line below it is read as a key
        // of its own.
        QTest::newRow("a lone percent leaves the next line its own")
            << "[A]\nother = 5%\n  keep = z\n";
        QTest::newRow("keys in Turkish capitals")
            << QString::fromUtf8("[A]\nÜST = 1\nüst = 2\nİç = 3\n  keep = 4\niç = 5\n  keep = 6\n");
        // The second [B] goes on with the first, where "other" is already known. Its repeat is
        // dropped, and "keep = w" becomes a key; if the earlier keys were forgotten, that line
        // would vanish into the value of "other".
        QTest::newRow("a repeated section remembers its keys")
            << "[B]\nother = 1\n[A]\nkeep = 1\n[B]\nother = 2\n  keep = w\n[C]\nkeep = 3\n";
    }
    void shapedSalvageKeepsWhatAFullOneKeeps()
    {
        QFETCH(QString, text);
        // Only the names in the shape matter here. "other" and the section [C] are left out so
        // that the rows have something to pass over.
        const IniDocument shape = IniDocument::parse(
            QString::fromUtf8("[A]\nkeep = 1\nüst = 1\niç = 1\n[B]\nkeep = 1\n"));
        const IniDocument full = IniDocument::parse(text, IniDocument::Mode::Salvage);
        const IniDocument shaped = IniDocument::parse(text, IniDocument::Mode::Salvage, &shape);
        // Sections outside the shape are still listed; only their keys are left out.
        QCOMPARE(shaped.sectionNames(), full.sectionNames());
        for (const QString &name : full.sectionNames()) {
            // Null for a section that the shape does not have, such as [C]; no keys are then
            // expected from it.
            const IniSection *in = shape.section(name);
            QStringList expected;
            for (const QString &key : full.section(name)->keys())
                if (in && in->contains(key))
                    expected << key + " = " + full.section(name)->raw(key);
            QStringList got;
            for (const QString &key : shaped.section(name)->keys())
                got << key + " = " + shaped.section(name)->raw(key);
            // Compares lists, so the order of the kept keys must match the full salvage as well as
            // their raw values.
            QCOMPARE(got, expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
