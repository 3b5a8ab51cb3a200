#include "editor/codeeditor.h"
#include "files/filedialogs.h"
#include "mainwindow/tabmenu.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/toolbar.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelva;

namespace {
// One key as the window system delivers it: the key's own press and release, with the
// text it types. (QTest's key clicks also press the modifier keys on their own, and a
// Control press alone already brings the ribbon's first page forward.)
void pressKey(QWidget *w, int key, int modifiers, const QString &text)
{
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QTest::simulateEvent(w, true, key, mods, text, false);
    QTest::simulateEvent(w, false, key, mods, text, false);
}

} // namespace

// Keys go through the real shortcut map of an active window: which keys reach the editor
// depends on the ribbon page and on QScintilla's own key map.
class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyRecords_data();
    void keyRecords();
    void ctrlSOnAnotherPageReachesTheEditor();
    void releaseRefreshesUndo();

private:
    std::unique_ptr<test::WindowFixture> fx;
    QTemporaryDir m_dir;
    QString m_ran;
};

void TestKeys::init()
{
    fx = std::make_unique<test::WindowFixture>();
    m_ran = m_dir.filePath("interpreter-ran");
    QFile::remove(m_ran);
    fx->set("System", "system", "xterm");
    fx->set("System", "selected_python_exe", "python3");
    fx->set("Interpreter", "xterm", "echo {} >> " + m_ran);
    auto &w = fx->window();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.newFile();
    w.currentEditor()->setFocus();
}

void TestKeys::cleanup()
{
    files::testing::setFileDialogAnswer({});
    fx.reset();
}

void TestKeys::keyRecords_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pageBefore");
    QTest::addColumn<QString>("record");   // "<none>": nothing is written
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<bool>("interpreter");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("letter") << int(Qt::Key_A) << none << QString("a") << 0 << "Basılan Tuş: a" << 0 << false;
    QTest::newRow("shifted letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << QString("A") << 0
                                    << "Basılan Tuş: A" << 0 << false;
    QTest::newRow("space") << int(Qt::Key_Space) << none << QString(" ") << 2 << "Basılan Tuş: SPC" << 2 << false;
    QTest::newRow("return") << int(Qt::Key_Return) << none << QString("\r") << 0 << "Basılan Tuş: ENTER" << 0
                            << false;
    QTest::newRow("ctrl+d") << int(Qt::Key_D) << ctrl << QString("\x04") << 2 << "Basılan Tuş: Ctrl+D" << 0 << false;
    QTest::newRow("ctrl+return") << int(Qt::Key_Return) << ctrl << QString("\r") << 3
                                 << "Basılan Tuş: Ctrl+Return" << 0 << false;
    QTest::newRow("ctrl+shift+d") << int(Qt::Key_D) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << QString("\x04") << 0 << "Basılan Tuş: \x04" << 0 << false;
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << ctrl << QString("\x16") << 0 << "Yapıştır: pano" << 0 << false;
    QTest::newRow("control alone") << int(Qt::Key_Control) << ctrl << QString("") << 2 << "<none>" << 0 << false;
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << QString("") << 2 << "<none>"
                                 << 2 << false;
    QTest::newRow("unnamed key") << int(Qt::Key_F5) << none << QString("") << 0 << "Basılan Tuş: " << 0 << false;
    QTest::newRow("f10 on Ayarlar") << int(Qt::Key_F10) << none << QString("") << 1 << "Basılan Tuş: " << 0
                                    << true;
}

void TestKeys::keyRecords()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, pageBefore);
    QFETCH(QString, record);
    QFETCH(int, pageAfter);
    QFETCH(bool, interpreter);

    auto &w = fx->window();
    QApplication::clipboard()->setText(QStringLiteral("pano"));
    w.ribbon()->KelvaTabs->setCurrentIndex(pageBefore);
    const int before = test::logActions(w.usageLog().path()).size();

    pressKey(w.currentEditor(), key, modifiers, text);

    const QStringList after = test::logActions(w.usageLog().path());
    if (record == QLatin1String("<none>")) {
        QCOMPARE(after.size(), before);
    } else {
        QCOMPARE(after.size(), before + 1);
        QCOMPARE(after.last(), record);
    }
    QCOMPARE(w.ribbon()->KelvaTabs->currentIndex(), pageAfter);
    if (interpreter)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_ran), 5000);
    else
        QVERIFY(!QFile::exists(m_ran));
}

void TestKeys::ctrlSOnAnotherPageReachesTheEditor()
{
    auto &w = fx->window();
    const QString target = m_dir.filePath("kayit.py");
    files::testing::setFileDialogAnswer([target] { return QStringList{target}; });
    QTest::keyClicks(w.currentEditor(), QStringLiteral("x"));
    w.ribbon()->KelvaTabs->setCurrentIndex(1);

    pressKey(w.currentEditor(), Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    QCOMPARE(test::logActions(w.usageLog().path()).last(), QStringLiteral("Basılan Tuş: Ctrl+S"));
    QCOMPARE(w.ribbon()->KelvaTabs->currentIndex(), 0);
    QVERIFY(!QFile::exists(target));

    pressKey(w.currentEditor(), Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    QCOMPARE(test::logActions(w.usageLog().path()).last(), QStringLiteral("Eylem: Kaydet"));
    QVERIFY(QFile::exists(target));
}

void TestKeys::releaseRefreshesUndo()
{
    auto &w = fx->window();
    QVERIFY(!w.ribbonActions()->undoAction->isEnabled());
    QTest::keyPress(w.currentEditor(), Qt::Key_B);
    QVERIFY(!w.ribbonActions()->undoAction->isEnabled());
    QTest::keyRelease(w.currentEditor(), Qt::Key_B);
    QVERIFY(w.ribbonActions()->undoAction->isEnabled());
    QVERIFY(!w.ribbonActions()->redoAction->isEnabled());
}

QTEST_MAIN(TestKeys)
#include "tst_keys_display.moc"
