#pragma once

#include <QWidget>

class QTabWidget;
class QToolBar;
class QVBoxLayout;

namespace kelva::config {
class Settings;
}

namespace kelva::mainwindow {

// The ribbon's visible container in the header: the tab widget `KelvaTabs` with the four
// pages "Dosya", "Ayarlar", "Bulut" and "Yardım", which the ToolBar fills.
// Throws when qssfiles/qtabwidget.qss or the editor font settings cannot be read.
class TabMenu : public QWidget
{
    Q_OBJECT

public:
    // The pages' titles are in the editor font of `settings`.
    TabMenu(const config::Settings &settings, QWidget *parent);

    void AddAllToolBar(QToolBar *fileToolbar, QToolBar *settingsToolbar, QToolBar *cloudToolbar,
                       QToolBar *helpToolbar);

    QVBoxLayout *layout_widget = nullptr;
    QTabWidget *KelvaTabs = nullptr;
    QWidget *tabFile = nullptr;
    QWidget *tabSetting = nullptr;
    QWidget *tabCloud = nullptr;
    QWidget *tabHelp = nullptr;
    QVBoxLayout *tabFile_layout = nullptr;
    QVBoxLayout *tabSetting_layout = nullptr;
    QVBoxLayout *tabCloud_layout = nullptr;
    QVBoxLayout *tabHelp_layout = nullptr;
};

} // namespace kelva::mainwindow
