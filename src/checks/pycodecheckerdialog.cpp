/*
 * Shows the style findings of one editor's file in a window and selects the reported character on
 * request. open refuses a missing editor, builds the widgets and then hands the dialog to the
 * shared opening code. fillList asks PyCodeChecker for the report and passes the findings on,
 * rowText words each row, and gotoPos works from the current one.
 */
#include "checks/pycodecheckerdialog.h"

#include "checks/pycodechecker.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace kelva::checks {

namespace {
const QString kNoFileName = QStringLiteral("dosya adı olmadan kodu kontrol edemez!");
}

Outcome<PyCodeCheckerDialog *> PyCodeCheckerDialog::open(const CheckedEditor &target)
{
    if (!target.editor)
        return failure(FailureKind::File, kNoFileName);
    // Made only after the editor test, so the early failure has no dialog to clean up.
    auto *dialog = new PyCodeCheckerDialog(target);
    dialog->initUI();
    return openDialog(dialog);
}

PyCodeCheckerDialog::PyCodeCheckerDialog(const CheckedEditor &target)
    : CheckDialog(target)
{}

void PyCodeCheckerDialog::initUI()
{
    const QPoint outline = m_target.outlinePosition;
    setGeometry(outline.x() + 200, outline.y(), 400, 300);
    setWindowTitle(
        QStringLiteral("Kod Stili Kontrolü Yap (python yazım denetleyicisi kullanarak)"));
    // Has to come before the layouts, which use the widgets it creates.
    makeWidgets();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_updateButton);
    buttons->addWidget(m_okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_listWidget);
    layout->addLayout(buttons);
}

Outcome<bool> PyCodeCheckerDialog::fillList()
{
    // The name is asked for at every fill, so a changed file name is picked up. A missing editor,
    // an unset name function and an empty name all end in the same failure.
    const QString path = m_textPad && m_target.fileName ? m_target.fileName() : QString();
    if (path.isEmpty())
        return failure(FailureKind::File, kNoFileName);
    m_label->setText(QFileInfo(path).fileName());

    // The file is checked by its full path: another tab's folder can never stand in.
    const PyCodeChecker checker(path);
    const Outcome<QString> report = checker.getString();
    if (!report)
        return report.failure();
    showFindings(checker.getListFromString(*report));
    return true;
}

QString PyCodeCheckerDialog::rowText(const core::Finding &finding) const
{
    // The message goes in last, so a %1 within it cannot be taken for a placeholder by a later
    // arg. The column is turned back to counting from 1.
    return QStringLiteral("Satır: %1  Pozisyon: %2  %3")
        .arg(finding.lineNumber())
        .arg(finding.column() + 1)
        .arg(messageField(finding));
}

void PyCodeCheckerDialog::gotoPos()
{
    const core::Finding *finding = currentFinding();
    if (!m_textPad || !finding)
        return;
    const int line = finding->line();
    const int column = finding->column();
    // A reported position of 0 becomes -1 in the finding, and there is no character to select for
    // it.
    if (line < 0 || column < 0)
        return;
    m_textPad->setSelection(line, column, line, column + 1);
}

} // namespace kelva::checks
