/*
 * Turns a typed text into a tree of messages. LoadMessage either echoes emoticons as a single node
 * or fetches a script and hands it to readDialogScript, which goes through the lines once and
 * hangs each new node below an earlier one according to its dots. Malformed input comes back as an
 * error text in DialogResult, not as an exception.
 */
#include "chatbot/message.h"

#include "chatbot/dialogbuttons.h"
#include "chatbot/dialogselection.h"
#include "chatbot/pytext.h"
#include "chatbot/replace_emoji.h"

namespace kelva::chatbot {

namespace {

QStringList scriptLines(const QString &script)
{
    QString s = script;
    // The pair goes first, so that it becomes one line break and not two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}

void appendLink(Message &parent, std::shared_ptr<Message> child)
{
    if (!parent.messageLinks)
        parent.messageLinks.emplace();
    parent.messageLinks->push_back(std::move(child));
}

// Fills the block of `node` with empty links up to the number of its options.
void padLinks(Message &node)
{
    if (!node.messageLinks)
        node.messageLinks.emplace();
    // The null entries keep positions in step with the options; a block that is already long
    // enough is left alone.
    while (node.messageLinks->size() < size_t(node.userOptions.size()))
        node.messageLinks->push_back(nullptr);
}

DialogResult failure(const QString &what)
{
    return DialogResult{nullptr, what};
}

} // namespace

DialogResult readDialogScript(const QString &script)
{
    // The root stands at level 0, so a line with at least one dot finds a parent even when it is
    // the first.
    auto root = std::make_shared<Message>(QString(), QStringList());
    std::shared_ptr<Message> lastMsg = root;

    for (const QString &raw : scriptLines(script)) {
        const QString line = text::strip(raw);
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(';'));
        if (parts.size() < 2)
            return failure(QStringLiteral("dialog line without ';': %1").arg(line));

        const QString head = text::strip(parts.at(0));
        QStringList options;
        // Splitting an empty text still gives one piece, which keeps userOptions from being empty.
        // Fields after a second ";" are not read.
        for (const QString &o : parts.at(1).split(QLatin1Char('|')))
            options << text::strip(o);
        const int level = getNumLeading(head, QLatin1Char('.'));
        auto newMsg = std::make_shared<Message>(head.mid(level), options);
        newMsg->level = level;

        // The parent is the nearest node, from the previous line up, that stands at a
        // lower level; every block passed on the way up is closed and padded. A line one
        // level shallower climbs one level, a line two levels shallower climbs two.
        std::shared_ptr<Message> parent = lastMsg;
        // After nodes at levels 1, 2 and 3, a new line at level 1 climbs past all three, pads the
        // blocks of the level 2 and level 1 nodes, and stops at the root.
        while (parent && parent->level >= level) {
            std::shared_ptr<Message> up = parent->prevMessage.lock();
            if (up && up->level >= level)
                padLinks(*up);
            parent = up;
        }
        // A line without dots has level 0, the same as the root, so it climbs past the root and
        // ends without a parent.
        if (!parent) {
            return failure(level == 0
                               ? QStringLiteral("dialog line without leading dots: %1").arg(line)
                               : QStringLiteral("dialog line above the top level: %1").arg(line));
        }
        newMsg->prevMessage = parent;
        appendLink(*parent, newMsg);
        lastMsg = newMsg;
    }

    if (!root->messageLinks || root->messageLinks->empty())
        return failure(QStringLiteral("empty dialog script"));
    std::shared_ptr<Message> first = root->messageLinks->front();
    // The root is released on return, and with it the later top-level nodes, which nothing else
    // owns.
    first->prevMessage.reset();
    return DialogResult{first, QString()};
}

DialogResult LoadMessage(const QString &word)
{
    // areAllEmojis is also true for an empty text; the length test keeps that out of the echo.
    if (text::length(word) > 2 && areAllEmojis(word)) {
        auto echo =
            std::make_shared<Message>(text::strip(replaceToEmoji(word)), QStringList{QString()});
        echo->level = 1;
        return DialogResult{echo, QString()};
    }
    const std::optional<QString> script = LoadDialog(word);
    // With neither message nor error set, failed() is false, so callers must test message as well.
    if (!script)
        return DialogResult{};
    return readDialogScript(*script);
}

} // namespace kelva::chatbot
