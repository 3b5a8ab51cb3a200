#pragma once

// What the portal tests share: the local portal service started on a free loopback port,
// and a hand that answers every modal box and dialog the code under test opens.

#include "portal/portalcall.h"
#include "portal/portalhost.h"
#include "support/fixturesettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace kelva::test {

struct Host : portal::PortalHost
{
    void setToken(const QString &value) override { token = value; }
    void clearToken() override { token.reset(); }
    void refreshExams() override { ++refreshes; }
    config::Settings &settings() override { return **programSettings; }
    std::optional<QString> token;
    int refreshes = 0;
    std::shared_ptr<FixtureSettings> programSettings = std::make_shared<FixtureSettings>();
};

// tools/portal/portal.py, started for one test and stopped with it.
class PortalService
{
public:
    PortalService()
    {
        // The system's interpreter: tests move HOME, which a per-user shim may need.
        const bool system = QFile::exists(QStringLiteral("/usr/bin/python3"));
        m_process.setProgram(system ? QStringLiteral("/usr/bin/python3")
                                    : QStringLiteral("python3"));
        m_process.setArguments({QStringLiteral(KELVA_SOURCE_DIR "/tools/portal/portal.py"),
                                QStringLiteral("--port"), QStringLiteral("0")});
        m_process.start();
        QElapsedTimer clock;
        clock.start();
        while (m_port == 0 && clock.elapsed() < 10000) {
            if (!m_process.canReadLine()) {
                m_process.waitForReadyRead(200);
                continue;
            }
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT "))
                m_port = line.mid(5).toInt();
        }
        if (m_port == 0)
            qFatal("the local portal did not start");
    }
    ~PortalService()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    void setup(const QJsonObject &state) { call("/_test/setup", QJsonDocument(state).toJson()); }
    // Replaces the answer of one portal path with a raw body, or with silence.
    void answerWith(const QString &path, const QByteArray &body, int status = 200)
    {
        setup({{"overrides", QJsonObject{{path, QJsonObject{{"status", status},
                                                            {"body", QString::fromUtf8(body)}}}}}});
    }
    void silence(const QString &path, double seconds)
    {
        setup({{"overrides", QJsonObject{{path, QJsonObject{{"silent", seconds}}}}}});
    }
    // The calls the portal received, in order.
    QJsonArray requests()
    {
        return QJsonDocument::fromJson(call("/_test/requests", {}, false)).array();
    }
    QJsonArray requestsTo(const QString &path)
    {
        QJsonArray out;
        for (const auto &r : requests())
            if (r.toObject().value("path").toString() == path)
                out.append(r);
        return out;
    }

    static QString field(const QJsonObject &request, const QString &name)
    {
        for (const auto &f : request.value("fields").toArray())
            if (f.toArray().at(0).toString() == name)
                return f.toArray().at(1).toString();
        return QStringLiteral("<none>");
    }
    static QStringList fieldNames(const QJsonObject &request)
    {
        QStringList out;
        for (const auto &f : request.value("fields").toArray())
            out << f.toArray().at(0).toString();
        return out;
    }

private:
    QByteArray call(const char *path, const QByteArray &body, bool post = true)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(address() + QLatin1String(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(post ? network.post(request, body)
                                                  : network.get(request));
        QEventLoop wait;
        QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
        QTimer::singleShot(5000, &wait, &QEventLoop::quit);
        wait.exec();
        return reply->readAll();
    }

    QProcess m_process;
    int m_port = 0;
};

// Answers every modal window while it lives. A message box is recorded (its message and
// icon) and answered with the next of `answers`, or "Tamam" / "Evet" when none is left;
// any other modal dialog is handed once to `onDialog`.
class ModalHand
{
public:
    ModalHand()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    QStringList texts;
    QStringList icons;
    QStringList answers;
    std::function<void(QWidget *)> onDialog;

    static QString messageOf(const QString &html)
    {
        static const QRegularExpression cell(
            QStringLiteral("png'/></td><td>(.*)</td></tr></table>$"),
            QRegularExpression::DotMatchesEverythingOption);
        const auto m = cell.match(html);
        return m.hasMatch() ? m.captured(1) : html;
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || m_seen.contains(modal))
            return;
        m_seen.insert(modal);
        QObject::connect(modal, &QObject::destroyed, &m_timer,
                         [this, modal] { m_seen.remove(modal); });
        QPointer<QWidget> target(modal);
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            texts << messageOf(box->text());
            static const QRegularExpression img(QStringLiteral(":icon/images/(\\w+)\\.png"));
            icons << img.match(box->text()).captured(1);
            QString want = answers.isEmpty() ? QString() : answers.takeFirst();
            QTimer::singleShot(0, [target, want] {
                if (!target)
                    return;
                const auto buttons = target->findChildren<QAbstractButton *>();
                for (QAbstractButton *b : buttons) {
                    if (want.isEmpty() ? (b->text() == "Tamam" || b->text() == "Evet")
                                       : b->text() == want) {
                        b->click();
                        return;
                    }
                }
            });
            return;
        }
        if (onDialog)
            QTimer::singleShot(0, [this, target] {
                if (target)
                    onDialog(target);
            });
    }

    QTimer m_timer;
    QSet<QWidget *> m_seen;
};

// Waits until every portal call has been answered and its answer taken in (the boxes it
// opened answered by a ModalHand).
inline bool portalSettled(int ms = 10000)
{
    return QTest::qWaitFor([] { return portal::callsUnderWay() == 0; }, ms);
}

// Whether a text the learner is shown reads as Turkish: no word of the English that
// network and file errors speak, and at least one Turkish letter or word.
inline bool looksTurkish(const QString &shown)
{
    static const QSet<QString> english{
        "the",        "is",           "not",     "no",         "has",     "have",
        "was",        "did",          "does",    "answer",     "error",   "errors",
        "connection", "refused",      "timed",   "timeout",    "out",     "operation",
        "canceled",   "cancelled",    "host",    "found",      "server",  "replied",
        "network",    "unknown",      "file",    "permission", "denied",  "such",
        "directory",  "none",         "token",   "failed",     "invalid", "closed",
        "remote",     "transferring", "while",   "could",      "cannot",  "unable",
        "in",         "time",         "address", "portal's",   "result",  "data",
        "message",    "description",  "of",      "and",        "or",      "to"};
    static const QRegularExpression split(QStringLiteral("[^\\p{L}']+"));
    static const QSet<QString> turkish{"ve",     "bir",    "bu",      "için",
                                       "lütfen", "tekrar", "deneyin", "deneyiniz",
                                       "portal", "dosya",  "oturum"};
    bool marked = shown.contains(QRegularExpression(QStringLiteral("[çğıöşüÇĞİÖŞÜ]")));
    for (const QString &word : shown.toLower().split(split, Qt::SkipEmptyParts)) {
        if (english.contains(word))
            return false;
        marked = marked || turkish.contains(word);
    }
    return marked;
}

} // namespace kelva::test
