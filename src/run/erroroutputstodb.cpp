#include "run/erroroutputstodb.h"

#include "run/programfolder.h"
#include "run/machineid.h"

#include <Qsci/qsciscintilla.h>

#include <QStringList>

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace kelva::run {

namespace {

const char *const kCreateTable =
    "CREATE TABLE IF NOT EXISTS [error]([id] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
    "[MachineId] TEXT NULL,[DateTime] TEXT NULL,[file] TEXT NULL,[severity] TEXT NULL,"
    "[message] TEXT NULL,[startLine] INTEGER NULL,[startChar] INTEGER NULL,[endLine] INTEGER NULL,"
    "[endChar] INTEGER NULL,[rule] TEXT NULL,[IndicatedText] TEXT NULL)";
const char *const kInsertNewLog =
    "INSERT INTO error('MachineId','DateTime','file','severity','message') VALUES (?,?,?,?,?)";
const char *const kInsertCmdError =
    "INSERT INTO error('MachineId','DateTime','file','severity','message','startLine','rule',"
    "'IndicatedText') VALUES (?,?,?,?,?,?,?,?)";
const char *const kInsertPyright =
    "INSERT INTO error('MachineId','DateTime','file','severity','message','startLine','startChar',"
    "'endLine','endChar','rule','IndicatedText') VALUES (?,?,?,?,?,?,?,?,?,?,?)";

// One connection for one write.
class Connection
{
public:
    explicit Connection(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail("cannot open " + path.toStdString());
        sqlite3_busy_timeout(m_db, 5000);
        exec(kCreateTable);
    }
    ~Connection()
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(m_db));
    }

    // Prepares the insert once per connection; each row then binds its values afresh,
    // starting with the machine id and the time of the row.
    void beginRow(const char *sql)
    {
        if (!m_stmt && sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_index = 0;
        bind(error_outputs_to_db::generate_system_id());
        bind(logDateTimeNow());
    }
    void bind(qint64 value) { check(sqlite3_bind_int64(m_stmt, ++m_index, value)); }
    void bind(const std::optional<QString> &text)
    {
        if (!text) {
            check(sqlite3_bind_null(m_stmt, ++m_index));
            return;
        }
        const QByteArray utf8 = text->toUtf8();
        check(sqlite3_bind_text(m_stmt, ++m_index, utf8.constData(), utf8.size(),
                                SQLITE_TRANSIENT));
    }
    // Runs the insert in its own transaction: the row is committed when this returns.
    void insert()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail(sqlite3_errmsg(m_db));
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            fail(sqlite3_errmsg(m_db));
    }
    [[noreturn]] static void fail(const std::string &why) { throw ErrorLogError(why); }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_index = 0;
};

} // namespace

QString logDateTimeNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    QString out = QString::fromLatin1(text);
    if (micros != 0)
        out += QStringLiteral(".%1").arg(static_cast<qint64>(micros), 6, 10, QLatin1Char('0'));
    return out;
}

error_outputs_to_db::error_outputs_to_db()
    : error_outputs_to_db(QString())
{
}

error_outputs_to_db::error_outputs_to_db(const QString &programDir)
    : m_parentdir(programFolder(programDir))
{
}

QString error_outputs_to_db::databasePath() const
{
    return m_parentdir + QStringLiteral("/Config/errors.db");
}

qint64 error_outputs_to_db::generate_system_id() { return machineId(); }

void error_outputs_to_db::writeNewLog(const std::optional<QString> &file,
                                      const std::optional<QString> &errorMessage) const
{
    if (!errorMessage || errorMessage->isEmpty())
        return;
    Connection db(databasePath());
    db.beginRow(kInsertNewLog);
    db.bind(file);
    db.bind(QStringLiteral("runtime error"));
    db.bind(errorMessage);
    db.insert();
}

void error_outputs_to_db::writeCmdError(const std::optional<QString> &file, const QString &message,
                                        int startLine, const QString &rule,
                                        const QString &indicatedText) const
{
    Connection db(databasePath());
    db.beginRow(kInsertCmdError);
    db.bind(file);
    db.bind(QStringLiteral("runtime error"));
    db.bind(message);
    db.bind(static_cast<qint64>(startLine));
    db.bind(rule);
    db.bind(indicatedText);
    db.insert();
}

void error_outputs_to_db::writePyrightError(const DiagnosticList &diagnostics,
                                            const QString &editorText) const
{
    Connection db(databasePath());
    const QStringList lines = editorText.split(QLatin1Char('\n'));
    for (const Diagnostic &d : diagnostics) {
        const int startLine = d.range.start.line + 1;
        const int endLine = d.range.end.line + 1;
        if (startLine < 1 || (endLine >= startLine && endLine > lines.size()))
            throw ErrorLogError("diagnostic lines lie outside the editor's text");
        QString indicated;
        for (int i = startLine - 1; i <= endLine - 1; ++i)
            indicated += lines[i];

        db.beginRow(kInsertPyright);
        db.bind(d.file);
        db.bind(d.severity);
        db.bind(d.message);
        db.bind(static_cast<qint64>(startLine));
        db.bind(static_cast<qint64>(d.range.start.character));
        db.bind(static_cast<qint64>(endLine));
        db.bind(static_cast<qint64>(d.range.end.character));
        db.bind(d.rule);
        db.bind(indicated);
        db.insert();
    }
}

void error_outputs_to_db::writePyrightError(const DiagnosticList &diagnostics,
                                            QsciScintilla *textPad) const
{
    writePyrightError(diagnostics, textPad ? textPad->text() : QString());
}

} // namespace kelva::run
