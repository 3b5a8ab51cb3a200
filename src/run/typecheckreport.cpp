#include "run/typecheckreport.h"

#include <nlohmann/json.hpp>

#include <QHash>

namespace kelva::run {

namespace {

using json = nlohmann::json;

const QHash<QString, QString> &messageTable()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("\"(\" kapatılmadı"), QStringLiteral("\"(\" ifadesi kapatılmadı")},
        {QStringLiteral("Girintili blok bekleniyordu"),
         QStringLiteral("Girintili kod bloğu bekleniyor")},
        {QStringLiteral("Girintiyi kaldırma beklenmiyordu"),
         QStringLiteral("Girintisizlik beklenmiyor")},
    };
    return table;
}

// Rules the type checker split off its general type-issue rule.
const QHash<QString, QString> &ruleTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const char *rule :
             {"reportAbstractUsage", "reportArgumentType", "reportAssertTypeFailure",
              "reportAssignmentType", "reportAttributeAccessIssue", "reportCallIssue",
              "reportInconsistentOverload", "reportIndexIssue", "reportInvalidTypeArguments",
              "reportInvalidTypeForm", "reportNoOverloadImplementation", "reportOperatorIssue",
              "reportRedeclaration", "reportReturnType"})
            t.insert(QLatin1String(rule), QStringLiteral("reportGeneralTypeIssues"));
        return t;
    }();
    return table;
}

QString text(const json &object, const char *key)
{
    const json &value = object.at(key);
    if (!value.is_string())
        throw TypeCheckError(std::string("not a text: ") + key);
    return QString::fromStdString(value.get<std::string>());
}

Position position(const json &object)
{
    Position p;
    p.line = object.at("line").get<int>();
    p.character = object.at("character").get<int>();
    return p;
}

Diagnostic record(const json &object)
{
    Diagnostic d;
    d.file = text(object, "file");
    d.severity = text(object, "severity");
    d.message = text(object, "message");
    const json &range = object.at("range");
    d.range.start = position(range.at("start"));
    d.range.end = position(range.at("end"));
    if (object.contains("rule"))
        d.rule = text(object, "rule");
    normaliseTypeCheckRecord(d);
    return d;
}

} // namespace

void normaliseTypeCheckRecord(Diagnostic &record)
{
    const auto message = messageTable().constFind(record.message);
    if (message != messageTable().constEnd())
        record.message = *message;
    if (record.rule) {
        const auto rule = ruleTable().constFind(*record.rule);
        if (rule != ruleTable().constEnd())
            record.rule = *rule;
    }
}

DiagnosticsMap parseTypeCheckReport(QString report)
{
    report.replace(QLatin1String("generalD"), QLatin1String("d"));
    try {
        const json parsed = json::parse(report.toStdString());
        DiagnosticsMap map;
        map.errorCount = parsed.at("summary").at("errorCount").get<int>();
        if (*map.errorCount != 0) {
            DiagnosticList list;
            for (const json &item : parsed.at("diagnostics"))
                list.push_back(record(item));
            map.diagnostics = makeDiagnosticList(std::move(list));
        }
        return map;
    } catch (const json::exception &e) {
        throw TypeCheckError(e.what());
    }
}

} // namespace kelva::run
