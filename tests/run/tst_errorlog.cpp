/*
 * Writes errors to an SQLite file through error_outputs_to_db and reads them back with plain
 * queries. The tests first make a program folder and then the log, which finds its database there.
 * The writing methods differ in ways the tests pin down: writePyrightError stores row by row and
 * joins lines without breaks, while writeLog stores a whole report in one transaction and keeps
 * the breaks. Problems while writing come out as ErrorLogError.
 */
#include "core/machineid.h"
#include "run/erroroutputstodb.h"
#include "runtestkit.h"
#include "support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <sqlite3.h>

using namespace kelva::run;
using kelva::runtest::queryRows;

namespace {

// Lines and characters are 0-based, as the checker gives them. Passing std::nullopt as the rule
// gives a finding without one, which is stored as NULL.
Diagnostic finding(int startLine, int startChar, int endLine, int endChar,
                   std::optional<QString> rule = QStringLiteral("reportGeneralTypeIssues"))
{
    Diagnostic d;
    d.file = "/home/ogrenci/prog.py";
    d.severity = Severity::Error;
    d.message = "bir hata";
    d.range = {{startLine, startChar}, {endLine, endChar}};
    d.rule = std::move(rule);
    return d;
}

// The order of the columns fixes the indexes used below: 0 is MachineId, 2 file, 3 severity, 4
// message, 5 to 8 the range, 9 rule and 10 IndicatedText. Ordering by id gives the rows as they
// were inserted.
const QString kColumns = QStringLiteral(
    "SELECT MachineId, DateTime, file, severity, message, startLine, startChar, endLine, endChar, "
    "rule, IndicatedText FROM error ORDER BY id");

} // namespace

class TestErrorLog : public QObject
{
    Q_OBJECT
private slots:
    void newLogSkipsEmptyTexts()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        log.writeNewLog(QStringLiteral("prog.py"), QString());
        log.writeNewLog(QStringLiteral("prog.py"), std::nullopt);
        // With nothing to store the database is not even created.
        QVERIFY(!QFileInfo::exists(folder.file("Config/errors.db")));
    }

    void newLogRow()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        // The log gives its path with links resolved, so the expected one is made canonical too; a
        // temporary folder may be reached through a link.
        QCOMPARE(log.databasePath(),
                 QFileInfo(folder.file("Config")).canonicalFilePath() + "/errors.db");
        log.writeNewLog(std::nullopt, QStringLiteral("Traceback ...\nKeyError: 'a'\n"));
        const auto rows = queryRows(log.databasePath(), kColumns);
        QCOMPARE(rows.size(), size_t(1));
        const QVariantList &r = rows[0];
        QVERIFY(QRegularExpression("^\\d+$").match(r[0].toString()).hasMatch());
        QCOMPARE(r[0].toString(), QString::number(kelva::core::machineId()));
        // A NULL in the database arrives as an invalid QVariant, here because no file was given.
        QVERIFY(!r[2].isValid());
        QCOMPARE(r[3].toString(), QStringLiteral("runtime error"));
        QCOMPARE(r[4].toString(), QStringLiteral("Traceback ...\nKeyError: 'a'\n"));
        // The range, the rule and the text are unknown for a bare error output and stay NULL.
        for (int c = 5; c <= 10; ++c)
            QVERIFY(!r[c].isValid());
    }

    void cmdErrorRow()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        log.writeCmdError(QStringLiteral("/a/prog.py"), QStringLiteral("Sıfıra bölünmez"), 7,
                          QStringLiteral("ZeroDivisionError"), QStringLiteral("print(1/0)"));
        const auto rows = queryRows(log.databasePath(), kColumns);
        QCOMPARE(rows.size(), size_t(1));
        const QVariantList &r = rows[0];
        QCOMPARE(r[2].toString(), QStringLiteral("/a/prog.py"));
        QCOMPARE(r[3].toString(), QStringLiteral("runtime error"));
        QCOMPARE(r[4].toString(), QStringLiteral("Sıfıra bölünmez"));
        // The line is stored as it was passed: this method takes it 1-based, unlike the ranges of
        // findings.
        QCOMPARE(r[5].toLongLong(), 7);
        QVERIFY(!r[6].isValid() && !r[7].isValid() && !r[8].isValid());
        QCOMPARE(r[9].toString(), QStringLiteral("ZeroDivisionError"));
        QCOMPARE(r[10].toString(), QStringLiteral("print(1/0)"));
    }

    void pyrightRows()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        const QString text = "satir1\nsatir2\nsatir3\nsatir4\nsatır5 ğ\nsatir6\nsatir7\n";
        log.writePyrightError({finding(0, 3, 0, 5), finding(4, 8, 6, 2, std::nullopt)}, text);
        const auto rows = queryRows(log.databasePath(), kColumns);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0][5].toLongLong(), 1);
        QCOMPARE(rows[0][6].toLongLong(), 3);
        QCOMPARE(rows[0][7].toLongLong(), 1);
        QCOMPARE(rows[0][8].toLongLong(), 5);
        QCOMPARE(rows[0][9].toString(), QStringLiteral("reportGeneralTypeIssues"));
        QCOMPARE(rows[0][10].toString(), QStringLiteral("satir1"));
        QCOMPARE(rows[1][5].toLongLong(), 5);
        QCOMPARE(rows[1][6].toLongLong(), 8);
        QCOMPARE(rows[1][7].toLongLong(), 7);
        QCOMPARE(rows[1][8].toLongLong(), 2);
        QVERIFY(!rows[1][9].isValid());
        QCOMPARE(rows[1][10].toString(), QStringLiteral("satır5 ğsatir6satir7"));
    }

    void emptyListCreatesTheTableOnly()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        // An empty list still opens the database and creates the table.
        log.writePyrightError({}, QStringLiteral("x = 1\n"));
        QVERIFY(QFileInfo::exists(log.databasePath()));
        QCOMPARE(queryRows(log.databasePath(), "SELECT count(*) FROM error")[0][0].toLongLong(), 0);
        // SQLite keeps the text of the statement that made the table, so this comparison covers
        // spelling and brackets as well as the columns.
        const auto schema =
            queryRows(log.databasePath(), "SELECT sql FROM sqlite_master WHERE name = 'error'");
        QCOMPARE(
            schema[0][0].toString(),
            QStringLiteral(
                "CREATE TABLE [error]([id] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
                "[MachineId] TEXT NULL,[DateTime] TEXT NULL,[file] TEXT NULL,[severity] TEXT NULL,"
                "[message] TEXT NULL,[startLine] INTEGER NULL,[startChar] INTEGER NULL,"
                "[endLine] INTEGER NULL,[endChar] INTEGER NULL,[rule] TEXT NULL,"
                "[IndicatedText] TEXT NULL)"));
    }

    void rowsBeforeAFailureStay()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        const DiagnosticList list = {finding(0, 0, 0, 1), finding(1, 0, 1, 1), finding(9, 0, 9, 1),
                                     finding(2, 0, 2, 1), finding(0, 0, 0, 1)};
        QVERIFY_EXCEPTION_THROWN(log.writePyrightError(list, "a\nb\nc"), ErrorLogError);
        QCOMPARE(queryRows(log.databasePath(), "SELECT count(*) FROM error")[0][0].toLongLong(), 2);
    }

    void textOfTheLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startLine");
        QTest::addColumn<int>("endLine");
        QTest::addColumn<QString>("expected");
        const QString five = "a = 1\nb = 2\nc = 3\nd = 4\ne"; // no break after the last line
        QTest::newRow("first line") << five << 0 << 0 << "a = 1\n";
        QTest::newRow("three lines keep their breaks") << five << 1 << 3 << "b = 2\nc = 3\nd = 4\n";
        QTest::newRow("last line has no break") << five << 3 << 4 << "d = 4\ne";
        QTest::newRow("past the end adds nothing") << five << 4 << 9 << "e";
        QTest::newRow("wholly past the end") << five << 7 << 9 << "";
        QTest::newRow("end before start") << five << 3 << 2 << "";
        QTest::newRow("CR LF and lone CR end lines") << "x\r\ny\rz\n" << 0 << 2 << "x\r\ny\rz\n";
        QTest::newRow("CR LF is one break") << "x\r\ny\r\n" << 1 << 1 << "y\r\n";
        QTest::newRow("empty text") << "" << 0 << 0 << "";
    }
    void textOfTheLines()
    {
        QFETCH(QString, text);
        QFETCH(int, startLine);
        QFETCH(int, endLine);
        // getText works on the values made by parseLog, so the two are tested together and a
        // change to the line base in just one of them shows here.
        const LogValues log = error_outputs_to_db::parseLog(finding(startLine, 0, endLine, 0));
        QTEST(error_outputs_to_db::getText(text, log), "expected");
    }

    // A whole report: one time and the given machine id on every row, lines stored 1-based,
    // the lines' text with their breaks.
    void reportRows_data()
    {
        QTest::addColumn<QVariant>("time");
        QTest::addColumn<QString>("fraction");
        // The time may come as a number or as text. 123 milliseconds are written as six digits,
        // and a whole second gets no fraction at all.
        QTest::newRow("milliseconds as a number") << QVariant(qint64(1700000000123)) << ".123000";
        QTest::newRow("milliseconds as text") << QVariant(QString("1700000000123")) << ".123000";
        QTest::newRow("a whole second") << QVariant(qint64(1700000000000)) << "";
    }
    void reportRows()
    {
        QFETCH(QVariant, time);
        QFETCH(QString, fraction);
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        log.writeLog(42, {time, {finding(0, 3, 0, 5), finding(1, 8, 2, 0, std::nullopt)}},
                     "satır1\nsatir2\nsatir3\n");
        const auto rows = queryRows(log.databasePath(), kColumns);
        QCOMPARE(rows.size(), size_t(2));
        // Built from local time, like the stored value, so the test does not depend on the
        // machine's time zone.
        const QString dateTime =
            QDateTime::fromSecsSinceEpoch(1700000000).toString("yyyy-MM-dd HH:mm:ss") + fraction;
        // The machine id comes back as the text "42" because its column is TEXT. The second
        // finding ends at character 0 of its last line, and that line is still part of the text.
        QCOMPARE(rows[0],
                 (QVariantList{"42", dateTime, "/home/ogrenci/prog.py", "error", "bir hata", 1, 3,
                               1, 5, "reportGeneralTypeIssues", "satır1\n"}));
        QCOMPARE(rows[1], (QVariantList{"42", dateTime, "/home/ogrenci/prog.py", "error",
                                        "bir hata", 2, 8, 3, 0, QVariant(), "satir2\nsatir3\n"}));
    }

    // One transaction for the report: a row that fails takes the rows before it along.
    void reportIsStoredWholeOrNotAtAll()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        // A log whose table refuses one message stands in for a write failing midway.
        QDir().mkpath(QFileInfo(log.databasePath()).path());
        // Made by hand before the log is first used, so the log has to work with a table that it
        // finds.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(log.databasePath().toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(
            sqlite3_exec(
                db,
                "CREATE TABLE error(id INTEGER PRIMARY KEY AUTOINCREMENT, MachineId TEXT, "
                "DateTime TEXT, file TEXT, severity TEXT, message TEXT CHECK(message <> 'ret'), "
                "startLine INTEGER, startChar INTEGER, endLine INTEGER, endChar INTEGER, "
                "rule TEXT, IndicatedText TEXT)",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
        // Closed so that this connection holds nothing open while the log writes.
        sqlite3_close(db);
        DiagnosticList list = {finding(0, 0, 0, 1), finding(0, 0, 0, 1), finding(0, 0, 0, 1)};
        // The refused message is in the last finding, so two rows have been inserted when the
        // failure comes. Both must be undone, which the count of 0 shows.
        list[2].message = "ret";
        QVERIFY_EXCEPTION_THROWN(log.writeLog(1, {qint64(1700000000000), list}, "x\n"),
                                 ErrorLogError);
        QCOMPARE(queryRows(log.databasePath(), "SELECT count(*) FROM error")[0][0].toLongLong(), 0);
        // A time that is not a number fails too, and leaves no row.
        QVERIFY_EXCEPTION_THROWN(
            log.writeLog(1, {QString("gestern"), {finding(0, 0, 0, 1)}}, "x\n"), ErrorLogError);
        QCOMPARE(queryRows(log.databasePath(), "SELECT count(*) FROM error")[0][0].toLongLong(), 0);
    }

    void unwritableFolderThrows()
    {
        // The constructor can take a folder in place of the default one.
        error_outputs_to_db log(QStringLiteral("/nonexistent/kelva"));
        QVERIFY_EXCEPTION_THROWN(log.writeNewLog(QString(), QStringLiteral("x")), ErrorLogError);
    }

    // Bound values only: a message that looks like SQL is stored as text.
    void valuesAreBound()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        // The quote would end an SQL string if the text were pasted into the statement; it goes in
        // as file and as message.
        const QString evil = "x'); DROP TABLE error; --";
        log.writeNewLog(evil, evil);
        QCOMPARE(queryRows(log.databasePath(), "SELECT file, message FROM error")[0],
                 (QVariantList{evil, evil}));
    }

    void dateTimeForm()
    {
        // The fraction is either missing or has six digits, the form in which Python prints a
        // datetime.
        static const QRegularExpression form(
            "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d(\\.\\d{6})?$");
        const QString now = logDateTimeNow();
        QVERIFY2(form.match(now).hasMatch(), qPrintable(now));
        // A fraction of zero must be left out, not written as zeros.
        QVERIFY(!now.endsWith(".000000"));
    }

    // The same number as the learner's interpreter gives, unless it had to make one up.
    void machineIdMatchesPython()
    {
        // getnode() gives 48 bits. The mask keeps the lower 40, so the first byte of the address
        // is dropped: 0x020000000005 gives 5. The second number is bit 40, which Python sets when
        // it finds no address and makes up a random one; that number cannot be compared with ours.
        const QByteArray out = kelva::runtest::pythonOutput(
            "import uuid; n = uuid.getnode(); print(n & 0xFFFFFFFFFF, (n >> 40) & 1)");
        const QList<QByteArray> parts = out.trimmed().split(' ');
        QCOMPARE(parts.size(), 2);
        if (parts[1] == "1")
            QSKIP("no network hardware address on this machine");
        QCOMPARE(kelva::core::machineId(), parts[0].toLongLong());
    }
};

QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
