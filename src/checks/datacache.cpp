/*
 * Keeps parsed data files in memory and finds the dataset lines nearest to a text. Each loader
 * compares the current stamps of its files with those stored beside the value, and reads again
 * only when they differ. Values are shared and constant, so a caller still holding an old one is
 * unaffected when its entry is replaced. DatasetLines prepares code points and character counts
 * once per line, which lets nearest() dismiss many lines without the costly distance.
 */
#include "checks/datacache.h"

#include "checks/datafile.h"
#include "checks/sequencematch.h"
#include "core/pystr.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace kelva::checks {

namespace {

struct Stamp
{
    qint64 modified = -1;
    qint64 size = -1;
    bool operator==(const Stamp &other) const
    {
        return modified == other.modified && size == other.size;
    }
};

// A missing file gets the stamp -1/-1, so a file that disappears no longer matches its cached
// stamp and the loader reports the failed read.
Stamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.lastModified().toMSecsSinceEpoch(), info.size()};
}

// One cached value per key, valid while the stamps of its files stay the same.
template <typename T>
struct Cache
{
    struct Slot
    {
        std::vector<Stamp> stamps;
        std::shared_ptr<const T> value;
    };
    QHash<QString, Slot> entries;
};

std::vector<std::pair<char32_t, int>> histogramOf(const std::u32string &text)
{
    std::unordered_map<char32_t, int> counts;
    for (char32_t c : text)
        ++counts[c];
    return {counts.begin(), counts.end()};
}

// Counts of the searched text's characters: a flat table for the common ones.
class CharCounts
{
public:
    explicit CharCounts(const std::u32string &text)
    {
        for (char32_t c : text) {
            if (c < kFlat)
                ++m_flat[c];
            else
                ++m_other[c];
        }
    }
    int count(char32_t c) const
    {
        if (c < kFlat)
            return m_flat[c];
        const auto it = m_other.find(c);
        return it == m_other.end() ? 0 : it->second;
    }

private:
    // The table covers U+0000 to U+024F, which includes the Turkish letters. Other characters go
    // to the map.
    static constexpr char32_t kFlat = 0x250;
    int m_flat[kFlat] = {};
    std::unordered_map<char32_t, int> m_other;
};

} // namespace

// m_entries runs parallel to m_lines: nearest() finds an index in the one and returns the text
// from the other.
DatasetLines::DatasetLines(QStringList lines)
    : m_lines(std::move(lines))
{
    m_entries.reserve(size_t(m_lines.size()));
    for (const QString &line : qAsConst(m_lines)) {
        Entry entry;
        entry.points = toCodePoints(line);
        entry.histogram = histogramOf(entry.points);
        m_entries.push_back(std::move(entry));
    }
}

// Keeps a sorted list of at most `count` candidates while going through the dataset once. A line
// enters only if it sorts before the current last one, which then drops out.
QStringList DatasetLines::nearest(const QString &text, int count) const
{
    const std::u32string searched = toCodePoints(text);
    const CharCounts searchedCounts(searched);

    struct Candidate
    {
        double distance;
        size_t index;
    };
    std::vector<Candidate> best; // sorted, at most `count`
    const auto before = [this](const Candidate &a, const Candidate &b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return m_entries[a.index].points < m_entries[b.index].points;
    };

    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        // The bound is worth computing only once the list is full. Empty texts and an exact match
        // go straight to the distance function.
        if (int(best.size()) == count && count > 0 && !searched.empty() && !entry.points.empty()
            && entry.points != searched) {
            // No split can match more characters than the two texts share.
            int shared = 0;
            for (const auto &[c, n] : entry.histogram)
                shared += std::min(n, searchedCounts.count(c));
            // The distance is 1 - 2M/T for M matched characters of T in both texts, and M cannot
            // exceed `shared`. Two texts of 10 characters sharing 6 give at least 1 - 12/20 = 0.4,
            // so a list whose last distance is 0.2 can skip the line.
            const double bound =
                1.0 - (2.0 * shared) / double(entry.points.size() + searched.size());
            // A bound equal to the last distance is not skipped, because the line may still win
            // the tie by code-point order.
            if (bound > best.back().distance)
                continue;
        }
        const Candidate candidate{ratcliffObershelpDistance(entry.points, searched), i};
        // upper_bound places a candidate after its equals, so identical lines keep their dataset
        // order. With a count of 0 the test below turns every line away.
        const auto at = std::upper_bound(best.begin(), best.end(), candidate, before);
        if (int(at - best.begin()) >= count)
            continue;
        best.insert(at, candidate);
        if (int(best.size()) > count)
            best.pop_back();
    }
    QStringList result;
    for (const Candidate &candidate : best)
        result.append(m_lines.at(int(candidate.index)));
    return result;
}

Outcome<std::shared_ptr<const DatasetLines>> loadDataset(const QString &path)
{
    static Cache<DatasetLines> cache;
    // The stamp is taken before the read. If the file changes in between, the stored stamp is the
    // older one and the next call reads again.
    const std::vector<Stamp> stamps{stampOf(path)};
    const auto it = cache.entries.constFind(path);
    if (it != cache.entries.constEnd() && it->stamps == stamps)
        return it->value;
    Outcome<QString> text = readDataText(path);
    // A failed read is not cached, so the next call tries the file again.
    if (!text)
        return text.failure();
    auto value = std::make_shared<const DatasetLines>(linesKeepingEnds(*text));
    cache.entries.insert(path, {stamps, value});
    return std::shared_ptr<const DatasetLines>(value);
}

Outcome<std::shared_ptr<const WordList>> loadWordList(const QString &folder,
                                                      const QStringList &fileNames)
{
    static Cache<WordList> cache;
    std::vector<Stamp> stamps;
    for (const QString &name : fileNames)
        stamps.push_back(stampOf(folder + name));
    // The line breaks keep the folder and the names apart in the key. The order of the names
    // counts too, since it decides the order of the words.
    const QString key = folder + QLatin1Char('\n') + fileNames.join(QLatin1Char('\n'));
    const auto it = cache.entries.constFind(key);
    if (it != cache.entries.constEnd() && it->stamps == stamps)
        return it->value;
    QStringList words;
    for (const QString &name : fileNames) {
        Outcome<QString> text = readDataText(folder + name);
        // One unreadable file fails the whole list, and no partial list is stored.
        if (!text)
            return text.failure();
        words += core::pystr::splitlines(*text);
    }
    auto value = std::make_shared<const WordList>(words);
    cache.entries.insert(key, {stamps, value});
    return std::shared_ptr<const WordList>(value);
}

} // namespace kelva::checks
