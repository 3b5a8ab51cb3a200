#include "portal/tokenfile.h"

#include "core/programdir.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kelva::portal {

namespace {

const QString Key = QStringLiteral("token");

QString keyOf(const QString &line)
{
    const int colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? line : line.left(colon);
}

// The file's lines without their line ends.
QStringList linesOf(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

[[noreturn]] void fail(const QString &path)
{
    throw std::runtime_error(QStringLiteral("[Errno %1] %2: '%3'")
                                 .arg(errno)
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)), path)
                                 .toStdString());
}

// The token file's bytes; none when it does not exist. A link or anything else that is
// not a plain file in its place is refused: the secret is never written through it.
std::optional<QByteArray> readOwn(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        fail(path);
    }
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISLNK(info.st_mode) ? ELOOP : EISDIR;
        fail(path);
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        fail(path);
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            fail(path);
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<int>(n));
    }
    ::close(fd);
    return bytes;
}

// Replaces the file at `path` with `bytes` through a new 0600 file beside it and a
// rename: a failed write leaves the former file whole, and the file that takes its place
// is never wider than 0600, whatever the old one was.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        fail(path);
    auto abandon = [&] {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.constData());
        errno = saved;
        fail(path);
    };
    if (::fchmod(fd, 0600) != 0)
        abandon();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            abandon();
        done += n;
    }
    if (::fsync(fd) != 0)
        abandon();
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.constData());
        errno = saved;
        fail(path);
    }
    // A rename replaces a link put in the meantime instead of writing through it.
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int saved = errno;
        ::unlink(temp.constData());
        errno = saved;
        fail(path);
    }
}

} // namespace

QString tokenFilePath()
{
    QString dir = QString::fromStdString(core::programDir());
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir + QStringLiteral("/Config/token");
}

std::optional<QString> readStoredToken(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<QString> token;
    for (const QString &line : linesOf(file.readAll())) {
        if (keyOf(line) == Key)
            token = line.mid(Key.size() + 1).trimmed();
    }
    if (token && token->isEmpty())
        return std::nullopt;
    return token;
}

void writeTokenLine(const QString &path, const QString &token)
{
    const QString newLine = QStringLiteral("token: ") + token;
    QStringList out;
    bool replaced = false;
    {
        const std::optional<QByteArray> old = readOwn(path);
        if (old) {
            for (const QString &line : linesOf(*old)) {
                if (keyOf(line) == Key) {
                    out << newLine;
                    replaced = true;
                } else {
                    out << line;
                }
            }
        }
    }
    if (!replaced)
        out << newLine;
    QByteArray bytes;
    for (const QString &line : out)
        bytes += line.toUtf8() + '\n';

    writeWhole(path, bytes);
}

} // namespace kelva::portal
