/*
 * Turns Python text into an outline of line numbers and definition lines, feeds such outlines to
 * the list that shows them, and starts the two code checks to see editors enter and leave check
 * mode. The parsing rows need no window; the check tests build a whole main window and reach the
 * outline and the current editor through its tab widget. A check has to be started before its
 * dialog can be looked for among the visible top-level windows, and the dialog has to be gone
 * before check mode is tested again.
 */
#include "editor/codeeditor.h"
#include "files/filedialogs.h"
#include "mainwindow/codeview.h"
#include "mainwindow/tabwidget.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QStatusBar>
#include <QTemporaryDir>

#include <QtTest>

using kelva::mainwindow::CodeView;
using kelva::mainwindow::Outline;

// The data table keeps its cells by metatype, so this has to stand before addColumn and QFETCH
// name the type.
Q_DECLARE_METATYPE(Outline)

class TestOutline : public QObject
{
    Q_OBJECT

private slots:
    void makeDict_data();
    void makeDict();
    void updateReplacesRows();
    void deadCodeCheckNeedsAName();
    void checkedEditorLeavesCheckMode();
    void styleCheckFromTheEditorMenu();
};

void TestOutline::makeDict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outline>("expected");

    QTest::newRow("empty") << QString() << Outline{};
    QTest::newRow("no definitions") << QStringLiteral("x = 1\nprint(x)\n") << Outline{};
    QTest::newRow("class and indented def")
        << QStringLiteral("class A:\n    x = 1\n\n\n\n\n    def f(self):\n        pass\n")
        << Outline{{1, "class A:"}, {7, "def f(self):"}};
    // After trimming, a line has to start with lower-case "def" or "class" and a space: a leading
    // "async", a tab, a bracket or a capital rules it out.
    QTest::newRow("not definitions")
        << QStringLiteral("async def a():\ndef\tb():\ndef(c)\nDef d():\nclass\tE:\n") << Outline{};
    // The text is not parsed as Python, so a matching line inside a string counts as well.
    QTest::newRow("inside a multi-line string")
        << QStringLiteral("s = '''\n  def inside():\n'''\n") << Outline{{2, "def inside():"}};
    QTest::newRow("crlf like lf") << QStringLiteral("x\r\ndef a():\r\n  pass\r\ndef b():")
                                  << Outline{{2, "def a():"}, {4, "def b():"}};
    // Form feed, \x1c and U+2028 each end a line, as in Python's splitlines. The literal is split
    // after \x1c because the "def" that follows would be read as more hex digits of the escape.
    QTest::newRow("python line breaks")
        << QStringLiteral("x\fdef a():\x1c"
                          "def b():")
               + QChar(0x2028) + QStringLiteral("def c():")
        << Outline{{2, "def a():"}, {3, "def b():"}, {4, "def c():"}};
    QTest::newRow("python blanks trimmed")
        << QStringLiteral("\x1f  def a():  \x1e") << Outline{{1, "def a():"}};
}

void TestOutline::makeDict()
{
    QFETCH(QString, text);
    QFETCH(Outline, expected);
    QCOMPARE(CodeView::makeDictForCodeView(text), expected);
}

// The view keeps code and linenumbers in step with its rows, so each update is checked against all
// three.
void TestOutline::updateReplacesRows()
{
    CodeView view;
    view.updateCodeView({{1, "class A:"}, {3, "def f():"}});
    QCOMPARE(view.count(), 2);
    QCOMPARE(view.linenumbers, (QList<int>{1, 3}));
    QCOMPARE(view.item(1)->text(), QStringLiteral("def f():"));
    view.updateCodeView({});
    QCOMPARE(view.count(), 0);
    QVERIFY(view.code.isEmpty() && view.linenumbers.isEmpty());

    // A key that changes one entry and moves the later ones down leaves the other rows as
    // they were.
    view.updateCodeView({{1, "class A:"}, {3, "def f():"}, {5, "def g():"}});
    // The texts of a rebuilt row would look the same, so the items' addresses are compared: "def
    // g():" keeps its item although its line goes from 5 to 6.
    QListWidgetItem *first = view.item(0);
    QListWidgetItem *last = view.item(2);
    view.updateCodeView({{1, "class A:"}, {3, "def f(x):"}, {6, "def g():"}});
    QCOMPARE(view.item(0), first);
    QCOMPARE(view.item(2), last);
    QCOMPARE(view.item(1)->text(), QStringLiteral("def f(x):"));
    QCOMPARE(view.code, (QList<QString>{"class A:", "def f(x):", "def g():"}));
    QCOMPARE(view.linenumbers, (QList<int>{1, 3, 6}));
    view.updateCodeView({{2, "def g():"}});
    QCOMPARE(view.code, (QList<QString>{"def g():"}));
    QCOMPARE(view.linenumbers, (QList<int>{2}));
    QCOMPARE(view.count(), 1);
}

// The dead-code check of an unsaved program first offers to save it; when the learner
// cancels, the status bar says why nothing ran and the editor is not left in check mode.
void TestOutline::deadCodeCheckNeedsAName()
{
    kelva::test::WindowFixture fx;
    auto &window = fx.window();
    window.command("newAction")->trigger();
    // An empty list is the answer of a cancelled dialog. It has to be set before onCode, which
    // asks for the name, and is taken back afterwards so that it does not outlast this call.
    kelva::files::testing::setFileDialogAnswer([] { return QStringList(); });
    kelva::test::notebook(window)->codeView->onCode();
    kelva::files::testing::setFileDialogAnswer({});

    QCOMPARE(kelva::test::namedChild<QStatusBar>(window, "mainStatusBar")->currentMessage(),
             QStringLiteral("Dosya adı olmadan kullanılmayan kod bulunamıyor!"));
    QVERIFY(!kelva::test::notebook(window)->textPad->debugging());
    QVERIFY(!kelva::test::notebook(window)->textPad->filename());
}

// The check windows leave the main window usable: the check returns with its list shown,
// and the learner may go to another tab. The checked editor still leaves check mode when
// the list closes, not only the one current by then.
void TestOutline::checkedEditorLeavesCheckMode()
{
    kelva::test::WindowFixture fx;
    auto &window = fx.window();
    QTemporaryDir files;
    for (const char *name : {"a.py", "b.py"}) {
        QFile f(files.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("import os\nx = 1\n");
        f.close();
        QVERIFY(window.openFile(f.fileName()));
    }
    kelva::mainwindow::TabWidget *tabs = kelva::test::notebook(window);
    tabs->setCurrentIndex(0);
    // Taken while the first tab is current and kept, because tabs->textPad is read again below for
    // the other tab.
    kelva::editor::CodeEditor *checked = tabs->textPad;
    QVERIFY(checked);
    for (const bool style : {false, true}) {
        tabs->setCurrentIndex(0);
        if (style)
            kelva::test::notebook(window)->codeView->onCodeCheck();
        else
            kelva::test::notebook(window)->codeView->onCode();
        // The dialog deletes itself some time after closing; the QPointer turns null then, which
        // is what the QTRY_VERIFY below waits for before check mode is tested.
        QPointer<QDialog> dialog;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(top); d && d->isVisible())
                dialog = d;
        QVERIFY2(dialog, style ? "style check" : "dead-code check");
        QVERIFY(!dialog->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(checked->debugging());
        tabs->setCurrentIndex(1);
        dialog->close();
        QTRY_VERIFY(!dialog);
        QVERIFY(!checked->debugging());
        QVERIFY(!tabs->textPad->debugging());
    }
}

// The outline is never shown, so the editor's own menu is where the style check opens.
void TestOutline::styleCheckFromTheEditorMenu()
{
    kelva::test::WindowFixture fx;
    auto &window = fx.window();
    QTemporaryDir files;
    QFile f(files.filePath(QStringLiteral("stil.py")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x=1\n");
    f.close();
    QVERIFY(window.openFile(f.fileName()));
    kelva::editor::CodeEditor *editor = kelva::test::notebook(window)->textPad;
    QAction *entry = nullptr;
    // The entry is known only by its visible text, so a reworded menu leaves the pointer null and
    // the next check fails.
    for (QAction *a : editor->actions())
        if (a->text() == QStringLiteral("Kod Stil Kontrolü Yap"))
            entry = a;
    QVERIFY(entry);

    entry->trigger();
    QPointer<QDialog> dialog;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(top); d && d->isVisible())
            dialog = d;
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(),
             QStringLiteral("Kod Stili Kontrolü Yap (python yazım denetleyicisi kullanarak)"));
    dialog->close();
    QTRY_VERIFY(!dialog);
    QVERIFY(!editor->debugging());
}

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
