/*
 * Drives a whole chat panel through its widgets and public methods and checks the outcome:
 * transcript, option buttons, input geometry, chat log, sounds and opened help pages. Each test
 * and data row starts from a new fixture, and with it a new panel, knowledge base and program
 * folder. The conversation tests send a text and then compare what changed; the fixture's pauses
 * run through at once, so the answer is there when send returns. Pop-ups block their caller, so
 * what happens inside them has to be queued before they are opened.
 */
#include "chatbot/chatbot_engine.h"
#include "chatpanel/chatlog.h"
#include "panelfixture.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace kelva::chatpanel;
using kelva::test::PanelFixture;

namespace {

const QString ShortReply =
    QStringLiteral("Öğrenmek istediğiniz konuyu daha detaylı yazabilir misiniz?");

// Runs `action` on the pop-up once it is open, then lets it close.
void whenOpen(std::function<QDialog *()> popup, std::function<void(QDialog *)> action)
{
    // The timer fires inside the pop-up's own event loop, so whenOpen must be called before the
    // blocking call that opens it. Both functions are copied, as whenOpen returns before they run.
    // A pop-up still open after the action is closed, or the blocked caller would not get on.
    QTimer::singleShot(0, [popup, action] {
        QDialog *dialog = popup();
        QVERIFY(dialog);
        action(dialog);
        if (dialog->isVisible())
            dialog->close();
    });
}

} // namespace

class TestChatPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newPanel();
    void inputAreaGeometry_data();
    void inputAreaGeometry();
    void foldingShowsThePicture();
    void emptyReturnLogsThePreviousAnswer();
    void shortInput_data();
    void shortInput();
    void knownShortWordIsAnswered_data();
    void knownShortWordIsAnswered();
    void dialogOptionsShortestFirst();
    void unknownQuestionGoesToTheEngine();
    void longOptionIsAWrappedTallButton();
    void optionWalksTheDialog();
    void optionWithTextInTheLineGetsTheShortReply();
    void failedBalloonLeavesNoLiveOptions();
    void learnerBalloons_data();
    void learnerBalloons();
    void robotMarkupPasses();
    void soundForEveryRobotTextButTheStartMessage();
    void helpLinks_data();
    void helpLinks();
    void clearPopup_data();
    void clearPopup();
    void emojiPopup_data();
    void emojiPopup();
    void emojiClicksAppend();
    void missingSettingsDegrade();
    void fontFollowsTheSettingsFile_data();
    void fontFollowsTheSettingsFile();

private:
    std::unique_ptr<PanelFixture> f;
};

void TestChatPanel::init()
{
    f = std::make_unique<PanelFixture>();
}

void TestChatPanel::cleanup()
{
    f.reset();
}

void TestChatPanel::newPanel()
{
    UcChatBotView &p = f->panel();
    QCOMPARE(f->transcript().count(QStringLiteral("Nasıl yardımcı olabilirim?")), 1);
    QCOMPARE(p.lineEdit_sendMessage->text(), QString());
    QCOMPARE(p.lineEdit_sendMessage->placeholderText(), QStringLiteral("Bir mesaj giriniz..."));
    QVERIFY(p.lineEdit_sendMessage->isEnabled() && p.pushButton_smile->isEnabled()
            && p.pushButton_trush->isEnabled());
    // isHidden reports an explicit hide; isVisible would be false for any child of a panel that
    // has not been shown.
    QVERIFY(p.frame_userButton->isHidden());
    QCOMPARE(p.parentHeight, 70);
    QVERIFY(f->tones.played.isEmpty());
    QVERIFY(
        f->folder().read("Log/chat.log").endsWith("-> Ro-Bot   : Nasil yardimci olabilirim?\n"));
}

// An option row 69 high takes the area from 70 to 139 and pushes each child down by the same 69:
// the line from 5 to 74, the smiley from 3 to 72, the trash from 14 to 83. Going to the base
// height also empties errorButtons.
void TestChatPanel::inputAreaGeometry_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("optionHeight");
    QTest::addColumn<int>("lineY");
    QTest::addColumn<int>("smileY");
    QTest::addColumn<int>("trashY");
    QTest::addColumn<bool>("mapKept");
    QTest::newRow("base") << 70 << 0 << 5 << 3 << 14 << false;
    QTest::newRow("one row") << 139 << 69 << 74 << 72 << 83 << true;
}

void TestChatPanel::inputAreaGeometry()
{
    QFETCH(int, height);
    QFETCH(int, optionHeight);
    QFETCH(int, lineY);
    QFETCH(int, smileY);
    QFETCH(int, trashY);
    QFETCH(bool, mapKept);
    UcChatBotView &p = f->panel();
    QPushButton button;
    p.errorButtons.insert(0, &button);
    // The fraction has to be cut off: 70.7 must give 70, where rounding would give 71.
    p.resizeObjects(height + 0.7);
    QCOMPARE(p.frame_userButton->height(), optionHeight);
    QCOMPARE(p.frame_lineEdit->height(), height);
    QCOMPARE(p.lineEdit_sendMessage->y(), lineY);
    QCOMPARE(p.pushButton_smile->y(), smileY);
    QCOMPARE(p.frame_pushButton_trush->y(), trashY);
    QCOMPARE(!p.errorButtons.isEmpty(), mapKept);
}

void TestChatPanel::foldingShowsThePicture()
{
    UcChatBotView &p = f->panel();
    QLabel picture;
    p.setRobotLabel(&picture);
    p.show();
    picture.hide();
    // closeForm toggles: it returns false when it has folded the panel and true when it has opened
    // it again.
    QVERIFY(!p.closeForm());
    QVERIFY(p.isHidden());
    QVERIFY(!picture.isHidden());
    QVERIFY(!picture.pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(p.closeForm());
    QVERIFY(p.isVisible());
    QVERIFY(!picture.isHidden()); // the caller hides it
}

// An empty Return adds no balloon, yet it writes a robot line with the last answer; the empty
// learner text gets no line. The log then holds the start message twice.
void TestChatPanel::emptyReturnLogsThePreviousAnswer()
{
    const QString before = f->transcript();
    f->send(QString());
    QCOMPARE(f->transcript(), before);
    const QList<QByteArray> log = f->folder().read("Log/chat.log").split('\n');
    QCOMPARE(log.size(), 3); // two robot lines and the final empty piece
    QVERIFY(log.at(1).endsWith("Ro-Bot   : Nasil yardimci olabilirim?"));
}

// Blanks are not taken for an empty line: they get the reply, where an empty Return gets none. The
// two emoji are four UTF-16 units but two characters, so they still count as short.
void TestChatPanel::shortInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("three letters") << "abc";
    QTest::newRow("smiley") << ":)";
    QTest::newRow("three blanks") << "   ";
    QTest::newRow("two emoji") << "😀😀";
}

void TestChatPanel::shortInput()
{
    QFETCH(QString, typed);
    f->send(typed);
    QVERIFY(f->transcript().contains(ShortReply));
    QVERIFY(f->optionTexts().isEmpty());
    QCOMPARE(f->panel().lineEdit_sendMessage->text(), QString());
}

// A short word that a question pattern takes whole is answered, not asked about.
void TestChatPanel::knownShortWordIsAnswered_data()
{
    // In "hi!" the pattern "(slm|hi)\b" covers only "hi", and the mark left over does not spoil
    // the whole match. "abc" above is just as long but matches nothing.
    QTest::addColumn<QString>("typed");
    QTest::newRow("slm") << "slm";
    QTest::newRow("hi!") << "hi!";
}

void TestChatPanel::knownShortWordIsAnswered()
{
    QFETCH(QString, typed);
    f->send(typed);
    QVERIFY(f->transcript().contains(QStringLiteral("Selam sana!")));
    QVERIFY(!f->transcript().contains(ShortReply));
}

// The keyword "renkler" starts the dialog. The script lists Kırmızı first, but options are sorted
// by length, so Mavi with 4 letters precedes Kırmızı with 7. Both fit one row, which makes the
// height 70 + 69 = 139.
void TestChatPanel::dialogOptionsShortestFirst()
{
    f->send(QStringLiteral("renkler"));
    QVERIFY(f->transcript().contains(QStringLiteral("Hangi renk?")));
    QCOMPARE(f->optionTexts(), (QStringList{"Mavi", "Kırmızı"}));
    QCOMPARE(f->panel().parentHeight, 139);
    const QByteArray log = f->folder().read("Log/chat.log");
    QVERIFY(log.contains("Kullanici: renkler.\n"));
    QVERIFY(log.endsWith("Ro-Bot   : Hangi renk?\n"));
}

void TestChatPanel::unknownQuestionGoesToTheEngine()
{
    // No keyword and no question pattern of the small knowledge base fits this text, so the
    // engine's general answer is expected.
    f->send(QStringLiteral("uzay gemisi"));
    QVERIFY(f->transcript().contains(kelva::chatbot::generalAnswer()));
    QVERIFY(!f->panel().hasPendingOptions());
    QVERIFY(f->optionTexts().isEmpty());
}

void TestChatPanel::longOptionIsAWrappedTallButton()
{
    UcChatBotView &p = f->panel();
    const QString text(40, QLatin1Char('a'));
    p.AddUserHelpButton(QStringList{text, QStringLiteral("kısa")});
    // 193 is 123 above the base of 70. One row of short options takes 69, so the long option adds
    // another 54.
    QCOMPARE(p.parentHeight, 193);
    // Lets the layout run; the button heights below are settled only after that.
    QCoreApplication::processEvents();
    const auto buttons =
        p.frame_userButton->findChildren<QPushButton *>(QStringLiteral("chatButton"));
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("kısa")); // shortest first
    QCOMPARE(buttons.at(0)->height(), 35);
    QCOMPARE(buttons.at(1)->height(), 52);
    // QPushButton does not wrap its own text, so a long option shows it in a label inside the
    // button.
    const auto *label = buttons.at(1)->findChild<QLabel *>(QStringLiteral("chatButtonLabel"));
    QVERIFY(label && label->wordWrap());
    QCOMPARE(label->text(), text);
}

void TestChatPanel::optionWalksTheDialog()
{
    f->send(QStringLiteral("renkler"));
    QVERIFY(f->clickOption(QStringLiteral("Kırmızı")));
    QVERIFY(f->transcript().contains(QStringLiteral("Kırmızı sıcak bir renktir.")));
    QCOMPARE(f->optionTexts(), (QStringList{"Başka", "Tamam"}));
    const QList<QByteArray> log = f->folder().read("Log/chat.log").split('\n');
    // The log ends with a newline, so the last piece is empty; the robot's line is second from the
    // end and the learner's, which is the option's text, third.
    QVERIFY(log.at(log.size() - 3).endsWith("Kullanici: Kirmizi."));
    QVERIFY(log.at(log.size() - 2).endsWith("Ro-Bot   : Kirmizi sicak bir renktir."));
    // "Tamam" has no answer line in the script: the dialog ends.
    QVERIFY(f->clickOption(QStringLiteral("Tamam")));
    QVERIFY(f->transcript().contains(QStringLiteral("Bitti.")));
    QVERIFY(f->optionTexts().isEmpty());
}

// Text waiting in the input line goes before the clicked option: "ab" is what gets answered, and
// being too short it draws the short reply. The dialog's options go with it.
void TestChatPanel::optionWithTextInTheLineGetsTheShortReply()
{
    f->send(QStringLiteral("renkler"));
    f->panel().lineEdit_sendMessage->setText(QStringLiteral("ab"));
    QVERIFY(f->clickOption(QStringLiteral("Mavi")));
    QVERIFY(f->transcript().contains(ShortReply));
    QVERIFY(!f->transcript().contains(QStringLiteral("Mavi serin")));
    QVERIFY(f->optionTexts().isEmpty());
}

void TestChatPanel::failedBalloonLeavesNoLiveOptions()
{
    f->send(QStringLiteral("renkler"));
    const QStringList before = f->optionTexts();
    // Without its template the robot's balloon cannot be built, so the second question fails after
    // the first has already put its buttons up.
    QVERIFY(QFile::rename(f->folder().file("Data/HtmlChatbot/ballon_robot.html"),
                          f->folder().file("Data/HtmlChatbot/moved.html")));
    f->send(QStringLiteral("renkler"));
    // The buttons stay in sight, but no question is pending: a click is ignored.
    QCOMPARE(f->optionTexts(), before);
    QVERIFY(!f->panel().hasPendingOptions());
    const QString transcript = f->transcript();
    // clickOption returns true because the button is there; the unchanged transcript is what shows
    // that the click did nothing.
    QVERIFY(f->clickOption(QStringLiteral("Mavi")));
    QCOMPARE(f->transcript(), transcript);
}

// An empty logged column means that the row does not check the log. The other rows include the
// log's own changes: Turkish letters folded, as in kalın to kalin, and a full stop added.
void TestChatPanel::learnerBalloons_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("logged"); // the learner's line of the chat log
    QTest::newRow("tag stays text") << "<b>kalın</b> yazı"
                                    << "<b>kalın</b> yazı" << QByteArray("<b>kalin</b> yazi.");
    // Only "<" is escaped: an entity the learner types is read as one.
    QTest::newRow("entity is read") << "a &lt; b olur mu"
                                    << "a < b olur mu" << QByteArray("a &lt; b olur mu.");
    QTest::newRow("quotes and apostrophes as typed")
        << "Ali'nin {\"a\":\"b\"}"
        << "Ali'nin {\"a\":\"b\"}" << QByteArray("Ali'nin {\"a\":\"b\"}.");
    QTest::newRow("braces stay") << "d = {'a': 1}"
                                 << "d = {'a': 1}" << QByteArray("d = {'a': 1}.");
    QTest::newRow("emoticon becomes emoji") << "tamam :)"
                                            << "tamam 😄" << QByteArray();
}

void TestChatPanel::learnerBalloons()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, logged);
    f->send(typed);
    QVERIFY2(f->transcript().contains(shown), qPrintable(f->transcript()));
    if (logged.isEmpty())
        return;
    const QList<QByteArray> log = f->folder().read("Log/chat.log").split('\n');
    QByteArray learner;
    // Later matches overwrite earlier ones, so the learner's last line is compared.
    for (const QByteArray &line : log)
        if (line.contains("-> Kullanici: "))
            learner = line;
    QVERIFY2(learner.endsWith("-> Kullanici: " + logged), learner.constData());
}

void TestChatPanel::robotMarkupPasses()
{
    UcChatBotView &p = f->panel();
    // The call returns the balloon without showing it, so the test appends it. The link must keep
    // its "%23", which HelpLinkClicked turns into "#" later, while the quoted "<" has to show as
    // typed.
    const auto balloon = p.robotBalloonMessage(
        QStringLiteral("<a href=\"sayfa.html%23konu\">Yardım</a> ve \"<\" işareti"));
    QVERIFY(balloon);
    p.textEdit_message->append(*balloon);
    QVERIFY(p.textEdit_message->toHtml().contains(QStringLiteral("href=\"sayfa.html%23konu\"")));
    QVERIFY(f->transcript().contains(QStringLiteral("Yardım ve \"<\" işareti")));
}

void TestChatPanel::soundForEveryRobotTextButTheStartMessage()
{
    UcChatBotView &p = f->panel();
    QVERIFY(f->tones.played.isEmpty());
    // The start message is recognised by its exact text: without the question mark it sounds like
    // any other answer, with it the count stays at 1.
    p.robotBalloonMessage(QStringLiteral("Nasıl yardımcı olabilirim"));
    QCOMPARE(f->tones.played.size(), 1);
    QVERIFY(f->tones.played.first().endsWith(QStringLiteral("/Data/Sounds/notification.mp3")));
    p.robotBalloonMessage(QStringLiteral("Nasıl yardımcı olabilirim?"));
    QCOMPARE(f->tones.played.size(), 1);
}

// A "%23" in a URL belongs to the path and starts no fragment, so the panel has to turn it into
// "#" itself. An empty opened column means that no help page may open, as for a path that climbs
// out of the folder or a web address.
void TestChatPanel::helpLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");
    QTest::newRow("encoded number sign") << "degiskenler.html%23atama"
                                         << "degiskenler.html#atama";
    QTest::newRow("page without anchor") << "degiskenler.html"
                                         << "degiskenler.html";
    QTest::newRow("out of the folder") << "../../Config/kelva.ini%23x"
                                       << "";
    QTest::newRow("other scheme") << "https://example.com/a.html%23b"
                                  << "";
}

void TestChatPanel::helpLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    f->panel().HelpLinkClicked(QUrl(link));
    QCOMPARE(f->helpOpened, opened.isEmpty() ? QStringList() : QStringList{opened});
}

void TestChatPanel::clearPopup_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("clear") << "Sohbeti Sil" << true;
    QTest::newRow("cancel") << "Vazgeç" << false;
    QTest::newRow("escape") << "" << false;
}

void TestChatPanel::clearPopup()
{
    QFETCH(QString, button);
    QFETCH(bool, cleared);
    UcChatBotView &p = f->panel();
    f->send(QStringLiteral("renkler"));
    int width = 0;
    whenOpen([&p] { return p.trushWindow.data(); },
             [&](QDialog *dialog) {
                 width = dialog->width();
                 // An empty name stands for the Escape key, which must count as a cancel.
                 if (button.isEmpty()) {
                     QTest::keyClick(dialog, Qt::Key_Escape);
                     return;
                 }
                 for (QPushButton *b : dialog->findChildren<QPushButton *>())
                     if (b->text() == button)
                         b->click();
             });
    // Returns only when the pop-up has closed, so the width and the effects of the click can be
    // checked right after it. Had no pop-up opened, width would still be 0.
    p.btnTrushClicked();
    QCOMPARE(width, 300);
    QCOMPARE(f->transcript().isEmpty(), cleared);
    QCOMPARE(p.frame_userButton->isHidden(), cleared);
    QCOMPARE(p.parentHeight, cleared ? 70 : 139);
}

// The grid holds 120 buttons in rows 0 to 23, which is 5 a row; lines beyond that are dropped.
// Seven emoji fill row 0 and put two into row 1. Without the file the pop-up still opens, with an
// empty grid and so no last row.
void TestChatPanel::emojiPopup_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("lastRow");
    QTest::newRow("more than the grid") << 130 << 120 << 23;
    QTest::newRow("seven") << 7 << 7 << 1;
    QTest::newRow("missing file") << 0 << 0 << -1;
}

void TestChatPanel::emojiPopup()
{
    QFETCH(int, lines);
    QFETCH(int, buttons);
    QFETCH(int, lastRow);
    QByteArray file;
    for (int i = 0; i < lines; ++i)
        file += QByteArray::number(0x1F400 + i, 16) + "\n";
    if (lines > 0)
        f->folder().write("Data/emoji.txt", file);
    else
        QFile::remove(f->folder().file("Data/emoji.txt"));
    UcChatBotView &p = f->panel();
    // No data row expects a count of -1, so a pop-up that does not open fails the test; row keeps
    // its -1 when the grid is empty.
    int count = -1;
    int row = -1;
    whenOpen([&p] { return p.smileWindow.data(); },
             [&](QDialog *dialog) {
                 const auto found = dialog->findChildren<QPushButton *>();
                 count = found.size();
                 auto *grid = dialog->findChild<QGridLayout *>();
                 for (int i = 0; i < grid->count(); ++i) {
                     int r, c, rs, cs;
                     grid->getItemPosition(i, &r, &c, &rs, &cs);
                     row = std::max(row, r);
                 }
             });
    p.btnSmileClicked();
    QCOMPARE(count, buttons);
    QCOMPARE(row, lastRow);
}

// An emoji goes to the end of the line, with a blank before it unless the line is empty, and the
// cursor follows. Setting the cursor to 0 first shows that its position does not decide where the
// emoji lands.
void TestChatPanel::emojiClicksAppend()
{
    UcChatBotView &p = f->panel();
    p.clickeEmojiPushButton(QStringLiteral("😀"));
    p.clickeEmojiPushButton(QStringLiteral("😁"));
    QCOMPARE(p.lineEdit_sendMessage->text(), QStringLiteral("😀 😁"));
    p.lineEdit_sendMessage->setText(QStringLiteral("selam"));
    p.lineEdit_sendMessage->setCursorPosition(0);
    p.clickeEmojiPushButton(QStringLiteral("😀"));
    QCOMPARE(p.lineEdit_sendMessage->text(), QStringLiteral("selam 😀"));
    QCOMPARE(p.lineEdit_sendMessage->cursorPosition(), p.lineEdit_sendMessage->text().size());
}

void TestChatPanel::missingSettingsDegrade()
{
    QByteArray ini = f->folder().read("Config/kelva.ini");
    // Without data_directory there is no path to the emoji file, so the code list must come back
    // empty; "on" is no number, so the size falls to 10. The new panel below shows that
    // construction copes with such a file too.
    ini.replace("data_directory = Data/", "");
    ini.replace("editorsize = 10", "editorsize = on");
    f->folder().write("Config/kelva.ini", ini);
    auto panel = f->makePanel();
    QCOMPARE(panel->getfont().pointSize(), 10);
    QVERIFY(panel->get_emoji_codes().isEmpty());
}

// An empty line takes the key out of the file altogether; "on" leaves it in with a value that is
// no number. Both end in that key's default.
void TestChatPanel::fontFollowsTheSettingsFile_data()
{
    QTest::addColumn<QByteArray>("fontLine");
    QTest::addColumn<QByteArray>("sizeLine");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::newRow("both changed") << QByteArray("editor_font = DejaVu Serif")
                                  << QByteArray("editorsize = 14") << "DejaVu Serif" << 14;
    QTest::newRow("size not a whole number")
        << QByteArray("editor_font = DejaVu Serif") << QByteArray("editorsize = on")
        << "DejaVu Serif" << 10;
    QTest::newRow("no editor font")
        << QByteArray() << QByteArray("editorsize = 14") << "Segoe UI" << 14;
}

// The panel that is already open reads a change on disk at its next use; what is missing
// or broken takes the key's own default, as everywhere else.
void TestChatPanel::fontFollowsTheSettingsFile()
{
    QFETCH(QByteArray, fontLine);
    QFETCH(QByteArray, sizeLine);
    QFETCH(QString, family);
    QFETCH(int, size);
    UcChatBotView &p = f->panel();
    // Reads the font once before the change, so that a value kept from this first read would show
    // up below.
    QCOMPARE(p.getfont().family(), QStringLiteral("Segoe UI"));
    QByteArray ini = f->folder().read("Config/kelva.ini");
    ini.replace("editor_font = Segoe UI", fontLine);
    ini.replace("editorsize = 10", sizeLine);
    f->folder().write("Config/kelva.ini", ini);
    const QFont font = p.getfont();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), size);
}

// Widgets need a full QApplication, unlike the log and text tests, which run without a GUI.
QTEST_MAIN(TestChatPanel)
#include "tst_chatpanel.moc"
