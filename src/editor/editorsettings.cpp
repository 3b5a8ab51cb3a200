#include "editor/editorsettings.h"

#include "config/configuration.h"

#include <QFile>
#include <QMutex>

#include <sys/stat.h>

#include <iostream>

namespace kelva::editor {

using config::Configuration;

namespace {

int wholeNumber(const QString &text, int fallback, const char *what)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    std::cout << "editor: " << what << " \"" << text.toStdString() << "\" is not a whole number, using "
              << fallback << std::endl;
    return fallback;
}

template<class Getter>
QString readOr(Getter &&get, const QString &fallback, const char *what)
{
    try {
        return get();
    } catch (const std::exception &e) {
        std::cout << "editor: " << what << ": " << e.what() << std::endl;
        return fallback;
    }
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString helpFolderOf(const Configuration &c)
{
    return withSlash(Configuration::getHomeDir()
                     + readOr([&] { return c.getHtmlHelpPath(QStringLiteral("html_help_path")); },
                              QStringLiteral("Data/HtmlHelpFiles/"), "help folder"));
}

} // namespace

EditorSettings EditorSettings::read()
{
    EditorSettings s;
    const Configuration c;
    s.pointSize = wholeNumber(readOr([&] { return c.getFontSize(); }, QStringLiteral("16"), "size"),
                              16, "[Size] size");
    s.tabWidth = wholeNumber(readOr([&] { return c.getTab(); }, QStringLiteral("6"), "tab"), 6,
                             "[Tab] tab");
    s.codeFont = readOr([&] { return c.getCodeFont(); }, QString(), "code font");
    s.helpFolder = helpFolderOf(c);
    return s;
}

KeySwitches KeySwitches::current()
{
    struct Stamp
    {
        QByteArray path;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        timespec modified{};
        bool operator==(const Stamp &o) const
        {
            return path == o.path && device == o.device && inode == o.inode && size == o.size
                   && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
        }
    };
    static QMutex mutex;
    static Stamp cachedStamp;
    static KeySwitches cached;

    // The settings file is replaced whole on every write, so its inode changes as well.
    Stamp stamp;
    stamp.path = QFile::encodeName(Configuration::getDir());
    struct stat info;
    if (::stat(stamp.path.constData(), &info) == 0) {
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.modified = info.st_mtim;
    }

    QMutexLocker lock(&mutex);
    if (stamp.size >= 0 && stamp == cachedStamp)
        return cached;

    KeySwitches s;
    try {
        const Configuration c;
        auto on = [&](auto &&get) {
            try {
                return get() == QLatin1String("True");
            } catch (const config::ConfigError &) {
                return true;
            }
        };
        s.autoClose = on([&] { return c.getAutoCloseOnK(); });
        s.statusBar = on([&] { return c.getStatusBarOnK(); });
    } catch (const std::exception &e) {
        std::cout << "editor: settings not readable: " << e.what() << std::endl;
    }
    cachedStamp = stamp;
    cached = s;
    return s;
}

QString currentHelpFolder()
{
    try {
        return helpFolderOf(Configuration());
    } catch (const std::exception &e) {
        std::cout << "editor: settings not readable: " << e.what() << std::endl;
        return withSlash(Configuration::getHomeDir() + QStringLiteral("Data/HtmlHelpFiles/"));
    }
}

std::optional<QString> terminalCommand()
{
    try {
        const Configuration c;
        return c.getTerminal(c.getSystem());
    } catch (const std::exception &e) {
        std::cout << "editor: no terminal command: " << e.what() << std::endl;
        return std::nullopt;
    }
}

} // namespace kelva::editor
