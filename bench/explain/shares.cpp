// Runs every corpus program with the real interpreter and type checker and counts, for
// the row on the line the learner must look at, where its text comes from. "Findings
// as they come" is what the learner read when the type checker's rows were shown
// unchanged whenever it found errors; "shown now" is the merged, rewritten list.

#include "corpuskit.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

using namespace kelva;

namespace {

enum class Share { Own, Rewritten, CheckerWords, Untranslated };

const char *name(Share s)
{
    switch (s) {
    case Share::Own: return "Kelva's own text";
    case Share::Rewritten: return "rewritten type-checker text";
    case Share::CheckerWords: return "type checker's own words";
    case Share::Untranslated: return "untranslated or no row on the line";
    }
    return "";
}

Share shareOf(const run::ExplainedRows &rows, int line)
{
    for (size_t i = 0; i < rows.rows.size(); ++i)
        if (rows.rows[i].range.start.line == line - 1) {
            switch (rows.origins[i]) {
            case run::TextOrigin::RunExplained: return Share::Own;
            case run::TextOrigin::CheckerRewritten: return Share::Rewritten;
            case run::TextOrigin::Checker: return Share::CheckerWords;
            case run::TextOrigin::RunUntranslated: return Share::Untranslated;
            }
        }
    return Share::Untranslated;
}

// The rows as they came before the merge: the checker's own list whenever it found an
// error, the run's explanation only when it found none.
Share asTheyCame(const corpus::Outcome &o)
{
    bool errors = false;
    for (const run::Diagnostic &d : o.checkerRows)
        errors = errors || d.severity == QLatin1String("error");
    if (!errors)
        return shareOf(o.shown, o.program.line);
    for (const run::Diagnostic &d : o.checkerRows)
        if (d.range.start.line == o.program.line - 1)
            return Share::CheckerWords;
    return Share::Untranslated;
}

void print(const char *title, const std::map<Share, int> &counts, int total)
{
    std::printf("%s\n", title);
    for (Share s : {Share::Own, Share::Rewritten, Share::CheckerWords, Share::Untranslated}) {
        const int n = counts.count(s) ? counts.at(s) : 0;
        std::printf("  %-38s %4d  %5.1f%%\n", name(s), n, total ? 100.0 * n / total : 0.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    QString error;
    const auto outcomes = corpus::runCorpus(QStringLiteral(KELVA_CORPUS_DIR), work.path(),
                                            QStringLiteral(KELVA_BIN_DIR),
                                            QStringLiteral(KELVA_ERROR_TEXTS_DB), &error);
    if (!outcomes) {
        std::fprintf(stderr, "corpus: %s\n", qPrintable(error));
        return 1;
    }
    std::map<Share, int> before, now;
    for (const corpus::Outcome &o : *outcomes) {
        ++before[asTheyCame(o)];
        const Share s = shareOf(o.shown, o.program.line);
        ++now[s];
        if (s != Share::Own)
            std::printf("  %s: %s\n", name(s), qPrintable(o.program.file));
    }
    const int total = static_cast<int>(outcomes->size());
    std::printf("%d faulty programs\n", total);
    print("findings as they come (type checker's rows unchanged whenever it found errors):", before, total);
    print("shown now:", now, total);
    return 0;
}
