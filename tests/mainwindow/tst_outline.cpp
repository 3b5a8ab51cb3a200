#include "mainwindow/codeview.h"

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

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
