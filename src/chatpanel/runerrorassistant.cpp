// The run-error assistant: the offer after a failed run, the typing pause, the
// explanation with a suggested line, and writing the fix back.
#include "chatpanel/ucchatbotview.h"

#include "chatbot/replace_emoji.h"
#include "chatpanel/balloontext.h"
#include "chatpanel/chatlog.h"
#include "chatpanel/fixsteps.h"
#include "chatpanel/paneltexts.h"
#include "checks/fixgate.h"
#include "checks/rulerepair.h"
#include "config/settings.h"
#include "core/report.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace kelva::chatpanel {

bool UcChatBotView::assistantSwitchedOn() const
{
    // On exactly for "True"; without the key it takes its default, on.
    return m_settings.flag(config::keys::chatbotStatus);
}

std::optional<bool> UcChatBotView::RunErrorMessage(const run::DiagnosticList &records,
                                                   const QStringList &lines, QsciScintilla *editor)
{
    if (records.empty() || !assistantSwitchedOn())
        return std::nullopt;
    runErrors = records;
    m_handedErrors = records;
    text = lines;
    m_capturedText = lines.join(QLatin1Char('\n'));
    m_sourceEditor = editor;
    const ErrorIntake intake = takeIntake(records);
    line = intake.line;
    rule = intake.rule;
    message = intake.message;
    errorNo = 1;

    const bool opened = !form()->isVisible() && closeForm();
    // The offer follows a short pause; whatever is put into the transcript meanwhile
    // waits its turn behind it.
    pauseThen(200, [this] {
        if (const auto offer = robotBalloonMessage(offerText(), std::nullopt, true))
            textEdit_message->append(*offer);
        // What the learner is typing in the input line meanwhile stays there.
        textEdit_message->setReadOnly(true);
        log_mesaj_ekle(QString(), robot_message);
        textEdit_message->viewport()->setCursor(Qt::PointingHandCursor);
        scrollToEnd();
    });
    return opened;
}

void UcChatBotView::joinLateErrors(const run::DiagnosticList &all)
{
    if (m_handedErrors.empty() || !assistantSwitchedOn())
        return;
    // The explanation takes the records from the front: those gone are explained.
    const std::size_t explained =
        m_handedErrors.size() - std::min(m_handedErrors.size(), runErrors.size());
    auto same = [](const run::Diagnostic &a, const run::Diagnostic &b) {
        return a.message == b.message && a.range.start.line == b.range.start.line
               && a.severity == b.severity;
    };
    run::DiagnosticList rest;
    for (const run::Diagnostic &record : all) {
        const auto begin = m_handedErrors.begin();
        if (std::none_of(begin, begin + std::ptrdiff_t(explained),
                         [&](const run::Diagnostic &done) { return same(done, record); }))
            rest.push_back(record);
    }
    m_handedErrors.erase(m_handedErrors.begin() + std::ptrdiff_t(explained), m_handedErrors.end());
    m_handedErrors.insert(m_handedErrors.end(), rest.begin(), rest.end());
    runErrors = std::move(rest);
}

void UcChatBotView::errorButtonClicked(const QString &buttonText)
{
    textEdit_message->append(QStringLiteral("\n"));
    if (const auto balloon = userBalloonMessage(buttonText))
        showUserMessage(*balloon);
    textEdit_message->append(QStringLiteral("\n"));

    QString reply = chatbot::replaceToEmoji(closingWords());
    const QString lowered = buttonText.toLower();
    if (lowered == fixedBtnTxt().toLower()) {
        reply = writeFixBack();
    }
    if (!runErrors.empty() && lowered == QStringLiteral("evet")) {
        for (const int key : {0, 1}) {
            if (QPushButton *button = errorButtons.value(key))
                button->setEnabled(false);
        }
        QTimer::singleShot(1, this, [this] {
            core::guarded(core::chatPanelGuard, "typing pause", [this] { robotProcess(); });
        });
    } else {
        if (const auto answer = robotBalloonMessage(reply))
            textEdit_message->append(*answer);
        textEdit_message->append(QStringLiteral("\n"));
    }
    scrollToEnd();
    log_mesaj_ekle(user_message, robot_message);
}

QString UcChatBotView::writeFixBack()
{
    if (m_fixLine < 0 || m_fixLine >= text.size())
        return lineNotFoundReply();
    QStringList codeText = text;
    codeText[m_fixLine] = m_fixText;
    const QString fixed = codeText.join(QLatin1Char('\n'));
    // Only into the editor the lines came from, and only while it still holds them.
    QsciScintilla *editor = m_sourceEditor;
    if (!editor || (editor->text() != m_capturedText && editor->text() != fixed))
        return codeChangedReply();
    const QString before = editor->text();
    if (fixed != before) {
        const QByteArray bytes = fixed.toUtf8();
        // Through Scintilla's own set-text, so that one undo takes the fix back.
        editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
    }
    if (editor->text() == before)
        return nothingChangedReply();
    return chatbot::replaceToEmoji(fixedReply());
}

void UcChatBotView::robotProcess()
{
    delete m_movie;
    m_movie = new QMovie(QStringLiteral(":/icon/images/robot_typing.gif"), QByteArray(), this);
    label_robot->setMovie(m_movie);
    // The animation shows as soon as this returns to the event loop; nothing waits here.
    m_movie->start();
    answertime = 3;
    robottimer->start(1000);
}

void UcChatBotView::timerTimeout()
{
    if (--answertime > 0)
        return;
    robottimer->stop();
    if (!runErrors.empty())
        showRunErrorMessage();
    label_robot->clear();
    label_robot->setStyleSheet(robotHeaderStyle());
    delete m_movie;
    m_movie = nullptr;
}

void UcChatBotView::ErrorButtonsClear(bool chatClear)
{
    // The main window calls this on every pass of its run poll: do nothing when nothing
    // would change.
    if (!chatClear && parentHeight == BaseInputHeight && errorButtons.isEmpty()
        && lineEdit_sendMessage->isEnabled() && pushButton_smile->isEnabled()
        && pushButton_trush->isEnabled())
        return;
    resizeObjects(BaseInputHeight);
    setChatbotEnable(true);
    if (chatClear)
        textEdit_message->clear();
}

void UcChatBotView::showRunErrorMessage()
{
    // The row about to be explained is the one whose line is mended: a later row brings
    // its own line, rule and message.
    const ErrorIntake explained = takeIntake(runErrors);
    line = explained.line;
    rule = explained.rule;
    message = explained.message;
    if (line >= 0 && line < text.size())
        text[line] = tidyColonLine(text.at(line));

    const int pending = int(runErrors.size());
    std::unique_ptr<FixSuggester> check = m_services.makeSuggester();
    // An index outside the lines (other than -1, which the suggester answers itself) has
    // no line to read: the explanation is text only.
    auto ask = [&](int index) -> std::optional<QStringList> {
        if (index < -1 || index >= text.size())
            return std::nullopt;
        return check->run(text, index, rule, message, pending);
    };
    std::optional<QStringList> checkData = ask(line);
    int asked = line;
    if (checkData && !checkData->isEmpty() && checkData->first() == QStringLiteral("#")) {
        check->clearReplies();
        asked = line - 1;
        checkData = ask(asked);
    }
    const bool placed = line >= 0 && line < text.size();
    // No answer from the suggester still leaves the repairs; a line outside the
    // program leaves nothing.
    QString reply = checkData && !checkData->isEmpty() ? checkData->first() : QString();
    if (!placed && explanationFor(reply) != Explanation::TextOnly)
        reply = lineNotFoundReply();

    // Nothing reaches the learner as a fix unless the gate lets it through: the
    // suggester's line first, then the rule-based repairs.
    m_fixLine = -1;
    m_fixText.clear();
    Explanation kind = explanationFor(reply);
    // An answer in words still leaves the rule-based repairs: only when none of them
    // passes either is the answer shown as it is.
    QVector<checks::FixOffer> offers;
    if (const auto pass = passForCommentBlock(text, line))
        offers.append(checks::FixOffer{pass->first, pass->second, true});
    if (kind == Explanation::Indentation) {
        if (const auto indented = indentationFix(text, line, message))
            offers.append(checks::FixOffer{line, checks::styledLine(*indented), false});
    } else if (const auto offer = checks::offerFromAnswer(text, asked, reply)) {
        offers.append(*offer);
    }
    if (const std::optional<checks::FixOffer> chosen = checks::chooseFix(text, offers, line)) {
        m_fixLine = chosen->line;
        m_fixText = chosen->text;
        if (kind != Explanation::Indentation || chosen->ruleBased)
            kind = Explanation::Corrected;
    } else if (kind != Explanation::TextOnly) {
        kind = Explanation::NoSureFix;
    }
    lineControl = m_fixLine >= 0 && m_fixLine != line;
    trueData = kind == Explanation::TextOnly ? reply : m_fixText.trimmed();

    const run::Diagnostic first = runErrors.front();
    runErrors.erase(runErrors.begin());
    const QString safeSuggestion = control(trueData);
    // Diagnostic texts quote the learner's program and its input: shown, never rendered.
    const QString description = control(describe(first.message));

    const QString explanation = explanationText(kind, errorNo, description, safeSuggestion);
    if (m_fixLine < 0) {
        if (const auto balloon = robotBalloonMessage(explanation))
            textEdit_message->append(*balloon);
    } else {
        seeAddUserHelpButton(explanation, safeSuggestion);
    }
    log_mesaj_ekle(QString(), robot_message);
    ++errorNo;
}

void UcChatBotView::seeAddUserHelpButton(const QString &explanation, const QString &safeSuggestion)
{
    if (const auto balloon = robotBalloonMessage(explanation))
        textEdit_message->append(*balloon);
    if (!safeSuggestion.isEmpty())
        AddUserHelpButton(QStringList{fixedBtnTxt(), noFixedBtnTxt()}, true);
}

} // namespace kelva::chatpanel
