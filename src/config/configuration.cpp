#include "config/configuration.h"

#include "config/fileidentity.h"
#include "core/programdir.h"
#include "core/pystr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <mutex>
#include <optional>
#include <utility>

namespace kelva::config {

namespace {

QString programFolder()
{
    QString dir = Configuration::checkPath(QString::fromStdString(core::programDir()));
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return dir;
}

// The shipped settings file, Config/kelva.dist.ini, as it was when the program was built.
const char kShipped[] = {
#include "shippedsettings.inc"
};

// Reading a file strips blanks around values, so a value this instance holds as " 3"
// comes back as "3". Where the file still holds what this copy holds, this copy's
// spelling is kept, and the written bytes stay what a write of the copy would give.
void keepOwnSpelling(IniDocument *onDisk, const IniDocument &own)
{
    for (const QString &name : onDisk->sectionNames()) {
        IniSection *disk = onDisk->section(name);
        const IniSection *mine = own.section(name);
        if (!mine)
            continue;
        for (const QString &key : disk->keys()) {
            const QString ours = mine->raw(key);
            if (mine->contains(key) && ours != disk->raw(key)
                && core::pystr::strip(ours) == disk->raw(key))
                disk->setRaw(key, ours);
        }
    }
}

} // namespace

Configuration::Configuration(IniDocument doc)
    : config(std::move(doc))
{}

QString Configuration::getHomeDir()
{
    return programFolder() + '/';
}

QString Configuration::getDir()
{
    return programFolder() + QStringLiteral("/Config/kelva.ini");
}

QString Configuration::checkPath(const QString &path)
{
    QString out = path;
    return out.replace('\\', '/');
}

namespace {

// The last parse of the settings file, shared by every instance of the process. An
// instance still gets its own copy (values are implicitly shared, so copying is cheap);
// the file is parsed again only when what stat() tells of it changes.
struct ParsedFile
{
    std::mutex lock;
    std::optional<FileIdentity> identity;
    IniDocument doc;
};

ParsedFile &lastParse()
{
    static ParsedFile parsed;
    return parsed;
}

bool recentlyChanged(const FileIdentity &id)
{
    return secondsNow() - id.lastChange() < kSettleSeconds;
}

} // namespace

bool Configuration::readFile(IniDocument *doc)
{
    const QString path = getDir();
    const QByteArray encoded = QFile::encodeName(path);
    const std::optional<FileIdentity> before = FileIdentity::of(encoded);
    ParsedFile &parsed = lastParse();
    if (before && !recentlyChanged(*before)) {
        const std::lock_guard<std::mutex> hold(parsed.lock);
        if (parsed.identity && *parsed.identity == *before) {
            *doc = parsed.doc;
            return true;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(MaxSettingsBytes + 1);
    if (bytes.size() > MaxSettingsBytes)
        throw ConfigError(
            ConfigError::Kind::Parse,
            QStringLiteral("settings file larger than %1 bytes").arg(MaxSettingsBytes));
    *doc = IniDocument::parseUtf8(bytes);
    // Kept only when the file did not change while it was read.
    if (before && FileIdentity::of(encoded) == before) {
        const std::lock_guard<std::mutex> hold(parsed.lock);
        parsed.identity = before;
        parsed.doc = *doc;
    }
    return true;
}

Configuration Configuration::fromDisk()
{
    IniDocument doc;
    readFile(&doc);
    return Configuration(std::move(doc));
}

void Configuration::writeFile(const IniDocument &doc)
{
    const QString path = getDir();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray bytes = doc.toUtf8();
    // Unbuffered, so that a short write shows in write()'s result: a buffered QSaveFile
    // can commit a truncated file when the last flush comes up short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size() || !file.commit())
        throw ConfigError(ConfigError::Kind::Write,
                          QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    ParsedFile &parsed = lastParse();
    const std::lock_guard<std::mutex> hold(parsed.lock);
    parsed.identity.reset();
}

void Configuration::updateConfig(const QString &selector, const QString &param,
                                 const QString &value)
{
    // Checks against this copy first, so a missing section or a bad value fails before
    // the file is touched.
    config.set(selector, param, value); // kept in the copy even when the write fails

    // Another instance may have written since this one was built: start from what the
    // file holds now and change only this one key.
    IniDocument onDisk;
    if (readFile(&onDisk)) {
        keepOwnSpelling(&onDisk, config);
        onDisk.set(selector, param, value);
        writeFile(onDisk);
    } else {
        writeFile(config);
    }
}

QString Configuration::getParam(const QString &selector, const QString &param) const
{
    return config.get(selector, param);
}

bool Configuration::getShell() const
{
    return getSystem() == QLatin1String("windows");
}

IniDocument Configuration::setStandard()
{
    // One table for the defaults: the shipped file itself, so that a start without it
    // (or with a damaged one) gets the same settings, down to the byte.
    static const IniDocument standard = IniDocument::parseUtf8(
        QByteArray::fromRawData(kShipped, static_cast<int>(sizeof kShipped)));
    return standard;
}

QString Configuration::escapePercent(const QString &value)
{
    QString out = value;
    return out.replace('%', QLatin1String("%%"));
}

int Configuration::toInt(const QString &section, const QString &key) const
{
    // Python's int(): surrounding white space, a sign and "_" between digits are fine.
    const QString text = core::pystr::strip(config.get(section, key));
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+(_[0-9]+)*$"));
    bool ok = whole.match(text).hasMatch();
    const int n = ok ? QString(text).remove('_').toInt(&ok) : 0;
    if (!ok)
        throw ConfigError(ConfigError::Kind::NumberFormat,
                          QStringLiteral("invalid literal for int() with base 10: '%1'").arg(text));
    return n;
}

QString Configuration::getSystem() const
{
    return config.get("System", "system");
}
QString Configuration::getTab() const
{
    return config.get("Tab", "tab");
}
QString Configuration::getFontSize() const
{
    return config.get("Size", "size");
}
int Configuration::getEditorFontSize() const
{
    return toInt("Size", "editorsize");
}
int Configuration::getHistoryMenuFontSize() const
{
    return toInt("Size", "historymenusize");
}
QString Configuration::getLogEnabled() const
{
    return config.get("Logging", "logging");
}
QString Configuration::getLogFolder() const
{
    return config.get("Logging", "Log_folder");
}
QString Configuration::getExamLogEnabled() const
{
    return config.get("ExamLogging", "examLogging");
}
QString Configuration::getExamLogFolder() const
{
    return config.get("ExamLogging", "ExamLog_folder");
}
QString Configuration::getChatbotStatusEnabled() const
{
    return config.get("ChatbotStatus", "chatbotStatus");
}
QString Configuration::getCodeFont() const
{
    return config.get("Font", "code_font");
}
QString Configuration::getEditorFont() const
{
    return config.get("Font", "editor_font");
}
QString Configuration::getHistoryMenuFont() const
{
    return config.get("Font", "editor_font");
}
QString Configuration::getServerAddress() const
{
    return config.get("ServerAddress", "server_address");
}
QString Configuration::getDurationExamsRefresh() const
{
    return config.get("DurationExamsRefresh", "duration_exams_refresh");
}
QString Configuration::getReleaseInfo() const
{
    return config.get("releaseInfo", "release");
}
QString Configuration::getAutoCloseOnK() const
{
    return config.get("OnK", "autoclose");
}
QString Configuration::getStatusBarOnK() const
{
    return config.get("OnK", "statusbar");
}
QString Configuration::getInstalledPythonsVersions() const
{
    return config.get("System", "installed_pythons_versions");
}
QString Configuration::getInstalledPythonsExes() const
{
    return config.get("System", "installed_pythons_exes");
}
QString Configuration::getSelectedPythonVersion() const
{
    return config.get("System", "selected_python_version");
}
QString Configuration::getSelectedPythonExe() const
{
    return config.get("System", "selected_python_exe");
}
QString Configuration::getAutoSelectState() const
{
    return config.get("System", "automatic_selection");
}

QString Configuration::getRun(const QString &system) const
{
    return config.get("Run", system);
}
QString Configuration::getTerminal(const QString &system) const
{
    return config.get("Terminal", system);
}
QString Configuration::getInterpreter(const QString &system) const
{
    return config.get("Interpreter", system);
}
QString Configuration::getHtmlChatbotPath(const QString &param) const
{
    return config.get("HtmlChatbot", param);
}
QString Configuration::getHtmlExamPath(const QString &param) const
{
    return config.get("HtmlExam", param);
}
QString Configuration::getDataDirPath(const QString &param) const
{
    return config.get("Data", param);
}
QString Configuration::getJsonPath(const QString &param) const
{
    return config.get("JsonFiles", param);
}
QString Configuration::getTreeMenuPath(const QString &param) const
{
    return config.get("TreeMenuFiles", param);
}
QString Configuration::getHtmlHelpPath(const QString &param) const
{
    return config.get("HtmlHelpFiles", param);
}
QString Configuration::getLicenseFiles(const QString &param) const
{
    return config.get("LicenseFiles", param);
}

void Configuration::setCodeFont(const QString &font)
{
    updateConfig("Font", "code_font", escapePercent(font));
}
void Configuration::setEditorFont(const QString &font)
{
    updateConfig("Font", "editor_font", escapePercent(font));
}
void Configuration::setSystem(const QString &system)
{
    updateConfig("System", "system", escapePercent(system));
}
void Configuration::setInstalledPythonsVersions(const QString &param)
{
    updateConfig("System", "installed_pythons_versions", escapePercent(param));
}
void Configuration::setInstalledPythonsExes(const QString &param)
{
    updateConfig("System", "installed_pythons_exes", escapePercent(param));
}
void Configuration::setSelectedPythonVersion(const QString &param)
{
    updateConfig("System", "selected_python_version", escapePercent(param));
}
void Configuration::setSelectedPythonExe(const QString &param)
{
    updateConfig("System", "selected_python_exe", escapePercent(param));
}
void Configuration::setAutoSelectState(const QString &param)
{
    updateConfig("System", "automatic_selection", escapePercent(param));
}

} // namespace kelva::config
