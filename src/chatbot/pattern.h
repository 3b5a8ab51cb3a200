#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kelva::chatbot {

// A question pattern of the knowledge base, compiled case-insensitively.
class Pattern
{
public:
    virtual ~Pattern() = default;
    // Matches at the very start of `text` (not necessarily to its end). On a match, the
    // whole matched part followed by every group; a group that took no part is null.
    virtual std::optional<QStringList> matchStart(const QString &text) const = 0;
};

// Compiles question patterns in the syntax of the interpreter's `re` module.
class PatternCompiler
{
public:
    virtual ~PatternCompiler() = default;
    // None, with the reason in `error`, for a pattern that does not compile.
    virtual std::unique_ptr<Pattern> compile(const QString &pattern, QString *error) const = 0;
};

// The compiler in use: the embedded interpreter's `re`, or one set for tests.
const PatternCompiler &patternCompiler();
// Replaces the compiler; a null pointer restores the default.
void setPatternCompiler(std::shared_ptr<const PatternCompiler> compiler);
// Why the interpreter's `re` could not be made the default, when Qt's engine (below)
// stands in for it; none otherwise.
std::optional<QString> patternCompilerFallback();

// Qt's regular expressions with the `re` differences that matter for Turkish text folded
// away (i, I, ı and İ match each other). Serves when the interpreter cannot start.
std::shared_ptr<const PatternCompiler> qtPatternCompiler();

} // namespace kelva::chatbot
