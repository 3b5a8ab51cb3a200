#include "config/inidocument.h"

#include "config/configerror.h"
#include "core/pystr.h"

#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <deque>

namespace kelva::config {

namespace pystr = core::pystr;

namespace {

// Python stops resolving nested "%(key)s" references at this depth.
constexpr int kMaxInterpolationDepth = 10;

const QRegularExpression &keyReference()
{
    static const QRegularExpression re(QStringLiteral("^%\\(([^)]+)\\)s"));
    return re;
}

// Names the line by its number only: the text may be anything the settings path leads
// to (a link to another file, say), and the message goes to the failure log.
ConfigError parseError(int lineNo, const QString &what)
{
    return ConfigError(ConfigError::Kind::Parse,
                       QStringLiteral("settings file, line %1: %2").arg(lineNo).arg(what));
}

void interpolate(const IniSection &sec, const QString &key, const QString &value, int depth,
                 QString *out)
{
    if (depth > kMaxInterpolationDepth)
        throw ConfigError(ConfigError::Kind::Interpolation,
                          QStringLiteral("value of %1 in [%2] nests %(...)s references too deeply")
                              .arg(key, sec.name()));
    QString rest = value;
    while (!rest.isEmpty()) {
        const int p = rest.indexOf('%');
        if (p < 0) {
            out->append(rest);
            return;
        }
        out->append(rest.left(p));
        rest = rest.mid(p);
        const QChar next = rest.size() > 1 ? rest[1] : QChar();
        if (next == '%') {
            out->append('%');
            rest = rest.mid(2);
        } else if (next == '(') {
            const auto m = keyReference().match(rest);
            if (!m.hasMatch())
                throw ConfigError(ConfigError::Kind::Interpolation,
                                  QStringLiteral("value of %1 in [%2]: bad %(key)s reference")
                                      .arg(key, sec.name()));
            const QString ref = m.captured(1).toLower();
            rest = rest.mid(m.capturedLength());
            if (!sec.contains(ref))
                throw ConfigError(ConfigError::Kind::Interpolation,
                                  QStringLiteral("value of %1 in [%2] refers to missing key %3")
                                      .arg(key, sec.name(), ref));
            const QString v = sec.raw(ref);
            if (v.contains('%'))
                interpolate(sec, key, v, depth + 1, out);
            else
                out->append(v);
        } else {
            throw ConfigError(ConfigError::Kind::Interpolation,
                              QStringLiteral("value of %1 in [%2]: '%' must be followed by "
                                             "'%' or '('")
                                  .arg(key, sec.name()));
        }
    }
}

} // namespace

QStringList IniSection::keys() const
{
    QStringList out;
    for (const auto &item : m_items)
        out << item.first;
    return out;
}

namespace {

// Qt's string hash spreads keys that differ only in their last characters ("k1", "k2",
// ...) poorly over its low bits, so the slot is taken from the mixed high bits.
size_t firstSlot(uint hash, size_t mask)
{
    return (static_cast<size_t>(hash) * 0x9E3779B97F4A7C15ull >> 32) & mask;
}

} // namespace

int IniSection::indexOf(QStringView lowerKey) const
{
    return m_slots.empty() ? -1 : indexOf(lowerKey, qHash(lowerKey));
}

int IniSection::indexOf(QStringView lowerKey, uint hash) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = firstSlot(hash, mask);; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.item < 0
            || (slot.hash == hash
                && QStringView(m_items[static_cast<size_t>(slot.item)].first) == lowerKey))
            return slot.item;
    }
}

void IniSection::place(const Slot &slot)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = firstSlot(slot.hash, mask);
    while (m_slots[i].item >= 0)
        i = (i + 1) & mask;
    m_slots[i] = slot;
}

bool IniSection::contains(const QString &key) const
{
    return indexOf(key.toLower()) >= 0;
}

QString IniSection::raw(const QString &key) const
{
    const int i = indexOf(key.toLower());
    return i < 0 ? QString() : m_items[static_cast<size_t>(i)].second;
}

void IniSection::setRaw(const QString &key, const QString &value)
{
    const QString lower = key.toLower();
    const int i = indexOf(lower);
    if (i < 0)
        appendLower(lower, value);
    else
        m_items[static_cast<size_t>(i)].second = value;
}

void IniSection::appendLower(const QString &lowerKey, const QString &value)
{
    m_items.emplace_back(lowerKey, value);
    const Slot added{qHash(QStringView(lowerKey)), static_cast<int>(m_items.size()) - 1};
    if (m_items.size() * 2 > m_slots.size()) {
        std::vector<Slot> old(std::max<size_t>(16, m_slots.size() * 2));
        old.swap(m_slots);
        for (const Slot &slot : old)
            if (slot.item >= 0)
                place(slot);
    }
    place(added);
}

bool IniSection::operator==(const IniSection &other) const
{
    return m_name == other.m_name && m_items == other.m_items;
}

IniDocument IniDocument::parseUtf8(const QByteArray &bytes, Mode mode, const IniDocument *shape)
{
    QTextCodec::ConverterState state;
    QString text =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // The codec drops a byte-order mark silently; the reading rules do not.
    if (bytes.startsWith("\xEF\xBB\xBF") && !text.startsWith(QChar(0xFEFF)))
        text.prepend(QChar(0xFEFF));
    if (state.invalidChars > 0 && mode == Mode::Strict)
        throw ConfigError(ConfigError::Kind::Parse,
                          QStringLiteral("settings file is not valid UTF-8"));
    return parse(text, mode, shape);
}

namespace {

// The keys a shaped reading passes over, by section. Only whether a key was seen counts
// (a second spelling of it is passed over as any repeated key is), so a key is held as a
// view of the text when the text already spells it in lower case: a file of very many
// such keys then costs no allocation per key.
class PassedKeys
{
public:
    // keyHash: qHash(key)
    bool contains(int section, QStringView key, uint keyHash) const
    {
        if (m_slots.empty())
            return false;
        const uint hash = hashOf(section, keyHash);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = firstSlot(hash, mask);; i = (i + 1) & mask) {
            const Entry &e = m_slots[i];
            if (e.section < 0)
                return false;
            if (e.hash == hash && e.section == section && e.key == key)
                return true;
        }
    }
    // `key` is a view of the text the reading keeps alive, or else it is copied here.
    void insert(int section, QStringView key, uint keyHash, bool viewOfText)
    {
        if (!viewOfText) {
            m_copies.push_back(key.toString());
            key = QStringView(m_copies.back());
        }
        if ((m_count + 1) * 2 > m_slots.size()) {
            std::vector<Entry> old(std::max<size_t>(16, m_slots.size() * 2));
            old.swap(m_slots);
            for (const Entry &e : old)
                if (e.section >= 0)
                    place(e);
        }
        place(Entry{hashOf(section, keyHash), section, key});
        ++m_count;
    }

private:
    struct Entry
    {
        uint hash = 0;
        int section = -1; // -1 for a free slot
        QStringView key;
    };
    static uint hashOf(int section, uint keyHash)
    {
        return keyHash ^ (static_cast<uint>(section) * 0x9E3779B9u);
    }
    void place(const Entry &e)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = firstSlot(e.hash, mask);
        while (m_slots[i].section >= 0)
            i = (i + 1) & mask;
        m_slots[i] = e;
    }

    std::vector<Entry> m_slots; // open-addressed, at most half full
    size_t m_count = 0;
    std::deque<QString> m_copies; // keys the text spells otherwise; never moved
};

} // namespace

// The reading of one text, line by line. A line is, in this order of tests: blank or a
// comment, a continuation of the value of the key taken last, a section's heading, or a
// key with its value. The steps are built into the loop of read(): as calls they cost a
// file of 100,000 keys some tenth more.
class IniDocument::Reader
{
public:
    Reader(const QString &input, Mode mode, const IniDocument *shape);
    IniDocument read();

private:
    // White space is read by UTF-16 unit: all of it lies in the Basic Multilingual Plane,
    // so an indent counted in units is the one counted in characters.
    static bool isSpace(const QChar *chars, int i) { return pystr::isSpace(chars[i].unicode()); }
    // The line without the white space around it is [from, to), indented by `indent`.
    void takeLine(int from, int to, int indent);
    // A "[name]" heading opens its section, or goes back to it; false for any other line.
    bool takeSection(int from, int to);
    // A key with its value, or a line that is neither (a fault, unless salvaging).
    void takeKey(int from, int to);
    void enter(const QString &name);
    // Stores the key taken last with its whole value, when it is kept.
    void flush();

    const bool m_salvage;
    const IniDocument *const m_shape;
    QString m_text;
    const QChar *m_chars = nullptr;
    int m_size = 0;
    int m_lineNo = 0;

    IniDocument m_doc;
    IniSection *m_current = nullptr;
    int m_currentIndex = -1;                    // its place in m_doc
    const IniSection *m_currentShape = nullptr; // its counterpart in m_shape
    PassedKeys m_passed;
    bool m_inKey = false;   // a key was taken: the lines indented below it continue its value
    bool m_keeping = false; // ... and the key is kept
    QString m_currentKey;
    std::vector<QString> m_parts; // the pieces of the current key's value, each stripped
    int m_keyIndent = 0;
};

IniDocument::Reader::Reader(const QString &input, Mode mode, const IniDocument *shape)
    : m_salvage(mode == Mode::Salvage),
      m_shape(m_salvage ? shape : nullptr),
      m_text(input)
{
    // Universal newlines, as a text-mode read gives them.
    if (m_text.contains('\r'))
        m_text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    m_chars = m_text.constData();
    m_size = m_text.size();
}

IniDocument IniDocument::Reader::read()
{
    // Held here, where the loop can keep them at hand.
    const QChar *const chars = m_chars;
    const int size = m_size;
    for (int next = 0; next < size;) {
        const int begin = next;
        int end = begin;
        while (end < size && chars[end] != '\n')
            ++end;
        next = end + 1;
        ++m_lineNo;
        int from = begin;
        int to = end;
        while (from < to && isSpace(chars, from))
            ++from;
        while (to > from && isSpace(chars, to - 1))
            --to;
        if (from == to || chars[from] == '#' || chars[from] == ';')
            continue;
        takeLine(from, to, from - begin);
    }
    flush();
    return std::move(m_doc);
}

Q_ALWAYS_INLINE void IniDocument::Reader::takeLine(int from, int to, int indent)
{
    if (m_inKey && indent > m_keyIndent) {
        if (m_keeping)
            m_parts.push_back(m_text.mid(from, to - from));
        return;
    }
    flush();
    m_keyIndent = indent;
    if (takeSection(from, to))
        return;
    if (!m_current) {
        if (m_salvage)
            return;
        throw parseError(m_lineNo, QStringLiteral("text before the first section"));
    }
    takeKey(from, to);
}

Q_ALWAYS_INLINE bool IniDocument::Reader::takeSection(int from, int to)
{
    if (m_chars[from] != '[')
        return false;
    int close = to - 1;
    while (m_chars[close] != ']' && close > from)
        --close;
    if (close - from < 2)
        return false;
    const QString name = m_text.mid(from + 1, close - from - 1);
    if (!m_salvage && m_doc.hasSection(name))
        throw parseError(m_lineNo, QStringLiteral("section occurs twice"));
    enter(name); // a repeated section is merged: the first spelling of each key wins
    return true;
}

Q_ALWAYS_INLINE void IniDocument::Reader::takeKey(int from, int to)
{
    const QChar *const chars = m_chars;
    int delim = from;
    while (delim < to && chars[delim] != '=' && chars[delim] != ':')
        ++delim;
    // The key in lower case and the value, as views: of the text, or of `lowered`
    // when the text spells the key otherwise.
    QString lowered;
    QStringView key;
    QStringView keyValue;
    bool viewOfText = true;
    if (delim < to) {
        int keyEnd = delim;
        while (keyEnd > from && isSpace(chars, keyEnd - 1))
            --keyEnd;
        int valueFrom = delim + 1;
        while (valueFrom < to && isSpace(chars, valueFrom))
            ++valueFrom;
        viewOfText = std::none_of(chars + from, chars + keyEnd, [](QChar c) {
            return c.unicode() >= 0x80 || (c >= 'A' && c <= 'Z');
        });
        if (!viewOfText)
            lowered = m_text.mid(from, keyEnd - from).toLower();
        key = viewOfText ? QStringView(chars + from, keyEnd - from) : QStringView(lowered);
        keyValue = QStringView(chars + valueFrom, to - valueFrom);
    }
    const uint hash = qHash(key);
    const bool kept = !m_shape || (m_currentShape && m_currentShape->indexOf(key, hash) >= 0);
    const bool known =
        kept ? m_current->indexOf(key, hash) >= 0 : m_passed.contains(m_currentIndex, key, hash);
    if (m_salvage && (key.isEmpty() || known || !isValidValue(keyValue)))
        return;
    if (key.isEmpty())
        throw parseError(m_lineNo, QStringLiteral("neither a section nor a key"));
    if (known)
        throw parseError(m_lineNo, QStringLiteral("a key occurs twice in a section"));
    m_inKey = true;
    m_keeping = kept;
    if (kept) {
        m_currentKey = viewOfText ? key.toString() : lowered;
        m_parts.push_back(keyValue.toString());
    } else {
        m_passed.insert(m_currentIndex, key, hash, viewOfText);
    }
}

Q_ALWAYS_INLINE void IniDocument::Reader::enter(const QString &name)
{
    m_currentIndex = m_doc.m_index.value(name, -1);
    if (m_currentIndex < 0) {
        m_doc.append(name);
        m_currentIndex = static_cast<int>(m_doc.m_sections.size()) - 1;
    }
    m_current = &m_doc.m_sections[static_cast<size_t>(m_currentIndex)];
    m_currentShape = m_shape ? m_shape->section(name) : nullptr;
}

Q_ALWAYS_INLINE void IniDocument::Reader::flush()
{
    if (m_inKey && m_keeping) {
        QString value = m_parts.front();
        for (size_t i = 1; i < m_parts.size(); ++i)
            value += '\n' + m_parts[i];
        m_current->appendLower(m_currentKey, pystr::rstrip(value));
    }
    m_inKey = m_keeping = false;
    m_currentKey.clear();
    m_parts.clear();
}

IniDocument IniDocument::parse(const QString &input, Mode mode, const IniDocument *shape)
{
    return Reader(input, mode, shape).read();
}

QByteArray IniDocument::toUtf8() const
{
    QString out;
    for (const IniSection &sec : m_sections) {
        out += '[' + sec.name() + "]\n";
        for (const QString &key : sec.keys()) {
            QString v = sec.raw(key);
            v.replace('\n', QLatin1String("\n\t"));
            out += key + " = " + v + '\n';
        }
        out += '\n';
    }
    return out.toUtf8();
}

QStringList IniDocument::sectionNames() const
{
    QStringList out;
    for (const IniSection &sec : m_sections)
        out << sec.name();
    return out;
}

bool IniDocument::hasSection(const QString &name) const
{
    return section(name) != nullptr;
}

void IniDocument::addSection(const QString &name)
{
    if (!hasSection(name))
        append(name);
}

IniSection &IniDocument::append(const QString &name)
{
    m_index.insert(name, static_cast<int>(m_sections.size()));
    m_sections.emplace_back(name);
    return m_sections.back();
}

const IniSection *IniDocument::section(const QString &name) const
{
    const int i = m_index.value(name, -1);
    return i < 0 ? nullptr : &m_sections[static_cast<size_t>(i)];
}

IniSection *IniDocument::section(const QString &name)
{
    return const_cast<IniSection *>(static_cast<const IniDocument *>(this)->section(name));
}

QString IniDocument::get(const QString &sectionName, const QString &key) const
{
    const IniSection *sec = section(sectionName);
    if (!sec)
        throw ConfigError(ConfigError::Kind::MissingSection,
                          QStringLiteral("No section: '%1'").arg(sectionName));
    const QString lower = key.toLower();
    if (!sec->contains(lower))
        throw ConfigError(
            ConfigError::Kind::MissingKey,
            QStringLiteral("No option '%1' in section: '%2'").arg(lower, sectionName));
    QString out;
    interpolate(*sec, lower, sec->raw(lower), 1, &out);
    return out;
}

bool IniDocument::isValidValue(QStringView value)
{
    return std::find(value.begin(), value.end(), QChar('%')) == value.end()
           || isValidValue(value.toString());
}

bool IniDocument::isValidValue(const QString &value)
{
    if (!value.contains('%'))
        return true;
    QString rest = value;
    rest.remove(QLatin1String("%%"));
    static const QRegularExpression refs(QStringLiteral("%\\(([^)]+)\\)s"));
    rest.remove(refs);
    return !rest.contains('%');
}

void IniDocument::set(const QString &sectionName, const QString &key, const QString &value)
{
    IniSection *sec = section(sectionName);
    if (!sec)
        throw ConfigError(ConfigError::Kind::MissingSection,
                          QStringLiteral("No section: '%1'").arg(sectionName));
    if (!isValidValue(value))
        throw ConfigError(ConfigError::Kind::BadValue,
                          QStringLiteral("invalid interpolation syntax in '%1'").arg(value));
    sec->setRaw(key, value);
}

} // namespace kelva::config
