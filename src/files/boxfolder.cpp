/*
 * Locates, creates and opens the folder that holds the learner's programs. boxFolderPath works out
 * the path, ensureBoxFolder creates it through ensureFolder and checks the result, and the two
 * entry points for the window build on that. Failures travel as FileError: kelvaKutuFolder turns
 * one into a message box and an empty string, openKelvaBox into a report line.
 */
#include "files/boxfolder.h"

#include "config/settings.h"
#include "core/process.h"
#include "core/report.h"
#include "files/fileio.h"
#include "widgets/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>

namespace kelva::files {

namespace {
const QString BoxName = QStringLiteral("KelvaKutu");
constexpr int HelperTimeoutMs = 5000;

// Where the box folder goes when the desktop cannot name the documents folder.
QString fallbackDocuments()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

void startDetached(const QString &program, const QString &argument)
{
    // The argument is passed as one list element, so a folder name with spaces needs no quoting. A
    // true result says that the program started, not that it managed to show the folder.
    if (!QProcess::startDetached(program, {argument}))
        throw FileError(errnoText(ENOENT, program));
}
} // namespace

QString documentsFolder()
{
    const QString program = QStringLiteral("xdg-user-dir");
    // Every caller needs the path before it goes on; the run is bounded.
    const core::ProcessResult run =
        core::runProcess(program, {QStringLiteral("DOCUMENTS")}, HelperTimeoutMs);
    if (!run.started)
        throw FileError(errnoText(ENOENT, program));
    if (run.timedOut)
        throw FileError(QStringLiteral("'%1' did not answer").arg(program));
    if (run.crashed || run.exitCode != 0)
        throw FileError(QStringLiteral("Command '['%1', 'DOCUMENTS']' returned non-zero exit "
                                       "status %2.")
                            .arg(program)
                            .arg(run.exitCode));
    // The program ends its output with a newline, which would otherwise become part of the folder
    // name. Empty output is returned as an empty string, not thrown, so boxFolderPath tests for
    // that separately.
    return QString::fromLocal8Bit(run.stdOut).trimmed();
}

void ensureFolder(const QString &path)
{
    // This is true for a plain file as well, so a caller that needs a folder has to check the kind
    // itself, as ensureBoxFolder does.
    if (QFileInfo::exists(path))
        return;
    std::error_code error;
    // The overload with an error code keeps failures out of std::filesystem's own exception type,
    // which the FileError handlers here would not catch.
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (error)
        throw FileError(errnoText(error.value(), path), error.value());
}

QString boxFolderPath()
{
#ifdef Q_OS_WIN
    const QString profile =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("USERPROFILE"));
    return (profile.isEmpty() ? fallbackDocuments() : profile + QStringLiteral("/Documents"))
           + QLatin1Char('/') + BoxName;
#else
    QString documents;
    // A failing helper is no error here: documents stays empty, just as after empty output, and
    // both cases go on to the fallback.
    try {
        documents = documentsFolder();
    } catch (const FileError &) {
    }
    if (documents.isEmpty())
        documents = fallbackDocuments();
    return documents + QLatin1Char('/') + BoxName;
#endif
}

QString ensureBoxFolder()
{
    const QString folder = boxFolderPath();
    ensureFolder(folder);
    // ensureFolder returns quietly when a file already has this name, so that case is caught here.
    if (!QFileInfo(folder).isDir())
        throw FileError(errnoText(ENOTDIR, folder), ENOTDIR);
    return folder;
}

QString kelvaKutuFolder(const config::Settings &settings)
{
    try {
        return ensureBoxFolder();
    } catch (const FileError &e) {
        // The box text is HTML, so the error text is escaped; a path with "<" or "&" would
        // otherwise be read as markup.
        widgets::CustomizeMessageBox_Ok(settings,
                                        QStringLiteral("KelvaKutu klasörü oluşturulamadı.<br>")
                                            + e.text().toHtmlEscaped(),
                                        QStringLiteral("critical"));
        return QString();
    }
}

void openKelvaBox(const config::Settings &settings)
{
    try {
        if (settings.desktop() == config::Desktop::Windows) {
            const QString folder = QDir::toNativeSeparators(QDir::homePath())
                                   + QStringLiteral("\\Documents\\") + BoxName;
            ensureFolder(folder);
            startDetached(QStringLiteral("explorer"), folder);
        } else {
            startDetached(QStringLiteral("xdg-open"), ensureBoxFolder());
        }
    } catch (const std::exception &e) {
        core::reportFailure(lcFiles,
                            QStringLiteral("openLogFolder ") + QString::fromUtf8(e.what()));
    }
}

} // namespace kelva::files
