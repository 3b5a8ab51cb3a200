/*
 * Gives the panel tests a complete chat panel whose surroundings the test controls. The
 * constructor writes a small knowledge base, loads the engine's caches from it and only then
 * builds the panel, whose services lead back into the fixture: sounds, help pages and assistant
 * asks are recorded, and pauses run through at once or are held. Tests then type, click options
 * and read the transcript through the helpers, which also flush Qt's deferred deletions so that
 * replaced buttons are gone.
 */
#include "panelfixture.h"

#include "chatbot/chatbot_engine.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/startup.h"
#include "kbfixture.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace kelva::test {

namespace {

// Shares the script with the fixture, so the asks recorded here stay readable to the test. Replies
// pile up in m_replies and run returns the whole list: with "a" and "b" queued, the first ask
// yields [a], the second [a, b].
class ScriptedSuggester : public chatpanel::FixSuggester
{
public:
    explicit ScriptedSuggester(std::shared_ptr<SuggesterScript> script)
        : m_script(std::move(script))
    {}

    std::optional<QStringList> run(const QStringList &, int line, const QString &rule,
                                   const QString &message, int pending) override
    {
        m_script->asks.push_back({line, rule, message, pending});
        if (m_script->replies.empty())
            return std::nullopt;
        const std::optional<QString> reply = m_script->replies.front();
        m_script->replies.pop_front();
        // A scripted null is used up as one ask that fails; the replies gathered so far stay as
        // they were.
        if (!reply)
            return std::nullopt;
        m_replies.append(*reply);
        return m_replies;
    }
    void clearReplies() override { m_replies.clear(); }

private:
    std::shared_ptr<SuggesterScript> m_script;
    QStringList m_replies;
};

const char *const Dialogs =
    "INSERT INTO Dialogs(Id, Dialog, DialogKeyword) VALUES(1, "
    "'.Hangi renk?;Kırmızı | Mavi\n..Kırmızı sıcak bir renktir.;Başka | Tamam\n...Yeşil de var.;\n"
    "..Mavi serin bir renktir.;\n', 'renk renkler');"
    "INSERT INTO Questions VALUES(1, '(slm|hi)\\b');"
    "INSERT INTO Answers VALUES(1, 'Selam sana!');"
    "INSERT INTO StaticMessages VALUES('startMessage', 'Nasıl yardımcı olabilirim?');"
    "INSERT INTO StaticMessages VALUES('dialogEndMessage', 'Bitti.');";

} // namespace

PanelFixture::PanelFixture()
{
    // The file has to exist before the caches load, and the caches before the panel, which shows
    // the knowledge base's start message as soon as it is built.
    writeKnowledgeBase(chatbot::knowledgeBasePath(),
                       knowledgeBaseSchema() + QString::fromUtf8(Dialogs));
    chatbot::unloadChatbotCaches();
    chatbot::loadChatbotCaches();
    m_panel = makePanel();
}

PanelFixture::~PanelFixture()
{
    // Reset by hand because members are destroyed only after this body, which would leave the
    // panel alive past the caches.
    m_panel.reset();
    chatbot::unloadChatbotCaches();
}

std::unique_ptr<chatpanel::UcChatBotView> PanelFixture::makePanel()
{
    chatpanel::PanelServices services;
    services.tones = &tones;
    // holdPauses is read at each pause, so a test can switch it on an open panel. Capturing this
    // means that a panel must not outlive its fixture.
    services.pause = [this](QObject *, int, std::function<void()> step) {
        if (holdPauses)
            heldPauses.push_back(std::move(step));
        else
            step();
    };
    auto script = this->script;
    services.makeSuggester = [script] { return std::make_unique<ScriptedSuggester>(script); };
    services.openHelp = [this](const QString &helpId) { helpOpened.append(helpId); };
    return std::make_unique<chatpanel::UcChatBotView>(m_settings, nullptr, services);
}

void PanelFixture::send(const QString &typed)
{
    m_panel->lineEdit_sendMessage->setText(typed);
    QTest::keyClick(m_panel->lineEdit_sendMessage, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString PanelFixture::transcript() const
{
    return m_panel->textEdit_message->toPlainText();
}

QStringList PanelFixture::optionTexts() const
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    if (m_panel->frame_userButton->isHidden())
        return texts;
    const auto buttons = m_panel->frame_userButton->findChildren<QPushButton *>(
        QStringLiteral("chatButton"), Qt::FindDirectChildrenOnly);
    for (QPushButton *b : buttons) {
        const auto *label = b->findChild<QLabel *>();
        texts.append(label ? label->text() : b->text());
    }
    return texts;
}

bool PanelFixture::clickOption(const QString &text)
{
    const auto buttons = m_panel->frame_userButton->findChildren<QPushButton *>(
        QStringLiteral("chatButton"), Qt::FindDirectChildrenOnly);
    for (QPushButton *b : buttons) {
        if (b->text() == text) {
            b->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Leaves at once, since the click and the flush may have deleted buttons the list
            // still points to.
            return true;
        }
    }
    return false;
}

} // namespace kelva::test
