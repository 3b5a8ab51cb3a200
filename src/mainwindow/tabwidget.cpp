/*
 * Keeps the open editors in step with the window around them. Qt's currentChanged signal leads to
 * changeTab, which sets textPad, rebuilds the outline and tells the host; the close buttons and
 * the middle mouse button lead to closeTab. A star in a tab's title marks unsaved text and makes
 * closeTab ask first. closeTab leaves its outcome in cancelButton, and passes the tab's position
 * to the two save handlers through index.
 */
#include "mainwindow/tabwidget.h"

#include "editor/codeeditor.h"
#include "mainwindow/codeview.h"
#include "mainwindow/panelhost.h"
#include "widgets/interfacefont.h"
#include "widgets/messagebox.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabBar>

namespace kelva::mainwindow {

TabWidget::TabWidget(PanelHost &host, const config::Settings &settings)
    : QTabWidget(nullptr),
      m_host(host),
      m_settings(settings)
{
    setObjectName(QStringLiteral("tabWidgetMainWindow"));
    tabBar()->setObjectName(QStringLiteral("tabWidgetTabBar"));
    tabBar()->setFont(widgets::interfaceFont(settings));
    setMovable(true);
    setTabsClosable(true);
    connect(this, &QTabWidget::tabCloseRequested, this, &TabWidget::closeTab);
    connect(this, &QTabWidget::currentChanged, this, &TabWidget::changeTab);
    installEventFilter(this);
}

bool TabWidget::eventFilter(QObject *obj, QEvent *event)
{
    // The notebook filters its own events. The press position is in the notebook's coordinates
    // while tabAt expects the tab bar's, hence the mapping. A middle press is consumed even when
    // it hits no tab.
    if (obj == this && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::MiddleButton) {
            // The tab under the pointer closes; a press beside the tabs closes nothing.
            const int under = tabBar()->tabAt(tabBar()->mapFrom(this, press->pos()));
            if (under >= 0)
                closeTab(under);
            return true;
        }
    }
    return QObject::eventFilter(obj, event);
}

void TabWidget::newTab(editor::CodeEditor *editor)
{
    if (!editor)
        return;
    // A program without a file starts with the star in its title, so closing it asks about saving
    // even if nothing was typed.
    if (!editor->filename()) {
        addTab(editor, QStringLiteral("Program*"));
        return;
    }
    addTab(editor, QFileInfo(*editor->filename()).fileName());
    // The page was just appended, so count() - 1 is its index. The tooltip shows the full path,
    // the title only the file name.
    setTabToolTip(count() - 1, *editor->filename());
    codeView = m_host.outline();
}

void TabWidget::closeTab(int closeIndex)
{
    // While an exam runs, its one editor holds the answer that the send and the time-out
    // submit: it stays open (and so does the window) until the exam has ended.
    if (m_host.examRunning() && closeIndex >= 0 && closeIndex < count()) {
        // A refused close counts as a cancelled one for whoever reads cancelButton afterwards.
        cancelButton = true;
        widgets::CustomizeMessageBox_Ok(
            m_settings,
            QStringLiteral(
                "Sınavınız sürerken cevabınızın bulunduğu kod editörü kapatılamaz. Sınavınızı "
                "bitirmek için sınav penceresindeki <b>Sınavı Gönder</b> düğmesini kullanınız."),
            QStringLiteral("critical"));
        return;
    }
    emit closingTab();
    // The tab is made current before the question: the host's save works on the current tab, so
    // answering Yes for a background tab would otherwise save a different program.
    if (currentIndex() != closeIndex && closeIndex >= 0 && closeIndex < count())
        setCurrentIndex(closeIndex);
    const QString text = tabText(closeIndex);
    cancelButton = false;
    if (closeIndex >= 0 && closeIndex < count()) {
        if (text.contains(QLatin1Char('*'))) {
            // saveYesClick and saveNoClick take no argument and remove the tab at this index, so
            // it must be set before either is called.
            index = closeIndex;
            QString name = text;
            name.remove(QLatin1Char('*'));
            auto box = widgets::CustomizeMessageBox_Yes_No_Cancel(
                m_settings, QStringLiteral("Dosya Kaydedilmedi: <b>%1</b><br><br>Şimdi Kaydet?")
                                .arg(name.toHtmlEscaped()));
            // Any answer but Yes or No keeps the tab and marks the close as cancelled.
            const int answer = box->exec();
            if (answer == QMessageBox::Yes)
                saveYesClick();
            else if (answer == QMessageBox::No)
                saveNoClick();
            else
                cancelButton = true;
        } else {
            removeTab(closeIndex);
        }
    }
    // The index is -1 when no tab is left. Removing the last tab already ran changeTab, which
    // keeps the old textPad and still refreshes the host with it, so showNoProgram must come after
    // the removal. The outline gets a pointer to an empty text because a null pointer would leave
    // it unchanged.
    if (currentIndex() == -1) {
        const QString empty;
        refreshCodeView(&empty);
        if (textPad)
            textPad->clearShownPosition();
        m_host.showNoProgram();
    }
}

void TabWidget::saveYesClick()
{
    // A tab whose save did not happen (save-as cancelled, write failed) stays open, and
    // the close counts as cancelled, so that closing the window stops here too.
    if (m_host.save())
        removeTab(index);
    else
        cancelButton = true;
}

void TabWidget::saveNoClick()
{
    removeTab(index);
}

void TabWidget::changeTab(int newIndex)
{
    if (count() - 1 >= 0) {
        setCurrentIndex(newIndex);
        // A page that is not a code editor makes textPad null; the outline then keeps its content
        // and the host is not told.
        textPad = qobject_cast<editor::CodeEditor *>(currentWidget());
        if (!codeView)
            codeView = m_host.outline();
        if (textPad) {
            const QString text = textPad->text();
            refreshCodeView(&text);
            textPad->showPositionIfShown();
        }
    }
    if (textPad)
        m_host.refresh(textPad);
}

void TabWidget::refreshCodeView(const QString *text)
{
    // A null text means no update, while an empty text does rebuild the outline. codeView stays
    // null until newTab or changeTab has fetched it from the host.
    if (!text || !codeView)
        return;
    codeView->updateCodeView(CodeView::makeDictForCodeView(*text));
}

editor::CodeEditor *TabWidget::getCurrentTextPad() const
{
    // Asks the notebook directly, so the result is null without tabs, when textPad may still point
    // to the last editor.
    return qobject_cast<editor::CodeEditor *>(currentWidget());
}

} // namespace kelva::mainwindow
