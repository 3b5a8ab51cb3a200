#include "run/runerrorfile.h"

#include <QFile>
#include <QStringList>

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
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, int(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool isInterruptedRun(const QString &text)
{
    if (text.endsWith(QLatin1String("^C")))
        return true;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return !lines.isEmpty() && lines.last().trimmed() == QLatin1String("KeyboardInterrupt");
}

} // namespace kelva::run
