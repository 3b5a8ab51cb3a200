/*
 * Turns a failure into one line on standard output and a dated entry in the log file. The
 * overloads with more detail only build the text; all of them end in the two-argument
 * reportFailure(), which checks the category, takes the process-wide lock, prints, then writes the
 * file. Printing comes first, so the line is still seen when the log cannot be opened.
 */
#include "core/report.h"

#include "core/programdir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <mutex>

Q_LOGGING_CATEGORY(lcKelva, "kelva")
Q_LOGGING_CATEGORY(lcEditor, "kelva.editor")
Q_LOGGING_CATEGORY(lcWindow, "kelva.window")
Q_LOGGING_CATEGORY(lcRun, "kelva.run")
Q_LOGGING_CATEGORY(lcChat, "kelva.chat")
Q_LOGGING_CATEGORY(lcWidgets, "kelva.widgets")
Q_LOGGING_CATEGORY(lcStartPage, "kelva.startpage")
Q_LOGGING_CATEGORY(lcExam, "kelva.exam")
Q_LOGGING_CATEGORY(lcPackages, "kelva.packages")
Q_LOGGING_CATEGORY(lcFiles, "kelva.files")
Q_LOGGING_CATEGORY(lcFlowchart, "kelva.flowchart")
Q_LOGGING_CATEGORY(lcSettings, "kelva.settings")
Q_LOGGING_CATEGORY(lcPortal, "kelva.portal")

namespace kelva::core {

namespace {

// Past this size the log is kept as kelva.log.1 and begun anew, so it never grows
// without end on a school machine that runs for a year.
constexpr qint64 kLogLimit = 1 << 20;

std::mutex &logLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

QString failureLogPath()
{
    // No separator is added here, so programDir() has to end with a slash.
    return QFile::decodeName(QByteArray::fromStdString(programDir()))
           + QStringLiteral("Log/kelva.log");
}

void reportFailure(Area area, const QString &line)
{
    const QLoggingCategory &category = area();
    if (!category.isWarningEnabled())
        return;
    const std::lock_guard<std::mutex> hold(logLock());
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    try {
        const QString path = failureLogPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Measured before writing, so the last entry may carry the log past the limit. The old
        // backup goes first because QFile::rename does not overwrite.
        if (QFileInfo(path).size() > kLogLimit) {
            QFile::remove(path + QStringLiteral(".1"));
            QFile::rename(path, path + QStringLiteral(".1"));
        }
        QFile log(path);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // One arg() call fills all three places in a single pass, so a "%1" inside the line
            // stays as text.
            const QString entry = QStringLiteral("%1 [%2] %3\n")
                                      .arg(QDateTime::currentDateTime().toString(Qt::ISODate),
                                           QLatin1String(category.categoryName()), line);
            log.write(entry.toUtf8());
        }
    } catch (...) {
        // The report must never become a failure of its own.
    }
}

void reportFailure(Area area, const QString &what, const QString &detail)
{
    reportFailure(area, what + QStringLiteral(": ") + detail);
}

void reportGuarded(const Guard &guard, const char *what, const char *failure)
{
    QString line = QString::fromUtf8(guard.prefix);
    // Replaced before the failure text is appended, so a "%1" in that text is left alone.
    line.replace(QLatin1String("%1"), QString::fromUtf8(what));
    line += QStringLiteral(": ");
    line += failure ? QString::fromUtf8(failure) : QStringLiteral("unknown failure");
    reportFailure(guard.area, line);
}

} // namespace kelva::core
