#include "runtestkit.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sqlite3.h>

namespace kelva::runtest {

QString runPython(const QString &folder, const QString &source)
{
    QFile file(folder + "/prog.py");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(source.toUtf8());
    file.close();
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start("/usr/bin/python3", {folder + "/prog.py"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardError());
}

QByteArray pythonOutput(const QString &code, const QByteArray &input)
{
    QProcess p;
    p.start("/usr/bin/python3", {"-c", code});
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

std::vector<QVariantList> queryRows(const QString &dbPath, const QString &sql)
{
    std::vector<QVariantList> rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                case SQLITE_INTEGER:
                    row << QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
                    break;
                default:
                    row << QVariant(QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
                }
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

bool installErrorTexts(const QString &programDir)
{
    const QString target = programDir + "/Config/error_texts.db";
    QDir().mkpath(programDir + "/Config");
    QFile::remove(target);
    return QFile::copy(QStringLiteral(KELVA_ERROR_TEXTS_DB), target);
}

QByteArray checkerReport(const QByteArray &records, int errors)
{
    return "{\"version\":\"1\",\"generalDiagnostics\":[" + records
           + "],\"summary\":{\"filesAnalyzed\":1,\"errorCount\":" + QByteArray::number(errors)
           + ",\"warningCount\":0}}";
}

QByteArray checkerRecord(const QByteArray &file, const QByteArray &severity,
                         const QByteArray &message, int line, const QByteArray &rule)
{
    QByteArray r = "{\"file\":\"" + file + "\",\"severity\":\"" + severity
                   + "\",\"message\":\"" + message + "\",\"range\":{\"start\":{\"line\":"
                   + QByteArray::number(line) + ",\"character\":0},\"end\":{\"line\":"
                   + QByteArray::number(line) + ",\"character\":3}}";
    if (!rule.isEmpty())
        r += ",\"rule\":\"" + rule + "\"";
    return r + "}";
}

namespace {

const QByteArray kFakeChecker = R"(#!/bin/sh
here=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a"; done > "$here/args"
pwd > "$here/cwd"
last=""; for a in "$@"; do last="$a"; done
cat "$(dirname "$last")/pyrightconfig.json" > "$here/seen-config" 2>/dev/null
cat "$here/report.json"
)";

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace

void installFakeChecker(const QString &programDir)
{
    QDir().mkpath(programDir + "/Bin");
    writeFile(programDir + "/Bin/pyright-linux", kFakeChecker);
    QFile::setPermissions(programDir + "/Bin/pyright-linux", QFile::ReadOwner | QFile::WriteOwner);
    writeFile(programDir + "/Bin/pyrightconfig.json", "{\"pythonVersion\": \"3.11\"}\n");
    writeFile(programDir + "/Bin/report.json", checkerReport({}, 0));
}

} // namespace kelva::runtest
