/*
 * Keeps option texts with their positions in a plain list searched from the front, so a repeated
 * text updates its entry in place and an unknown one gives nullopt.
 */
#include "chatbot/answerer.h"

namespace kelva::chatbot {

void ButtonOptions::insert(const QString &text, int position)
{
    for (auto &entry : m_entries) {
        if (entry.first == text) {
            entry.second = position;
            return;
        }
    }
    m_entries.emplace_back(text, position);
}

std::optional<int> ButtonOptions::position(const QString &text) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == text)
            return entry.second;
    }
    return std::nullopt;
}

} // namespace kelva::chatbot
