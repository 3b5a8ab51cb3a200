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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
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
        QFile file(path);
        if (file.exists() && file.open(QIODevice::ReadOnly)) {
            for (const QString &line : linesOf(file.readAll())) {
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

    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(path);
    // The file may have been made wider by someone else: it holds a secret.
    if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fail(path);
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int saved = errno;
            ::close(fd);
            errno = saved;
            fail(path);
        }
        done += n;
    }
    if (::close(fd) != 0)
        fail(path);
}

} // namespace kelva::portal
