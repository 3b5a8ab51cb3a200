/*
 * Moves a settings file aside, copies another into its place and later undoes both, with a JSON
 * list of folders on disk as the memory that outlives the process. The constructor repairs
 * leftovers first, then records the folder, renames and copies. The destructor removes the copy
 * and renames the original back. The pass at start walks the same record and repairs each folder
 * through the same function as the constructor.
 */
#include "run/checkerconfig.h"
#include "core/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>

namespace kelva::run {

namespace {

QString in(const QString &folder, const char *name)
{
    return folder + QLatin1Char('/') + QLatin1String(name);
}

// A missing, unreadable or malformed record gives an empty list; entries that are not strings, or
// are empty ones, are skipped.
QStringList readPending()
{
    QFile file(CheckerConfigSwap::pendingRecordPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList folders;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array())
        if (value.isString() && !value.toString().isEmpty())
            folders << value.toString();
    return folders;
}

void writePending(const QStringList &folders)
{
    const QString path = CheckerConfigSwap::pendingRecordPath();
    if (folders.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Unbuffered: a buffered save can commit a cut file when its last flush comes up short.
    const QByteArray bytes =
        QJsonDocument(QJsonArray::fromStringList(folders)).toJson(QJsonDocument::Compact);
    // QSaveFile replaces the old record only on commit, so a failure in any of these steps leaves
    // the previous list on disk.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && file.commit())
        return;
    core::reportFailure(lcRun, QStringLiteral("type checker settings: cannot write ") + path);
}

// Keeps the record in step with what lies aside in `folder`.
void notePending(const QString &folder, bool aside)
{
    QStringList folders = readPending();
    // Already in step: nothing is written, and a folder is not listed twice.
    if (aside == folders.contains(folder))
        return;
    if (aside)
        folders << folder;
    else
        folders.removeAll(folder);
    writePending(folders);
}

} // namespace

QString CheckerConfigSwap::pendingRecordPath()
{
    QString base = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    // A relative XDG_STATE_HOME counts as unset.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/kelva/kenara-alinan-denetci-ayarlari.json");
}

void CheckerConfigSwap::restoreLeftover(const QString &folder)
{
    const QString aside = in(folder, kAsideName);
    // Without an aside file, the file under the normal name may be the learner's own and must not
    // be removed.
    if (QFile::exists(aside)) {
        // What stands in the learner's place now is the program's copy from that check.
        QFile::remove(in(folder, kName));
        if (!QFile::rename(aside, in(folder, kName))) {
            core::reportFailure(lcRun,
                                QStringLiteral("type checker settings: cannot restore ") + aside);
        }
    }
    // Asks the disk, not the rename's result, so a folder whose restore failed stays listed for
    // the next start.
    notePending(folder, QFile::exists(aside));
}

void CheckerConfigSwap::restorePending()
{
    // The loop runs over a list already read into memory, so restoreLeftover can rewrite the
    // record meanwhile.
    for (const QString &folder : readPending())
        restoreLeftover(folder);
}

CheckerConfigSwap::CheckerConfigSwap(const QString &folder, const QString &programConfig)
    : m_folder(folder)
{
    restoreLeftover(folder);
    const QString own = in(folder, kName);
    // QFile::exists follows links and is false for a dangling one; the second test catches that,
    // so the link too is moved aside.
    if (QFile::exists(own) || QFile::symLinkTarget(own) != QString()) {
        // Listed first: a crash between the rename and the record must not hide the file.
        notePending(folder, true);
        if (!QFile::rename(own, in(folder, kAsideName))) {
            notePending(folder, false);
            return; // cannot be moved aside: leave it and check without our copy
        }
        m_setAside = true;
    }
    m_placed = QFile::copy(programConfig, own);
    if (!m_placed && m_setAside) {
        QFile::rename(in(folder, kAsideName), own);
        m_setAside = false;
        notePending(folder, false);
    }
}

CheckerConfigSwap::~CheckerConfigSwap()
{
    // The copy goes first because QFile::rename does not overwrite an existing file.
    if (m_placed)
        QFile::remove(in(m_folder, kName));
    if (!m_setAside)
        return;
    if (QFile::rename(in(m_folder, kAsideName), in(m_folder, kName))) {
        notePending(m_folder, false);
    } else {
        core::reportFailure(
            lcRun, QStringLiteral("type checker settings: cannot restore the learner's file in ")
                       + m_folder);
    }
}

} // namespace kelva::run
