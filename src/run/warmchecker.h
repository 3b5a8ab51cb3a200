#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

class QProcess;
class QTimer;

namespace kelva::run {

// The type checker kept warm: one long-lived process of the pinned checker in its
// language-server mode (from the same package as the one-shot checker), so a Run's check
// costs no start-up of the checker's runtime and stubs. It answers with a report in the
// one-shot checker's own form, so both are read the same way. The folder of each checked
// file becomes one of its workspaces, as the one-shot checker works in that folder; the
// program's checker settings must stand there when a folder is first checked.
//
// Anything that goes wrong (no runtime, the server dies, no answer in time) answers
// nothing: the caller then runs the one-shot checker. A server that does not answer in
// time is ended when it is stopped, or when it still has not answered after kHungMs. A server that died is started again at the next
// start() or check(), each death in a row waiting twice as long before it (from
// kFirstRestartMs up to kLastRestartMs); an answer ends the row. Ended with its owner.
// GUI thread only.
class WarmChecker : public QObject
{
    Q_OBJECT
public:
    // `programDir`: the program folder whose Bin holds the checker's package.
    explicit WarmChecker(const QString &programDir, QObject *parent = nullptr);
    ~WarmChecker() override;

    // Starts the server in the background unless it runs or waits out its back-off.
    // False when there is no package or runtime to start it from.
    bool start();
    static constexpr int kFirstRestartMs = 1000;
    // A server that has not answered a check for this long is taken for hung; a stopped
    // one is ended as soon as a check's own time has run out.
    static constexpr int kHungMs = 30000;
    static constexpr int kLastRestartMs = 60000;
    // True once the server has started and loaded its stubs.
    bool ready() const { return m_ready; }

    // The report for the saved file `file` with the text `text`, or nothing when the
    // server cannot answer within `timeoutMs`. `answer` is called once, later, on the GUI
    // thread (never from inside check()).
    using Answer = std::function<void(std::optional<QByteArray>)>;
    void check(const QString &file, const QByteArray &text, int timeoutMs, Answer answer);

    // The language server's script in the package.
    static QString serverScript(const QString &programDir);

    // The options the server's runtime is started with (set before start()).
    static QStringList defaultNodeOptions();
    QStringList nodeOptions = defaultNodeOptions();
    // Environment variables ("NAME=value") added to the runtime's (set before start()).
    static QStringList defaultNodeVariables();
    QStringList nodeVariables = defaultNodeVariables();

signals:
    void becameReady();

private:
    using Json = QByteArray;
    int request(const char *method, const QByteArray &params);
    void notify(const char *method, const QByteArray &params);
    void send(const QByteArray &body);
    void readMessages();
    void handle(const QByteArray &body);
    void died();
    void answerAll(std::optional<QByteArray> report);
    void tellChangedFiles(const QString &folder);

    QString m_programDir;
    QProcess *m_process = nullptr;
    QByteArray m_buffer;
    int m_nextId = 1;
    int m_initId = 0;
    int m_warmId = 0;
    bool m_ready = false;
    // Deaths since the last answer, and the time since the last one.
    int m_deaths = 0;
    QElapsedTimer m_sinceDeath;
    QSet<QString> m_folders;
    // Checks whose time ran out, still owed an answer.
    QSet<int> m_late;
    // Files of each checked folder, with the change time last told to the server.
    QHash<QString, QHash<QString, qint64>> m_seen;
    struct Pending
    {
        QString file;
        Answer answer;
        QTimer *deadline = nullptr;
    };
    std::map<int, Pending> m_pending;
};

// Turns the server's findings for one file into a report in the one-shot checker's form.
// Hints (unused names) are not findings of the one-shot checker and are left out.
QByteArray reportFromServerFindings(const QString &file, const QByteArray &items);

} // namespace kelva::run
