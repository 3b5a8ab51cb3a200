#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace kelva::chatbot {

// One bot message of a read dialog. Nodes own the nodes that answer their options;
// `prevMessage` points back at the parent while the tree is built.
struct Message
{
    Message(QString text, QStringList options,
            std::optional<std::vector<std::shared_ptr<Message>>> links = std::nullopt)
        : otherMessage(std::move(text)),
          userOptions(std::move(options)),
          messageLinks(std::move(links))
    {}

    QString otherMessage;
    // Never empty: a line without options gives one empty text.
    QStringList userOptions;
    // Absent until a deeper line follows; entry k-1 answers option k, a null entry marks
    // an option without an answer line.
    std::optional<std::vector<std::shared_ptr<Message>>> messageLinks;
    std::weak_ptr<Message> prevMessage;
    // The number of dots its script line began with; 0 for the invisible root.
    int level = 0;
};

// The outcome of reading a dialog: the first top-level node, none (no dialog for the
// text), or the description of a malformed script.
struct DialogResult
{
    std::shared_ptr<Message> message;
    QString error;

    bool failed() const { return !error.isEmpty(); }
};

// Both run on the GUI thread (or before the event loop starts) and keep no state.

// Parses a dialog script (lines ending in "\n", "\r\n" or "\r"; dots give the level; a
// ";" before the options, which are separated by "|") into a tree.
DialogResult readDialogScript(const QString &script);

// The scripted answer to a typed text: for more than two characters made only of
// emoticons, one node echoing them as emoji; otherwise the dialog that the selection
// picks, read into a tree.
DialogResult LoadMessage(const QString &word = QStringLiteral("python2"));

} // namespace kelva::chatbot
