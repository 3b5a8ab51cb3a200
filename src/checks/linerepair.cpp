/*
 * Rebuilds a faulty line from the tokens of a model line, putting the learner's own tokens, those
 * the word list does not contain, in place of the model's. repairAlignedLine first corrects
 * misspelt words until both lines have equally many own tokens, then pairs these by position, and
 * last swaps string placeholders for the original strings. If the counts never agree, the model's
 * own tokens stay.
 */
#include "checks/linerepair.h"

#include "checks/sequencematch.h"

namespace kelva::checks {

namespace {

const QString kString = QStringLiteral("_STR_");
const QString kFormatString = QStringLiteral("_STR_:{}");

QStringList ownTokens(const WordList &words, const QStringList &tokens)
{
    QStringList own;
    for (const QString &token : tokens)
        if (!words.contains(token))
            own.append(token);
    return own;
}

// Puts the learner's own tokens, in order, at the positions of the model line's own tokens.
// By position, not by value: a learner token equal to a later model token must not be
// found and overwritten again ("a = b" against "b = c" stays "b = c").
Outcome<RepairedLine> pairOwnTokens(RepairedLine line, const WordList &words,
                                    const QStringList &learnerOwn,
                                    const QStringList &originalStrings)
{
    int own = 0;
    for (int pos = 0; pos < line.tokens.size(); ++pos) {
        const QString model = line.tokens.at(pos);
        if (words.contains(model))
            continue;
        if (model == kFormatString) {
            if (originalStrings.isEmpty())
                return failure(FailureKind::IndexOutOfRange,
                               QStringLiteral("list index out of range"));
            line.tokens[pos] = originalStrings.first();
        } else {
            // The index is in range because the caller pairs only when both lines have the same
            // number of own tokens.
            line.tokens[pos] = learnerOwn.at(own);
            line.fromLearner[size_t(pos)] = true;
        }
        // Counted for a format string too: it uses up the learner's token at that place, so later
        // pairs stay in step.
        ++own;
    }
    return line;
}

Outcome<RepairedLine> fillStrings(RepairedLine line, const QStringList &originalStrings)
{
    // Strings are used up in order. Two placeholders with one string fail, while spare strings are
    // ignored.
    int next = 0;
    for (QString &token : line.tokens) {
        if (token != kString)
            continue;
        if (next >= originalStrings.size())
            return failure(FailureKind::IndexOutOfRange, QStringLiteral("list index out of range"));
        token = originalStrings.at(next++);
    }
    return line;
}

} // namespace

Outcome<QStringList> equalizeDimension(const WordList &words, const QStringList &ownTokens,
                                       const QStringList &learnerTokens)
{
    // Starting at 0 with a strict comparison means that words with nothing in common never pair,
    // and that the first of several equal matches wins.
    double best = 0;
    QString learnerWord;
    QString pythonWord;
    const std::vector<std::u32string> &candidates = words.codePoints();
    for (const QString &own : ownTokens) {
        const std::u32string ownPoints = toCodePoints(own);
        for (size_t w = 0; w < candidates.size(); ++w) {
            const double similarity = similarityRatio(ownPoints, candidates[w]);
            if (similarity > best) {
                best = similarity;
                learnerWord = own;
                pythonWord = words.words().at(int(w));
            }
        }
    }
    if (learnerTokens.isEmpty())
        return QStringList();
    if (learnerWord.isEmpty())
        return failure(FailureKind::NoPair, QStringLiteral("no similar Python word"));
    QStringList result;
    result.reserve(learnerTokens.size());
    for (QString token : learnerTokens)
        result.append(token.replace(learnerWord, pythonWord));
    return result;
}

Outcome<RepairedLine> repairAlignedLine(const QStringList &modelTokens,
                                        const QStringList &learnerTokens, const WordList &words,
                                        const QStringList &originalStrings)
{
    RepairedLine line{modelTokens, std::vector<bool>(size_t(modelTokens.size()), false)};
    const int modelOwn = ownTokens(words, modelTokens).size();

    // Up to two corrections of misspelt words, each carried into the next attempt, until
    // both lines have as many own tokens.
    QStringList learner = learnerTokens;
    QStringList learnerOwn = ownTokens(words, learner);
    // With print and the brackets in the word list, "pritn ( x )" has two own tokens against one
    // in "print ( y )". Correcting pritn leaves only x, the counts agree and the loop ends.
    for (int attempt = 0; attempt < 2 && learnerOwn.size() != modelOwn; ++attempt) {
        Outcome<QStringList> corrected = equalizeDimension(words, learnerOwn, learner);
        if (!corrected) {
            // Finding no similar word is no error here: the tokens corrected so far are kept and
            // the counts compared once more.
            if (corrected.failure().kind != FailureKind::NoPair)
                return corrected.failure();
            break;
        }
        learner = std::move(corrected).value();
        learnerOwn = ownTokens(words, learner);
    }
    if (learnerOwn.size() == modelOwn) {
        Outcome<RepairedLine> paired =
            pairOwnTokens(std::move(line), words, learnerOwn, originalStrings);
        if (!paired)
            return paired;
        line = std::move(paired).value();
    }
    // Without original strings, _STR_ placeholders stay in the line instead of causing a failure.
    if (!originalStrings.isEmpty())
        return fillStrings(std::move(line), originalStrings);
    return line;
}

} // namespace kelva::checks
