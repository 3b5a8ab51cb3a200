#include "run/runcommands.h"

#include "config/configerror.h"
#include "config/settings.h"
#include "core/pyhost.h"
#include "core/report.h"
#include "core/strformat.h"
#include "core/tempdir.h"
#include "run/errorconsole.h"
#include "run/errorgridlog.h"
#include "run/erroroutputstodb.h"
#include "run/opendocuments.h"
#include "run/runerrorfile.h"
#include "run/runhost.h"
#include "run/runthread.h"
#include "run/sourcefile.h"
#include "run/typecheckjob.h"
#include "run/warmchecker.h"
#include "run/writelog.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTableWidget>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <system_error>

namespace kelva::run {

namespace {

// The number after the first "line " of a traceback, up to the next comma, as text.
QString lineText(const QString &text)
{
    const int start = text.indexOf(QLatin1String("line ")) + 5;
    const int comma = text.mid(start).indexOf(QLatin1Char(','));
    const int end = start + comma;
    return end > start ? text.mid(start, end - start) : QString();
}

const char *const kStillRunning =
    "<font color=gray>Şu an çalışmakta olan kod penceresi kapatılmadan aynı kod tekrar "
    "çalıştırılamaz!<br/><br/>Çalışmakta olan uygulamalara ait pencereleri kapatıp tekrar "
    "deneyiniz..</font>";

} // namespace

RunCommands::RunCommands(RunHost &host, writeLog &logAndInd, error_outputs_to_db &errorToDb,
                         QObject *parent)
    : QObject(parent),
      runErrorFile(core::runErrorFile()),
      m_host(host),
      m_logAndInd(logAndInd),
      m_errorToDb(errorToDb)
{
    followDocuments();
}

RunCommands::RunCommands(std::unique_ptr<RunHost> host, writeLog &logAndInd,
                         error_outputs_to_db &errorToDb, QObject *parent)
    : QObject(parent),
      runErrorFile(core::runErrorFile()),
      m_ownedHost(std::move(host)),
      m_host(*m_ownedHost),
      m_logAndInd(logAndInd),
      m_errorToDb(errorToDb)
{
    followDocuments();
}

RunCommands::~RunCommands() = default;

void RunCommands::followDocuments()
{
    m_documents = new OpenDocuments(
        [this](QsciScintilla *editor) { return m_host.editorFileName(editor); }, this);
}

void RunCommands::followEditor(QsciScintilla *editor)
{
    m_documents->follow(editor);
}

QString RunCommands::runCommandLine(const QString &templ, const QString &file,
                                    const QString &interpreter)
{
    return core::shellFill(templ, {file, interpreter});
}

bool RunCommands::polling() const
{
    return m_timer && m_timer->isActive();
}

void RunCommands::run()
{
    try {
        runUnguarded();
    } catch (const std::exception &e) {
        core::reportFailure(lcRun, "error run", QString::fromUtf8(e.what()));
    }
}

void RunCommands::runUnguarded()
{
    ErrorConsole *console = m_logAndInd.errorConsole;
    console->setMessage(nullptr);
    console->clear();
    m_host.enableConsoleHandle();
    m_host.save();

    QsciScintilla *editor = m_host.currentEditor();
    const config::Settings &settings = m_host.settings();
    QString templ;
    try {
        templ = settings.commandTemplate(config::Command::Run);
    } catch (const config::ConfigError &) {
        m_host.showStatus(QStringLiteral("Bu masaüstü için çalıştırma komutu tanımlı değil"), true);
        return;
    }
    const std::optional<QString> file = editor ? m_host.editorFileName(editor) : std::nullopt;
    if (!file || file->isEmpty()) {
        m_host.showStatus(QStringLiteral("Dosya adı olmadan çalıştırılamaz!"), false);
        return;
    }
    if (hasUndecodableName(*file)) {
        m_host.showStatus(undecodableNameMessage(), true);
        return;
    }
    QString line;
    try {
        line = runCommandLine(templ, *file, settings.text(config::keys::selectedPythonExe));
    } catch (const core::FormatError &e) {
        // The learner reads what to do; the formatter's own words are printed.
        core::reportFailure(lcRun, "run command", e.message());
        m_host.showStatus(QStringLiteral("Çalıştırma komutu bu dosya adıyla kurulamadı. Dosyayı "
                                         "tırnak ya da ters bölü içermeyen bir adla kaydedip "
                                         "tekrar deneyin."),
                          true);
        return;
    }
    const std::optional<QString> source = readSourceFile(*file);
    if (!source) {
        m_host.showStatus(QStringLiteral("Dosya UTF-8 metin olarak okunamadı: %1").arg(*file),
                          true);
        return;
    }
    // Only a console window started through "cmd.exe" depends on the syntax test.
    if (line.contains(QLatin1String("cmd.exe"))) {
        bool compiles = false;
        try {
            compiles = core::PyHost::compile(source->toStdString()).ok;
        } catch (const std::exception &e) {
            core::reportFailure(lcRun, "compile", QString::fromUtf8(e.what()));
        }
        if (!compiles)
            line.replace(QLatin1String("cmd.exe"), QLatin1String("/min cmd.exe"));
    }

    // The shipped templates mark the run's end: their error file is taken then, whole.
    m_marksEnd = templateMarksEnd(templ);
    // The program starts first; the rest follows while it runs.
    command(line, runErrorFile);
    m_logAndInd.clearIndıcator(editor);
    if (UsageLog *log = m_host.usageLog()) {
        try {
            log->logfunc(QStringLiteral("Eylem: Çalıştır"), *file, std::nullopt, true);
        } catch (const std::exception &e) {
            core::reportFailure(lcRun, "usage log", QString::fromUtf8(e.what()));
        }
    }
    startPoll();
    startTypeCheck(editor);
}

void RunCommands::startWarmChecker()
{
    if (m_logAndInd.pyright != QLatin1String("pyright-linux"))
        return;
    if (!m_warm)
        m_warm = new WarmChecker(m_logAndInd.parentdir, this);
    if (!m_warm->start())
        core::reportFailure(lcRun, "warm type checker",
                            QStringLiteral("not started: no language server in Bin"));
    m_documents->setChecker(m_warm);
}

bool RunCommands::checking() const
{
    return m_check && m_check->running();
}

void RunCommands::startTypeCheck(QsciScintilla *editor)
{
    if (m_check) {
        // A check of the previous Run still under way is given up.
        m_check->disconnect(this);
        delete m_check;
    }
    m_checkFailed = false;
    m_chatHasRunError = false;
    m_checkedEditor = editor;
    m_waitingForFindings.invalidate();
    m_logAndInd.forgetRunErrorShownAlone();
    m_logAndInd.cmdControl = writeLog::NoResult;
    const std::optional<QString> file =
        editor && m_logAndInd.parent ? m_logAndInd.parent->fileNameOf(editor) : std::nullopt;
    const QPointer<QsciScintilla> checked(editor);
    auto *job = new TypeCheckJob(
        m_logAndInd.checkerSetup(), file.value_or(QString()), typeCheckTimeoutMs,
        [this, checked](const QByteArray &report) {
            // An editor closed meanwhile shows nothing; that is no failure of the check.
            return !checked || showTypeCheckReport(m_logAndInd, checked, m_host, report);
        },
        this);
    m_check = job;
    job->tracebackSettled = [this] { return !polling() || errorFileSettled(); };
    job->setWarmChecker(m_warm);
    connect(job, &TypeCheckJob::finished, this, [this, job](bool failed) {
        job->deleteLater();
        try {
            typeCheckDone(failed);
        } catch (const std::exception &e) {
            core::reportFailure(lcRun, "error run", QString::fromUtf8(e.what()));
        }
    });
    job->start();
}

void RunCommands::typeCheckDone(bool failed)
{
    m_checkFailed = failed;
    ErrorConsole *console = m_logAndInd.errorConsole;
    currentErrorsChange();
    styntaxError = console->tableWidget->rowCount() > 0;
    if (activeErrorCount == 0 && previousErrorCount > 0)
        m_host.chatPanel().ErrorButtonsClear(true);
    // The run's error went to the chat alone: the findings that joined it follow it there.
    if (m_chatHasRunError && m_checkedEditor && m_host.currentEditor() == m_checkedEditor
        && m_host.chatbotOn())
        if (const DiagnosticListPtr shown = console->message(); shown && shown->size() > 1)
            m_host.chatPanel().joinLateErrors(shown);
    m_chatHasRunError = false;
    // A traceback that came while the check ran is handled at once.
    if (polling()) {
        if (QsciScintilla *editor = m_host.currentEditor())
            showMessage(editor, runErrorFile);
    }
    if (failed)
        m_host.showMessageBox(m_logAndInd.missingCheckerMessage(), QStringLiteral("critical"));
    if (!isRun && m_logAndInd.cmdControl == writeLog::NoErrors)
        m_host.showMessageBox(QString::fromUtf8(kStillRunning), QStringLiteral("critical"));
}

bool RunCommands::is_file_in_use(const QString &file_path)
{
    const QByteArray path = QFile::encodeName(file_path);
    if (::rename(path.constData(), path.constData()) == 0)
        return false;
    if (errno == EACCES || errno == EPERM)
        return true;
    throw std::system_error(errno, std::generic_category(), "rename");
}

void RunCommands::command(const QString &command, const QString &directory)
{
    isRun = true;
    m_ignored.reset();
    if (!directory.isEmpty()) {
        QFile::remove(runEndMarkerFor(directory));
        QFile::remove(runStatusFileFor(directory));
    }
    struct stat st;
    if (!directory.isEmpty() && ::lstat(QFile::encodeName(directory).constData(), &st) == 0) {
        try {
            if (S_ISREG(st.st_mode) && is_file_in_use(directory)) {
                isRun = false;
            } else if (!QFile::remove(directory)) {
                // Whatever stays there is not this run's error: the poll passes it by.
                if (const std::optional<FileStamp> stamp = runErrorFileStamp(directory))
                    m_ignored = std::make_unique<FileStamp>(*stamp);
                m_host.showStatus(QStringLiteral("Önceki çalıştırmanın hata dosyası silinemedi"),
                                  true);
            }
        } catch (const std::exception &e) {
            core::reportFailure(lcRun, "run error file", QString::fromUtf8(e.what()));
        }
    }
    if (isRun && !RunThread(command).start())
        m_host.showStatus(QStringLiteral("Çalıştırma komutu başlatılamadı"), true);
}

void RunCommands::startPoll()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
    }
    m_lastStamp.reset();
    m_shapeSeen.reset();
    m_buttonsCleared = false;
    // The folder's changes (the end marker above all) are seen at once, between ticks.
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            if (polling())
                pollTick();
        });
    }
    const QString folder = QFileInfo(runErrorFile).absolutePath();
    if (!runErrorFile.isEmpty() && !m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
    // A run whose end is marked in a watched folder is taken when the marker comes: the
    // timer only stands in for a change the watcher might miss.
    const bool watched = m_watcher->directories().contains(folder);
    m_timer = new QTimer(this);
    m_timer->setInterval(m_marksEnd && watched ? kWatchedPollIntervalMs : kPollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &RunCommands::pollTick);
    m_timer->start();
}

void RunCommands::pollTick()
{
    try {
        // The editor is looked up at every tick: after a tab switch the error belongs to
        // the editor now in front.
        if (QsciScintilla *editor = m_host.currentEditor())
            showMessage(editor, runErrorFile);
        else
            stopPoll();
    } catch (const std::exception &e) {
        core::reportFailure(lcRun, "error poll", QString::fromUtf8(e.what()));
    }
}

void RunCommands::stopPoll()
{
    if (m_timer)
        m_timer->stop();
}

std::optional<FileStamp> RunCommands::finishedErrorFile(const QString &directory)
{
    const std::optional<FileStamp> stamp = runErrorFileStamp(directory);
    if (!stamp || stamp->size == 0 || (m_ignored && *m_ignored == *stamp)) {
        m_lastStamp.reset();
        return std::nullopt;
    }
    // The template marks the end once the output is closed: the file is whole.
    if (runEndMarked(directory))
        return stamp;
    // Until then the program may be asking the learner something: its prompts are in the
    // file too.
    if (m_marksEnd)
        return std::nullopt;
    // A template without the mark: a file that has not changed for a while is taken, once
    // it holds an error report at all.
    if (!m_lastStamp || *m_lastStamp != *stamp) {
        m_lastStamp = std::make_unique<FileStamp>(*stamp);
        m_stableFor.start();
        return std::nullopt;
    }
    if (m_stableFor.elapsed() < kStableMs)
        return std::nullopt;
    if (!m_shapeSeen || m_shapeSeen->first != *stamp) {
        const std::optional<QString> text = readRunErrorFile(directory);
        m_shapeSeen =
            std::make_unique<std::pair<FileStamp, bool>>(*stamp, text && hasTracebackShape(*text));
    }
    return m_shapeSeen->second ? stamp : std::nullopt;
}

bool RunCommands::errorFileSettled()
{
    return finishedErrorFile(runErrorFile).has_value();
}

std::optional<QString> RunCommands::takeErrorText(const QString &directory)
{
    const std::optional<FileStamp> stamp = finishedErrorFile(directory);
    if (!stamp)
        return std::nullopt;
    m_lastStamp.reset();
    const std::optional<QString> text = readRunErrorFile(directory);
    if (text && !QFile::remove(directory))
        m_ignored = std::make_unique<FileStamp>(*stamp);
    const std::optional<int> status = runExitStatus(directory);
    QFile::remove(runEndMarkerFor(directory));
    QFile::remove(runStatusFileFor(directory));
    if (!text || isInterruptedRun(*text))
        return std::nullopt;
    return finishedRunError(*text, status);
}

void RunCommands::showMessage(QsciScintilla *textpad, const QString &directory)
{
    // The check's findings come before everything a tick does; the file is watched
    // meanwhile, and a finished traceback waits for them only a moment.
    if (checking()) {
        if (!finishedErrorFile(directory)) {
            m_waitingForFindings.invalidate();
            return;
        }
        if (!m_waitingForFindings.isValid()) {
            m_waitingForFindings.start();
            // The wait ends on time, not at the next tick after it.
            QTimer::singleShot(kFindingsWaitMs, this, [this] {
                if (polling())
                    pollTick();
            });
        }
        if (m_waitingForFindings.elapsed() < kFindingsWaitMs)
            return;
    }
    const std::optional<QString> file = m_host.editorFileName(textpad);
    // Seen before the file is taken, which removes the marker.
    const bool ended = m_marksEnd && runEndMarked(directory);
    if (const std::optional<QString> error = takeErrorText(directory))
        consume(*error, textpad, file);
    if (!styntaxError)
        currentErrorsChange();
    const DiagnosticListPtr shown = m_logAndInd.errorConsole->message();
    if (shown && activeErrorCount > 0 && m_host.chatbotOn()) {
        m_chatHasRunError = checking();
        chatbotAddErrorMessage(shown);
        stopPoll();
    } else if (!m_buttonsCleared && !m_host.chatPanel().hasAnswerButtons()) {
        // The chat input is laid out again only when its state may have changed.
        chatbotErrorButtonsClear();
        m_buttonsCleared = true;
    }
    // A run marked as ended without an error has nothing more to give: nothing is polled
    // while the learner does nothing, and the error of a later run (of another window) is
    // left to that run. Findings still to come are handed on when the check ends.
    if (ended && !checking())
        stopPoll();
}

void RunCommands::consume(const QString &text, QsciScintilla *textpad,
                          const std::optional<QString> &file)
{
    // Neither a failed check nor its findings hide the program's own error: it is
    // explained, beside the findings when there are some, and the explanation stores it in
    // the error log. Otherwise it is stored as it stands. Either way once.
    bool stored = false;
    if (m_logAndInd.cmdControl != writeLog::NoResult || m_checkFailed || checking()) {
        const bool alone = checking();
        if (const std::optional<QString> shown = m_logAndInd.showCmdMessage(text, textpad)) {
            stored = true;
            if (alone)
                m_logAndInd.runErrorShownAlone(textpad, text);
            if (UsageLog *log = m_host.usageLog()) {
                const QString current = m_host.editorFileName(textpad).value_or(QString());
                errorgridlog({ErrorGridEntry{*shown, current, lineText(text)}}, *log);
            }
        }
    }
    // Stored in the log this Run was given, after the rows written before it.
    if (!stored)
        m_logAndInd.errorLog.later([file, text, db = m_errorToDb](const error_outputs_to_db &) {
            db.writeNewLog(file, text);
        });
    stopPoll();
}

void RunCommands::currentErrorsChange()
{
    previousErrorCount = activeErrorCount;
    activeErrorCount = m_logAndInd.errorConsole->tableWidget->rowCount();
}

void RunCommands::chatbotAddErrorMessage(const DiagnosticListPtr &errorMessages)
{
    ChatPanelPort &chat = m_host.chatPanel();
    chat.appendMessage(QStringLiteral("\n"));
    QsciScintilla *editor = m_host.currentEditor();
    const QStringList lines = editor ? editor->text().split(QLatin1Char('\n')) : QStringList();
    if (chat.RunErrorMessage(errorMessages, lines) == std::optional<bool>(true))
        m_host.hideRobotLabel();
    chat.appendMessage(QStringLiteral("\n"));
    m_buttonsCleared = false;
}

void RunCommands::chatbotErrorButtonsClear()
{
    m_host.chatPanel().ErrorButtonsClear(false);
}

} // namespace kelva::run
