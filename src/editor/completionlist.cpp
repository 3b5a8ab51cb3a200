#include "editor/completionlist.h"

#include "editor/codeeditor.h"

#include <Qsci/qscilexer.h>

namespace kelva::editor {

QsciAPIs::QsciAPIs(QsciLexer *lexer)
    : ::QsciAPIs(lexer)
{
    if (auto *editor = qobject_cast<CodeEditor *>(lexer->editor())) {
        // messenger() is virtual: a lambda reaches the window's override even while the
        // editor itself is still being built.
        connect(this, &QsciAPIs::autocompletelogsignal, editor,
                [editor](const QString &text) { editor->messenger(text); });
    }
}

void QsciAPIs::autoCompletionSelected(const QString &selection)
{
    ::QsciAPIs::autoCompletionSelected(selection);
    emit autocompletelogsignal(QStringLiteral("Autocomplete: ") + selection);
}

} // namespace kelva::editor
