/*
 * Joins the base class's keywords behind two added words once, and hands out pointers into that
 * kept copy.
 */
#include "editor/pythonlexer.h"

namespace kelva::editor {

PythonLexer::PythonLexer()
    : QsciLexerPython(nullptr)
{
    const char *base = QsciLexerPython::keywords(1);
    m_keywords1 = QByteArray("self  super ") + (base ? base : "");
}

const char *PythonLexer::keywords(int set) const
{
    return set == 1 ? m_keywords1.constData() : nullptr;
}

} // namespace kelva::editor
