/*
 * Checks the message boxes from their text, fonts and style sheet to the buttons and what pressing
 * them does. Before each test init() writes a fresh program folder and opens settings on it, and
 * boxSettings() hands those to the box functions. Boxes returned to the test are inspected
 * directly. Boxes that run modally block their caller, so a test queues the answer first with
 * answerNextModal() or escapeNextModal() and then makes the call.
 */
#include "support/fixturesettings.h"
#include "support/modalanswer.h"
#include "widgets/messagebox.h"
#include "widgettestutil.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>
#include <QtTest>

using namespace kelva::widgets;
using kelva::test::ProgramFolder;

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again for each row of a table, so files
    // changed by one case never reach the next.
    void init()
    {
        // The folder and its settings file must exist before the settings object is made.
        m_folder = std::make_unique<ProgramFolder>();
        kelva::test::writeBoxSettings(*m_folder);
        m_settings = std::make_unique<kelva::test::FixtureSettings>();
    }
    void cleanup()
    {
        // Taken down in the reverse of init(): the settings go before the folder they read from.
        m_settings.reset();
        m_folder.reset();
    }

    void kindWordGivesStateAndPicture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("hasPicture");
        QTest::newRow("critical") << "critical"
                                  << "critical" << true;
        QTest::newRow("warning") << "warning"
                                 << "question" << true;
        QTest::newRow("question") << "question"
                                  << "question" << true;
        // The state is not simply the kind word: "information" gives "normal", just as "warning"
        // above gives "question".
        QTest::newRow("information") << "information"
                                     << "normal" << true;
        // An unknown word is accepted: the state falls back to "normal" and the image tag is still
        // written, here for success.png, but no such picture is found.
        QTest::newRow("other word") << "success"
                                    << "normal" << false;
    }
    void kindWordGivesStateAndPicture()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(bool, hasPicture);
        // With true as the last argument the function hands back the finished box instead of
        // running it, so nothing blocks here.
        auto box = CustomizeMessageBox_Ok(boxSettings(), "<b>Kaydedildi</b>", kind, true);
        QCOMPARE(box->property("state").toString(), state);
        QVERIFY(box->text().contains("<img src=':icon/images/" + kind + ".png'/>"));
        // Loaded by the same path the box text names, which shows whether that tag has a picture
        // behind it.
        const QPixmap picture(":icon/images/" + kind + ".png");
        QCOMPARE(!picture.isNull(), hasPicture);
        if (hasPicture)
            QCOMPARE(picture.size(), QSize(100, 99));
    }

    // Pins the markup character for character. The message goes in unescaped, so its <b> tags act
    // as formatting, and a caller with plain text containing < or & must escape it first.
    void textIsTheOneRowTable()
    {
        QCOMPARE(
            messageBoxText("Dosya <b>yok</b>", "warning"),
            QString("<table cellpadding='2'><tr valign='middle'><td ><img "
                    "src=':icon/images/warning.png'/></td><td>Dosya <b>yok</b></td></tr></table>"));
    }

    void controlBoxIsFinishedAndUnshown()
    {
        auto box = CustomizeMessageBox_Ok(boxSettings(), "Not", "information", true);
        QVERIFY(!box->isVisible());
        QVERIFY(box->windowTitle().isEmpty());
        QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(box->font().family(), QString("DejaVu Sans"));
        QCOMPARE(box->font().pointSize(), 13);
        // The sheet must arrive whole and unchanged, exactly as the file in the program folder
        // holds it.
        QCOMPARE(box->styleSheet(), QString::fromUtf8(m_folder->read("qssfiles/qmessagebox.qss")));
        const auto buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QString("Tamam"));
        QCOMPARE(buttons[0]->font().pointSize(), 13);
        QCOMPARE(buttons[0]->cursor().shape(), Qt::PointingHandCursor);
    }

    void settingsAndStyleAreReadOnEveryCall()
    {
        // The files change after init() has already made the settings object, so the new values
        // show up only if they are read during the call. A cached copy would still give DejaVu
        // Sans at 13.
        kelva::test::writeBoxSettings(*m_folder, "DejaVu Serif", "17");
        m_folder->write("qssfiles/qmessagebox.qss", "QMessageBox { background: #123456; }");
        auto box = CustomizeMessageBox_Yes_No_Cancel(boxSettings(), "Kaydedilsin mi?");
        QCOMPARE(box->font().family(), QString("DejaVu Serif"));
        QCOMPARE(box->font().pointSize(), 17);
        QCOMPARE(box->styleSheet(), QString("QMessageBox { background: #123456; }"));
    }

    // A missing or odd font setting takes the key's default: the box still shows.
    void fontSettingsMissingOrOdd_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        // The keys fall back one by one: the missing family becomes Segoe UI while the size 12
        // that is present is kept.
        QTest::newRow("no Font section")
            << QByteArray("[Size]\neditorsize = 12\n\n") << "Segoe UI" << 12;
        // A fractional size is cut to its whole part, 10.5 to 10, and does not bring in a default.
        QTest::newRow("size not whole")
            << QByteArray("[Size]\neditorsize = 10.5\n\n[Font]\neditor_font = x\n\n") << "x" << 10;
    }
    void fontSettingsMissingOrOdd()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, family);
        QFETCH(int, size);
        // Replaces the file init() wrote, so a key absent from the row is really absent.
        m_folder->write("Config/kelva.ini", settings);
        auto box = CustomizeMessageBox_Ok(boxSettings(), "Not", "critical", true);
        // The expected name goes through QFont as well, so both sides get the same treatment.
        QCOMPARE(box->font().family(), QFont(family).family());
        QCOMPARE(box->font().pointSize(), size);
    }

    void missingStyleSheetThrowsBeforeShowing()
    {
        QVERIFY(QFile::remove(m_folder->file("qssfiles/qmessagebox.qss")));
        bool ran = false;
        YesNoOptions options;
        // Both callbacks set the same flag, so the check below catches either one running.
        options.clickAccept = [&ran]() { ran = true; };
        options.clickCancel = [&ran]() { ran = true; };
        // No answer is queued in this test: the exception has to come before the box starts its
        // modal loop, or the call would wait for a button.
        QVERIFY_EXCEPTION_THROWN(CustomizeMessageBox_Yes_No(boxSettings(), "Sil?", options),
                                 std::exception);
        QVERIFY_EXCEPTION_THROWN(CustomizeMessageBox_Ok(boxSettings(), "Not", "critical", true),
                                 std::exception);
        QVERIFY(!ran);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void okRunsModallyAndReturnsNothing()
    {
        // Queued before the call, because the call does not return until the box has been
        // answered.
        testing::answerNextModal("Tamam");
        // Run this way the function returns null; only the calls with true as the last argument
        // get a box back.
        QVERIFY(!CustomizeMessageBox_Ok(boxSettings(), "Bitti", "information"));
        testing::escapeNextModal(); // Escape dismisses it like "Tamam"
        QVERIFY(!CustomizeMessageBox_Ok(boxSettings(), "Bitti", "information"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void yesNoRunsTheChosenCallback_data()
    {
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("press");    // a button text, or "Escape"
        QTest::addColumn<QString>("expected"); // "accept" or "cancel"
        QTest::newRow("first button") << "Evet"
                                      << "Hayır"
                                      << "Evet"
                                      << "accept";
        QTest::newRow("second button") << "Evet"
                                       << "Hayır"
                                       << "Hayır"
                                       << "cancel";
        // Escape counts as the second button, so dismissing the question never runs the accept
        // callback.
        QTest::newRow("escape") << "Evet"
                                << "Hayır"
                                << "Escape"
                                << "cancel";
        // The button's place decides the callback, not its text: the first one accepts whatever it
        // is called.
        QTest::newRow("retitled first") << "Tamam"
                                        << "Farklı Konuma Kaydet"
                                        << "Tamam"
                                        << "accept";
        QTest::newRow("retitled second") << "Tamam"
                                         << "Farklı Konuma Kaydet"
                                         << "Farklı Konuma Kaydet"
                                         << "cancel";
    }
    void yesNoRunsTheChosenCallback()
    {
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, press);
        QFETCH(QString, expected);
        QStringList ran;
        YesNoOptions options;
        options.clickAccept = [&ran]() { ran << "accept"; };
        options.clickCancel = [&ran]() { ran << "cancel"; };
        options.yes = yes;
        options.no = no;
        if (press == "Escape")
            testing::escapeNextModal();
        else
            testing::answerNextModal(press);
        CustomizeMessageBox_Yes_No(boxSettings(), "Devam?", options);
        // Comparing the whole list also proves that just one callback ran, and only once;
        // ["accept", "cancel"] would fail.
        QCOMPARE(ran, QStringList{expected});
    }

    void callbackFailureReachesTheCaller()
    {
        YesNoOptions options;
        // Thrown while the box call is still on the stack. It must come out of that call with its
        // type kept, and no modal box may be left behind.
        options.clickAccept = []() { throw std::runtime_error("kaydedilemedi"); };
        testing::answerNextModal("Evet");
        QVERIFY_EXCEPTION_THROWN(CustomizeMessageBox_Yes_No(boxSettings(), "Kaydet?", options),
                                 std::runtime_error);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Callbacks are optional: with default options either button simply closes the box.
    void yesNoWithoutCallbacksJustCloses()
    {
        testing::answerNextModal("Hayır");
        CustomizeMessageBox_Yes_No(boxSettings(), "Devam?");
        testing::answerNextModal("Evet");
        CustomizeMessageBox_Yes_No(boxSettings(), "Devam?");
        QVERIFY(!QApplication::activeModalWidget());
    }

    void yesNoCancelReturnsTheButton_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        // The codes are cast to int to fit the column's type and the int that exec() returns.
        QTest::newRow("Evet") << "Evet" << int(QMessageBox::Yes);
        QTest::newRow("Hayır") << "Hayır" << int(QMessageBox::No);
        QTest::newRow("Vazgeç") << "Vazgeç" << int(QMessageBox::Cancel);
        QTest::newRow("Escape") << "Escape" << int(QMessageBox::Cancel);
    }
    void yesNoCancelReturnsTheButton()
    {
        QFETCH(QString, press);
        QFETCH(int, result);
        // This variant returns the box without running it; the caller shows it with exec() and
        // reads the answer from the result.
        auto box =
            CustomizeMessageBox_Yes_No_Cancel(boxSettings(), "Değişiklikler kaydedilsin mi?");
        QVERIFY(!box->isVisible());
        QCOMPARE(box->button(QMessageBox::Yes)->cursor().shape(), Qt::PointingHandCursor);
        // Only the Yes button is given the hand; No keeps the ordinary arrow.
        QCOMPARE(box->button(QMessageBox::No)->cursor().shape(), Qt::ArrowCursor);
        if (press == "Escape")
            testing::escapeNextModal();
        else
            testing::answerNextModal(press);
        QCOMPARE(box->exec(), result);
    }

private:
    // The service the boxes are handed, reading the folder's settings file as it stands.
    const kelva::config::Settings &boxSettings() const { return **m_settings; }

    // Declared before m_settings so that, even without cleanup(), members are destroyed settings
    // first.
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<kelva::test::FixtureSettings> m_settings;
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
