/*
 * Turns the text of a pip run into one cause and one sentence for the learner. readPipFailure()
 * looks for known phrases, the first matching group decides the kind, and sentence() maps that
 * kind to Turkish. removalLeftPackage() is also usable alone, because such a removal ends with
 * code 0 and a caller that looks only at the code would take it for a success.
 */
#include "packages/pipfailure.h"
#include "core/strformat.h"

#include <QStringList>

namespace kelva::packages {

QString lastNonEmptyLine(const QString &text)
{
    // Walks back from the end: "A\nB\n\n" splits into "A", "B" and two empty texts, and "B" is
    // returned. Trimming also takes off the "\r" of Windows line ends.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty())
            return line;
    }
    return {};
}

PipFailure readPipFailure(const QString &output)
{
    // The version list pip prints separates two similar failures: "(from versions: none)" gives
    // NoSuchPackage, while "(from versions: 1.0, 1.1)" passes that test and reaches NoSuchVersion
    // through "Could not find a version that satisfies". Swapping the two groups would turn each
    // unknown package into an unknown version.
    PipFailure failure;
    // Filled for every kind, so a caller can show pip's own words even when the cause is known.
    failure.lastLine = lastNonEmptyLine(output);
    // The order matters: an index that cannot be reached also leaves pip "from versions:
    // none", and a system interpreter is refused before anything is fetched.
    if (core::holdsAny(output, {"externally-managed-environment", "externally managed"}))
        failure.kind = PipFailure::ExternallyManaged;
    else if (core::holdsAny(output,
                            {"NewConnectionError", "Failed to establish a new connection",
                             "Temporary failure in name resolution", "Name or service not known",
                             "Connection refused", "ConnectTimeoutError", "ReadTimeoutError",
                             "Network is unreachable", "ProxyError", "Could not fetch URL",
                             "No route to host", "SSLError"}))
        failure.kind = PipFailure::NoConnection;
    else if (core::holdsAny(output, {"Permission denied", "PermissionError", "[Errno 13]",
                                     "Read-only file system", "[Errno 30]"}))
        failure.kind = PipFailure::NoPermission;
    else if (removalLeftPackage(output))
        failure.kind = PipFailure::OutsideEnvironment;
    // pip fetches what a source package's build needs in a run of its own; what that run
    // misses is not the package the learner asked for, which pip has found.
    else if (output.contains(
                 QLatin1String("to install build dependencies did not run successfully")))
        failure.kind = PipFailure::NoBuildTools;
    else if (core::holdsAny(output,
                            {"(from versions: none)", "404 Client Error", "Not Found for url"}))
        failure.kind = PipFailure::NoSuchPackage;
    else if (core::holdsAny(output, {"No matching distribution found",
                                     "Could not find a version that satisfies"}))
        failure.kind = PipFailure::NoSuchVersion;
    // An empty text or one without a known phrase arrives here with the default kind, Other.
    return failure;
}

bool removalLeftPackage(const QString &output)
{
    return core::holdsAny(output, {"outside environment", "No files were found to uninstall"});
}

QString PipFailure::sentence() const
{
    // The switch has no default label, so a compiler that warns about unhandled enumerators can
    // point at a new Kind that still lacks a sentence.
    switch (kind) {
    case ExternallyManaged:
        return QStringLiteral("Seçili Python yorumlayıcısı işletim sistemi tarafından yönetildiği "
                              "için ona paket kurulamıyor. Ayarlar penceresinden başka bir Python "
                              "yorumlayıcısı (örneğin bir sanal ortamın yorumlayıcısını) seçip "
                              "tekrar deneyin.");
    case NoSuchPackage:
        return QStringLiteral("Paket dizininde bu adla bir paket bulunamadı. Paketin adını "
                              "kontrol edip tekrar deneyin.");
    case NoSuchVersion:
        return QStringLiteral("Paketin seçilen sürümü bulunamadı ya da kullandığınız Python "
                              "sürümüyle uyumlu değil. Başka bir sürüm seçip tekrar deneyin.");
    case NoConnection:
        return QStringLiteral("Paket dizinine bağlanılamadı. İnternet bağlantınızı kontrol edip "
                              "tekrar deneyin.");
    case NoPermission:
        return QStringLiteral("Python'un paket klasörüne yazma izniniz yok. Ayarlar penceresinden "
                              "başka bir Python yorumlayıcısı seçin ya da sistem yöneticinize "
                              "başvurun.");
    case NoBuildTools:
        return QStringLiteral("Paket bulundu, ancak kurulması için gereken yardımcı paketler paket "
                              "dizininden alınamadı. Paket dizinini yöneten kişiye ya da "
                              "öğretmeninize başvurun.");
    case OutsideEnvironment:
        return QStringLiteral("Bu paket seçili Python ortamına değil, işletim sisteminin kendi "
                              "Python paketlerine kurulu; buradan kaldırılamaz.");
    // Leaves the switch for the general sentence below; lastLine carries the detail.
    case Other: break;
    }
    return QStringLiteral("pip işlemi bir hatayla sonlandı.");
}

} // namespace kelva::packages
