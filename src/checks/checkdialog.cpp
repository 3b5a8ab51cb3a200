/*
 * Runs the life of a findings window: building its widgets, filling the list, sizing itself to the
 * rows and closing. The derived class supplies the findings through fillList and their wording
 * through rowText, while the findings stored here stay parallel to the rows so that a row number
 * leads back to its finding. A refresh clears both, saves, fills again and refits.
 */
#include "checks/checkdialog.h"

#include "widgets/screenfit.h"
#include "widgets/widgets.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

#include <Qsci/qsciscintilla.h>

namespace kelva::checks {

CheckDialog::CheckDialog(const CheckedEditor &target)
    : m_textPad(target.editor),
      m_target(target)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The window lives only as long as the editor it examines.
    if (target.editor)
        connect(target.editor, &QObject::destroyed, this, &QDialog::close);
}

// The widgets have no parent yet; the layout the caller puts them in gives them one. This has to
// run before anything that touches the list.
void CheckDialog::makeWidgets()
{
    m_label = new widgets::WhiteLabel(QString());
    m_label->setAlignment(Qt::AlignCenter);
    m_listWidget = new widgets::ListWidget();
    m_updateButton = new widgets::PushButton(QStringLiteral("Kaydet + Güncelle"));
    m_okButton = new widgets::PushButton(QStringLiteral("Tamam"));
    connect(m_updateButton, &QPushButton::clicked, this, &CheckDialog::update);
    connect(m_okButton, &QPushButton::clicked, this, &CheckDialog::onClose);
}

void CheckDialog::connectRows(CheckDialog *dialog)
{
    // The slot is virtual, so the derived window's jump runs. The list widget survives a refresh,
    // so one connection lasts for the window's life.
    connect(dialog->m_listWidget, &QListWidget::itemDoubleClicked, dialog, &CheckDialog::gotoPos);
}

void CheckDialog::showFindings(std::vector<core::Finding> findings)
{
    // Row n is looked up as finding n, which holds only if the list is empty when the findings go
    // in.
    m_findings = std::move(findings);
    for (const core::Finding &finding : m_findings)
        m_listWidget->addItem(rowText(finding));
}

const core::Finding *CheckDialog::currentFinding() const
{
    const int row = m_listWidget->currentRow();
    // Covers no current row (-1) and rows without a finding, such as the failure message.
    if (row < 0 || row >= int(m_findings.size()))
        return nullptr;
    return &m_findings[size_t(row)];
}

void CheckDialog::update()
{
    // Clearing comes before the editor check, so no old rows stay behind once the editor is gone.
    m_listWidget->clear();
    m_findings.clear();
    if (!m_textPad)
        return;
    // Saving precedes the fill, so the check runs after the save callback has done its work.
    if (m_target.save)
        m_target.save();
    const Outcome<bool> filled = fillList();
    if (!filled)
        m_listWidget->addItem(QStringLiteral("Kontrol yapılamadı: ") + filled.failure().text);
    fitRows();
}

void CheckDialog::fitRows()
{
    // The centre may lie outside every screen, in which case the window's own screen is used.
    const QScreen *screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = this->screen();
    const QSize room =
        screen ? screen->availableGeometry().size() - QSize(40, 80) : QSize(1000, 700);
    // Style sheet fonts and padding must be applied before the size hints below are read.
    ensurePolished();
    const int rows = m_listWidget->count();
    // What the window's margins, the list's frame and its scroll bar take beside the rows,
    // and the heading and buttons above and below it.
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int frame = 2 * m_listWidget->frameWidth() + 4;
    const int besideWidth = margins.left() + margins.right() + frame
                            + m_listWidget->verticalScrollBar()->sizeHint().width();
    const int besideHeight =
        (layout() ? layout()->sizeHint().height() : 0) - m_listWidget->sizeHint().height() + frame;
    const int rowsWidth = rows > 0 ? m_listWidget->sizeHintForColumn(0) : 0;
    const int rowsHeight = rows > 0 ? rows * m_listWidget->sizeHintForRow(0) + 4 : 0;
    // The current size is the lower bound and the screen room the upper one, so fewer rows never
    // shrink the window. With 1920 by 1040 available, the limit is 1880 by 960.
    const QSize wanted(std::min(room.width(), std::max(width(), rowsWidth + besideWidth)),
                       std::min(room.height(), std::max(height(), rowsHeight + besideHeight)));
    if (wanted != size())
        resize(wanted);
    const int shown = wanted.width() - besideWidth;
    for (int row = 0; row < rows; ++row) {
        QListWidgetItem *item = m_listWidget->item(row);
        // An empty tooltip removes one set at a narrower width.
        item->setToolTip(
            m_listWidget->sizeHintForIndex(m_listWidget->model()->index(row, 0)).width() > shown
                ? item->text()
                : QString());
    }
    // Before the first show only the size is set.
    if (isVisible())
        widgets::fitToScreen(this);
}

void CheckDialog::onClose()
{
    // Merely hiding the window would keep the object alive, since WA_DeleteOnClose takes effect on
    // closing.
    close();
}

} // namespace kelva::checks
