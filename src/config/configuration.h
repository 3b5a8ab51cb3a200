#pragma once

#include "config/configerror.h"
#include "config/inidocument.h"

#include <QString>

namespace kelva::config {

// No settings file is longer: a longer one is read as damaged.
constexpr qint64 MaxSettingsBytes = 1024 * 1024;

// The settings store over Config/kelva.ini in the program folder.
//
// The program reads its settings through the one Settings service (config/settings.h),
// whose typed getters give each key one answer; the string getters here serve that
// library alone (the start-up detection among it). A store is made by the service for a
// change (edit()) or read from the disk strictly (fromDisk()) for the start-up detection
// and for writers beside the service. Getters answer from the copy and throw
// ConfigError when the section or key is missing. Every setter re-reads
// the file, sets its one key both there and in this copy, and replaces the file
// atomically, so a value stored by another instance in the meantime is kept.
//
// Needs only QtCore: usable before QApplication exists and on worker threads (an
// instance belongs to the thread that built it).
class Configuration
{
public:
    // The instance's copy of the file (the recent-files store reads it directly).
    IniDocument config;

    static QString getHomeDir();                   // the program folder, ending in "/"
    static QString getDir();                       // the settings file's path
    static QString checkPath(const QString &path); // every "\" turned into "/"

    // Sets a key of an existing section and rewrites the file. The value is taken
    // literally: "%%" stays an escape. Throws ConfigError (MissingSection, BadValue, Write).
    void updateConfig(const QString &selector, const QString &param, const QString &value);
    QString getParam(const QString &selector, const QString &param) const;
    bool getShell() const; // true exactly for the label "windows"
    // Every default setting: the shipped Config/kelva.dist.ini as the program was built
    // with it, in its written order; touches neither file nor copy.
    static IniDocument setStandard();

    // Doubles every "%" so that an outside value (a path, a font name) reads back as is.
    static QString escapePercent(const QString &value);

    QString getSystem() const;
    QString getTab() const;
    QString getFontSize() const;
    int getEditorFontSize() const;      // throws ConfigError(NumberFormat)
    int getHistoryMenuFontSize() const; // throws ConfigError(NumberFormat)
    QString getLogEnabled() const;
    QString getLogFolder() const;
    QString getExamLogEnabled() const;
    QString getExamLogFolder() const;
    QString getChatbotStatusEnabled() const;
    QString getCodeFont() const;
    QString getEditorFont() const;
    QString getHistoryMenuFont() const;
    QString getServerAddress() const;
    QString getDurationExamsRefresh() const;
    QString getReleaseInfo() const;
    QString getAutoCloseOnK() const;
    QString getStatusBarOnK() const;
    QString getInstalledPythonsVersions() const;
    QString getInstalledPythonsExes() const;
    QString getSelectedPythonVersion() const;
    QString getSelectedPythonExe() const;
    QString getAutoSelectState() const;

    QString getRun(const QString &system) const;
    QString getTerminal(const QString &system) const;
    QString getInterpreter(const QString &system) const;
    QString getHtmlChatbotPath(const QString &param) const;
    QString getHtmlExamPath(const QString &param) const;
    QString getDataDirPath(const QString &param) const;
    QString getJsonPath(const QString &param) const;
    QString getTreeMenuPath(const QString &param) const;
    QString getHtmlHelpPath(const QString &param) const;
    QString getLicenseFiles(const QString &param) const;

    // Setters of outside values: the text is stored so that it reads back unchanged
    // (a "%" in a font name or path is doubled on the way in).
    void setCodeFont(const QString &font);
    void setEditorFont(const QString &font);
    void setSystem(const QString &system);
    void setInstalledPythonsVersions(const QString &param);
    void setInstalledPythonsExes(const QString &param);
    void setSelectedPythonVersion(const QString &param);
    void setSelectedPythonExe(const QString &param);
    void setAutoSelectState(const QString &param);

    // Writes a whole document as the settings file, atomically, creating the Config
    // folder when needed. Throws ConfigError(Write) naming the path.
    static void writeFile(const IniDocument &doc);
    // Reads the settings file strictly. Returns false when it does not exist or cannot
    // be opened; throws ConfigError(Parse) when it breaks the reading rules or is longer
    // than MaxSettingsBytes.
    static bool readFile(IniDocument *doc);

    // The file as it stands now, read strictly and past any service's copy, for the
    // start-up detection, which runs before the service exists and must see a broken file.
    // A missing or unopenable file gives an empty store; a file that breaks the reading
    // rules throws ConfigError(Parse).
    static Configuration fromDisk();

private:
    friend class Settings;
    // A store over a copy already read; touches no file until a setter writes.
    explicit Configuration(IniDocument doc);

    int toInt(const QString &section, const QString &key) const;
};

} // namespace kelva::config
