// One key in a big program, as the learner types it: a key press and its release sent to
// the editor, timed from the press to the end of the release handling. Three editors get
// the same keys in the same run:
//   bare    - a QsciScintilla with the stock Python lexer and nothing of Kelva's,
//             the baseline;
//   window  - the editor of a new tab of the main window (usage records, error mark,
//             live checks, auto-closing, position display);
//   outline - a code editor whose host is the main window, so that every key release
//             also keeps the window's outline.
// Kelva's own work per key is its time less the bare editor's.
//
//   ./bench_mainwindow_keys [rounds] [sizes in KB...]      (default: 7 rounds; 20 200 2000)
//
// Per size and editor it prints min/median/max over the rounds of each round's median key,
// then the ratios to the bare editor and Kelva's own share.

#include "config/configuration.h"
#include "editor/codeeditor.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/tabwidget.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"
#include "support/testenv.h"

#include "../learnerprogram.h"
#include "keyrounds.h"

#include <QAction>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using kelva::bench::Figures;
using kelva::bench::Key;
using kelva::bench::median;

// One round: a short statement typed into the middle of the program, then taken back
// with Backspace, then a new line.
std::vector<Key> roundKeys()
{
    std::vector<Key> keys = kelva::bench::typedAndTakenBack();
    keys.push_back({Qt::Key_Return, QStringLiteral("\r")});
    return keys;
}

double sendKey(QWidget *target, const Key &key)
{
    QKeyEvent press(QEvent::KeyPress, key.code, Qt::NoModifier, key.text);
    QKeyEvent release(QEvent::KeyRelease, key.code, Qt::NoModifier, key.text);
    QElapsedTimer clock;
    clock.start();
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    return double(clock.nsecsElapsed()) / 1e6;
}

void placeCursorMidway(QsciScintilla *editor)
{
    editor->setCursorPosition(editor->lines() / 2, 0);
    editor->setFocus();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 0;
    std::vector<int> sizes;
    kelva::bench::readKeyBenchArgs(argc, argv, rounds, sizes);

    kelva::test::ProgramFolder folder;
    QFile::copy(QStringLiteral(KELVA_ERROR_TEXTS), folder.file("Config/error_texts.db"));
    kelva::test::FixtureSettings settings;
    kelva::mainwindow::MainWindow window(settings);
    window.show();
    const std::vector<Key> keys = roundKeys();

    std::printf("%-8s %-8s %26s %9s %12s\n", "size", "editor", "ms per key min/med/max", "ratio",
                "own ms");
    for (int bytes : sizes) {
        const QString text = kelva::bench::learnerProgram(bytes);

        QsciScintilla bare;
        bare.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
        QsciLexerPython lexer;
        bare.setLexer(&lexer);
        bare.setFolding(QsciScintilla::CircledTreeFoldStyle);
        bare.setAutoIndent(true);
        bare.setText(text);
        bare.show();

        window.command("newAction")->trigger();
        QsciScintilla *tabEditor =
            kelva::test::namedChild<kelva::mainwindow::TabWidget>(window, "tabWidgetMainWindow")
                ->textPad;
        tabEditor->setText(text);

        auto outlined = std::make_unique<kelva::editor::CodeEditor>(&window.editorHost());
        outlined->setText(text);
        outlined->show();

        struct Target
        {
            const char *name;
            QsciScintilla *editor;
            Figures figures;
        } targets[] = {
            {"bare", &bare, {}}, {"window", tabEditor, {}}, {"outline", outlined.get(), {}}};

        // Interleaved: each round gives every editor the same keys in turn.
        for (int round = 0; round < rounds + 1; ++round) {
            for (Target &t : targets) {
                placeCursorMidway(t.editor);
                QApplication::processEvents();
                std::vector<double> times;
                for (const Key &key : keys) {
                    times.push_back(sendKey(t.editor, key));
                    QApplication::processEvents();
                }
                if (round > 0) // the first round warms the caches
                    t.figures.roundMedians.push_back(median(times));
            }
        }
        const double base = targets[0].figures.med();
        for (const Target &t : targets) {
            std::printf("%-8s %-8s %8.3f %8.3f %8.3f %9.2f %12.3f\n",
                        QByteArray::number(bytes / 1000).append(" KB").constData(), t.name,
                        t.figures.min(), t.figures.med(), t.figures.max(),
                        base > 0 ? t.figures.med() / base : 0.0, t.figures.med() - base);
        }
        std::fflush(stdout);
        outlined.reset();
        bare.setLexer(nullptr);
    }
    return 0;
}
