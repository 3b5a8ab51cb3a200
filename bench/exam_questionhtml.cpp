// Cleaning a teacher's question against a linear baseline of the same size: plain
// formatted text, where every tag is opened and closed in turn. The hostile shapes are
// those that made a search per tag grow with the question (thousands of open elements
// and as many closing tags that match none of them). Prints min/median/max over the
// runs and the ratio of the medians; a linear cleaner keeps the ratio near 1 at every
// size, a quadratic one lets it grow with the size.
//
//     ./bench_exam_questionhtml [runs]

#include "exam/questionhtml.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// `bytes` of `piece` over and over.
QString repeated(const QString &piece, int bytes)
{
    QString out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out += piece;
    return out;
}

struct Figures
{
    double min, median, max;
};

Figures timeMs(const QString &question, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QString clean = kelva::exam::sanitizeQuestionHtml(question);
        ms.push_back(clock.nsecsElapsed() / 1e6);
        if (clean.isEmpty())
            std::abort();
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    struct Shape
    {
        const char *name;
        std::function<QString(int)> make;
    };
    const Shape shapes[] = {
        {"open elements, stray closers",
         [](int bytes) { return repeated("<b>", bytes / 2) + repeated("</i>", bytes / 2); }},
        {"closers of elements far down",
         [](int bytes) {
             return "<i>" + repeated("<b>", bytes / 2) + repeated("</i><i>", bytes / 2);
         }},
        {"unclosed tags in text", [](int bytes) { return repeated("a <b x=1 ", bytes); }},
    };
    std::printf("%-32s %8s %28s %28s %8s\n", "shape", "KB", "baseline ms min/med/max",
                "shape ms min/med/max", "ratio");
    for (const int kb : {35, 140, 560}) {
        const int bytes = kb * 1024;
        const Figures base = timeMs(repeated("<p>İki <b>sayıyı</b> topla</p>", bytes), runs);
        for (const Shape &shape : shapes) {
            const Figures f = timeMs(shape.make(bytes), runs);
            std::printf("%-32s %8d %9.2f/%8.2f/%8.2f %9.2f/%8.2f/%8.2f %8.2f\n", shape.name, kb,
                        base.min, base.median, base.max, f.min, f.median, f.max,
                        f.median / base.median);
        }
    }
    return 0;
}
