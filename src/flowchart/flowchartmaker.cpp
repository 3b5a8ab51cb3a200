#include "flowchart/flowchartmaker.h"

#include "core/pyhost.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

namespace kelva::flowchart {

FlowchartMaker::FlowchartMaker(const QString &source, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Akış Şeması"));
    resize(800, 600);
    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    setCentralWidget(m_view);

    showLoadingBox();
    isExcept = !core::PyHost::compile(source.toStdString()).ok;
    if (isExcept)
        statusBar()->showMessage(QStringLiteral("Akış Şeması Oluşturulamadı!"));
    else
        m_view->setPlainText(source);
}

void FlowchartMaker::showLoadingBox()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Akış Şeması Düzenleniyor"),
                    QStringLiteral("Lütfen bekleyiniz..."), QMessageBox::NoButton, this);
    box.setStandardButtons(QMessageBox::NoButton);
    QTimer::singleShot(kLoadingMs, &box, [&box] { box.done(0); });
    box.exec();
}

} // namespace kelva::flowchart
