#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs one of the Python reference scripts under oracle/ with Debian's interpreter and
// reads its JSON lines. An empty list means the oracle could not run.
inline QList<QJsonObject> runOracle(const QString &script, const QStringList &arguments,
                                    const QByteArray &input = {})
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(KELVA_CHECKS_TEST_DIR "/oracle/") + script}
                     + arguments);
    if (!python.waitForStarted())
        return {};
    python.write(input);
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {};
    QList<QJsonObject> rows;
    for (const QByteArray &line : python.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            rows.append(QJsonDocument::fromJson(line).object());
    return rows;
}
