#include "core/tempdir.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace kelva::core {

namespace {

// Python tries a hundred random names in each folder before giving up on it.
constexpr int kAttemptsPerFolder = 100;

bool canCreateFileIn(const QString &dir)
{
    for (int i = 0; i < kAttemptsPerFolder; ++i) {
        const QString name = dir + QStringLiteral("/tmp")
                             + QString::number(QRandomGenerator::global()->generate64(), 36);
        const QByteArray path = QFile::encodeName(name);
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.constData());
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool isPrivateFolder(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

} // namespace

QStringList tempDirCandidates()
{
    QStringList out;
    for (const char *var : {"TMPDIR", "TEMP", "TMP"}) {
        const QByteArray v = qgetenv(var);
        if (!v.isEmpty())
            out << QFile::decodeName(v);
    }
    out << QStringLiteral("/tmp") << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp");
    out << QDir::currentPath();
    return out;
}

QString findTempDir(const QStringList &candidates)
{
    for (const QString &c : candidates) {
        const QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(c));
        if (canCreateFileIn(dir))
            return dir;
    }
    return QDir::currentPath();
}

QString tempDir()
{
    static std::once_flag once;
    static QString dir;
    std::call_once(once, [] { dir = findTempDir(tempDirCandidates()); });
    return dir;
}

QString makeUserRunDir(const QString &base)
{
    const QString name = base + QStringLiteral("/kelva-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(name);
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) {
        if (isPrivateFolder(path))
            return name;
    }
    // Someone else holds the name (or it is not private): make a fresh one of our own.
    QByteArray templ = path + "-XXXXXX";
    if (::mkdtemp(templ.data()))
        return QFile::decodeName(templ);
    return QString();
}

QString userRunDir()
{
    static std::mutex mutex;
    static QString dir;
    std::lock_guard<std::mutex> lock(mutex);
    // Checked again on every call: the folder may have been removed meanwhile.
    if (dir.isEmpty() || !isPrivateFolder(QFile::encodeName(dir)))
        dir = makeUserRunDir(tempDir());
    return dir;
}

QString runErrorFile()
{
    const QByteArray fromEnv = qgetenv(kRunDirVariable);
    const QString dir = fromEnv.isEmpty() ? userRunDir() : QFile::decodeName(fromEnv);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/hata.txt");
}

} // namespace kelva::core
