#include "files/filestest.h"
#include "settings/settingsdialog.h"
#include "settingstest.h"
#include "support/fixturesettings.h"

#include <QApplication>
#include <QFontDialog>
#include <QLabel>
#include <QtTest>

using kelva::settings::SettingsDialog;
using namespace kelva::test;

// At exactly 120 logical DPI the form and the interface font chooser use the stored
// interface size less 2; the boxes and the code font chooser keep the stored sizes.
class TestDpi120 : public QObject
{
    Q_OBJECT

private slots:
    void formAndChoosersAtDpi120()
    {
        ProgramFolder folder;
        store("Size", "editorsize", "12");
        kelva::test::FixtureSettings settings;
        QWidget window;
        SettingsDialog dialog(&window, nullptr, settings);
        QCOMPARE(dialog.logicalDpiX(), 120);
        QCOMPARE(dialog.fontSize, 10);
        QCOMPARE(dialog.editorSizeBox->text(), QString("12"));
        for (QLabel *label : dialog.findChildren<QLabel *>())
            QCOMPARE(label->font().pointSize(), 10);

        for (FontBoxCase row :
             {FontBoxCase{dialog.editorBox, 10}, FontBoxCase{dialog.codeBox, 16}}) {
            int startSize = 0;
            answerBox("Tamam");
            kelva::widgets::testing::onNextModal([&](QWidget *) {
                kelva::widgets::testing::onNextModal([&](QWidget *w) {
                    if (auto *chooser = qobject_cast<QFontDialog *>(w)) {
                        startSize = chooser->currentFont().pointSize();
                        chooser->reject();
                    }
                });
            });
            QTest::mousePress(row.box, Qt::LeftButton);
            QCOMPARE(startSize, row.startSize);
        }
    }

private:
    struct FontBoxCase
    {
        QWidget *box;
        int startSize;
    };
};

int main(int argc, char **argv)
{
    // Read by the X platform when the application starts.
    qputenv("QT_FONT_DPI", "120");
    QApplication app(argc, argv);
    TestDpi120 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dpi120_display.moc"
