/*
 * Reads English error templates, their keys and their Turkish texts from an SQLite table and makes
 * each template a regular expression for matching real exception lines. Loading passes every row
 * through makeRuntimeErrorText, which gets the pattern from templateToPattern and compiles it;
 * fits then tests a line against the finished row. The SQLite handles sit in unique_ptrs, so each
 * early return releases them.
 */
#include "run/errortexts.h"

#include <sqlite3.h>

#include <memory>

namespace kelva::run {

namespace {

struct DbCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
struct StmtFinalizer
{
    void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

Db openReadOnly(const QString &path, QString *error)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Takes ownership before the result is checked, because SQLite usually hands back a handle
    // even when opening fails, and that handle must be closed too.
    Db db(raw);
    if (rc != SQLITE_OK) {
        // `raw` is null when SQLite could not allocate a handle; the message then comes from the
        // code alone.
        if (error)
            *error = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    return db;
}

Stmt prepare(sqlite3 *db, const char *sql, QString *error)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return nullptr;
    }
    return Stmt(raw);
}

std::optional<QString> columnText(sqlite3_stmt *st, int column)
{
    // The count check lets a table with fewer columns read as absent values, since the queries
    // select *.
    if (column >= sqlite3_column_count(st) || sqlite3_column_type(st, column) == SQLITE_NULL)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    // The byte count is asked for after sqlite3_column_text, so it is the length of the UTF-8
    // form.
    return QString::fromUtf8(text, sqlite3_column_bytes(st, column));
}

// Reduces every shortest run from `open` to `close` that stays on one line.
QString reduce(const QString &text, QChar open, QChar close, const QString &replacement)
{
    QString out;
    int i = 0;
    while (i < text.size()) {
        if (text[i] == open) {
            // The first closing character ends the run, without regard to nesting: "f(a(b))"
            // becomes "f())". An opening character with no partner on its line is copied as it
            // stands.
            const int end = text.indexOf(close, i + 1);
            const int newline = text.indexOf(QLatin1Char('\n'), i + 1);
            if (end >= 0 && (newline < 0 || end < newline)) {
                out += replacement;
                i = end + 1;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

QString escapeLikePython(const QString &text)
{
    static const QString special = QStringLiteral("()[]{}?*+-|^$\\.&~# \t\n\r\v\f");
    QString out;
    // Room for the worst case, a backslash before every character.
    out.reserve(text.size() * 2);
    for (QChar ch : text) {
        if (special.contains(ch))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

} // namespace

QString templateToPattern(const QString &englishTemplate)
{
    QString t = reduce(englishTemplate, u'(', u')', QStringLiteral("()"));
    t = reduce(t, u'[', u']', QStringLiteral("[]"));
    t = reduce(t, u'"', u'"', QStringLiteral("\"\""));
    t = reduce(t, u'\'', u'\'', QStringLiteral("''"));
    t = escapeLikePython(t);

    // The order matters: "func()" before the bare "()", and "#-#" before "##" before "-#"
    // before "#".
    static const std::pair<const char *, const char *> steps[] = {
        {"func\\(\\)", "(\\S+)"}, {"\\(\\)", "(\\(.*?\\))"}, {"\\[\\]", "(\\[.*?\\])"},
        {"\"\"", "(\".*?\")"},    {"''", "('.*?')"},         {"<TYPE>", "(\\S+)"},
        {"\\#\\-\\#", "(\\d+)"},  {"\\#\\#", "(\\d+)"},      {"\\-\\#", "(\\d+)"},
        {"\\?", "(\\S+)"},        {"\\#", "(\\d+)"},
    };
    // Each step searches for escaped text, so "\?" does not hit the bare "?" that earlier steps
    // put into their groups. Were "-#" replaced before "#-#", the latter would become two adjacent
    // digit groups, and a single digit would no longer fit.
    for (const auto &[from, to] : steps)
        t.replace(QLatin1String(from), QLatin1String(to));
    return t;
}

RuntimeErrorText makeRuntimeErrorText(const QString &englishTemplate, const QString &hash,
                                      const QString &turkish)
{
    RuntimeErrorText row;
    row.english = englishTemplate;
    row.pattern = templateToPattern(englishTemplate);
    row.hash = hash;
    row.turkish = turkish;
    // A pattern that does not compile is kept as well; fits then has only the plain comparison to
    // go by.
    row.regex = QRegularExpression(QStringLiteral("^") + row.pattern + QStringLiteral("$"),
                                   QRegularExpression::DotMatchesEverythingOption
                                       | QRegularExpression::UseUnicodePropertiesOption);
    return row;
}

bool fits(const RuntimeErrorText &row, const QString &exceptionLine)
{
    if (exceptionLine == row.pattern)
        return true;
    return row.regex.isValid()
           && row.regex
                  .match(exceptionLine, 0, QRegularExpression::NormalMatch,
                         QRegularExpression::AnchoredMatchOption)
                  .hasMatch();
}

std::optional<RuntimeErrorTexts> loadRuntimeErrorTexts(const QString &dbPath, QString *error)
{
    Db db = openReadOnly(dbPath, error);
    if (!db)
        return std::nullopt;
    // Declared after `db`, so it is destroyed first; the connection can close only once its
    // statement is finalized.
    Stmt st = prepare(db.get(), "SELECT * FROM errorMessage", error);
    if (!st)
        return std::nullopt;
    RuntimeErrorTexts rows;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto english = columnText(st.get(), 0);
        if (!english) {
            // The row number is 1-based: with two rows already read, the message names row 3.
            if (error)
                *error = QStringLiteral("row %1 has no English template").arg(rows.size() + 1);
            return std::nullopt;
        }
        rows.push_back(makeRuntimeErrorText(*english, columnText(st.get(), 1).value_or(QString()),
                                            columnText(st.get(), 2).value_or(QString())));
    }
    // The loop also ends on a read error. The rows gathered so far are then discarded, so a caller
    // never gets a partial table.
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db.get()));
        return std::nullopt;
    }
    return rows;
}

std::optional<QString> englishTemplateFor(const QString &dbPath, const QString &hash)
{
    Db db = openReadOnly(dbPath, nullptr);
    if (!db)
        return std::nullopt;
    Stmt st = prepare(db.get(), "select * from errorMessage where hash = ?", nullptr);
    if (!st)
        return std::nullopt;
    const QByteArray key = hash.toUtf8();
    sqlite3_bind_text(st.get(), 1, key.constData(), key.size(), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        return std::nullopt;
    // Uses the first matching row; a NULL template gives nothing, just like a missing key.
    return columnText(st.get(), 0);
}

} // namespace kelva::run
