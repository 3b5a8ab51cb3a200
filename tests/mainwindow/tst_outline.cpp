#include "editor/codeeditor.h"
#include "files/filedialogs.h"
#include "mainwindow/codeview.h"
#include "mainwindow/tabwidget.h"
#include "windowfixture.h"

#include <QStatusBar>

#include <QtTest>

using kelva::mainwindow::CodeView;
using kelva::mainwindow::Outline;

Q_DECLARE_METATYPE(Outline)

class TestOutline : public QObject
{
    Q_OBJECT

private slots:
    void makeDict_data();
    void makeDict();
    void updateReplacesRows();
    void deadCodeCheckNeedsAName();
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
    QTest::newRow("not definitions")
        << QStringLiteral("async def a():\ndef\tb():\ndef(c)\nDef d():\nclass\tE:\n") << Outline{};
    QTest::newRow("inside a multi-line string")
        << QStringLiteral("s = '''\n  def inside():\n'''\n") << Outline{{2, "def inside():"}};
    QTest::newRow("crlf like lf") << QStringLiteral("x\r\ndef a():\r\n  pass\r\ndef b():")
                                  << Outline{{2, "def a():"}, {4, "def b():"}};
    QTest::newRow("python line breaks")
        << QStringLiteral("x\fdef a():\x1c" "def b():") + QChar(0x2028) + QStringLiteral("def c():")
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
}

// The dead-code check of an unsaved program first offers to save it; when the learner
// cancels, the status bar says why nothing ran and the editor is not left in check mode.
void TestOutline::deadCodeCheckNeedsAName()
{
    kelva::test::WindowFixture fx;
    auto &window = fx.window();
    window.newFile();
    kelva::files::testing::setFileDialogAnswer([] { return QStringList(); });
    window.codeView->onCode();
    kelva::files::testing::setFileDialogAnswer({});

    QCOMPARE(window.mainStatusBar()->currentMessage(),
             QStringLiteral("Dosya adı olmadan kullanılmayan kod bulunamıyor!"));
    QVERIFY(!window.tabs()->textPad->debugging());
    QVERIFY(!window.tabs()->textPad->filename());
}

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
