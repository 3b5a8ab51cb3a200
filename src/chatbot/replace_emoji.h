#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kelva::chatbot {

// One text emoticon with the emoji it stands for and that emoji's English name.
struct EmoticonEntry
{
    QString emoticon;
    QString emoji;
    QString name;
};

// One face emoji with its English name.
struct FaceEntry
{
    QString emoji;
    QString name;
};

// The 146 emoticons in their binding order: replaceToEmoji() and areAllEmojis() work
// through them in this order, so an earlier, shorter emoticon inside a later one wins.
const std::vector<EmoticonEntry> &translation_emoticons();
// The 82 face emoji whose English names a chat text may be asked about.
const std::vector<FaceEntry> &onlyIcon();

// Every occurrence of each emoticon, in table order, replaced by its emoji.
QString replaceToEmoji(const QString &text);
// True when the text, blanks removed, is made of table emoticons only (empty included).
bool areAllEmojis(const QString &text);
// The English name of the text, blanks removed, when it is exactly one emoticon or one
// face emoji; none otherwise.
std::optional<QString> getEmojiText(const QString &textOrIcon);

} // namespace kelva::chatbot
