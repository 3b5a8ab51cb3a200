#pragma once

#include "widgets/dialog.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace kelva::config {
class Settings;
}

namespace kelva::packages {

class PackageLookup;
struct PackageDocument;

// The package manager of the interpreter selected in the settings: the installed
// packages on the left, one package of the index on the right, and the install, update
// and removal of packages with that interpreter's pip.
//
// The window command goes through open(): `conda -V` is asked first, without waiting; where
// it succeeds (Anaconda brings its own package manager) the window is refused with a box,
// else the dialog is made. The constructor then shows the window application-modal and
// returns once the learner has closed it. The dialog has no Qt parent; the parent only
// places it.
//
// Threads: everything here runs on the GUI thread. pip and conda run as child processes
// from argument lists (PipRun), never through a shell, and are never waited for: their
// ends arrive as events. The index lookups do not wait either: each answer comes from the
// event loop within a bound, and a newer lookup replaces the one under way. A pip run
// outlives the window if the learner closes it early; its results are then dropped.
//
// An install or update for an interpreter that the operating system manages (whose pip
// refuses installs) asks first whether Kelva may make its own Python environment
// (packages::OwnEnvironment); on "Evet" it is made under the waiting box, chosen in the
// settings, and pip runs there; on "Hayır" nothing runs and nothing changes.
//
// The info pane tells in Turkish what happens (pipLineInTurkish); a failed run tells why
// in its box and in the pane, read from pip's output (see packages::PipFailure), and
// pip's own output goes to the failure log.
class PMDialog : public widgets::Dialog
{
    Q_OBJECT

public:
    // BuildOnly builds and fills the dialog without showing it or running its loop (for
    // the tests, which drive it themselves).
    enum class Mode { Modal, BuildOnly };

    // `settings`: the program's settings service, which outlives the dialog.
    PMDialog(QWidget *parent, QObject *textPad, config::Settings &settings,
             Mode mode = Mode::Modal);
    ~PMDialog() override;

    // The window command: the Anaconda check, then the refusal box or the modal window.
    // Returns at once; a call while an earlier one is still checking is ignored.
    static void open(QWidget *parent, QObject *textPad, config::Settings &settings);
    // Whether an open() has not ended yet (its check runs or its window is open).
    static bool isOpening();
    // Runs `conda -V` (through the command shell when `shell`); `done(found)` comes once,
    // from the event loop: found when conda ran and ended with 0 within its time.
    static void checkAnaconda(bool shell, std::function<void(bool found)> done);
    static QString anacondaText();
    // Whether a pip run is under way (from its start until its closing box is handled).
    bool isRunning() const { return m_running; }
    // Whether the first reading of the installed packages has ended, well or not.
    bool isListed() const { return m_listed; }

    void block();
    void noneBlock();
    void center();
    void close();

    // The form and its handlers.
    void initUI();
    void _searcLineChange();
    void _btnVersion();
    void _btnClicked();
    void _btnChanged();
    void _listItemClicked();

    // Reads the installed-package list with `pip list` (bounded, without waiting) and
    // hands the new map to `done`, or nothing on a failure; the list widget is refilled
    // only on success.
    void _setInstructionPage(std::function<void(std::optional<QVariantMap>)> done);
    // Reads the list again; then makes the row of `text` current (when `isDwn`) and runs
    // what the run that asked for it left to follow the refresh.
    void _updateList(const QString &text, bool isDwn);

    // The lookup and the info page. The lookup of the map's "Json page" returns at once;
    // its answer fills the page or takes the not-found path, and then `then` learns which.
    // A newer lookup, a pip run or the window's end drops the lookup under way: its
    // answer changes nothing and `then` never runs.
    void _fetchPackageData(std::function<void(bool found)> then = {});
    // Whether a lookup is waiting for the index.
    bool isLookingUp() const;
    void _writeData(bool isInstalled);
    void _searchQuery(QLineEdit *query);
    void _packageNotFound();

    // pip runs.
    void _downloadPackage();
    void _updatePackage();
    void _uninstallPackage();
    void _setDescText(const QString &text);
    void _messages(int err, const QString &text);

    // The index's site root (without "/") and its JSON interface (ending in "/pypi/").
    QUrl indexBase;
    QString baseUrl;
    QMap<QByteArray, QByteArray> headers;

    config::Settings &m_settings;
    QWidget *parent = nullptr;
    QObject *textPad = nullptr;

    QTextEdit *Description_line = nullptr;
    QLineEdit *Search_line = nullptr;
    QPushButton *Search_button = nullptr;
    QPushButton *Download_button = nullptr;
    QComboBox *Version_list = nullptr;
    QPushButton *Update_button = nullptr;
    QListWidget *List_line = nullptr;

    QVariantMap dPackageDict;
    QVariantMap prev_dPackageDict;
    bool btnIsUninstall = false;
    QString dwnVersion;

    // The instructions the info pane shows when the dialog opens.
    static QString instructions(const QString &siteName);

signals:
    void outSignal(const QString &text);
    void okSignal(const QString &text, bool isDwn);
    void _messagesSignal(int err, const QString &text);
    void _updateSignal();

private:
    enum class RunKind { Install, Update, Removal };

    std::optional<QVariantMap> fillList(const QByteArray &pipOutput);
    void startFirstList();
    void startRun(RunKind kind, const QString &name, const QString &version);
    void ownEnvironmentThenPip(RunKind kind, const QString &name, const QString &version,
                               const QString &python);
    void runPip(RunKind kind, const QString &name, const QString &version, const QString &python);
    void leaveRun();
    void endRun(RunKind kind, const QString &name, int exitCode, const QString &failure);
    void selectRowOf(const QString &text);
    void showDocument(const PackageDocument &document);

    PackageLookup *m_lookup = nullptr;
    std::function<void()> m_afterList;       // what follows the refresh a run asked for
    std::function<void(bool)> m_afterLookup; // what follows the page's refresh after a run
    QString m_lookupName;                    // the name the lookup under way asks the index for
    QString m_shownName;                     // the name of the package on the info page
    bool m_running = false;
    bool m_listed = false;
};

} // namespace kelva::packages
