/*
 * Runs the Python-backed checks from a working folder full of decoy modules and proves that none
 * of the decoys is imported. Each decoy appends its name to a marker file before it exits, so an
 * import leaves a trace even if the check recovers from it. The results are compared too, since a
 * check that failed early would also leave no marker.
 */
#include "checks/deadcodechecker.h"
#include "checks/hostedpython.h"
#include "checks/linetokens.h"
#include "checks/pycodechecker.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelva::checks;

// The learner's program folder becomes the working folder. Files there named like the
// modules the checks use must never be imported into the editor's interpreter.
class IsolationTest : public QObject
{
    Q_OBJECT

private slots:
    void learnerModulesAreNotImported();
};

void IsolationTest::learnerModulesAreNotImported()
{
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("imported"));
    for (const char *module : {"tokenize", "unidecode", "pycodestyle", "vulture", "io", "ast"}) {
        QFile file(folder.filePath(QString::fromLatin1(module) + QStringLiteral(".py")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("open(%1, 'a').write('%2\\n')\nraise SystemExit\n")
                       .arg(QLatin1Char('\'') + marker + QLatin1Char('\''), QLatin1String(module))
                       .toUtf8());
    }
    QFile program(folder.filePath(QStringLiteral("program.py")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("x=1\n");
    program.close();

    const QString before = QDir::currentPath();
    // Python can look for imports in the current folder, so the switch must come before the first
    // check.
    QDir::setCurrent(folder.path());
    const auto tokens = tokenizeLine(QStringLiteral("print(x)"));
    const auto ascii = hosted::unidecode(QStringLiteral("ışık"));
    const auto style = PyCodeChecker(program.fileName()).getString();
    const auto dead = DeadCodeChecker(QStringLiteral("import os\n")).getList();
    // Restored before the first QVERIFY, because a failing one returns from the function at once.
    QDir::setCurrent(before);

    QVERIFY(tokens.ok());
    QCOMPARE(ascii.value(), QStringLiteral("isik"));
    // E225 is pycodestyle's missing blank around an operator, here in x=1, so the real module did
    // the work.
    QVERIFY(style->contains(QLatin1String("E225")));
    QCOMPARE(dead->size(), 2);
    QVERIFY2(!QFile::exists(marker), "a module of the program's folder was imported");
}

QTEST_GUILESS_MAIN(IsolationTest)
#include "tst_isolation.moc"
