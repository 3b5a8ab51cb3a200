#include "checks/checkdialog.h"

#include "widgets/widgets.h"

#include <Qsci/qsciscintilla.h>

namespace kelva::checks {

CheckDialog::CheckDialog(const CheckedEditor &target)
    : m_textPad(target.editor)
    , m_target(target)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The window lives only as long as the editor it examines.
    if (target.editor)
        connect(target.editor, &QObject::destroyed, this, &QDialog::close);
}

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
    connect(dialog->m_listWidget, &QListWidget::itemDoubleClicked, dialog, &CheckDialog::gotoPos);
}

void CheckDialog::update()
{
    m_listWidget->clear();
    if (!m_textPad)
        return;
    if (m_target.save)
        m_target.save();
    const Outcome<bool> filled = fillList();
    if (!filled)
        m_listWidget->addItem(QStringLiteral("Kontrol yapılamadı: ") + filled.failure().text);
}

void CheckDialog::onClose()
{
    close();
}

} // namespace kelva::checks
