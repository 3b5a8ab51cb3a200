/*
 * Turns the answers of pip and of the package index into plain Qt values and prepares texts for
 * display. The two parsers work without exceptions and return std::nullopt when the JSON lacks the
 * expected shape. Release names are ordered by cutting them into text and number runs, which
 * naturalLess() compares in pairs and newestFirst() sorts by. The remaining helpers are
 * independent of each other: they write a list as Python would, check or encode a project name,
 * and translate pip's progress lines.
 */
#include "packages/packagedata.h"

#include <QRegularExpression>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kelva::packages {

namespace {

using Json = nlohmann::ordered_json;

// A missing key, a JSON null and a value of another type all give an invalid QVariant, while an
// empty string stays a valid text.
QVariant textOrNull(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

// The pieces of a text: alternating runs of non-digits and digits, always beginning with
// a (possibly empty) run of non-digits.
QStringList pieces(const QString &text)
{
    // "1.10b2" becomes "", "1", ".", "10", "b", "2". Digit runs therefore stand at the odd
    // indexes, which naturalLess() relies on.
    QStringList out;
    QString current;
    bool digits = false;
    for (const QChar ch : text) {
        // Only ASCII digits count, so compareDigits() can compare the characters directly.
        const bool isDigit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (isDigit != digits) {
            out << current;
            current.clear();
            digits = isDigit;
        }
        current += ch;
    }
    // The last run is added even when empty, so an empty text gives one empty piece and not an
    // empty list.
    out << current;
    return out;
}

int compareDigits(const QString &a, const QString &b)
{
    // By value, without overflow: drop leading zeros, then the longer run is larger.
    auto strip = [](const QString &s) {
        int i = 0;
        // Stops before the last character, so "000" becomes "0" and not an empty text.
        while (i < s.size() - 1 && s.at(i) == QLatin1Char('0'))
            ++i;
        return s.mid(i);
    };
    const QString x = strip(a);
    const QString y = strip(b);
    // "010" against "9" compares "10" with "9", and two digits beat one. Runs of equal length sort
    // as text just as they do by value, and "01" equals "1".
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

QString pythonRepr(const QString &text)
{
    // Double quotes are used only when the text has a single quote and no double one: it's becomes
    // "it's". With both kinds present, single quotes stay outside and those inside are escaped.
    const bool doubleQuotes = text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"'));
    const QChar quote = doubleQuotes ? QLatin1Char('"') : QLatin1Char('\'');
    QString out(quote);
    // Works on whole code points, so a character outside the 16-bit range is tested and escaped
    // once and not as two surrogates.
    const QVector<uint> codes = text.toUcs4();
    for (const uint code : codes) {
        if (code == '\\' || code == quote.unicode()) {
            out += QLatin1Char('\\');
            out += QChar(code);
        } else if (code == '\t') {
            out += QLatin1String("\\t");
        } else if (code == '\n') {
            out += QLatin1String("\\n");
        } else if (code == '\r') {
            out += QLatin1String("\\r");
        } else if (code < 0x20 || code == 0x7f || (code >= 0x80 && !QChar::isPrint(code))) {
            if (code < 0x100)
                out += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
            else if (code < 0x10000)
                out += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
            else
                out += QStringLiteral("\\U%1").arg(code, 8, 16, QLatin1Char('0'));
        } else {
            out += QString::fromUcs4(&code, 1);
        }
    }
    return out + quote;
}

} // namespace

// One malformed entry rejects the whole answer, so a caller never takes a partial list for a
// complete one. An empty array is valid and gives an empty list.
std::optional<QList<InstalledPackage>> parsePipList(const QByteArray &json)
{
    // The final false turns exceptions off. Broken input gives a discarded value, which is no
    // array and so fails the next test.
    const Json document =
        Json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    if (!document.is_array())
        return std::nullopt;
    QList<InstalledPackage> packages;
    for (const Json &entry : document) {
        if (!entry.is_object())
            return std::nullopt;
        const auto name = entry.find("name");
        const auto version = entry.find("version");
        if (name == entry.end() || !name->is_string() || version == entry.end()
            || !version->is_string())
            return std::nullopt;
        packages.append({QString::fromStdString(name->get<std::string>()),
                         QString::fromStdString(version->get<std::string>())});
    }
    return packages;
}

// `error` must not be null. It is written only when std::nullopt is returned.
std::optional<PackageDocument> parsePackageDocument(const QByteArray &body, QString *error)
{
    const Json document =
        Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (document.is_discarded()) {
        *error = QStringLiteral("the answer is not JSON");
        return std::nullopt;
    }
    const auto releases = document.is_object() ? document.find("releases") : document.end();
    if (!document.is_object() || releases == document.end() || !releases->is_object()) {
        *error = QStringLiteral("the answer has no releases object");
        return std::nullopt;
    }
    PackageDocument out;
    // The keys are the release names; the values are not looked at. ordered_json keeps them in the
    // order of the document, and sorting is left to newestFirst().
    for (auto it = releases->begin(); it != releases->end(); ++it)
        out.releases << QString::fromStdString(it.key());
    const auto infoIt = document.find("info");
    // An absent or unsuitable info object is replaced by an empty one, so the fields below come
    // out null and the releases are still returned.
    const Json info = infoIt != document.end() && infoIt->is_object() ? *infoIt : Json::object();
    out.author = textOrNull(info, "author");
    out.name = textOrNull(info, "name");
    out.version = textOrNull(info, "version");
    out.summary = textOrNull(info, "summary");
    out.homePage = textOrNull(info, "home_page");
    const auto requires = info.find("requires_dist");
    // requiresDist is assigned only when the index sent an array, even an empty one. Entries that
    // are not strings are skipped.
    if (requires != info.end() && requires->is_array()) {
        QStringList entries;
        for (const Json &entry : *requires) {
            if (entry.is_string())
                entries << QString::fromStdString(entry.get<std::string>());
        }
        out.requiresDist = entries;
    }
    return out;
}

bool naturalLess(const QString &a, const QString &b)
{
    const QStringList x = pieces(a);
    const QStringList y = pieces(b);
    const int common = std::min(x.size(), y.size());
    for (int i = 0; i < common; ++i) {
        // "1.9" and "1.10" agree up to the last run, where 9 is less than 10 by value; plain text
        // order would put "1.10" first.
        const int order = (i % 2 == 1) ? compareDigits(x.at(i), y.at(i)) : x.at(i).compare(y.at(i));
        if (order != 0)
            return order < 0;
    }
    // When all shared pieces are equal, the text with fewer comes first: "1.0" before "1.0.1".
    return x.size() < y.size();
}

QStringList newestFirst(const QStringList &releases)
{
    QStringList sorted = releases;
    std::stable_sort(sorted.begin(), sorted.end(), naturalLess);
    // Reversing also turns round names that compare equal, so "1.0", "1.00" comes out as "1.00",
    // "1.0".
    std::reverse(sorted.begin(), sorted.end());
    return sorted;
}

QString pythonListRepr(const QStringList &entries)
{
    QStringList quoted;
    for (const QString &entry : entries)
        quoted << pythonRepr(entry);
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString encodedName(const QString &name)
{
    // Encodes everything outside the unreserved characters, the slash too: "a/b" becomes "a%2Fb"
    // and stays one path segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

bool isProjectName(const QString &name)
{
    // The whole name must match, beginning and ending with an ASCII letter or digit. "a" and
    // "my-pkg" pass; "", "-a" and "a." do not.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9]([A-Za-z0-9._-]*[A-Za-z0-9])?")));
    return pattern.match(name).hasMatch();
}

// A line with no known beginning gives a null string, which tells the caller that there is no
// translation.
QString pipLineInTurkish(const QString &line)
{
    struct Told
    {
        const char *pip;     // how pip begins the line
        const char *turkish; // what the pane says instead, before the rest of the line
    };
    static const Told told[] = {
        {"Looking in indexes:", "Paket dizini:"},
        {"Collecting ", "Paket aranıyor: "},
        {"Downloading ", "İndiriliyor: "},
        {"Using cached ", "Önbellekten alınıyor: "},
        {"Processing ", "İşleniyor: "},
        {"Building wheels for collected packages:", "Paket hazırlanıyor:"},
        {"Successfully built ", "Hazırlandı: "},
        {"Installing collected packages:", "Kuruluyor:"},
        {"Found existing installation:", "Kurulu sürüm bulundu:"},
        {"Uninstalling ", "Kaldırılıyor: "},
        {"Successfully uninstalled ", "Kaldırıldı: "},
        {"Successfully installed ", "Kuruldu: "},
        {"Requirement already satisfied:", "Zaten kurulu:"},
    };
    // pip indents some of its lines, so the blanks must go before the beginnings are compared.
    const QString text = line.trimmed();
    for (const Told &entry : told) {
        const QLatin1String pip(entry.pip);
        if (!text.startsWith(pip))
            continue;
        QString rest = text.mid(pip.size());
        // "Uninstalling demo-1.0:" ends in a colon; "... in /usr/lib/python3" is where.
        if (rest.endsWith(QLatin1Char(':')))
            rest.chop(1);
        // "Requirement already satisfied: demo in /usr/lib/python3" leaves " demo in
        // /usr/lib/python3" as the rest. The cut at index 5 makes the result "Zaten kurulu: demo".
        const int where = rest.indexOf(QLatin1String(" in /"));
        if (where > 0)
            rest.truncate(where);
        return QString::fromUtf8(entry.turkish) + rest;
    }
    return {};
}

} // namespace kelva::packages
