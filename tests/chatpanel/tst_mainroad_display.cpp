// The learner's main road through the built program: open a program with a run-time
// error, press Run (a real xterm runs it), read the Turkish row in the error console,
// accept the chat assistant's explanation and fix, and run the fixed program cleanly.
#include "chatbot/startup.h"
#include "chatpanel/ucchatbotview.h"
#include "config/configuration.h"
#include "core/tempdir.h"
#include "editor/codeeditor.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/tabwidget.h"
#include "run/errorconsole.h"
#include "startpage/startpagehost.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"
#include "support/testenv.h"

#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using kelva::chatpanel::UcChatBotView;

namespace {

QPushButton *optionButton(UcChatBotView &panel, const QString &text)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (panel.frame_userButton->isHidden())
        return nullptr;
    for (QPushButton *b :
         panel.frame_userButton->findChildren<QPushButton *>(QStringLiteral("chatButton")))
        if (b->text() == text && b->isEnabled())
            return b;
    return nullptr;
}

QString consoleText(kelva::run::ErrorConsole &console)
{
    QStringList cells;
    for (int r = 0; r < console.tableWidget->rowCount(); ++r)
        for (int c = 0; c < console.tableWidget->columnCount(); ++c)
            if (const QTableWidgetItem *item = console.tableWidget->item(r, c))
                cells.append(item->text());
    return cells.join(QLatin1Char('|'));
}

} // namespace

class TestMainRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runExplainFixAndRunAgain_data();
    void runExplainFixAndRunAgain();

private:
    void shot(QWidget &window, const QString &name);

    QTemporaryDir m_runDir;
    QString m_shots;
};

void TestMainRoad::initTestCase()
{
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty());
    // Without the built type checker the Run command stops at a modal notice.
    if (!QFileInfo::exists(QStringLiteral(KELVA_PROGRAM_BIN "/pyright/package.json")))
        QSKIP("node_modules is missing (scripts/bootstrap installs it): the build laid no type "
              "checker into Bin");
    qputenv(kelva::core::kRunDirVariable, m_runDir.path().toUtf8());
    m_shots = QStringLiteral(KELVA_BINARY_DIR "/tests/chatpanel/mainroad");
    QDir(m_shots).removeRecursively();
    QDir().mkpath(m_shots);
}

void TestMainRoad::shot(QWidget &window, const QString &name)
{
    QCoreApplication::processEvents();
    window.grab().save(
        m_shots + QLatin1Char('/')
        + QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))
        + QLatin1Char('-') + name + QStringLiteral(".png"));
}

void TestMainRoad::runExplainFixAndRunAgain_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("rowHolds");
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QByteArray>("fixed");
    QTest::newRow("run-time error") << QByteArray("x = 5\nprnt(x)\n") << "prnt"
                                    << "print(x)" << QByteArray("x = 5\nprint(x)\n");
    // The type checker reports several rows for one misspelt keyword; the first is the
    // one explained and mended.
    QTest::newRow("misspelt for") << QByteArray("fro i in range(3):\n    print(i)\n") << ""
                                  << "for i in range(3):"
                                  << QByteArray("for i in range(3):\n    print(i)\n");
    QTest::newRow("misspelt while")
        << QByteArray("x = 0\nwhle x < 3:\n    x += 1\n") << ""
        << "while x < 3:" << QByteArray("x = 0\nwhile x < 3:\n    x += 1\n");
}

void TestMainRoad::runExplainFixAndRunAgain()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, rowHolds);
    QFETCH(QString, suggestion);
    QFETCH(QByteArray, fixed);
    kelva::test::ProgramFolder folder;
    QFile::copy(QStringLiteral(KELVA_ERROR_TEXTS), folder.file("Config/error_texts.db"));
    QFile::copy(QStringLiteral(KELVA_CHATBOT_KB), folder.file("Config/chatbot-database.db"));
    // The built type checker, used where it was laid out.
    QDir(folder.file("Bin")).removeRecursively();
    QVERIFY(QFile::link(QStringLiteral(KELVA_PROGRAM_BIN), folder.file("Bin")));
    {
        kelva::config::Configuration c = kelva::config::Configuration::fromDisk();
        c.updateConfig("System", "system", "xterm");
        c.updateConfig("System", "selected_python_exe", "/usr/bin/python3");
        // The shipped xterm line holds the window open; here it closes with the program.
        c.updateConfig(
            "Run", "xterm",
            "xterm -e sh -c '\"$0\" \"$1\" 2>\"${{KELVA_RUN_DIR:?}}/hata.txt\"' {1} {0} &");
    }
    kelva::chatbot::loadChatbotCaches();
    QFile styles(folder.file("qssfiles/style.qss"));
    QVERIFY(styles.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styles.readAll()));

    const QString program = folder.home() + QStringLiteral("/hesap.py");
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(source);
    file.close();

    kelva::test::FixtureSettings settings;
    kelva::mainwindow::MainWindow window(settings);
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.startPageHost().openPath(program));
    auto *notebook =
        kelva::test::namedChild<kelva::mainwindow::TabWidget>(window, "tabWidgetMainWindow");
    auto *runButton = kelva::test::namedChild<kelva::mainwindow::HoverButton>(window, "btnRun");
    auto *console = kelva::test::namedChild<kelva::run::ErrorConsole>(window, "errorConsole");
    QVERIFY(notebook->textPad);
    shot(window, QStringLiteral("01-opened"));

    // Run: the xterm runs the program, its traceback comes back as a Turkish row.
    runButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(console->tableWidget->rowCount() > 0, 30000);
    const QString row = consoleText(*console);
    QVERIFY2(row.contains(rowHolds), qPrintable(row));
    shot(window, QStringLiteral("02-error-row"));

    // The assistant opens the panel and offers to explain.
    UcChatBotView &panel = *kelva::test::namedChild<UcChatBotView>(window, "Form");
    QTRY_VERIFY_WITH_TIMEOUT(panel.isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(optionButton(panel, QStringLiteral("Evet")), 5000);
    QVERIFY(panel.textEdit_message->toPlainText().contains(
        QStringLiteral("Yazdığınız kodlarda hata bulunmuştur")));
    shot(window, QStringLiteral("03-offer"));

    optionButton(panel, QStringLiteral("Evet"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        panel.textEdit_message->toPlainText().contains(QStringLiteral("1. Hata")), 10000);
    shot(window, QStringLiteral("04-explained"));
    QVERIFY2(optionButton(panel, QStringLiteral("Düzelt")),
             qPrintable(panel.textEdit_message->toPlainText()));
    QVERIFY(panel.textEdit_message->toPlainText().contains(suggestion));

    optionButton(panel, QStringLiteral("Düzelt"))->click();
    QCOMPARE(notebook->textPad->text(), QString::fromUtf8(fixed));
    QVERIFY(
        panel.textEdit_message->toPlainText().contains(QStringLiteral("Hatalı satır düzeltildi")));
    shot(window, QStringLiteral("05-fixed"));

    // Run again: the fixed program runs without an error.
    runButton->click();
    QFile saved(program);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), fixed);
    // A run without errors after one with errors empties the chat once its check is over;
    // no error row and no new offer come.
    QTRY_VERIFY_WITH_TIMEOUT(
        !panel.textEdit_message->toPlainText().contains(QStringLiteral("Yazdığınız kodlarda hata")),
        30000);
    QTest::qWait(4000); // a pause: the clean run brings no error row and no offer
    QCOMPARE(console->tableWidget->rowCount(), 0);
    QVERIFY(!panel.textEdit_message->toPlainText().contains(
        QStringLiteral("Yazdığınız kodlarda hata")));
    QVERIFY(!optionButton(panel, QStringLiteral("Evet")));
    shot(window, QStringLiteral("06-clean-run"));
    kelva::chatbot::unloadChatbotCaches();
}

QTEST_MAIN(TestMainRoad)
#include "tst_mainroad_display.moc"
