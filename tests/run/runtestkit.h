#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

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

} // namespace kelva::runtest
