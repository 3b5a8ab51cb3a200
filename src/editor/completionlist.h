#pragma once

#include <Qsci/qsciapis.h>

namespace kelva::editor {

// The editor's completion word list. It becomes its lexer's word source as soon as it is
// built (replacing the earlier one, which the editor then deletes) and reports every
// completion the learner picks, so the window can log it.
class QsciAPIs : public ::QsciAPIs
{
    Q_OBJECT

public:
    // Connects the pick report to messenger() of the editor the lexer is installed in.
    explicit QsciAPIs(QsciLexer *lexer);

    void autoCompletionSelected(const QString &selection) override;

signals:
    void autocompletelogsignal(const QString &text);
};

} // namespace kelva::editor
