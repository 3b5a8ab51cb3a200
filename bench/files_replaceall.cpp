// Replace all in a big program: every replacement is a text change of the editor, and
// so a run of its live checks.

#include "editor/codeeditor.h"
#include "files/findreplacedialog.h"
#include "support/testenv.h"
#include "widgets/testing/modalanswer.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

// `lines` lines, each holding the name "sayi" once.
QString program(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("sayi = sayi_%1 + 1  # (toplam\n").arg(i % 10);
    return text;
}

// range(1) = 0: as in the window; 1: with the editor's live checks cut off, which shows
// how much of the time they take.
void BM_ReplaceAll(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    kelva::editor::CodeEditor editor(nullptr);
    if (state.range(1))
        QObject::disconnect(&editor, &QsciScintilla::textChanged, &editor,
                            &kelva::editor::CodeEditor::onTextChanged);
    kelva::files::FindReplaceDialog dialog(nullptr, &editor);
    dialog.replace_findText->setText(QStringLiteral("sayi ="));
    dialog.replace_replaceText->setText(QStringLiteral("deger ="));
    const QString text = program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        editor.setText(text);
        editor.setCursorPosition(0, 0);
        kelva::widgets::testing::answerNextModal(QStringLiteral("Tamam"));
        state.ResumeTiming();
        dialog.replaceAll_btnClick();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->ArgsProduct({{100, 1000, 5000}, {0, 1}});

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
