#include "config/inidocument.h"

#include "config/configerror.h"
#include "core/pystr.h"

#include <QRegularExpression>
#include <QTextCodec>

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

int indentOf(const QString &line)
{
    const QVector<uint> p = line.toUcs4();
    int i = 0;
    while (i < p.size() && pystr::isSpace(p[i]))
        ++i;
    return i == p.size() ? 0 : i;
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

int IniSection::indexOf(const QString &lowerKey) const
{
    return m_index.value(lowerKey, -1);
}

bool IniSection::contains(const QString &key) const { return indexOf(key.toLower()) >= 0; }

QString IniSection::raw(const QString &key) const
{
    const int i = indexOf(key.toLower());
    return i < 0 ? QString() : m_items[static_cast<size_t>(i)].second;
}

void IniSection::setRaw(const QString &key, const QString &value)
{
    const QString lower = key.toLower();
    const int i = indexOf(lower);
    if (i < 0) {
        m_index.insert(lower, static_cast<int>(m_items.size()));
        m_items.emplace_back(lower, value);
    }
    else
        m_items[static_cast<size_t>(i)].second = value;
}

bool IniSection::operator==(const IniSection &other) const
{
    return m_name == other.m_name && m_items == other.m_items;
}

IniDocument IniDocument::parseUtf8(const QByteArray &bytes, Mode mode)
{
    QTextCodec::ConverterState state;
    QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(),
                                                                bytes.size(), &state);
    // The codec drops a byte-order mark silently; the reading rules do not.
    if (bytes.startsWith("\xEF\xBB\xBF") && !text.startsWith(QChar(0xFEFF)))
        text.prepend(QChar(0xFEFF));
    if (state.invalidChars > 0 && mode == Mode::Strict)
        throw ConfigError(ConfigError::Kind::Parse,
                          QStringLiteral("settings file is not valid UTF-8"));
    return parse(text, mode);
}

IniDocument IniDocument::parse(const QString &input, Mode mode)
{
    const bool salvage = mode == Mode::Salvage;
    // Universal newlines, as a text-mode read gives them.
    QString text = input;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    IniDocument doc;
    IniSection *current = nullptr;
    QString currentKey;
    QStringList parts; // the pieces of the current key's value
    int keyIndent = 0;

    auto flush = [&]() {
        if (current && !currentKey.isEmpty())
            current->setRaw(currentKey, pystr::rstrip(parts.join('\n')));
        currentKey.clear();
        parts.clear();
    };

    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        const QString value = pystr::strip(line);
        if (value.isEmpty() || value.startsWith('#') || value.startsWith(';'))
            continue;
        const int indent = indentOf(line);
        if (current && !currentKey.isEmpty() && indent > keyIndent) {
            parts << value;
            continue;
        }
        flush();
        keyIndent = indent;

        const int close = value.lastIndexOf(']');
        if (value.startsWith('[') && close >= 2) {
            const QString name = value.mid(1, close - 1);
            if (doc.hasSection(name)) {
                if (!salvage)
                    throw parseError(n + 1, QStringLiteral("section occurs twice"));
                current = doc.section(name); // the first spelling of each key wins below
                continue;
            }
            current = &doc.append(name);
            continue;
        }
        if (!current) {
            if (salvage)
                continue;
            throw parseError(n + 1, QStringLiteral("text before the first section"));
        }

        int delim = -1;
        for (int i = 0; i < value.size(); ++i)
            if (value[i] == '=' || value[i] == ':') {
                delim = i;
                break;
            }
        const QString key = delim < 0 ? QString() : pystr::rstrip(value.left(delim)).toLower();
        const QString keyValue = delim < 0 ? QString() : pystr::strip(value.mid(delim + 1));
        if (salvage && (key.isEmpty() || current->contains(key) || !isValidValue(keyValue)))
            continue;
        if (key.isEmpty())
            throw parseError(n + 1, QStringLiteral("neither a section nor a key"));
        if (current->contains(key))
            throw parseError(n + 1, QStringLiteral("a key occurs twice in a section"));
        currentKey = key;
        parts << keyValue;
    }
    flush();
    return doc;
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

bool IniDocument::hasSection(const QString &name) const { return section(name) != nullptr; }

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
        throw ConfigError(ConfigError::Kind::MissingKey,
                          QStringLiteral("No option '%1' in section: '%2'").arg(lower, sectionName));
    QString out;
    interpolate(*sec, lower, sec->raw(lower), 1, &out);
    return out;
}

bool IniDocument::isValidValue(const QString &value)
{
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
