#include "widgets/qttranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// Qt's own texts, as the learner meets them in its dialogs and menus, in Turkish with
// whatever language the system is set to.
class QtTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("LANG", "C");
        QVERIFY(kelva::widgets::installQtTranslations(*qApp));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("font dialog: strikeout") << "QFontDialog" << "Stri&keout";
        QTest::newRow("font dialog: size") << "QFontDialog" << "&Size";
        QTest::newRow("file dialog: file name") << "QFileDialog" << "File &name:";
        QTest::newRow("text box menu: paste") << "QLineEdit" << "&Paste";
    }
    void texts()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        const QString shown = QCoreApplication::translate(qPrintable(context), qPrintable(english));
        QVERIFY2(shown != english, qPrintable(shown));
    }

    void standardButtons()
    {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("İptal"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "tst_qttranslations.moc"
