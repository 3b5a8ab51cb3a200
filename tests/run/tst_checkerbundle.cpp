// The type checker the build lays into Bin is the pinned package with only the Turkish and
// English message tables and its scripts in ASCII: run with the runtime options the
// program gives its server, it must report exactly what the package as shipped reports
// under the runtime's defaults, in the same Turkish words.

#include "run/warmchecker.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kShipped = QStringLiteral(KELVA_SOURCE_DIR "/node_modules/pyright");
const QString kLaidOut = QStringLiteral(KELVA_BIN_DIR "/pyright");

// Learner programs whose findings go through many of the tables' messages, with Turkish
// letters, a character outside the basic plane, and faults the parser reports.
const std::pair<const char *, const char *> kPrograms[] = {
    {"names.py", "sayı = 1\nprint(sayi)\nprint(değer)\nif sayı > 0:\n    y = 1\nprint(y)\n"},
    {"calls.py", "def topla(a: int, b: int) -> int:\n    return a + b\n\n"
                 "print(topla(1, \"iki\"))\nprint(topla(1))\nlen(5)\n\"abc\" + 1\n"},
    {"attributes.py", "import os\nos.pathh\nx = 5\nx.append(3)\n"
                      "class Kedi:\n    def miyav(self):\n        return self.ses\n"
                      "Kedi().havla()\n"},
    {"imports.py", "import bilinmeyen_modul\nfrom math import sqrtt\nimport os\n"},
    {"syntax.py", "print(\"ğüşıöç 🐍\"\nfor i in range(3)\n    print(i)\n  z = 2\n"},
    {"strings.py", "ad = input(\"Adın ne? \")\nprint(\"Merhaba \" + ad + 1)\n"
                   "print(\"🐍\" * \"3\")\n"},
    {"flow.py", "def f():\n    pass\nf(1)\nreturn 5\nx: int = \"a\"\nimport math\nmath.pi()\n"},
};

// The checker's findings for every program in `folder`, without what differs between two
// runs (timing).
QJsonObject findings(const QString &package, const QString &folder,
                     const QStringList &nodeOptions = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VSCODE_NLS_CONFIG"), QStringLiteral("{\"locale\":\"tr\"}"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                  QStringList(nodeOptions) << package + "/index.js" << "--outputjson" << folder);
    if (!process.waitForFinished(120000))
        return {};
    QJsonObject report = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QJsonObject summary = report.value("summary").toObject();
    summary.remove("timeInSec");
    return {{"generalDiagnostics", report.value("generalDiagnostics")}, {"summary", summary}};
}

} // namespace

class CheckerBundleTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!QFile::exists(kShipped + "/package.json")
            || !QFile::exists(kLaidOut + "/package.json"))
            QSKIP("the type checker is not laid out in the build tree");
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            QSKIP("no node on PATH");
    }

    void reportsWhatTheShippedPackageReports()
    {
        QTemporaryDir work;
        for (const auto &[name, text] : kPrograms) {
            QFile f(work.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        const QJsonObject shipped = findings(kShipped, work.path());
        const QJsonObject laidOut =
            findings(kLaidOut, work.path(), kelva::run::WarmChecker::defaultNodeOptions());
        const QJsonArray all = shipped.value("generalDiagnostics").toArray();
        QVERIFY2(all.size() > 15, QJsonDocument(shipped).toJson().constData());
        // Every program has findings, and they are in Turkish.
        QStringList seen;
        for (const QJsonValue &d : all)
            seen << QFileInfo(d.toObject().value("file").toString()).fileName() + ": "
                        + d.toObject().value("message").toString();
        for (const auto &[name, text] : kPrograms)
            QVERIFY2(!seen.filter(QString(name) + ": ").isEmpty(), name);
        QVERIFY2(seen.contains("names.py: \"sayi\" tanımlanmadı"), qPrintable(seen.join('\n')));
        QCOMPARE(QJsonDocument(laidOut).toJson(), QJsonDocument(shipped).toJson());
    }

    // A script holding one character above U+00FF is kept in two bytes a character.
    void scriptsAreAscii()
    {
        QDirIterator it(kLaidOut + "/dist", {"*.js"}, QDir::Files);
        int scripts = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            const auto wide =
                std::find_if(text.begin(), text.end(), [](char c) { return uchar(c) > 0x7f; });
            QVERIFY2(wide == text.end(), qPrintable(f.fileName()));
            ++scripts;
        }
        QVERIFY(scripts >= 3);
    }
};

QTEST_GUILESS_MAIN(CheckerBundleTest)
#include "tst_checkerbundle.moc"
