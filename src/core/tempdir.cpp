#include "core/tempdir.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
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

// Removes a folder tree without following symbolic links.
void removeTree(const QByteArray &path)
{
    if (DIR *dir = ::opendir(path.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const QByteArray child = path + '/' + name;
            struct stat st;
            if (::lstat(child.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                removeTree(child);
            else
                ::unlink(child.constData());
        }
        ::closedir(dir);
    }
    ::rmdir(path.constData());
}

bool processAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The folder removed at exit, kept as bytes: no Qt object is needed that late.
QByteArray &folderToRemoveAtExit()
{
    static QByteArray path;
    return path;
}

// The name of this user's folder, "kelva-<uid>", and of the fresh ones made beside it
// while that name is taken, "kelva-<uid>-XXXXXX".
QByteArray userFolderName()
{
    return "kelva-" + QByteArray::number(::getuid());
}

bool isFreshUserFolderName(const QByteArray &name)
{
    const QByteArray prefix = userFolderName() + '-';
    return name.size() == prefix.size() + 6 && name.startsWith(prefix);
}

// Removes the folders below `base` of processes that no longer exist, `keep`'s aside.
void sweepDeadProcessFolders(const QByteArray &base, qint64 keep)
{
    if (DIR *dir = ::opendir(base.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            bool number = false;
            const qint64 other = QByteArray(entry->d_name).toLongLong(&number);
            if (!number || other == keep || processAlive(other))
                continue;
            const QByteArray child = base + '/' + entry->d_name;
            if (isPrivateFolder(child))
                removeTree(child);
        }
        ::closedir(dir);
    }
}

// The fresh folders that earlier processes made while the usual name was taken: each
// loses its dead processes' folders, and goes itself once nothing is left in it.
void sweepFreshUserFolders(const QByteArray &base)
{
    if (DIR *dir = ::opendir(base.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            const QByteArray child = base + '/' + name;
            if (!isFreshUserFolderName(name) || !isPrivateFolder(child))
                continue;
            sweepDeadProcessFolders(child, -1);
            ::rmdir(child.constData()); // only when empty
        }
        ::closedir(dir);
    }
}

void removeAtExit()
{
    // Only the process that made the folder removes it (a forked child keeps it).
    const QByteArray &path = folderToRemoveAtExit();
    const int slash = path.lastIndexOf('/');
    if (path.isEmpty() || path.mid(slash + 1).toLongLong() != ::getpid())
        return;
    removeTree(path);
    // A fresh user folder goes as well once no other process uses it.
    const QByteArray parent = path.left(slash);
    if (isFreshUserFolderName(parent.mid(parent.lastIndexOf('/') + 1)))
        ::rmdir(parent.constData());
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
    const QString name = base + QLatin1Char('/') + QString::fromLatin1(userFolderName());
    const QByteArray path = QFile::encodeName(name);
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) {
        if (isPrivateFolder(path))
            return name;
    }
    // Someone else holds the name (or it is not private): make a fresh one of our own,
    // after sweeping those that earlier starts made for the same reason.
    sweepFreshUserFolders(QFile::encodeName(base));
    QByteArray templ = path + "-XXXXXX";
    if (::mkdtemp(templ.data()))
        return QFile::decodeName(templ);
    return QString();
}

QString makeProcessRunDir(const QString &userDir, qint64 pid)
{
    if (userDir.isEmpty())
        return QString();
    const QByteArray base = QFile::encodeName(userDir);
    sweepDeadProcessFolders(base, pid);
    const QByteArray path = base + '/' + QByteArray::number(pid);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(path) ? QFile::decodeName(path) : QString();
}

QString userRunDir()
{
    static std::mutex mutex;
    static QString dir;
    std::lock_guard<std::mutex> lock(mutex);
    // Checked again on every call: the folder may have been removed meanwhile.
    if (dir.isEmpty() || !isPrivateFolder(QFile::encodeName(dir))) {
        dir = makeProcessRunDir(makeUserRunDir(tempDir()), ::getpid());
        if (!dir.isEmpty() && folderToRemoveAtExit().isEmpty()) {
            folderToRemoveAtExit() = QFile::encodeName(dir);
            std::atexit(removeAtExit);
        }
    }
    return dir;
}

QString runErrorFile()
{
    const QByteArray fromEnv = qgetenv(kRunDirVariable);
    const QString dir = fromEnv.isEmpty() ? userRunDir() : QFile::decodeName(fromEnv);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/hata.txt");
}

} // namespace kelva::core
