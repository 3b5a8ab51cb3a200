#include "support/testenv.h"

#include "core/programdir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace kelva::test {

namespace {

// The page engine writes its profile into HOME when the application ends, and Qt keeps
// caches there too: both can bring back a folder that its test has already removed. The
// folders of every program folder of the process are removed once more when the process
// is done with Qt (this object is destroyed after main() has returned).
class LateWriteSweeper
{
public:
    void add(const QString &path) { m_paths << path; }
    ~LateWriteSweeper()
    {
        for (const QString &path : qAsConst(m_paths))
            QDir(path).removeRecursively();
    }

private:
    QStringList m_paths;
};

LateWriteSweeper &lateWriteSweeper()
{
    static LateWriteSweeper sweeper;
    return sweeper;
}

} // namespace

bool copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists())
        return false;
    bool ok = QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = src.relativeFilePath(p);
        const QString dst = to + "/" + rel;
        if (QFileInfo(p).isDir())
            ok = QDir().mkpath(dst) && ok;
        else {
            QFile::remove(dst);
            ok = QFile::copy(p, dst) && ok;
            QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                      | QFile::ReadOther);
        }
    }
    return ok;
}

ProgramFolder::ProgramFolder(bool withData)
    : m_oldHome(qgetenv("HOME")),
      m_oldDataHome(qgetenv("XDG_DATA_HOME")),
      m_hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    lateWriteSweeper().add(m_dir.path());
    lateWriteSweeper().add(m_home.path());
    if (withData)
        copyTree(QStringLiteral(KELVA_DATA_SOURCE), m_dir.path());
    for (const char *d : {"Config", "Data", "qssfiles", "Bin", "images", "Log"})
        QDir().mkpath(m_dir.path() + "/" + d);
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/.local/share")).toUtf8());
    core::setProgramDirForTests(m_dir.path().toStdString());
}

ProgramFolder::~ProgramFolder()
{
    core::setProgramDirForTests({});
    qputenv("HOME", m_oldHome);
    if (m_hadDataHome)
        qputenv("XDG_DATA_HOME", m_oldDataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString ProgramFolder::path() const
{
    return m_dir.path() + "/";
}
QString ProgramFolder::home() const
{
    return m_home.path();
}

void ProgramFolder::write(const QString &relative, const QByteArray &bytes) const
{
    const QString p = path() + relative;
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray ProgramFolder::read(const QString &relative) const
{
    QFile f(path() + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace kelva::test
