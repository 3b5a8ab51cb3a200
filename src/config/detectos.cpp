#include "config/detectos.h"

#include "config/settings.h"
#include "config/startup.h"
#include "core/process.h"
#include "core/pystr.h"

#include <QDir>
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
    {"Size", "historymenusize"},         {"Data", "data_directory"},
    {"ServerAddress", "server_address"}, {"DurationExamsRefresh", "duration_exams_refresh"},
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

// What every update writes as the choice: the interpreter that PATH finds.
const char *const kFoundVersion = " 3";
const char *const kFoundExe = "python3";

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

QString detectos::ownEnvironmentDir()
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = !data.isEmpty() && QDir::isAbsolutePath(data)
                             ? data
                             : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/kelva/python"));
}

QString detectos::ownEnvironmentPython()
{
    return ownEnvironmentDir() + QStringLiteral("/bin/python3");
}

std::pair<QString, QString> detectos::findPythonVersion()
{
    c = std::make_unique<Configuration>(Configuration::fromDisk());

    // No "which" on the machine simply means nothing is found.
    const core::ProcessResult which =
        core::runProcess(QStringLiteral("which"), {QStringLiteral("python3")}, processTimeoutMs);
    QString out = which.started && !which.timedOut ? which.outText() : QString();
    out = core::pystr::strip(out.replace('\n', ';'));

    QStringList versions;
    QStringList paths;
    auto probe = [&](const QString &candidate) {
        const core::ProcessResult run =
            core::runProcess(candidate, {QStringLiteral("-V")}, processTimeoutMs);
        if (!run.succeeded())
            return;
        // Older interpreters print their version on the error output.
        QString v = getVersionFromString(run.outText());
        if (v.isEmpty())
            v = getVersionFromString(run.errText());
        if (v.isEmpty())
            return;
        versions << v;
        paths << candidate;
    };
    for (const QString &candidate : out.split(';')) {
        if (!candidate.isEmpty())
            probe(candidate);
    }
    // Kelva's own environment, unless PATH found it already (an activated environment).
    const QString own = ownEnvironmentPython();
    if (!paths.contains(own) && QFileInfo(own).isExecutable())
        probe(own);
    return {versions.join(';'), paths.join(';')};
}

void detectos::writeIni()
{
    c = std::make_unique<Configuration>(Configuration::fromDisk());
    systemName = osEnvironment();
    std::tie(installed_pythons_versions, installed_python_exes) = findPythonVersion();

    bool unreadableRecord = false;
    bool same = false;
    try {
        same = c->getSystem() == systemName
               && c->getInstalledPythonsVersions() == installed_pythons_versions
               && c->getInstalledPythonsExes() == installed_python_exes;
    } catch (const ConfigError &) {
        unreadableRecord = true;
    }
    if (same) {
        // An empty choice (a file written without one) runs nothing: fill it now.
        if (choiceIsEmptyUnderAutomatic()) {
            const QString system = QStringLiteral("System");
            c->updateConfig(system, QStringLiteral("selected_python_version"),
                            QString::fromLatin1(kFoundVersion));
            c->updateConfig(system, QStringLiteral("selected_python_exe"),
                            QString::fromLatin1(kFoundExe));
        }
        return;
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
    // Kelva's own environment, once the learner's choice ("Ben Seçeceğim", as making it
    // records), stays chosen while it is found: the learner's packages live there.
    const int own = installed_python_exes.split(';').indexOf(ownEnvironmentPython());
    bool keepOwn = false;
    try {
        keepOwn = own >= 0 && c->getAutoSelectState() == QLatin1String("False")
                  && c->getSelectedPythonExe() == ownEnvironmentPython();
    } catch (const ConfigError &) {
        keepOwn = false;
    }
    c->updateConfig(system, QStringLiteral("system"), Configuration::escapePercent(systemName));
    c->updateConfig(system, QStringLiteral("installed_pythons_versions"),
                    Configuration::escapePercent(installed_pythons_versions));
    c->updateConfig(system, QStringLiteral("installed_pythons_exes"),
                    Configuration::escapePercent(installed_python_exes));
    if (keepOwn) {
        c->updateConfig(system, QStringLiteral("selected_python_version"),
                        installed_pythons_versions.split(';').value(own));
        return;
    }
    c->updateConfig(system, QStringLiteral("selected_python_version"),
                    QString::fromLatin1(kFoundVersion));
    c->updateConfig(system, QStringLiteral("selected_python_exe"), QString::fromLatin1(kFoundExe));
}

bool detectos::choiceIsEmptyUnderAutomatic() const
{
    try {
        return c->getAutoSelectState() == QLatin1String("True")
               && c->getSelectedPythonExe().trimmed().isEmpty();
    } catch (const ConfigError &) {
        return false; // a missing key is the mending's, not the choice's
    }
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
        c = std::make_unique<Configuration>(Configuration::fromDisk());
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
    // "Otomatik Seç" (the default) means the found interpreter, from the first start on:
    // the defaults' empty choice would leave every Run without one.
    const IniSection *sys = doc.section(system);
    if (!sys->contains(QStringLiteral("automatic_selection"))
        || doc.get(system, QStringLiteral("automatic_selection")) == QLatin1String("True")) {
        doc.set(system, QStringLiteral("selected_python_version"),
                QString::fromLatin1(kFoundVersion));
        doc.set(system, QStringLiteral("selected_python_exe"), QString::fromLatin1(kFoundExe));
    }

    // The defaults alone cannot run the program: carry the keys without a default over.
    IniDocument shipped;
    const bool haveShipped = readDocument(
        Configuration::getHomeDir() + QStringLiteral("Config/kelva.dist.ini"), &shipped);
    for (const KeyRef &ref : kNoDefault) {
        const QString section = QString::fromLatin1(ref.section);
        const QString key = QString::fromLatin1(ref.key);
        if (doc.section(section) && doc.section(section)->contains(key))
            continue;
        for (const IniDocument *source :
             {haveOld ? &old : nullptr, haveShipped ? &shipped : nullptr}) {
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
