// Opening a program of many lines: a bare QsciScintilla's setText (stock Python lexer),
// against the code editor's setText, which adds the live check's first pass over the whole
// text. Then keys typed into the middle of each, as the learner would right after opening
// (a key press and release sent to the editor, with the events they cause).
//
//   ./bench_editor_open [rounds] [line counts...]          (default: 7 rounds; 10000 100000)
//
// Per line count: min/median/max over the rounds of the bare setText, the code editor's
// setText and its first pass (the difference, per round), the ratio of the medians of
// the first pass to the bare setText, and the median key of each editor.

#include "config/configuration.h"
#include "editor/codeeditor.h"
#include "support/testenv.h"

#include "../benchhost.h"
#include "../mainwindow/keyrounds.h"

#include <Qsci/qscilexerpython.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using kelva::bench::Figures;
using kelva::bench::Key;
using kelva::bench::median;

using kelva::bench::BenchHost;
using kelva::bench::programOfLines;

double timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

double typeKeys(QsciScintilla &editor, const std::vector<Key> &keys)
{
    editor.setCursorPosition(editor.lines() / 2, 0);
    editor.setFocus();
    QApplication::processEvents();
    std::vector<double> times;
    for (const Key &key : keys) {
        QKeyEvent press(QEvent::KeyPress, key.code, Qt::NoModifier, key.text);
        QKeyEvent release(QEvent::KeyRelease, key.code, Qt::NoModifier, key.text);
        times.push_back(timed([&] {
            QApplication::sendEvent(&editor, &press);
            QApplication::sendEvent(&editor, &release);
            QApplication::processEvents();
        }));
    }
    return median(times);
}

void print(const char *name, const Figures &f, const char *unit)
{
    std::printf("  %-28s %9.3f %9.3f %9.3f %s\n", name, f.min(), f.med(), f.max(), unit);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<int> lineCounts;
    for (int i = 2; i < argc; ++i)
        lineCounts.push_back(std::atoi(argv[i]));
    if (lineCounts.empty())
        lineCounts = {10'000, 100'000};

    kelva::test::ProgramFolder folder;
    kelva::config::Configuration::writeFile(kelva::config::Configuration::setStandard());
    BenchHost host;
    const std::vector<Key> keys = kelva::bench::typedAndTakenBack();

    for (int lines : lineCounts) {
        const QString text = programOfLines(lines);
        Figures bare, code, pass, bareKey, codeKey;
        // Interleaved; round 0 warms the caches and is not counted.
        for (int round = 0; round <= rounds; ++round) {
            QsciScintilla plain;
            plain.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
            QsciLexerPython lexer;
            plain.setLexer(&lexer);
            plain.show();
            const double bareMs = timed([&] { plain.setText(text); });

            kelva::editor::CodeEditor editor(&host);
            host.tabs.addTab(&editor, QStringLiteral("buyuk.py"));
            editor.show();
            const double codeMs = timed([&] { editor.setText(text); });
            if (round > 0) {
                bare.roundMedians.push_back(bareMs);
                code.roundMedians.push_back(codeMs);
                pass.roundMedians.push_back(codeMs - bareMs);
                bareKey.roundMedians.push_back(typeKeys(plain, keys));
                codeKey.roundMedians.push_back(typeKeys(editor, keys));
            }
            host.tabs.removeTab(0);
            plain.setLexer(nullptr);
        }
        std::printf("%d lines (%d KB)   min / median / max over %d rounds\n", lines,
                    int(text.toUtf8().size() / 1000), rounds);
        print("bare setText", bare, "ms");
        print("code editor setText", code, "ms");
        print("first pass (the difference)", pass, "ms");
        std::printf("  first pass / bare setText    %9.2f (medians)\n", pass.med() / bare.med());
        print("key, bare", bareKey, "ms");
        print("key, code editor", codeKey, "ms");
        std::printf("  key ratio                    %9.2f (medians)\n",
                    codeKey.med() / bareKey.med());
        std::fflush(stdout);
    }
    return 0;
}
