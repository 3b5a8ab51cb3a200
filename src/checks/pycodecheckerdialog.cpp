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
    auto *dialog = new PyCodeCheckerDialog(target);
    dialog->initUI();
    return openDialog(dialog);
}

PyCodeCheckerDialog::PyCodeCheckerDialog(const CheckedEditor &target)
    : CheckDialog(target)
{
}

void PyCodeCheckerDialog::initUI()
{
    const QPoint outline = m_target.outlinePosition;
    setGeometry(outline.x() + 200, outline.y(), 400, 300);
    setWindowTitle(QStringLiteral("Kod Stili Kontrolü Yap (python yazım denetleyicisi kullanarak)"));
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
    const QString path = m_textPad && m_target.fileName ? m_target.fileName() : QString();
    if (path.isEmpty())
        return failure(FailureKind::File, kNoFileName);
    m_label->setText(QFileInfo(path).fileName());

    // The file is checked by its full path: another tab's folder can never stand in.
    const PyCodeChecker checker(path);
    const Outcome<QString> report = checker.getString();
    if (!report)
        return report.failure();
    const PyCodeChecker::Findings findings = checker.getListFromString(*report);
    m_lineList = findings.lineList;
    m_cursorList = findings.cursorList;
    m_textList = findings.textList;
    for (int i = 0; i < m_lineList.size(); ++i)
        m_listWidget->addItem(QStringLiteral("Satır: ") + m_lineList.at(i)
                              + QStringLiteral("  Pozisyon: ") + m_cursorList.at(i)
                              + QStringLiteral("  ") + m_textList.at(i));
    return true;
}

void PyCodeCheckerDialog::gotoPos()
{
    const int row = m_listWidget->currentRow();
    if (!m_textPad || row < 0 || row >= m_lineList.size())
        return;
    const int line = m_lineList.at(row).toInt() - 1;
    const int column = m_cursorList.at(row).toInt() - 1;
    if (line < 0 || column < 0)
        return;
    m_textPad->setSelection(line, column, line, column + 1);
}

} // namespace kelva::checks
