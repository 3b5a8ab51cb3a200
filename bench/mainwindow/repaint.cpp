// What one key makes the screen draw: the pixels repainted per key by each widget, and
// the time from the key press until the repaint it causes is done. The window's editor
// (a new tab of the main window, with its live checks, status bar and console) against a
// bare QsciScintilla window of the same font and size, given the same keys in the same
// run.
//
//   ./bench_mainwindow_repaint [rounds] [sizes in KB...]    (default: 7 rounds; 20 200 2000)
//
// Per size it prints, for each editor, key -> screen in ms (min/median/max over the
// rounds of each round's median key) with the ratio to the bare editor, then the median
// pixels per key of every widget that painted.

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
#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sums the area of every paint event, by widget (class and object name), while on.
class PaintCounter : public QObject
{
public:
    bool on = false;
    QWidget *scope = nullptr; // only the widgets of this window count
    std::map<std::string, double> pixels;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (on && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == scope) {
            double area = 0;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                area += double(r.width()) * r.height();
            std::string name = watched->metaObject()->className();
            if (!watched->objectName().isEmpty())
                name += "#" + watched->objectName().toStdString();
            pixels[name] += area;
        }
        return false;
    }
};

using kelva::bench::Figures;
using kelva::bench::Key;
using kelva::bench::median;

// The key, then everything it makes Qt do until the screen is drawn.
double keyToScreen(QWidget *target, const Key &key)
{
    QKeyEvent press(QEvent::KeyPress, key.code, Qt::NoModifier, key.text);
    QKeyEvent release(QEvent::KeyRelease, key.code, Qt::NoModifier, key.text);
    QElapsedTimer clock;
    clock.start();
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return double(clock.nsecsElapsed()) / 1e6;
}

// The pixels of each widget per key, one value per round.
using PixelFigures = std::map<std::string, std::vector<double>>;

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
    // The program's own style sheet, as the window has it.
    QFile sheet(folder.file("qssfiles/style.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLocal8Bit(sheet.readAll()));
    PaintCounter counter;
    app.installEventFilter(&counter);
    kelva::test::FixtureSettings settings;
    kelva::mainwindow::MainWindow window(settings);
    window.resize(1000, 700);
    window.show();
    // The settings file the window wrote is read again at every lookup for a moment;
    // a learner starts typing later.
    QTest::qWait(2500);
    const std::vector<Key> keys = kelva::bench::typedAndTakenBack();

    for (int bytes : sizes) {
        const QString text = kelva::bench::learnerProgram(bytes);
        window.command("newAction")->trigger();
        QsciScintilla *tabEditor =
            kelva::test::namedChild<kelva::mainwindow::TabWidget>(window, "tabWidgetMainWindow")
                ->textPad;
        tabEditor->setText(text);

        // The bare editor: the window editor's code font and size, in a window of its own.
        QsciScintilla bare;
        bare.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
        QsciLexerPython lexer;
        const auto *codeEditor = static_cast<kelva::editor::CodeEditor *>(tabEditor);
        QFont codeFont = codeEditor->editorFont();
        codeFont.setPointSize(codeEditor->pointSize());
        lexer.setFont(codeFont);
        bare.setLexer(&lexer);
        bare.setMarginLineNumbers(0, true);
        bare.setMarginWidth(0, tabEditor->marginWidth(0));
        bare.setText(text);
        bare.resize(tabEditor->size());
        bare.show();
        QApplication::processEvents();

        struct Target
        {
            const char *name;
            QsciScintilla *editor;
            Figures figures;
            PixelFigures pixelsPerKey;
        } targets[] = {{"bare", &bare, {}, {}}, {"window", tabEditor, {}, {}}};

        for (int round = 0; round < rounds + 1; ++round) {
            for (Target &t : targets) {
                t.editor->window()->activateWindow();
                t.editor->setCursorPosition(t.editor->lines() / 2, 0);
                t.editor->setFocus();
                QApplication::processEvents();
                std::vector<double> times;
                counter.pixels.clear();
                counter.scope = t.editor->window();
                counter.on = true;
                for (const Key &key : keys)
                    times.push_back(keyToScreen(t.editor, key));
                counter.on = false;
                if (round == 0) // the first round warms the caches
                    continue;
                t.figures.roundMedians.push_back(median(times));
                for (const auto &[name, area] : counter.pixels)
                    t.pixelsPerKey[name].push_back(area / double(keys.size()));
            }
        }
        const double base = targets[0].figures.med();
        std::printf("%d KB\n", bytes / 1000);
        for (const Target &t : targets) {
            std::printf("  %-7s key -> screen %7.3f %7.3f %7.3f ms  ratio %.2f\n", t.name,
                        t.figures.min(), t.figures.med(), t.figures.max(),
                        base > 0 ? t.figures.med() / base : 0.0);
            double total = 0;
            for (const auto &[name, perRound] : t.pixelsPerKey) {
                std::vector<double> all = perRound;
                all.resize(std::size_t(rounds), 0.0); // rounds it did not paint in
                const double m = median(all);
                total += m;
                if (m > 0)
                    std::printf("           %-40s %10.0f px/key\n", name.c_str(), m);
            }
            std::printf("           %-40s %10.0f px/key\n", "(all widgets)", total);
        }
        std::fflush(stdout);
        bare.setLexer(nullptr);
    }
    return 0;
}
