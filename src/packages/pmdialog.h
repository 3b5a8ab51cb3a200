#pragma once

#include "config/configuration.h"
#include "widgets/dialog.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QNetworkAccessManager;
class QProcess;
class QPushButton;
class QTextEdit;

namespace kelva::packages {

// The package manager of the interpreter selected in the settings: the installed
// packages on the left, one package of the index on the right, and the install, update
// and removal of packages with that interpreter's pip.
//
// The constructor runs the whole dialog: it refuses to open where `conda -V` succeeds
// (Anaconda brings its own package manager), else it shows the window application-modal
// and returns once the learner has closed it. The dialog has no Qt parent; the parent
// only places it.
//
// Threads: everything here runs on the GUI thread. pip runs as child processes from
// argument lists (PipRun), never through a shell; the package list of the first opening
// is read without blocking, the later ones and the index lookups block the window for a
// bounded time. A pip run outlives the window if the learner closes it early; its results
// are then dropped.
class PMDialog : public widgets::Dialog
{
    Q_OBJECT

public:
    // BuildOnly builds and fills the dialog without showing it or running its loop (for
    // the tests, which drive it themselves).
    enum class Mode { Modal, BuildOnly };

    PMDialog(QWidget *parent, QObject *textPad, Mode mode = Mode::Modal);
    ~PMDialog() override;

    // Whether the Anaconda check turned the dialog away.
    bool refused() const { return m_refused; }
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

    // The installed-package list, read again with pip on the GUI thread (bounded). With
    // `first` the new map is stored, otherwise returned; nothing changes on a failure.
    std::optional<QVariantMap> _setInstructionPage(bool first = false);
    void _updateList(const QString &text, bool isDwn);

    // The lookup and the info page.
    bool _fetchPackageData();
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

    std::unique_ptr<config::Configuration> c;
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

    bool anacondaFound() const;
    std::optional<QVariantMap> fillList(const QByteArray &pipOutput);
    void startFirstList();
    void startRun(RunKind kind, const QString &name, const QString &version);
    void endRun(RunKind kind, const QString &name, int exitCode);

    QNetworkAccessManager *m_network = nullptr;
    QProcess *m_firstList = nullptr;
    QString m_lookupName; // the name the lookup under way asks the index for
    QString m_shownName;  // the name of the package on the info page
    bool m_refused = false;
    bool m_running = false;
    bool m_listed = false;
};

} // namespace kelva::packages
