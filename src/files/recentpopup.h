#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace kelva::config {
class Settings;
}

namespace kelva::files {

class RecentManager;

// The recent-files popup over the main window: a frameless 415 x 218 popup listing one
// row per entry of the store, newest first, or the empty-list placeholder when there is
// nothing to list. A row whose file exists opens it (through `openFile`) and closes the
// popup; a row whose file has gone offers to take it off the list. Names longer than 28
// characters and paths longer than 75 are shortened on screen only. GUI thread only.
class RecentPopup : public QDialog
{
    Q_OBJECT

public:
    using OpenFile = std::function<bool(const QString &path)>;

    // Lists `store` at once; `reloadSettings` runs whenever the list is loaded.
    RecentPopup(QWidget *mainWindow, RecentManager &store, config::Settings &settings,
                OpenFile openFile, std::function<void()> reloadSettings = {});

    void loadRecents();
    void onClickRecentItem(QListWidgetItem *item);
    void removeItemClick();

    // A text cut to `limit` characters (code points): its first `keep` and "...".
    static QString shortened(const QString &text, int limit, int keep);

    // Builds the placeholder shown instead of an empty list; the window sets the start
    // page's own. Without one, or when it makes none, a plain notice is shown.
    using PlaceholderFactory = std::function<QWidget *(QWidget *parent)>;
    static void setPlaceholderFactory(PlaceholderFactory factory);

    QLabel *lbl_title_recent = nullptr;
    QListWidget *lw_recent = nullptr;
    QWidget *emptyrecent = nullptr;
    QString removeItemPath;

private:
    QWidget *m_mainWindow;
    RecentManager &m_store;
    config::Settings &m_settings;
    OpenFile m_openFile;
    std::function<void()> m_reloadSettings;
};

} // namespace kelva::files
