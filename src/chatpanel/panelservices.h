#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kelva::run {
class TonePlayer;
}

namespace kelva::chatpanel {

// The error-fix suggester as the run-error assistant asks it: one object per
// explanation, asked once and, after a "#", once more.
class FixSuggester
{
public:
    virtual ~FixSuggester() = default;
    // The replies so far with one more at the end; none when there is no answer.
    virtual std::optional<QStringList> run(const QStringList &text, int line, const QString &rule,
                                           const QString &message, int pending) = 0;
    // Forgets the replies before a second ask.
    virtual void clearReplies() = 0;
};

// What the chat panel uses from outside and a test may replace. Empty members take the
// program's own: a timer for the pauses, the data-set suggester and the snippet help dialog
// run modally.
struct PanelServices
{
    // The notification sound's player, the window's own; without one the panel is silent.
    run::TonePlayer *tones = nullptr;
    // Runs the step after the pause, without blocking (a test may run it at once).
    std::function<void(QObject *context, int ms, std::function<void()> step)> pause;
    std::function<std::unique_ptr<FixSuggester>()> makeSuggester;
    // Opens the help page of a chat link (a help id "<file>#<anchor>") and returns when
    // the learner has closed it.
    std::function<void(const QString &helpId)> openHelp;
};

// The suggester over the dataset of correct lines in the program folder.
std::unique_ptr<FixSuggester> makeDatasetSuggester();

} // namespace kelva::chatpanel
