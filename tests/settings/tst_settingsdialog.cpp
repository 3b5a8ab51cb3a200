/*
 * Runs the settings dialog against a scratch program folder and checks both what the form shows
 * and what reaches the settings file. A test stores odd or shipped values first, opens the dialog,
 * works its widgets or calls its slots, then compares single stored values or the whole file byte
 * for byte. Boxes are modal and block the call that opens them, so each test arms its answers
 * before the press or call that leads to them. Failed writes are provoked by renaming a section in
 * the file while the dialog is already open.
 */
#include "config/detectos.h"
#include "files/filestest.h"
#include "settings/settingsdialog.h"
#include "settingstest.h"
#include "support/fixturesettings.h"
#include "support/turkishcheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using kelva::settings::FontBox;
using kelva::settings::SettingsDialog;
using namespace kelva::test;

namespace {
// Stands between path and version in an interpreter entry. With both of them empty the entry is
// this text alone.
const QString kSep = QStringLiteral("   Sürüm: ");

// Goes by the exact caption, so a changed caption makes this return null.
QPushButton *okButton(QWidget *dialog)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("TAMAM"))
            return b;
    return nullptr;
}

// Answers the hint box, then hands the font chooser to `chooser`.
void answerHintThen(QString *hint, std::function<void(QFontDialog *)> chooser)
{
    // This answer and the outer callback below wait for the same box, the hint. Only once the hint
    // is up is the inner callback armed, so it gets the box after it, the font chooser. Arming
    // both at the start would hand the hint to the inner one.
    answerBox("Tamam", hint);
    // Captured by value at both levels, because this function has returned long before either
    // callback runs. Whatever `hint` and the caller's own captures point to must live until the
    // chooser closes.
    kelva::widgets::testing::onNextModal([chooser](QWidget *) {
        kelva::widgets::testing::onNextModal([chooser](QWidget *w) {
            if (auto *dialog = qobject_cast<QFontDialog *>(w))
                chooser(dialog);
            else
                qWarning("the font chooser did not follow the hint");
        });
    });
}
} // namespace

// Qt Test runs init and cleanup around every data row, so each row starts with a new folder,
// service and window, and no stored value leaks into the next one.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<kelva::test::FixtureSettings> m_settings;
    std::unique_ptr<OpenerWindow> m_window;

    // The form is filled while the dialog is constructed, so a test stores its values before
    // calling this. The dialog is not shown here; tests that need it on screen call exec
    // themselves.
    std::unique_ptr<SettingsDialog> open()
    {
        return std::make_unique<SettingsDialog>(m_window.get(), nullptr, *m_settings);
    }

private slots:
    void init()
    {
        // The folder is made first, so the settings file is in place before the service and the
        // window exist.
        m_folder = std::make_unique<ProgramFolder>();
        m_settings = std::make_unique<kelva::test::FixtureSettings>();
        m_window = std::make_unique<OpenerWindow>();
        // Away from the middle of the screen, so that a dialog centred on its opener would miss
        // the position expected in windowIsFixedAndCentred.
        m_window->move(10, 20);
    }
    void cleanup()
    {
        // The reverse of init. A dialog is a local of its test and is gone by now, so it never
        // outlives the window or the service it was given.
        m_window.reset();
        m_settings.reset();
        m_folder.reset();
    }

    void windowIsFixedAndCentred()
    {
        auto dialog = open();
        QCOMPARE(dialog->windowTitle(), QString("Editör Ayarları"));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        // Fixed, 640 x 420 or wider where the captions need more in this machine's font.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        // The height does not depend on the font, which gives y = (600 - 420) / 2 = 90 below. The
        // width may grow, so x is worked out from the real width: 80 when it is 640.
        QCOMPARE(dialog->minimumHeight(), 420);
        QVERIFY(dialog->minimumWidth() >= 640);
        // The offscreen screen is 800 x 600.
        QCOMPARE(dialog->pos(), QPoint((800 - dialog->minimumWidth()) / 2, 90));
        // The shipped interface size, taken over unreduced at this screen's DPI.
        QCOMPARE(dialog->fontSize, 10);
        QCOMPARE(dialog->mainWindow(), m_window.get());
    }

    // Opening shows what the program uses and writes nothing, whatever the file holds: a
    // switch is on exactly for "True", and a size or tab width that is no whole number
    // shows the key's default.
    void formShowsStoredValuesAndWritesNothing_data()
    {
        // switchText goes into all three switches at once; tab is the raw text in the file and
        // shownTab the number the box makes of it.
        QTest::addColumn<QString>("switchText");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("shownTab");
        QTest::newRow("False") << "False" << false << "6" << 6;
        // A whole number outside the box's range shows as the nearest end: 12 as 10 here, and 1 as
        // 2 in the next row.
        QTest::newRow("True") << "True" << true << "12" << 10;
        QTest::newRow("empty") << "" << false << "1" << 2;
        // The two rules differ in strictness: "true" does not count as "True", yet the blank
        // before the 4 does no harm to the number.
        QTest::newRow("lower-case true") << "true" << false << " 4" << 4;
        // 6.5 is neither cut nor rounded; the 6 shown is the default for the key.
        QTest::newRow("fractional tab") << "True" << true << "6.5" << 6;
    }
    void formShowsStoredValuesAndWritesNothing()
    {
        QFETCH(QString, switchText);
        QFETCH(bool, checked);
        QFETCH(QString, tab);
        QFETCH(int, shownTab);
        store("ChatbotStatus", "chatbotstatus", switchText);
        store("Logging", "logging", switchText);
        store("ExamLogging", "examlogging", switchText);
        store("Tab", "tab", tab);
        // "15.5" is no whole number, so the code size box falls back to 16. "012" is one and shows
        // as 12, without its leading zero.
        store("Size", "size", "15.5");
        store("Size", "editorsize", "012");
        // Taken after the last store, so a difference at the end can only come from opening the
        // dialog.
        const QByteArray before = settingsFile();

        auto dialog = open();
        for (QCheckBox *box : {dialog->chatbotStatus, dialog->loggingCase, dialog->checkExam}) {
            QCOMPARE(box->checkState(), checked ? Qt::Checked : Qt::Unchecked);
            // A third state would have no counterpart among the stored texts "True" and "False".
            QVERIFY(!box->isTristate());
        }
        QCOMPARE(dialog->tabWidthBox->value(), shownTab);
        QCOMPARE(dialog->codeSizeBox->text(), QString("16"));
        QCOMPARE(dialog->editorSizeBox->text(), QString("12"));
        QCOMPARE(dialog->editorBox->text(), QString("Segoe UI"));
        QCOMPARE(dialog->codeBox->text(), QString("Consolas"));
        QVERIFY(dialog->editorBox->isReadOnly());
        QCOMPARE(settingsFile(), before);
    }

    // The interpreter mode and the interface size follow the same rules.
    void oddModeAndSizeShowWhatTheProgramUses()
    {
        // "true" is not exactly "True", so the mode is by hand; "on" is no number, so the size is
        // the default 10, both in the box and in the form's own font.
        store("System", "automatic_selection", "true");
        store("Size", "editorsize", "on");
        auto dialog = open();
        QVERIFY(!dialog->autoSelected);
        QVERIFY(dialog->radioBtnByHand->isChecked());
        QCOMPARE(dialog->fontSize, 10);
        QCOMPARE(dialog->editorSizeBox->text(), QString("10"));
    }

    void unreadableInterpreterListKeepsDialogFromOpening()
    {
        // Only the interpreter list changes; the versions stay as shipped. The constructor then
        // has to throw, so the caller gets no half-filled dialog, and the file has to stay as it
        // was.
        store("System", "installed_pythons_exes", "/usr/bin/python3;/usr/bin/python3.11");
        const QByteArray before = settingsFile();
        QVERIFY_EXCEPTION_THROWN(open(), std::exception);
        QCOMPARE(settingsFile(), before);
    }

    // A file that lacks whole sections opens with every key's default, as the rest of the
    // program reads them.
    void missingSectionsShowTheDefaults()
    {
        // Replaces the whole file. The one key left holds the opposite of the shipped mode, so the
        // by-hand button checked at the end shows that this file was read.
        m_folder->write("Config/kelva.ini", "[System]\nautomatic_selection = False\n");
        auto dialog = open();
        QCOMPARE(dialog->editorBox->text(), QString("Segoe UI"));
        QCOMPARE(dialog->editorSizeBox->text(), QString("10"));
        QCOMPARE(dialog->codeBox->text(), QString("Consolas"));
        QCOMPARE(dialog->codeSizeBox->text(), QString("16"));
        QCOMPARE(dialog->tabWidthBox->value(), 6);
        for (QCheckBox *box : {dialog->chatbotStatus, dialog->loggingCase, dialog->checkExam})
            QCOMPARE(box->checkState(), Qt::Checked);
        QVERIFY(dialog->radioBtnByHand->isChecked());
    }

    // Interpreters and versions are two lists split at ";" and paired by position. The selected
    // entry is found by its version text, not by its path.
    void interpreterList_data()
    {
        QTest::addColumn<QString>("exes");
        QTest::addColumn<QString>("versions");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("current");
        // An empty list still splits into one empty piece, so the combo box has one entry, the
        // bare separator, and index 0 is valid.
        QTest::newRow("nothing detected") << ""
                                          << ""
                                          << " 3" << QStringList{kSep} << 0;
        // Both entries carry 3.11.2, and the later match replaces the earlier one, which gives
        // index 1.
        QTest::newRow("last matching version wins")
            << "/usr/bin/python3;/usr/local/bin/python3"
            << "3.11.2;3.11.2"
            << "3.11.2"
            << QStringList{"/usr/bin/python3" + kSep + "3.11.2",
                           "/usr/local/bin/python3" + kSep + "3.11.2"}
            << 1;
        QTest::newRow("no match keeps the first")
            << "/a/python;/b/python"
            << "3.9.2;3.11.2"
            << "3.8" << QStringList{"/a/python" + kSep + "3.9.2", "/b/python" + kSep + "3.11.2"}
            << 0;
        // The selected 3.11.2 stands second in the versions but has no interpreter beside it, so
        // it makes no entry and the current one stays at 0.
        QTest::newRow("extra versions ignored")
            << "/a/python"
            << "3.9.2;3.11.2"
            << "3.11.2" << QStringList{"/a/python" + kSep + "3.9.2"} << 0;
        // The text after the last ";" counts as an empty piece in both lists. Its empty version
        // equals the empty selection, so index 1 is current.
        QTest::newRow("trailing separator is an empty interpreter")
            << "/a/python;"
            << "3.9.2;"
            << "" << QStringList{"/a/python" + kSep + "3.9.2", kSep} << 1;
    }
    void interpreterList()
    {
        QFETCH(QString, exes);
        QFETCH(QString, versions);
        QFETCH(QString, selected);
        QFETCH(QStringList, entries);
        QFETCH(int, current);
        store("System", "installed_pythons_exes", exes);
        store("System", "installed_pythons_versions", versions);
        store("System", "selected_python_version", selected);
        auto dialog = open();
        // Gathered into one list, so that a wrong count, order or text all fail the same
        // comparison.
        QStringList shown;
        for (int i = 0; i < dialog->comboPythonVersionList->count(); ++i)
            shown << dialog->comboPythonVersionList->itemText(i);
        QCOMPARE(shown, entries);
        QCOMPARE(dialog->comboPythonVersionList->currentIndex(), current);
    }

    void interpreterModeFollowsRadioButtonsWithoutWriting()
    {
        store("System", "automatic_selection", "False");
        auto dialog = open();
        QVERIFY(!dialog->autoSelected);
        QVERIFY(dialog->radioBtnByHand->isChecked());
        QVERIFY(!dialog->radioBtnAutomatic->isChecked());
        // isHidden rather than isVisible: the dialog is never shown in this test, so isVisible
        // would be false in either mode.
        QVERIFY(!dialog->comboPythonVersionList->isHidden());
        const QByteArray before = settingsFile();

        dialog->radioBtnAutomatic->click();
        QVERIFY(dialog->autoSelected);
        QVERIFY(!dialog->radioBtnByHand->isChecked());
        QVERIFY(dialog->comboPythonVersionList->isHidden());
        dialog->radioBtnByHand->click();
        QVERIFY(!dialog->autoSelected);
        QVERIFY(!dialog->comboPythonVersionList->isHidden());
        // Unlike the three switches, the mode is kept in the dialog until "TAMAM" writes it.
        QCOMPARE(settingsFile(), before);
    }

    void switchesAreWrittenAtOnce_data()
    {
        // The box is named by text because the rows are built before a dialog exists; the test
        // turns the name into the widget.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("chatbot") << "chatbotStatus"
                                 << "ChatbotStatus"
                                 << "chatbotstatus";
        QTest::newRow("usage log") << "loggingCase"
                                   << "Logging"
                                   << "logging";
        QTest::newRow("exam log") << "checkExam"
                                  << "ExamLogging"
                                  << "examlogging";
    }
    void switchesAreWrittenAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, section);
        QFETCH(QString, key);
        auto dialog = open();
        QCheckBox *check = box == "chatbotStatus" ? dialog->chatbotStatus
                           : box == "loggingCase" ? dialog->loggingCase
                                                  : dialog->checkExam;
        // The shipped switches are on, so the first click stores "False" and the second one brings
        // back "True".
        check->click();
        QCOMPARE(stored(section, key), QString("False"));
        check->click();
        QCOMPARE(stored(section, key), QString("True"));
        // The keys are all lower case. A key spelled like its section would be a second entry
        // beside the one read back above.
        QVERIFY(!settingsFile().contains("ChatbotStatus = ")
                && !settingsFile().contains("ExamLogging = "));
    }

    void switchThatCannotBeStoredShowsWhatIsStored()
    {
        auto dialog = open();
        // The section disappears under the open dialog; its write then fails.
        QByteArray text = settingsFile();
        // Done after the dialog has read the file, so opening succeeds and only the write on the
        // click meets the missing section.
        text.replace("[Logging]", "[Unused]");
        m_folder->write("Config/kelva.ini", text);
        CapturedOutput out;
        dialog->loggingCase->click();
        // The click turned the box off and the failed write turned it on again: with the section
        // gone, the value read back is the default, which is on.
        QCOMPARE(dialog->loggingCase->checkState(), Qt::Checked);
        QVERIFY2(out.text().startsWith("logging "), qPrintable(out.text()));
    }

    void fontChooser_data()
    {
        // The rows cover size and family boxes, both mouse buttons, and both ways to leave the
        // chooser.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("accept");
        QTest::newRow("interface size box, accepted")
            << "editorSizeBox" << int(Qt::LeftButton) << true;
        QTest::newRow("code size box, right button, accepted")
            << "codeSizeBox" << int(Qt::RightButton) << true;
        QTest::newRow("interface family box, cancelled")
            << "editorBox" << int(Qt::LeftButton) << false;
        QTest::newRow("code family box, cancelled") << "codeBox" << int(Qt::LeftButton) << false;
    }
    void fontChooser()
    {
        QFETCH(QString, box);
        QFETCH(int, button);
        QFETCH(bool, accept);
        // The prefix tells the rows apart: editorBox and editorSizeBox are the interface font, the
        // other two the code font.
        const bool editor = box.startsWith("editor");
        auto dialog = open();
        FontBox *target = box == "editorSizeBox" ? dialog->editorSizeBox
                          : box == "codeSizeBox" ? dialog->codeSizeBox
                          : box == "editorBox"   ? dialog->editorBox
                                                 : dialog->codeBox;
        const QByteArray before = settingsFile();

        QString hint;
        int startSize = 0;
        QString chosenFamily;
        QString title;
        QFontDialog::FontDialogOptions options;
        // Armed before the press below. The press returns only when hint and chooser are both
        // closed, so the variables captured here are filled by the time they are compared.
        answerHintThen(&hint, [&](QFontDialog *chooser) {
            title = chooser->windowTitle();
            startSize = chooser->currentFont().pointSize();
            options = chooser->options();
            if (!accept) {
                chooser->reject();
                return;
            }
            chooser->setCurrentFont(QFont(editor ? "DejaVu Sans" : "DejaVu Sans Mono", 14));
            // Read back from the chooser instead of repeating the name asked for, so the
            // comparison holds even where the chooser settles on another family name.
            chosenFamily = chooser->currentFont().family();
            chooser->accept();
        });
        QTest::mousePress(target, Qt::MouseButton(button));
        QCOMPARE(hint, QString("<table cellpadding='2'><tr valign='middle'><td ><img "
                               "src=':icon/images/information.png'/></td><td>")
                           + dialog->mess + "</td></tr></table>");
        QCOMPARE(title, QString("Font Ayarları"));
        QCOMPARE(startSize, editor ? 10 : 16);
        QVERIFY(options.testFlag(editor ? QFontDialog::ProportionalFonts
                                        : QFontDialog::MonospacedFonts));
        // The press opened the chooser and did nothing else.
        QVERIFY(!target->hasSelectedText());
        // Cancelling must leave the file byte for byte the same and the boxes on the shipped
        // values.
        if (!accept) {
            QCOMPARE(settingsFile(), before);
            QCOMPARE(dialog->editorBox->text(), QString("Segoe UI"));
            QCOMPARE(dialog->codeSizeBox->text(), QString("16"));
            return;
        }
        QVERIFY(!chosenFamily.isEmpty());
        QCOMPARE(stored("Font", editor ? "editor_font" : "code_font"), chosenFamily);
        // The interface size is stored under "editorsize" and the code size under plain "size";
        // mixing up the two would resize the wrong text.
        QCOMPARE(stored("Size", editor ? "editorsize" : "size"), QString("14"));
        QCOMPARE((editor ? dialog->editorBox : dialog->codeBox)->text(), chosenFamily);
        QCOMPARE((editor ? dialog->editorSizeBox : dialog->codeSizeBox)->text(), QString("14"));
        // The other row is untouched.
        QCOMPARE(stored("Size", editor ? "size" : "editorsize"), QString(editor ? "16" : "10"));
    }

    // The shipped families are not on every machine. The chooser lists only fonts of its
    // row's kind and opens on the one drawn in place of the missing family, so that
    // accepting it at once (only the size changed) keeps what the learner sees: code never
    // turns proportional.
    void chooserOffersOnlyTheRowsKind_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("fixedPitch");
        // Only the size boxes are used, as a press on either box of a row opens the same chooser.
        QTest::newRow("code, shipped family missing") << "codeSizeBox" << true;
        QTest::newRow("interface, shipped family missing") << "editorSizeBox" << false;
    }
    void chooserOffersOnlyTheRowsKind()
    {
        QFETCH(QString, box);
        QFETCH(bool, fixedPitch);
        const bool editor = box == "editorSizeBox";
        // A precondition on the machine: with the shipped family installed there would be no
        // replacement to look at, and the rest would prove nothing.
        QVERIFY(!QFontDatabase().families().contains(editor ? "Segoe UI" : "Consolas"));
        auto dialog = open();

        QString hint;
        QStringList otherKind;
        QString startFamily;
        // Starts on the failing value, so a callback that never ran cannot pass the upright check
        // below.
        bool startItalic = true;
        answerHintThen(&hint, [&](QFontDialog *chooser) {
            const QFontDatabase fonts;
            const auto lists = chooser->findChildren<QListView *>();
            QVERIFY(!lists.isEmpty());
            // The first list view in the chooser is its family list. Each name in it is held
            // against the font database, and those of the wrong pitch are collected, so a failure
            // prints all of them.
            QAbstractItemModel *families = lists.first()->model();
            for (int row = 0; row < families->rowCount(); ++row) {
                const QString family = families->index(row, 0).data().toString();
                if (fonts.isFixedPitch(family) != fixedPitch)
                    otherKind << family;
            }
            startFamily = chooser->currentFont().family();
            startItalic = chooser->currentFont().italic();
            // Accepts without touching anything, so the family stored is the one the chooser
            // opened on.
            chooser->accept();
        });
        QTest::mousePress(editor ? dialog->editorSizeBox : dialog->codeSizeBox, Qt::LeftButton);
        QVERIFY2(otherKind.isEmpty(), qPrintable(otherKind.join(", ")));
        // It opens on the font the editor draws in place of the missing one, upright.
        QFont drawn(editor ? "Segoe UI" : "Consolas");
        // The family is missing, so the pitch is the hint that steers Qt's font matching. Without
        // it the code row could resolve to a proportional font and the expected name would be
        // wrong.
        drawn.setFixedPitch(fixedPitch);
        QCOMPARE(startFamily, QFontInfo(drawn).family());
        QVERIFY(!startItalic);
        QCOMPARE(QFontDatabase().isFixedPitch(startFamily), fixedPitch);
        // Checks what was written, not just what was offered: the stored family has to keep its
        // row's pitch too.
        const QString kept = stored("Font", editor ? "editor_font" : "code_font");
        QCOMPARE(QFontDatabase().isFixedPitch(kept), fixedPitch);
    }

    void chosenSizeRoundsHalvesToEven_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("whole");
        // A half goes to the even neighbour: 10.5 to 10 and 11.5 to 12. Plain rounding up would
        // make 10.5 an 11, and cutting off would make 11.5 an 11.
        QTest::newRow("10.5") << 10.5 << 10;
        QTest::newRow("11.5") << 11.5 << 12;
        QTest::newRow("12") << 12.0 << 12;
        QTest::newRow("12.6") << 12.6 << 13;
    }
    void chosenSizeRoundsHalvesToEven()
    {
        QFETCH(double, size);
        QFETCH(int, whole);
        QCOMPARE(kelva::settings::roundedPointSize(size), whole);
    }

    // The size cannot be stored: the family stays stored, the boxes keep their texts.
    void editorFontFailureIsPrintedAndDialogStays()
    {
        auto dialog = open();
        QString hint;
        // The family is written before the size. With [Size] renamed, the first write succeeds and
        // the second fails, which leaves the half-done state checked below.
        answerHintThen(&hint, [this](QFontDialog *chooser) {
            // The section goes away while the chooser is open, after the hint box read it.
            QByteArray text = settingsFile();
            text.replace("[Size]", "[Unused]");
            m_folder->write("Config/kelva.ini", text);
            chooser->setCurrentFont(QFont("DejaVu Sans", 14));
            chooser->accept();
        });
        CapturedOutput out;
        dialog->changeEditorFont();
        QVERIFY2(out.text().startsWith("changeEditorFont "), qPrintable(out.text()));
        QCOMPARE(stored("Font", "editor_font"), QString("DejaVu Sans"));
        // The boxes change only after both writes, so after the failure even the family box keeps
        // its old text although the new family is in the file.
        QCOMPARE(dialog->editorBox->text(), QString("Segoe UI"));
        QCOMPARE(dialog->editorSizeBox->text(), QString("10"));
    }

    // "TAMAM": the question, then the writes whatever the answer, then the restart on "Evet".
    void okWritesChoiceAndEnds_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("windowRefuses");
        QTest::addColumn<int>("restarts");
        // Both "Evet" rows ask the window to close once, but the restart follows only if the
        // window agrees.
        QTest::newRow("Hayır") << "Hayır" << false << 0;
        QTest::newRow("Evet") << "Evet" << false << 1;
        QTest::newRow("Evet, save prompt cancelled") << "Evet" << true << 0;
    }
    void okWritesChoiceAndEnds()
    {
        QFETCH(QString, answer);
        QFETCH(bool, windowRefuses);
        QFETCH(int, restarts);
        // By-hand mode, so that the entry picked in the combo box decides what is stored.
        store("System", "automatic_selection", "False");
        store("System", "installed_pythons_exes", "/usr/bin/python3;/usr/bin/python3.9");
        store("System", "installed_pythons_versions", "3.11.2;3.9.2");
        store("System", "selected_python_version", "3.11.2");
        m_window->refuseClose = windowRefuses;
        // Takes the place of the real restart and must live until the dialog has ended, since its
        // destructor takes the hook out again.
        RestartRecorder restart;
        auto dialog = open();
        dialog->tabWidthBox->setValue(4);
        // Entry 1 pairs /usr/bin/python3.9 with 3.9.2; both halves must be stored together.
        dialog->comboPythonVersionList->setCurrentIndex(1);

        QString question;
        // exec blocks, so the press is queued and runs once the dialog's own event loop has
        // started.
        QTimer::singleShot(0, dialog.get(), [&] {
            // Armed while the dialog is the modal window, so it waits for the question.
            answerBox(answer, &question);
            QTest::mousePress(okButton(dialog.get()), Qt::LeftButton);
        });
        const int result = dialog->exec();
        QCOMPARE(result, 1);
        QVERIFY(question.contains("Şimdi yeniden başlatmak ister misiniz?"));
        QCOMPARE(stored("Tab", "tab"), QString("4"));
        QCOMPARE(stored("System", "automatic_selection"), QString("False"));
        QCOMPARE(stored("System", "selected_python_exe"), QString("/usr/bin/python3.9"));
        QCOMPARE(stored("System", "selected_python_version"), QString("3.9.2"));
        QCOMPARE(restart.count, restarts);
        // "Hayır" must not even ask the window to close, as that could bring up a save prompt.
        QCOMPARE(m_window->closeRequests, answer == "Evet" ? 1 : 0);
        if (restarts)
            QCOMPARE(restart.fileAtRestart, settingsFile());
    }

    void okInAutomaticModeDetectsInterpretersAgain()
    {
        // A python3 script that only prints a version; the detection has to find it and take
        // 3.10.12 from its output.
        FakeBin bin;
        bin.add("python3", "echo 'Python 3.10.12'");
        // Every value stored here is out of date on purpose, so the checks below pass only if
        // "TAMAM" detects and writes them anew.
        store("System", "system", "mate");
        store("System", "installed_pythons_exes", "/usr/bin/python3");
        store("System", "installed_pythons_versions", "3.11.2");
        store("System", "selected_python_version", "3.11.2");
        store("System", "selected_python_exe", "/usr/bin/python3");
        auto dialog = open();
        QVERIFY(dialog->autoSelected);
        answerBox("Hayır");
        // Called directly, without exec, so the end of the dialog is read from result().
        dialog->_okButton();
        QCOMPARE(dialog->result(), 1);
        // No restart: Run and the package manager need a desktop and an interpreter now.
        QCOMPARE(stored("System", "system"), kelva::config::detectos::osEnvironment());
        QCOMPARE(stored("System", "installed_pythons_versions"), QString("3.10.12"));
        QCOMPARE(stored("System", "installed_pythons_exes"), bin.file("python3"));
        // The list keeps the full path, while automatic mode selects the bare command name.
        QCOMPARE(stored("System", "selected_python_exe"), QString("python3"));
        QCOMPARE(stored("System", "automatic_selection"), QString("True"));
    }

    void escapeDropsTabAndInterpreterButKeepsSwitches()
    {
        auto dialog = open();
        dialog->loggingCase->click();
        // The switch has been written by now and the later changes have not, so this is the state
        // the file must still have after Escape.
        const QByteArray afterSwitch = settingsFile();
        dialog->tabWidthBox->setValue(3);
        dialog->radioBtnByHand->click();
        // The dialog itself is the next modal window, so this has to be armed before exec.
        kelva::widgets::testing::escapeNextModal();
        QCOMPARE(dialog->exec(), 0);
        QCOMPARE(settingsFile(), afterSwitch);
        QCOMPARE(stored("Logging", "logging"), QString("False"));
        QCOMPARE(stored("Tab", "tab"), QString("6"));
    }

    void okThatCannotWriteKeepsDialogOpen()
    {
        RestartRecorder restart;
        auto dialog = open();
        QByteArray text = settingsFile();
        // Renamed after the dialog has opened, so the tab width has nowhere to go when "TAMAM"
        // writes.
        text.replace("[Tab]", "[Unused]");
        m_folder->write("Config/kelva.ini", text);
        answerBox("Evet");
        QString failure;
        // Waits for the question and then arms the answer for the failure box that follows it.
        kelva::widgets::testing::onNextModal([&](QWidget *) { answerBox("Tamam", &failure); });
        CapturedOutput out;
        dialog->_okButton();
        QVERIFY(failure.contains("Ayarlar kaydedilemedi"));
        QVERIFY2(kelva::test::notTurkish(failure, {"Kelva"}).isEmpty(), qPrintable(failure));
        // The question was answered "Evet", yet a failed write must stop the restart, or the
        // learner's choices would be lost with the dialog.
        QCOMPARE(restart.count, 0);
        QCOMPARE(dialog->result(), 0);
        QVERIFY(out.text().startsWith("_okButton "));
    }
};

// The test class is declared in this .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
