// The type-checker run of the diagnostics controller.

#include "run/writelog.h"

#include "config/configuration.h"
#include "run/checkerconfig.h"
#include "run/errorconsole.h"
#include "run/errorgridlog.h"
#include "run/typecheckreport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cstdio>
#include <sys/stat.h>

namespace kelva::run {

namespace {

void printLine(const QString &text)
{
    std::printf("type check: %s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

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

struct CheckerResult
{
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray out;
};

// Runs the checker in the folder of the checked file: it reads the settings file of its
// working folder.
CheckerResult runChecker(const QString &exe, const QStringList &args, const QString &folder,
                         int timeoutMs)
{
    CheckerResult result;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(exe, args);
    result.started = process.waitForStarted(timeoutMs);
    if (!result.started)
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    return result;
}

// A launcher that could not be run, or whose runtime is missing.
bool couldNotStart(const CheckerResult &result)
{
    return !result.started
           || (result.out.trimmed().isEmpty() && (result.exitCode == 126 || result.exitCode == 127));
}

QString link(const QUrl &target, const QString &text)
{
    return QStringLiteral("<a href=\"%1\"><b>%2</b></a>")
        .arg(target.toString(QUrl::FullyEncoded).toHtmlEscaped(), text);
}

} // namespace

QString writeLog::missingCheckerMessage() const
{
    const QString bin = parentdir + QStringLiteral("/Bin");
    return QStringLiteral("<p>Hata mesajlarını görüntülemek için lütfen pyright programının son "
                          "sürümünü %1 indiriniz ve dosyayı %2 klasörün içine açınız.</p>")
        .arg(link(QUrl::fromLocalFile(bin + QStringLiteral("/pyright-kurulum.html")),
                  QStringLiteral("buraya_tıklayarak")),
             link(QUrl::fromLocalFile(bin), QStringLiteral("buradaki")));
}

void writeLog::parser(QsciScintilla *textPad, TypeCheckHost &host)
{
    cmdControl = NoResult;
    const std::optional<QString> file = parent ? parent->fileNameOf(textPad) : std::nullopt;
    if (!textPad || !file || file->isEmpty()) {
        printLine(QStringLiteral("no file to check"));
        return;
    }
    const QString bin = parentdir + QStringLiteral("/Bin");
    const QString exe = bin + QLatin1Char('/') + pyright;
    if (!QFileInfo(exe).isFile()
        || (pyright == QLatin1String("pyright-linux") && !makeExecutable(exe))) {
        host.showMessageBox(missingCheckerMessage(), QStringLiteral("critical"));
        return;
    }

    CheckerResult result;
    {
        const QString folder = QFileInfo(*file).absolutePath();
        const CheckerConfigSwap swap(folder, bin + QStringLiteral("/pyrightconfig.json"));
        QStringList args;
        if (!swap.placed())
            args << QStringLiteral("--project") << bin + QStringLiteral("/pyrightconfig.json");
        args << QStringLiteral("--typeshed-path=")
                    + QDir::toNativeSeparators(config::Configuration::getHomeDir()
                                               + QStringLiteral("Bin/typeshed-fallback"))
             << QStringLiteral("--outputjson") << *file;
        result = runChecker(exe, args, folder, kTypeCheckTimeoutMs);
    }
    if (couldNotStart(result)) {
        host.showMessageBox(missingCheckerMessage(), QStringLiteral("critical"));
        return;
    }
    if (result.timedOut) {
        printLine(QStringLiteral("no answer within %1 s").arg(kTypeCheckTimeoutMs / 1000));
        errorConsole->clear();
        hideConsole();
        return;
    }

    try {
        parseData = parseTypeCheckReport(QString::fromUtf8(result.out));
    } catch (const std::exception &e) {
        printLine(QString::fromUtf8(e.what()));
        errorConsole->clear();
        hideConsole();
        return;
    }

    if (parseData.errorCount.value_or(0) == 0) {
        closePressed(textPad);
        hideConsole();
        cmdControl = NoErrors;
        return;
    }

    try {
        if (config::Configuration().getLogEnabled() == QLatin1String("True") && host.usageLog())
            errorgridlog(parseData, *host.usageLog());
    } catch (const std::exception &e) {
        printLine(QString::fromUtf8(e.what()));
    }
    const DiagnosticListPtr list = parseData.diagnostics;
    setDiagnostics(textPad, list);
    addErrorConsole(textPad);
    showConsole();
    cmdControl = ErrorsShown;
    try {
        dataBase.writePyrightError(*list, textPad);
    } catch (const std::exception &e) {
        std::printf("error log: %s\n", e.what());
        std::fflush(stdout);
    }
    host.activateMainWindow();
}

} // namespace kelva::run
