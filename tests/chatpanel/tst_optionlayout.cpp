/*
 * Checks how a list of button texts is split into rows and what input area height results. Each
 * table row gives the texts, the expected rows as indices into them, and the height, which rows()
 * compares with the result of layoutOptions. The heights follow one sum: 105, plus 34 for a short
 * row or 54 for a long one, so a short and a long row give 193.
 */
#include "chatpanel/optionlayout.h"

#include <QtTest>

using namespace kelva::chatpanel;

using Rows = QVector<QVector<int>>;
Q_DECLARE_METATYPE(Rows)

namespace {

QString letters(int n, QChar ch = QLatin1Char('a'))
{
    return QString(n, ch);
}

} // namespace

class TestOptionLayout : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
};

void TestOptionLayout::rows_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("height");
    // No options still give one empty row, so the height is that of a single row, 139.
    QTest::newRow("empty set") << QStringList{} << Rows{{}} << 139;
    QTest::newRow("yes no") << QStringList{"Evet", "Hayır"} << Rows{{0, 1}} << 139;
    QTest::newRow("three a row") << QStringList{letters(3), letters(4), letters(5), letters(6)}
                                 << Rows{{0, 1, 2}, {3}} << 173;
    // 10 + 12 = 22 letters share a row; 20 more would make 42, so the third opens the next.
    QTest::newRow("letter budget")
        << QStringList{letters(10), letters(12), letters(20)} << Rows{{0, 1}, {2}} << 173;
    QTest::newRow("fix pair") << QStringList{"Düzelt", "Düzeltme"} << Rows{{0, 1}} << 139;
    // "Düzelt" starts a new row here although it would fit, which keeps it beside "Düzeltme".
    QTest::newRow("fix opens a row")
        << QStringList{"Evet", "Düzelt", "Düzeltme"} << Rows{{0}, {1, 2}} << 173;
    QTest::newRow("decline joins a full row")
        << QStringList{letters(3), letters(3), letters(3), "Düzeltme"} << Rows{{0, 1, 2, 3}} << 139;
    QTest::newRow("one long") << QStringList{letters(40)} << Rows{{0}} << 159;
    QTest::newRow("two long") << QStringList{letters(40), letters(45)} << Rows{{0}, {1}} << 213;
    QTest::newRow("37 is short") << QStringList{letters(37)} << Rows{{0}} << 139;
    QTest::newRow("38 is long") << QStringList{letters(38)} << Rows{{0}} << 159;
    QTest::newRow("short then long")
        << QStringList{letters(5), letters(40)} << Rows{{0}, {1}} << 193;
    // Turkish letters are one letter each: 3 x 12 = 36 fits one row.
    QTest::newRow("Turkish letters")
        << QStringList{letters(12, QChar(0x131)), letters(12, QChar(0x15F)),
                       letters(12, QChar(0x11F))}
        << Rows{{0, 1, 2}} << 139;
}

void TestOptionLayout::rows()
{
    QFETCH(QStringList, texts);
    QFETCH(Rows, rows);
    QFETCH(int, height);
    const OptionLayout layout = layoutOptions(texts);
    QCOMPARE(layout.rows, rows);
    QCOMPARE(layout.inputAreaHeight(), height);
}

QTEST_GUILESS_MAIN(TestOptionLayout)
#include "tst_optionlayout.moc"
