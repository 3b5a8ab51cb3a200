#pragma once

#include "packages/importcheck.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace kelva::packages {

// How an installation ended, as the learner is told.
struct InstallOutcome
{
    bool installed = false;
    QString message; // rich text for a styled box; outside texts are escaped
};

// Installs the appJar package into the selected interpreter, asynchronously, on the GUI
// thread's event loop: is the package index reachable (a GET of its root, status below
// 400 after redirects)? Online: the index's newest version, accepted only when it is a
// plain version number, then `<python> -m pip install appJar==<version>`. Offline: the
// shipped archive Data/packages/appJar-0.94.0.tar.gz with `--no-index`, or a report that
// it is missing. pip always runs as the selected interpreter's module, from an argument
// list, never through a shell. Every step is bounded in time; afterwards the import check
// runs again and decides the outcome. finished() comes exactly once, on every path. A
// failure is told in Turkish (why, and what to do); pip's own last line is printed.
class AppJarInstaller : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        QString python;  // the selected interpreter
        QString homeDir; // the program folder, ending in "/"
        QUrl indexBase;  // without a trailing "/"
        AppJarTimeouts timeouts;
    };

    explicit AppJarInstaller(Settings settings, QObject *parent = nullptr);
    ~AppJarInstaller() override;

    static QString archivePath(const QString &homeDir);

    void start();
    bool isFinished() const { return m_finished; }
    InstallOutcome outcome() const { return m_outcome; }
    // The arguments of the last pip run (after the interpreter), for the record.
    QStringList pipArguments() const { return m_pipArguments; }

    // The newest version named by the index, once known.
    QString version;

signals:
    void finished();

private:
    void connectedToInternet();
    void setAppjarVersion();
    void offlineInstall();
    void runPip(const QStringList &arguments);
    void pipEnded(const core::ProcessResult &result);
    void recheck();
    // `reason` is the learner's Turkish text; `detail`, pip's or the system's own words,
    // is printed and never shown.
    void fail(const QString &reason, const QString &detail = QString());
    void succeed();
    void end(InstallOutcome outcome);
    QNetworkReply *get(const QUrl &url, int timeoutMs, bool browserAgent);

    Settings m_settings;
    QNetworkAccessManager *m_network = nullptr;
    std::unique_ptr<ImportCheck> m_recheck;
    QStringList m_pipArguments;
    bool m_finished = false;
    InstallOutcome m_outcome;
};

} // namespace kelva::packages
