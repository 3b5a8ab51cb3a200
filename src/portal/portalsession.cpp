/*
 * Holds the learner's exam list, counts the exams that can be started now and signals when the
 * list is due to be fetched again. fetchExams replaces the list after a good answer, and getCount
 * judges it entry by entry through examOpenNow and examMoment. The countdown only emits refreshDue
 * and fetches nothing itself. Unusable settings and exam data are thrown as exceptions.
 */
#include "portal/portalsession.h"

#include "core/pystr.h"
#include "core/report.h"
#include "portal/portalcall.h"

#include <QStringList>
#include <QTimer>
#include <QUrlQuery>

#include <exception>
#include <stdexcept>
#include <string>

namespace kelva::portal {

namespace {

// Python's int() for a settings text: blanks around it, a sign, "_" between digits.
int wholeNumber(const QString &setting, const QString &text)
{
    QString digits = core::pystr::strip(text);
    const bool underscoresOk =
        !digits.startsWith('_') && !digits.endsWith('_') && !digits.contains(QLatin1String("__"));
    bool ok = underscoresOk;
    // toInt also fails on an empty text or a number too large for int. " 1_800 " gives 1800, while
    // "1__800" is not converted and throws.
    const int value = ok ? digits.remove('_').toInt(&ok, 10) : 0;
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("%1 is not a whole number: '%2'").arg(setting, text).toStdString());
    return value;
}

} // namespace

PortalSession::PortalSession(Settings settings, QObject *parent)
    : QObject(parent),
      m_settings(std::move(settings))
{}

void PortalSession::fetchExams(std::function<void(bool)> done)
{
    // Without a token nothing is sent: `done` runs before this method returns, and the list stays
    // as it is.
    if (!m_token)
        return done(true);
    postForm(m_settings.serverAddress() + QStringLiteral("/api/v1/user/student/exams"), *m_token,
             QUrlQuery(), CallTimeoutMs, this,
             [this, asked = *m_token, done](const std::optional<QJsonObject> &answer,
                                            const QString &error) {
                 // An answer for a session that has ended since changes nothing.
                 if (m_token != asked)
                     return done(false);
                 // A missing or wrongly typed member yields an empty object or an undefined value,
                 // so the one array test below catches malformed answers as well as failed calls.
                 const QJsonValue data = answer ? answer->value(QStringLiteral("result"))
                                                      .toObject()
                                                      .value(QStringLiteral("data"))
                                                : QJsonValue();
                 if (!data.isArray()) {
                     // A failed refresh keeps the list of the last good one.
                     core::reportFailure(lcPortal, "error exam list",
                                         answer ? QStringLiteral("no exam list in the answer")
                                                : error);
                     return done(false);
                 }
                 // Stored before `done` runs, so that a callback calling getCount sees the new
                 // list.
                 m_examList = data.toArray();
                 try {
                     done(true);
                 } catch (const std::exception &e) {
                     core::reportFailure(lcPortal, "error exam list", QString::fromUtf8(e.what()));
                 }
             });
}

int PortalSession::getCount() const
{
    const QDateTime now = QDateTime::currentDateTime();
    int count = 0;
    for (const QJsonValue &value : m_examList) {
        try {
            // An open exam adds 1. One that throws adds nothing and the loop goes on; an entry
            // that is no object throws too.
            count += examOpenNow(value.toObject(), now);
        } catch (const std::exception &e) {
            core::reportFailure(lcPortal, "error", QString::fromUtf8(e.what()));
        }
    }
    return count;
}

void PortalSession::startCountdown()
{
    // Throws to the caller on a bad text, before the period or a running countdown is touched.
    m_period = wholeNumber(QStringLiteral("[DurationExamsRefresh] duration_exams_refresh"),
                           m_settings.refreshPeriod());
    m_secondsLeft = m_period;
    if (!m_countdown) {
        m_countdown = new QTimer(this);
        connect(m_countdown, &QTimer::timeout, this, &PortalSession::timerTimeout);
    }
    m_countdown->start(1000);
}

// Runs once a second. With a period of 3 the count goes 2, 1, 0 and the third tick emits the
// signal.
void PortalSession::timerTimeout()
{
    // A period of 0 or less never brings the countdown to 0 again: the list is then
    // refreshed only by the icon, signing in or out and the end of an exam.
    if (--m_secondsLeft != 0)
        return;
    emit refreshDue();
    // Read anew by the rule of the start; a text changed since into one that is no whole
    // number (or gone) keeps the last period.
    try {
        m_period = wholeNumber(QStringLiteral("[DurationExamsRefresh] duration_exams_refresh"),
                               m_settings.refreshPeriod());
    } catch (const std::exception &e) {
        core::reportFailure(lcPortal,
                            QStringLiteral("error exam list: %1; refreshing again in %2 s")
                                .arg(QString::fromUtf8(e.what()))
                                .arg(m_period));
    }
    m_secondsLeft = m_period;
}

QDateTime examMoment(const QJsonObject &exam, const char *key)
{
    const QJsonValue value = exam.value(QLatin1String(key));
    if (!value.isString())
        throw std::runtime_error(std::string(key) + " is missing or not a text");
    const QString text = value.toString();
    const QStringList date = text.left(10).split(QLatin1Char('-'));
    // The character at index 10 is skipped unseen, so a blank and a "T" both pass. A zone or a
    // fraction after the seconds fails the checks below.
    const QStringList time = text.mid(11).split(QLatin1Char(':'));
    if (date.size() != 3 || time.size() != 3)
        throw std::runtime_error(std::string(key)
                                 + " is not a date and time: " + text.toStdString());
    int n[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        n[i] = core::pystr::strip(i < 3 ? date.at(i) : time.at(i - 3)).toInt(&ok);
        if (!ok)
            throw std::runtime_error(std::string(key)
                                     + " is not a date and time: " + text.toStdString());
    }
    const QDateTime moment(QDate(n[0], n[1], n[2]), QTime(n[3], n[4], n[5]), Qt::LocalTime);
    // Month 13 or hour 25 is a number and passes the loop; it is stopped here.
    if (!moment.isValid())
        throw std::runtime_error(std::string(key) + " is not a real moment: " + text.toStdString());
    return moment;
}

bool examOpenNow(const QJsonObject &exam, const QDateTime &now)
{
    if (!exam.contains(QLatin1String("started_at")))
        throw std::runtime_error("started_at is missing");
    // An exam already started is out before its dates are read, so bad dates in it go unreported.
    if (!exam.value(QLatin1String("started_at")).isNull())
        return false;
    // Both ends are exclusive: for an exam from 09:00 to 10:00, exactly 09:00 and exactly 10:00
    // give false. Before the start, due_date is not read.
    return examMoment(exam, "start_date") < now && now < examMoment(exam, "due_date");
}

} // namespace kelva::portal
