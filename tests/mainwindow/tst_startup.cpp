#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kelva;

namespace {
// A portal on this machine. "exams not JSON" signs the stored token in and answers the
// exam list with a web page; "silent" takes every connection and never answers.
class Portal : public QTcpServer
{
public:
    explicit Portal(const QString &mode)
    {
        connect(this, &QTcpServer::newConnection, this, [this, mode] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, mode] {
                const QByteArray request = socket->readAll();
                if (mode == QLatin1String("silent"))
                    return;
                const QByteArray body =
                    request.contains("/api/v1/user/info")
                        ? QByteArray(R"({"ok": true, "result": {"user_fullname": "Ayşe Yılmaz"}})")
                        : QByteArray("<html>bakım</html>");
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                              + body);
                socket->disconnectFromHost();
            });
        });
        listen(QHostAddress::LocalHost);
    }
};
} // namespace

// The program itself, started in a program folder of its own: the start-up failures end
// it with status 1 and one line on standard error; a sound folder keeps it running, and so
// do a missing chat knowledge base and a portal that is down, silent or answers nonsense.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startup_data();
    void startup();
};

void TestStartup::startup_data()
{
    QTest::addColumn<QString>("remove");     // a file taken out of the program folder
    QTest::addColumn<QByteArray>("iniFrom"); // a settings text replaced ...
    QTest::addColumn<QByteArray>("iniTo");   // ... by this one
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");      // -1: still running after the wait
    QTest::addColumn<QString>("outputHas"); // standard error, and output when still running
    QTest::addColumn<QString>("logHas");    // a text of the usage log after the wait

    const QByteArray same;
    const QString opened = QStringLiteral("\"Eylem: Aç\"");
    QTest::newRow("sound folder") << "" << same << same << QStringList() << -1 << ""
                                  << "";
    QTest::newRow("a file from the launch folder")
        << "" << same << same << QStringList{"odev.py"} << -1 << "" << opened;
    QTest::newRow("a missing file") << "" << same << same << QStringList{"yok.py"} << -1 << ""
                                    << "<no log>";
    QTest::newRow("a Qt option is no file")
        << "" << same << same << QStringList{"-style", "fusion"} << -1 << ""
        << "<no log>";
    QTest::newRow("stored token, no portal")
        << "<token>" << same << same << QStringList{"odev.py"} << -1 << "" << opened;
    QTest::newRow("no chat knowledge base") << "Config/chatbot-database.db" << same << same
                                            << QStringList{"odev.py"} << -1 << "Error: " << opened;
    QTest::newRow("signed in, exam list not JSON")
        << "<portal:exams not JSON>" << same << same << QStringList{"odev.py"} << -1
        << "error exam list" << opened;
    QTest::newRow("stored token, portal never answers")
        << "<portal:silent>" << same << same << QStringList{"odev.py"} << -1 << "" << opened;
    QTest::newRow("no style sheet")
        << "qssfiles/style.qss" << same << same << QStringList() << 1 << "style.qss"
        << "";
    QTest::newRow("no ribbon style sheet")
        << "qssfiles/qtabwidget.qss" << same << same << QStringList() << 1 << "qtabwidget.qss"
        << "";
    QTest::newRow("refresh period with letters") << "" << QByteArray("duration_exams_refresh = 60")
                                                 << QByteArray("duration_exams_refresh = 60s")
                                                 << QStringList() << 1 << "duration_exams_refresh"
                                                 << "";
    // Damaged settings are mended at start; only a folder in their place stops it.
    QTest::newRow("settings without [Font]")
        << "" << QByteArray("[Font]\n") << QByteArray("[Fonts]\n") << QStringList{"odev.py"} << -1
        << "lacked sections or keys" << opened;
    QTest::newRow("settings emptied") << "<empty settings>" << same << same
                                      << QStringList{"odev.py"} << -1 << "kelva.ini.bad" << opened;
    QTest::newRow("a folder in place of the settings")
        << "<settings folder>" << same << same << QStringList() << 1 << "Ayar dosyası okunamadı"
        << "";
    QTest::newRow("refresh period with blanks and underscore")
        << "" << QByteArray("duration_exams_refresh = 60")
        << QByteArray("duration_exams_refresh =  1_0 ") << QStringList{"odev.py"} << -1 << ""
        << opened;
}

void TestStartup::startup()
{
    QFETCH(QString, remove);
    QFETCH(QByteArray, iniFrom);
    QFETCH(QByteArray, iniTo);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, outputHas);
    QFETCH(QString, logHas);

    test::ProgramFolder folder;
    QVERIFY(QFile::copy(QStringLiteral(KELVA_PROGRAM_BINARY), folder.file("kelva")));
    QFile::setPermissions(folder.file("kelva"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::copy(QStringLiteral(KELVA_ERROR_TEXTS), folder.file("Config/error_texts.db"));
    QFile::copy(QStringLiteral(KELVA_CHATBOT_KB), folder.file("Config/chatbot-database.db"));
    std::unique_ptr<Portal> portal;
    if (remove.startsWith(QLatin1String("<portal:"))) {
        portal = std::make_unique<Portal>(remove.mid(8).chopped(1));
        QByteArray ini = folder.read("Config/kelva.ini");
        const QByteArray shipped("server_address = https://portal.example.invalid");
        QVERIFY(ini.contains(shipped));
        folder.write("Config/kelva.ini",
                     ini.replace(shipped, "server_address = http://127.0.0.1:"
                                              + QByteArray::number(portal->serverPort())));
    }
    if (remove == QLatin1String("<token>") || portal)
        folder.write("Config/token", "token: abc123\n");
    else if (remove == QLatin1String("<empty settings>"))
        folder.write("Config/kelva.ini", QByteArray());
    else if (remove == QLatin1String("<settings folder>"))
        QVERIFY(QFile::remove(folder.file("Config/kelva.ini"))
                && QDir().mkpath(folder.file("Config/kelva.ini")));
    else if (!remove.isEmpty())
        QVERIFY(QFile::remove(folder.file(remove)));
    if (!iniFrom.isEmpty()) {
        QByteArray ini = folder.read("Config/kelva.ini");
        QVERIFY(ini.contains(iniFrom));
        folder.write("Config/kelva.ini", ini.replace(iniFrom, iniTo));
    }
    // The program is started from another folder than the user's home: a relative path
    // is found where it was typed.
    QTemporaryDir launch;
    QFile odev(launch.filePath("odev.py"));
    QVERIFY(odev.open(QIODevice::WriteOnly));
    odev.write("print('merhaba')\n");
    odev.close();
    // An interpreter that has every package, so that the start page asks nothing.
    QTemporaryDir bin;
    QFile python(bin.filePath("python3"));
    QVERIFY(python.open(QIODevice::WriteOnly));
    python.write("#!/bin/sh\n[ \"$1\" = -V ] && echo 'Python 3.11.2'\nexit 0\n");
    python.close();
    python.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess kelva;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", folder.home());
    env.insert("PATH", bin.path() + ":" + env.value("PATH"));
    kelva.setProcessEnvironment(env);
    kelva.setWorkingDirectory(launch.path());
    kelva.start(folder.file("kelva"), arguments);
    QVERIFY(kelva.waitForStarted());
    // Events keep flowing while the program runs, so the portal above can answer. A silent
    // portal holds no part of the start: its calls are answered by their time-out later.
    const int wait = exitCode != -1 ? 20000 : 4000;
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    QByteArray printed, errors;
    // Without an end or a log line to wait for, the program must still run at the end.
    // A running program that must print a line is waited for up to the long wait.
    (void)QTest::qWaitFor(
        [&] {
            ended = kelva.state() == QProcess::NotRunning;
            printed += kelva.readAllStandardOutput();
            errors += kelva.readAllStandardError();
            // A running program is done once its file is open (the log says so) and it has
            // printed what it must.
            if (!ended && exitCode == -1 && logHas.startsWith(QLatin1Char('"'))
                && clock.elapsed() > 2000) {
                bool found = false;
                for (const QFileInfo &f :
                     QDir(folder.file("Log")).entryInfoList({"*.json"}, QDir::Files))
                    found = found || folder.read("Log/" + f.fileName()).contains(logHas.toUtf8());
                return found && QString::fromUtf8(printed + errors).contains(outputHas);
            }
            return ended;
        },
        logHas.startsWith(QLatin1Char('"')) && !outputHas.isEmpty() ? 20000 : wait);
    errors += kelva.readAllStandardError();
    QString err = QString::fromUtf8(errors);
    if (exitCode == -1) {
        QVERIFY2(!ended, qPrintable(err));
        kelva.kill();
        kelva.waitForFinished();
        printed += kelva.readAllStandardOutput();
        errors += kelva.readAllStandardError();
        const QString output = QString::fromUtf8(printed + errors);
        QVERIFY2(output.contains(outputHas), qPrintable(output));
        if (remove.startsWith(QLatin1String("Config/")))
            QVERIFY2(!QFile::exists(folder.file(remove)), "a missing base is not made anew");
        QByteArray log;
        for (const QFileInfo &f : QDir(folder.file("Log")).entryInfoList({"*.json"}, QDir::Files))
            log += folder.read("Log/" + f.fileName());
        if (logHas == QLatin1String("<no log>"))
            QVERIFY2(log.isEmpty(), log.constData());
        else
            QVERIFY2(QString::fromUtf8(log).contains(logHas), log.constData());
    } else {
        QVERIFY(ended);
        QCOMPARE(kelva.exitCode(), exitCode);
        QVERIFY2(err.contains(outputHas), qPrintable(err));
    }
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
