// Running the type checker: the one-shot checker's process, the warm checker first when
// it is ready, and the learner's own checker settings set aside meanwhile.

#include "run/typecheckjob.h"

#include "config/configuration.h"
#include "core/process.h"
#include "core/report.h"
#include "run/checkerconfig.h"
#include "run/typecheckreport.h"
#include "run/warmchecker.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <memory>
#include <optional>

#include <sys/stat.h>

namespace kelva::run {

namespace {

// The launcher must be executable; it is made so only when it is not, so a read-only
// program folder with a usable launcher works.
bool makeExecutable(const QString &exe)
{
    const QByteArray path = QFile::encodeName(exe);
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    if ((st.st_mode & 0755) == 0755)
        return true;
    if (::chmod(path.constData(), 0755) == 0)
        return true;
    return (st.st_mode & S_IXUSR) != 0;
}

CheckerResult checkerResult(const core::ProcessResult &run)
{
    CheckerResult result;
    result.started = run.started;
    result.timedOut = run.timedOut;
    result.crashed = run.crashed;
    result.exitCode = run.crashed ? -1 : run.exitCode;
    if (!run.timedOut)
        result.out = run.stdOut;
    return result;
}

// The checker runs in the folder of the checked file: it reads the settings file of its
// working folder. Its error output is not used.
core::ProcessRequest checkerRequest(const QString &exe, const QStringList &args,
                                    const QString &folder, int timeoutMs)
{
    core::ProcessRequest request;
    request.program = exe;
    request.arguments = args;
    request.workingDirectory = folder;
    request.errors = core::ProcessRequest::Errors::Discard;
    request.timeoutMs = timeoutMs;
    return request;
}

// A launcher that could not be run, or whose runtime is missing.
bool couldNotStart(const CheckerResult &result)
{
    return !result.started
           || (result.out.trimmed().isEmpty()
               && (result.exitCode == 126 || result.exitCode == 127));
}

} // namespace

namespace {

// The checker's launcher; nothing when there is none that can run.
std::optional<QString> usableChecker(const CheckerSetup &setup)
{
    const QString exe = setup.programDir + QStringLiteral("/Bin/") + setup.pyright;
    if (!QFileInfo(exe).isFile()
        || (setup.pyright == QLatin1String("pyright-linux") && !makeExecutable(exe)))
        return std::nullopt;
    return exe;
}

QStringList checkerArgs(const CheckerSetup &setup, const QString &file,
                        const CheckerConfigSwap &swap)
{
    QStringList args;
    if (!swap.placed())
        args << QStringLiteral("--project")
             << setup.programDir + QStringLiteral("/Bin/pyrightconfig.json");
    args << QStringLiteral("--typeshed-path=")
                + QDir::toNativeSeparators(config::Configuration::getHomeDir()
                                           + QStringLiteral("Bin/typeshed-fallback"))
         << QStringLiteral("--outputjson") << file;
    return args;
}

std::unique_ptr<CheckerConfigSwap> configSwapFor(const CheckerSetup &setup, const QString &file)
{
    return std::make_unique<CheckerConfigSwap>(QFileInfo(file).absolutePath(),
                                               setup.programDir
                                                   + QStringLiteral("/Bin/pyrightconfig.json"));
}

// Why a finished checker gave no report: printed, then the failure box.
std::optional<QString> failureOf(const CheckerResult &result, int timeoutMs)
{
    if (couldNotStart(result))
        return QStringLiteral("could not be started");
    if (result.timedOut)
        return QStringLiteral("no answer within %1 s").arg(timeoutMs / 1000);
    if (result.crashed)
        return QStringLiteral("ended by a signal");
    return std::nullopt;
}

// True when a finding of the report takes its words from the run's traceback.
bool needsTraceback(const QByteArray &report)
{
    try {
        const DiagnosticsMap map = parseTypeCheckReport(QString::fromUtf8(report));
        if (map.diagnostics)
            for (const Diagnostic &d : *map.diagnostics)
                if (d.message == unclosedParenthesisText())
                    return true;
    } catch (const std::exception &) {
        // An unreadable report is told when it is shown.
    }
    return false;
}

// False for a report whose findings cannot be read (the one-shot checker is asked then).
bool readable(const QByteArray &report)
{
    try {
        parseTypeCheckReport(QString::fromUtf8(report));
        return true;
    } catch (const std::exception &e) {
        core::reportFailure(
            lcRun, "type check",
            QStringLiteral("unreadable warm report (%1)").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

} // namespace

// --- the asynchronous check ---

TypeCheckJob::TypeCheckJob(CheckerSetup setup, QString file, int timeoutMs, ShowReport show,
                           QObject *parent)
    : QObject(parent),
      m_setup(std::move(setup)),
      m_show(std::move(show)),
      m_timeoutMs(timeoutMs),
      m_file(std::move(file))
{}

// A checker under way is killed with the job (it is the run's owner).
TypeCheckJob::~TypeCheckJob() = default;

void TypeCheckJob::start()
{
    m_running = true;
    if (m_file.isEmpty()) {
        core::reportFailure(lcRun, "type check", QStringLiteral("no file to check"));
        finish(false);
        return;
    }
    // A server that died is started again here, for the Runs after this one.
    if (m_warm && !m_warm->ready())
        m_warm->start();
    if (m_warm && m_warm->ready()) {
        // The server has the program's settings in its own workspace: nothing is put
        // beside the learner's file.
        QFile source(m_file);
        if (source.open(QIODevice::ReadOnly)) {
            const QPointer<TypeCheckJob> self(this);
            m_warm->check(m_file, source.readAll(), kWarmAnswerMs,
                          [self](std::optional<QByteArray> report) {
                              if (!self || !self->m_running)
                                  return;
                              if (report && readable(*report))
                                  self->handleReport(*report);
                              else
                                  self->startOneShot();
                          });
            return;
        }
    }
    startOneShot();
}

void TypeCheckJob::startOneShot()
{
    const std::optional<QString> exe = usableChecker(m_setup);
    if (!exe) {
        core::reportFailure(lcRun, "type check", QStringLiteral("could not be started"));
        finish(true);
        return;
    }
    m_swap = configSwapFor(m_setup, m_file);
    const QStringList args = checkerArgs(m_setup, m_file, *m_swap);
    core::ChildProcess::start(
        checkerRequest(*exe, args, QFileInfo(m_file).absolutePath(), m_timeoutMs), this,
        [this](const core::ProcessResult &run) { oneShotEnded(checkerResult(run)); });
}

void TypeCheckJob::oneShotEnded(const CheckerResult &result)
{
    // The learner's own settings file goes back before anything is shown.
    m_swap.reset();
    if (const std::optional<QString> failure = failureOf(result, m_timeoutMs)) {
        core::reportFailure(lcRun, "type check", *failure);
        finish(true);
        return;
    }
    handleReport(result.out);
}

void TypeCheckJob::handleReport(const QByteArray &report)
{
    // The unclosed-parenthesis record shows a line of the run's traceback: it waits for
    // the program to have written it.
    if (tracebackSettled && m_waitedMs < kTracebackWaitMs && needsTraceback(report)
        && !tracebackSettled()) {
        m_waitedMs += 25;
        QTimer::singleShot(25, this, [this, report] { handleReport(report); });
        return;
    }
    apply(report);
}

void TypeCheckJob::apply(const QByteArray &report)
{
    finish(m_show && !m_show(report));
}

void TypeCheckJob::finish(bool failed)
{
    if (!m_running)
        return;
    m_running = false;
    emit finished(failed);
}

} // namespace kelva::run
