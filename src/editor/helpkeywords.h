#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kelva::editor {

// The help keywords of HelpKeyValueList.json: keyword -> help page (relative to the help
// folder), in the file's order. Keywords match as plain UTF-8 byte strings anywhere in the
// text, case-sensitive. Immutable after loading; cheap to copy.
class HelpKeywords
{
public:
    // A missing, unreadable or malformed file gives an empty list and one printed line.
    // Empty keywords and pages that are not text are skipped. A keyword given twice keeps
    // its first place and its last page.
    static HelpKeywords load(const QString &jsonPath);
    static HelpKeywords fromJson(const QByteArray &json, QString *error = nullptr);

    void add(const QString &keyword, const QString &page);

    int size() const { return int(m_keys.size()); }
    QString keyword(int index) const { return QString::fromUtf8(m_keys[index]); }
    QString page(int index) const { return m_pages[index]; }
    std::size_t byteLength(int index) const { return std::size_t(m_keys[index].size()); }

    struct Hit
    {
        std::size_t offset;
        int keyword;
    };
    // Every occurrence of every keyword, in one pass, ascending by offset. The hits of one
    // keyword never overlap (the search for it goes on behind each hit); hits of different
    // keywords may.
    std::vector<Hit> find(std::string_view text) const;

private:
    std::vector<QByteArray> m_keys;
    std::vector<QString> m_pages;
    // Keywords by their first two bytes (a one-byte keyword under its byte and every
    // second byte). A small bit table of the heads in use lets almost every text position
    // be passed over after one cached lookup.
    void index(std::uint16_t head, int keyword, const QByteArray &key);
    std::vector<std::uint64_t> m_headUsed = std::vector<std::uint64_t>(65536 / 64);
    std::vector<std::uint16_t> m_headSlot = std::vector<std::uint16_t>(65536); // into m_byHead
    struct Slot
    {
        std::uint64_t third[4] = {}; // third bytes of the keywords here; all set for short ones
        std::vector<int> keywords;
    };
    std::vector<Slot> m_byHead;
};

// (byte offset, keyword index) of each marked keyword, ascending by offset; one keyword
// per offset, the last in file order winning.
using KeywordMarks = std::vector<std::pair<std::size_t, int>>;

KeywordMarks markKeywords(const std::vector<HelpKeywords::Hit> &hits);

// The keyword whose marked bytes hold the given offset; of overlapping ones the last in
// file order.
std::optional<int> keywordAt(const HelpKeywords &keywords, const KeywordMarks &marks,
                             std::size_t offset);

// The address of a help page. helpFolder is absolute and ends in "/". The page may carry
// a fragment ("liste.html#ekleme"); characters such as "#" or "%" in the folder stay part
// of the path.
QUrl helpPageUrl(const QString &helpFolder, const QString &page);

} // namespace kelva::editor
