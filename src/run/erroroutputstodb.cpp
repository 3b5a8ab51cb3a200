/*
 * Stores errors as rows of an SQLite file and formats the time each row carries. A write method
 * opens a Connection, which makes sure of the table, and then for each row calls beginRow, binds
 * the remaining values in the column order of its INSERT, and calls insert. Rows are committed one
 * by one, except in writeLog, which puts a whole report between BEGIN and COMMIT. ErrorLogWriter
 * queues such writes on a pool of one thread, each with its own copy of the log object.
 */
#include "run/erroroutputstodb.h"

#include "core/machineid.h"
#include "core/report.h"
#include "run/programfolder.h"

#include <QStringList>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

namespace kelva::run {

namespace {

// Runs on every open; an existing table is left as it is, whatever its columns. The value columns
// accept NULL, which lets the shorter inserts below leave some out.
const char *const kCreateTable =
    "CREATE TABLE IF NOT EXISTS [error]([id] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
    "[MachineId] TEXT NULL,[DateTime] TEXT NULL,[file] TEXT NULL,[severity] TEXT NULL,"
    "[message] TEXT NULL,[startLine] INTEGER NULL,[startChar] INTEGER NULL,[endLine] INTEGER NULL,"
    "[endChar] INTEGER NULL,[rule] TEXT NULL,[IndicatedText] TEXT NULL)";
// MachineId and DateTime must stay the first two columns of each insert, because beginRow binds
// them before the caller binds the rest.
const char *const kInsertNewLog =
    "INSERT INTO error('MachineId','DateTime','file','severity','message') VALUES (?,?,?,?,?)";
const char *const kInsertCmdError =
    "INSERT INTO error('MachineId','DateTime','file','severity','message','startLine','rule',"
    "'IndicatedText') VALUES (?,?,?,?,?,?,?,?)";
const char *const kInsertPyright =
    "INSERT INTO error('MachineId','DateTime','file','severity','message','startLine','startChar',"
    "'endLine','endChar','rule','IndicatedText') VALUES (?,?,?,?,?,?,?,?,?,?,?)";
const char *const kInsertReport =
    "INSERT INTO error('MachineId','DateTime','file','severity','message','startLine','startChar',"
    "'endLine','endChar', 'rule', 'IndicatedText') VALUES (?,?,?,?,?,?,?,?,?,?,?)";

// One connection for one write.
class Connection
{
public:
    explicit Connection(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            fail("cannot open " + path.toStdString());
        // Waits up to 5000 ms for a lock held by another connection before a statement fails as
        // busy. Set before the first statement, so that creating the table waits too.
        sqlite3_busy_timeout(m_db, 5000);
        exec(kCreateTable);
    }
    ~Connection()
    {
        // The statement goes first: sqlite3_close refuses to close a connection that still has an
        // unfinalized one. Finalizing null does nothing, which covers a connection that never
        // began a row.
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    // A copy would finalize and close the same handles a second time.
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
        beginRow(sql, error_outputs_to_db::generate_system_id(), logDateTimeNow());
    }
    void beginRow(const char *sql, qint64 machineId, const QString &dateTime)
    {
        // Only the first call prepares `sql`; later calls on the same connection reuse that
        // statement and ignore their argument. One connection therefore serves one insert text.
        if (!m_stmt && sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(m_db));
        // A statement that has been stepped must be reset before it takes new values. Clearing the
        // bindings makes a value the caller leaves out NULL, where it would otherwise repeat the
        // previous row's.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_index = 0;
        bind(machineId);
        bind(dateTime);
    }
    // SQLite numbers parameters from 1, hence the increment before use. After beginRow has bound 1
    // and 2, the caller's first bind fills parameter 3.
    void bind(qint64 value) { check(sqlite3_bind_int64(m_stmt, ++m_index, value)); }
    void bind(const std::optional<QString> &text)
    {
        // An absent text is stored as NULL, an empty one as the empty string, so the two stay
        // distinct in the table.
        if (!text) {
            check(sqlite3_bind_null(m_stmt, ++m_index));
            return;
        }
        const QByteArray utf8 = text->toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; `utf8` is gone when this method
        // returns, before insert() runs the statement.
        check(
            sqlite3_bind_text(m_stmt, ++m_index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT));
    }
    // Runs the insert in its own transaction: the row is committed when this returns.
    void insert()
    {
        // An INSERT returns no rows, so SQLITE_DONE is the one good result. After an explicit
        // BEGIN the row stays uncommitted until COMMIT.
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

ErrorLogWriter::ErrorLogWriter(error_outputs_to_db log)
    : m_log(std::move(log))
{
    // One thread keeps the rows in the order they were given.
    m_thread.setMaxThreadCount(1);
    // A negative timeout keeps the idle thread alive for the next write.
    m_thread.setExpiryTimeout(-1);
}

ErrorLogWriter::~ErrorLogWriter()
{
    waitForWrites();
}

void ErrorLogWriter::later(std::function<void(const error_outputs_to_db &)> write) const
{
    // The task owns copies of the log and the function, so it depends on no variable of the caller
    // through this capture. Exceptions are caught inside the task because one leaving a pool
    // thread would end the program.
    m_thread.start([log = m_log, write = std::move(write)] {
        try {
            write(log);
        } catch (const std::exception &e) {
            core::reportFailure(lcRun, "error log", QString::fromUtf8(e.what()));
        }
    });
}

void ErrorLogWriter::waitForWrites() const
{
    m_thread.waitForDone();
}

QString logDateTime(qint64 microsSinceEpoch)
{
    // Whole seconds rounded down, so that a moment before 1970 still has a fraction
    // between 0 and 999999.
    qint64 micros = microsSinceEpoch % 1000000;
    // The remainder takes the sign of the dividend: for -1 it is -1, which becomes 999999, and the
    // seconds become (-1 - 999999) / 1000000 = -1.
    if (micros < 0)
        micros += 1000000;
    const std::time_t seconds = static_cast<std::time_t>((microsSinceEpoch - micros) / 1000000);
    std::tm local{};
    // Fills the caller's own struct; localtime would share one static buffer between the GUI
    // thread and the writer's thread.
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    QString out = QString::fromLatin1(text);
    // Padded to six digits: 5 microseconds give ".000005", where an unpadded ".5" would read as
    // half a second.
    if (micros != 0)
        out += QStringLiteral(".%1").arg(micros, 6, 10, QLatin1Char('0'));
    return out;
}

QString logDateTimeNow()
{
    using namespace std::chrono;
    return logDateTime(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

error_outputs_to_db::error_outputs_to_db()
    : error_outputs_to_db(QString())
{}

error_outputs_to_db::error_outputs_to_db(const QString &programDir)
    : m_parentdir(programFolder(programDir))
{}

QString error_outputs_to_db::databasePath() const
{
    return m_parentdir + QStringLiteral("/Config/errors.db");
}

qint64 error_outputs_to_db::generate_system_id()
{
    return core::machineId();
}

void error_outputs_to_db::writeNewLog(const std::optional<QString> &file,
                                      const std::optional<QString> &errorMessage) const
{
    // Checked before the connection is made, so an empty message neither opens nor creates the
    // database file.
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
    // Stored as given, without the +1 that the type-checker writes add.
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
        // The program's own error may stand among the findings on show; it is stored once,
        // by the run that met it.
        if (d.severity == Severity::RuntimeError)
            continue;
        const int startLine = d.range.start.line + 1;
        const int endLine = d.range.end.line + 1;
        // Keeps the indexing below within `lines`. With a two-line text, an end line of 3 throws,
        // and so does a 0-based start of -1. An end before the start passes and stores an empty
        // text. Rows inserted before the throw stay committed.
        if (startLine < 1 || (endLine >= startLine && endLine > lines.size()))
            throw ErrorLogError("diagnostic lines lie outside the editor's text");
        QString indicated;
        for (int i = startLine - 1; i <= endLine - 1; ++i)
            indicated += lines[i];

        db.beginRow(kInsertPyright);
        db.bind(d.file);
        db.bind(core::severityText(d.severity));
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

LogValues error_outputs_to_db::parseLog(const Diagnostic &diagnostics)
{
    const Range &range = diagnostics.range;
    // The values are matched to LogValues by position. The four ints could be swapped without a
    // compile error, so this order must follow the struct's.
    return {diagnostics.file,      core::severityText(diagnostics.severity),
            diagnostics.message,   range.start.line,
            range.start.character, range.end.line,
            range.end.character,   diagnostics.rule};
}

QString error_outputs_to_db::getText(const QString &editorText, const LogValues &log)
{
    // The editor's lines end at LF, CR LF or a lone CR; each line keeps its own break.
    const int size = editorText.size();
    QString out;
    for (int line = 0, from = 0; line <= log.endLine && from < size; ++line) {
        int to = from;
        while (to < size && editorText[to] != QLatin1Char('\n')
               && editorText[to] != QLatin1Char('\r'))
            ++to;
        if (to < size) {
            if (editorText[to] == QLatin1Char('\r') && to + 1 < size
                && editorText[to + 1] == QLatin1Char('\n'))
                ++to;
            ++to;
        }
        if (line >= log.startLine)
            out += editorText.mid(from, to - from);
        from = to;
    }
    return out;
}

void error_outputs_to_db::writeLog(qint64 systemId, const LogReport &data,
                                   const QString &editorText) const
{
    bool ok = false;
    const double millis = data.time.toDouble(&ok);
    // Text such as "nan" can convert successfully, and llround has no meaningful result for a
    // value that is not finite.
    if (!ok || !std::isfinite(millis))
        throw ErrorLogError("the report's time is not a number");
    // Milliseconds to microseconds: 1.5 becomes 1500, shown as the fraction ".001500".
    const QString dateTime = logDateTime(std::llround(millis * 1000.0));

    // The connection has made sure of the table. Nothing is committed before the last row
    // is in: after a failure the connection closes with the transaction still open, and
    // no row of the report stays.
    Connection db(databasePath());
    db.exec("BEGIN");
    for (const Diagnostic &d : data.diagnostics) {
        const LogValues values = parseLog(d);
        db.beginRow(kInsertReport, systemId, dateTime);
        db.bind(values.file);
        db.bind(values.severity);
        db.bind(values.message);
        // The +1 applies to the stored columns alone; `values` keeps its 0-based lines, which
        // getText needs. Widening first keeps the addition from overflowing an int.
        db.bind(static_cast<qint64>(values.startLine) + 1);
        db.bind(static_cast<qint64>(values.startChar));
        db.bind(static_cast<qint64>(values.endLine) + 1);
        db.bind(static_cast<qint64>(values.endChar));
        db.bind(values.rule);
        db.bind(getText(editorText, values));
        db.insert();
    }
    // Reached only when every row went in, since any failure above throws past it.
    db.exec("COMMIT");
}

} // namespace kelva::run
