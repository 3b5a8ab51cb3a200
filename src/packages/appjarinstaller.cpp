/*
 * Installs appJar as a chain of asynchronous steps, each started by the end of the one before.
 * start() probes the index; a good answer leads to the version lookup and a pip run for that
 * version, any other to a pip run on the shipped archive. Both runs end in pipEnded(), and a
 * successful one is followed by a fresh import check. Every branch closes through fail() or
 * succeed() into end(), which stores the outcome and announces it. Nothing blocks, so the caller
 * needs a running event loop and must keep the object alive until finished().
 */
#include "packages/appjarinstaller.h"

#include "core/report.h"
#include "packages/packageindex.h"
#include "packages/pipfailure.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kelva::packages {

namespace {

const char *const Failed = "appJar paketi kurulamadı.";
const char *const BrowserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:78.0) Gecko/20100101 Firefox/78.0";

// Compares the whole URL, so another scheme, host or path counts as a different index and makes
// setAppjarVersion() name it to pip.
bool isPublicIndex(const QUrl &base)
{
    return base == QUrl(QStringLiteral("https://pypi.org"));
}

} // namespace

AppJarInstaller::AppJarInstaller(Settings settings, QObject *parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_network(new QNetworkAccessManager(this))
{
    // School networks often need the system's proxy; redirects are followed within https.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

// A pip run under way is killed with the installer (it is the run's owner).
AppJarInstaller::~AppJarInstaller() = default;

QString AppJarInstaller::archivePath(const QString &homeDir)
{
    // Plain concatenation, so homeDir must already end in "/": "/opt/kelva/" gives
    // "/opt/kelva/Data/packages/appJar-0.94.0.tar.gz".
    return homeDir + QStringLiteral("Data/packages/appJar-0.94.0.tar.gz");
}

void AppJarInstaller::start()
{
    connectedToInternet();
}

// Starts a GET and returns at once. On a time-out abort() makes the reply finish with an error, so
// the callers handle it in the same slot as a network failure. The caller connects to finished()
// and disposes of the reply.
QNetworkReply *AppJarInstaller::get(const QUrl &url, int timeoutMs, bool browserAgent)
{
    QNetworkRequest request(url);
    if (browserAgent)
        request.setHeader(QNetworkRequest::UserAgentHeader, QLatin1String(BrowserAgent));
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = m_network->get(request);
    // The transfer time-out covers silence; this one the whole request.
    QTimer::singleShot(timeoutMs, reply, [reply] {
        // The reply is also the timer's context object, so a reply deleted earlier takes this
        // callback with it. One that has finished but still exists is left alone.
        if (reply->isRunning())
            reply->abort();
    });
    return reply;
}

void AppJarInstaller::connectedToInternet()
{
    QUrl root = m_settings.indexBase;
    // An empty path becomes "/", and a base with a path of its own keeps it: "/mirror" becomes
    // "/mirror/".
    root.setPath(root.path() + QLatin1Char('/'));
    QNetworkReply *reply = get(root, m_settings.timeouts.probeMs, false);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The reply is still emitting its signal here, so it is handed to the event loop for
        // deletion rather than deleted directly. It stays readable until this slot returns.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Without an HTTP answer the status attribute is empty and converts to 0, hence the lower
        // bound. A 200 counts as online, a 404 or a time-out as offline.
        const bool online = reply->error() == QNetworkReply::NoError && status > 0 && status < 400;
        if (online)
            setAppjarVersion();
        else
            offlineInstall();
    });
}

// A failure in this step ends the installation. The shipped archive is used only when the probe
// itself failed.
void AppJarInstaller::setAppjarVersion()
{
    QUrl url = m_settings.indexBase;
    url.setPath(url.path() + QStringLiteral("/pypi/appJar/json"));
    QNetworkReply *reply = get(url, m_settings.timeouts.lookupMs, true);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A failed request, broken JSON or a missing key all fall through to an undefined value,
        // because each lookup on an empty object gives another empty one. The single isString()
        // test below therefore covers them all.
        const QJsonDocument answer = reply->error() == QNetworkReply::NoError
                                         ? QJsonDocument::fromJson(reply->readAll())
                                         : QJsonDocument();
        const QJsonValue found = answer.object()
                                     .value(QStringLiteral("info"))
                                     .toObject()
                                     .value(QStringLiteral("version"));
        // The text comes from the network and becomes part of a pip argument, so it must pass the
        // version test before it is stored or used.
        if (!found.isString() || !isPlainVersion(found.toString())) {
            fail(QStringLiteral("Paket dizininden geçerli bir sürüm bilgisi alınamadı."));
            return;
        }
        version = found.toString();
        // With version "0.94.0" the requirement reads appJar==0.94.0. It is one list element, so
        // no quoting is needed.
        QStringList arguments{QStringLiteral("-m"), QStringLiteral("pip"),
                              QStringLiteral("install"), QStringLiteral("appJar==") + version,
                              QStringLiteral("--disable-pip-version-check")};
        // pip asks the same index as the version lookup did.
        if (!isPublicIndex(m_settings.indexBase))
            arguments << QStringLiteral("--index-url")
                      << m_settings.indexBase.toString() + QStringLiteral("/simple/");
        runPip(arguments);
    });
}

void AppJarInstaller::offlineInstall()
{
    const QString archive = archivePath(m_settings.homeDir);
    // Also refuses a folder of that name. Checking first gives the learner advice that fits,
    // instead of pip's message about a missing file.
    if (!QFileInfo(archive).isFile()) {
        fail(QStringLiteral("Çevrimdışı kurulum dosyası bulunamadı. İnternete bağlanıp Kelva'yı "
                            "yeniden başlatın ya da appJar paketini Paket Yöneticisi ile kurun."),
             QStringLiteral("no offline archive at ") + archive);
        return;
    }
    // With --no-index pip looks at no package index, so it does not wait for a network that the
    // probe has just found missing.
    runPip({QStringLiteral("-m"), QStringLiteral("pip"), QStringLiteral("install"),
            QStringLiteral("--no-index"), QStringLiteral("--disable-pip-version-check"), archive});
}

void AppJarInstaller::runPip(const QStringList &arguments)
{
    // Recorded before the start, so pipArguments() also tells what was tried when the interpreter
    // could not be started.
    m_pipArguments = arguments;
    core::ProcessRequest request;
    request.program = m_settings.python;
    request.arguments = arguments;
    // Only the error text is read afterwards, in pipEnded(), and keepBytes bounds how much of it
    // stays in memory during a long run.
    request.discardOutput = true;
    request.keepBytes = 16384;
    request.timeoutMs = m_settings.timeouts.pipMs;
    core::ChildProcess::start(std::move(request), this,
                              [this](const core::ProcessResult &r) { pipEnded(r); });
}

// The order of the tests matters: an exit code means something only for a process that started and
// was not stopped by the time limit.
void AppJarInstaller::pipEnded(const core::ProcessResult &result)
{
    if (!result.started) {
        fail(QStringLiteral("Seçili Python yorumlayıcısı başlatılamadı. Ayarlar penceresinden "
                            "yorumlayıcının doğru seçildiğini kontrol edin."),
             m_settings.python + QStringLiteral(" could not be started"));
        return;
    }
    if (result.timedOut) {
        fail(QStringLiteral("Kurulum zaman aşımına uğradı."));
        return;
    }
    if (result.succeeded()) {
        // Exit status 0 only says that pip was content. Whether the package can be used is decided
        // by importing it.
        recheck();
        return;
    }
    // pip's own words go to the printed line; the learner reads why in Turkish.
    const PipFailure failure = readPipFailure(result.errText());
    // The exit code stands in when pip left no usable last line, so the printed report is never
    // empty.
    fail(failure.sentence(), failure.lastLine.isEmpty()
                                 ? QStringLiteral("pip ended with code %1").arg(result.exitCode)
                                 : failure.lastLine);
}

void AppJarInstaller::recheck()
{
    // The check starts its process in the constructor but reports from the event loop, so
    // connecting on the next line is early enough.
    m_recheck = std::make_unique<ImportCheck>(m_settings.python);
    connect(m_recheck.get(), &ImportCheck::done, this, [this](const ImportOutcome &outcome) {
        if (outcome.result == ImportOutcome::Present) {
            succeed();
            return;
        }
        // Reached for an import that failed as well as for a check that could not run or took too
        // long. A last line such as "No module named 'tkinter'" adds the hint about the missing
        // module.
        QString reason = QStringLiteral("Paket kuruldu ama Python onu içe aktaramıyor.");
        if (outcome.lastErrorLine.contains(QLatin1String("tkinter")))
            reason += QStringLiteral("<br>appJar için Python'un tkinter modülü gerekli "
                                     "(Debian'da python3-tk paketi).");
        fail(reason, outcome.lastErrorLine);
    });
    // The check already runs under the process-wide limit. This one applies the installer's own
    // setting too, and the shorter of the two wins.
    m_recheck->limit(m_settings.timeouts.checkMs);
}

void AppJarInstaller::fail(const QString &reason, const QString &detail)
{
    if (!detail.isEmpty()) {
        core::reportFailure(lcStartPage, QStringLiteral("appJar install failed: ") + detail);
    }
    end({false, QString::fromUtf8(Failed) + QStringLiteral("<br>") + reason});
}

void AppJarInstaller::succeed()
{
    end({true, QStringLiteral("appJar paketi kuruldu.")});
}

void AppJarInstaller::end(InstallOutcome outcome)
{
    // The first outcome stands; a later call changes nothing and sends no second signal.
    if (m_finished)
        return;
    m_finished = true;
    // Flag and outcome are both set before the signal, so a slot can read isFinished() and
    // outcome() directly.
    m_outcome = std::move(outcome);
    emit finished();
}

} // namespace kelva::packages
