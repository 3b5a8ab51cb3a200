/*
 * Makes the Python environment that Kelva keeps for packages, and records it in the settings as
 * the selected interpreter. A run begins with start(), which either probes an environment already
 * on disk or makes one with the base interpreter's venv module; a making that succeeds is probed
 * too. Each step is a child process whose callback picks the next one, until end() stores the
 * outcome and emits finished(). Failures go through fail(), which logs the detail and may delete
 * the folder first. Asking whether an interpreter is externally managed and writing the settings
 * are separate calls, left to the caller.
 */
#include "config/ownenvironment.h"
#include "core/strformat.h"

#include "config/configerror.h"
#include "config/detectos.h"
#include "config/settings.h"
#include "core/process.h"
#include "core/report.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <initializer_list>

namespace kelva::config {

namespace {

// PEP 668: the marker lies beside the standard library and does not count inside a
// virtual environment.
const char *const ManagedProgram =
    "import os, sys, sysconfig\n"
    "inside = sys.prefix != getattr(sys, 'base_prefix', sys.prefix)\n"
    "marker = os.path.join(sysconfig.get_path('stdlib'), 'EXTERNALLY-MANAGED')\n"
    "print(int(not inside and os.path.isfile(marker)))\n";

// The environment answers when its pip can be imported; it also tells its version.
const char *const ProbeProgram = "import sys, pip\nprint(sys.version)\n";

// Limit in milliseconds for the two short checks, the marker test and the pip probe; making an
// environment has its own, much longer one.
constexpr int CheckMs = 15000;

} // namespace

// Picks the message by searching the child's output for known phrases. The groups are tried from
// top to bottom and the first match decides, so their order matters; output that matches none gets
// the general sentence. The folder is escaped because the text is meant for HTML display.
QString OwnEnvironment::failureReason(const QString &output, const QString &dir)
{
    if (core::holdsAny(output, {"ensurepip", "python3-venv", "No module named venv"}))
        return QStringLiteral("Bilgisayarda Python'un sanal ortam desteği (python3-venv paketi) "
                              "eksik. Sistem yöneticinizden bu paketi kurmasını isteyin (sudo apt "
                              "install python3-venv) ve tekrar deneyin.");
    if (core::holdsAny(output, {"No space left on device", "[Errno 28]", "Disk quota exceeded",
                                "[Errno 122]"}))
        return QStringLiteral("Diskte yeterli boş yer yok. Yer açıp tekrar deneyin.");
    if (core::holdsAny(output,
                       {"Permission denied", "[Errno 13]", "Read-only file system", "[Errno 30]"}))
        return QStringLiteral("%1 klasörüne yazma izniniz yok. Sistem yöneticinize başvurun.")
            .arg(dir.toHtmlEscaped());
    return QStringLiteral("Python sanal ortamı oluşturulurken bir hata oluştu.");
}

// Runs the marker program in the given interpreter and reports through the callback. The program
// prints 1 or 0, and only a successful run that printed exactly "1" counts as managed: an
// interpreter that fails or runs out of time is reported as not managed.
void checkExternallyManaged(const QString &python, QObject *context,
                            std::function<void(bool managed)> done)
{
    core::ProcessRequest request;
    request.program = python;
    request.arguments = QStringList{QStringLiteral("-c"), QString::fromLatin1(ManagedProgram)};
    // The answer is compared as a whole, so a warning mixed into it would turn a "1" into a false.
    request.errors = core::ProcessRequest::Errors::Discard;
    request.keepBytes = 256;
    request.timeoutMs = CheckMs;
    core::ChildProcess::start(std::move(request), context,
                              [done = std::move(done)](const core::ProcessResult &result) {
                                  done(result.succeeded() && result.outText().trimmed() == "1");
                              });
}

OwnEnvironment::OwnEnvironment(QString basePython, QObject *parent)
    : QObject(parent),
      m_base(std::move(basePython)),
      m_dir(detectos::ownEnvironmentDir())
{}

// A child still running is killed with its owner.
OwnEnvironment::~OwnEnvironment() = default;

// Returns a reference to one value shared by all objects, so a caller can change the limit; make()
// reads it when it starts the child. The default is 300000 ms, five minutes.
int &OwnEnvironment::makeTimeoutMs()
{
    static int timeout = 300000;
    return timeout;
}

QString OwnEnvironment::question()
{
    return QStringLiteral(
               "Seçili Python yorumlayıcısı işletim sistemi tarafından yönetildiği için ona paket "
               "kurulamıyor. Kelva paketleriniz için kendi Python ortamını oluşturacak (%1) ve "
               "paketleri oraya kuracak; programlarınız da bundan sonra bu ortamda çalışacak. "
               "Devam etmek istiyor musunuz?")
        .arg(detectos::ownEnvironmentDir().toHtmlEscaped());
}

QString OwnEnvironment::failureHeading()
{
    return QStringLiteral("Kelva'nın Python ortamı oluşturulamadı.");
}

void OwnEnvironment::start()
{
    if (QFileInfo(detectos::ownEnvironmentPython()).isExecutable())
        probe(false); // made before: taken when it still answers
    else
        make(QFileInfo::exists(m_dir));
}

// The flag keeps the run from looping: an old environment that does not answer is made again once,
// while a fresh one that does not answer ends in failure.
void OwnEnvironment::probe(bool afterMaking)
{
    core::ProcessRequest request;
    request.program = detectos::ownEnvironmentPython();
    // With -I Python ignores the PYTHON* variables and the user's own site folder, so a pip found
    // only through those does not count.
    request.arguments =
        QStringList{QStringLiteral("-I"), QStringLiteral("-c"), QString::fromLatin1(ProbeProgram)};
    request.errors = core::ProcessRequest::Errors::Merge;
    request.keepBytes = 16384;
    request.timeoutMs = CheckMs;
    m_run = core::ChildProcess::start(
        std::move(request), this, [this, afterMaking](const core::ProcessResult &result) {
            // A zero exit code is not enough: without a readable version there would be nothing to
            // record beside the interpreter's path.
            const QString version = detectos::getVersionFromString(result.outText());
            if (result.succeeded() && !version.isEmpty()) {
                end({true, detectos::ownEnvironmentPython(), version, QString()});
                return;
            }
            if (!afterMaking) {
                core::reportFailure(lcPackages, QStringLiteral("own environment %1 does not "
                                                               "answer; made again: %2")
                                                    .arg(m_dir, result.outText().trimmed()));
                make(true);
                return;
            }
            fail(QStringLiteral("Oluşturulan ortamda pip çalışmıyor."),
                 QStringLiteral("the new environment's pip does not answer: ")
                     + result.outText().trimmed(),
                 true);
        });
}

void OwnEnvironment::make(bool clear)
{
    // Packages installed for the base interpreter stay importable inside the environment.
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("venv"),
                          QStringLiteral("--system-site-packages")};
    if (clear)
        arguments << QStringLiteral("--clear"); // a broken one of Kelva's own
    arguments << m_dir;

    core::ProcessRequest request;
    request.program = m_base;
    request.arguments = arguments;
    request.errors = core::ProcessRequest::Errors::Merge;
    request.keepBytes = 65536;
    request.timeoutMs = makeTimeoutMs();
    m_run = core::ChildProcess::start(
        std::move(request), this, [this](const core::ProcessResult &result) {
            // The child never ran and so wrote nothing, hence the folder is left alone.
            if (!result.started) {
                fail(QStringLiteral(
                         "Seçili Python yorumlayıcısı başlatılamadı. Ayarlar penceresinden "
                         "yorumlayıcının doğru seçildiğini kontrol edin."),
                     m_base + QStringLiteral(" could not be started"), false);
                return;
            }
            const QString output = result.outText();
            // Tested before the general failure, so that a timeout gets its own message instead of
            // one guessed from partial output.
            if (result.timedOut) {
                fail(QStringLiteral("Python ortamının oluşturulması belirlenen sürede bitmedi."),
                     QStringLiteral("python -m venv ran out of time: ") + output, true);
                return;
            }
            if (!result.succeeded()) {
                fail(failureReason(output, m_dir),
                     QStringLiteral("python -m venv ended with code %1: %2")
                         .arg(result.exitCode)
                         .arg(output.trimmed()),
                     true);
                return;
            }
            probe(true);
        });
}

void OwnEnvironment::fail(const QString &reason, const QString &detail, bool removeFolder)
{
    core::reportFailure(lcPackages,
                        QStringLiteral("own environment %1 not made: %2").arg(m_dir, detail));
    Outcome outcome;
    outcome.reason = reason;
    // With nothing to delete, the outcome is told at once; otherwise finished() waits for the
    // removal.
    if (!removeFolder || !QFileInfo::exists(m_dir)) {
        end(outcome);
        return;
    }
    // What a failed make left is half an environment, which the detection would list;
    // it goes, off this thread, before the failure is told.
    const QString dir = m_dir;
    // The thread works on its own copy of the path and deletes itself when done, so it does not
    // depend on this object. If the object goes first, the removal carries on and end() is not
    // called.
    QThread *remove = QThread::create([dir] { QDir(dir).removeRecursively(); });
    connect(remove, &QThread::finished, remove, &QObject::deleteLater);
    connect(remove, &QThread::finished, this, [this, outcome] { end(outcome); });
    remove->start();
}

// Only the first outcome counts. It is stored before the signal, so a slot can already read it.
void OwnEnvironment::end(Outcome outcome)
{
    if (m_finished)
        return;
    m_finished = true;
    m_outcome = std::move(outcome);
    emit finished();
}

// Adds the environment to the two recorded lists, which are paired by position, and selects it.
// One already listed by its path is not added again, but is still selected.
void OwnEnvironment::select(Settings &settings, const Outcome &ready)
{
    settings.edit([&ready](Configuration &c) {
        QStringList exes;
        QStringList versions;
        try {
            exes = c.getInstalledPythonsExes().split(QLatin1Char(';'), Qt::SkipEmptyParts);
            versions = c.getInstalledPythonsVersions().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        } catch (const ConfigError &) {
            // Both lists are emptied even if only the second could not be read, so that they stay
            // paired; the environment then becomes the sole entry.
            exes.clear(); // no record to add to: the next start's detection writes one
            versions.clear();
        }
        if (!exes.contains(ready.python)) {
            exes << ready.python;
            versions << ready.version;
            c.setInstalledPythonsVersions(versions.join(QLatin1Char(';')));
            c.setInstalledPythonsExes(exes.join(QLatin1Char(';')));
        }
        c.setSelectedPythonVersion(ready.version);
        c.setSelectedPythonExe(ready.python);
        c.setAutoSelectState(QStringLiteral("False"));
    });
}

} // namespace kelva::config
