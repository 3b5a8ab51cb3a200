#pragma once

#include "checks/hostedpython.h"
#include "checks/outcome.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace kelva::checks {

// Runs vulture over a source text and words its findings in Turkish: "unused variable
// 'x'" becomes "Kullanılmayan değişken 'x'", the confidence "olasılıkla". Only vulture's
// own wording changes; the names between the quotes stay exactly as in the code, so a
// row can find them. GUI thread only.
class DeadCodeChecker
{
public:
    // Scans the text at once.
    explicit DeadCodeChecker(const QString &text);

    // vulture's report with every ":" removed.
    Outcome<QString> getString() const;

    // One line per finding, "N message (%P olasılıkla)" in vulture's order, and an empty
    // text after the last one (a single empty text when nothing was found).
    Outcome<QStringList> getList() const;

    // The line and message of the syntax error that kept vulture from reading the text.
    std::optional<std::pair<int, QString>> syntaxError() const;

private:
    Outcome<hosted::DeadCodeScan> m_scan;
};

} // namespace kelva::checks
