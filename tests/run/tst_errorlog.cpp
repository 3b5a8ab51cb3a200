#include "run/erroroutputstodb.h"
#include "run/machineid.h"
#include "runtestkit.h"
#include "support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

using namespace kelva::run;
using kelva::runtest::queryRows;

namespace {

Diagnostic finding(int startLine, int startChar, int endLine, int endChar,
                   std::optional<QString> rule = QStringLiteral("reportGeneralTypeIssues"))
{
    Diagnostic d;
    d.file = "/home/ogrenci/prog.py";
    d.severity = "error";
    d.message = "bir hata";
    d.range = {{startLine, startChar}, {endLine, endChar}};
    d.rule = std::move(rule);
    return d;
}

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
        QVERIFY(!QFileInfo::exists(folder.file("Config/errors.db")));
    }

    void newLogRow()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        QCOMPARE(log.databasePath(), QFileInfo(folder.file("Config")).canonicalFilePath() + "/errors.db");
        log.writeNewLog(std::nullopt, QStringLiteral("Traceback ...\nKeyError: 'a'\n"));
        const auto rows = queryRows(log.databasePath(), kColumns);
        QCOMPARE(rows.size(), size_t(1));
        const QVariantList &r = rows[0];
        QVERIFY(QRegularExpression("^\\d+$").match(r[0].toString()).hasMatch());
        QCOMPARE(r[0].toString(), QString::number(machineId()));
        QVERIFY(!r[2].isValid());
        QCOMPARE(r[3].toString(), QStringLiteral("runtime error"));
        QCOMPARE(r[4].toString(), QStringLiteral("Traceback ...\nKeyError: 'a'\n"));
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
        log.writePyrightError({}, QStringLiteral("x = 1\n"));
        QVERIFY(QFileInfo::exists(log.databasePath()));
        QCOMPARE(queryRows(log.databasePath(), "SELECT count(*) FROM error")[0][0].toLongLong(), 0);
        const auto schema = queryRows(log.databasePath(), "SELECT sql FROM sqlite_master WHERE name = 'error'");
        QCOMPARE(schema[0][0].toString(),
                 QStringLiteral("CREATE TABLE [error]([id] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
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

    void unwritableFolderThrows()
    {
        error_outputs_to_db log(QStringLiteral("/nonexistent/kelva"));
        QVERIFY_EXCEPTION_THROWN(log.writeNewLog(QString(), QStringLiteral("x")), ErrorLogError);
    }

    // Bound values only: a message that looks like SQL is stored as text.
    void valuesAreBound()
    {
        kelva::test::ProgramFolder folder(false);
        error_outputs_to_db log;
        const QString evil = "x'); DROP TABLE error; --";
        log.writeNewLog(evil, evil);
        QCOMPARE(queryRows(log.databasePath(), "SELECT file, message FROM error")[0],
                 (QVariantList{evil, evil}));
    }

    void dateTimeForm()
    {
        static const QRegularExpression form("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d(\\.\\d{6})?$");
        const QString now = logDateTimeNow();
        QVERIFY2(form.match(now).hasMatch(), qPrintable(now));
        QVERIFY(!now.endsWith(".000000"));
    }

    // The same number as the learner's interpreter gives, unless it had to make one up.
    void machineIdMatchesPython()
    {
        const QByteArray out = kelva::runtest::pythonOutput(
            "import uuid; n = uuid.getnode(); print(n & 0xFFFFFFFFFF, (n >> 40) & 1)");
        const QList<QByteArray> parts = out.trimmed().split(' ');
        QCOMPARE(parts.size(), 2);
        if (parts[1] == "1")
            QSKIP("no network hardware address on this machine");
        QCOMPARE(machineId(), parts[0].toLongLong());
    }
};

QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
