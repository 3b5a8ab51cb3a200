#pragma once

#include <QPointer>
#include <QTabWidget>

namespace kelva::config {
class Settings;
}
namespace kelva::editor {
class CodeEditor;
}

namespace kelva::mainwindow {

class CodeView;
class PanelHost;

// The notebook of editors: one editor per tab. It titles new tabs, asks whether to save
// a modified tab ("*" anywhere in its title) before closing it, follows the current
// editor and puts the window into its empty state when the last tab is gone. While an
// exam runs it closes no tab: the exam's one editor holds the answer.
//
// Removed editors are not destroyed: they stay hidden children of the notebook for the
// window's life, because `textPad` and others may still refer to them. GUI thread only.
class TabWidget : public QTabWidget
{
    Q_OBJECT

public:
    // `host`: the window as its panels see it; the tab titles and the save prompts are in
    // the editor font of `settings`, which outlive the notebook.
    TabWidget(PanelHost &host, const config::Settings &settings);

    void newTab(editor::CodeEditor *editor = nullptr);
    void closeTab(int index);
    void changeTab(int index);
    void refreshCodeView(const QString *text);
    editor::CodeEditor *getCurrentTextPad() const;

    // The current editor; follows every tab change and is never cleared.
    QPointer<editor::CodeEditor> textPad;
    QPointer<CodeView> codeView;
    // Set when the learner cancels a save prompt (or a chosen save did not happen).
    bool cancelButton = false;
    int index = -1;

signals:
    void closingTab();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void saveYesClick();
    void saveNoClick();

    PanelHost &m_host;
    const config::Settings &m_settings;
};

} // namespace kelva::mainwindow
