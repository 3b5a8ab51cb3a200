/*
 * Loads a JSON object of keywords and pages, then finds those keywords in text and maps a position
 * back to one. Each keyword gets its list position as its index, and that number ties together
 * keys, pages, hits and marks. Adding files the key under its leading bytes, which the search uses
 * to skip positions before comparing whole keys. Hits are then thinned to one mark per offset, and
 * lookups work on those marks.
 */
#include "editor/helpkeywords.h"
#include "core/report.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstring>

namespace kelva::editor {

HelpKeywords HelpKeywords::load(const QString &jsonPath)
{
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        core::reportFailure(
            lcEditor,
            QStringLiteral("help keywords not loaded: %1: %2").arg(jsonPath, file.errorString()));
        return {};
    }
    QString error;
    // The text stays empty on success, so it doubles as the failure flag below.
    HelpKeywords keywords = fromJson(file.readAll(), &error);
    if (!error.isEmpty())
        core::reportFailure(
            lcEditor, QStringLiteral("help keywords not loaded: %1: %2").arg(jsonPath, error));
    return keywords;
}

HelpKeywords HelpKeywords::fromJson(const QByteArray &json, QString *error)
{
    HelpKeywords keywords;
    // The ordered type keeps the file's order, which decides the indexes and so which overlapping
    // keyword wins. The last argument turns off parse exceptions; bad input gives a discarded
    // value instead.
    const auto doc = nlohmann::ordered_json::parse(json.constData(), json.constData() + json.size(),
                                                   nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error)
            *error = QStringLiteral("not a JSON object");
        return keywords;
    }
    for (const auto &[key, value] : doc.items()) {
        if (key.empty() || !value.is_string())
            continue;
        keywords.add(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return keywords;
}

void HelpKeywords::add(const QString &keyword, const QString &page)
{
    const QByteArray key = keyword.toUtf8();
    if (key.isEmpty())
        return;
    const auto known = std::find(m_keys.begin(), m_keys.end(), key);
    if (known != m_keys.end()) {
        // Only the page changes, since the slots already refer to this key's index.
        m_pages[std::size_t(known - m_keys.begin())] = page;
        return;
    }
    const auto first = static_cast<unsigned char>(key[0]);
    const int index = int(m_keys.size());
    if (key.size() == 1) {
        // The search looks up two bytes at a time, so "a" (0x61) is filed under all heads from
        // 0x6100 to 0x61FF.
        for (unsigned second = 0; second < 256; ++second)
            this->index(std::uint16_t(first << 8 | second), index, key);
    } else {
        this->index(std::uint16_t(first << 8 | static_cast<unsigned char>(key[1])), index, key);
    }
    m_keys.push_back(key);
    m_pages.push_back(page);
}

void HelpKeywords::index(std::uint16_t head, int keyword, const QByteArray &key)
{
    // One bit per head: 0x6162 is 24930, which is bit 34 of word 389.
    if (!(m_headUsed[head / 64] >> (head % 64) & 1)) {
        m_headUsed[head / 64] |= std::uint64_t(1) << (head % 64);
        // Taken before the slot is appended, so it is the new slot's own position. At most 65536
        // slots exist, so it fits 16 bits.
        m_headSlot[head] = std::uint16_t(m_byHead.size());
        m_byHead.emplace_back();
    }
    Slot &slot = m_byHead[m_headSlot[head]];
    if (key.size() < 3) {
        for (auto &bits : slot.third)
            bits = ~std::uint64_t(0);
    } else {
        const auto third = static_cast<unsigned char>(key[2]);
        slot.third[third / 64] |= std::uint64_t(1) << (third % 64);
    }
    slot.keywords.push_back(keyword);
}

std::vector<HelpKeywords::Hit> HelpKeywords::find(std::string_view text) const
{
    std::vector<Hit> hits;
    const std::size_t n = text.size();
    if (m_keys.empty() || n == 0)
        return hits;
    // First offset at which each keyword may match again: "aa" in "aaaa" hits at 0 and 2, not at
    // 1.
    std::vector<std::size_t> resumeAt(m_keys.size(), 0);
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < n; ++i) {
        // Past the end a 0 stands in, which still reaches one-byte keywords; longer ones fail the
        // length test below.
        const unsigned second = i + 1 < n ? byteAt(i + 1) : 0;
        const auto head = std::uint16_t(byteAt(i) << 8 | second);
        if (!(m_headUsed[head / 64] >> (head % 64) & 1))
            continue;
        const Slot &slot = m_byHead[m_headSlot[head]];
        const unsigned third = i + 2 < n ? byteAt(i + 2) : 0;
        if (!(slot.third[third / 64] >> (third % 64) & 1))
            continue;
        for (int k : slot.keywords) {
            const QByteArray &key = m_keys[std::size_t(k)];
            const std::size_t len = std::size_t(key.size());
            // The length test must come before the comparison, which would otherwise read beyond
            // the text.
            if (i < resumeAt[std::size_t(k)] || len > n - i
                || std::memcmp(text.data() + i, key.constData(), len) != 0)
                continue;
            hits.push_back({i, k});
            resumeAt[std::size_t(k)] = i + len;
        }
    }
    return hits;
}

KeywordMarks markKeywords(const std::vector<HelpKeywords::Hit> &hits)
{
    KeywordMarks marks;
    marks.reserve(hits.size());
    for (const auto &hit : hits) {
        // Relies on equal offsets being neighbours: hits (4,0), (4,2), (7,1) give marks (4,2),
        // (7,1).
        if (!marks.empty() && marks.back().first == hit.offset)
            marks.back().second = std::max(marks.back().second, hit.keyword);
        else
            marks.emplace_back(hit.offset, hit.keyword);
    }
    return marks;
}

std::optional<int> keywordAt(const HelpKeywords &keywords, const KeywordMarks &marks,
                             std::size_t offset)
{
    std::optional<int> found;
    // INT_MAX makes the range include a mark that starts exactly at the offset.
    const auto end = std::upper_bound(marks.begin(), marks.end(), std::make_pair(offset, INT_MAX));
    // Starts from the first mark because a long early keyword may reach over later ones.
    for (auto it = marks.begin(); it != end; ++it) {
        if (offset < it->first + keywords.byteLength(it->second) && (!found || it->second > *found))
            found = it->second;
    }
    return found;
}

QUrl helpPageUrl(const QString &helpFolder, const QString &page)
{
    // Resolving replaces what follows the base's last slash: "/h/doc/" with "a.html" gives
    // "/h/doc/a.html", but "/h/doc" would give "/h/a.html".
    return QUrl::fromLocalFile(helpFolder).resolved(QUrl(page));
}

} // namespace kelva::editor
