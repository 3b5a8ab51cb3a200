#include "run/runerrorfile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelva::run {

namespace {

bool acceptable(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

FileStamp stampOf(const struct stat &st)
{
    FileStamp s;
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.inode = st.st_ino;
    return s;
}

} // namespace

std::optional<FileStamp> runErrorFileStamp(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !acceptable(st))
        return std::nullopt;
    return stampOf(st);
}

std::optional<QString> readRunErrorFile(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !acceptable(st)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    bool cut = false;
    if (st.st_size > kErrorTailBytes) {
        if (::lseek(fd, st.st_size - kErrorTailBytes, SEEK_SET) < 0) {
            ::close(fd);
            return std::nullopt;
        }
        cut = true;
    }
    bytes.reserve(int(std::min<qint64>(st.st_size, kErrorTailBytes)) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, int(n));
            if (bytes.size() > 2 * kErrorTailBytes) {
                bytes.remove(0, bytes.size() - int(kErrorTailBytes));
                cut = true;
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    if (cut) {
        // The output may still have grown meanwhile: only the tail is kept.
        if (bytes.size() > kErrorTailBytes)
            bytes.remove(0, bytes.size() - int(kErrorTailBytes));
        // The first line is cut somewhere inside; it starts after its line end.
        const int nl = bytes.indexOf('\n');
        if (nl >= 0)
            bytes.remove(0, nl + 1);
    }
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString runEndMarkerFor(const QString &errorFile)
{
    const int slash = errorFile.lastIndexOf(QLatin1Char('/'));
    return errorFile.left(slash + 1) + QStringLiteral("hata.bitti");
}

bool runEndMarked(const QString &errorFile)
{
    return !errorFile.isEmpty() && runErrorFileStamp(runEndMarkerFor(errorFile)).has_value();
}

bool templateMarksEnd(const QString &runTemplate)
{
    return runTemplate.contains(QLatin1String("hata.bitti"));
}

QString runStatusFileFor(const QString &errorFile)
{
    const int slash = errorFile.lastIndexOf(QLatin1Char('/'));
    return errorFile.left(slash + 1) + QStringLiteral("hata.durum");
}

std::optional<int> runExitStatus(const QString &errorFile)
{
    if (errorFile.isEmpty())
        return std::nullopt;
    const std::optional<QString> text = readRunErrorFile(runStatusFileFor(errorFile));
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int status = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(status) : std::nullopt;
}

namespace {

const QString kHeader = QStringLiteral("Traceback (most recent call last):");

// A frame line of a traceback, and a syntax error's place line.
const QRegularExpression &frameLine()
{
    static const QRegularExpression re(QStringLiteral("^[ \\t]*File \"[^\"\\n]*\", line \\d+"),
                                       QRegularExpression::MultilineOption);
    return re;
}

// An exception line: a class name (dotted) that ends as exception classes do, then nothing
// or ": " and its message. A bare "Error" only with a module before it ("csv.Error"), so a
// line such as "Error: sayı girin" is not taken for one.
bool isExceptionLine(const QString &line)
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:[\\p{L}_][\\p{L}\\p{N}_]*\\.)*(?:[\\p{L}_][\\p{L}\\p{N}_]*(?:Error|Exception|Exit|"
        "Interrupt|Warning)|StopIteration|(?<=\\.)Error)(?::(?: .*)?)?$"));
    return re.match(line).hasMatch();
}

// Where the line that starts at `from` ends (its line end, or the text's end).
int lineEnd(const QString &text, int from)
{
    const int nl = text.indexOf(QLatin1Char('\n'), from);
    return nl < 0 ? text.size() : nl;
}

// The whole lines of a text: the last one counts only when a line end closes it.
QStringList wholeLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast(); // after the last line end: empty, or a line still being written
    return lines;
}

// The traceback in `text`, from `start` on: the frames, the last traceback of a chain, and
// the exception line that closes it; nothing after.
QString tracebackFrom(const QString &text, int start)
{
    // After the last header of a chain come its frames (indented) and then the exception
    // line; lines of other writers are passed over.
    int from = text.lastIndexOf(kHeader);
    from = from < start ? start : lineEnd(text, from) + 1;
    int end = -1;
    for (int at = from; at < text.size();) {
        const int stop = lineEnd(text, at);
        const QString line = text.mid(at, stop - at);
        if (!line.isEmpty() && !line.front().isSpace() && isExceptionLine(line)) {
            end = stop;
            break;
        }
        at = stop + 1;
    }
    QString out = end < 0 ? text.mid(start) : text.mid(start, end - start);
    if (!out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    return out;
}

} // namespace

bool hasTracebackShape(const QString &text)
{
    if (text.contains(kHeader) || frameLine().match(text).hasMatch())
        return true;
    QStringList lines = wholeLines(text);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return !lines.isEmpty() && isExceptionLine(lines.last());
}

std::optional<QString> finishedRunError(const QString &text, std::optional<int> exitStatus)
{
    if (exitStatus && *exitStatus == 0)
        return std::nullopt;
    // Prompts before the header share its line: the traceback starts at the header itself.
    const int header = text.indexOf(kHeader);
    if (header >= 0)
        return tracebackFrom(text, header);
    // A syntax error has no header: it starts at its place line.
    const QRegularExpressionMatch frame = frameLine().match(text);
    if (frame.hasMatch())
        return tracebackFrom(text, frame.capturedStart());
    if (hasTracebackShape(text)) {
        QStringList lines = wholeLines(text);
        while (lines.last().trimmed().isEmpty())
            lines.removeLast();
        return lines.last() + QLatin1Char('\n');
    }
    if (exitStatus && !text.trimmed().isEmpty())
        return text;
    return std::nullopt;
}

bool isInterruptedRun(const QString &text)
{
    if (text.endsWith(QLatin1String("^C")))
        return true;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return !lines.isEmpty() && lines.last().trimmed() == QLatin1String("KeyboardInterrupt");
}

} // namespace kelva::run
