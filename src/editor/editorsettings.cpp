#include "editor/editorsettings.h"

#include "config/configuration.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>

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
    struct Cache
    {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        KeySwitches switches;
    };
    static QMutex mutex;
    static Cache cache;

    const QString path = Configuration::getDir();
    const QFileInfo info(path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;

    QMutexLocker lock(&mutex);
    if (cache.size >= 0 && cache.path == path && cache.modified == modified && cache.size == size)
        return cache.switches;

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
    cache = {path, modified, size, s};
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
