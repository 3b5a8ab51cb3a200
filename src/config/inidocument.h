#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kelva::config {

// One section of a settings file: keys (held in lower case) with their raw, not yet
// interpolated values, in the order they were first read or set.
class IniSection
{
public:
    explicit IniSection(const QString &name = {})
        : m_name(name)
    {}

    QString name() const { return m_name; }
    QStringList keys() const;
    bool contains(const QString &key) const;               // key is lowered first
    QString raw(const QString &key) const;                 // empty when absent
    void setRaw(const QString &key, const QString &value); // appends a new key
    bool operator==(const IniSection &other) const;

private:
    friend class IniDocument; // its reader adds keys it has lowered and checked itself

    int indexOf(QStringView lowerKey) const;
    int indexOf(QStringView lowerKey, uint hash) const;              // hash: qHash(lowerKey)
    void appendLower(const QString &lowerKey, const QString &value); // a key not yet held
    struct Slot
    {
        uint hash = 0;
        int item = -1; // a place in m_items, -1 for a free slot
    };
    void place(const Slot &slot);

    QString m_name;
    std::vector<std::pair<QString, QString>> m_items;
    // An open-addressed index of m_items by key, at most half full, its size a power of
    // two: a section can hold very many keys, and this costs no allocation per key.
    std::vector<Slot> m_slots;
};

// The whole settings file as an ordered map of sections, with the reading and writing
// rules of our INI dialect: section names are exact, keys are case-free, "%%" and
// "%(key)s" are escapes resolved on get, every line of the written form is
// "key = value".
class IniDocument
{
public:
    // Strict reading throws ConfigError(Parse) when the text breaks the reading rules.
    // Salvage reading keeps what a damaged file still holds: it passes over every line
    // that breaks them (text before the first section, a line that is no key, a key seen
    // before in its section, a value with a lone "%"), merges a repeated section into its
    // first occurrence, and never throws.
    // With a `shape`, salvage reading keeps only the keys that the same section of the
    // shape has (every section is still there, empty or not): the same keys with the same
    // values as a full reading would give them, for much less work on a file of very
    // many other keys. Strict reading takes no shape.
    enum class Mode { Strict, Salvage };
    static IniDocument parse(const QString &text, Mode mode = Mode::Strict,
                             const IniDocument *shape = nullptr);
    // Decodes as UTF-8 first (strictly, unless salvaging); a byte-order mark is not
    // skipped.
    static IniDocument parseUtf8(const QByteArray &bytes, Mode mode = Mode::Strict,
                                 const IniDocument *shape = nullptr);

    QByteArray toUtf8() const;

    QStringList sectionNames() const;
    bool hasSection(const QString &name) const;
    void addSection(const QString &name); // no-op when it exists
    const IniSection *section(const QString &name) const;
    IniSection *section(const QString &name);

    // The interpolated value. Throws ConfigError(MissingSection / MissingKey /
    // Interpolation).
    QString get(const QString &section, const QString &key) const;
    // Stores a raw value after checking its "%" escapes. Throws ConfigError
    // (MissingSection / BadValue).
    void set(const QString &section, const QString &key, const QString &value);

    bool isEmpty() const { return m_sections.empty(); }
    bool operator==(const IniDocument &other) const { return m_sections == other.m_sections; }
    bool operator!=(const IniDocument &other) const { return !(*this == other); }

    // Checks "%" escapes the way set() does; false for a lone "%".
    static bool isValidValue(const QString &value);
    static bool isValidValue(QStringView value);

private:
    class Reader; // parse(), step by step

    IniSection &append(const QString &name);

    std::vector<IniSection> m_sections;
    QHash<QString, int> m_index; // section name -> its place in m_sections
};

} // namespace kelva::config
