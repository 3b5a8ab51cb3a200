#include "run/warmchecker.h"

#include "config/configuration.h"
#include "core/report.h"
#include "core/tempdir.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include <unistd.h>

namespace kelva::run {

namespace {

using json = nlohmann::json;

// Ends the server without waiting for it: it is killed, and its process object goes once
// the child has been reaped (deleting it earlier would wait for that).
void stopServer(QProcess *process)
{
    process->disconnect();
    process->setParent(nullptr);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     &QObject::deleteLater);
    process->kill();
}

// True when the server's process is stopped by a signal or is a zombie: it can answer
// nothing until someone wakes it.
bool serverStopped(const QProcess *process)
{
    if (!process || process->processId() <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process->processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state follows the command's closing parenthesis.
    const int close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state == 'T' || state == 't' || state == 'Z';
}

std::string uriOf(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString();
}

QByteArray dump(const json &value)
{
    return QByteArray::fromStdString(value.dump());
}

// A program's text may hold bytes that are not UTF-8: they are sent as replacement marks.
QByteArray dumpText(const json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

QByteArray framed(const QByteArray &body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray diagnosticParams(const std::string &uri)
{
    return dump({{"textDocument", {{"uri", uri}}}});
}

// The server's one workspace: this process's private folder, where the program's checker
// settings are written. Empty when it cannot be made.
QString privateWorkspace()
{
    const QString runDir = core::userRunDir();
    if (runDir.isEmpty())
        return QString();
    const QString root = runDir + QStringLiteral("/checker");
    return QDir().mkpath(root) ? root : QString();
}

} // namespace

namespace {

// The report of a diagnostic answer for `file`; nothing when it holds no full findings, or
// findings of a form the report cannot hold (then the one-shot checker answers).
std::optional<QByteArray> findingsReport(const QString &file, const json &message)
{
    try {
        if (message.contains("result") && message.at("result").is_object()
            && message.at("result").value("kind", std::string()) == "full")
            return reportFromServerFindings(
                file, dump(message.at("result").value("items", json::array())));
    } catch (const std::exception &e) {
        core::reportFailure(lcRun, "warm type check", QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

} // namespace

QByteArray reportFromServerFindings(const QString &file, const QByteArray &items)
{
    static const char *const kSeverity[] = {"", "error", "warning", "information"};
    json out = json::array();
    int errors = 0;
    int warnings = 0;
    int infos = 0;
    for (const json &item : json::parse(items.toStdString())) {
        const int severity = item.value("severity", 1);
        if (severity < 1 || severity > 3)
            continue;
        json record = {{"file", file.toStdString()},
                       {"severity", kSeverity[severity]},
                       {"message", item.at("message")},
                       {"range", item.at("range")}};
        if (item.contains("code") && item.at("code").is_string())
            record["rule"] = item.at("code");
        out.push_back(std::move(record));
        (severity == 1 ? errors : severity == 2 ? warnings : infos) += 1;
    }
    // The server sends the import findings before the rest; the one-shot checker lists a
    // file's findings in the order of their places, and so do we.
    std::stable_sort(out.begin(), out.end(), [](const json &a, const json &b) {
        const json &from = a.at("range").at("start");
        const json &to = b.at("range").at("start");
        return std::make_pair(from.value("line", 0), from.value("character", 0))
               < std::make_pair(to.value("line", 0), to.value("character", 0));
    });
    const json report = {{"generalDiagnostics", out},
                         {"summary",
                          {{"filesAnalyzed", 1},
                           {"errorCount", errors},
                           {"warningCount", warnings},
                           {"informationCount", infos}}}};
    return dump(report);
}

QStringList WarmChecker::defaultNodeOptions()
{
    // The server holds one learner's files and the stubs they use. A small young
    // generation, and a full collection as soon as the old one has grown a tenth beyond
    // what survived the last, keep the garbage of a check from piling up; the optimising
    // compiler inlines nothing, so its code stays small. Together they keep the server a
    // little smaller than compiling for size (--optimize-for-size) did, and a warm check
    // takes three quarters of the time it took then. The old generation's bound leaves
    // room for a very large program (a server that runs out ends, and the one-shot
    // checker answers).
    return {QStringLiteral("--max-semi-space-size=1"), QStringLiteral("--heap-growing-percent=10"),
            QStringLiteral("--no-turbo-inlining"), QStringLiteral("--max-old-space-size=1024")};
}

QStringList WarmChecker::defaultNodeVariables()
{
    // The C library gives each of the runtime's threads an allocation arena of its own and
    // keeps what they freed; the server does its work on one thread, so one arena, and
    // freed memory handed back to the system, keep it several MiB smaller.
    return {QStringLiteral("MALLOC_ARENA_MAX=1"), QStringLiteral("MALLOC_TRIM_THRESHOLD_=131072"),
            QStringLiteral("MALLOC_MMAP_THRESHOLD_=131072")};
}

QString WarmChecker::serverScript(const QString &programDir)
{
    return programDir + QStringLiteral("/Bin/pyright/langserver.index.js");
}

WarmChecker::WarmChecker(const QString &programDir, QObject *parent)
    : QObject(parent),
      m_programDir(programDir)
{
    // One encoder keeps the messages in the order they were given.
    m_encoder.setMaxThreadCount(1);
}

WarmChecker::~WarmChecker()
{
    m_encoder.waitForDone();
    if (m_process)
        stopServer(m_process);
}

bool WarmChecker::start()
{
    if (m_process)
        return true;
    const QString script = serverScript(m_programDir);
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (!QFileInfo(script).isFile() || node.isEmpty())
        return false;
    if (m_root.isEmpty())
        m_root = privateWorkspace();
    if (m_root.isEmpty() || !writeSettings())
        return false;
    if (m_deaths > 0
        && m_sinceDeath.elapsed() < std::min<qint64>(
               qint64(kFirstRestartMs) << std::min(m_deaths - 1, 16), kLastRestartMs))
        return true;
    m_process = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Its messages in Turkish, as the one-shot launcher has them.
    env.insert(QStringLiteral("VSCODE_NLS_CONFIG"), QStringLiteral("{\"locale\":\"tr\"}"));
    for (const QString &variable : nodeVariables)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::readyReadStandardOutput, this, &WarmChecker::readMessages);
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &WarmChecker::died);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            died();
    });
    m_process->start(node, QStringList(nodeOptions) << script << QStringLiteral("--stdio"));
    const json params = {{"processId", ::getpid()},
                         {"rootUri", uriOf(m_root)},
                         {"workspaceFolders", {{{"uri", uriOf(m_root)}, {"name", "kelva"}}}},
                         {"capabilities",
                          {{"workspace", {{"configuration", true}, {"workspaceFolders", true}}},
                           {"textDocument", {{"diagnostic", {{"dynamicRegistration", false}}}}}}}};
    m_initId = request("initialize", dump(params));
    return true;
}

int WarmChecker::request(const char *method, const QByteArray &params)
{
    const int id = m_nextId++;
    send("{\"jsonrpc\":\"2.0\",\"id\":" + QByteArray::number(id) + ",\"method\":\"" + method
         + "\",\"params\":" + params + "}");
    return id;
}

void WarmChecker::notify(const char *method, const QByteArray &params)
{
    send("{\"jsonrpc\":\"2.0\",\"method\":\"" + QByteArray(method) + "\",\"params\":" + params
         + "}");
}

void WarmChecker::send(const QByteArray &body)
{
    if (!m_process)
        return;
    auto out = std::make_shared<Outgoing>();
    out->ready = true;
    out->bytes = framed(body);
    m_outbox.push_back(std::move(out));
    flush();
}

void WarmChecker::sendEncoded(std::function<QByteArray()> body)
{
    if (!m_process)
        return;
    auto out = std::make_shared<Outgoing>();
    m_outbox.push_back(out);
    // The destructor waits for the encoder, so the checker outlives the task; a server
    // that died meanwhile has dropped its outbox, and this message with it.
    m_encoder.start([this, out, body = std::move(body)] {
        QByteArray bytes;
        try {
            bytes = framed(body());
        } catch (const std::exception &e) {
            core::reportFailure(lcRun, "warm type check", QString::fromUtf8(e.what()));
        }
        QMetaObject::invokeMethod(
            this,
            [this, out, bytes = std::move(bytes)]() mutable {
                out->bytes = std::move(bytes);
                out->ready = true;
                flush();
            },
            Qt::QueuedConnection);
    });
}

void WarmChecker::flush()
{
    while (!m_outbox.empty() && m_outbox.front()->ready) {
        if (m_process && !m_outbox.front()->bytes.isEmpty())
            m_process->write(m_outbox.front()->bytes);
        m_outbox.pop_front();
    }
}

void WarmChecker::readMessages()
{
    m_buffer += m_process->readAllStandardOutput();
    for (;;) {
        const int headerEnd = m_buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        int length = -1;
        for (const QByteArray &line : m_buffer.left(headerEnd).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-length:"))
                length = l.mid(15).trimmed().toInt();
        }
        if (length < 0) {
            died();
            return;
        }
        if (m_buffer.size() < headerEnd + 4 + length)
            return;
        const QByteArray body = m_buffer.mid(headerEnd + 4, length);
        m_buffer.remove(0, headerEnd + 4 + length);
        try {
            handle(body);
        } catch (const std::exception &e) {
            core::reportFailure(lcRun, "warm type check", QString::fromUtf8(e.what()));
        }
        if (!m_process)
            return;
    }
}

void WarmChecker::handle(const QByteArray &body)
{
    const json message = json::parse(body.toStdString());
    if (message.contains("method")) {
        // A notification (logs, progress, pushed findings) needs no answer.
        if (message.contains("id"))
            answerServer(message);
        return;
    }
    if (!message.contains("id") || !message.at("id").is_number_integer())
        return;
    const int id = message.at("id").get<int>();
    if (id == m_initId)
        initialized();
    else if (id == m_warmId)
        warmedUp();
    else if (const auto asked = m_background.find(id); asked != m_background.end()) {
        const Asked what = *asked;
        m_background.erase(asked);
        if (const std::optional<QByteArray> report = findingsReport(what.file, message))
            keepFindings(what.file, what.version, what.changes, *report);
    } else {
        answered(id, message);
    }
}

void WarmChecker::answerServer(const json &request)
{
    const std::string method = request.at("method").get<std::string>();
    json result = nullptr;
    if (method == "workspace/configuration") {
        // The server reads its settings file once it has this answer.
        m_rootsRead = m_roots;
        // The stubs the one-shot checker is given; everything else at its defaults.
        const QString typeshed = QDir::toNativeSeparators(
            config::Configuration::getHomeDir() + QStringLiteral("Bin/typeshed-fallback"));
        result = json::array();
        for (const json &item : request.at("params").at("items")) {
            if (item.value("section", std::string()) == "python")
                result.push_back({{"analysis",
                                   {{"typeshedPaths", {typeshed.toStdString()}},
                                    {"diagnosticMode", "openFilesOnly"}}}});
            else
                result.push_back(nullptr);
        }
    }
    send(dump({{"jsonrpc", "2.0"}, {"id", request.at("id")}, {"result", result}}));
}

void WarmChecker::initialized()
{
    notify("initialized", "{}");
    // A first check of a scrap text loads the built-in stubs before the learner's Run.
    const json doc = {{"uri", "untitled:kelva-warm"},
                      {"languageId", "python"},
                      {"version", 1},
                      {"text", "print(len('x'))\n"}};
    notify("textDocument/didOpen", dump({{"textDocument", doc}}));
    m_warmId = request("textDocument/diagnostic",
                       dump({{"textDocument", {{"uri", "untitled:kelva-warm"}}}}));
}

void WarmChecker::warmedUp()
{
    notify("textDocument/didClose", dump({{"textDocument", {{"uri", "untitled:kelva-warm"}}}}));
    m_ready = true;
    // A folder told after the server read its settings: it reads them again.
    if (m_rootsRead != m_roots)
        notify("workspace/didChangeConfiguration", "{\"settings\":null}");
    // The documents opened meanwhile, or before the server died.
    for (auto doc = m_documents.begin(); doc != m_documents.end(); ++doc) {
        tellDocument(doc.key(), *doc);
        checkInBackground(doc.key());
    }
    emit becameReady();
}

void WarmChecker::answered(int id, const json &message)
{
    const auto it = m_pending.find(id);
    if (it == m_pending.end()) {
        // Answered too late: its check went to the one-shot checker.
        m_late.remove(id);
        return;
    }
    Pending pending = std::move(it->second);
    m_pending.erase(it);
    delete pending.deadline;
    m_deaths = 0;
    const QString &file = pending.asked.file;
    // A document only opened for this check is closed again.
    const auto doc = m_documents.find(file);
    if (doc != m_documents.end() && !doc->held) {
        notify("textDocument/didClose", diagnosticParams(uriOf(file)));
        m_documents.erase(doc);
    }
    const std::optional<QByteArray> report = findingsReport(file, message);
    if (report)
        keepFindings(file, pending.asked.version, pending.asked.changes, *report);
    pending.answer(report);
}

void WarmChecker::checkInBackground(const QString &file)
{
    const int id = request("textDocument/diagnostic", diagnosticParams(uriOf(file)));
    m_background.insert(id, Asked{file, m_documents.value(file).version, m_changes});
}

void WarmChecker::keepFindings(const QString &file, int version, quint64 changes,
                               const QByteArray &report)
{
    const auto doc = m_documents.find(file);
    if (doc == m_documents.end() || !doc->held || !doc->told || doc->version != version
        || changes != m_changes)
        return;
    doc->findings = report;
    doc->findingsAt = changes;
}

void WarmChecker::tellChangedFiles(const QString &folder)
{
    // The server reads the files a program imports once; those changed since are told.
    QHash<QString, qint64> &seen = m_seen[folder];
    json changes = json::array();
    QDirIterator it(folder, {QStringLiteral("*.py"), QStringLiteral("*.pyi")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const qint64 stamp = it.fileInfo().lastModified().toMSecsSinceEpoch();
        const auto old = seen.constFind(path);
        if (old != seen.constEnd() && *old != stamp) {
            changes.push_back({{"uri", uriOf(path)}, {"type", 2}});
            // The server reads a document it has been told from what it was told, not
            // from the file.
            if (!m_documents.value(path).told)
                toldChange();
        }
        seen.insert(path, stamp);
    }
    if (!changes.empty())
        notify("workspace/didChangeWatchedFiles", dump({{"changes", changes}}));
}

bool WarmChecker::writeSettings()
{
    // The program's settings, and each learner's folder as the root of its files'
    // imports, as the one-shot checker run in that folder has it; the deepest first,
    // since a file takes the first root it lies in.
    QFile program(m_programDir + QStringLiteral("/Bin/pyrightconfig.json"));
    if (!program.open(QIODevice::ReadOnly))
        return false;
    try {
        json settings = json::parse(program.readAll().toStdString());
        QStringList roots = m_roots;
        std::stable_sort(roots.begin(), roots.end(),
                         [](const QString &a, const QString &b) { return a.size() > b.size(); });
        json environments = json::array();
        for (const QString &root : roots)
            environments.push_back({{"root", root.toStdString()}});
        settings["executionEnvironments"] = environments;
        QSaveFile out(m_root + QStringLiteral("/pyrightconfig.json"));
        return out.open(QIODevice::WriteOnly) && out.write(dumpText(settings)) >= 0 && out.commit();
    } catch (const std::exception &e) {
        core::reportFailure(lcRun, "warm type check", QString::fromUtf8(e.what()));
        return false;
    }
}

void WarmChecker::tellDocument(const QString &file, Document &doc)
{
    const bool opening = !doc.told;
    const QString folder = QFileInfo(file).absolutePath();
    if (!m_roots.contains(folder)) {
        // The server reads its settings again before it takes the next message.
        m_roots << folder;
        if (writeSettings() && m_ready)
            notify("workspace/didChangeConfiguration", "{\"settings\":null}");
    }
    if (opening)
        tellChangedFiles(folder);
    doc.told = true;
    const int version = ++doc.version;
    toldChange();
    sendEncoded([uri = uriOf(file), version, text = doc.text, opening] {
        json params;
        if (opening)
            params = {{"textDocument",
                       {{"uri", uri},
                        {"languageId", "python"},
                        {"version", version},
                        {"text", text.toStdString()}}}};
        else
            params = {{"textDocument", {{"uri", uri}, {"version", version}}},
                      {"contentChanges", {{{"text", text.toStdString()}}}}};
        return dumpText({{"jsonrpc", "2.0"},
                         {"method", opening ? "textDocument/didOpen" : "textDocument/didChange"},
                         {"params", params}});
    });
}

void WarmChecker::openDocument(const QString &file, const QByteArray &text)
{
    if (text.size() > kLargestTold) {
        closeDocument(file);
        return;
    }
    Document &doc = m_documents[file];
    doc.held = true;
    if (doc.told && doc.text == text)
        return;
    doc.text = text;
    if (!m_ready || !m_process) {
        // Told once the server is ready; its folder is in the settings the server reads
        // as it starts, so that telling it then reads nothing again.
        const QString folder = QFileInfo(file).absolutePath();
        if (!m_roots.contains(folder)) {
            m_roots << folder;
            if (!m_root.isEmpty())
                writeSettings();
        }
        return;
    }
    tellDocument(file, doc);
    checkInBackground(file);
}

void WarmChecker::closeDocument(const QString &file)
{
    const auto doc = m_documents.find(file);
    if (doc == m_documents.end())
        return;
    if (doc->told) {
        notify("textDocument/didClose", diagnosticParams(uriOf(file)));
        toldChange();
    }
    m_documents.erase(doc);
}

void WarmChecker::check(const QString &file, const QByteArray &text, int timeoutMs, Answer answer)
{
    if (!m_ready || !m_process || text.size() > kLargestTold) {
        // A huge program is left to the one-shot checker's own process: checking it
        // here would hold the server up for every other file for a long while.
        start();
        QTimer::singleShot(0, this, [answer] { answer(std::nullopt); });
        return;
    }
    tellChangedFiles(QFileInfo(file).absolutePath());
    // An open document whose text is the saved one has been checked already; when nothing
    // it depends on has changed since, its findings are those the server would give.
    Document &doc = m_documents[file];
    if (doc.told && doc.text == text && doc.findings && doc.findingsAt == m_changes) {
        QTimer::singleShot(0, this, [answer, report = *doc.findings] { answer(report); });
        return;
    }
    if (!doc.told || doc.text != text) {
        doc.text = text;
        tellDocument(file, doc);
    }
    const int id = request("textDocument/diagnostic", diagnosticParams(uriOf(file)));
    Pending pending{{file, doc.version, m_changes}, std::move(answer), new QTimer(this)};
    pending.deadline->setSingleShot(true);
    connect(pending.deadline, &QTimer::timeout, this, [this, id] {
        const auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        Pending late = std::move(it->second);
        m_pending.erase(it);
        late.deadline->deleteLater();
        late.answer(std::nullopt);
        // A stopped server is replaced at once; one still at work (a large program) may
        // answer later, and is taken for hung only when it has not done so by kHungMs.
        if (serverStopped(m_process)) {
            core::reportFailure(lcRun, "warm type check",
                                QStringLiteral("the server is stopped, it is ended"));
            died();
            return;
        }
        m_late.insert(id);
        QTimer::singleShot(kHungMs, m_process, [this, id] {
            if (!m_late.contains(id))
                return;
            core::reportFailure(lcRun, "warm type check",
                                QStringLiteral("the server does not answer, it is ended"));
            died();
        });
    });
    pending.deadline->start(timeoutMs);
    m_pending.emplace(id, std::move(pending));
}

void WarmChecker::died()
{
    if (!m_process)
        return;
    ++m_deaths;
    m_sinceDeath.start();
    stopServer(m_process);
    m_process = nullptr;
    m_buffer.clear();
    m_ready = false;
    m_seen.clear();
    m_late.clear();
    m_background.clear();
    m_outbox.clear();
    // The learner's documents are told to the next server; those of a check are gone.
    for (auto doc = m_documents.begin(); doc != m_documents.end();) {
        doc->told = false;
        doc->findings.reset();
        doc = doc->held ? std::next(doc) : m_documents.erase(doc);
    }
    answerAll(std::nullopt);
}

void WarmChecker::answerAll(std::optional<QByteArray> report)
{
    std::map<int, Pending> pending;
    pending.swap(m_pending);
    for (auto &[id, p] : pending) {
        delete p.deadline;
        p.answer(report);
    }
}

} // namespace kelva::run
