#include "chatbot/pattern.h"

#include <QRegularExpression>

namespace kelva::chatbot {

namespace {

// The interpreter's case-insensitive matching lets i, I, ı and İ match one another; Qt's
// does not. Folding all four to "i" in both the pattern and the text keeps every
// position, since each of them is one UTF-16 unit.
QString foldDottedI(QString s)
{
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u == 'I' || u == 0x0130 || u == 0x0131)
            c = QLatin1Char('i');
    }
    return s;
}

class QtPattern : public Pattern
{
public:
    explicit QtPattern(QRegularExpression re)
        : m_re(std::move(re))
    {}

    std::optional<QStringList> matchStart(const QString &text) const override
    {
        const QString folded = foldDottedI(text);
        const QRegularExpressionMatch m = m_re.match(folded, 0, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchoredMatchOption);
        if (!m.hasMatch())
            return std::nullopt;
        QStringList groups;
        for (int i = 0; i <= m_re.captureCount(); ++i) {
            if (m.capturedStart(i) < 0)
                groups << QString();
            else
                groups << text.mid(m.capturedStart(i), m.capturedLength(i));
        }
        return groups;
    }

private:
    QRegularExpression m_re;
};

class QtPatternCompiler : public PatternCompiler
{
public:
    std::unique_ptr<Pattern> compile(const QString &pattern, QString *error) const override
    {
        QRegularExpression re(foldDottedI(pattern),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::UseUnicodePropertiesOption);
        if (!re.isValid()) {
            if (error)
                *error = re.errorString();
            return nullptr;
        }
        return std::make_unique<QtPattern>(re);
    }
};

} // namespace

std::shared_ptr<const PatternCompiler> qtPatternCompiler()
{
    static const auto compiler = std::make_shared<QtPatternCompiler>();
    return compiler;
}

} // namespace kelva::chatbot
