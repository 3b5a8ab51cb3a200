/*
 * Checks that Qt's own dialog, menu and button texts come out translated once
 * installQtTranslations() has run, and that turkishFontStyle() turns English font style names into
 * Turkish. The translations are installed once for the whole run, and the text and button tests
 * rely on that; the font style test calls its function directly.
 */
#include "core/fontstyle.h"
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
        // A neutral locale, so that the Turkish texts cannot be owed to the system's language.
        qputenv("LANG", "C");
        QVERIFY(kelva::widgets::installQtTranslations(*qApp));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("font dialog: strikeout") << "QFontDialog"
                                                << "Stri&keout";
        QTest::newRow("font dialog: size") << "QFontDialog"
                                           << "&Size";
        QTest::newRow("file dialog: file name") << "QFileDialog"
                                                << "File &name:";
        QTest::newRow("text box menu: paste") << "QLineEdit"
                                              << "&Paste";
    }
    void texts()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        // translate() returns the source text itself when it finds no translation, so an unchanged
        // string means a missing entry. The & marks are part of the lookup key and must match Qt's
        // source exactly.
        const QString shown = QCoreApplication::translate(qPrintable(context), qPrintable(english));
        QVERIFY2(shown != english, qPrintable(shown));
    }

    // The fonts name their styles in English; the chooser shows them in Turkish.
    void fontStyles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bold oblique") << "Bold Oblique"
                                      << "Kalın Eğik";
        QTest::newRow("condensed bold oblique") << "Condensed Bold Oblique"
                                                << "Dar Kalın Eğik";
        QTest::newRow("book") << "Book"
                              << "Normal";
        // One English word may become two: the joined spelling must be recognised as a whole.
        QTest::newRow("extra light") << "ExtraLight"
                                     << "Çok İnce";
        QTest::newRow("italic") << "Italic"
                                << "İtalik";
        // Words are translated one at a time, so an unknown one stays as it is beside its
        // translated neighbour.
        QTest::newRow("unknown word kept") << "Bold Retina"
                                           << "Kalın Retina";
        QTest::newRow("none") << ""
                              << "";
    }
    void fontStyles()
    {
        QFETCH(QString, style);
        QTEST(kelva::core::turkishFontStyle(style), "shown");
    }

    void standardButtons()
    {
        // Built after initTestCase(), so its standard buttons pick up the installed texts.
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("İptal"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "tst_qttranslations.moc"
