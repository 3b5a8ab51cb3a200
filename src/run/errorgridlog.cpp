/*
 * Turns findings into an ordered JSON object and hands it to the usage logger as one record. The
 * findings are first cut down to message, file and line, then numbered in list order. A
 * std::exception thrown while the object is built or logged ends as a reported failure.
 */
#include "run/errorgridlog.h"
#include "core/report.h"

namespace kelva::run {

ErrorGridEntry ErrorGridEntry::fromDiagnostic(const Diagnostic &d)
{
    return {d.message, d.file, d.range.start.line};
}

std::vector<ErrorGridEntry> gridEntries(const DiagnosticList &diagnostics)
{
    std::vector<ErrorGridEntry> entries;
    entries.reserve(diagnostics.size());
    for (const Diagnostic &d : diagnostics)
        entries.push_back(ErrorGridEntry::fromDiagnostic(d));
    return entries;
}

nlohmann::ordered_json errorGrid(const std::vector<ErrorGridEntry> &entries)
{
    // Starting from an object makes an empty list give {} and not null. The ordered type keeps
    // insertion order, where sorted keys would put hata_10 before hata_2.
    nlohmann::ordered_json grid = nlohmann::ordered_json::object();
    int n = 0;
    for (const ErrorGridEntry &e : entries) {
        QString message = e.message;
        message.remove(QLatin1Char('"'));
        message.remove(QLatin1Char('\''));
        nlohmann::ordered_json value = nlohmann::ordered_json::object();
        value["mesaj"] = message.toStdString();
        value["dosya"] = e.file.toStdString();
        if (const auto *text = std::get_if<QString>(&e.satir))
            value["satir"] = text->toStdString();
        else
            value["satir"] = std::get<int>(e.satir);
        grid["hata_" + std::to_string(++n)] = std::move(value);
    }
    return grid;
}

void errorgridlog(const std::vector<ErrorGridEntry> &entries, UsageLog &log)
{
    // The findings are already on the console; a log that cannot be written must not
    // undo that for the caller.
    try {
        log.logfunc(QStringLiteral("Hata"), QString(), errorGrid(entries), true);
    } catch (const std::exception &e) {
        core::reportFailure(lcRun, QStringLiteral("usage log: ") + QString::fromUtf8(e.what()));
    }
}

void errorgridlog(const DiagnosticsMap &map, UsageLog &log)
{
    // A map without a list still writes a record, with an empty grid.
    errorgridlog(gridEntries(map.diagnostics ? *map.diagnostics : DiagnosticList{}), log);
}

} // namespace kelva::run
