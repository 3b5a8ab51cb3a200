#pragma once

#include "checks/hostedpython.h"
#include "checks/outcome.h"
#include "core/finding.h"

#include <QString>
#include <QStringList>

#include <vector>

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

    // One dead-code finding per vulture finding, in vulture's order: its line, vulture's
    // kind as its rule and "message (%P olasılıkla)" in Turkish. A program vulture cannot
    // read has no such findings, but it is not free of dead code: its syntax error stands
    // in their place, as a syntax finding ("Kod okunamadı, sözdizimi hatası: …").
    Outcome<std::vector<core::Finding>> findings() const;

    // One line per dead-code finding, "N message (%P olasılıkla)", and an empty text after
    // the last one (a single empty text when nothing was found).
    Outcome<QStringList> getList() const;

private:
    Outcome<hosted::DeadCodeScan> m_scan;
};

} // namespace kelva::checks
