// Replace all in a big program: every replacement is a text change of the editor. The
// editor's live checks are held while the replacements run and then run once.

#include "editor/codeeditor.h"
#include "editor/editortestkit.h"
#include "files/findreplacedialog.h"
#include "support/modalanswer.h"
#include "support/testenv.h"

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

// range(1) = 0: the editor as in the window; 1: the same editor with its live checks cut
// off, which shows how much of the time they still take; 2: a bare QScintilla editor,
// which shows what the editing itself costs.
void BM_ReplaceAll(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    kelva::test::FakeHost host;
    kelva::editor::CodeEditor codeEditor(&host);
    QsciScintilla bare;
    QsciScintilla &editor = state.range(1) == 2 ? bare : codeEditor;
    if (state.range(1) == 1)
        QObject::disconnect(&codeEditor, &QsciScintilla::textChanged, &codeEditor,
                            &kelva::editor::CodeEditor::onTextChanged);
    kelva::files::FindReplaceDialog dialog(host.settings(), nullptr, &editor);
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

BENCHMARK(BM_ReplaceAll)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({{100, 1000, 5000}, {0, 1, 2}});

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
