#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace kelva::portal {

// The learner's portal session as the window keeps it: the token while signed in, the
// exam list of the last refresh that reached the portal, and the countdown that asks
// for the next refresh. GUI thread only; no call waits: answers come from the event loop.
class PortalSession : public QObject
{
    Q_OBJECT

public:
    // Read from the settings as each call or countdown starts: the portal's base address
    // and the "duration_exams_refresh" text.
    struct Settings
    {
        std::function<QString()> serverAddress;
        std::function<QString()> refreshPeriod;
    };

    explicit PortalSession(Settings settings, QObject *parent = nullptr);

    // How long one portal call may take before it counts as failed.
    static constexpr int CallTimeoutMs = 5000;

    std::optional<QString> token() const { return m_token; }
    bool signedIn() const { return m_token.has_value(); }
    void setToken(const QString &token) { m_token = token; }
    void clearToken() { m_token.reset(); }

    // The exam records of the last refresh that reached the portal.
    const QJsonArray &examList() const { return m_examList; }
    void setExamList(const QJsonArray &exams) { m_examList = exams; }
    // How many of them can be taken now; a record that cannot be read is left out with
    // one printed line.
    int getCount() const;

    // Asks the portal for the exam list of the signed-in learner. `done` gets true when
    // the list was replaced, or at once when nobody is signed in; false when the call
    // failed or its answer came for a session that has ended since: the last list stays.
    void fetchExams(std::function<void(bool)> done);

    // Starts the countdown of the first refresh period, read strictly: a period that is
    // not a whole number throws std::runtime_error. When it runs out, refreshDue() is
    // emitted and the period is read again, leniently (an unreadable one gives 60 s). A
    // period of 0 or less never runs out.
    void startCountdown();
    // One second of the countdown.
    void timerTimeout();

signals:
    void refreshDue();

private:
    Settings m_settings;
    std::optional<QString> m_token;
    QJsonArray m_examList;
    int m_secondsLeft = 0;
    int m_period = 0; // the last refresh period read that was a whole number
    QTimer *m_countdown = nullptr;
};

// "YYYY-MM-DD HH:MM:SS" of `key` in local time: the first ten characters are the date,
// everything from the twelfth the time; the character between is passed over. Throws
// std::runtime_error for a text that does not give six whole numbers of a real moment.
QDateTime examMoment(const QJsonObject &exam, const char *key);

// Whether an exam of the list can be taken at `now`: not started yet, begun and not due.
// Throws std::runtime_error for a record it cannot read.
bool examOpenNow(const QJsonObject &exam, const QDateTime &now);

} // namespace kelva::portal
