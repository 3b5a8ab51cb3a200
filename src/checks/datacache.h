#pragma once

#include "checks/outcome.h"
#include "checks/wordlist.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace kelva::checks {

// The suggester's data files, kept in memory between calls and read again only when a
// file changes (its time stamp or size). The chat assistant makes a new suggester for
// every error, so without this every suggestion would re-read the whole dataset.
// GUI thread only.

// The lines of the code dataset (or the import dataset) as read, each with its "\n".
class DatasetLines
{
public:
    explicit DatasetLines(QStringList lines);

    const QStringList &lines() const { return m_lines; }
    int size() const { return m_lines.size(); }

    // The `count` lines nearest to `text` by the Ratcliff-Obershelp distance (dataset
    // line first), nearest first; equal distances in code-point order of the lines.
    // Fewer when the dataset holds fewer lines.
    QStringList nearest(const QString &text, int count) const;

private:
    struct Entry
    {
        std::u32string points;
        // The line's characters with their counts, for a cheap bound on the matches.
        std::vector<std::pair<char32_t, int>> histogram;
    };
    QStringList m_lines;
    std::vector<Entry> m_entries;
};

Outcome<std::shared_ptr<const DatasetLines>> loadDataset(const QString &path);

// The word list from the given files under `folder`, file after file.
Outcome<std::shared_ptr<const WordList>> loadWordList(const QString &folder,
                                                      const QStringList &fileNames);

} // namespace kelva::checks
