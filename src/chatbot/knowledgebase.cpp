/*
 * Reads an SQLite file through a read-only connection and turns each result into rows of QString.
 * The constructor either leaves an open connection in m_db or throws, so select uses the handle
 * without checking it. Each select prepares, binds, steps and finalizes a statement of its own, so
 * no cursor outlives the call.
 */
#include "chatbot/knowledgebase.h"

#include "core/programdir.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace kelva::chatbot {

QString knowledgeBasePath()
{
    return QString::fromStdString(kelva::core::programDir())
           + QStringLiteral("Config/chatbot-database.db");
}

KnowledgeBaseReader::KnowledgeBaseReader(const QString &path)
{
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        // A failed open can still hand out a handle, and the destructor does not run when the
        // constructor throws, so it is closed here. The message is copied first because
        // sqlite3_errmsg points into the connection.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw KnowledgeBaseError(message + QStringLiteral(": ") + path);
    }
}

KnowledgeBaseReader::~KnowledgeBaseReader()
{
    sqlite3_close(m_db);
}

KnowledgeBaseReader::Rows KnowledgeBaseReader::select(const char *sql, const QStringList &params,
                                                      std::vector<int> textColumns) const
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw KnowledgeBaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // Finalizes the statement on each way out, including the throw inside the step loop.
    struct Finalizer
    {
        sqlite3_stmt *s;
        ~Finalizer() { sqlite3_finalize(s); }
    } finalizer{stmt};

    for (int i = 0; i < params.size(); ++i) {
        const QByteArray value = params.at(i).toUtf8();
        // Parameters count from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite copy the bytes,
        // since value dies at the end of each pass.
        sqlite3_bind_text(stmt, i + 1, value.constData(), value.size(), SQLITE_TRANSIENT);
    }

    Rows rows;
    const int columns = sqlite3_column_count(stmt);
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw KnowledgeBaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        Row row;
        for (int c = 0; c < columns; ++c) {
            // The type is read before sqlite3_column_text, whose conversion can make a later type
            // query meaningless.
            const int type = sqlite3_column_type(stmt, c);
            const bool mustBeText =
                std::find(textColumns.begin(), textColumns.end(), c) != textColumns.end();
            if (type == SQLITE_NULL || (mustBeText && type != SQLITE_TEXT)) {
                row << QString();
            } else {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                row << QString::fromUtf8(text, sqlite3_column_bytes(stmt, c));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace kelva::chatbot
