#pragma once

#include <QString>
#include <QStringList>

namespace kelva::core {

// The system's temporary folder as Python's tempfile.gettempdir() finds it: the first
// folder, in this order, in which a file can be created: $TMPDIR, $TEMP, $TMP, /tmp,
// /var/tmp, /usr/tmp, the current folder. Looked up once per process; no trailing "/".
QString tempDir();

// The same lookup, uncached, over the given candidates (for tests).
QString findTempDir(const QStringList &candidates);
QStringList tempDirCandidates(); // the candidates from the environment, in order

// This user's private folder, <tempDir>/kelva-<uid>, created with mode 0700. A folder of
// that name that is not ours, not private or a symbolic link is never used; a fresh private
// folder beside it is made instead, kelva-<uid>-XXXXXX; the ones earlier starts made so
// are swept first (their dead processes' folders, then each that is left empty), and a
// process removes its own when it exits. Empty when none can be made.
QString makeUserRunDir(const QString &base); // uncached, for tests

// This process's private folder for run output, <user folder>/<pid>, created with mode
// 0700 on the first call: two Kelva windows never read each other's errors. The first call
// also removes the folders of processes that no longer exist (a crash leaves its folder),
// and the folder is removed with its content when the process exits. Later calls check it
// again and make it anew when it was removed meanwhile. Empty when none can be made.
QString userRunDir();
// The same below `userDir`, for a given process id, uncached and without the removal at
// exit (for tests): sweeps the dead processes' folders, then makes the one of `pid`.
QString makeProcessRunDir(const QString &userDir, qint64 pid);

// The environment variable through which the shipped Run templates learn that folder;
// set once at start-up, before any thread or child process exists.
constexpr char kRunDirVariable[] = "KELVA_RUN_DIR";

// The run error file, "hata.txt" in that folder: where a Run template sends the learner
// program's error output. Uses $KELVA_RUN_DIR when it is set, so that the templates and
// the reader agree. Empty when no private folder can be made.
QString runErrorFile();

} // namespace kelva::core
