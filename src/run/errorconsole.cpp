/*
 * Builds the table, fills it from a shared list and turns a row click back into a mark in the
 * editor. A fill first lets the list rewriter change the list, then makes the rows, calling the
 * record rewriter before each message cell. A click uses the row number as an index into the held
 * list and draws through Scintilla's indicator calls. Rows and records are tied by that index
 * alone, so sorting the table or reordering the list after a fill would make clicks mark other
 * lines.
 */
#include "run/errorconsole.h"

#include "core/report.h"
#include "run/programfolder.h"
#include "run/toneplayer.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelva::run {

namespace {

const char *const kTitleStyle = "background-color: rgb(248,220,143);";

} // namespace

PushButton::PushButton(QWidget *parent)
    : QPushButton(parent),
      parentdir(programFolder())
{
    showImage("close-hover.png");
}

// The base handler still runs, so the button keeps Qt's own hover behaviour.
void PushButton::enterEvent(QEvent *event)
{
    showImage("close.png");
    QPushButton::enterEvent(event);
}

void PushButton::leaveEvent(QEvent *event)
{
    showImage("close-hover.png");
    QPushButton::leaveEvent(event);
}

// A missing image raises no error here; the button then just shows no picture.
void PushButton::showImage(const char *name)
{
    setIcon(QIcon(parentdir + QStringLiteral("/images/") + QLatin1String(name)));
}

// The icons are built from `m_programDir`, so that member must stay declared before them in the
// class.
ErrorConsole::ErrorConsole(const QFont &font, QWidget *parent)
    : QWidget(parent),
      m_programDir(programFolder()),
      m_errorIcon(m_programDir + QStringLiteral("/images/error.png")),
      m_warningIcon(m_programDir + QStringLiteral("/images/warning.png")),
      m_otherIcon(m_programDir + QStringLiteral("/images/close-hover.png"))
{
    createTable(font);
}

void ErrorConsole::createTable(const QFont &font)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *hBox = new QHBoxLayout;
    hBox->setContentsMargins(0, 0, 0, 0);
    hBox->setSpacing(0);

    errorList = new QLineEdit(QStringLiteral("  Hata Listesi"), this);
    errorList->setReadOnly(true);
    errorList->setFont(font);
    errorList->setStyleSheet(QLatin1String(kTitleStyle));

    closeButton = new PushButton(this);
    closeButton->setStyleSheet(QLatin1String(kTitleStyle));
    closeButton->setIconSize(QSize(23, 18));
    closeButton->setText(QString());
    closeButton->setCheckable(true);
    // With both default flags off, Enter in a surrounding dialog does not press this button.
    closeButton->setDefault(false);
    closeButton->setAutoDefault(false);
    closeButton->setMouseTracking(true);

    hBox->addWidget(errorList);
    hBox->addWidget(closeButton);

    tableWidget = new QTableWidget(this);
    tableWidget->setColumnCount(4);
    tableWidget->verticalHeader()->setVisible(false);
    tableWidget->setFont(font);
    tableWidget->horizontalHeader()->setFont(font);
    // Wrapping without eliding lets a long message make its row taller instead of being cut with
    // dots.
    tableWidget->setWordWrap(true);
    tableWidget->setTextElideMode(Qt::ElideNone);
    const QStringList labels = {QString(), QStringLiteral("Hata Mesajı"), QStringLiteral("Dosya"),
                                QStringLiteral("Satır")};
    for (int i = 0; i < labels.size(); ++i) {
        auto *item = new QTableWidgetItem(labels[i]);
        if (i > 0)
            item->setTextAlignment(Qt::AlignLeft);
        tableWidget->setHorizontalHeaderItem(i, item);
    }
    tableWidget->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background-color: lightgray;color: black;padding-left: 4px;"
        "border: 1px solid #ffffff;font-weight: bold;}"));
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Caps the height that fitting rows to their contents can give, so one very long message
    // cannot fill the whole table.
    tableWidget->verticalHeader()->setMaximumSectionSize(300);
    tableWidget->horizontalHeader()->setMinimumWidth(20);
    QHeaderView *header = tableWidget->horizontalHeader();
    // The icon and line columns keep the fixed widths set below, 10 and 45 pixels; the message and
    // file columns share the rest.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Fixed);
    tableWidget->setColumnWidth(0, 10);
    tableWidget->setColumnWidth(3, 45);
    connect(tableWidget, &QTableWidget::cellClicked, this, &ErrorConsole::Indicator);

    // Wrapped messages need other heights when their column's width changes: the chat
    // panel opening or closing beside the editor, the window or a splitter resized. The
    // rows are fitted again once the widths have settled, one fit per change.
    m_refit = new QTimer(this);
    m_refit->setSingleShot(true);
    // An interval of 0 fires once the events already queued are handled, and start() on a running
    // timer restarts it, so a burst of section signals ends in one fit.
    m_refit->setInterval(0);
    connect(m_refit, &QTimer::timeout, tableWidget, &QTableWidget::resizeRowsToContents);
    connect(header, &QHeaderView::sectionResized, m_refit, [this](int, int oldSize, int newSize) {
        if (oldSize != newSize && tableWidget->rowCount() > 0)
            m_refit->start();
    });

    layout->addLayout(hBox);
    layout->addWidget(tableWidget);
}

// A text of exactly 20000 characters is shown whole. One of 25000 keeps its first and last 10000
// around the three-character divider, which drops the middle 5000.
QString ErrorConsole::cellText(const QString &message)
{
    if (message.size() <= kMaxCellText)
        return message;
    const int part = kMaxCellText / 2;
    return message.left(part) + QStringLiteral("\n…\n") + message.right(part);
}

QString ErrorConsole::fileCellText(const QString &file)
{
    // Backslashes are separators of the file's own system: turn them first, so that a
    // Windows path normalises like any other.
    QString path = file;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // cleanPath resolves ".." and drops a trailing slash before the last part is taken:
    // "C:\a\..\b.py" becomes "C:/b.py" and shows as "b.py". An empty path shows as ".".
    path = path.isEmpty() ? QStringLiteral(".") : QDir::cleanPath(path);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

void ErrorConsole::add(const DiagnosticListPtr &message, QsciScintilla *textPad, bool sound)
{
    // Holding the list here keeps its records alive even when a rewrite refills the
    // console with another list in the middle of this fill.
    const DiagnosticListPtr list = message ? message : makeDiagnosticList();
    m_message = list;
    // Held through a QPointer, so a later click finds null if the editor has been destroyed.
    m_textPad = textPad;
    if (m_listRewriter)
        m_listRewriter(*this, *list);
    // Going down to zero rows deletes the old items, so no cell of the previous fill survives into
    // the new one.
    clear();
    tableWidget->setRowCount(static_cast<int>(list->size()));

    // The record rewriter may refill the console during this loop and leave fewer rows. setItem
    // hands the item to the table; an item whose row is gone has no owner and is deleted here.
    auto put = [this](int row, int column, QTableWidgetItem *item) {
        if (row < tableWidget->rowCount())
            tableWidget->setItem(row, column, item);
        else
            delete item;
    };

    for (int i = 0; i < static_cast<int>(list->size()); ++i) {
        // This reference points into the vector, so the record rewriter must not add or remove
        // records in this same list: that could leave it dangling.
        Diagnostic &record = (*list)[i];
        auto *icon = new QTableWidgetItem;
        if (record.severity == Severity::Error || record.severity == Severity::RuntimeError)
            icon->setIcon(m_errorIcon);
        else if (record.severity == Severity::Warning)
            icon->setIcon(m_warningIcon);
        else
            icon->setIcon(m_otherIcon);
        put(i, 0, icon);
        put(i, 2, new QTableWidgetItem(fileCellText(record.file)));
        // Stored lines count from 0 and are shown from 1: a stored 4 shows as 5, and an unknown -1
        // shows as 0.
        put(i, 3, new QTableWidgetItem(QString::number(record.range.start.line + 1)));
        if (m_rewriter)
            m_rewriter(*this, record);
        put(i, 1, new QTableWidgetItem(cellText(record.message)));
    }
    tableWidget->resizeRowsToContents();

    // The tone depends on `sound` and a player being set, not on whether the list has rows.
    if (sound && m_tone)
        m_tone->play(m_programDir + QStringLiteral("/Data/Sounds/error.mp3"));
}

void ErrorConsole::clear()
{
    tableWidget->setRowCount(0);
}

void ErrorConsole::closeTab(QsciScintilla *textPad)
{
    textPadClear(textPad);
    tableWidget->clearSelection();
}

void ErrorConsole::textPadClear(QsciScintilla *textPad)
{
    if (!textPad)
        return;
    // SCI_INDICATORCLEARRANGE acts on the current indicator, so this one must be selected first.
    textPad->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kConsoleIndicator);
    textPad->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0,
                           textPad->SendScintilla(QsciScintilla::SCI_GETLENGTH));
}

void ErrorConsole::Indicator(int row, int column)
{
    // Exceptions must not leave a slot into Qt's event loop, so they end here as a report.
    Q_UNUSED(column)
    try {
        QsciScintilla *editor = m_textPad;
        // The row is checked against the list, not the table, because setMessage or another holder
        // can change the list after the rows were made.
        if (!editor || !m_message || row < 0 || row >= static_cast<int>(m_message->size()))
            return;
        // Done before the place is checked, so clicking a record without a place still removes the
        // previous mark.
        textPadClear(editor);
        const Range &range = (*m_message)[row].range;
        // A record without a place (an untranslated run-time error) marks nothing; lines
        // that moved past the end of the text are held to its last line.
        if (range.start.line < 0)
            return;
        const int last = qMax(0, editor->lines() - 1);
        const int start = qMin(range.start.line, last);
        const int end = qBound(start, range.end.line, last);

        editor->setCursorPosition(start, 0);
        editor->indicatorDefine(QsciScintilla::ThickCompositionIndicator, kConsoleIndicator);
        editor->setIndicatorForegroundColor(QColor(QStringLiteral("#ff0000")), kConsoleIndicator);
        const long from = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, start);
        const long to = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, end);
        editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kConsoleIndicator);
        editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, from, to - from);
    } catch (const std::exception &e) {
        core::reportFailure(lcRun, QStringLiteral("error console: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace kelva::run
