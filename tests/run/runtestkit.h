#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace kelva::run {
class WarmChecker;
}

// Small helpers shared by the diagnostics tests.
namespace kelva::runtest {

// Runs /usr/bin/python3 on `source` saved as prog.py in `folder` (also the working
// folder), with no standard input; returns what it wrote to standard error.
QString runPython(const QString &folder, const QString &source);

// Runs /usr/bin/python3 -c `code` with `input` on standard input; returns standard output.
QByteArray pythonOutput(const QString &code, const QByteArray &input = {});

// Every row of an SQLite query, each column as a QVariant (NULL as an invalid QVariant).
std::vector<QVariantList> queryRows(const QString &dbPath, const QString &sql);

// Copies the built error-text database into a program folder's Config.
bool installErrorTexts(const QString &programDir);

// A type-checker report as the type checker prints it, and one of its records.
QByteArray checkerReport(const QByteArray &records, int errors);
QByteArray checkerRecord(const QByteArray &file, const QByteArray &severity,
                         const QByteArray &message, int line, const QByteArray &rule = {});

// Lays a stand-in type checker into the program folder's Bin, with the program's settings
// file: it records its arguments in Bin/args, its working folder in Bin/cwd, the settings it found beside the checked
// file in Bin/seen-config, and prints Bin/report.json (first set to a clean report).
void installFakeChecker(const QString &programDir);

// A stand-in language server for Bin/pyright/langserver.index.js: answers the start-up and
// the warm-up check, counts its starts in "starts" beside it and answers a learner's check
// as the file "mode" beside it says: "ok" one finding, "wrong" a finding whose message is
// a number, "silent" nothing at all. Each document it is told of adds a line to
// "documents" beside it: the JSON array of the message (didOpen, didChange, didClose),
// the file's name and the text.
QByteArray fakeLanguageServer();
// Lays the stand-in checker and language server (answering "ok") into the program folder
// and starts a warm checker on it; nothing when it is not ready within 10 s.
std::unique_ptr<run::WarmChecker> startFakeServer(QString programDir);

} // namespace kelva::runtest
