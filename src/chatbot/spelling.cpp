/*
 * Corrects slips in a typed text against the words the chat knows. correctedSpelling cuts the text
 * into lower-case words and compares each with a vocabulary gathered from the dialog keywords and
 * the button options. A known word stays, then a match without Turkish marks is tried, and a
 * one-edit match comes last. The vocabulary is built anew on each call, which opens the database
 * each time.
 */
#include "chatbot/spelling.h"

#include "chatbot/dialogbuttons.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/normaliser.h"
#include "core/editdistance.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace kelva::chatbot {

namespace {

QStringList wordsOf(const QString &text)
{
    // Without the Unicode option \w covers only ASCII, and letters such as ş would cut words
    // apart. Apostrophes stay inside words.
    static const QRegularExpression separators(QStringLiteral("[^\\w']+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return convertSentenceToLowercase(text).split(separators, Qt::SkipEmptyParts);
}

// Whether one edit (an insert, delete, change or swap of neighbours) turns a into b.
bool oneEditApart(const QString &a, const QString &b)
{
    // One edit changes the length by at most one, so the length test spares the costlier distance
    // calculation.
    return std::abs(a.size() - b.size()) <= 1 && core::editDistance(a, b) <= 1;
}

// Everyday words of learners' questions that lie one letter away from some keyword
// ("demek" from "demet", "neler" from "nesne"): never taken for a slip.
bool everydayWord(const QString &folded)
{
    // The entries are written without Turkish marks because the caller passes a folded word:
    // "nasıl" arrives as "nasil".
    static const QSet<QString> words{
        "demek",      "nedir",       "nasil",      "neden",     "nerede",   "nereye",  "hangi",
        "hangisi",    "neler",       "nelerdir",   "istiyorum", "yapilir",  "yaparim", "yapmak",
        "kullanilir", "kullanmak",   "yazilir",    "lutfen",    "tamam",    "merhaba", "selam",
        "selamlar",   "tesekkurler", "anlamadim",  "python",    "kodum",    "kodlar",  "program",
        "programim",  "programi",    "ornek",      "bence",     "sadece",   "simdi",   "benim",
        "senin",      "farki",       "arasinda",   "olarak",    "kadar",    "sonra",   "once",
        "degil",      "olmuyor",     "calismiyor", "nasilsin",  "gunaydin", "iyiyim",  "peki",
        "bilmiyorum", "yardim",      "soyle",      "anlat",     "acikla",   "ogrenmek"};
    return words.contains(folded);
}

// The order matters, as the first match wins in correctedSpelling: keywords in rowid order, then
// option words. removeDuplicates keeps the first occurrence. Keywords enter as stored, split only
// at blanks, while options pass through wordsOf.
QStringList vocabulary()
{
    QStringList words;
    try {
        KnowledgeBaseReader kb;
        for (const auto &row : kb.select("SELECT DialogKeyword FROM Dialogs ORDER BY rowid"))
            words << row.at(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    } catch (const KnowledgeBaseError &) {
        // No knowledge base: nothing to correct against.
    }
    for (const DialogButton &entry : dialogButtons()) {
        for (const QString &option : entry.options)
            words << wordsOf(option);
    }
    words.removeDuplicates();
    return words;
}

} // namespace

QString foldTurkish(const QString &word)
{
    QString out = word;
    // Both strings must stay aligned, since a letter's index in the first picks its replacement
    // from the second.
    static const QString from = QStringLiteral("çğıöşüÇĞİÖŞÜ");
    static const QString to = QStringLiteral("cgiosuCGIOSU");
    for (QChar &c : out) {
        const int at = from.indexOf(c);
        if (at >= 0)
            c = to.at(at);
    }
    return out;
}

std::optional<QString> correctedSpelling(const QString &text, bool fuzzy)
{
    const QStringList words = wordsOf(text);
    const QStringList known = vocabulary();
    // Runs parallel to known, so an index found here gives the properly spelled word there.
    QStringList folded;
    for (const QString &k : known)
        folded << foldTurkish(k);
    QStringList out;
    bool changed = false;
    for (const QString &word : words) {
        QString chosen = word;
        if (!known.contains(word)) {
            const QString f = foldTurkish(word);
            // This step ignores length and the fuzzy flag: with "döngü" in the vocabulary, "dongu"
            // is corrected to it.
            const int exact = int(folded.indexOf(f));
            if (exact >= 0) {
                // Short words lie one edit from too many others, so both sides need five letters.
                // With "python" in the vocabulary, "pyton" passes with 5 against 6 letters and
                // distance 1.
                chosen = known.at(exact);
            } else if (fuzzy && f.size() >= 5 && !everydayWord(f)) {
                for (int i = 0; i < folded.size(); ++i) {
                    if (folded.at(i).size() >= 5 && oneEditApart(f, folded.at(i))) {
                        chosen = known.at(i);
                        break;
                    }
                }
            }
        }
        changed = changed || chosen != word;
        out << chosen;
    }
    // Words are compared in their wordsOf form, so a text that differs only in case or punctuation
    // counts as unchanged.
    if (!changed)
        return std::nullopt;
    // Rebuilt from the words alone, so punctuation and the original spacing are gone.
    return out.join(QLatin1Char(' '));
}

} // namespace kelva::chatbot
