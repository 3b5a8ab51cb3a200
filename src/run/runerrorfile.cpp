#include "run/runerrorfile.h"

#include <QFile>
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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC
                                                                   | O_NONBLOCK);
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

bool isInterruptedRun(const QString &text)
{
    if (text.endsWith(QLatin1String("^C")))
        return true;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return !lines.isEmpty() && lines.last().trimmed() == QLatin1String("KeyboardInterrupt");
}

} // namespace kelva::run
