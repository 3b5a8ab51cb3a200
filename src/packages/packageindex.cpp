/*
 * Decides which package index is asked and which version texts may reach pip. packageIndexBase()
 * reads the configured text, has isAcceptableIndexUrl() judge it and returns either that address,
 * cleaned, or the public one with the refused text beside it. Nothing is cached, so a changed
 * setting counts from the next call.
 */
#include "packages/packageindex.h"

#include "config/settings.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <exception>

namespace kelva::packages {

namespace {

const char *const PublicIndex = "https://pypi.org";

QString configuredIndex(const config::Settings &settings)
{
    const QString fromEnvironment = qEnvironmentVariable("KELVA_PACKAGE_INDEX");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    try {
        return settings.text(config::keys::packageIndex);
    } catch (const std::exception &) {
        return {}; // no such setting: the public index
    }
}

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool isAcceptableIndexUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https")
           || (scheme == QLatin1String("http") && isLoopback(url.host()));
}

IndexBase packageIndexBase(const config::Settings &settings)
{
    const QString text = configuredIndex(settings).trimmed();
    if (text.isEmpty())
        return {QUrl(QLatin1String(PublicIndex)), QString()};
    QUrl url(text, QUrl::StrictMode);
    if (!isAcceptableIndexUrl(url))
        return {QUrl(QLatin1String(PublicIndex)), text};
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return {url, QString()};
}

QString refusedIndexLine(const QString &refused)
{
    return QStringLiteral("package index ignored (https or a loopback http address only): ")
           + refused;
}

bool isPlainVersion(const QString &version)
{
    // Anchored at both ends: "1.0rc1" passes, while an empty text, "1.0+local" and "1.0 --pre" do
    // not.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]+(\\.[0-9]+)*((a|b|rc)[0-9]+)?(\\.post[0-9]+)?(\\.dev[0-9]+)?")));
    return pattern.match(version).hasMatch();
}

} // namespace kelva::packages
