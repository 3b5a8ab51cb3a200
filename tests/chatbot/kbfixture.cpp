#include "kbfixture.h"

#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace kelva::test {

bool writeKnowledgeBase(const QString &path, const QString &sql)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    char *error = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "fixture SQL failed: %s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

QString knowledgeBaseSchema()
{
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
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace kelva::test
