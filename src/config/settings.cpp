/*
 * Lookups go through one parsed copy of the settings file, m_doc, guarded by m_lock.
 * refreshLocked() rereads it when the file's identity changed or the last read was not yet
 * settled, and stored() then finds the key or its default. Both expect the caller to hold the
 * lock, which is not recursive, so a public getter may be called from here only while the lock is
 * free.
 */
#include "config/settings.h"

#include "config/configuration.h"
#include "core/pystr.h"

#include <QFile>
#include <QRegularExpression>

namespace kelva::config {

namespace {

struct Label
{
    const char *text;
    Desktop desktop;
};

const Label kDesktops[] = {
    {"mate", Desktop::Mate}, {"pardus", Desktop::Pardus}, {"gnome", Desktop::Gnome},
    {"kde", Desktop::Kde},   {"xterm", Desktop::Xterm},   {"windows", Desktop::Windows},
    {"mac", Desktop::Mac},
};

std::optional<FileIdentity> identityNow()
{
    return FileIdentity::of(QFile::encodeName(Configuration::getDir()));
}

} // namespace

Settings::Settings()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    readLocked();
}

void Settings::readLocked() const
{
    const std::optional<FileIdentity> before = identityNow();
    const time_t now = secondsNow();
    // Parsed into a local first, so that a throw leaves m_doc whole. The identity is still
    // recorded below, which keeps a broken file from being parsed at every lookup once it has
    // settled.
    IniDocument doc;
    try {
        Configuration::readFile(&doc);
        m_doc = std::move(doc);
    } catch (const ConfigError &) {
        // A file broken by hand: the last copy that could be read stays in use.
    }
    const std::optional<FileIdentity> after = identityNow();
    if (before == after) {
        m_identity = after;
        // `now` was taken before the read. A file changed at second 100 and read at second 100
        // gives 0, so with kSettleSeconds above 0 the next lookup reads it again.
        m_settled = !after || now - after->lastChange() >= kSettleSeconds;
    } else {
        // Changed while it was read: read again at the next lookup.
        m_identity = after;
        m_settled = false;
    }
}

void Settings::refreshLocked() const
{
    if (m_settled && identityNow() == m_identity)
        return;
    readLocked();
}

void Settings::reload()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    readLocked();
}

std::optional<QString> Settings::stored(const Key &key) const
{
    try {
        return m_doc.get(QLatin1String(key.section), QLatin1String(key.name));
    } catch (const ConfigError &) {
        // An empty fallback is still a default: keys::system gives "" here, while keys::release,
        // whose fallback is null, gives nothing.
        if (key.fallback)
            return QString::fromUtf8(key.fallback);
        return std::nullopt;
    }
}

bool Settings::flag(const Key &key) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    refreshLocked();
    return stored(key) == QLatin1String("True");
}

std::optional<int> Settings::parseWholeNumber(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+(_[0-9]+)*$"));
    const QString digits = core::pystr::strip(text);
    // Single underscores between digits pass, so "1_000" becomes 1000, but "_1" and "1__0" do not.
    if (!whole.match(digits).hasMatch())
        return std::nullopt;
    // Digits beyond the range of int, such as 3000000000, match the pattern but fail the
    // conversion and give nothing.
    bool ok = false;
    const int value = QString(digits).remove('_').toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<int> Settings::wholeNumber(const Key &key) const
{
    std::optional<QString> text;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        refreshLocked();
        text = stored(key);
    }
    if (!text)
        return std::nullopt;
    return parseWholeNumber(*text);
}

int Settings::number(const Key &key) const
{
    if (const std::optional<int> n = wholeNumber(key))
        return *n;
    // With "abc" stored for keys::tab, the fallback "6" gives 6.
    if (key.fallback)
        return parseWholeNumber(QString::fromUtf8(key.fallback)).value_or(0);
    const QString stored = text(key); // throws when the key is missing
    throw ConfigError(ConfigError::Kind::NumberFormat,
                      QStringLiteral("invalid literal for int() with base 10: '%1'")
                          .arg(core::pystr::strip(stored)));
}

Desktop Settings::desktop() const
{
    const QString label = text(keys::system);
    for (const Label &l : kDesktops)
        if (label == QLatin1String(l.text))
            return l.desktop;
    return Desktop::Unknown;
}

QString Settings::text(const Key &key) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    refreshLocked();
    if (std::optional<QString> t = stored(key))
        return *t;
    // Lets the store name what is missing, as every untyped getter does.
    return m_doc.get(QLatin1String(key.section), QLatin1String(key.name));
}

QString Settings::commandTemplate(Command command) const
{
    // Indexed by the value of Command, so the order must follow that enum.
    static const char *const sections[] = {"Run", "Terminal", "Interpreter"};
    // text() takes m_lock itself and must return before the lock below, or this thread would
    // deadlock.
    const QString label = text(keys::system);
    const std::lock_guard<std::mutex> hold(m_lock);
    refreshLocked();
    return m_doc.get(QLatin1String(sections[static_cast<int>(command)]), label);
}

void Settings::edit(const std::function<void(Configuration &)> &change)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    refreshLocked();
    Configuration store(m_doc);
    try {
        change(store);
    } catch (...) {
        // A setter may have written before a later one threw, so the file is read again here too.
        readLocked();
        throw;
    }
    readLocked();
}

} // namespace kelva::config
