#include "core/programdir.h"
#include "core/report.h"
#include "support/capturedstdout.h"

#include <QtTest>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcQuiet, "kelva.quiet")

using kelva::test::CapturedStdout;

namespace {

QByteArray readLog()
{
    QFile f(kelva::core::failureLogPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;

private slots:
    void init()
    {
        QDir(m_program.path() + "/Log").removeRecursively();
        kelva::core::setProgramDirForTests((m_program.path() + '/').toStdString());
    }
    void cleanup() { kelva::core::setProgramDirForTests({}); }

    // A failure at a handler's edge: printed as before, and kept in the program folder's
    // log with its time and area, so that a teacher has something to send.
    void guardReportsAndStops()
    {
        bool after = false;
        CapturedStdout out;
        const bool ran = kelva::core::guarded(lcRun, QStringLiteral("error run"), [&] {
            throw std::runtime_error("hata.txt okunamadı");
            after = true;
        });
        QVERIFY(!ran);
        QVERIFY(!after);
        QCOMPARE(out.text(), QString("error run: hata.txt okunamadı\n"));
        const QString log = QString::fromUtf8(readLog());
        QVERIFY2(log.contains(QRegularExpression(
                     "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d \\[kelva\\.run\\] error run: "
                     "hata\\.txt okunamadı\n$")),
                 qPrintable(log));
        QVERIFY(kelva::core::guarded(lcRun, QStringLiteral("x"), [] {}));
        QCOMPARE(readLog(), log.toUtf8()); // a body that ends well reports nothing
    }

    void switchedOffAreaLogsNothing()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("kelva.quiet=false"));
        CapturedStdout out;
        kelva::core::reportFailure(lcQuiet, QStringLiteral("gizli"));
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(out.text(), QString());
        QVERIFY(readLog().isEmpty());
    }

    // Past its limit the log is kept once as kelva.log.1 and begun anew.
    void logStaysBounded()
    {
        const QString path = kelva::core::failureLogPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            big.write(QByteArray((1 << 20) + 10, 'x'));
        }
        CapturedStdout out;
        kelva::core::reportFailure(lcKelva, QStringLiteral("yeni"));
        QCOMPARE(QFileInfo(path + ".1").size(), qint64((1 << 20) + 10));
        QVERIFY(readLog().endsWith("[kelva] yeni\n"));
        QVERIFY(QFileInfo(path).size() < 100);
    }

    // A folder that takes no log still gets the printed line, and nothing throws.
    void unwritableLogStillPrints()
    {
        QFile blocker(m_program.path() + "/Log");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CapturedStdout out;
        kelva::core::reportFailure(lcKelva, QStringLiteral("yine de"));
        QCOMPARE(out.text(), QString("yine de\n"));
        QVERIFY(QFile::remove(m_program.path() + "/Log"));
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
