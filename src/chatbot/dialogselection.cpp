/*
 * Decides what a typed message opens: a whole dialog script, or the fragment that answers one
 * option of a script. LoadDialog drops stop words, stems the rest and weighs two searches, one in
 * SQL over the dialog keywords and one over the option index. A single word tries the keywords
 * first; with more words a strong option match goes first. An option match travels as a text key,
 * which getDialogWithButtonId takes apart again to cut the fragment out. The option index has to
 * be loaded beforehand, otherwise only keywords can match.
 */
#include "chatbot/dialogselection.h"

#include "chatbot/dialogbuttons.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/normaliser.h"
#include "chatbot/pytext.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kelva::chatbot {

namespace {

// Matches anywhere inside the keyword text, so "kul" finds "okul"; the lowest rowid wins.
const char kKeywordQuery[] =
    "SELECT Dialog FROM Dialogs WHERE DialogKeyword LIKE '%' || ? || '%' ORDER BY rowid LIMIT 1";
// The blank put before the keywords lets the first one match like the others: a stem has to begin
// a keyword, so "dos" finds "dosya" and "osya" does not.
const char kWordQuery[] =
    "SELECT Id FROM Dialogs WHERE ' ' || DialogKeyword LIKE '% ' || ? || '%' ORDER BY rowid";
// An exact match of the id: a containment test would let a key of dialog 1 reach dialog 10.
const char kIdQuery[] = "SELECT Dialog FROM Dialogs WHERE CAST(Id AS TEXT) = ? ORDER BY rowid";

QString unixLineEnds(QString s)
{
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString dialogText(const KnowledgeBaseReader::Row &row)
{
    if (row.at(0).isNull())
        throw KnowledgeBaseError(QStringLiteral("a dialog script is not text"));
    return row.at(0);
}

QString firstDialogWithId(const KnowledgeBaseReader &kb, const QString &id)
{
    const auto rows = kb.select(kIdQuery, {id}, {0});
    if (rows.empty())
        throw KnowledgeBaseError(QStringLiteral("no dialog with id %1").arg(id));
    return dialogText(rows.front());
}

// The position of each option text over the whole dialog at one level: the option lists
// of all entries with that id and level, in index order, joined into one list.
class ButtonKeys
{
public:
    // The joined list of a group is built on first use and kept as long as this object. With
    // entries [a, b] and [c] in dialog 7 at level 1, c gets the key "7,1,2". An option text
    // repeated at that level gets the position of its first occurrence.
    QString key(const DialogButton &entry, const QString &option)
    {
        const QString group = entry.id + QLatin1Char(',') + QString::number(entry.level);
        auto it = m_options.find(group);
        if (it == m_options.end()) {
            std::vector<QStringList> same;
            for (const DialogButton &b : dialogButtons()) {
                if (b.id == entry.id && b.level == entry.level)
                    same.push_back(b.options);
            }
            it = m_options.insert(group, concatenateArray(same));
        }
        return group + QLatin1Char(',') + QString::number(it->indexOf(option));
    }

private:
    QHash<QString, QStringList> m_options;
};

bool idLess(const QString &a, const QString &b)
{
    // As numbers 9 comes before 10, which a text comparison would reverse.
    bool okA = false;
    bool okB = false;
    const qlonglong na = a.toLongLong(&okA);
    const qlonglong nb = b.toLongLong(&okB);
    if (okA && okB)
        return na < nb;
    return a < b;
}

bool startsWithOneDot(const QString &line)
{
    return line.startsWith(QLatin1Char('.')) && !line.startsWith(QStringLiteral(".."));
}

} // namespace

std::optional<ButtonInfo> getButtonId(const QString &sentence, const QStringList &words)
{
    const QStringList wordsCopy = words;
    ButtonKeys keys;
    std::vector<std::pair<QString, int>> found; // in the order keys were first counted
    QHash<QString, size_t> where;
    for (const DialogButton &entry : dialogButtons()) {
        for (int i = 0; i < entry.options.size(); ++i) {
            const QString &option = entry.options.at(i);
            // Ends the search at once, even if an earlier option has already counted higher. The
            // score 2 passes the test for more than 1 in LoadDialog.
            if (option.contains(sentence))
                return ButtonInfo{keys.key(entry, option), 2};
            const QStringList &optionWords = entry.optionStems.at(size_t(i));
            for (const QString &w : wordsCopy) {
                for (const QString &o : optionWords) {
                    if (w != o)
                        continue;
                    // Each equal pair adds one, so a repeated stem counts again, and equal option
                    // texts of one dialog and level add to the same total.
                    const QString key = keys.key(entry, option);
                    auto it = where.find(key);
                    if (it == where.end()) {
                        where.insert(key, found.size());
                        found.emplace_back(key, 1);
                    } else {
                        ++found[*it].second;
                    }
                }
            }
        }
    }
    if (found.empty())
        return std::nullopt;
    auto best = found.begin();
    for (auto it = found.begin(); it != found.end(); ++it) {
        // Strictly greater, so on a tie the option counted first stays.
        if (it->second > best->second)
            best = it;
    }
    return ButtonInfo{best->first, best->second};
}

std::optional<QStringList> IntersecOfSets(const std::vector<QStringList> &arr)
{
    std::vector<QStringList> lists;
    // A word found in no dialog drops out instead of emptying the result: {1, 2}, {} and {2, 3}
    // give {2}. If no list is left the result is none; lists that share nothing give an empty
    // list.
    for (const QStringList &l : arr) {
        if (!l.isEmpty())
            lists.push_back(l);
    }
    if (lists.empty())
        return std::nullopt;
    QStringList common;
    for (const QString &id : lists.front()) {
        if (!common.contains(id))
            common << id;
    }
    for (size_t i = 1; i < lists.size(); ++i) {
        const QSet<QString> next(lists[i].begin(), lists[i].end());
        QStringList kept;
        for (const QString &id : common) {
            if (next.contains(id))
                kept << id;
        }
        common = kept;
        if (common.isEmpty())
            return QStringList();
    }
    return common;
}

std::optional<QString> GetSentenceId(const KnowledgeBaseReader &kb, const QStringList &words,
                                     const QStringList &typed)
{
    std::vector<QStringList> perWord;
    for (const QString &word : words) {
        QStringList ids;
        for (const auto &row : kb.select(kWordQuery, {word}))
            ids << row.at(0);
        perWord.push_back(ids);
    }
    const auto common = IntersecOfSets(perWord);
    if (!common || common->isEmpty())
        return std::nullopt;
    // Of the dialogs that share every word, the one that lists most of the typed words
    // themselves as keywords ("dosyaya" names the file dialog, not the saving one);
    // then the smallest id.
    QHash<QString, int> exact;
    // When this is skipped, the comparison below reads 0 for each id and the smallest id decides.
    if (common->size() > 1 && !typed.isEmpty()) {
        for (const auto &row : kb.select("SELECT Id, DialogKeyword FROM Dialogs")) {
            if (!common->contains(row.at(0)))
                continue;
            const QStringList keywords = row.at(1).split(QLatin1Char(' '));
            int count = 0;
            for (const QString &word : typed)
                count += keywords.contains(word) ? 1 : 0;
            exact.insert(row.at(0), count);
        }
    }
    return *std::min_element(common->begin(), common->end(),
                             [&exact](const QString &a, const QString &b) {
                                 // Counts of 2 for dialog 10 and 1 for dialog 3 pick 10; equal
                                 // counts pick 3.
                                 const int ca = exact.value(a);
                                 const int cb = exact.value(b);
                                 return ca != cb ? ca > cb : idLess(a, b);
                             });
}

QStringList concatenateArray(const std::vector<QStringList> &sameLevelButtons)
{
    QStringList all;
    for (const QStringList &l : sameLevelButtons)
        all += l;
    return all;
}

std::optional<QString> getDialogWithButtonId(const KnowledgeBaseReader &kb, const QString &buttonId)
{
    // The id may itself hold a comma; the level and the position are the last two fields.
    QStringList fields = buttonId.split(QLatin1Char(','));
    if (fields.size() < 3)
        throw KnowledgeBaseError(QStringLiteral("malformed option key %1").arg(buttonId));
    bool okPos = false;
    bool okLevel = false;
    // Taken from the end: "a,b,1,0" gives position 0, then level 1, and leaves the id "a,b".
    const int position = fields.takeLast().toInt(&okPos);
    const int level = fields.takeLast().toInt(&okLevel);
    if (!okPos || !okLevel)
        throw KnowledgeBaseError(QStringLiteral("malformed option key %1").arg(buttonId));
    const QString id = fields.join(QLatin1Char(','));

    QStringList kept;
    for (const QString &line : firstDialogWithId(kb, id).split(QLatin1Char('\n'))) {
        // Answers stand one dot deeper than the line that offers them. At level 1 "..text" becomes
        // ".text" and is kept, while ".text" becomes "text" and is dropped.
        const QString relevelled = text::replaceFirst(line, QStringLiteral("."), QString(), level);
        if (relevelled.isEmpty() || relevelled.startsWith(QLatin1Char('.')))
            kept << relevelled;
    }

    // Holds the position of the last one-dot line counted, -1 before the first. For position 1 the
    // first such line sets 0, the second sets 1 and replaces the text in aranan; after that the
    // counter stands still and deeper lines are appended.
    int sayac = -1;
    QString aranan;
    for (const QString &line : kept) {
        if (sayac < position) {
            if (startsWithOneDot(line)) {
                ++sayac;
                aranan = line;
            }
        } else if (line.startsWith(QStringLiteral(".."))) {
            aranan += QLatin1Char('\n') + line;
        }
    }
    // The script has fewer answer lines than the position needs.
    if (sayac != position)
        return std::nullopt;
    return aranan;
}

std::optional<QString> LoadDialog(const QString &sentenceORJ)
{
    const QString sentence = cleanStopWords(sentenceORJ).join(QLatin1Char(' '));
    // Both searches accept a match inside a word, so a single remaining character is turned away
    // before the knowledge base is opened.
    if (text::length(sentence) == 1)
        return std::nullopt;

    KnowledgeBaseReader kb;
    const QStringList words = wordPreprocessing(sentence);
    if (words.isEmpty())
        return std::nullopt;

    const QString lowered = convertSentenceToLowercase(sentence);
    if (words.size() == 1) {
        // The keyword search takes the lower-cased word itself, not its stem; the stem serves the
        // option search below.
        const QString searchedWord = convertToLowercase(cleanStopWords(sentence).value(0));
        const auto rows = kb.select(kKeywordQuery, {searchedWord}, {0});
        if (!rows.empty())
            return unixLineEnds(dialogText(rows.front()));
        const auto button = getButtonId(lowered, words);
        if (!button)
            return std::nullopt;
        return getDialogWithButtonId(kb, button->buttonId);
    }

    std::optional<QString> buttonResult;
    std::optional<QString> dialogResult;
    const auto button = getButtonId(lowered, words);
    if (button) {
        buttonResult = getDialogWithButtonId(kb, button->buttonId);
        // A score above 1 settles the choice, even if the option has no answer line and the result
        // is none. A score of 1 waits behind the keyword dialogs.
        if (button->score > 1)
            return buttonResult;
    }
    QStringList typed;
    for (const QString &token : cleanStopWords(sentence))
        typed << convertToLowercase(token);
    if (const auto id = GetSentenceId(kb, words, typed))
        dialogResult = unixLineEnds(firstDialogWithId(kb, *id));
    // An empty script counts as no result, so the weaker option match still gets its turn.
    if (dialogResult && !dialogResult->isEmpty())
        return dialogResult;
    if (buttonResult && !buttonResult->isEmpty())
        return buttonResult;
    return std::nullopt;
}

} // namespace kelva::chatbot
