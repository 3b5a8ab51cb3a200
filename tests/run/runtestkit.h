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

} // namespace kelva::runtest
