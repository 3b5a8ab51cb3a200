#include "config/detectos.h"

#include "config/settings.h"
#include "config/startup.h"
#include "core/process.h"
#include "core/pystr.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kelva::config {

namespace {

struct KeyRef
{
    const char *section;
    const char *key;
};

// Keys that the getters read but that have no default value.
const KeyRef kNoDefault[] = {
    {"Size", "historymenusize"},
    {"Data", "data_directory"},
    {"ServerAddress", "server_address"},
    {"DurationExamsRefresh", "duration_exams_refresh"},
    {"releaseInfo", "release"},
};

QString labelFromMenuPrefix(const QString &prefix)
{
    const QString v = prefix.toLower();
    if (v == QLatin1String("xterm-"))
        return QStringLiteral("xterm");
    if (v == QLatin1String("gnome-"))
        return QStringLiteral("gnome");
    if (v == QLatin1String("mate-"))
        return QStringLiteral("mate");
    if (v == QLatin1String("kde-"))
        return QStringLiteral("kde");
    if (v == QLatin1String("xfce-"))
        return QStringLiteral("pardus");
    return QString();
}

QString labelFromDesktopName(const QString &name)
{
    const QString v = name.trimmed().toLower();
    if (v.startsWith(QLatin1String("mate")))
        return QStringLiteral("mate");
    if (v.startsWith(QLatin1String("xfce")))
        return QStringLiteral("pardus");
    if (v.startsWith(QLatin1String("gnome")))
        return QStringLiteral("gnome");
    if (v.startsWith(QLatin1String("kde")) || v.startsWith(QLatin1String("plasma")))
        return QStringLiteral("kde");
    return QString();
}

bool readDocument(const QString &path, IniDocument *doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        *doc = IniDocument::parseUtf8(file.readAll());
        return true;
    } catch (const ConfigError &) {
        return false;
    }
}

} // namespace

QString detectos::osEnvironment()
{
    if (qEnvironmentVariableIsSet("XDG_MENU_PREFIX")) {
        const QString label = labelFromMenuPrefix(qEnvironmentVariable("XDG_MENU_PREFIX"));
        if (!label.isEmpty())
            return label;
    }
    // An unknown or missing menu prefix (a plain X session, another desktop, a CI
    // display) must still give a label the command tables know.
    QStringList names = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':');
    names << qEnvironmentVariable("DESKTOP_SESSION");
    for (const QString &name : names) {
        const QString label = labelFromDesktopName(name);
        if (!label.isEmpty())
            return label;
    }
    return QStringLiteral("xterm");
}

QString detectos::getVersionFromString(const QString &str)
{
    static const QRegularExpression version(QStringLiteral("[2-3]+(?:\\.\\d+)+"));
    return version.match(str).captured(0);
}

std::pair<QString, QString> detectos::findPythonVersion()
{
    c = std::make_unique<Configuration>(Settings::fromDisk());

    // No "which" on the machine simply means nothing is found.
    const core::ProcessResult which =
        core::runProcess(QStringLiteral("which"), {QStringLiteral("python3")}, processTimeoutMs);
    QString out = which.started && !which.timedOut ? which.outText() : QString();
    out = core::pystr::strip(out.replace('\n', ';'));

    QStringList versions;
    QStringList paths;
    for (const QString &candidate : out.split(';')) {
        if (candidate.isEmpty())
            continue;
        const core::ProcessResult run =
            core::runProcess(candidate, {QStringLiteral("-V")}, processTimeoutMs);
        if (!run.succeeded())
            continue;
        // Older interpreters print their version on the error output.
        QString v = getVersionFromString(run.outText());
        if (v.isEmpty())
            v = getVersionFromString(run.errText());
        if (v.isEmpty())
            continue;
        versions << v;
        paths << candidate;
    }
    return {versions.join(';'), paths.join(';')};
}

void detectos::writeIni()
{
    c = std::make_unique<Configuration>(Settings::fromDisk());
    systemName = osEnvironment();
    std::tie(installed_pythons_versions, installed_python_exes) = findPythonVersion();

    bool unreadableRecord = false;
    try {
        if (c->getSystem() == systemName
            && c->getInstalledPythonsVersions() == installed_pythons_versions
            && c->getInstalledPythonsExes() == installed_python_exes)
            return;
    } catch (const ConfigError &) {
        unreadableRecord = true;
    }

    if (unreadableRecord && c->config.isEmpty()) {
        standartWrite(); // first start: no file (or an empty one)
        return;
    }
    try {
        if (unreadableRecord)
            repairSystem();
        else
            updateSystem();
    } catch (const ConfigError &) {
        try {
            standartWrite();
        } catch (const ConfigError &) {
            standartWrite();
        }
    }
}

void detectos::updateSystem()
{
    const QString system = QStringLiteral("System");
    c->updateConfig(system, QStringLiteral("system"), Configuration::escapePercent(systemName));
    c->updateConfig(system, QStringLiteral("installed_pythons_versions"),
                    Configuration::escapePercent(installed_pythons_versions));
    c->updateConfig(system, QStringLiteral("installed_pythons_exes"),
                    Configuration::escapePercent(installed_python_exes));
    c->updateConfig(system, QStringLiteral("selected_python_version"), QStringLiteral(" 3"));
    c->updateConfig(system, QStringLiteral("selected_python_exe"), QStringLiteral("python3"));
}

// A readable file with a damaged System section keeps every other setting: the section
// is created when it is missing, and its keys are written as on any change.
void detectos::repairSystem()
{
    const QString system = QStringLiteral("System");
    if (!c->config.hasSection(system)) {
        IniDocument onDisk;
        if (!Configuration::readFile(&onDisk))
            onDisk = c->config;
        onDisk.addSection(system);
        Configuration::writeFile(onDisk);
        c = std::make_unique<Configuration>(Settings::fromDisk());
    }
    updateSystem();
    if (!c->config.section(system)->contains(QStringLiteral("automatic_selection")))
        c->updateConfig(system, QStringLiteral("automatic_selection"), QStringLiteral("True"));
}

void detectos::standartWrite()
{
    // The shipped settings (or the built-in defaults) with every key of the old file that
    // can still be read: a failed comparison or write must not cost the learner their
    // fonts and switches, nor the Run templates that capture errors.
    IniDocument old;
    const bool haveOld = readDocument(Configuration::getDir(), &old);
    IniDocument doc = mergeSettings(pristineSettings(), haveOld ? old : IniDocument());
    const QString system = QStringLiteral("System");
    doc.addSection(system);
    doc.set(system, QStringLiteral("system"), Configuration::escapePercent(systemName));
    doc.set(system, QStringLiteral("installed_pythons_versions"),
            Configuration::escapePercent(installed_pythons_versions));
    doc.set(system, QStringLiteral("installed_pythons_exes"),
            Configuration::escapePercent(installed_python_exes));

    // The defaults alone cannot run the program: carry the keys without a default over.
    IniDocument shipped;
    const bool haveShipped = readDocument(
        Configuration::getHomeDir() + QStringLiteral("Config/kelva.dist.ini"), &shipped);
    for (const KeyRef &ref : kNoDefault) {
        const QString section = QString::fromLatin1(ref.section);
        const QString key = QString::fromLatin1(ref.key);
        if (doc.section(section) && doc.section(section)->contains(key))
            continue;
        for (const IniDocument *source : {haveOld ? &old : nullptr, haveShipped ? &shipped : nullptr}) {
            const IniSection *sec = source ? source->section(section) : nullptr;
            if (sec && sec->contains(key)) {
                doc.addSection(section);
                doc.section(section)->setRaw(key, sec->raw(key));
                break;
            }
        }
    }
    Configuration::writeFile(doc);
}

} // namespace kelva::config
