// The chat's input line keeps the keyboard in a real, active window: after every answer,
// with option buttons or without, what the learner types next lands in it, and nothing
// typed while the robot answers is lost.
#include "chatpanel/paneltexts.h"
#include "panelfixture.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include <Qsci/qsciscintilla.h>

using kelva::chatpanel::UcChatBotView;
using kelva::test::PanelFixture;

namespace {

kelva::run::Diagnostic runError()
{
    kelva::run::Diagnostic d;
    d.severity = kelva::core::Severity::RuntimeError;
    d.message = QStringLiteral("NameError: name 'prnt' is not defined");
    d.range.start.line = 1;
    d.rule = QStringLiteral(" ");
    return d;
}

// The keyboard's keys, to whatever has the focus.
void type(const QString &text)
{
    // Sending keys to the focused widget, not to the input line by name, is what makes a lost
    // focus visible. Without an active window there is no such widget and the check fails.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClicks(focused, text);
}

} // namespace

class TestInputFocus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void inputKeepsTheKeyboard_data();
    void inputKeepsTheKeyboard();
    void answerToARunLeavesTheEditorTheKeyboard();
    void typedWhileTheRobotAnswersIsKept();

private:
    void sendTyped(const QString &text);
    bool clickOption(const QString &text);
    UcChatBotView &panel() { return f->panel(); }

    // Owns the panel, although the panel is a child of the window while a test runs; cleanup
    // undoes that before either is destroyed.
    std::unique_ptr<PanelFixture> f;
    std::unique_ptr<QWidget> window;
    QLineEdit *elsewhere = nullptr; // stands in for the editor beside the panel
};

void TestInputFocus::init()
{
    f = std::make_unique<PanelFixture>();
    window = std::make_unique<QWidget>();
    auto *row = new QHBoxLayout(window.get());
    elsewhere = new QLineEdit(window.get());
    row->addWidget(elsewhere);
    // Adding the panel to the layout makes the window its parent.
    row->addWidget(&panel());
    window->resize(800, 700);
    window->show();
    window->activateWindow();
    // Qt reports a focus widget only while one of the program's windows is active, so the focus
    // checks mean nothing before this wait is over.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    panel().lineEdit_sendMessage->setFocus();
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel().lineEdit_sendMessage));
}

void TestInputFocus::cleanup()
{
    panel().setParent(nullptr); // the fixture owns it
    // Deleting a widget deletes its children. Had the panel not been taken out first, it would go
    // with the window and the fixture would then hold a dangling pointer.
    window.reset();
    f.reset();
}

void TestInputFocus::sendTyped(const QString &text)
{
    type(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Carries out pending deleteLater calls now. Otherwise buttons on their way out could still be
    // found by clickOption or still hold the focus when it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TestInputFocus::clickOption(const QString &text)
{
    for (QPushButton *b :
         panel().frame_userButton->findChildren<QPushButton *>(QStringLiteral("chatButton"))) {
        // An option may show its text in a child label instead of on the button itself, so the
        // label is asked first.
        const auto *label = b->findChild<QLabel *>();
        if ((label ? label->text() : b->text()) == text && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Returns straight after the click, since the click and the deletions after it can
            // leave the remaining pointers in the list dangling.
            return true;
        }
    }
    return false;
}

void TestInputFocus::inputKeepsTheKeyboard_data()
{
    QTest::addColumn<QStringList>("steps"); // "type:…" or "click:…"; "run error", "explain"
    QTest::addColumn<QString>("answer");    // in the transcript after the last step

    QTest::newRow("typed question, answer with options")
        << QStringList{"type:renk"} << "Hangi renk?";
    QTest::newRow("option, answer with options")
        << QStringList{"type:renk", "click:Kırmızı"} << "Kırmızı sıcak bir renktir.";
    QTest::newRow("option, answer without options")
        << QStringList{"type:renk", "click:Mavi"} << "Mavi serin bir renktir.";
    QTest::newRow("typed question, plain answer") << QStringList{"type:slm"} << "Selam sana!";
    QTest::newRow("offer after a run") << QStringList{"run error"} << kelva::chatpanel::offerText();
    QTest::newRow("no on the offer") << QStringList{"run error", "click:Hayır"} << "Hayır";
    // "Evet" starts the timed explanation; the separate "explain" step then drives its timer.
    QTest::newRow("yes on the offer, then the explanation")
        << QStringList{"run error", "click:Evet", "explain"} << "prnt";
}

void TestInputFocus::inputKeepsTheKeyboard()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, answer);
    QLineEdit *input = panel().lineEdit_sendMessage;
    // Stays outside the window and is not shown, so it cannot take the focus. It is declared
    // before the loop so that it outlives every step that uses it.
    auto editor = std::make_unique<QsciScintilla>();
    editor->setText(QStringLiteral("x = 1\nprnt(x)\n"));

    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("type:"))) {
            // Cuts off the five characters of "type:", so "type:renk" types renk; "click:" below
            // has six.
            sendTyped(step.mid(5));
        } else if (step.startsWith(QLatin1String("click:"))) {
            QVERIFY2(clickOption(step.mid(6)), qPrintable(step));
        } else if (step == QLatin1String("run error")) {
            QVERIFY(
                panel().RunErrorMessage({runError()}, editor->text().split('\n'), editor.get()));
        } else if (step == QLatin1String("explain")) {
            // Waits for the timer to start, then calls its slot three times by hand instead of
            // sitting through the real intervals.
            QTRY_VERIFY_WITH_TIMEOUT(panel().robottimer->isActive(), 1000);
            for (int i = 0; i < 3; ++i)
                panel().timerTimeout();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checked after each step, so a focus lost midway is not hidden by a later step that
        // brings it back.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(input));
    }
    QVERIFY2(f->transcript().contains(answer), qPrintable(f->transcript()));

    type(QStringLiteral("sonra"));
    // An exact match shows two things: the keys arrived here, and sending had emptied the line of
    // earlier text.
    QCOMPARE(input->text(), QStringLiteral("sonra"));
}

void TestInputFocus::answerToARunLeavesTheEditorTheKeyboard()
{
    // The learner is in the editor when the run fails: the offer does not take the keys.
    elsewhere->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(elsewhere));
    QsciScintilla editor;
    // The fixture's init left the focus in the chat input, so the move to the other field above is
    // what sets this case apart.
    QVERIFY(panel().RunErrorMessage({runError()}, {"prnt(x)"}, &editor));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f->transcript().contains(kelva::chatpanel::offerText()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(elsewhere));
}

void TestInputFocus::typedWhileTheRobotAnswersIsKept()
{
    // The robot answers after a pause; the learner goes on typing meanwhile.
    f->holdPauses = true;
    QLineEdit *input = panel().lineEdit_sendMessage;
    // With the pauses held, the answer to this message is still outstanding while the next words
    // are typed.
    sendTyped(QStringLiteral("slm"));
    type(QStringLiteral("bir de"));
    QsciScintilla editor;
    // A second reply, the offer after a run, now joins the first in waiting, and typing goes on
    // after it too.
    QVERIFY(panel().RunErrorMessage({runError()}, {"prnt(x)"}, &editor));
    type(QStringLiteral(" bu"));
    while (!f->heldPauses.empty()) {
        // The step is copied and taken off the list before it runs, because it may append further
        // pauses and so move the list's storage. The loop ends when no step has added another.
        const auto step = f->heldPauses.front();
        f->heldPauses.erase(f->heldPauses.begin());
        step();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f->transcript().contains(QStringLiteral("Selam sana!")));
    QVERIFY(f->transcript().contains(kelva::chatpanel::offerText()));
    // "bir de" and " bu" were typed on either side of the run error and must stand together,
    // untouched by both replies.
    QCOMPARE(input->text(), QStringLiteral("bir de bu"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(input));
    // The next Return sends it.
    QTest::keyClick(input, Qt::Key_Return);
    // Sending can hold new pauses, so they are run off in the same way before the transcript is
    // read.
    while (!f->heldPauses.empty()) {
        const auto step = f->heldPauses.front();
        f->heldPauses.erase(f->heldPauses.begin());
        step();
    }
    QVERIFY(f->transcript().contains(QStringLiteral("bir de bu")));
    // The text has moved to the transcript and is no longer in the line, so it cannot be sent
    // twice.
    QCOMPARE(input->text(), QString());
}

// Builds a full QApplication, which widgets and keyboard focus need.
QTEST_MAIN(TestInputFocus)
#include "tst_inputfocus_display.moc"
