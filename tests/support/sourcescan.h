#pragma once

// Reads the program's own sources line by line, for the tests that keep a rule of the
// whole code base (no waiting on the GUI thread, one way to report a failure).

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace kelva::test {

// The line without a trailing comment; "://" inside a text is not one.
inline QString codeOf(const QString &line)
{
    static const QRegularExpression comment(QStringLiteral("(^|[^:])//.*$"));
    QString text = line;
    return text.replace(comment, QStringLiteral("\\1"));
}

// src/ of the sources this test was built from, as the build folder's cache names them;
// empty when no cache is found above the test.
inline QString sourceDir()
{
    for (QDir dir(QCoreApplication::applicationDirPath());;) {
        QFile cache(dir.filePath(QStringLiteral("CMakeCache.txt")));
        if (cache.open(QIODevice::ReadOnly | QIODevice::Text)) {
            while (!cache.atEnd()) {
                const QByteArray line = cache.readLine().trimmed();
                if (line.startsWith("CMAKE_HOME_DIRECTORY:INTERNAL="))
                    return QFile::decodeName(line.mid(line.indexOf('=') + 1))
                           + QStringLiteral("/src");
            }
        }
        if (!dir.cdUp())
            return QString();
    }
}

// Calls `visit(file, number, code)` for every line of every .cpp and .h below `root`, the
// file named relative to `root`, the line without its comment. False when a file cannot
// be read.
template <class Visit>
bool forEachSourceLine(const QString &root, Visit &&visit)
{
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = QDir(root).relativeFilePath(path);
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        int number = 0;
        while (!source.atEnd())
            visit(file, ++number, codeOf(QString::fromUtf8(source.readLine())));
    }
    return true;
}

} // namespace kelva::test
