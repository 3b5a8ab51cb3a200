#include "editor/helpkeywords.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <iostream>

namespace kelva::editor {

HelpKeywords HelpKeywords::load(const QString &jsonPath)
{
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::cout << "help keywords not loaded: " << jsonPath.toStdString() << ": "
                  << file.errorString().toStdString() << std::endl;
        return {};
    }
    QString error;
    HelpKeywords keywords = fromJson(file.readAll(), &error);
    if (!error.isEmpty())
        std::cout << "help keywords not loaded: " << jsonPath.toStdString() << ": "
                  << error.toStdString() << std::endl;
    return keywords;
}

HelpKeywords HelpKeywords::fromJson(const QByteArray &json, QString *error)
{
    HelpKeywords keywords;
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
        m_pages[std::size_t(known - m_keys.begin())] = page;
        return;
    }
    m_byFirstByte[static_cast<unsigned char>(key[0])].push_back(int(m_keys.size()));
    m_keys.push_back(key);
    m_pages.push_back(page);
}

std::vector<HelpKeywords::Hit> HelpKeywords::find(std::string_view text) const
{
    std::vector<Hit> hits;
    if (m_keys.empty())
        return hits;
    std::vector<std::size_t> resumeAt(m_keys.size(), 0);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto &candidates = m_byFirstByte[static_cast<unsigned char>(text[i])];
        for (int k : candidates) {
            const QByteArray &key = m_keys[std::size_t(k)];
            const std::size_t len = std::size_t(key.size());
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
    for (const auto &hit : hits) {
        auto [it, inserted] = marks.emplace(hit.offset, hit.keyword);
        if (!inserted)
            it->second = std::max(it->second, hit.keyword);
    }
    return marks;
}

std::optional<int> keywordAt(const HelpKeywords &keywords, const KeywordMarks &marks,
                             std::size_t offset)
{
    std::optional<int> found;
    for (auto it = marks.begin(); it != marks.end() && it->first <= offset; ++it) {
        if (offset < it->first + keywords.byteLength(it->second)
            && (!found || it->second > *found))
            found = it->second;
    }
    return found;
}

QUrl helpPageUrl(const QString &helpFolder, const QString &page)
{
    return QUrl::fromLocalFile(helpFolder).resolved(QUrl(page));
}

} // namespace kelva::editor
