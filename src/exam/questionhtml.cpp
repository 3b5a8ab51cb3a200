/*
 * Rewrites a question's HTML for the question page and composes the content security policy of
 * that page. sanitizeQuestionHtml() checks the size, then a QuestionCleaner walks the markup once:
 * readTag() splits off a tag, and the element tables decide whether it is written anew, left out,
 * or removed with its content. Text is collected and escaped before the next tag takes effect, so
 * it is treated by the state in which it was read. Attribute values are checked decoded and
 * escaped again on output, so the browser sees the value that was checked. questionPagePolicy()
 * works apart from this pass.
 */
#include "exam/questionhtml.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kelva::exam {

namespace {

// Elements kept, each with the attributes it may carry besides the common ones.
const QHash<QString, QSet<QString>> &allowedElements()
{
    // Built once, at the first call. Callers get a reference to the same table, so an iterator
    // from constFind() may be compared with constEnd() of a second call.
    static const QHash<QString, QSet<QString>> elements = [] {
        QHash<QString, QSet<QString>> e;
        // An empty set means the common attributes alone. That goes for "a" too: href is not
        // listed, so a link keeps its text but leads nowhere.
        for (const char *name :
             {"b",       "strong", "i",     "em",    "u",          "s",      "strike", "del",
              "ins",     "sub",    "sup",   "small", "big",        "mark",   "code",   "pre",
              "kbd",     "samp",   "var",   "tt",    "q",          "cite",   "abbr",   "p",
              "br",      "hr",     "div",   "span",  "blockquote", "center", "h1",     "h2",
              "h3",      "h4",     "h5",    "h6",    "ul",         "dl",     "dt",     "dd",
              "caption", "thead",  "tbody", "tfoot", "tr",         "a"})
            e.insert(QLatin1String(name), {});
        e.insert(QStringLiteral("ol"),
                 {QStringLiteral("start"), QStringLiteral("type"), QStringLiteral("reversed")});
        e.insert(QStringLiteral("li"), {QStringLiteral("value"), QStringLiteral("type")});
        e.insert(QStringLiteral("table"), {QStringLiteral("border"), QStringLiteral("cellpadding"),
                                           QStringLiteral("cellspacing"), QStringLiteral("width")});
        const QSet<QString> cell{QStringLiteral("colspan"), QStringLiteral("rowspan"),
                                 QStringLiteral("valign"), QStringLiteral("width"),
                                 QStringLiteral("height")};
        e.insert(QStringLiteral("td"), cell);
        e.insert(QStringLiteral("th"), cell);
        e.insert(QStringLiteral("col"), {QStringLiteral("span"), QStringLiteral("width")});
        e.insert(QStringLiteral("colgroup"), {QStringLiteral("span"), QStringLiteral("width")});
        e.insert(QStringLiteral("font"),
                 {QStringLiteral("color"), QStringLiteral("size"), QStringLiteral("face")});
        e.insert(QStringLiteral("img"), {QStringLiteral("src"), QStringLiteral("alt"),
                                         QStringLiteral("width"), QStringLiteral("height")});
        return e;
    }();
    return elements;
}

// Allowed on every kept element. Names missing here and in the element's own set are dropped by
// open(), which is how id, class and the "on..." event handlers disappear.
const QSet<QString> CommonAttributes{QStringLiteral("title"), QStringLiteral("dir"),
                                     QStringLiteral("align"), QStringLiteral("lang"),
                                     QStringLiteral("style")};

// Elements that have no closing tag. open() must not list them as open, or clean() would write
// something like "</br>" for them later. Names that are not kept stand here as well.
const QSet<QString> VoidElements{
    QStringLiteral("br"),    QStringLiteral("hr"),    QStringLiteral("img"),
    QStringLiteral("col"),   QStringLiteral("wbr"),   QStringLiteral("input"),
    QStringLiteral("embed"), QStringLiteral("frame"), QStringLiteral("base"),
    QStringLiteral("link"),  QStringLiteral("meta"),  QStringLiteral("source"),
    QStringLiteral("track"), QStringLiteral("param"), QStringLiteral("area"),
    QStringLiteral("keygen")};

// Removed together with everything inside them. The first group holds raw text that the
// browser does not parse as markup, so it ends only at its own closing tag.
const QSet<QString> RawTextElements{QStringLiteral("script"),   QStringLiteral("style"),
                                    QStringLiteral("textarea"), QStringLiteral("title"),
                                    QStringLiteral("xmp"),      QStringLiteral("iframe"),
                                    QStringLiteral("noembed"),  QStringLiteral("noframes"),
                                    QStringLiteral("noscript"), QStringLiteral("plaintext")};
// The content of these is ordinary markup and may hold the same element again, so takeTag() finds
// their end by counting depth instead of searching for a closing tag.
const QSet<QString> DroppedElements{
    QStringLiteral("object"), QStringLiteral("applet"),   QStringLiteral("form"),
    QStringLiteral("select"), QStringLiteral("button"),   QStringLiteral("svg"),
    QStringLiteral("math"),   QStringLiteral("frameset"), QStringLiteral("template"),
    QStringLiteral("head"),   QStringLiteral("audio"),    QStringLiteral("video"),
    QStringLiteral("canvas"), QStringLiteral("dialog"),   QStringLiteral("datalist"),
    QStringLiteral("portal")};

// ASCII only, so a tag name ends at the first other character: "<o:p>" is read as the element "o"
// with an attribute ":p", and both are then dropped as unknown.
bool isNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The five characters HTML treats as space. QChar::isSpace() would also accept a no-break space,
// and tags would be split where a browser does not split them.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
           || c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// Entities as attribute values may carry them; a name the table does not know stays as
// written (it then matches none of the checks below).
QString decodeEntities(const QString &text)
{
    // The semicolon is optional, as browsers accept many references without it. Decoding is a
    // single pass: "&amp;lt;" becomes "&lt;" and not "<", while "java&#115;cript" becomes
    // "javascript" and is seen as such by the style check.
    static const QRegularExpression entity(QStringLiteral(
        "&(?:#(\\d{1,7})|#[xX]([0-9A-Fa-f]{1,6})|(amp|lt|gt|quot|apos|Tab|NewLine|colon|nbsp));?"));
    QString out;
    int last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.midRef(last, m.capturedStart() - last);
        uint code = 0;
        if (!m.captured(1).isEmpty())
            code = m.captured(1).toUInt();
        else if (!m.captured(2).isEmpty())
            code = m.captured(2).toUInt(nullptr, 16);
        else {
            static const QHash<QString, uint> named{
                {"amp", '&'},  {"lt", '<'},       {"gt", '>'},    {"quot", '"'}, {"apos", '\''},
                {"Tab", '\t'}, {"NewLine", '\n'}, {"colon", ':'}, {"nbsp", 0xA0}};
            code = named.value(m.captured(3));
        }
        // Zero and numbers beyond the last Unicode code point become the replacement character;
        // seven decimal digits can reach 9999999, far above 0x10FFFF (1114111).
        if (code == 0 || code > 0x10FFFF)
            code = 0xFFFD;
        out += QString::fromUcs4(&code, 1);
        last = m.capturedEnd();
    }
    out += text.midRef(last);
    return out;
}

// Tab and line breaks count as control characters here, so callers that want to allow them must
// take them out first, as styleSafe() does.
bool hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// A picture's address that the page may load: a Base64 data address of a picture, or an
// address below the portal's media address without steps out of it.
std::optional<QString> imageSource(const QString &value, const QString &mediaBase)
{
    QString src = value.trimmed();
    static const QRegularExpression data(
        QStringLiteral("^data:image/(png|jpeg|jpg|gif|webp|bmp);base64,[A-Za-z0-9+/=\\s]*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Base64 may be wrapped over several lines, so white space passes the pattern and is removed
    // afterwards. This return comes before the control character test, which would refuse those
    // line breaks.
    if (data.match(src).hasMatch())
        return src.remove(QRegularExpression(QStringLiteral("\\s")));
    // Without the isEmpty() test an empty base would match as a prefix of every address. With no
    // base, just data addresses are accepted.
    if (mediaBase.isEmpty() || !src.startsWith(mediaBase) || hasControl(src))
        return std::nullopt;
    const QString rest = src.mid(mediaBase.size());
    static const QRegularExpression unsafe(QStringLiteral("[\\s\"'<>\\\\`]"));
    // The base alone names no picture. A backslash is refused because browsers read it as a slash
    // in web addresses, which the split below would miss.
    if (rest.isEmpty() || rest.contains(unsafe))
        return std::nullopt;
    // Segments are compared after percent decoding, since a browser treats "%2E%2E" as a step up
    // too: "a/%2E%2E/b" is refused, while "a/b..png" passes because the whole segment must be "."
    // or "..".
    for (const QString &segment : rest.split(QLatin1Char('/'))) {
        const QString plain = QUrl::fromPercentEncoding(segment.toUtf8());
        if (plain == QLatin1String(".") || plain == QLatin1String(".."))
            return std::nullopt;
    }
    return src;
}

// An inline style that cannot fetch or run anything.
bool styleSafe(const QString &value)
{
    const QString lower = value.toLower();
    for (const char *bad : {"url(", "@import", "expression", "\\", "image(", "image-set", "binding",
                            "behavior", "javascript", "/*", "src(", "element("})
        if (lower.contains(QLatin1String(bad)))
            return false;
    // Line breaks and tabs are common in longer styles, so they are taken out of the copy that is
    // tested; the attribute itself keeps them.
    return !hasControl(value.trimmed()
                           .remove(QLatin1Char('\n'))
                           .remove(QLatin1Char('\t'))
                           .remove(QLatin1Char('\r')));
}

struct Tag
{
    QString name;
    bool closing = false;
    QList<QPair<QString, QString>> attributes; // values already decoded
};

// Reads one tag starting at the "<" at `i`; `i` ends after its ">". Nothing when the
// "<" does not start a tag (it is then text).
std::optional<Tag> readTag(const QString &html, int &i)
{
    const int n = html.size();
    int j = i + 1;
    Tag tag;
    if (j < n && html.at(j) == QLatin1Char('/')) {
        tag.closing = true;
        ++j;
    }
    const int nameStart = j;
    while (j < n && isNameChar(html.at(j)))
        ++j;
    // The first test also covers a "<" at the very end, where at(nameStart) would be out of range.
    // "a < b" and "<3" both return nothing here, and `i` is left unchanged, so clean() keeps the
    // "<" as text.
    if (j == nameStart || !html.at(nameStart).isLetter())
        return std::nullopt;
    tag.name = html.mid(nameStart, j - nameStart).toLower();
    // Attributes up to the closing ">", quoted values taken whole.
    while (j < n && html.at(j) != QLatin1Char('>')) {
        // A slash between attributes carries no meaning, so "<br/>" and "<br />" give the same tag
        // as "<br>".
        if (isSpace(html.at(j)) || html.at(j) == QLatin1Char('/')) {
            ++j;
            continue;
        }
        const int attrStart = j;
        while (j < n && !isSpace(html.at(j)) && html.at(j) != QLatin1Char('>')
               && html.at(j) != QLatin1Char('=')
               && !(html.at(j) == QLatin1Char('/') && j > attrStart))
            ++j;
        const QString name = html.mid(attrStart, j - attrStart).toLower();
        while (j < n && isSpace(html.at(j)))
            ++j;
        QString value;
        // A stray "=" where a name should start gives an empty name, but this branch steps over
        // it, so the loop moves forward in each round. The nameless value is dropped below.
        if (j < n && html.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < n && isSpace(html.at(j)))
                ++j;
            if (j < n && (html.at(j) == QLatin1Char('"') || html.at(j) == QLatin1Char('\''))) {
                const QChar quote = html.at(j);
                // A ">" inside quotes belongs to the value and does not end the tag. If the quote
                // is never closed, the value runs to the end of the text and so does the tag.
                const int end = html.indexOf(quote, j + 1);
                const int stop = end < 0 ? n : end;
                value = html.mid(j + 1, stop - j - 1);
                j = end < 0 ? n : end + 1;
            } else {
                const int valueStart = j;
                // An unquoted value may contain slashes: "<img src=a/b.png>" gives "a/b.png", and
                // in "<br title=x/>" the value is "x/".
                while (j < n && !isSpace(html.at(j)) && html.at(j) != QLatin1Char('>'))
                    ++j;
                value = html.mid(valueStart, j - valueStart);
            }
        }
        if (!name.isEmpty())
            tag.attributes.append({name, decodeEntities(value)});
    }
    i = j < n ? j + 1 : n; // an unfinished tag takes the rest with it
    return tag;
}

QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Only the form of a reference is checked, not whether the name exists. The longest match is
    // "&", a letter, 31 more characters and ";", 34 in all, so the 40 characters passed to the
    // match are enough.
    static const QRegularExpression entity(
        QStringLiteral("^&(?:[A-Za-z][A-Za-z0-9]{0,31}|#\\d{1,7}|#[xX][0-9A-Fa-f]{1,6});"));
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            const auto m = entity.match(text.midRef(i, 40));
            if (m.hasMatch()) {
                // The reference is copied as it stands, since escaping its "&" would show it
                // literally: "&eacute;" stays, but "a & b" becomes "a &amp; b".
                out += m.captured(0);
                // One less than the match, because the loop adds the last step itself.
                i += m.capturedLength() - 1;
            } else {
                out += QStringLiteral("&amp;");
            }
        } else if (c == QLatin1Char('<')) {
            out += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QStringLiteral("&gt;");
        } else if (c.unicode() == 0) {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

// One pass over a question's markup: text is escaped, kept elements are written anew
// with their allowed attributes only, and everything else is left out.
class QuestionCleaner
{
public:
    QuestionCleaner(const QString &html, const QString &mediaBase)
        : m_html(html),
          m_mediaBase(mediaBase),
          m_n(html.size())
    {}

    QString clean()
    {
        // Each round moves m_i forward by a character, a declaration or a tag, which guarantees
        // the end of the loop.
        while (m_i < m_n) {
            const QChar c = m_html.at(m_i);
            if (c != QLatin1Char('<')) {
                // Text is gathered and not escaped at once, because escapeText() has to see a
                // reference such as "&lt;" in one piece.
                m_text += c;
                ++m_i;
                continue;
            }
            if (skipDeclaration())
                continue;
            int next = m_i;
            const std::optional<Tag> tag = readTag(m_html, next);
            if (!tag) {
                m_text += c;
                ++m_i;
                continue;
            }
            // The text came before the tag, so it must be written or discarded under the old
            // state: in "a<form>b</form>c" the "a" goes out before dropping starts and the "b" is
            // discarded before it ends.
            flushText();
            m_i = next;
            takeTag(*tag);
        }
        flushText();
        // Elements the question left open are closed innermost first, so they cannot reach into
        // the markup that follows the question on the page.
        while (!m_open.isEmpty())
            m_out += QStringLiteral("</") + m_open.takeLast() + QLatin1Char('>');
        return m_out;
    }

private:
    void flushText()
    {
        if (m_dropping.isEmpty())
            m_out += escapeText(m_text);
        // Cleared in both cases; text left over from a dropped element would otherwise come out
        // with the next flush.
        m_text.clear();
    }

    // A comment, "<!...>" or "<?...>" at the "<": skipped whole (to the end when it is
    // never closed).
    bool skipDeclaration()
    {
        // Has to come before the general "<!" case: a comment may contain ">", as in "<!-- a > b
        // -->", and would otherwise end there and leave " b -->" as text.
        if (m_html.midRef(m_i, 4) == QLatin1String("<!--")) {
            flushText();
            const int end = m_html.indexOf(QStringLiteral("-->"), m_i + 4);
            m_i = end < 0 ? m_n : end + 3;
            return true;
        }
        if (m_i + 1 < m_n
            && (m_html.at(m_i + 1) == QLatin1Char('!') || m_html.at(m_i + 1) == QLatin1Char('?'))) {
            flushText();
            const int end = m_html.indexOf(QLatin1Char('>'), m_i);
            m_i = end < 0 ? m_n : end + 1;
            return true;
        }
        return false;
    }

    void takeTag(const Tag &tag)
    {
        // Inside a dropped element nothing but tags of the same name matter. For
        // "<form><form></form></form>" the depth goes 1, 2, 1, 0, and dropping stops at the last
        // tag.
        if (!m_dropping.isEmpty()) {
            if (tag.name == m_dropping && !VoidElements.contains(tag.name))
                m_dropDepth += tag.closing ? -1 : 1;
            if (m_dropDepth == 0)
                m_dropping.clear();
            return;
        }
        if (!tag.closing && RawTextElements.contains(tag.name)) {
            skipRawText(tag.name);
            return;
        }
        // A closing tag without its opening one is ignored; counting it would start the removal of
        // content that belongs to no dropped element.
        if (DroppedElements.contains(tag.name)) {
            if (!tag.closing) {
                m_dropping = tag.name;
                m_dropDepth = 1;
            }
            return;
        }
        const auto allowed = allowedElements().constFind(tag.name);
        if (allowed == allowedElements().constEnd())
            return; // an unknown element: its text stays, its tags go
        if (tag.closing)
            close(tag.name);
        else
            open(tag, *allowed);
    }

    // The content of a raw-text element is not markup: skipped to its own closing tag, or
    // to the end.
    void skipRawText(const QString &name)
    {
        static const QString close = QStringLiteral("</");
        int end = m_i;
        for (;;) {
            end = m_html.indexOf(close + name, end, Qt::CaseInsensitive);
            // No closing tag, or one cut off at the end of the text. The second test also protects
            // the at() below from reading past the end.
            if (end < 0 || end + 2 + name.size() >= m_n)
                break;
            const QChar after = m_html.at(end + 2 + name.size());
            if (isSpace(after) || after == QLatin1Char('>') || after == QLatin1Char('/'))
                break;
            // The name goes on, as in "</scripts>" when "script" is sought, so this is not the
            // closing tag; the search resumes behind the "</".
            end += 2;
        }
        const int gt = end < 0 ? -1 : m_html.indexOf(QLatin1Char('>'), end);
        m_i = gt < 0 ? m_n : gt + 1;
    }

    // Closes the innermost open element of that name and those inside it. A closing tag
    // with no open element of its name is dropped; looking that up by count, not by a
    // search of the open elements, keeps the cleaning linear however many stray closing
    // tags a question holds.
    void close(const QString &name)
    {
        // Void elements are not counted, so a "</br>" ends here as well. A count above zero means
        // the name is in m_open, so the loop below finds it before the list runs empty; list and
        // count must therefore change together.
        if (m_openCount.value(name) == 0)
            return;
        for (;;) {
            // With "b" and then "i" open, "</b>" writes "</i></b>". An "</i>" that follows later
            // finds a count of zero and is dropped.
            const QString last = m_open.takeLast();
            --m_openCount[last];
            m_out += QStringLiteral("</") + last + QLatin1Char('>');
            if (last == name)
                break;
        }
    }

    void open(const Tag &tag, const QSet<QString> &allowed)
    {
        QString element = QLatin1Char('<') + tag.name;
        // Holds the names already written. A refused attribute is not entered, so the first
        // accepted one counts: after a refused src a second, acceptable src is still used.
        QSet<QString> seen;
        bool hasSource = false;
        for (const auto &attribute : tag.attributes) {
            const QString &name = attribute.first;
            if (seen.contains(name)
                || (!CommonAttributes.contains(name) && !allowed.contains(name)))
                continue;
            QString value = attribute.second;
            if (name == QLatin1String("src")) {
                const std::optional<QString> source = imageSource(value, m_mediaBase);
                if (!source)
                    continue;
                value = *source;
                hasSource = true;
            } else if (name == QLatin1String("style") && !styleSafe(value)) {
                // A style that passes its check skips the control character test below, which
                // would refuse the line breaks that styleSafe() permits.
                continue;
            } else if (hasControl(value)) {
                continue;
            }
            seen.insert(name);
            // The value was decoded by readTag(), so it must be escaped again; an unescaped quote
            // in it would end the attribute early and turn the rest into markup.
            element += QLatin1Char(' ') + name + QStringLiteral("=\"") + value.toHtmlEscaped()
                       + QLatin1Char('"');
        }
        if (tag.name == QLatin1String("img") && !hasSource)
            return; // a picture from anywhere else is not shown at all
        m_out += element + QLatin1Char('>');
        // The same condition guards list and count, so close() and the end of clean() see just the
        // elements that need a closing tag.
        if (!VoidElements.contains(tag.name)) {
            m_open.append(tag.name);
            ++m_openCount[tag.name];
        }
    }

    // References, not copies: the strings given to the constructor must outlive the object, as
    // they do in sanitizeQuestionHtml(), where it lives for one expression.
    const QString &m_html;
    const QString &m_mediaBase;
    const int m_n;
    int m_i = 0;
    QString m_out;
    QStringList m_open;              // kept elements still open, innermost last
    QHash<QString, int> m_openCount; // how many of m_open bear each name
    QString m_dropping;              // the element being removed with its content
    int m_dropDepth = 0;
    QString m_text; // text waiting to be escaped
};

} // namespace

QString questionTooLargeText()
{
    return QStringLiteral(
        "Bu soru 4 MB sınırını aştığı için gösterilemiyor. Lütfen öğretmeninize haber verin.");
}

// Returns a fragment, not a whole page; an oversized question is replaced by a message instead of
// being cut. A UTF-16 unit takes at most three bytes in UTF-8, so with a limit of 3000, 900 units
// pass unmeasured, 1500 are encoded and counted, and 3001 are refused at once.
QString sanitizeQuestionHtml(const QString &html, const QString &mediaBase)
{
    // Every character is at least one byte: only a question near the limit is measured.
    if (html.size() > MaxQuestionBytes
        || (html.size() > MaxQuestionBytes / 3 && html.toUtf8().size() > MaxQuestionBytes))
        return QStringLiteral("<p>") + questionTooLargeText() + QStringLiteral("</p>");
    return QuestionCleaner(html, mediaBase).clean();
}

QString questionPagePolicy(const QString &nonce, int handlerCount, const QString &mediaOrigin)
{
    // The nonce is inserted as it is, so it must hold no quote, space or semicolon. An inline
    // script runs only if its tag carries the same nonce.
    QString scripts = QStringLiteral("'nonce-") + nonce + QLatin1Char('\'');
    if (handlerCount > 0) {
        // A nonce does not cover handlers written as attributes; browsers accept those by hash,
        // and only with this keyword.
        scripts += QStringLiteral(" 'unsafe-hashes'");
        for (int n = 0; n < handlerCount; ++n) {
            // The hash covers the exact text of the handler: a count of 2 admits "func_img0()" and
            // "func_img1()", and one more space or a semicolon in the page would stop the click
            // from working. Text and numbering must change here and in the page together.
            const QByteArray handler = "func_img" + QByteArray::number(n) + "()";
            scripts += QStringLiteral(" 'sha256-")
                       + QString::fromLatin1(
                           QCryptographicHash::hash(handler, QCryptographicHash::Sha256).toBase64())
                       + QLatin1Char('\'');
        }
    }
    // Data addresses are needed for embedded pictures. A question that refers to pictures under
    // the media address needs mediaOrigin as well, or the browser blocks what imageSource() let
    // through.
    QString images = QStringLiteral("data:");
    if (!mediaOrigin.isEmpty())
        images += QLatin1Char(' ') + mediaOrigin;
    // default-src refuses the kinds of loading not named here. base-uri and form-action do not
    // fall back to it and must be listed. Inline styles are allowed because the cleaner keeps
    // style attributes.
    return QStringLiteral("default-src 'none'; script-src ") + scripts
           + QStringLiteral("; style-src 'unsafe-inline'; img-src ") + images
           + QStringLiteral(
               "; base-uri 'none'; form-action 'none'; frame-src 'none'; object-src 'none'");
}

} // namespace kelva::exam
