/*
 * Turns one faulty program line into one answer text. run() stores the text and the line index,
 * and parse() then chooses between a fixed text, an indentation answer, a comparison with known
 * import lines and the nearest-line search in kNN(). prepare() readies the line before any
 * comparison, and the spellings it collects are used again at the very end of kNN(). Each answer
 * goes through answer() into m_returnData, which outlives a single run. An Outcome has three
 * meanings here: an answer, no value for "no answer", and a failure the caller has to handle.
 */
#include "checks/checkerror.h"

#include "checks/alignment.h"
#include "checks/datacache.h"
#include "checks/datafile.h"
#include "checks/hostedpython.h"
#include "checks/linerepair.h"
#include "checks/linetokens.h"
#include "checks/sequencematch.h"
#include "checks/suggestiontext.h"
#include "core/programdir.h"
#include "core/pystr.h"

#include <QDir>
#include <QFileInfo>

namespace kelva::checks {

namespace {

const QString kTooMany = QStringLiteral(
    "Kodlarda çok fazla hata tespit edildi :( Lütfen kodlarınızı baştan kontrol ediniz..");
const QString kNotPlaced = QStringLiteral("Hatalı satır doğru tespit edilemedi..");
const QString kIndentPrefix = QStringLiteral("girintihatasi");
const QString kPackageMissing = QStringLiteral(
    "%1 paketi Kurulu Değil veya Yanlış Yazılmış, Lütfen %1 paketini kontrol ediniz..");
const QString kNothing = QStringLiteral("#");
const QString kTurkishLetters = QStringLiteral("ÜüĞğİıŞşÇç");

constexpr int kTooManyErrors = 10;
constexpr int kNeighbours = 5;
constexpr double kImportThreshold = 0.75;

const QString kCodeDataset = QStringLiteral("/Data/CodeDataset/CodeDataset.txt");
const QString kImportDataset = QStringLiteral("/Data/CodeDataset/ImportDataset.txt");
const QString kWordsFolder = QStringLiteral("/Data/Python_Words/");

bool holdsTurkishLetter(const QString &line)
{
    for (QChar c : line)
        if (kTurkishLetters.contains(c))
            return true;
    return false;
}

// Combining marks count as part of a name, so a name written with decomposed letters stays one
// piece and gets one entry in the spellings map.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark();
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

// Walks the line piece by piece: a quoted literal, a comment up to the end, a run of name
// characters or a run of other characters. For example, şehir = "İzmir" becomes sehir = "İzmir",
// and spellings receives sehir -> şehir.
Outcome<QString> change_turkish_char(const QString &errorLine, QHash<QString, QString> *spellings)
{
    if (errorLine.count(QLatin1Char('"')) < 2)
        return errorLine;

    QString out;
    const int n = errorLine.size();
    int i = 0;
    // Plain ASCII pieces bypass hosted::unidecode, so only a piece with other characters can make
    // the whole function fail.
    const auto ascii = [](const QString &piece) -> Outcome<QString> {
        return isAscii(piece) ? Outcome<QString>(piece) : hosted::unidecode(piece);
    };
    while (i < n) {
        const QChar c = errorLine.at(i);
        int end = i + 1;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A string literal keeps its own text, quotes and escapes included.
            while (end < n && errorLine.at(end) != c)
                end += errorLine.at(end) == QLatin1Char('\\') ? 2 : 1;
            // The scan stops on the closing quote, or at or beyond the end when the literal is
            // unclosed or ends in a backslash. The clamp covers both: the quote is included, and
            // an unclosed literal runs to the end of the line.
            end = std::min(end + 1, n);
            out += errorLine.mid(i, end - i);
        } else if (c == QLatin1Char('#')) {
            // A "#" met here is outside any literal, so the rest of the line is one comment. Its
            // words are transliterated but not recorded in spellings.
            Outcome<QString> comment = ascii(errorLine.mid(i));
            if (!comment)
                return comment;
            out += *comment;
            end = n;
        } else {
            const bool name = isNameChar(c);
            // A quote or "#" must end the run even though it is no name character, or an operator
            // run would swallow the start of a literal or comment.
            while (end < n && isNameChar(errorLine.at(end)) == name
                   && !QStringLiteral("\"'#").contains(errorLine.at(end)))
                ++end;
            const QString piece = errorLine.mid(i, end - i);
            Outcome<QString> converted = ascii(piece);
            if (!converted)
                return converted;
            // Only names that really changed are recorded. When two names share one ASCII form,
            // the first one in the line keeps the entry.
            if (name && spellings && *converted != piece && !spellings->contains(*converted))
                spellings->insert(*converted, piece);
            out += *converted;
        }
        i = end;
    }
    return out;
}

QString checkError::programRoot()
{
    QString dir = QString::fromStdString(core::programDir());
    // A root of "/" alone keeps its slash.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

Outcome<checkError> checkError::create(const QString &root)
{
    // canonicalFilePath() is empty for a path that does not exist. The given path is then kept, so
    // that the failure below can name it.
    QString parentDir = QFileInfo(root).canonicalFilePath();
    if (parentDir.isEmpty())
        parentDir = root;
    if (!QFileInfo(parentDir + QStringLiteral("/Data/CodeDataset")).isDir())
        return failure(FailureKind::File, QStringLiteral("No such file or directory: ") + parentDir
                                              + QStringLiteral("/Data/CodeDataset"));
    const QDir words(parentDir + kWordsFolder);
    if (!words.exists())
        return failure(FailureKind::File,
                       QStringLiteral("No such file or directory: ") + words.path());
    // Sorted by name: the listing order must not depend on the file system.
    return checkError(parentDir, words.entryList(QDir::Files, QDir::Name));
}

checkError::checkError(QString parentDir, QStringList keywordFile)
    : m_parentDir(std::move(parentDir)),
      m_keywordFile(std::move(keywordFile))
{}

QString checkError::space_checker(const QString &errorLine)
{
    int start = 0;
    while (start < errorLine.size() && errorLine.at(start) == QLatin1Char(' '))
        ++start;
    return errorLine.mid(start);
}

// The list is not cleared between runs, so a retry on the same object returns the earlier text
// too, with the newest one last.
QStringList checkError::answer(const QString &text)
{
    m_returnData.append(text);
    return m_returnData;
}

Outcome<std::optional<QStringList>> checkError::run(const QStringList &text, int line,
                                                    const std::optional<QString> &rule,
                                                    const std::optional<QString> &message,
                                                    int errorLen)
{
    m_text = text;
    m_line = line;
    return parse(rule, message, errorLen);
}

checkError::PreparedLine checkError::prepare(QString line) const
{
    line.remove(QLatin1Char('\r'));
    // A leading tab removes every tab of the line, not just the first: "\tx\t= 1" becomes "x= 1".
    // A line that starts otherwise keeps its tabs.
    if (line.startsWith(QLatin1Char('\t')))
        line.remove(QLatin1Char('\t'));
    PreparedLine prepared{line, line, {}};
    if (holdsTurkishLetter(line)) {
        // The map may be half filled when the conversion fails, so it is cleared along with the
        // failure. Otherwise names would be mapped back from a conversion that was not used.
        Outcome<QString> ascii = change_turkish_char(line, &prepared.spellings);
        // Without the transliteration the line is still matched, only less well.
        if (ascii)
            prepared.matching = *ascii;
        else
            prepared.spellings.clear();
    }
    return prepared;
}

// The order of the tests matters. The error count is judged before the line index, and both bounds
// of the index are tested before m_text is read. An absent rule or message compares unequal to
// each text below, so such a diagnostic ends in generalPath().
checkError::Answer checkError::parse(const std::optional<QString> &rule,
                                     const std::optional<QString> &message, int errorLen)
{
    if (errorLen >= kTooManyErrors)
        return std::optional<QStringList>(answer(kTooMany));
    // A line before the first one (the assistant's retry from line 0, or a run-time error
    // without a line) cannot be placed; it must never wrap round to the last line.
    if (m_line < 0)
        return std::optional<QStringList>(answer(kNotPlaced));
    // An index past the end gives no value, unlike a negative one, which gets a text.
    if (m_line >= m_text.size())
        return std::optional<QStringList>();

    const PreparedLine line = prepare(m_text.at(m_line));

    // This comes before the blank-line test, so an empty line under this rule yields no value from
    // generalPath() rather than kNotPlaced.
    if (rule == QLatin1String("reportGeneralTypeIssues"))
        return generalPath(line);
    if (rule == QLatin1String("reportMissingImports")) {
        // Any failure here, an unreadable import dataset included, is dropped and the general
        // search tries instead.
        Outcome<QString> suggestion = importSuggestion(line);
        if (suggestion)
            return std::optional<QStringList>(answer(*suggestion));
        return generalPath(line);
    }
    // Only an empty line or a single blank matches. A line of three blanks goes on to
    // generalPath(), which strips it to nothing and returns no value.
    if (line.original.isEmpty() || line.original == QLatin1String(" "))
        return std::optional<QStringList>(answer(kNotPlaced));
    // The answer carries the line with its own leading blanks, since original is never stripped of
    // them.
    if (message == QStringLiteral("Girintisizlik beklenmiyor")
        || message == QStringLiteral("Girintili kod bloğu bekleniyor"))
        return std::optional<QStringList>(answer(kIndentPrefix + line.original));
    return generalPath(line);
}

checkError::Answer checkError::generalPath(const PreparedLine &line)
{
    const QString errorLine = space_checker(line.matching);
    if (errorLine.isEmpty())
        return std::optional<QStringList>();
    Outcome<QString> suggestion = kNN(errorLine, line.spellings);
    if (!suggestion)
        return afterFailure(suggestion.failure());
    return std::optional<QStringList>(answer(*suggestion));
}

// Too few neighbours in kNN() means "no answer" rather than an error, so that kind becomes an
// empty value. Other kinds go on to the caller.
checkError::Answer checkError::afterFailure(const Failure &failure)
{
    if (failure.kind == FailureKind::IndexOutOfRange)
        return std::optional<QStringList>();
    return failure;
}

// Compares the line with each known import line and keeps the most similar one. Above the
// threshold that line is the answer; otherwise the text names the package as missing or misspelt.
Outcome<QString> checkError::importSuggestion(const PreparedLine &line) const
{
    Outcome<std::shared_ptr<const DatasetLines>> dataset =
        loadDataset(m_parentDir + kImportDataset);
    if (!dataset)
        return dataset.failure();
    const std::u32string faulty = toCodePoints(line.matching);
    double best = 0;
    QString bestLine;
    for (const QString &candidate : (*dataset)->lines()) {
        const double ratio = similarityRatio(faulty, toCodePoints(candidate));
        // The strict comparison lets the first of several equally similar lines win.
        if (ratio > best) {
            best = ratio;
            bestLine = candidate;
        }
    }
    if (best <= 0)
        return failure(FailureKind::NoPair, QStringLiteral("no import line is alike"));
    if (best > kImportThreshold)
        return bestLine.remove(QLatin1Char('\n'));
    // The second word is taken as the package: "import nump" gives "nump", and "from x import y"
    // gives "x". It comes from the original line, so the learner sees the name as typed. A line
    // with one word fails, and parse() falls back to generalPath().
    const QStringList words = core::pystr::split(line.original);
    if (words.size() < 2)
        return failure(FailureKind::IndexOutOfRange, QStringLiteral("list index out of range"));
    return kPackageMissing.arg(words.at(1));
}

// Finds the nearest dataset lines by character distance, then picks among them by token alignment
// and fills the winner with the learner's tokens. kNothing is returned as an ordinary suggestion,
// not a failure, so generalPath() appends it like any other answer.
Outcome<QString> checkError::kNN(const QString &errorLine, const QHash<QString, QString> &spellings)
{
    Outcome<std::shared_ptr<const WordList>> loadedWords =
        loadWordList(m_parentDir + kWordsFolder, m_keywordFile);
    if (!loadedWords)
        return loadedWords.failure();
    const WordList &words = **loadedWords;
    Outcome<std::shared_ptr<const DatasetLines>> dataset = loadDataset(m_parentDir + kCodeDataset);
    if (!dataset)
        return dataset.failure();

    // A line the tokeniser cannot finish has nothing to align: "#" lets the assistant
    // try the line before, where the real fault often is.
    Outcome<QStringList> raw = tokenizeLine(errorLine);
    if (!raw)
        return kNothing;
    const QStringList marked = markUserStrings(*raw, words);
    const QStringList strings = replacedStrings(*raw, marked);
    // The learner's strings shrink to one placeholder for measuring, so their wording does not
    // weigh on the distance. The strings themselves are kept for repairAlignedLine().
    QString measured = errorLine;
    for (const QString &text : strings)
        measured.replace(text, QStringLiteral("_STR_"));

    const QStringList nearest = (*dataset)->nearest(measured, kNeighbours);
    // A dataset with fewer than five lines ends here, and afterFailure() turns this into no
    // answer.
    if (nearest.size() < kNeighbours)
        return failure(FailureKind::IndexOutOfRange, QStringLiteral("list index out of range"));

    double maxVal = -100;
    Alignment chosen;
    for (QString candidate : nearest) {
        candidate.remove(QLatin1Char('\n'));
        Outcome<QStringList> tokens = tokenizeLine(core::pystr::strip(candidate));
        // One neighbour that cannot be tokenised ends the search with "#", even when an earlier
        // neighbour aligned well.
        if (!tokens)
            return kNothing;
        Outcome<Alignment> alignment = needle(marked, *tokens);
        if (!alignment)
            return kNothing; // both lines without a single token
        const double product = alignment->score * alignment->identity;
        // Neighbours arrive nearest first, so on an equal product the nearer line stays chosen.
        if (product > maxVal) {
            maxVal = product;
            chosen = std::move(alignment).value();
        }
    }

    // Drop exactly the gaps the aligner put into the model line; a real minus, "-=" or
    // "->" of the model line stays.
    QStringList model;
    for (int k = 0; k < chosen.align2.size(); ++k)
        if (!chosen.gaps2[size_t(k)])
            model.append(chosen.align2.at(k));

    Outcome<RepairedLine> repaired = repairAlignedLine(model, chosen.align1, words, strings);
    if (!repaired)
        return repaired.failure();
    // The learner's names come back in the learner's own spelling.
    QStringList tokens = repaired->tokens;
    for (int k = 0; k < tokens.size(); ++k) {
        // Only tokens taken from the learner are mapped back. A model token that happens to equal
        // a transliterated name stays as it is.
        if (repaired->fromLearner[size_t(k)]) {
            const auto original = spellings.constFind(tokens.at(k));
            if (original != spellings.constEnd())
                tokens[k] = *original;
        }
    }
    // The result is screened against the raw editor line, not the prepared one. parse() has
    // already checked that m_line is in range.
    return screenSuggestion(joinSuggestion(tokens), m_text.at(m_line));
}

} // namespace kelva::checks
