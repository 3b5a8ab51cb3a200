/*
 * Provides test support: SQL text is run into a fresh SQLite file, and standard output is diverted
 * to a temporary file whose content can be read back as lines. The capture works on the file
 * descriptor, so it catches output from printf and from direct writes alike.
 */
#include "kbfixture.h"

#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace kelva::test {

bool writeKnowledgeBase(const QString &path, const QString &sql)
{
    // Tables left from an earlier run would make the CREATE TABLE statements fail.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    char *error = nullptr;
    // A throw-away file: no journal and no waiting for the disk.
    const QString script = QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;") + sql;
    // Execution stops at the first failing statement, and what ran before it may remain in the
    // file.
    const bool ok =
        sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "fixture SQL failed: %s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

QString knowledgeBaseSchema()
{
    // Ends with a semicolon, so a test can append its INSERT statements directly.
    return QStringLiteral(
        "CREATE TABLE Dialogs(Id INTEGER PRIMARY KEY, Dialog TEXT, DialogKeyword TEXT);"
        "CREATE TABLE Questions(Id INTEGER PRIMARY KEY, Question TEXT);"
        "CREATE TABLE Answers(QuestionId INTEGER, Answer TEXT);"
        "CREATE TABLE Reflections(ReflectionKey TEXT, ReflectionValue TEXT);"
        "CREATE TABLE StaticMessages(MessageName TEXT, MessageValue TEXT);");
}

QString sqlText(const QString &text)
{
    QString s = text;
    // Doubling is SQL's escape for a quote: it's becomes 'it''s'.
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''"))
           + QLatin1Char('\'');
}

} // namespace kelva::test

#include <QDir>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

namespace kelva::test {

StdoutCapture::StdoutCapture()
    : m_path(QDir::tempPath() + "/kelva-stdout-" + QUuid::createUuid().toString(QUuid::Id128))
{
    // Text still buffered belongs to the old output and must leave before the descriptor is
    // switched.
    std::fflush(stdout);
    m_saved = ::dup(STDOUT_FILENO);
    const int fd = ::open(m_path.toUtf8().constData(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
}

StdoutCapture::~StdoutCapture()
{
    // Flushed while the descriptor still points to the file; otherwise captured text would appear
    // on the restored output.
    std::fflush(stdout);
    ::dup2(m_saved, STDOUT_FILENO);
    ::close(m_saved);
    QFile::remove(m_path);
}

QStringList StdoutCapture::lines()
{
    std::fflush(stdout);
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out = QString::fromUtf8(f.readAll()).split('\n');
    // The final newline leaves an empty last piece: "a\nb\n" splits into three and yields two
    // lines. Blank lines further up are kept.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace kelva::test
