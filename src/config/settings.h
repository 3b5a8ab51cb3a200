#pragma once

#include "config/configerror.h"
#include "config/fileidentity.h"
#include "config/inidocument.h"

#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace kelva::config {

class Configuration;

// One setting read through a typed getter: where it lives and the one value it takes
// when the file does not have it. `fallback` is null for a key without a default.
struct Key
{
    const char *section;
    const char *name;
    const char *fallback;
};

// The keys read through the typed getters, each with its one default.
namespace keys {
inline constexpr Key logging{"Logging", "logging", "True"};
inline constexpr Key examLogging{"ExamLogging", "examLogging", "True"};
inline constexpr Key chatbotStatus{"ChatbotStatus", "chatbotStatus", "True"};
inline constexpr Key autoClose{"OnK", "autoclose", "True"};
inline constexpr Key statusBar{"OnK", "statusbar", "True"};
inline constexpr Key automaticSelection{"System", "automatic_selection", "True"};
inline constexpr Key tab{"Tab", "tab", "6"};
inline constexpr Key fontSize{"Size", "size", "16"};
inline constexpr Key editorFontSize{"Size", "editorsize", "10"};
inline constexpr Key historyMenuFontSize{"Size", "historymenusize", nullptr};
inline constexpr Key examsRefresh{"DurationExamsRefresh", "duration_exams_refresh", nullptr};
inline constexpr Key system{"System", "system", ""};
inline constexpr Key selectedPythonExe{"System", "selected_python_exe", ""};
inline constexpr Key selectedPythonVersion{"System", "selected_python_version", ""};
inline constexpr Key installedPythonsExes{"System", "installed_pythons_exes", ""};
inline constexpr Key installedPythonsVersions{"System", "installed_pythons_versions", ""};
inline constexpr Key codeFont{"Font", "code_font", "Consolas"};
inline constexpr Key editorFont{"Font", "editor_font", "Segoe UI"};
inline constexpr Key logFolder{"Logging", "log_folder", "Log"};
inline constexpr Key examLogFolder{"ExamLogging", "ExamLog_folder", "Log"};
inline constexpr Key recentJson{"JsonFiles", "recentjson", "Data/recents.json"};
inline constexpr Key helpFolder{"HtmlHelpFiles", "html_help_path", "Data/HtmlHelpFiles/"};
inline constexpr Key chatbotFolder{"HtmlChatbot", "html_chatbot", "Data/HtmlChatbot/"};
inline constexpr Key examFolder{"HtmlExam", "html_exam", "Data/HtmlExam/"};
inline constexpr Key treeMenuFolder{"TreeMenuFiles", "tree_menu_path", "Data/TreeMenuFiles/"};
inline constexpr Key licenseFolder{"LicenseFiles", "license_files", "Data/LicenseFiles/"};
inline constexpr Key dataFolder{"Data", "data_directory", nullptr};
inline constexpr Key serverAddress{"ServerAddress", "server_address", nullptr};
inline constexpr Key release{"releaseInfo", "release", nullptr};
// Not in the shipped file: a school may name its own package index here.
inline constexpr Key packageIndex{"PackageIndex", "index_url", nullptr};

inline constexpr const Key *all[] = {
    &logging,
    &examLogging,
    &chatbotStatus,
    &autoClose,
    &statusBar,
    &automaticSelection,
    &tab,
    &fontSize,
    &editorFontSize,
    &historyMenuFontSize,
    &examsRefresh,
    &system,
    &selectedPythonExe,
    &selectedPythonVersion,
    &installedPythonsExes,
    &installedPythonsVersions,
    &codeFont,
    &editorFont,
    &logFolder,
    &examLogFolder,
    &recentJson,
    &helpFolder,
    &chatbotFolder,
    &examFolder,
    &treeMenuFolder,
    &licenseFolder,
    &dataFolder,
    &serverAddress,
    &release,
    &packageIndex,
};
} // namespace keys

// The desktop label of [System] system, which picks the command templates.
enum class Desktop { Unknown, Mate, Pardus, Gnome, Kde, Xterm, Windows, Mac };

// The sections of command templates, one key per desktop label.
enum class Command { Run, Terminal, Interpreter };

// The program's settings: Config/kelva.ini read once and read again only when the file
// changed on disk (its identity: inode, size, times) or when reload() is asked for, as
// the settings dialog does after writing. The window owns the one instance and hands it
// to the parts it holds through their host interfaces.
//
// The typed getters have one rule per type:
//   flag:        true exactly for the stored text "True", false for every other text;
//   wholeNumber: Python's int() of the text (blanks around it, a sign, "_" between
//                digits), nothing for any other text;
//   desktop:     the label as the detection writes it, Unknown for any other text.
// A missing section or key takes the key's default; a key without one reads as nothing
// (wholeNumber) or throws ConfigError (text). A file that breaks the reading rules
// leaves the last copy that could be read (empty when there was none).
//
// Thread-safe; needs only QtCore.
class Settings
{
public:
    Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    bool flag(const Key &key) const;
    std::optional<int> wholeNumber(const Key &key) const;
    // The whole number, or the key's default when the stored text is not one. A key
    // without a default throws ConfigError (MissingSection, MissingKey, NumberFormat).
    int number(const Key &key) const;
    Desktop desktop() const;
    QString text(const Key &key) const;
    // The template of `command` for the stored desktop label; throws ConfigError when
    // the settings hold none for it.
    QString commandTemplate(Command command) const;

    // Changes the file through the store (its setters write at once) and keeps this
    // copy in step. Exceptions of the setter pass through after the copy is refreshed.
    // `change` must not call back into this object.
    void edit(const std::function<void(Configuration &)> &change);

    // Reads the file again now, whatever its identity says.
    void reload();

    // The one parse rule of whole numbers, for texts that do not come from a key.
    static std::optional<int> parseWholeNumber(const QString &text);

private:
    void refreshLocked() const;
    void readLocked() const;
    std::optional<QString> stored(const Key &key) const;

    mutable std::mutex m_lock;
    mutable IniDocument m_doc;
    mutable std::optional<FileIdentity> m_identity;
    // The copy may miss a change made in the same tick of the file clock as the one it
    // read, until it was read well after the file's last change.
    mutable bool m_settled = false;
};

} // namespace kelva::config
