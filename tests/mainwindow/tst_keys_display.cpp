/*
 * Sends single keys to the editor of a live main window and checks what each one brings: a line in
 * the usage log, a change of ribbon page, a saved file, a settings dialog or a run of the
 * interpreter. A fresh window with a focused editor is built before each test and each data row
 * and taken down after it, so the tests share only one temporary folder. Most tests choose a
 * ribbon page first, since the same key can act differently there, then press and read the result.
 * The last one compares the key table with the bindings in both directions.
 */
#include "editor/codeeditor.h"
#include "files/filedialogs.h"
#include "mainwindow/shortcuttable.h"
#include "mainwindow/tabmenu.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/toolbar.h"
#include "support/modalanswer.h"
#include "windowfixture.h"

#include <QAction>
#include <Qsci/qscicommandset.h>

#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QShortcut>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace kelva;

namespace {
// One key as the window system delivers it: the key's own press and release, with the
// text it types. (QTest's key clicks also press the modifier keys on their own, and a
// Control press alone already brings the ribbon's first page forward.)
void pressKey(QWidget *w, int key, int modifiers, const QString &text)
{
    // The modifiers come as an int because the data tables carry them in int columns.
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // simulateEvent offers a press to the shortcut map first, and a press that a shortcut takes
    // does not go on to the widget as a key press. The release is sent in either case.
    QTest::simulateEvent(w, true, key, mods, text, false);
    QTest::simulateEvent(w, false, key, mods, text, false);
    // What the key left waiting, its repaint and then its usage record, as the window's
    // event loop handles it.
    QCoreApplication::processEvents();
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
    void f9OpensTheSettingsFromEveryPage_data();
    void f9OpensTheSettingsFromEveryPage();
    void keyTableIsWhatTheWindowBinds();

private:
    std::unique_ptr<test::WindowFixture> fx;
    // One folder for the whole run, so files in it outlive a single test; init() removes the
    // interpreter's file for that reason.
    QTemporaryDir m_dir;
    // Path of the file that the configured interpreter command appends to; the file exists only
    // once that command has run.
    QString m_ran;
};

void TestKeys::init()
{
    // The settings are written before window() is first asked for here, so that the window finds
    // them from its start.
    fx = std::make_unique<test::WindowFixture>();
    m_ran = m_dir.filePath("interpreter-ran");
    QFile::remove(m_ran);
    fx->set("System", "system", "xterm");
    fx->set("System", "selected_python_exe", "python3");
    // The shell command leaves a file as its trace, which lets a test see a run without any
    // terminal opening.
    fx->set("Interpreter", "xterm", "echo {} >> " + m_ran);
    auto &w = fx->window();
    w.show();
    w.activateWindow();
    // Window shortcuts are matched only for the active window, so a key sent before this point
    // could miss its shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.command("newAction")->trigger();
    test::currentEditor(w)->setFocus();
}

void TestKeys::cleanup()
{
    // The dialog answer is kept outside the window and would otherwise still be set in the next
    // test.
    files::testing::setFileDialogAnswer({});
    fx.reset();
}

void TestKeys::keyRecords_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pageBefore");
    QTest::addColumn<QString>("record"); // "<none>": nothing is written
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<bool>("interpreter");

    // Column types must match exactly, hence plain ints here and the int() casts around the Qt
    // enums in the rows.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("letter") << int(Qt::Key_A) << none << QString("a") << 0 << "Basılan Tuş: a" << 0
                            << false;
    QTest::newRow("shifted letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << QString("A") << 0
                                    << "Basılan Tuş: A" << 0 << false;
    QTest::newRow("space") << int(Qt::Key_Space) << none << QString(" ") << 2 << "Basılan Tuş: SPC"
                           << 2 << false;
    QTest::newRow("return") << int(Qt::Key_Return) << none << QString("\r") << 0
                            << "Basılan Tuş: ENTER" << 0 << false;
    // From page 2 the key brings page 0 forward and is recorded by name. Its text is a control
    // character numbered by the letter's place in the alphabet: D is the 4th, so \x04, and V the
    // 22nd, so \x16.
    QTest::newRow("ctrl+d") << int(Qt::Key_D) << ctrl << QString("\x04") << 2
                            << "Basılan Tuş: Ctrl+D" << 0 << false;
    QTest::newRow("ctrl+return") << int(Qt::Key_Return) << ctrl << QString("\r") << 3
                                 << "Basılan Tuş: Ctrl+Return" << 0 << false;
    // With Shift held as well, the record carries the raw control character instead of a key name.
    QTest::newRow("ctrl+shift+d") << int(Qt::Key_D) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << QString("\x04") << 0 << "Basılan Tuş: \x04" << 0 << false;
    // The record shows the pasted text, "pano", which keyRecords() puts on the clipboard before
    // the press.
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << ctrl << QString("\x16") << 0 << "Yapıştır: pano"
                            << 0 << false;
    // Control by itself already moves page 2 to page 0 but writes nothing; Shift in the next row
    // does neither.
    QTest::newRow("control alone")
        << int(Qt::Key_Control) << ctrl << QString("") << 2 << "<none>" << 0 << false;
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << QString("") << 2
                                 << "<none>" << 2 << false;
    QTest::newRow("unnamed key") << int(Qt::Key_F5) << none << QString("") << 0
                                 << "Basılan Tuş: " << 0 << false;
    // The one row that runs the interpreter. The key types no text, so its record ends after the
    // colon, and page 1 gives way to page 0.
    QTest::newRow("f10 on Ayarlar")
        << int(Qt::Key_F10) << none << QString("") << 1 << "Basılan Tuş: " << 0 << true;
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
    test::namedChild<QTabWidget>(w, "KelvaTabs")->setCurrentIndex(pageBefore);
    // Counted after the page is set, so that only records made by the key itself are compared.
    const int before = test::logActions(w.usageLog().path()).size();

    pressKey(test::currentEditor(w), key, modifiers, text);

    const QStringList after = test::logActions(w.usageLog().path());
    if (record == QLatin1String("<none>")) {
        QCOMPARE(after.size(), before);
    } else {
        // Exactly one new record: a key logged twice fails here just as a key not logged at all.
        QCOMPARE(after.size(), before + 1);
        QCOMPARE(after.last(), record);
    }
    QCOMPARE(test::namedChild<QTabWidget>(w, "KelvaTabs")->currentIndex(), pageAfter);
    // The command runs as a separate process, so its file may appear some time after the key has
    // been handled.
    if (interpreter)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_ran), 5000);
    else
        QVERIFY(!QFile::exists(m_ran));
}

void TestKeys::ctrlSOnAnotherPageReachesTheEditor()
{
    auto &w = fx->window();
    const QString target = m_dir.filePath("kayit.py");
    // The answer holds its own copy of the path, since it stays set until cleanup(), after this
    // function's locals are gone.
    files::testing::setFileDialogAnswer([target] { return QStringList{target}; });
    QTest::keyClicks(test::currentEditor(w), QStringLiteral("x"));
    test::namedChild<QTabWidget>(w, "KelvaTabs")->setCurrentIndex(1);

    // On page 1 the first Ctrl+S only brings page 0 forward and is logged as a key; nothing is
    // saved.
    pressKey(test::currentEditor(w), Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    QCOMPARE(test::logActions(w.usageLog().path()).last(), QStringLiteral("Basılan Tuş: Ctrl+S"));
    QCOMPARE(test::namedChild<QTabWidget>(w, "KelvaTabs")->currentIndex(), 0);
    QVERIFY(!QFile::exists(target));

    // Now on page 0, the same key saves: the log names the action instead of the key, and the file
    // dialog's answer becomes the file.
    pressKey(test::currentEditor(w), Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    QCOMPARE(test::logActions(w.usageLog().path()).last(), QStringLiteral("Eylem: Kaydet"));
    QVERIFY(QFile::exists(target));
}

void TestKeys::releaseRefreshesUndo()
{
    auto &w = fx->window();
    QVERIFY(!w.command("undoAction")->isEnabled());
    QTest::keyPress(test::currentEditor(w), Qt::Key_B);
    // The press alone leaves the undo command as it was, although the letter is typed; its state
    // is renewed on release.
    QVERIFY(!w.command("undoAction")->isEnabled());
    QTest::keyRelease(test::currentEditor(w), Qt::Key_B);
    QVERIFY(w.command("undoAction")->isEnabled());
    QVERIFY(!w.command("redoAction")->isEnabled());
}

void TestKeys::f9OpensTheSettingsFromEveryPage_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("Dosya") << 0;
    QTest::newRow("Ayarlar") << 1;
    QTest::newRow("Bulut") << 2;
    QTest::newRow("Yardım") << 3;
}

void TestKeys::f9OpensTheSettingsFromEveryPage()
{
    QFETCH(int, page);
    auto &w = fx->window();
    test::namedChild<QTabWidget>(w, "KelvaTabs")->setCurrentIndex(page);
    QString opened;
    // Set up before the key, because the dialog is modal and has to be closed from within for
    // pressKey() to return.
    widgets::testing::onNextModal([&opened](QWidget *dialog) {
        opened = QString::fromLatin1(dialog->metaObject()->className());
        dialog->close();
    });
    pressKey(test::currentEditor(w), Qt::Key_F9, Qt::NoModifier, QString());
    QCOMPARE(opened, QStringLiteral("kelva::settings::SettingsDialog"));
}

// The window binds exactly the keys of the table that the "Kısayollar" box and the help
// book show: every row is answered by what it names, and no key is bound beside it.
void TestKeys::keyTableIsWhatTheWindowBinds()
{
    auto &w = fx->window();
    QSet<QKeySequence> listed;
    QStringList unbound;
    for (const mainwindow::KeyRow &row : mainwindow::keyTable()) {
        const QKeySequence key(row.keys, QKeySequence::PortableText);
        QVERIFY2(!key.isEmpty(), qPrintable(row.keys));
        listed.insert(key);
        bool bound = false;
        if (row.command == QLatin1String("editor")) {
            // Editor keys live in QScintilla's own command set, not in a QAction or QShortcut;
            // key[0] is the first key of the sequence with its modifiers.
            bound = test::currentEditor(w)->standardCommands()->boundTo(key[0]) != nullptr;
        } else if (row.command == QLatin1String("comment")) {
            // This row is proved by its effect: the key has to turn "x = 1" into a line that
            // starts with "#".
            test::currentEditor(w)->setText(QStringLiteral("x = 1"));
            pressKey(test::currentEditor(w), Qt::Key_K, Qt::ControlModifier,
                     QStringLiteral("\x0b"));
            bound = test::currentEditor(w)->text().startsWith(QLatin1Char('#'));
        } else if (auto *action = w.findChild<QAction *>(row.command)) {
            bound = action->shortcut() == key;
        } else {
            // A row whose command is no action's object name counts as bound when any action or
            // shortcut of the window has its key.
            for (const QAction *a : w.findChildren<QAction *>())
                bound = bound || a->shortcut() == key;
            for (const QShortcut *s : w.findChildren<QShortcut *>())
                bound = bound || s->key() == key;
        }
        if (!bound)
            unbound << row.keys + " " + row.command;
    }
    QVERIFY2(unbound.isEmpty(), qPrintable(unbound.join(", ")));
    QStringList unlisted;
    // The other direction. Actions without a key are passed over; the editor's own commands are
    // not walked here and count only through their rows above.
    for (const QAction *a : w.findChildren<QAction *>())
        if (!a->shortcut().isEmpty() && !listed.contains(a->shortcut()))
            unlisted << a->shortcut().toString();
    for (const QShortcut *s : w.findChildren<QShortcut *>())
        if (!listed.contains(s->key()))
            unlisted << s->key().toString();
    QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.join(", ")));
}

QTEST_MAIN(TestKeys)
#include "tst_keys_display.moc"
