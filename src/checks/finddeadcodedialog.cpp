/*
 * Lists the dead code found in an editor's current text and moves the cursor to the place a row
 * names. open() builds the window, sets up its widgets and hands it to openDialog; fillList()
 * scans the text and gives the findings to showFindings, while rowText() words a row. gotoPos()
 * works from the findings of the last fill and does not scan again, so it has to allow for a text
 * edited since.
 */
#include "checks/finddeadcodedialog.h"

#include "checks/deadcodechecker.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include <Qsci/qsciscintilla.h>

namespace kelva::checks {

namespace {

const char kButtonStyle[] =
    "QPushButton { color: white;padding: 5px;font-size: 14px;margin: 4px 2px;"
    "border-radius: 4px; background-color: rgb(0, 170, 255);} "
    "QPushButton::hover{background-color:rgb(4, 124, 184)}";

// The text a row searches for: what stands between the message's first and last quote;
// the message without its last character when it has no quote; nothing when it has one.
QString searchText(const QString &message)
{
    const int first = message.indexOf(QLatin1Char('\''));
    if (first < 0)
        return message.left(message.size() - 1);
    const int last = message.lastIndexOf(QLatin1Char('\''));
    // With quotes at 24 and 26, as in " Kullanılmayan değişken 'x'" with its leading blank, the
    // length is 26 - 24 - 1 = 1 and the result is "x".
    return message.mid(first + 1, last - first - 1);
}

} // namespace

Outcome<FindDeadCodeDialog *> FindDeadCodeDialog::open(const CheckedEditor &target)
{
    if (!target.editor)
        return failure(FailureKind::File,
                       QStringLiteral("Dosya adı olmadan kullanılmayan kod bulunamıyor!"));
    auto *dialog = new FindDeadCodeDialog(target);
    dialog->initUI();
    return openDialog(dialog);
}

FindDeadCodeDialog::FindDeadCodeDialog(const CheckedEditor &target)
    : CheckDialog(target)
{}

void FindDeadCodeDialog::initUI()
{
    const QPoint outline = m_target.outlinePosition;
    setGeometry(outline.x() + 300, outline.y() + 450, 450, 300);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setStyleSheet(QStringLiteral("background-color: #CAD7E0;"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/headerLogo1.png")));
    setWindowTitle(QStringLiteral("Gereksiz Kod Listesi"));
    // Has to come before the style sheets and layouts below, which use the list, the label and
    // both buttons.
    makeWidgets();
    m_listWidget->setStyleSheet(QStringLiteral("background-color: white;"));
    m_updateButton->setStyleSheet(QLatin1String(kButtonStyle));
    m_okButton->setStyleSheet(QLatin1String(kButtonStyle));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_updateButton);
    buttons->addWidget(m_okButton);
    auto *layout = new QVBoxLayout;
    layout->addWidget(m_label);
    layout->addWidget(m_listWidget);
    layout->addLayout(buttons);
    setLayout(layout);
}

Outcome<bool> FindDeadCodeDialog::fillList()
{
    if (!m_textPad)
        return failure(FailureKind::File,
                       QStringLiteral("Dosya adı olmadan kullanılmayan kod bulunamıyor!"));
    const QString path = m_target.fileName ? m_target.fileName() : QString();
    m_label->setText(QFileInfo(path).fileName());

    const DeadCodeChecker checker(m_textPad->text());
    Outcome<std::vector<core::Finding>> findings = checker.findings();
    // A failed scan leaves before showFindings, so the rows are not replaced; the label above
    // already carries the file name by then.
    if (!findings)
        return findings.failure();
    showFindings(std::move(*findings));
    return true;
}

QString FindDeadCodeDialog::rowText(const core::Finding &finding) const
{
    return QStringLiteral("Satır: %1\t->  %2").arg(finding.lineNumber()).arg(finding.message);
}

void FindDeadCodeDialog::gotoPos()
{
    const core::Finding *finding = currentFinding();
    if (!m_textPad || !finding)
        return;
    // line() counts from 0 as the editor does, while the row shows lineNumber(), which counts from
    // 1. A negative value means the finding has no line to go to.
    int line = finding->line();
    if (line < 0)
        return;
    // The rows keep the line numbers of the last fill; the text may have shrunk since.
    line = std::min(line, std::max(0, m_textPad->lines() - 1));
    if (finding->source == core::FindingSource::Syntax) {
        m_textPad->setCursorPosition(line, 0);
    } else {
        // Plain text, case-sensitive, also inside longer words, searching forward from the start
        // of the line and wrapping at the end of the text.
        m_textPad->findFirst(searchText(QLatin1Char(' ') + finding->message), false, true, false,
                             true, true, line, 0);
    }
    m_listWidget->clearSelection();
    m_textPad->setFocus();
}

} // namespace kelva::checks
