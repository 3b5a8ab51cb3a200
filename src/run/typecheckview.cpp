// What the learner sees of a type check: its findings in the console, the error and usage
// logs, and the box that tells how to install a missing checker.

#include "run/writelog.h"

#include "config/settings.h"
#include "core/report.h"
#include "run/errorgridlog.h"
#include "run/typecheckreport.h"

#include <Qsci/qsciscintilla.h>

#include <QUrl>

namespace kelva::run {

namespace {

// The address is percent-encoded and then HTML-escaped, so a quote or ampersand in a folder's name
// cannot end the href early; `text` goes in as it stands and must already be valid markup.
QString link(const QUrl &target, const QString &text)
{
    // Both values go in through one arg() call: with chained calls, a "%20" in the encoded address
    // would be taken for a placeholder.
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

// Returns false only when the report cannot be read; a report without errors also gives true.
bool showTypeCheckReport(writeLog &log, QsciScintilla *textPad, TypeCheckHost &host,
                         const QByteArray &report)
{
    try {
        // A throw comes before the assignment, so the log keeps its former findings.
        log.parseData = parseTypeCheckReport(QString::fromUtf8(report));
    } catch (const std::exception &e) {
        core::reportFailure(
            lcRun, "type check",
            QStringLiteral("unreadable report (%1)").arg(QString::fromUtf8(e.what())));
        return false;
    }

    // Findings that come after the run's error was shown join it.
    const bool late = log.shownAlone(textPad);
    // A missing count is taken as zero, and warnings do not count: 0 errors with 3 warnings ends
    // here and shows none of them.
    if (log.parseData.errorCount.value_or(0) == 0) {
        log.cmdControl = writeLog::NoErrors;
        // The console still holds the run's error, so it is neither closed nor hidden.
        if (late) {
            log.forgetRunErrorShownAlone();
            return true;
        }
        log.closePressed(textPad);
        log.hideConsole();
        return true;
    }

    // A failing usage log is only reported, so the learner still gets the findings.
    try {
        if (host.settings().flag(config::keys::logging) && host.usageLog())
            errorgridlog(log.parseData, *host.usageLog());
    } catch (const std::exception &e) {
        core::reportFailure(lcRun, "type check", QString::fromUtf8(e.what()));
    }
    const DiagnosticListPtr list = log.parseData.diagnostics;
    if (late) {
        log.joinLateFindings(textPad, list);
    } else {
        log.setDiagnostics(textPad, list);
        log.addErrorConsole(textPad);
        log.showConsole();
    }
    log.cmdControl = writeLog::ErrorsShown;
    // Rows and text are copied into the task, so later edits or a new report cannot change what is
    // written; without an editor the text is empty.
    log.errorLog.later([rows = *list, text = textPad ? textPad->text() : QString()](
                           const error_outputs_to_db &db) { db.writePyrightError(rows, text); });
    host.activateMainWindow();
    return true;
}

} // namespace kelva::run
