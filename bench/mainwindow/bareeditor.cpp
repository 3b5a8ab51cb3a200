// The baseline window of the peers' key bench: a bare QsciScintilla with the stock Python
// lexer and line numbers, the given font, the given size and nothing of Kelva's, showing
// a file with the caret at its start.
//
//   ./bench_bare_editor FILE FONT POINTS WIDTH HEIGHT

#include <Qsci/qscilexerpython.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 6)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QFont font(QString::fromLocal8Bit(argv[2]));
    font.setFixedPitch(true);
    font.setPointSize(std::atoi(argv[3]));

    QsciScintilla editor;
    editor.setWindowTitle(QStringLiteral("bare editor"));
    editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    QsciLexerPython lexer;
    lexer.setFont(font);
    editor.setLexer(&lexer);
    editor.setMarginsFont(font);
    editor.setMarginLineNumbers(0, true);
    editor.setMarginWidth(0, QFontMetrics(font).horizontalAdvance(QStringLiteral("0000")));
    editor.setText(QString::fromUtf8(file.readAll()));
    editor.resize(std::atoi(argv[4]), std::atoi(argv[5]));
    editor.show();
    editor.setFocus();
    const int code = QApplication::exec();
    editor.setLexer(nullptr);
    return code;
}
