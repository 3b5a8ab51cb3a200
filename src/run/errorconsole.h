#pragma once

#include "run/diagnostic.h"

#include <Qsci/qsciscintilla.h>

#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QTableWidget;
class QLineEdit;
class QTimer;

namespace kelva::run {

class TonePlayer;

// The console's own close button: it shows close-hover.png at rest and close.png while
// the pointer is over it, read from the program folder's images on every swap.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);

    QString parentdir; // the program folder, without its trailing "/"

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showImage(const char *name);
};

// The error console under the editor tabs: a title line with its close button and a
// four-column table with one row per diagnostic of one editor. A row click underlines
// the diagnostic's whole lines in that editor (indicator 1). The console never shows or
// hides itself; the diagnostics controller sizes the splitter around it. GUI thread only.
class ErrorConsole : public QWidget
{
    Q_OBJECT
public:
    // Called for each record while the rows are filled, after the icon, file and line
    // cells of its row and before its message cell; it may rewrite the record's message.
    using MessageRewriter = std::function<void(ErrorConsole &console, Diagnostic &record)>;
    // Called once per fill, before any row is made; it may change the list's records,
    // add some or take some away.
    using ListRewriter = std::function<void(ErrorConsole &console, DiagnosticList &list)>;

    // `font`: the settings' editor font and size, for the title and the rows.
    explicit ErrorConsole(const QFont &font = QFont(), QWidget *parent = nullptr);

    // Fills the rows from `message`, keeping that very list (not a copy) and the editor,
    // and sounds the error tone when `sound` is true.
    void add(const DiagnosticListPtr &message, QsciScintilla *textPad, bool sound = true);
    // Removes the rows; the list, the editor and any mark stay.
    void clear();
    // Removes the mark from the editor and the table's selection; the rows stay.
    void closeTab(QsciScintilla *textPad);
    // Removes indicator 1 from the editor's whole text; other indicators stay.
    void textPadClear(QsciScintilla *textPad);

    DiagnosticListPtr message() const { return m_message; }
    void setMessage(const DiagnosticListPtr &message) { m_message = message; }
    QsciScintilla *textPad() const { return m_textPad; }

    QTableWidget *tableWidget = nullptr;
    PushButton *closeButton = nullptr;

    void setMessageRewriter(MessageRewriter rewriter) { m_rewriter = std::move(rewriter); }
    void setListRewriter(ListRewriter rewriter) { m_listRewriter = std::move(rewriter); }
    // What sounds the error tone; without one the console is silent.
    void setTonePlayer(TonePlayer *player) { m_tone = player; }

    // The longest message a cell shows whole; longer ones show their first and last parts.
    static constexpr int kMaxCellText = 20000;
    static QString cellText(const QString &message);
    // The file column: the last part of the normalised path.
    static QString fileCellText(const QString &file);

public slots:
    void Indicator(int row, int column);

private:
    void createTable(const QFont &font);

    DiagnosticListPtr m_message;
    QPointer<QsciScintilla> m_textPad;
    QLineEdit *errorList = nullptr;
    QTimer *m_refit = nullptr;
    MessageRewriter m_rewriter;
    ListRewriter m_listRewriter;
    TonePlayer *m_tone = nullptr;
    QString m_programDir;
    // A row's icon by its severity, read once: reading them costs a few milliseconds.
    QIcon m_errorIcon;
    QIcon m_warningIcon;
    QIcon m_otherIcon;
};

// Indicator 1 of the editor: the console's mark of a clicked diagnostic.
constexpr int kConsoleIndicator = 1;

} // namespace kelva::run
