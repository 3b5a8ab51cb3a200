#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace kelva::core {
class ChildProcess;
struct ProcessResult;
} // namespace kelva::core

namespace kelva::config {

class Settings;

// Asks `python` whether the operating system manages it (the EXTERNALLY-MANAGED marker
// beside its standard library, outside a virtual environment), in which case its pip
// refuses every install. Runs a fixed program without a shell, never waits, and is
// bounded; `done` comes once from the event loop, unless `context` goes first. Anything
// but a clear "managed" (the interpreter cannot start, times out, says something else)
// counts as not managed: the install then goes its usual way and pip tells.
void checkExternallyManaged(const QString &python, QObject *context,
                            std::function<void(bool managed)> done);

// Kelva's own Python environment for the learner's packages (detectos::
// ownEnvironmentDir()): a virtual environment of the machine's interpreter made with
// --system-site-packages, so the system's own packages (tkinter, turtle) stay usable.
//
// start() takes the environment when it is there and its pip answers; otherwise makes it
// with `<base> -m venv --system-site-packages` (clearing a broken one first) and checks its
// pip. Only child processes do the work, each bounded in time; nothing waits on the
// calling thread. finished() comes once, on every path. A failure removes what was made,
// tells why in Turkish and changes no setting; the tools' own output goes to the failure
// log.
class OwnEnvironment : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        bool ready = false;
        QString python;  // the environment's interpreter
        QString version; // its version number ("3.11.2")
        QString reason;  // why it could not be made, for the learner (Turkish)
    };

    explicit OwnEnvironment(QString basePython, QObject *parent = nullptr);
    ~OwnEnvironment() override;

    void start();
    bool isFinished() const { return m_finished; }
    Outcome outcome() const { return m_outcome; }

    // How long making the environment may take (ensurepip installs pip into it).
    static int &makeTimeoutMs();

    // Why `python -m venv` failed, for the learner, read from what it wrote.
    static QString failureReason(const QString &venvOutput, const QString &dir);

    // The question asked before the environment is made, and the failure's heading.
    static QString question();
    static QString failureHeading();

    // Records a ready environment in the settings: its interpreter among the found ones
    // (as the start-up detection lists it) and as the learner's own choice ("Ben
    // Seçeceğim"), so that Run, the package manager and the appJar check use it.
    static void select(Settings &settings, const Outcome &ready);

signals:
    void finished();

private:
    void probe(bool afterMaking);
    void make(bool clear);
    void fail(const QString &reason, const QString &detail, bool removeFolder);
    void end(Outcome outcome);

    QString m_base;
    QString m_dir;
    QPointer<core::ChildProcess> m_run;
    Outcome m_outcome;
    bool m_finished = false;
};

} // namespace kelva::config
