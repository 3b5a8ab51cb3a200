/*
 * Builds a tab widget with four pages and later puts one toolbar on each. The constructor makes
 * the pages and their layouts separately; AddAllToolBar must follow to fill the layouts and attach
 * them. Until then the pages are empty and the layouts belong to no widget.
 */
#include "mainwindow/tabmenu.h"

#include "config/configuration.h"
#include "widgets/interfacefont.h"

#include <QFile>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace kelva::mainwindow {

TabMenu::TabMenu(const config::Settings &settings, QWidget *parent)
    : QWidget(parent)
{
    layout_widget = new QVBoxLayout(this);
    const QFont font = widgets::interfaceFont(settings);

    KelvaTabs = new QTabWidget;
    KelvaTabs->setObjectName(QStringLiteral("KelvaTabs"));
    KelvaTabs->setFont(font);
    QFile qss(config::Configuration::getHomeDir() + QStringLiteral("qssfiles/qtabwidget.qss"));
    if (!qss.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(qss.fileName(), qss.errorString()).toStdString());
    KelvaTabs->setStyleSheet(QString::fromLocal8Bit(qss.readAll()));
    KelvaTabs->setCursor(Qt::PointingHandCursor);

    // The pages are made without a parent because addTab hands them to the tab widget. The order
    // of the addTab calls fixes the indexes, from 0 for "Dosya" to 3 for "Yardım".
    tabFile = new QWidget;
    tabSetting = new QWidget;
    tabCloud = new QWidget;
    tabHelp = new QWidget;
    KelvaTabs->addTab(tabFile, QStringLiteral("Dosya"));
    KelvaTabs->addTab(tabSetting, QStringLiteral("Ayarlar"));
    KelvaTabs->addTab(tabCloud, QStringLiteral("Bulut"));
    KelvaTabs->addTab(tabHelp, QStringLiteral("Yardım"));

    tabFile_layout = new QVBoxLayout;
    tabSetting_layout = new QVBoxLayout;
    tabCloud_layout = new QVBoxLayout;
    tabHelp_layout = new QVBoxLayout;
    layout_widget->addWidget(KelvaTabs);
}

void TabMenu::AddAllToolBar(QToolBar *fileToolbar, QToolBar *settingsToolbar,
                            QToolBar *cloudToolbar, QToolBar *helpToolbar)
{
    // Each row ties a layout to its toolbar and its page, so a further page needs its own row
    // here.
    const struct
    {
        QVBoxLayout *layout;
        QToolBar *bar;
        QWidget *page;
    } pages[] = {{tabFile_layout, fileToolbar, tabFile},
                 {tabSetting_layout, settingsToolbar, tabSetting},
                 {tabCloud_layout, cloudToolbar, tabCloud},
                 {tabHelp_layout, helpToolbar, tabHelp}};
    for (const auto &p : pages) {
        // The layout has no widget yet, so adding the toolbar does not give it a parent; setLayout
        // then makes the page the parent of the layout and of the toolbar in it.
        p.layout->addWidget(p.bar);
        p.page->setLayout(p.layout);
    }
}

} // namespace kelva::mainwindow
