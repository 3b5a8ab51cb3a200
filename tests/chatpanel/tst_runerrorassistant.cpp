/*
 * Drives the chat panel through a run's errors with scripted replies and a real editor: the panel
 * offers help, a yes starts a typing pause, the third timer tick shows an explanation, and
 * "Düzelt" writes the repair into the editor. init() builds a fresh panel and editor for each
 * test. The script's replies are queued before an explanation starts, because they are used up in
 * order while it is built; script->asks then tells which lines the panel asked about. Line numbers
 * are zero-based, while the headings shown to the learner count from 1.
 */
#include "chatpanel/fixsteps.h"
#include "chatpanel/paneltexts.h"
#include "panelfixture.h"
#include "run/typecheckreport.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include <Qsci/qsciscintilla.h>

using namespace kelva::chatpanel;
using kelva::run::Diagnostic;
using kelva::run::DiagnosticList;
using kelva::test::PanelFixture;

namespace {

// Builds a runtime error at a zero-based line. The default rule, a single blank, reaches the
// script unchanged; std::nullopt reaches it as "None", which typedYesWalksToTheNextError() checks.
Diagnostic record(int line, const QString &message,
                  std::optional<QString> rule = QStringLiteral(" "))
{
    Diagnostic d;
    d.severity = kelva::core::Severity::RuntimeError;
    d.message = message;
    d.range.start.line = line;
    d.rule = std::move(rule);
    return d;
}

const QString Program = QStringLiteral("x = 1\nif x == 1 :\n    prnt(x)\n");

} // namespace

class TestRunErrorAssistant : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noHelpOffered_data();
    void noHelpOffered();
    void offerOpensTheFoldedPanel();
    void noOnTheOffer();
    void yesStartsThePauseThenExplains();
    void typedYesWalksToTheNextError_data();
    void typedYesWalksToTheNextError();
    void lateFindingsJoinTheWalk_data();
    void lateFindingsJoinTheWalk();
    void replies_data();
    void replies();
    void indentationFixIsChecked_data();
    void indentationFixIsChecked();
    void rowAndFixAgree();
    void commentOnlyBlockGetsPass_data();
    void commentOnlyBlockGetsPass();
    void offerWaitsWithoutBlocking();
    void descriptionIsShownNotRendered();
    void typedAnswers_data();
    void typedAnswers();
    void chatOptionsReplaceTheOfferButtons();
    void fixIsWrittenBackAndUndoneInOneStep();
    void fixRefusedForAChangedEditor();
    void fixWithTheEditorClosed();
    void fixWithoutALineToEdit();
    void clearingTheButtons();

private:
    // Offers help for `records` over the editor's text, then answers "Evet" and lets the
    // typing pause run out.
    void explain(const DiagnosticList &records);

    // Qt Test runs all test functions on one object, so init() replaces both members before each
    // function and each data row; otherwise text and queued replies would carry over.
    std::unique_ptr<PanelFixture> f;
    std::unique_ptr<QsciScintilla> editor;
};

void TestRunErrorAssistant::init()
{
    f = std::make_unique<PanelFixture>();
    editor = std::make_unique<QsciScintilla>();
    // QScintilla converts text through Latin-1 unless the code page is UTF-8, and letters such as
    // "ı" or "ş" would not survive the way into the editor and back.
    editor->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    editor->setText(Program);
}

void TestRunErrorAssistant::cleanup()
{
    // The editor goes before the panel that was given a pointer to it, the order
    // fixWithTheEditorClosed() also exercises. After that test the pointer is already null and the
    // reset does nothing.
    editor.reset();
    f.reset();
}

// A QVERIFY that fails in here returns from this helper only; the calling test still runs its next
// lines, so the first failure reported is the one to read.
void TestRunErrorAssistant::explain(const DiagnosticList &records)
{
    UcChatBotView &p = f->panel();
    // The optional counts as true when it holds a value, even false: the value only tells whether
    // the panel had to be opened, and an empty one means no offer.
    QVERIFY(p.RunErrorMessage(records, editor->text().split('\n'), editor.get()));
    QVERIFY(f->clickOption(QStringLiteral("Evet")));
    QTRY_VERIFY_WITH_TIMEOUT(p.robottimer->isActive(), 1000); // the single-shot start of the pause
    // The ticks are called directly instead of waiting for the timer. It takes three: the first
    // two leave the transcript without an explanation, the third writes it and stops the timer.
    for (int i = 0; i < 3; ++i)
        p.timerTimeout();
}

void TestRunErrorAssistant::noHelpOffered_data()
{
    QTest::addColumn<bool>("withRecords");
    QTest::addColumn<QString>("status");
    // The switch stays on here, so the empty list alone is the reason for no offer. The other two
    // rows pass a record and vary only the switch.
    QTest::newRow("no diagnostics") << false << "True";
    QTest::newRow("switched off") << true << "False";
    QTest::newRow("not exactly True") << true << "true";
}

void TestRunErrorAssistant::noHelpOffered()
{
    QFETCH(bool, withRecords);
    QFETCH(QString, status);
    QByteArray ini = f->folder().read("Config/kelva.ini");
    // The setting is changed after the panel was built and before RunErrorMessage, so the test
    // relies on the panel seeing the file's new content at that call. The comparison is
    // case-sensitive: "true" counts as off.
    ini.replace("chatbotstatus = True", "chatbotstatus = " + status.toUtf8());
    f->folder().write("Config/kelva.ini", ini);
    const QString before = f->transcript();
    const DiagnosticList records = withRecords ? DiagnosticList{record(0, "E")} : DiagnosticList{};
    QVERIFY(!f->panel().RunErrorMessage(records, {"x"}, editor.get()).has_value());
    QCOMPARE(f->transcript(), before);
}

void TestRunErrorAssistant::offerOpensTheFoldedPanel()
{
    UcChatBotView &p = f->panel();
    p.hide();
    // The value is true because the hidden panel had to be shown. The same call at the end of the
    // test finds it visible and gives false.
    QCOMPARE(p.RunErrorMessage({record(2, "E")}, {"a"}, editor.get()), std::optional<bool>(true));
    QVERIFY(p.isVisible());
    QVERIFY(f->transcript().contains(offerText()));
    // The extra parentheses keep the commas of the braced list from being read as further macro
    // arguments.
    QCOMPARE(f->optionTexts(), (QStringList{"Evet", "Hayır"}));
    // 139 is the input area with one row of buttons; with no buttons it is 70.
    QCOMPARE(p.parentHeight, 139);
    // The log holds the offer in plain ASCII, so the expected text has "i" and "g" where the
    // transcript shows Turkish letters.
    QVERIFY(f->folder()
                .read("Log/chat.log")
                .endsWith("Ro-Bot   : Yazdiginiz kodlarda hata bulunmustur. "
                          "Hatanizi ogrenmek ve yardim almak ister misiniz?\n"));
    QCOMPARE(p.RunErrorMessage({record(2, "E")}, {"a"}, editor.get()), std::optional<bool>(false));
}

void TestRunErrorAssistant::noOnTheOffer()
{
    UcChatBotView &p = f->panel();
    p.RunErrorMessage({record(2, "E")}, {"a"}, editor.get());
    QVERIFY(f->clickOption(QStringLiteral("Hayır")));
    QVERIFY(f->transcript().contains(QStringLiteral("Görüşmek Üzere 😊")));
    QVERIFY(f->optionTexts().isEmpty());
    QCOMPARE(p.parentHeight, 70);
    const QList<QByteArray> log = f->folder().read("Log/chat.log").split('\n');
    // The log ends with a newline, so the last element after the split is empty: size - 2 is the
    // robot's farewell and size - 3 the learner's answer before it. The emoji is logged by its
    // Unicode name.
    QVERIFY(log.at(log.size() - 3).endsWith("Kullanici: Hayir."));
    QVERIFY(log.at(log.size() - 2)
                .endsWith("Ro-Bot   : Gorusmek Uzere [SMILING FACE WITH SMILING EYES]"));
}

void TestRunErrorAssistant::yesStartsThePauseThenExplains()
{
    f->script->replies = {QStringLiteral("print(x)")};
    UcChatBotView &p = f->panel();
    p.RunErrorMessage({record(2, "NameError: name 'prnt' is not defined")},
                      editor->text().split('\n'), editor.get());
    QVERIFY(f->clickOption(QStringLiteral("Evet")));
    // Greyed while the robot types; the log repeats the offer as the robot's line.
    QCOMPARE(f->optionTexts(), (QStringList{"Evet", "Hayır"}));
    // The buttons stay in place but disabled, so a second click cannot answer the offer again
    // during the pause.
    QVERIFY(!p.errorButtons.value(0)->isEnabled() && !p.errorButtons.value(1)->isEnabled());
    QVERIFY(f->folder()
                .read("Log/chat.log")
                .endsWith("Ro-Bot   : Yazdiginiz kodlarda hata bulunmustur. "
                          "Hatanizi ogrenmek ve yardim almak ister misiniz?\n"));
    // The animation has to appear within 900 ms because a real tick after 1 s would add to the
    // three made by hand below and shift the moment the explanation appears.
    QTRY_VERIFY_WITH_TIMEOUT(p.label_robot->movie(), 900); // before the 1 s typing timer
    p.timerTimeout();
    p.timerTimeout();
    QVERIFY(!f->transcript().contains(QStringLiteral("1. Hata")));
    p.timerTimeout();
    QVERIFY(!p.robottimer->isActive());
    QVERIFY(!p.label_robot->movie());
    QVERIFY(f->transcript().contains(QStringLiteral("1. Hata")));
    QVERIFY(f->transcript().contains(QStringLiteral("print(x)")));
    QCOMPARE(f->optionTexts(), (QStringList{"Düzelt", "Düzeltme"}));
    // errorNo is the number for the next heading: "1. Hata" has been shown, so it stands at 2. The
    // explained row has also left runErrors, which is therefore empty.
    QCOMPARE(p.errorNo, 2);
    QVERIFY(p.runErrors.empty());
}

void TestRunErrorAssistant::typedYesWalksToTheNextError_data()
{
    QTest::addColumn<bool>("mend"); // "Düzelt" on the second explanation, else "evet"
    QTest::newRow("the second fix") << true;
    QTest::newRow("walking on past the last") << false;
}

void TestRunErrorAssistant::typedYesWalksToTheNextError()
{
    // Two rows on two lines: each explanation asks for the fix of its own row, and
    // "Düzelt" after the second one writes the second row's line.
    const QString program = QStringLiteral("x = 1\nprnt(x)\nprnt(x + 1)\n");
    // The editor text has to be set before explain(), which hands the panel a copy of the lines
    // taken from the editor at that moment.
    editor->setText(program);
    f->script->replies = {QStringLiteral("print(x)"), QStringLiteral("print(x + 1)")};
    explain({record(1, "Birinci hata"), record(2, "İkinci hata", std::nullopt)});
    QVERIFY(f->transcript().contains(QStringLiteral("1. Hata")));
    QCOMPARE(f->script->asks.back().line, 1);
    UcChatBotView &p = f->panel();
    // A typed yes while the fix buttons are shown leaves the first fix unapplied and moves on.
    // Upper case works because "EVET" has no letter that lower-casing turns into a different
    // Turkish one.
    f->send(QStringLiteral("EVET"));
    QTRY_VERIFY_WITH_TIMEOUT(p.robottimer->isActive(), 1000);
    QVERIFY(!p.errorButtons.value(0)->isEnabled());
    for (int i = 0; i < 3; ++i)
        p.timerTimeout();
    QVERIFY(f->transcript().contains(QStringLiteral("2. Hata")));
    QVERIFY(f->transcript().contains(QStringLiteral("İkinci hata.")));
    QCOMPARE(f->script->asks.back().line, 2);
    QCOMPARE(f->script->asks.back().rule, QStringLiteral("None"));
    // The row being explained still counts as pending, so the last of two rows asks with 1, just
    // as a single row does.
    QCOMPARE(f->script->asks.back().pending, 1);
    QVERIFY(f->transcript().contains(QStringLiteral("print(x + 1)")));
    QCOMPARE(f->optionTexts(), (QStringList{"Düzelt", "Düzeltme"}));
    QFETCH(bool, mend);
    if (mend) {
        QVERIFY(f->clickOption(QStringLiteral("Düzelt")));
        // Only the second row's line changes. The first still reads prnt(x), since its fix was
        // passed over with "EVET".
        QCOMPARE(editor->text(), QStringLiteral("x = 1\nprnt(x)\nprint(x + 1)\n"));
        return;
    }
    // Nothing left to explain: "evet" now closes the walk.
    f->send(QStringLiteral("evet"));
    QVERIFY(f->transcript().contains(QStringLiteral("Görüşmek Üzere")));
    QVERIFY(f->optionTexts().isEmpty());
    QCOMPARE(editor->text(), program);
}

void TestRunErrorAssistant::lateFindingsJoinTheWalk_data()
{
    QTest::addColumn<bool>("explainedFirst"); // the run's error explained before the join
    QTest::newRow("joined before the offer is answered") << false;
    QTest::newRow("joined after the run's error was explained") << true;
}

void TestRunErrorAssistant::lateFindingsJoinTheWalk()
{
    // The run's error is handed over alone; the type check's finding joins it later. The
    // transcript and the buttons stay as they are, the explained row is not explained
    // again, and the walk takes the rest in the list's order.
    QFETCH(bool, explainedFirst);
    editor->setText(QStringLiteral("x = 1\nprnt(x)\nprnt(x + 1)\n"));
    f->script->replies = {QStringLiteral("print(x + 1)"), QStringLiteral("print(x)")};
    const Diagnostic runError = record(2, QStringLiteral("Çalışma hatası"));
    const Diagnostic finding = record(1, QStringLiteral("Tip hatası"));
    UcChatBotView &p = f->panel();
    if (explainedFirst) {
        explain({runError});
        QVERIFY(f->transcript().contains(QStringLiteral("Çalışma hatası.")));
    } else {
        QVERIFY(p.RunErrorMessage({runError}, editor->text().split('\n'), editor.get()));
        // The offer arrives after a pause. Without this wait it could be added after the
        // transcript is saved below, and the comparison following the join would fail for the
        // wrong reason.
        QTRY_VERIFY_WITH_TIMEOUT(f->transcript().contains(offerText()), 2000);
    }
    const QString before = f->transcript();
    const QStringList options = f->optionTexts();
    // The whole list is passed again, including the run's error. If that one has been explained,
    // only the finding is queued and the size is 1; otherwise both wait and it is 2.
    p.joinLateErrors({runError, finding});
    QCOMPARE(f->transcript(), before);
    QCOMPARE(f->optionTexts(), options);
    QCOMPARE(int(p.runErrors.size()), explainedFirst ? 1 : 2);
    QCOMPARE(p.runErrors.back().message, QStringLiteral("Tip hatası"));
    if (!explainedFirst) {
        QVERIFY(f->clickOption(QStringLiteral("Evet")));
        QTRY_VERIFY_WITH_TIMEOUT(p.robottimer->isActive(), 1000);
        for (int i = 0; i < 3; ++i)
            p.timerTimeout();
        QVERIFY(f->transcript().contains(QStringLiteral("Çalışma hatası.")));
    }
    f->send(QStringLiteral("evet"));
    QTRY_VERIFY_WITH_TIMEOUT(p.robottimer->isActive(), 1000);
    for (int i = 0; i < 3; ++i)
        p.timerTimeout();
    QVERIFY(f->transcript().contains(QStringLiteral("2. Hata")));
    QVERIFY(f->transcript().contains(QStringLiteral("Tip hatası.")));
    // A count of 1 proves that the join did not queue the explained error a second time.
    QCOMPARE(f->transcript().count(QStringLiteral("Çalışma hatası.")), 1);
    QVERIFY(p.runErrors.empty());
}

void TestRunErrorAssistant::replies_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("replies"); // "<none>" for no answer
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("fixButtons");
    QTest::addColumn<QString>("fixed");
    const QString fixedProgram = QStringLiteral("x = 1\nif x == 1 :\n    print(x)\n");
    const QString noColon = QStringLiteral("x = 1\nif x == 1\n    print(x)\n");
    // The reply has no indentation, yet the repaired line keeps the four spaces of the line it
    // replaces.
    QTest::newRow("corrected line") << Program << 2 << QStringList{"print(x)"} << QList<int>{2}
                                    << "print(x)" << true << fixedProgram;
    QTest::newRow("retry on the line before")
        << noColon << 2 << QStringList{"#", "if x == 1:"} << QList<int>{2, 1}
        << "if x == 1:" << true << "x = 1\nif x == 1:\n    print(x)\n";
    // The line before holds no fault: the gate refuses it and the row's own line is mended.
    QTest::newRow("a retry that mends nothing")
        << Program << 2 << QStringList{"#", "if x == 1:"} << QList<int>{2, 1} << "print(x)" << true
        << fixedProgram;
    // The second reply is a sentence, not code, so it is shown as text without fix buttons, and
    // its two closing dots become one.
    QTest::newRow("retry from the first line")
        << Program << 0 << QStringList{"#", "Hatalı satır doğru tespit edilemedi.."}
        << QList<int>{0, -1} << "Hatalı satır doğru tespit edilemedi." << false << "";
    // Only a bare "#" leads to a second question. A commented-out line is asked about once and
    // then replaced by a repair that passes the gate.
    QTest::newRow("comment-out gives way to a checked repair")
        << Program << 2 << QStringList{"# prnt(x)"} << QList<int>{2} << "print(x)" << true
        << fixedProgram;
    QTest::newRow("explanation only")
        << "sayi = int(\"3,5\")\n"
        << 0 << QStringList{"Kodlarda çok fazla hata tespit edildi.."} << QList<int>{0}
        << "çok fazla hata tespit edildi." << false << "";
    // Many rows for one fault: the first row's line is still mended when a repair passes.
    QTest::newRow("explanation in words, a repair")
        << Program << 2 << QStringList{"Kodlarda çok fazla hata tespit edildi.."} << QList<int>{2}
        << "print(x)" << true << fixedProgram;
    QTest::newRow("markup in the suggestion")
        << "x = 1\nif x < 2\n    print(x)\n"
        << 1 << QStringList{"if x < 2:"} << QList<int>{1} << "if x < 2:" << true
        << "x = 1\nif x < 2:\n    print(x)\n";
    QTest::newRow("no answer, a repair") << Program << 2 << QStringList{"<none>"} << QList<int>{2}
                                         << "print(x)" << true << fixedProgram;
    QTest::newRow("line beyond the program")
        << Program << 40 << QStringList{} << QList<int>{} << "Hatalı satır doğru tespit edilemedi."
        << false << "";
    QTest::newRow("nothing passes the gate") << "sayi = int(\"3,5\")\n"
                                             << 0 << QStringList{"sayi = input(\"3,5\")"}
                                             << QList<int>{0} << noSureFixText() << false << "";
    // The unclosed bracket would leave the program unparsable, so the suggestion is dropped in
    // favour of a repair of the same line.
    QTest::newRow("a line that breaks the program")
        << Program << 2 << QStringList{"print(x"} << QList<int>{2} << "print(x)" << true
        << fixedProgram;
}

void TestRunErrorAssistant::replies()
{
    QFETCH(QString, program);
    QFETCH(int, line);
    QFETCH(QStringList, replies);
    QFETCH(QList<int>, asked);
    QFETCH(QString, shown);
    QFETCH(bool, fixButtons);
    QFETCH(QString, fixed);
    editor->setText(program);
    for (const QString &r : replies)
        f->script->replies.push_back(r == QStringLiteral("<none>") ? std::nullopt
                                                                   : std::optional<QString>(r));
    // The message has several lines and ends with a newline. The check below expects the last line
    // to close with exactly one full stop, "NameError: prnt.", with the trailing newline gone.
    explain(
        {record(line, "Traceback (most recent call last):\n  File \"a.py\"\nNameError: prnt\n")});
    QList<int> lines;
    for (const auto &ask : f->script->asks)
        lines.append(ask.line);
    QCOMPARE(lines, asked);
    for (const auto &ask : f->script->asks) {
        QCOMPARE(ask.rule, QStringLiteral(" "));
        QCOMPARE(ask.pending, 1);
    }
    const QString transcript = f->transcript();
    QVERIFY2(transcript.contains(shown), qPrintable(transcript));
    QVERIFY(transcript.contains(QStringLiteral("NameError: prnt.")));
    QVERIFY(!transcript.contains(QStringLiteral("..")));
    QVERIFY(!transcript.contains(QStringLiteral("istermisiniz")));
    // Only a fix is laid out as one.
    QCOMPARE(transcript.contains(QStringLiteral("önerimiz şöyle")), fixButtons);
    // A named list avoids braces with commas inside the QCOMPARE macro below.
    const QStringList fixTexts{"Düzelt", "Düzeltme"};
    QCOMPARE(f->optionTexts(), fixButtons ? fixTexts : QStringList());
    // An empty text stands for rows without a fix, where there is no "Düzelt" button to click.
    if (fixed.isEmpty())
        return;
    QVERIFY(f->clickOption(QStringLiteral("Düzelt")));
    QCOMPARE(editor->text(), fixed);
    QVERIFY(f->transcript().contains(QStringLiteral("Hatalı satır düzeltildi")));
}

void TestRunErrorAssistant::indentationFixIsChecked_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fixed"); // empty: no fix offered
    QTest::newRow("unexpected indent") << "x = 1\n    print(x)\n"
                                       << 1 << dedentMessage() << "x = 1\nprint(x)\n";
    QTest::newRow("indented block expected") << "if True:\nprint(1)\n"
                                             << 1 << indentMessage() << "if True:\n    print(1)\n";
    // Nothing to take away, and no other repair that the gate lets through.
    QTest::newRow("a dedent that changes nothing") << "x = 1\nprint(x)\n"
                                                   << 1 << dedentMessage() << "";
}

void TestRunErrorAssistant::indentationFixIsChecked()
{
    QFETCH(QString, program);
    QFETCH(int, line);
    QFETCH(QString, message);
    QFETCH(QString, fixed);
    editor->setText(program);
    // The reply is a marker followed by the unchanged line, the same form for every row. The
    // message therefore decides the direction: dedentMessage() removes the indentation,
    // indentMessage() adds four spaces.
    f->script->replies = {QStringLiteral("girintihatasi") + program.split('\n').at(line)};
    explain({record(line, message)});
    if (fixed.isEmpty()) {
        QVERIFY(f->optionTexts().isEmpty());
        QVERIFY(f->transcript().contains(noSureFixText()));
        return;
    }
    QVERIFY(f->transcript().contains(QStringLiteral("Girinti Hatası Tespit Edildi")));
    QVERIFY(f->clickOption(QStringLiteral("Düzelt")));
    QCOMPARE(editor->text(), fixed);
}

void TestRunErrorAssistant::rowAndFixAgree()
{
    // The checker asks for a colon where the learner wrote "=" in a condition: the row
    // explains the comparison, the very change the fix makes, names with Turkish letters
    // and all.
    const QString program = QStringLiteral("sayı = 5\nif sayı = 5:\n    print(sayı)\n");
    editor->setText(program);
    Diagnostic finding = record(1, QStringLiteral("\":\" bekleniyordu"), std::nullopt);
    // If no learner text is found, value_or leaves the message empty, and the next check fails
    // with a readable result instead of reading an empty optional.
    finding.message = kelva::run::learnerCheckerText(finding, program).value_or(QString());
    QVERIFY2(finding.message.contains(QStringLiteral("= değil == kullanılır")),
             qPrintable(finding.message));
    f->script->replies = {QStringLiteral("if sayı == 5:")};
    explain({finding});
    QVERIFY(f->transcript().contains(QStringLiteral("= değil == kullanılır")));
    // The checker's own complaint about a colon must not come through, because the fix changes "="
    // to "==" and leaves the colon alone.
    QVERIFY(!f->transcript().contains(QStringLiteral("iki nokta (:) eksik")));
    QVERIFY(f->clickOption(QStringLiteral("Düzelt")));
    QCOMPARE(editor->text(), QStringLiteral("sayı = 5\nif sayı == 5:\n    print(sayı)\n"));
}

void TestRunErrorAssistant::commentOnlyBlockGetsPass_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fixed");
    // Python reports the line after the comments; indenting it would pull the rest of the
    // program into the function.
    QTest::newRow("the checker's words")
        << "def selam():\n    # sonra yazacağım\nprint(\"Merhaba\")\n"
        << indentMessage() << "def selam():\n    pass  # sonra yazacağım\nprint(\"Merhaba\")\n";
    QTest::newRow("the run's explanation, a comment at the header's left")
        << "for i in range(3):\n# her tur\nprint(\"bitti\")\n"
        << "Bloğun içine yalnızca bir açıklama (#) yazılmış; açıklama kod sayılmaz."
        << "for i in range(3):\n    pass  # her tur\nprint(\"bitti\")\n";
}

void TestRunErrorAssistant::commentOnlyBlockGetsPass()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    QFETCH(QString, fixed);
    editor->setText(program);
    f->script->replies = {std::nullopt};
    explain({record(2, message)});
    QVERIFY2(f->transcript().contains(QStringLiteral("pass")), qPrintable(f->transcript()));
    QVERIFY(f->clickOption(QStringLiteral("Düzelt")));
    QCOMPARE(editor->text(), fixed);
}

void TestRunErrorAssistant::offerWaitsWithoutBlocking()
{
    // The pause before the offer runs on a timer: what the caller adds to the transcript
    // meanwhile appears after the offer, in the order it was asked for.
    f->holdPauses = true;
    UcChatBotView &p = f->panel();
    QVERIFY(p.RunErrorMessage({record(2, "E")}, {"a"}, editor.get()).has_value());
    p.appendMessage(QStringLiteral("sonra gelen"));
    QVERIFY(!f->transcript().contains(offerText()));
    QVERIFY(!f->transcript().contains(QStringLiteral("sonra gelen")));
    QCOMPARE(f->heldPauses.size(), size_t(1));
    // Running the stored callback ends the pause: the offer is written first, then the message
    // that waited behind it.
    f->heldPauses.front()();
    const QString transcript = f->transcript();
    QVERIFY(transcript.indexOf(offerText()) >= 0);
    QVERIFY(transcript.indexOf(offerText()) < transcript.indexOf(QStringLiteral("sonra gelen")));
    QCOMPARE(f->optionTexts(), (QStringList{"Evet", "Hayır"}));
}

void TestRunErrorAssistant::descriptionIsShownNotRendered()
{
    f->script->replies = {QStringLiteral("print(x)")};
    explain({record(2, "ValueError: '<a href=\"http://x\">tıkla</a>' & <module>")});
    QVERIFY(f->transcript().contains(
        QStringLiteral("ValueError: '<a href=\"http://x\">tıkla</a>' & <module>.")));
    // Were the description rendered, toHtml() would contain a real link attribute. Shown as text,
    // its quotes are escaped as entities, so this search cannot match the visible words.
    QVERIFY(!f->panel().textEdit_message->toHtml().contains(QStringLiteral("href=\"http://x\"")));
}

void TestRunErrorAssistant::typedAnswers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asAnswer");
    QTest::newRow("Evet") << "Evet" << true;
    QTest::newRow("evet") << "evet" << true;
    QTest::newRow("Hayır") << "Hayır" << true;
    // Plain lower-casing turns the capital I into a dotted i: an ordinary question.
    QTest::newRow("HAYIR") << "HAYIR" << false;
}

void TestRunErrorAssistant::typedAnswers()
{
    QFETCH(QString, typed);
    QFETCH(bool, asAnswer);
    UcChatBotView &p = f->panel();
    p.RunErrorMessage({record(2, "E")}, {"a"}, editor.get());
    f->send(typed);
    QVERIFY(f->transcript().contains(typed));
    // A yes shows in the running timer, a no in the farewell; either ends the wait early. For
    // "HAYIR" neither happens and the full 200 ms pass before the result is false.
    const bool answered = QTest::qWaitFor(
        [&] {
            return p.robottimer->isActive()
                   || f->transcript().contains(QStringLiteral("Görüşmek Üzere"));
        },
        200);
    QCOMPARE(answered, asAnswer);
}

void TestRunErrorAssistant::chatOptionsReplaceTheOfferButtons()
{
    UcChatBotView &p = f->panel();
    p.RunErrorMessage({record(2, "E")}, {"a"}, editor.get());
    f->send(QStringLiteral("renkler")); // two options: one row, the same height as the offer
    QCOMPARE(p.parentHeight, 139);
    // The height is 139 before and after, so it cannot show that the buttons were exchanged; the
    // empty errorButtons does. A typed "evet" is then an ordinary message and starts no pause.
    QVERIFY(p.errorButtons.isEmpty());
    f->send(QStringLiteral("evet"));
    QVERIFY(!QTest::qWaitFor([&] { return p.robottimer->isActive(); }, 100));
    QVERIFY(!f->transcript().contains(QStringLiteral("Görüşmek Üzere")));
}

void TestRunErrorAssistant::fixIsWrittenBackAndUndoneInOneStep()
{
    f->script->replies = {QStringLiteral("print(x)")};
    explain({record(2, "E")});
    QVERIFY(f->clickOption(QStringLiteral("Düzelt")));
    QCOMPARE(editor->text(), QStringLiteral("x = 1\nif x == 1 :\n    print(x)\n"));
    // One undo has to bring back the whole program. If the fix were written as a separate deletion
    // and insertion, the first undo would stop halfway.
    editor->undo();
    QCOMPARE(editor->text(), Program);
}

void TestRunErrorAssistant::fixRefusedForAChangedEditor()
{
    f->script->replies = {QStringLiteral("print(x)")};
    explain({record(2, "E")});
    // The added line is not the one to be fixed, and the fix is still refused: any change to the
    // text since the explanation counts, as line numbers may have shifted.
    editor->append(QStringLiteral("y = 2\n"));
    const QString changed = editor->text();
    QVERIFY(f->clickOption(QStringLiteral("Düzelt")));
    QCOMPARE(editor->text(), changed);
    QVERIFY(f->transcript().contains(codeChangedReply()));
    QVERIFY(!f->transcript().contains(QStringLiteral("Hatalı satır düzeltildi")));
}

void TestRunErrorAssistant::fixWithTheEditorClosed()
{
    f->script->replies = {QStringLiteral("print(x)")};
    explain({record(2, "E")});
    // The editor is destroyed while the fix buttons are still shown. The click gets the same reply
    // as a changed program, so the panel must notice that its editor is gone.
    editor.reset();
    QVERIFY(f->clickOption(QStringLiteral("Düzelt")));
    QVERIFY(f->transcript().contains(codeChangedReply()));
}

void TestRunErrorAssistant::fixWithoutALineToEdit()
{
    // Nothing matched on the first line, nor before it, and the first line holds no
    // fault: no fix is offered, so "Düzelt" cannot leave the program as it was.
    f->script->replies = {QStringLiteral("#"), QStringLiteral("#")};
    explain({record(0, "E")});
    QVERIFY(f->optionTexts().isEmpty());
    QVERIFY(f->transcript().contains(noSureFixText()));
    QCOMPARE(editor->text(), Program);
}

void TestRunErrorAssistant::clearingTheButtons()
{
    UcChatBotView &p = f->panel();
    p.RunErrorMessage({record(2, "E")}, {"a"}, editor.get());
    // Disabling the chat first makes the check of the input field below meaningful: clearing the
    // buttons also has to enable it again.
    p.setChatbotEnable(false);
    const QString transcript = f->transcript();
    p.ErrorButtonsClear();
    QCOMPARE(p.parentHeight, 70);
    QVERIFY(p.errorButtons.isEmpty());
    QVERIFY(p.lineEdit_sendMessage->isEnabled());
    QCOMPARE(f->transcript(), transcript);
    // By default the transcript is kept; passing true empties it as well.
    p.ErrorButtonsClear(true);
    QVERIFY(f->transcript().isEmpty());
}

// The panel and the editor are widgets and need a QApplication, which this macro creates before it
// runs the tests.
QTEST_MAIN(TestRunErrorAssistant)
#include "tst_runerrorassistant.moc"
