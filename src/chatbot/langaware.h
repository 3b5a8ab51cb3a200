#pragma once

#include <QString>

namespace kelva::chatbot {

// Text tagged with a language; behaves in every respect as ordinary text.
class LanguageAwareStr
{
public:
    static constexpr const char *lang = nullptr;

    LanguageAwareStr() = default;
    explicit LanguageAwareStr(QString text)
        : m_text(std::move(text))
    {}

    const QString &text() const { return m_text; }
    operator const QString &() const { return m_text; }
    bool operator==(const LanguageAwareStr &other) const { return m_text == other.m_text; }

protected:
    QString m_text;
};

// Turkish text: "İ" pairs with "i" and "I" with "ı". lower() and upper() map these two
// pairs first and then apply the default Unicode mapping, so the default mapping never
// sees the letters it would get wrong for Turkish.
class TurkishStr : public LanguageAwareStr
{
public:
    static constexpr const char *lang = "tr";

    using LanguageAwareStr::LanguageAwareStr;

    TurkishStr lower() const;
    TurkishStr upper() const;
};

} // namespace kelva::chatbot
