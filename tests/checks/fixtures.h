/*
 * Loads a fixture file's bytes unchanged; a file that cannot be opened gives none.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file of tests/checks/fixtures.
inline QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(KELVA_CHECKS_TEST_DIR "/fixtures/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
