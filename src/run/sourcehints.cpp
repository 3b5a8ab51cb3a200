/*
 * Turns a Python error into Turkish advice that fits the learner's own line, by matching text
 * patterns against the exception line, the failing line and the whole source; nothing is parsed or
 * run. sourceHint picks its checks by the error's key and returns the first answer, so the order
 * of the checks decides which advice wins; remedy does the same for a few type errors. Both give
 * nothing when no pattern fits. The checks share the names collected from the source, the list of
 * built-ins and one search for the closest name. Line indexes are 0-based throughout.
 */
#include "run/sourcehints.h"

#include "core/editdistance.h"
#include "core/pystr.h"
#include "core/pythonwords.h"
#include "run/learnertexts.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace kelva::run {

namespace pystr = core::pystr;

namespace {

// Lower case the way an English keyboard layout means it: İ and ı are both i.
QString folded(const QString &word)
{
    // Lowering comes first because it turns İ into i followed by the combining dot U+0307, which
    // the last step reduces to a plain i. "PRINT", "PRİNT" and "prınt" all end as "print".
    QString out = word.toLower();
    out.replace(QChar(0x0131), QLatin1Char('i')); // ı
    out.replace(QStringLiteral("i\u0307"), QStringLiteral("i"));
    return out;
}

const QStringList &compoundKeywords()
{
    // Order matters here: of two keywords equally close to a word, closestName keeps the one
    // listed first.
    static const QStringList words = {
        "if",   "elif",  "else",   "for",     "while",    "def",  "class",  "return", "import",
        "from", "try",   "except", "finally", "with",     "in",   "not",    "and",    "or",
        "True", "False", "None",   "break",   "continue", "pass", "global", "lambda"};
    return words;
}

// Skips the indent and gives an empty string when the line starts with something other than a word
// character, such as a bracket. A number at the start counts as a word too.
QString firstWord(const QString &line)
{
    static const QRegularExpression word(QStringLiteral("^\\s*(\\w+)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = word.match(line);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString q(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The code of a line without its texts and its comment.
QString codeOnly(const QString &line)
{
    // Texts are blanked before the comment is cut, so a # inside quotes doesn't end the code:
    // print('a#b') # not becomes print("") and a blank. Both kinds of quotes come out as "", so
    // later patterns need to look for the double quote alone.
    static const QRegularExpression texts(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    QString code = line;
    code.replace(texts, QStringLiteral("\"\""));
    return code.section(QLatin1Char('#'), 0, 0);
}

// Takes its arguments by value because it sorts them in place. Two words match when they hold the
// same letters equally often, as "improt" and "import" do.
bool sameLetters(QString a, QString b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

std::optional<QString> keywordFor(const QString &word)
{
    // Swapped letters are tried before the edit distance: "whlie" has the letters of "while" in
    // another order. Words of one or two letters are left out of this step, since reordering so
    // few letters says little about what was meant.
    for (const QString &k : compoundKeywords())
        if (word.size() == k.size() && word.size() >= 3 && word != k && sameLetters(word, k))
            return k;
    static const QHash<QString, QString> otherLanguages = {{"function", "def"},
                                                           {"func", "def"},
                                                           {"elsif", "elif"},
                                                           {"elseif", "elif"},
                                                           {"foreach", "for"}};
    // The table is keyed in lower case, so "Function" and "FOREACH" are found through folded(). A
    // word that isn't in it gives an empty string, and the search goes on with the closest
    // keyword.
    const QString meant = otherLanguages.value(folded(word));
    if (!meant.isEmpty())
        return meant;
    return closestName(word, compoundKeywords());
}

// The first word of the line that is no name the program or Python knows and stands
// close to one of Python's keywords.
std::optional<QString> misspeltKeyword(const QString &line, const QString &source)
{
    static const QRegularExpression wordPattern(QStringLiteral("[^\\W\\d]\\w*"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    // Names the program or Python knows are no misspellings, however close to a keyword they
    // stand. The list is built once for the line, as collecting the names scans the whole source.
    const QStringList known = definedNames(source) + builtinNames() + core::pythonKeywords();
    const QString first = firstWord(line);
    auto words = wordPattern.globalMatch(codeOnly(line));
    while (words.hasNext()) {
        const QString word = words.next().captured(0);
        // The first word is judged even when it counts as known, because definedNames reads a
        // misspelt keyword before an assignment as a name: for "whlie x = 1" it collects both
        // whlie and x. Correct keywords are passed over wherever they stand.
        if (core::pythonKeywords().contains(word) || (word != first && known.contains(word)))
            continue;
        const std::optional<QString> meant = keywordFor(word);
        if (!meant)
            continue;
        // Equal after folding means that just the letter case or the dot of an i differs: "WHILE"
        // gets this text, while "whlie" goes on to the one about spelling.
        if (folded(word) == folded(*meant))
            return QStringLiteral("%1 yerine %2 yazılmalı. Python büyük ve küçük harfi ayırır; "
                                  "anahtar sözcükler her zaman küçük harfle yazılır.")
                .arg(q(word), q(*meant));
        return QStringLiteral(
                   "%1 yerine %2 yazılmalı. Python'un anahtar sözcükleri tam olarak doğru "
                   "yazılmalıdır.")
            .arg(q(word), q(*meant));
    }
    return std::nullopt;
}

// Looks for two places where a keyword stands as a name: the target of an assignment ("class = 5")
// and the parameter list of a def. The parameters are searched when the first place gave nothing.
std::optional<QString> keywordAsName(const QString &line)
{
    // The word must stand directly before the sign, so "if x = 3" doesn't report if. The lookahead
    // keeps "==" from being read as an assignment.
    static const QRegularExpression assigned(QStringLiteral("^\\s*(\\w+)\\s*(=(?!=)|\\+=|-=)"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression parameter(QStringLiteral("^\\s*def\\s+\\w+\\s*\\(([^)]*)\\)"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    QString word;
    const QRegularExpressionMatch a = assigned.match(line);
    if (a.hasMatch() && core::pythonKeywords().contains(a.captured(1)))
        word = a.captured(1);
    const QRegularExpressionMatch p = parameter.match(line);
    if (word.isEmpty() && p.hasMatch())
        for (const QString &part : p.captured(1).split(QLatin1Char(','))) {
            // The default value is cut off before the comparison: of "class=3" the part "class" is
            // looked up. The loop runs on after a hit, so with two keywords in the list the last
            // one is named.
            const QString name = pystr::strip(part.section(QLatin1Char('='), 0, 0));
            if (core::pythonKeywords().contains(name))
                word = name;
        }
    if (word.isEmpty())
        return std::nullopt;
    // The suggested name is the keyword in lower case with an underscore behind it, which is no
    // keyword any more: class leads to class_.
    return QStringLiteral("%1 Python'un kendine ayırdığı bir sözcük; değişken ya da parametre adı "
                          "olarak kullanılamaz. Başka bir ad seçin (örneğin %2).")
        .arg(q(word), q(word.toLower() + QStringLiteral("_")));
}

std::optional<QString> otherLanguageOperator(const QString &line)
{
    const QString code = line.section(QLatin1Char('#'), 0, 0);
    if (code.contains(QLatin1String("&&")))
        return QStringLiteral("Python'da 've' için && değil and yazılır.");
    if (code.contains(QLatin1String("||")))
        return QStringLiteral("Python'da 'veya' için || değil or yazılır.");
    if (code.contains(QLatin1String("++")) || code.contains(QLatin1String("--")))
        return QStringLiteral("Python'da ++ ya da -- yoktur; bir artırmak için sayac += 1 yazın.");
    // Tested at the start of the line alone, because further inside // is Python's whole-number
    // division, as in "a = b // 2".
    if (pystr::strip(code).startsWith(QLatin1String("//")))
        return QStringLiteral("Python'da açıklama satırı // ile değil # ile başlar.");
    if (code.contains(QLatin1String("=<")))
        return QStringLiteral("'Küçük ya da eşit' Python'da =< değil <= diye yazılır.");
    if (code.contains(QLatin1String("=>")))
        return QStringLiteral("'Büyük ya da eşit' Python'da => değil >= diye yazılır.");
    if (code.contains(QLatin1String("=!")))
        return QStringLiteral("'Eşit değil' Python'da =! değil != diye yazılır.");
    // The mark must follow the line's start, a blank or a bracket and touch a word, as in "if
    // !bitti". That leaves out "a != b", where = follows the mark, and the "!r" of a format field,
    // where a name stands right before it.
    static const QRegularExpression bang(QStringLiteral("(^|[\\s(])!\\w"));
    if (bang.match(code).hasMatch())
        return QStringLiteral(
            "Python'da 'değil' için ! değil not yazılır (örneğin: if not bitti:).");
    static const QRegularExpression elseIf(QStringLiteral("^\\s*else\\s+if\\b"));
    if (elseIf.match(code).hasMatch())
        return QStringLiteral("Python'da 'else if' yerine elif yazılır.");
    return std::nullopt;
}

// Bare words inside the brackets of a call or a list that the program never defines:
// text the learner meant to write in quotes.
std::optional<QString> unquotedText(const QString &line, const QString &source)
{
    // Finds innermost bracket pairs without quotes in them. In print(merhaba dünya) the content is
    // "merhaba dünya"; a pair that holds a quoted text doesn't match.
    static const QRegularExpression inside(QStringLiteral("[(\\[]([^()\\[\\]\"']*)[)\\]]"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    // Needs at least two words with blanks between them. A single bare word is valid syntax and
    // fails later as an unknown name, which missingName deals with.
    static const QRegularExpression words(QStringLiteral("^\\s*\\w+(\\s+\\w+)+\\s*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QStringList names = definedNames(source);
    auto it = inside.globalMatch(line);
    while (it.hasNext()) {
        const QString content = it.next().captured(1);
        for (const QString &part : content.split(QLatin1Char(','))) {
            if (!words.match(part).hasMatch())
                continue;
            // One familiar word is enough to drop the suspicion: a name of the program, a
            // built-in, a keyword or a word that starts with a digit. So print(a if b else c) is
            // not taken for text, as it holds keywords.
            bool unknown = true;
            for (const QString &w : pystr::split(part))
                if (names.contains(w) || builtinNames().contains(w)
                    || core::pythonKeywords().contains(w) || w.at(0).isDigit())
                    unknown = false;
            if (unknown)
                return QStringLiteral("Metinler tırnak içinde yazılmalı: \"%1\". Tırnaksız "
                                      "sözcükleri Python değişken adı sanar.")
                    .arg(pystr::strip(part));
        }
    }
    return std::nullopt;
}

// Lines a beginner writes in a shape Python's parser reads no further than "invalid
// syntax": a prompt pasted from the interactive interpreter, a value or a dotted name
// where a parameter belongs, "and" between imported modules, a semicolon for the colon.
std::optional<QString> beginnerShape(const QString &line)
{
    // Works on the blanked code, so a >>> or a semicolon inside a text is not seen.
    const QString code = codeOnly(line);
    const QString trimmed = pystr::strip(code);
    // The three dots count as a prompt when a blank and more code follow; a lone "..." is a valid
    // Python statement and is left alone.
    if (trimmed.startsWith(QLatin1String(">>>")) || trimmed.startsWith(QLatin1String("... ")))
        return QStringLiteral(
                   "Satırın başındaki %1 işareti Python'un etkileşimli penceresinin işaretidir; "
                   "programa kopyalanmamalı. Satırın başındaki >>> ve ... işaretlerini silin.")
            .arg(trimmed.startsWith(QLatin1String(">>>")) ? QStringLiteral(">>>")
                                                          : QStringLiteral("..."));
    static const QRegularExpression header(
        QStringLiteral("^\\s*def\\s+\\w+\\s*\\((.*)\\)\\s*:?\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch h = header.match(code);
    if (h.hasMatch()) {
        static const QRegularExpression name(QStringLiteral("^[^\\W\\d]\\w*$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
        for (const QString &part : h.captured(1).split(QLatin1Char(','))) {
            // Peels a parameter down to its name: the default goes first, then the stars, then the
            // annotation. "*args: int = 3" becomes "*args: int", then "args: int", then "args".
            // Cutting at the colon before removing the default would serve as well, but the stars
            // must be gone before the name is matched.
            QString parameter = pystr::strip(part.section(QLatin1Char('='), 0, 0));
            while (parameter.startsWith(u'*'))
                parameter.remove(0, 1);
            parameter = pystr::strip(parameter.section(QLatin1Char(':'), 0, 0));
            // An empty part comes from empty brackets, a trailing comma or a bare *, and "/" marks
            // the end of the positional parameters. Python accepts these, so they are no finding.
            if (parameter.isEmpty() || name.match(parameter).hasMatch()
                || parameter == QLatin1String("/"))
                continue;
            // For a dotted name the last part is offered as the parameter: "self.ad" leads to
            // "ad". Whatever else isn't a name, such as 5, is then treated as a value; a text
            // shows up as "" here because its content was blanked.
            if (parameter.contains(u'.'))
                return QStringLiteral(
                           "Fonksiyonun parantezine noktalı bir ad (%1) yazılamaz; parametreye "
                           "yalın bir ad verin, örneğin %2.")
                    .arg(q(parameter), q(parameter.section(QLatin1Char('.'), -1)));
            return QStringLiteral(
                       "Fonksiyonun parantezine %1 gibi bir değer yazılamaz; orada yalnızca "
                       "parametre adları durur. Değeri fonksiyonu çağırırken verin, örneğin "
                       "def kare(sayi): ... kare(5)")
                .arg(q(parameter));
        }
    }
    static const QRegularExpression importAnd(
        QStringLiteral("^\\s*(import|from)\\b.*\\b(and|&)\\b"));
    if (importAnd.match(code).hasMatch())
        return QStringLiteral(
            "Birden çok modül and ile değil virgülle alınır, örneğin: import math, random");
    // The semicolon has to be the last sign of the code, since Python allows one between
    // statements. A comment behind it doesn't hide it, because codeOnly has removed the comment:
    // "if x > 3; # not" matches.
    static const QRegularExpression blockWithSemicolon(QStringLiteral(
        "^\\s*(if|elif|else|for|while|def|class|try|except|finally|with)\\b.*;\\s*$"));
    if (blockWithSemicolon.match(code).hasMatch())
        return learnerText(LearnerFault::SemicolonForColon);
    return std::nullopt;
}

// Faults that the shape of the line alone shows.
std::optional<QString> shapeOfLine(const QString &line)
{
    // The checks run in order and the first hit answers. They use the blanked code, so signs
    // inside texts don't count.
    const QString code = codeOnly(line);
    const QString head = firstWord(code);
    static const QRegularExpression emptyCondition(
        QStringLiteral("^\\s*(if|elif|while)\\s*:\\s*$"));
    if (emptyCondition.match(code).hasMatch())
        return QStringLiteral(
                   "'%1' ile iki nokta (:) arasına bir koşul yazılmalı, örneğin: %1 sayi > 5:")
            .arg(head);
    if (code.contains(QLatin1String("::")))
        return QStringLiteral("Satırın sonuna iki nokta (:) bir kez yazılır.");
    // Matches a lone =: the sign before it may not be one that forms a comparison or a compound
    // assignment with it, and no second = may follow. "if x = 3" matches; in "if x == 3" the first
    // = is followed by one and the second preceded by one, so neither does.
    static const QRegularExpression singleEquals(QStringLiteral("(^|[^=!<>+\\-*/%])=($|[^=])"));
    if ((head == QLatin1String("if") || head == QLatin1String("elif")
         || head == QLatin1String("while") || head == QLatin1String("return"))
        && singleEquals.match(code).hasMatch())
        return learnerText(LearnerFault::SingleEqualsInCondition);
    // An empty condition, a doubled colon and a single = have been answered above, so an else or
    // elif line that gets here is explained by its place in the program.
    if (head == QLatin1String("else") || head == QLatin1String("elif"))
        return QStringLiteral(
                   "'%1' yalnızca bir if bloğunun hemen ardından, if ile aynı hizada gelebilir; "
                   "else'ten sonra elif yazılamaz.")
            .arg(head);
    static const QRegularExpression forWithoutIn(
        QStringLiteral("^\\s*for\\s+[\\w\\s,]+?\\s+(?!in\\b)\\w+\\s*\\("),
        QRegularExpression::UseUnicodePropertiesOption);
    if (forWithoutIn.match(code).hasMatch())
        return QStringLiteral(
            "for döngüsünde değişkenden sonra in yazılmalı, örneğin: for i in range(5):");
    static const QRegularExpression importFrom(QStringLiteral("^\\s*import\\s+.*\\bfrom\\b"));
    if (importFrom.match(code).hasMatch())
        return QStringLiteral("Bir modülden bir ad almak için sıra 'from modül import ad' olmalı, "
                              "örneğin: from math import pi");
    // Looks for the colon after the first lambda, not in the whole line, so one that stands before
    // it, as in a dictionary, doesn't count: "{1: lambda x x}" is still found.
    if (code.contains(QLatin1String("lambda"))
        && !code.section(QLatin1String("lambda"), 1).contains(u':'))
        return QStringLiteral("lambda'dan sonra parametrelerin ardına iki nokta (:) konmalı, "
                              "örneğin: lambda x: x * x");
    // The three kinds of brackets are summed and the totals compared. Brackets inside texts are
    // gone already: print("(") counts one opened and one closed.
    const int opened = code.count(u'(') + code.count(u'[') + code.count(u'{');
    const int closed = code.count(u')') + code.count(u']') + code.count(u'}');
    if (opened > closed)
        return QStringLiteral("Bu satırda açılan bir parantez kapatılmamış; her açılan parantezin "
                              "aynı satırda bir kapanışı olmalı.");
    if (closed > opened)
        return QStringLiteral("Bu satırda fazladan bir kapanış parantezi var.");
    return std::nullopt;
}

// Two names or values side by side with nothing between them.
std::optional<QString> sideBySide(const QString &line)
{
    const QString code = codeOnly(line);
    // Two words before a single = are read as one name with a blank in it: "ilk ad = 3" leads to
    // ilk_ad.
    static const QRegularExpression spacedName(
        QStringLiteral("^\\s*([^\\W\\d]\\w*)\\s+([^\\W\\d]\\w*)\\s*=(?!=)"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = spacedName.match(code);
    // If either word is a keyword, the line is no name with a blank, and joining the two would be
    // wrong advice.
    if (m.hasMatch() && !core::pythonKeywords().contains(m.captured(1))
        && !core::pythonKeywords().contains(m.captured(2)))
        return QStringLiteral("Değişken adında boşluk olamaz; sözcükleri alt çizgiyle birleştirin, "
                              "örneğin %1.")
            .arg(q(m.captured(1) + QLatin1Char('_') + m.captured(2)));
    static const QRegularExpression twoValues(QStringLiteral("[\\w)\\]\"]\\s+[\\w(\"]"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    // Looks to the right of the first = alone. In "x = 3 y" the rest " 3 y" has a value's end, a
    // blank and a value's start. The quote in the pattern covers texts of both kinds, as codeOnly
    // writes each as "".
    auto it = twoValues.globalMatch(code.section(QLatin1Char('='), 1));
    if (code.contains(QLatin1Char('=')) && it.hasNext())
        return QStringLiteral(
            "İki değerin arasına bir işlem işareti (+, -, *, /) ya da virgül koymayı "
            "unutmuş olabilirsiniz.");
    return std::nullopt;
}

// An unknown name that stands close to one the program or Python knows, or text written
// without its quotes.
std::optional<QString> missingName(const QString &exceptionLine, const QString &source)
{
    // The anchor at the end keeps out messages in which Python adds its own "Did you mean"; those
    // have a key and a check of their own in sourceHint.
    static const QRegularExpression name(QStringLiteral("name '(.+)' is not defined$"));
    const QRegularExpressionMatch m = name.match(exceptionLine);
    if (!m.hasMatch())
        return std::nullopt;
    return unknownNameText(m.captured(1), source);
}

} // namespace

QString unknownNameText(const QString &name, const QString &source)
{
    // The program's names come before the built-ins, so at equal distance the learner's own name
    // is suggested. When the name itself is in the list, for example because it is used before its
    // assignment, closestName gives nothing and the text for an unknown name follows.
    QStringList candidates = definedNames(source);
    candidates << builtinNames();
    // A keyword is meant only when the name is that keyword in other letter case (true, None).
    std::optional<QString> meant = closestName(name, candidates);
    // A close name found above has priority, and the first keyword that fits is kept. "true" leads
    // to True by this way.
    for (const QString &keyword : core::pythonKeywords())
        if (!meant && keyword.toLower() == name.toLower() && keyword != name)
            meant = keyword;
    if (meant)
        return learnerText(LearnerFault::UnknownNameMeant, {q(name), q(*meant)});
    return learnerText(LearnerFault::UnknownName, {q(name), name});
}

QString sourceLine(const QString &source, int line)
{
    // An index outside the text, -1 included, gives an empty line instead of failing, so callers
    // can pass on an unknown position.
    const QStringList lines = pystr::splitLineEnds(source);
    return line >= 0 && line < lines.size() ? lines[line] : QString();
}

// An entry here has three effects: the word no longer counts as unknown, it can be suggested for a
// similar name, and meantAsText accepts it as a guess of Python's. Keep all three in mind when
// extending the list.
const QStringList &builtinNames()
{
    static const QStringList names = {
        "abs",    "all",    "any",       "bin",   "bool",     "chr",        "dict",
        "dir",    "divmod", "enumerate", "eval",  "exit",     "filter",     "float",
        "format", "help",   "hex",       "input", "int",      "isinstance", "len",
        "list",   "map",    "max",       "min",   "next",     "oct",        "open",
        "ord",    "pow",    "print",     "range", "reversed", "round",      "set",
        "sorted", "str",    "sum",       "tuple", "type",     "zip"};
    return names;
}

// Collects names by pattern: assignment targets, loop variables, functions and classes,
// parameters, imports and "as" names. Scope and order play no part, so a name counts for the whole
// program wherever it appears. It works on source that Python itself refuses, which is the usual
// case here.
QStringList definedNames(const QString &source)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^\\s*([\\w\\s,]+?)\\s*(=(?!=)|\\+=|-=|\\*=)"),
                           QRegularExpression::MultilineOption
                               | QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("\\bfor\\s+([\\w\\s,]+?)\\s+in\\b"),
                           QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("\\b(?:def|class)\\s+(\\w+)"),
                           QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("\\bdef\\s+\\w+\\s*\\(([^)]*)\\)"),
                           QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("\\bimport\\s+([\\w\\s,.]+)"),
                           QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("\\bas\\s+(\\w+)"),
                           QRegularExpression::UseUnicodePropertiesOption),
    };
    static const QRegularExpression name(QStringLiteral("[^\\W\\d]\\w*"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> found;
    for (const QRegularExpression &p : patterns) {
        auto it = p.globalMatch(source);
        while (it.hasNext()) {
            const QString part = it.next().captured(1);
            // The match may hold several names, so it is split into words. Cutting at the = keeps
            // a default value from being taken for a name: "a, b=c" gives a and b.
            auto names = name.globalMatch(part.section(QLatin1Char('='), 0, 0));
            while (names.hasNext())
                found.insert(names.next().captured(0));
        }
    }
    // A set has no fixed order. Sorting gives closestName the same sequence each time, and with it
    // the same suggestion when two names are equally close.
    QStringList out(found.begin(), found.end());
    out.sort();
    return out;
}

// Gives nothing for an empty word or one that is already a candidate: there is nothing to correct.
std::optional<QString> closestName(const QString &word, const QStringList &candidates)
{
    if (word.isEmpty() || candidates.contains(word))
        return std::nullopt;
    const QString f = folded(word);
    // A candidate that differs just in letter case or in the dot of an i wins at once, before
    // distances are measured: "Print" gives print.
    for (const QString &c : candidates)
        if (folded(c) == f)
            return c;
    std::optional<QString> best;
    int bestDistance = 0;
    for (const QString &c : candidates) {
        // The shorter of the two words sets the tolerance, since two changes in a short word can
        // make it a different one. "rang" and "range" (4 letters) may differ by 1, which they do;
        // "enumrat" and "enumerate" (7 letters) by 2, which also fits.
        const int limit = std::min(word.size(), c.size()) >= 6 ? 2 : 1;
        const int d = core::editDistance(f, folded(c));
        // The strict comparison keeps the earlier candidate on a tie, so the order of the list
        // counts.
        if (d <= limit && (!best || d < bestDistance)) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// A number written the Turkish way: a decimal comma, or a point between thousands.
std::optional<QString> turkishNumber(const QString &exceptionLine)
{
    // Reads the quoted value at the end of Python's message. One separator is allowed: '3,5'
    // matches, while '1.250.000' doesn't and gets no hint here.
    static const QRegularExpression value(QStringLiteral("'([+-]?\\d+)([.,])(\\d+)'$"));
    const QRegularExpressionMatch m = value.match(exceptionLine);
    if (!m.hasMatch())
        return std::nullopt;
    const QString shown = q(m.captured(1) + m.captured(2) + m.captured(3));
    // Exactly three digits after the separator are read as a group of thousands, whichever sign
    // separates them: '1.250' leads to 1250. Any other count is a fraction: '3,5' leads to 3.5.
    if (m.captured(3).size() == 3)
        return QStringLiteral("%1 bir tam sayıya çevrilemiyor: Python sayılarda binlik ayırıcı "
                              "kullanmaz. Sayıyı ayırıcısız yazın (%2).")
            .arg(shown, m.captured(1) + m.captured(3));
    return QStringLiteral(
               "%1 bir tam sayı değil, ondalıklı bir sayı. int() ondalıklı sayıları "
               "çeviremez: float() kullanın ve ondalık ayırıcı olarak virgül değil nokta "
               "yazın (%2).")
        .arg(shown, m.captured(1) + QLatin1Char('.') + m.captured(3));
}

namespace {

// Counts characters, not columns: a tab weighs as much as one space. The results are compared with
// each other to tell which line lies deeper.
int indentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
        ++n;
    return n;
}

// The names the program gives the text input() returns, unconverted: "yas = input(...)".
QStringList inputTexts(const QString &source)
{
    // input must follow the = directly, so "yas = input(...)" is collected and "yas =
    // int(input(...))", which holds a number, is not.
    static const QRegularExpression assigned(
        QStringLiteral("^\\s*([^\\W\\d]\\w*)\\s*=\\s*input\\s*\\("),
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList names;
    auto it = assigned.globalMatch(source);
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

// The first name of `line` that holds the text of an input().
QString inputTextOnLine(const QString &line, const QString &source)
{
    static const QRegularExpression word(QStringLiteral("[^\\W\\d]\\w*"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QStringList texts = inputTexts(source);
    // Goes from left to right over the blanked code, so a name mentioned inside a text isn't
    // picked. The empty string at the end tells callers that no such name is on the line.
    auto it = word.globalMatch(codeOnly(line));
    while (it.hasNext()) {
        const QString w = it.next().captured(0);
        if (texts.contains(w))
            return w;
    }
    return QString();
}

QString inputAdvice(const QString &name)
{
    return QStringLiteral("%1 input() ile alındığı için bir metin: onunla hesap yapmak için onu "
                          "int() ile sayıya "
                          "çevirin, örneğin %2 = int(input(...)).")
        .arg(q(name), name);
}

// Where a name a function changes without a value of its own lives: in the function
// around it (nonlocal), in the main program (global), or nowhere.
std::optional<QString> unboundLocal(const QString &exceptionLine, int failing,
                                    const QString &source)
{
    // Both of Python's wordings contain this part: "local variable 'x' referenced before
    // assignment" and "cannot access local variable 'x' where it is not associated with a value".
    static const QRegularExpression named(QStringLiteral("local variable '(.+?)'"));
    const QRegularExpressionMatch m = named.match(exceptionLine);
    const QStringList lines = pystr::splitLineEnds(source);
    if (!m.hasMatch() || failing < 0 || failing >= lines.size())
        return std::nullopt;
    const QString name = m.captured(1);
    // Built anew for each call because it contains the name, unlike the static patterns around it.
    const QRegularExpression assigns(
        QStringLiteral("^\\s*%1\\s*(=(?!=)|\\+=|-=|\\*=|/=)").arg(QRegularExpression::escape(name)),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression def(QStringLiteral("^\\s*def\\s"));
    // The function the line is in, then the one around that.
    int inner = -1, outer = -1;
    // Walks upwards and stops at lines indented less than the last one taken, which are the lines
    // around the failing one. Take "def dis():", "    n = 0", "    def ic():", "        n += 1":
    // from indent 8 it finds ic at 4 as the inner function, skips n = 0 at the same depth, and
    // finds dis at 0 as the outer one.
    int indent = indentOf(lines[failing]);
    for (int i = failing - 1; i >= 0 && outer < 0; --i) {
        // Blank lines have to be skipped, as their indent of 0 would otherwise look like the main
        // program and end the walk too early.
        if (pystr::strip(lines[i]).isEmpty() || indentOf(lines[i]) >= indent)
            continue;
        indent = indentOf(lines[i]);
        if (def.match(lines[i]).hasMatch()) {
            if (inner < 0)
                inner = i;
            else
                outer = i;
        }
        if (indent == 0)
            break;
    }
    if (inner < 0)
        return std::nullopt;
    // An assignment between the two def lines, deeper than the outer one, shows that the name
    // belongs to the outer function. In the example above that is n = 0, so nonlocal is advised.
    if (outer >= 0)
        for (int i = outer + 1; i < inner; ++i)
            if (indentOf(lines[i]) > indentOf(lines[outer]) && assigns.match(lines[i]).hasMatch())
                return QStringLiteral(
                           "%1 dıştaki fonksiyonun değişkeni; iç fonksiyon onu değiştirirken kendi "
                           "değişkeni "
                           "sanar. İç fonksiyonun başına 'nonlocal %2' satırını ekleyin.")
                    .arg(q(name), name);
    for (const QString &l : lines)
        if (indentOf(l) == 0 && assigns.match(l).hasMatch())
            return std::nullopt; // the table's words: a global line
    return QStringLiteral("%1 değişkeni fonksiyonun içinde değer almadan kullanılmış. Ona önce bir "
                          "değer verin, "
                          "örneğin %2 = 0.")
        .arg(q(name), name);
}

// An indented block that holds only comments: Python needs a statement there.
std::optional<QString> commentOnlyBlock(const QString &exceptionLine, int failing,
                                        const QString &source)
{
    static const QRegularExpression header(QStringLiteral("on line (\\d+)$"));
    const QRegularExpressionMatch m = header.match(exceptionLine);
    const QStringList lines = pystr::splitLineEnds(source);
    if (!m.hasMatch())
        return std::nullopt;
    const int from = m.captured(1).toInt(); // 0-based: the line after the header
    bool comment = false;
    // Checks the lines from there up to the failing one, which is not included. Any code among
    // them rules this case out, and at least one comment is needed. With a failing index of -1 the
    // loop doesn't run, so there is no hint.
    for (int i = from; i < failing && i < lines.size(); ++i) {
        const QString t = pystr::strip(lines[i]);
        if (t.startsWith(u'#'))
            comment = true;
        else if (!t.isEmpty())
            return std::nullopt;
    }
    if (!comment)
        return std::nullopt;
    return QStringLiteral(
        "Bloğun içine yalnızca bir açıklama (#) yazılmış; açıklama kod sayılmaz. İçi henüz "
        "yazılmamış bir blok için açıklamanın yerine içeri girintili bir pass satırı yazın.");
}

} // namespace

// Decides whether an unknown name was meant as text although Python offers a built-in for it. In
// "if cevap == mak:" with the guess max the answer is true; in "mak(3, 5)" the name is called, so
// it is a misspelt function. Type names are excepted, as they are often written without a call.
bool meantAsText(const QString &name, const QString &guess, const QString &line)
{
    static const QStringList types = {"int",  "str",   "float", "list",
                                      "dict", "tuple", "set",   "bool"};
    if (!builtinNames().contains(guess) || types.contains(guess))
        return false;
    // The sign before the name may be neither a word character nor a point, so the end of a longer
    // name or a method of the same name doesn't count as a call.
    const QRegularExpression called(
        QStringLiteral("(^|[^\\w.])%1\\s*\\(").arg(QRegularExpression::escape(name)),
        QRegularExpression::UseUnicodePropertiesOption);
    return !called.match(codeOnly(line)).hasMatch();
}

QString quoteInstead(const QString &name)
{
    return QStringLiteral("%1 adında bir değişken tanımlanmamış. Bir metin (örneğin bir sözlük "
                          "anahtarı ya da bir "
                          "cevap) yazmak istediyseniz tırnak içine alın: \"%2\".")
        .arg(q(name), name);
}

std::optional<QString> remedy(const QString &key, const QString &exceptionLine, int failing,
                              const QString &source)
{
    const QString line = sourceLine(source, failing);
    if (key == QLatin1String("attribute_missing")
        && exceptionLine.contains(QLatin1String("'NoneType'")))
        return QStringLiteral(
            "Değer None (boş değer): onu veren fonksiyon ya da metot bir sonuç döndürmüyor; "
            "örneğin sort() ve append() listeyi değiştirir ama None verir.");
    // Covers both ways in which messages name a text operand: in quotes, as in "'str' and 'int'",
    // or at the end, as in "must be real number, not str".
    const bool text = exceptionLine.contains(QLatin1String("'str'"))
                      || exceptionLine.contains(QLatin1String("not str"));
    if ((key == QLatin1String("div_types") || key == QLatin1String("must_be_real")) && text) {
        // If a variable filled by input() is on the line, the advice names it and shows the
        // conversion; otherwise the general sentence has to do. A failing index outside the source
        // gives an empty line and so the general sentence.
        const QString name = inputTextOnLine(line, source);
        return name.isEmpty() ? QStringLiteral("Metni önce int() ya da float() ile sayıya çevirin.")
                              : inputAdvice(name);
    }
    // The ending tells which type was passed: "write() argument must be str, not int" ends in "
    // int". Other types get no hint, because str() is the advice for numbers.
    if ((key == QLatin1String("must_be_str") || key == QLatin1String("must_be_str_or_none"))
        && (exceptionLine.endsWith(QLatin1String(" int"))
            || exceptionLine.endsWith(QLatin1String(" float"))))
        return QStringLiteral("Sayıyı önce str() ile metne çevirin.");
    return std::nullopt;
}

std::optional<QString> sourceHint(const QString &key, const QString &exceptionLine,
                                  const QString &line, const QString &source)
{
    if (key == QLatin1String("unbound_local")) {
        const QStringList lines = pystr::splitLineEnds(source);
        // The position is found again through the line's text, so of several identical lines the
        // first one counts. A line that isn't in the source gives -1, which unboundLocal refuses.
        const int at = lines.indexOf(line);
        if (auto hint = unboundLocal(exceptionLine, at, source))
            return hint;
    }
    if (key.startsWith(QLatin1String("indent_after_"))) {
        const QStringList lines = pystr::splitLineEnds(source);
        if (auto hint = commentOnlyBlock(exceptionLine, lines.indexOf(line), source))
            return hint;
    }
    // Python's own suggestion is overruled when the word looks like text without quotes. In other
    // cases no check below handles this key, and the result is nothing.
    if (key == QLatin1String("name_did_you_mean")) {
        static const QRegularExpression guess(
            QStringLiteral("name '(.+?)' is not defined\\. Did you mean: '(.+?)'\\?$"));
        const QRegularExpressionMatch m = guess.match(exceptionLine);
        if (m.hasMatch() && meantAsText(m.captured(1), m.captured(2), line))
            return quoteInstead(m.captured(1));
    }
    if (key == QLatin1String("concat_str") || key == QLatin1String("add_int_str")) {
        const QString name = inputTextOnLine(line, source);
        // A message with "str" in double quotes, such as 'can only concatenate list (not "str") to
        // list', is about a text joined to something else than a number, so converting the input
        // wouldn't be the answer.
        if (!name.isEmpty() && !exceptionLine.contains(QLatin1String("\"str\"")))
            return QStringLiteral("Metin ile sayı + ile toplanamaz. ") + inputAdvice(name);
    }
    if (key == QLatin1String("int_literal"))
        return turkishNumber(exceptionLine);
    if (key == QLatin1String("name_not_defined"))
        return missingName(exceptionLine, source);
    if (key == QLatin1String("not_supported_between")
        && exceptionLine.contains(QLatin1String("'NoneType'")))
        return QStringLiteral(
            "Karşılaştırılan değerlerden biri None (boş değer). Onu veren fonksiyon "
            "return ile bir sonuç döndürmüyor olabilir.");
    if (key.startsWith(QLatin1String("assign_to"))) {
        // Python reads "ilk-ad = 5" as assigning to a subtraction. The pattern takes any number of
        // dashes, so "a-b-c = 1" is answered with a_b_c.
        static const QRegularExpression dashed(
            QStringLiteral("^\\s*([^\\W\\d]\\w*(?:-\\w+)+)\\s*=(?!=)"),
            QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch m = dashed.match(codeOnly(line));
        if (m.hasMatch())
            return QStringLiteral(
                       "Değişken adında tire (-) olamaz; Python onu çıkarma sanar. Alt çizgi "
                       "kullanın, örneğin %1.")
                .arg(q(m.captured(1).replace(QLatin1Char('-'), QLatin1Char('_'))));
    }
    // A keyword used as a name can surface under any of these four keys, depending on where Python
    // gives up reading. It is tested before the looser checks below, which would explain the same
    // line differently.
    if (key == QLatin1String("invalid_syntax") || key == QLatin1String("perhaps_comma")
        || key == QLatin1String("expected_colon") || key == QLatin1String("assign_to_keyword")) {
        if (auto hint = keywordAsName(line))
            return hint;
    }
    // These checks go from clear signs to guesses, and sideBySide has to stay last: in "x =
    // len(merhaba dünya)" it would see two values without an operator, but unquotedText gets there
    // first and advises quotes.
    if (key == QLatin1String("invalid_syntax") || key == QLatin1String("perhaps_comma")) {
        if (auto hint = beginnerShape(line))
            return hint;
        if (auto hint = otherLanguageOperator(line))
            return hint;
        if (auto hint = shapeOfLine(line))
            return hint;
        if (auto hint = misspeltKeyword(line, source))
            return hint;
        if (auto hint = unquotedText(line, source))
            return hint;
        if (auto hint = sideBySide(line))
            return hint;
    }
    return std::nullopt;
}

} // namespace kelva::run
