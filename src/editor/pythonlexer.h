#pragma once

#include <Qsci/qscilexerpython.h>

#include <QByteArray>

namespace kelva::editor {

// The Python lexer of every editor: keyword set 1 starts with "self  super " so both are
// coloured as keywords and offered as completions; no other keyword set is used.
class PythonLexer : public QsciLexerPython
{
    Q_OBJECT

public:
    PythonLexer();

    const char *keywords(int set) const override;

private:
    QByteArray m_keywords1;
};

} // namespace kelva::editor
