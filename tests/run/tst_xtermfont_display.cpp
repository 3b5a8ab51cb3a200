#include "core/process.h"
#include "core/strformat.h"
#include "core/tempdir.h"
#include "run/runthread.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <memory>

// Turkish letters in the terminal: every shipped xterm template asks xterm for a Unicode
// font through Xft and for UTF-8, the font is one the machine has (from a package the
// install list names), and the real xterm runs a Turkish line with it.
class TestXtermFont : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (QStandardPaths::findExecutable("xterm").isEmpty())
            QSKIP("no xterm");
        m_folder = std::make_unique<kelva::test::ProgramFolder>();
    }
    void cleanup() { m_folder.reset(); }

    void templatesAskForAUnicodeFont_data()
    {
        QTest::addColumn<QString>("section");
        QTest::newRow("Run") << "Run";
        QTest::newRow("Terminal") << "Terminal";
        QTest::newRow("Interpreter") << "Interpreter"; // the debugger starts through it
    }
    void templatesAskForAUnicodeFont()
    {
        QFETCH(QString, section);
        const QString templ = kelva::test::storedSetting(section, "xterm");
        QVERIFY2(templ.contains(" -u8 "), qPrintable(templ));
        const QRegularExpressionMatch font = QRegularExpression("-fa '([^']+)'").match(templ);
        QVERIFY2(font.hasMatch(), qPrintable(templ));
        // The font is on the machine itself, not a stand-in fontconfig chose for it.
        const auto match = kelva::core::runProcess(
            "fc-match", {"--format=%{family}\n%{file}", font.captured(1)}, 10000);
        QVERIFY(match.succeeded());
        const QStringList found = match.outText().split('\n');
        QVERIFY2(found.value(0).split(',').contains(font.captured(1)), qPrintable(match.outText()));
        // ... and it comes from a package the install list names.
        const auto owner = kelva::core::runProcess("dpkg", {"-S", found.value(1)}, 10000);
        if (!owner.succeeded())
            QSKIP("no package database to ask");
        const QString package = owner.outText().section(':', 0, 0).trimmed();
        QFile list(QStringLiteral(KELVA_SOURCE_DIR) + "/scripts/packages.txt");
        QVERIFY(list.open(QIODevice::ReadOnly));
        QVERIFY2(QString::fromUtf8(list.readAll()).split('\n').contains(package),
                 qPrintable(package));
    }

    void theRealXtermRunsATurkishLineWithIt()
    {
        QTemporaryDir runDir;
        qputenv(kelva::core::kRunDirVariable, runDir.path().toUtf8());
        QTemporaryDir work;
        const QString mark = work.filePath("xterm.pid");
        const QString program = work.filePath("türkçe.py");
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("import os\n"
                "print('Ayşe öğretmene çiçek götürdü: ÇĞİÖŞÜ çğıöşü')\n"
                "p = os.getpid()\n"
                "while p > 1:\n"
                "    s = open('/proc/%d/stat' % p).read()\n"
                "    if '(xterm)' in s: break\n"
                "    p = int(s.rsplit(')', 1)[1].split()[1])\n"
                "open(r'"
                + mark.toUtf8() + "', 'w').write(str(p))\n");
        f.close();
        const QString line = kelva::core::shellFill(kelva::test::storedSetting("Run", "xterm"),
                                                    {program, QStringLiteral("/usr/bin/python3")});
        QVERIFY(kelva::run::RunThread(line).start());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(mark).size() > 0, 20000);
        QFile pidFile(mark);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const int pid = pidFile.readAll().toInt();
        QVERIFY(pid > 1);
        QFile cmdline(QString("/proc/%1/cmdline").arg(pid));
        QVERIFY(cmdline.open(QIODevice::ReadOnly));
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        const int fa = args.indexOf("-fa");
        QVERIFY2(fa >= 0 && args.value(fa + 1) == "DejaVu Sans Mono", args.join(' ').constData());
        QVERIFY(args.contains("-u8"));
        // The program ran to its end: its error output closed, the end marker written.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runDir.filePath("hata.bitti")), 10000);
        ::kill(pid, SIGTERM);
        qunsetenv(kelva::core::kRunDirVariable);
    }

private:
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
};

QTEST_MAIN(TestXtermFont)
#include "tst_xtermfont_display.moc"
