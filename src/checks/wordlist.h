#pragma once

#include <QSet>
#include <QStringList>

#include <string>
#include <vector>

namespace kelva::checks {

// The Python word list of the suggester: keywords, builtins, common methods and modules
// and every operator and punctuation token, one entry a line, in file order. A token that
// is not in it is one of the learner's own (a name, a number, a string text).
class WordList
{
public:
    WordList() = default;
    explicit WordList(QStringList words);

    bool contains(const QString &token) const { return m_set.contains(token); }
    const QStringList &words() const { return m_words; }
    // The words as code points, in the same order, for the likeness measure.
    const std::vector<std::u32string> &codePoints() const { return m_codePoints; }
    bool isEmpty() const { return m_words.isEmpty(); }

private:
    QStringList m_words;
    QSet<QString> m_set;
    std::vector<std::u32string> m_codePoints;
};

} // namespace kelva::checks
