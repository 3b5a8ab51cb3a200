#pragma once

#include <functional>

#include "chatpanel/ucchatbotview.h"
#include "run/toneplayer.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QStringList>

#include <deque>
#include <memory>

namespace kelva::test {

// Counts the sounds the panel asks for; nothing is played.
class RecordingTones : public run::TonePlayer
{
public:
    void play(const QString &path) override { played.append(path); }
    QStringList played;
};

// One ask of the scripted suggester.
struct SuggesterAsk
{
    int line;
    QString rule;
    QString message;
    int pending;
};

// Answers the assistant's asks with the scripted replies, in order (none once they run
// out), and records every ask.
struct SuggesterScript
{
    std::deque<std::optional<QString>> replies;
    std::vector<SuggesterAsk> asks;
};

// A program folder with the shipped data, a small knowledge base, the settings service
// over the folder and a panel built over them with recording stand-ins: no sound, no
// pause, help pages recorded instead of shown.
class PanelFixture
{
public:
    PanelFixture();
    ~PanelFixture();

    chatpanel::UcChatBotView &panel() { return *m_panel; }
    ProgramFolder &folder() { return m_folder; }
    config::Settings &settings() { return *m_settings; }
    std::unique_ptr<chatpanel::UcChatBotView> makePanel();

    RecordingTones tones;
    std::shared_ptr<SuggesterScript> script = std::make_shared<SuggesterScript>();
    QStringList helpOpened;
    // With holdPauses set, what follows a pause waits in heldPauses until a test runs it.
    bool holdPauses = false;
    std::vector<std::function<void()>> heldPauses;

    // Types a text into the input line and presses Return.
    void send(const QString &typed);
    QString transcript() const;
    // The option buttons on show, in layout order.
    QStringList optionTexts() const;
    // Clicks the option button with this text; false when there is none.
    bool clickOption(const QString &text);

private:
    ProgramFolder m_folder;
    FixtureSettings m_settings;
    std::unique_ptr<chatpanel::UcChatBotView> m_panel;
};

} // namespace kelva::test
