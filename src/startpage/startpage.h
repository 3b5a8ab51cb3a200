#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include <memory>

class QEventLoopLocker;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kelva::files {
class RecentManager;
}
namespace kelva::widgets {
struct CardFont;
}

namespace kelva::packages {
class ImportCheck;
struct ImportOutcome;
} // namespace kelva::packages

namespace kelva::startpage {

class StartPageHost;
class UcEmptyRecent;

// The first window: a frameless, translucent 1004 x 660 page centred on the primary
// screen over the still hidden main window. The left panel holds the logo, the start
// menu (example, new, open, skip), the help entry and the close button; the right panel
// the recently used files, or a placeholder when there are none.
//
// The constructor starts everything, in this order, without waiting for the check: it
// checks that the selected interpreter has appJar (offering to install it); once that is
// over it builds, shows, centres and fills the page, then hands a file named on the
// command line to the main window. isBuilt() tells when the page stands. Handing over always shows the main window
// and then hides the page, which lives on hidden; the close button or Escape ends the
// program, since the main window is still hidden then. GUI thread only.
class StartPage : public QDialog
{
    Q_OBJECT

public:
    // `arguments` are the command-line arguments, the program name first; only the
    // first after it counts. `launchDir` is the folder the program was started from: a
    // relative path is looked for there first, then in the working folder.
    StartPage(StartPageHost *mainWindow, const QStringList &arguments,
              const QString &launchDir = QString());
    ~StartPage() override;

    // Where a command-line path is looked for: as given when absolute; otherwise in the
    // launch folder, then in the working folder. Empty when it names nothing.
    static QString resolvePath(const QString &argument, const QString &launchDir);
    // The close button's text for a system name: "r" for exactly "windows", else "X".
    static QString closeButtonText(const QString &system);

    void center();
    bool isBuilt() const { return m_built; }

    // --- the widgets, reachable by their owners' names ---
    QWidget *container_widget = nullptr;
    QFrame *pnl_content = nullptr;
    QFrame *pnl_left = nullptr;
    QFrame *pnl_right = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QGridLayout *gridLayout = nullptr;
    QPushButton *closePushButton = nullptr;
    QListWidget *lw_menu = nullptr;
    QLabel *lbl_title_recent = nullptr;
    QListWidget *lw_recent = nullptr;
    UcEmptyRecent *emptyrecent = nullptr;
    QWidget *btnHelp = nullptr;
    QFont font_editor;
    QString removeItemPath;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupUi(QDialog *container);
    void retranslateUi(QWidget *container);
    void openCommandLineFile(const QStringList &arguments, const QString &launchDir);
    void handOver(const QString &path);
    void showMainWindow();
    // The fonts of the page's rows: the interface font and size as the settings stand
    // for each row. Throws config::ConfigError when either cannot be read.
    widgets::CardFont cardFont() const;

    // The start menu (left panel).
    void leftPanelUI(QFrame *panel);
    void loadRightMenu();
    void onClickMenuItem(QListWidgetItem *item);
    void runMenuCode(const QString &code);
    void onClickHelp();

    // The recent list (right panel).
    void rightPanelUI(QFrame *panel);
    void loadRecents();
    QString recentsPath() const; // the recent-files list as the settings name it now
    void onClickRecentItem(QListWidgetItem *item);
    void removeItemClick();

    // The appJar check before the page is built.
    void checkAppJar();
    void appJarChecked(const packages::ImportOutcome &outcome);
    void offerAppJar();
    void yesAppjarInstall();
    void buildPage();

    StartPageHost *mainWindow;
    std::unique_ptr<files::RecentManager> rm;
    QStringList m_arguments;
    QString m_launchDir;
    std::unique_ptr<packages::ImportCheck> m_check;
    // Whether the checked interpreter is managed by the operating system (asked when
    // appJar is missing, before the offer): then the install goes to Kelva's own
    // environment, after a question.
    bool m_managed = false;
    // Until the page stands, closing the boxes before it must not end the program.
    std::unique_ptr<QEventLoopLocker> m_holdOpen;
    bool m_built = false;
};

} // namespace kelva::startpage
