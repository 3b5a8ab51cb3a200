#include "runtestkit.h"

#include "run/warmchecker.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>

namespace kelva::runtest {

// An empty result can mean a program that ran without error output, but also that prog.py could
// not be written.
QString runPython(const QString &folder, const QString &source)
{
    QFile file(folder + "/prog.py");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(source.toUtf8());
    // Closing flushes the buffered text, so the interpreter finds the whole program on disk.
    file.close();
    QProcess p;
    p.setWorkingDirectory(folder);
    // A program that calls input() meets end of file at once instead of waiting for typing.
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
    // Sends end of file after the input; code that reads standard input to its end would otherwise
    // wait until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// A failed open or a statement that does not compile gives an empty vector, the same as a query
// with no rows.
std::vector<QVariantList> queryRows(const QString &dbPath, const QString &sql)
{
    std::vector<QVariantList> rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt *st = nullptr;
    // On failure st stays null, which sqlite3_finalize() accepts as a no-op, so both paths share
    // the clean-up below.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL: row << QVariant(); break;
                case SQLITE_INTEGER:
                    row << QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
                    break;
                // Types other than NULL and integer are read as text, so a real 1.5 arrives as the
                // string "1.5".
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
    // QFile::copy() refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    return QFile::copy(QStringLiteral(KELVA_ERROR_TEXTS_DB), target);
}

// The records are pasted in as ready JSON, joined by commas when there are several. The error
// count is not derived from them, so the caller keeps the two in step.
QByteArray checkerReport(const QByteArray &records, int errors)
{
    return "{\"version\":\"1\",\"generalDiagnostics\":[" + records
           + "],\"summary\":{\"filesAnalyzed\":1,\"errorCount\":" + QByteArray::number(errors)
           + ",\"warningCount\":0}}";
}

// Nothing is escaped: a quote or backslash in the message must arrive already escaped. The line is
// written as given for both ends, with characters 0 to 3.
QByteArray checkerRecord(const QByteArray &file, const QByteArray &severity,
                         const QByteArray &message, int line, const QByteArray &rule)
{
    QByteArray r = "{\"file\":\"" + file + "\",\"severity\":\"" + severity + "\",\"message\":\""
                   + message + "\",\"range\":{\"start\":{\"line\":" + QByteArray::number(line)
                   + ",\"character\":0},\"end\":{\"line\":" + QByteArray::number(line)
                   + ",\"character\":3}}";
    if (!rule.isEmpty())
        r += ",\"rule\":\"" + rule + "\"";
    return r + "}";
}

namespace {

// The last argument is taken as the checked file: for /tmp/w/prog.py the settings come from
// /tmp/w/pyrightconfig.json, and seen-config ends up empty when there are none. Everything but the
// report goes to files, so standard output holds only the report.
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
    // Leaves the script without an execute bit, so it cannot be started directly until that bit is
    // added.
    QFile::setPermissions(programDir + "/Bin/pyright-linux", QFile::ReadOwner | QFile::WriteOwner);
    writeFile(programDir + "/Bin/pyrightconfig.json", "{\"pythonVersion\": \"3.11\"}\n");
    // Tests overwrite this file to choose the findings; installing again resets it to none.
    writeFile(programDir + "/Bin/report.json", checkerReport({}, 0));
}

// The mode file is read anew for each learner's check, so a test can switch answers while the
// server runs. Documents whose address starts with "untitled:" count as the warm-up and get the
// "ok" answer whatever the mode.
QByteArray fakeLanguageServer()
{
    // Input is gathered in a buffer because a chunk may hold part of a message or several. After
    // "Content-Length: 17" the blank line is found at 18, so the body spans bytes 22 to 39, and
    // nothing is handled until all 39 have come. Lengths count bytes, not characters.
    return R"JS(
const fs = require('fs');
const path = require('path');
const here = __dirname;
fs.appendFileSync(path.join(here, 'starts'), 'x\n');
const mode = () => fs.readFileSync(path.join(here, 'mode'), 'utf8').trim();
let buffer = Buffer.alloc(0);
function send(msg) {
  const body = Buffer.from(JSON.stringify(msg));
  process.stdout.write('Content-Length: ' + body.length + '\r\n\r\n');
  process.stdout.write(body);
}
const range = {start: {line: 0, character: 0}, end: {line: 0, character: 1}};
function handle(msg) {
  const doc = msg.params && msg.params.textDocument;
  if (['textDocument/didOpen', 'textDocument/didChange', 'textDocument/didClose'].includes(msg.method)) {
    const text = msg.method === 'textDocument/didChange' ? msg.params.contentChanges[0].text
                                                          : doc.text;
    fs.appendFileSync(path.join(here, 'documents'),
                      JSON.stringify([msg.method.split('/')[1], path.basename(doc.uri), text]) + '\n');
  }
  if (msg.method === 'initialize') return send({jsonrpc: '2.0', id: msg.id, result: {capabilities: {}}});
  if (msg.method !== 'textDocument/diagnostic') return;
  const warmUp = msg.params.textDocument.uri.startsWith('untitled:');
  const m = warmUp ? 'ok' : mode();
  if (m === 'silent') return;
  const message = m === 'wrong' ? 5 : 'sunucu';
  send({jsonrpc: '2.0', id: msg.id, result: {kind: 'full', items: [{severity: 1, message, range}]}});
}
process.stdin.on('data', chunk => {
  buffer = Buffer.concat([buffer, chunk]);
  for (;;) {
    const end = buffer.indexOf('\r\n\r\n');
    if (end < 0) return;
    const length = parseInt(/Content-Length: *(\d+)/i.exec(buffer.slice(0, end).toString())[1]);
    if (buffer.length < end + 4 + length) return;
    const body = buffer.slice(end + 4, end + 4 + length).toString();
    buffer = buffer.slice(end + 4 + length);
    handle(JSON.parse(body));
  }
});
)JS";
}

std::unique_ptr<run::WarmChecker> startFakeServer(QString programDir)
{
    // The paths below add their own slash, so a trailing one is dropped from this local copy.
    if (programDir.endsWith('/'))
        programDir.chop(1);
    installFakeChecker(programDir);
    QDir().mkpath(programDir + "/Bin/pyright");
    writeFile(programDir + "/Bin/pyright/langserver.index.js", fakeLanguageServer());
    writeFile(programDir + "/Bin/pyright/mode", "ok");
    auto warm = std::make_unique<run::WarmChecker>(programDir);
    // qWaitFor() keeps the event loop turning while it polls, so the server's replies can be
    // handled. A failed start skips the wait.
    if (!warm->start() || !QTest::qWaitFor([&] { return warm->ready(); }, 10000))
        return nullptr;
    return warm;
}

} // namespace kelva::runtest
