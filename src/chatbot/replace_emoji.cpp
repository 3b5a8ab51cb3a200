/*
 * Turns text emoticons into emoji, tests whether a text holds nothing but emoticons, and finds
 * English names for emoticons and face emoji. Constant rows of code points and UTF-8 literals are
 * expanded on first use into two QString tables that live until the program ends and are only read
 * afterwards. Replacing and testing edit a private copy of the text one table row after another,
 * so the row order decides their result. The name lookup compares the whole text for equality
 * instead, so it also finds emoticons that the other two break up.
 */
#include "chatbot/replace_emoji.h"

#include <initializer_list>

namespace kelva::chatbot {

namespace {

// These emoji lie above U+FFFF, so the resulting string has two UTF-16 units and a single QChar
// could not hold it: 0x1F44B becomes D83D DC4B. The explicit length 1 is needed because a lone
// code point has no terminator.
QString fromCodePoint(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

// An initializer_list does not own its elements. The rows below are initialised in place with
// static storage, which keeps their lists alive; a Group copied from a temporary one would be left
// pointing at dead elements.
struct Group
{
    char32_t emoji;
    const char *name;
    std::initializer_list<const char *> emoticons;
};

// Emoticons without ">", grouped by emoji in code-point order; within a group in the
// code-point order of the emoticon texts.
const Group kGroups[] = {
    {0x1F44B, "waving_hand", {"o/"}},
    {0x1F494, "broken_heart", {"</3"}},
    {0x1F497, "growing_heart", {"<3"}},
    {0x1F601,
     "beaming_face_with_smiling_eyes",
     {"8-D", "8D", ":-D", "=-3", "=-D", "=3", "=D", "B^D", "X-D", "XD", "x-D", "xD"}},
    {0x1F602, "face_with_tears_of_joy", {":')", ":'-)"}},
    {0x1F603, "grinning_face_with_big_eyes", {":-))"}},
    {0x1F604,
     "grinning_face_with_smiling_eyes",
     {"8)", ":)", ":-)", ":3", ":D", ":],", ":^)", ":c)", ":o)", ":}", ":っ)", "=)", "=]"}},
    {0x1F607, "smiling_face_with_halo", {"0:)", "0:-)", "0:-3", "0:3", "0;^)", "O:-)"}},
    {0x1F608, "smiling_face_with_horns", {"3:)", "3:-)", "}:)", "}:-)"}},
    {0x1F609, "winking_face", {"*)", "*-)", ":-,", ";)", ";-)", ";-],", ";D", ";],", ";^)"}},
    {0x1F610, "neutral_face", {":-|", ":|"}},
    {0x1F612, "unamused_face", {":(", ":-(", ":-<", ":-[", ":-c", ":<", ":[", ":c", ":{", ":っC"}},
    {0x1F616, "confounded_face", {"%)", "%-)"}},
    {0x1F61C,
     "winking_face_with_tongue",
     {":-P", ":-b", ":-p", ":-Þ", ":-þ", ":P", ":b", ":p", ":Þ", ":þ", ";(", "=p", "X-P", "XP",
      "d:", "x-p", "xp"}},
    {0x1F620, "angry_face", {":-||", ":@"}},
    {0x1F621, "pouting_face", {":-.", ":-/", ":/", ":L", ":S", ":\\", "=/", "=L", "=\\"}},
    {0x1F622, "crying_face", {":'(", ":'-("}},
    {0x1F624, "face_with_steam_from_nose", {"^5", "^<_<", "o/\\o"}},
    {0x1F62B, "tired_face", {"|-O", "|;-)"}},
    {0x1F630, "anxious_face_with_sweat", {":###..", ":-###.."}},
    {0x1F631, "face_screaming_in_fear", {"D-':", "D8", "D:", "D:<", "D;", "D=", "DX", "v.v"}},
    {0x1F632,
     "astonished_face",
     {"8-0", ":-O", ":-o", ":O", ":o", "O-O", "O_O", "O_o", "o-o", "o_O", "o_o"}},
    {0x1F633, "flushed_face", {":$"}},
    {0x1F635, "knocked-out_face", {"#-)"}},
    {0x1F636, "face_without_mouth", {":#", ":&", ":-#", ":-&", ":-X", ":X"}},
    {0x1F63C, "cat_with_wry_smile", {":-J"}},
    {0x1F63D, "kissing_cat", {":*", ":^*"}},
    {0x1F645, "person_gesturing_NO", {"ಠ_ಠ"}},
    {0x1F646, "person_gesturing_OK", {"*\\0/*", "\\o/"}},
};

// Emoticons with ">", in the code-point order of their texts; their names are those of
// the same emoji above.
const std::pair<const char *, char32_t> kArrowEmoticons[] = {
    {":>", 0x1F604},   {">.<", 0x1F621},  {">:(", 0x1F620}, {">:)", 0x1F608},
    {">:-)", 0x1F608}, {">:/", 0x1F621},  {">:O", 0x1F632}, {">:P", 0x1F61C},
    {">:[", 0x1F612},  {">:\\", 0x1F621}, {">;)", 0x1F608}, {">_>^", 0x1F624},
};

// Names shared with kGroups are written out a second time and must stay equal, or ":)" and its
// emoji would get different names. Emoji that stand only in kGroups have no name as a character:
// "<3" gives "growing_heart", while U+1F497 itself gives none.
const std::pair<char32_t, const char *> kFaces[] = {
    {0x1F921, "clown_face"},
    {0x1F600, "grinning_face"},
    {0x1F601, "beaming_face_with_smiling_eyes"},
    {0x1F602, "face_with_tears_of_joy"},
    {0x1F923, "rolling_on_the_floor_laughing"},
    {0x1F603, "grinning_face_with_big_eyes"},
    {0x1F604, "grinning_face_with_smiling_eyes"},
    {0x1F605, "grinning_face_with_sweat"},
    {0x1F606, "grinning_squinting_face"},
    {0x1F609, "winking_face"},
    {0x1F60A, "smiling_face_with_smiling_eyes"},
    {0x1F60B, "face_savoring_food"},
    {0x1F60E, "smiling_face_with_sunglasses"},
    {0x1F60D, "smiling_face_with_heart-eyes"},
    {0x1F618, "face_blowing_a_kiss"},
    {0x1F617, "kissing_face"},
    {0x1F619, "kissing_face_with_smiling_eyes"},
    {0x1F61A, "kissing_face_with_closed_eyes"},
    {0x1F642, "slightly_smiling_face"},
    {0x1F917, "hugging_face"},
    {0x1F929, "star-struck"},
    {0x1F914, "thinking_face"},
    {0x1F928, "face_with_raised_eyebrow"},
    {0x1F610, "neutral_face"},
    {0x1F611, "expressionless_face"},
    {0x1F636, "face_without_mouth"},
    {0x1F644, "face_with_rolling_eyes"},
    {0x1F60F, "smirking_face"},
    {0x1F623, "persevering_face"},
    {0x1F625, "sad_but_relieved_face"},
    {0x1F62E, "face_with_open_mouth"},
    {0x1F910, "zipper-mouth_face"},
    {0x1F62F, "hushed_face"},
    {0x1F62A, "sleepy_face"},
    {0x1F62B, "tired_face"},
    {0x1F634, "sleeping_face"},
    {0x1F60C, "relieved_face"},
    {0x1F61B, "face_with_tongue"},
    {0x1F61C, "winking_face_with_tongue"},
    {0x1F61D, "squinting_face_with_tongue"},
    {0x1F924, "drooling_face"},
    {0x1F612, "unamused_face"},
    {0x1F613, "downcast_face_with_sweat"},
    {0x1F614, "pensive_face"},
    {0x1F615, "confused_face"},
    {0x1F643, "upside-down_face"},
    {0x1F911, "money-mouth_face"},
    {0x1F632, "astonished_face"},
    {0x1F641, "slightly_frowning_face"},
    {0x1F616, "confounded_face"},
    {0x1F61E, "disappointed_face"},
    {0x1F61F, "worried_face"},
    {0x1F624, "face_with_steam_from_nose"},
    {0x1F622, "crying_face"},
    {0x1F62D, "loudly_crying_face"},
    {0x1F626, "frowning_face_with_open_mouth"},
    {0x1F627, "anguished_face"},
    {0x1F628, "fearful_face"},
    {0x1F629, "weary_face"},
    {0x1F92F, "exploding_head"},
    {0x1F62C, "grimacing_face"},
    {0x1F630, "anxious_face_with_sweat"},
    {0x1F631, "face_screaming_in_fear"},
    {0x1F633, "flushed_face"},
    {0x1F92A, "zany_face"},
    {0x1F635, "knocked-out_face"},
    {0x1F621, "pouting_face"},
    {0x1F620, "angry_face"},
    {0x1F92C, "face_with_symbols_on_mouth"},
    {0x1F637, "face_with_medical_mask"},
    {0x1F912, "face_with_thermometer"},
    {0x1F915, "face_with_head-bandage"},
    {0x1F922, "nauseated_face"},
    {0x1F92E, "face_vomiting"},
    {0x1F927, "sneezing_face"},
    {0x1F607, "smiling_face_with_halo"},
    {0x1F920, "cowboy_hat_face"},
    {0x1F925, "lying_face"},
    {0x1F92B, "shushing_face"},
    {0x1F92D, "face_with_hand_over_mouth"},
    {0x1F9D0, "face_with_monocle"},
    {0x1F913, "nerd_face"},
};

// Spares the arrow rows a name of their own, so each emoji they use needs a row in kGroups.
QString nameOfGroup(char32_t emoji)
{
    for (const Group &g : kGroups) {
        if (g.emoji == emoji)
            return QString::fromUtf8(g.name);
    }
    // An arrow row without a matching group would get this empty name, and getEmojiText() would
    // then return an empty text rather than none.
    return {};
}

std::vector<EmoticonEntry> buildEmoticons()
{
    std::vector<EmoticonEntry> table;
    for (const Group &g : kGroups) {
        for (const char *e : g.emoticons)
            table.push_back(
                {QString::fromUtf8(e), fromCodePoint(g.emoji), QString::fromUtf8(g.name)});
    }
    // Coming last, these rows meet text in which shorter emoticons are already replaced: in ">:("
    // the ":(" goes first and the ">" stays behind. Such a row still serves getEmojiText(), which
    // gives "angry_face" for ">:(".
    for (const auto &[e, emoji] : kArrowEmoticons)
        table.push_back({QString::fromUtf8(e), fromCodePoint(emoji), nameOfGroup(emoji)});
    return table;
}

std::vector<FaceEntry> buildFaces()
{
    std::vector<FaceEntry> table;
    for (const auto &[emoji, name] : kFaces)
        table.push_back({fromCodePoint(emoji), QString::fromUtf8(name)});
    return table;
}

// Drops U+0020 only; tabs and line breaks stay and keep a text from matching. It works on its own
// copy, so the caller's text is unchanged.
QString withoutBlanks(QString s)
{
    return s.remove(QLatin1Char(' '));
}

} // namespace

const std::vector<EmoticonEntry> &translation_emoticons()
{
    static const std::vector<EmoticonEntry> table = buildEmoticons();
    return table;
}

const std::vector<FaceEntry> &onlyIcon()
{
    static const std::vector<FaceEntry> table = buildFaces();
    return table;
}

// Matching is case-sensitive and also takes occurrences inside words. The longer ":-))" stands in
// an earlier group than ":-)", so it becomes one emoji; the other way round a ")" would be left
// over. Inserted emoji share no characters with the emoticons, so a later row cannot match inside
// one.
QString replaceToEmoji(const QString &text)
{
    QString s = text;
    for (const EmoticonEntry &e : translation_emoticons())
        s.replace(e.emoticon, e.emoji);
    return s;
}

// For ":) <3" the blank goes, then "<3", then ":)", and nothing is left: true. For "0:)" the
// earlier row ":)" leaves "0", so the result is false although "0:)" has a row of its own. Emoji
// characters are not removed, so a text containing one gives false, and a text of blanks alone
// gives true.
bool areAllEmojis(const QString &text)
{
    QString s = withoutBlanks(text);
    for (const EmoticonEntry &e : translation_emoticons())
        s.remove(e.emoticon);
    return s.isEmpty();
}

// Row order does not matter for whole-text equality: "0:)" gives "smiling_face_with_halo" here.
// Two emoticons in a row match no entry, and neither does an empty text, since no entry is empty.
std::optional<QString> getEmojiText(const QString &textOrIcon)
{
    const QString s = withoutBlanks(textOrIcon);
    for (const EmoticonEntry &e : translation_emoticons()) {
        if (e.emoticon == s)
            return e.name;
    }
    for (const FaceEntry &f : onlyIcon()) {
        if (f.emoji == s)
            return f.name;
    }
    return std::nullopt;
}

} // namespace kelva::chatbot
