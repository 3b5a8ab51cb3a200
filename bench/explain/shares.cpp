// Runs every corpus program with the real interpreter and type checker and counts, for
// the row on the line the learner must look at, where its text comes from, in the list
// the learner is shown. Every program whose row is not Kelva's own text is named.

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
    std::map<Share, int> now;
    for (const corpus::Outcome &o : *outcomes) {
        const Share s = shareOf(o.shown, o.program.line);
        ++now[s];
        if (s != Share::Own)
            std::printf("  %s: %s\n", name(s), qPrintable(o.program.file));
    }
    const int total = static_cast<int>(outcomes->size());
    std::printf("%d faulty programs\n", total);
    print("shown:", now, total);
    return 0;
}
