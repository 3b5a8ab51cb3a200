#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QThreadPool>

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QProcess;
class QTimer;

namespace kelva::run {

// The type checker kept warm: one long-lived process of the pinned checker in its
// language-server mode (from the same package as the one-shot checker), so a Run's check
// costs no start-up of the checker's runtime and stubs. It answers with a report in the
// one-shot checker's own form, so both are read the same way. Its one workspace is a
// private folder that holds a copy of the program's checker settings: every file, in
// whatever folder, is checked with them and with the stubs loaded once, and a settings
// file of the learner's own is never read. The learner's open documents are told to it
// as they open and change (their messages are encoded off the GUI thread), so a Run's
// check finds the file already read and checked.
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
    // server cannot answer within `timeoutMs` (or is not asked: a text over kLargestTold).
    // A held document whose text is `text` and whose findings are in answers with them,
    // without asking the server, while nothing they depend on has been told since.
    // `answer` is called once, later, on the GUI thread (never from inside check()).
    using Answer = std::function<void(std::optional<QByteArray>)>;
    void check(const QString &file, const QByteArray &text, int timeoutMs, Answer answer);

    // A document the learner has open, with its UTF-8 text: told to the server now (or
    // once it is ready) and again whenever it is given a changed text; checked in the
    // background, so that a check of the same text answers at once. Kept until closed.
    // A text over kLargestTold bytes is not kept: checking it would hold the server up
    // for every other file; it is told at its Run's check only, like a file not open.
    void openDocument(const QString &file, const QByteArray &text);
    static constexpr int kLargestTold = 512 * 1024;
    void closeDocument(const QString &file);
    bool hasDocument(const QString &file) const { return m_documents.contains(file); }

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
    // One message of the server: a request of its own, or the answer to one of ours.
    void handle(const QByteArray &body);
    void answerServer(const nlohmann::json &request);
    // The server has started: the stubs are loaded with a scrap text.
    void initialized();
    // The stubs are in: the documents held are told, and the checks may come.
    void warmedUp();
    // The findings of a Run's check, handed to whoever asked.
    void answered(int id, const nlohmann::json &message);
    void died();
    void answerAll(std::optional<QByteArray> report);
    void tellChangedFiles(const QString &folder);
    // Writes the server's settings file; false when it cannot.
    bool writeSettings();
    struct Document
    {
        QByteArray text;
        int version = 0;
        bool told = false; // opened in the running server
        bool held = false; // opened by the learner, not only for one check
        // The server's findings for the text as told, and the count of changes they were
        // taken at (see m_changes).
        std::optional<QByteArray> findings;
        quint64 findingsAt = 0;
    };
    // Tells the server the document's text: opened, or changed since it was told.
    void tellDocument(const QString &file, Document &doc);
    // Has the server check a held document in the background; its findings are kept.
    void checkInBackground(const QString &file);
    // Keeps the findings of a held document's text, when nothing changed since it was
    // asked for.
    void keepFindings(const QString &file, int version, quint64 changes, const QByteArray &report);
    // Something a document's findings may depend on besides its own text has been told to
    // the server: another document, a file of a folder, the settings.
    void toldChange() { ++m_changes; }
    // Sends a message whose body is built on the encoder thread, in its turn.
    void sendEncoded(std::function<QByteArray()> body);
    void flush();

    QString m_programDir;
    QString m_root;          // the private workspace with the program's checker settings
    QStringList m_roots;     // the folders of the files told, each its imports' root
    QStringList m_rootsRead; // the roots as the server last read them
    QProcess *m_process = nullptr;
    QByteArray m_buffer;
    int m_nextId = 1;
    int m_initId = 0;
    int m_warmId = 0;
    bool m_ready = false;
    // Deaths since the last answer, and the time since the last one.
    int m_deaths = 0;
    QElapsedTimer m_sinceDeath;
    // Checks whose time ran out, still owed an answer.
    QSet<int> m_late;
    // Files of each checked folder, with the change time last told to the server.
    QHash<QString, QHash<QString, qint64>> m_seen;
    // What a check asked for: the file, its version and the count of changes then.
    struct Asked
    {
        QString file;
        int version = 0;
        quint64 changes = 0;
    };
    struct Pending
    {
        Asked asked;
        Answer answer;
        QTimer *deadline = nullptr;
    };
    std::map<int, Pending> m_pending;
    QHash<QString, Document> m_documents;
    // Background checks of documents: their answers are kept, not waited for.
    QHash<int, Asked> m_background;
    // Changes told to the server so far. A document's findings hold while it is the same
    // as when they were asked for: the server would find the same again.
    quint64 m_changes = 0;
    // Messages in the order they were given; one whose body is still being encoded holds
    // back those after it.
    struct Outgoing
    {
        bool ready = false;
        QByteArray bytes;
    };
    std::deque<std::shared_ptr<Outgoing>> m_outbox;
    QThreadPool m_encoder;
};

// Turns the server's findings for one file into a report in the one-shot checker's form.
// Hints (unused names) are not findings of the one-shot checker and are left out.
QByteArray reportFromServerFindings(const QString &file, const QByteArray &items);

} // namespace kelva::run
