// The card row of the start menu, the two recent-file lists and the exam list.

#include "widgets/cardrow.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QTextDocument>
#include <QtTest>

using kelva::widgets::CardFont;
using kelva::widgets::CardKind;
using kelva::widgets::CardRow;

Q_DECLARE_METATYPE(CardKind)

class TestCardRow : public QObject
{
    Q_OBJECT

private slots:
    void looks_data();
    void looks();
    void texts_data();
    void texts();
    void examNameElides();
    void menuPicture();
};

namespace {
const CardFont kFont{QStringLiteral("DejaVu Sans"), 10};
const QString kRecentDate = QStringLiteral("09.09.9999 00:00:00");
} // namespace

void TestCardRow::looks_data()
{
    QTest::addColumn<CardKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix"); // of the labels' object names
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("pictureMax");
    QTest::addColumn<QList<int>>("points");  // title, description, date (0: none)
    QTest::addColumn<QString>("blue");       // the title's colour, "" for the page's
    QTest::addColumn<int>("descriptionMin"); // equal to its maximum: a fixed width
    QTest::addColumn<int>("descriptionMax"); // 0: no limit and one line
    QTest::addColumn<int>("dateWidth");
    QTest::addColumn<bool>("dateWraps");

    QTest::newRow("start menu") << CardKind::StartMenu << "ucSpMenuItem"
                                << "Menu" << QSize(400, 100) << QSize(45, 45)
                                << QList<int>{14, 10, 0} << "" << 0 << 0 << 0 << false;
    QTest::newRow("start page's recent file")
        << CardKind::StartRecent << "ucSpRecentItem"
        << "Recent" << QSize(430, 110) << QSize(35, 35) << QList<int>{12, 10, 10} << "" << 0 << 245
        << 152 << false;
    QTest::newRow("recent-files popup")
        << CardKind::RecentPopup << "ucSpRecentItem"
        << "Recent" << QSize(430, 110) << QSize(35, 35) << QList<int>{15, 13, 13}
        << "color:#0070ba;" << 205 << 205 << 110 << true;
    // The times one to a line, never wrapped: the list widens to them.
    QTest::newRow("exam list") << CardKind::Exam << "ucSpExamItem"
                               << "Exam" << QSize(430, 110) << QSize(60, 65)
                               << QList<int>{15, 13, 0} << "color:#0070ba;" << 0 << 0 << 0 << false;
}

void TestCardRow::looks()
{
    QFETCH(CardKind, kind);
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(QSize, size);
    QFETCH(QSize, pictureMax);
    QFETCH(QList<int>, points);
    QFETCH(QString, blue);
    QFETCH(int, descriptionMin);
    QFETCH(int, descriptionMax);
    QFETCH(int, dateWidth);
    QFETCH(bool, dateWraps);

    CardRow row(kind, kFont);
    QCOMPARE(row.objectName(), name);
    QCOMPARE(row.size(), size);
    QCOMPARE(row.windowTitle(), QStringLiteral("Form"));
    QVERIFY(!row.mainWindow);
    // No selector: the frame, a styled panel, and the labels draw no border.
    QCOMPARE(row.styleSheet(), QStringLiteral("border: 0px solid black;"));
    QCOMPARE(row.frame->frameShape(), QFrame::StyledPanel);
    QCOMPARE(row.lbl_icon->maximumSize(), pictureMax);
    QCOMPARE(row.lbl_title->objectName(), "lblTitle" + suffix);
    QCOMPARE(row.lbl_description->objectName(), "lblDescription" + suffix);
    QCOMPARE(row.findChildren<QLabel *>().size(), dateWidth ? 4 : 3);

    QCOMPARE(row.lbl_title->font().family(), kFont.family);
    QCOMPARE(row.lbl_title->font().pointSize(), points[0]);
    QVERIFY(row.lbl_title->font().bold());
    QVERIFY(!row.lbl_title->wordWrap());
    QCOMPARE(row.lbl_title->styleSheet(), blue);
    QCOMPARE(row.lbl_description->font().pointSize(), points[1]);
    QVERIFY(!row.lbl_description->font().bold());
    QCOMPARE(row.lbl_description->minimumWidth(), descriptionMin);
    QCOMPARE(row.lbl_description->maximumWidth(),
             descriptionMax ? descriptionMax : QWIDGETSIZE_MAX);
    QCOMPARE(row.lbl_description->wordWrap(), descriptionMax > 0);
    QCOMPARE(row.lbl_description->styleSheet().isEmpty(), blue.isEmpty());
    QCOMPARE(row.lbl_date != nullptr, dateWidth > 0);
    if (row.lbl_date) {
        QCOMPARE(row.lbl_date->objectName(), QStringLiteral("lblDateRecent"));
        QCOMPARE(row.lbl_date->font().pointSize(), points[2]);
        QCOMPARE(row.lbl_date->minimumWidth(), dateWidth);
        QCOMPARE(row.lbl_date->maximumWidth(), dateWidth);
        QCOMPARE(row.lbl_date->wordWrap(), dateWraps);
        QCOMPARE(row.lbl_date->alignment(), Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    }

    // A long description never widens the row beyond its limit; it wraps onto more
    // lines instead, and each of them is given room.
    row.setValue(QStringLiteral("uzun_bir_dosya_adi_ile_yazilmis.py"),
                 QStringLiteral("/home/ogrenci/Belgeler/KelvaKutu/dersler/hafta_12/bir/iki/uc"),
                 QStringLiteral("21/12/2026 09:05:00"));
    row.adjustSize();
    if (descriptionMax) {
        QVERIFY(row.lbl_description->width() <= descriptionMax);
        QVERIFY(row.lbl_description->heightForWidth(row.width())
                >= row.lbl_description->heightForWidth(descriptionMax));
    }
}

void TestCardRow::texts_data()
{
    QTest::addColumn<CardKind>("kind");
    QTest::addColumn<bool>("toolTip");
    QTest::addColumn<bool>("date");
    QTest::newRow("start menu") << CardKind::StartMenu << false << false;
    QTest::newRow("start page's recent file") << CardKind::StartRecent << true << true;
    QTest::newRow("recent-files popup") << CardKind::RecentPopup << true << true;
    QTest::newRow("exam list") << CardKind::Exam << true << false;
}

// Placeholders until setValue; then the texts as they are, never read as markup (file
// names and exam records come from outside), the description also as its tooltip.
void TestCardRow::texts()
{
    QFETCH(CardKind, kind);
    QFETCH(bool, toolTip);
    QFETCH(bool, date);
    CardRow row(kind, kFont);
    QCOMPARE(row.lbl_title->text(), QStringLiteral("Title"));
    QCOMPARE(row.lbl_description->text(), QStringLiteral("Desc"));
    if (date)
        QCOMPARE(row.lbl_date->text(), kRecentDate);

    const QString name = QStringLiteral("<b>x</b><img src=/dev/zero>.py");
    const QString description =
        QStringLiteral("/home/öğrenci/<i>ders</i>  iki boşluk\nikinci satır");
    row.setValue(name, description, QStringLiteral("21/12/2026 09:05:00"));
    QCOMPARE(row.lbl_title->text(), name);
    QCOMPARE(row.lbl_description->text(), description);
    for (QLabel *label : row.findChildren<QLabel *>())
        QVERIFY2(label == row.lbl_icon || label->textFormat() == Qt::PlainText,
                 qPrintable(label->objectName()));
    if (date)
        QCOMPARE(row.lbl_date->text(), QStringLiteral("21/12/2026 09:05:00"));
    if (toolTip) {
        QTextDocument shown;
        shown.setHtml(row.lbl_description->toolTip());
        QCOMPARE(shown.toPlainText(), description);
    } else {
        QVERIFY(row.lbl_description->toolTip().isEmpty());
    }
    // The picture stays whatever the third text is, except on the menu.
    if (kind != CardKind::StartMenu)
        QVERIFY(!row.lbl_icon->pixmap(Qt::ReturnByValue).isNull());

    row.setValue({}, {}, {});
    QVERIFY(row.lbl_title->text().isEmpty());
    QVERIFY(row.lbl_description->toolTip().isEmpty());
}

// An exam's name is shown whole where the row is wide enough; where it is not, it ends in
// "…" and the whole name is its tooltip.
void TestCardRow::examNameElides()
{
    const QString name = QStringLiteral("Döngüler ve Koşullar: Dönem Sonu Uygulama Sınavı");
    CardRow row(CardKind::Exam, kFont);
    row.setValue(name, QStringLiteral("Sınav Süresi     :40 dk"), QString());
    row.resize(row.sizeHint());
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QTRY_COMPARE(row.lbl_title->text(), name);
    QVERIFY(row.lbl_title->toolTip().isEmpty());

    row.resize(row.sizeHint().width() / 2, row.height());
    QTRY_VERIFY(row.lbl_title->text().endsWith(QChar(0x2026)));
    QVERIFY(name.startsWith(row.lbl_title->text().chopped(1)));
    QCOMPARE(row.lbl_title->toolTip(), name);
    QVERIFY(row.lbl_title->fontMetrics().horizontalAdvance(row.lbl_title->text())
            <= row.lbl_title->width());
}

// The menu's picture comes with its texts: a resource path, shown scaled into its cell;
// a path that names no picture leaves the cell empty.
void TestCardRow::menuPicture()
{
    CardRow item(CardKind::StartMenu, kFont);
    QCOMPARE(item.lbl_icon->text(), QStringLiteral("icon"));
    QVERIFY(item.lbl_icon->pixmap(Qt::ReturnByValue).isNull());
    item.setValue("Yardım", "Kelva Yardım", ":/icon/images/no-such-picture.png");
    QVERIFY(item.lbl_icon->text().isEmpty());
    QVERIFY(item.lbl_icon->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(item.lbl_title->text(), QStringLiteral("Yardım"));
    item.setValue("Yardım", "Kelva Yardım", ":/icon/images/help.png");
    QVERIFY(!item.lbl_icon->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(item.lbl_icon->hasScaledContents());
}

QTEST_MAIN(TestCardRow)
#include "tst_cardrow.moc"
