/*
 * Runs real child processes and makes real folders to check runProcess, the search for a temporary
 * folder and the private run folders below it. The run folders come in two levels: makeUserRunDir
 * gives a folder per user, and makeProcessRunDir puts one per process inside it. The tests share
 * one process, so those that change the working folder or TMPDIR put something usable back before
 * they end. Process numbers serve as folder names, which is how a sweep tells living owners from
 * dead ones.
 */
#include "core/process.h"
#include "core/tempdir.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/wait.h>

#include <sys/stat.h>
#include <unistd.h>

using kelva::core::runProcess;

class TestProcess : public QObject
{
    Q_OBJECT
private slots:
    // A run that ends by itself with status 3 is started and not timed out, yet succeeded() is
    // false: a non-zero exit code counts as failure. The two streams must arrive apart.
    void capturesOutputsAndStatus()
    {
        const auto r = runProcess("sh", {"-c", "printf 'out\\n'; printf 'err' >&2; exit 3"}, 5000);
        QVERIFY(r.started);
        QVERIFY(!r.timedOut);
        QCOMPARE(r.exitCode, 3);
        QVERIFY(!r.succeeded());
        QCOMPARE(r.stdOut, QByteArray("out\n"));
        QCOMPARE(r.stdErr, QByteArray("err"));
    }

    void decodesLeniently()
    {
        // printf turns the octal escape \377 into the byte 0xFF, which no UTF-8 text contains.
        // outText() must put U+FFFD in its place and keep the letters around it.
        const auto r = runProcess("printf", {"a\\377b"}, 5000);
        QVERIFY(r.succeeded());
        QCOMPARE(r.outText(), QString::fromUtf8("a\uFFFDb"));
    }

    // Tries an absolute path that does not exist, an empty name and a name that the search path
    // does not hold. Each is told through the result's started flag.
    void missingProgramIsNotStarted()
    {
        QVERIFY(!runProcess("/nonexistent/python3", {"-V"}, 5000).started);
        QVERIFY(!runProcess(QString(), {}, 5000).started);
        QVERIFY(!runProcess("no-such-program-here", {}, 5000).started);
    }

    void timeOutEndsTheWholeGroup()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath("late");
        QElapsedTimer clock;
        // The background subshell would make the marker after 1 s, while the shell itself stays
        // for 30 s. The limit of 300 ms falls before both.
        clock.start();
        // The shell's child keeps the pipes open; it must go too.
        const auto r = runProcess("sh", {"-c", "(sleep 1; touch " + marker + ") & sleep 30"}, 300);
        QVERIFY(r.timedOut);
        QVERIFY(!r.succeeded());
        // A helper that waited for the pipes to close would be held up by the surviving child, so
        // the early return is checked too.
        QVERIFY(clock.elapsed() < 1000);
        // Together with the 300 ms before it, this passes the moment at which a surviving subshell
        // would have made the marker.
        QThread::msleep(1500);
        QVERIFY(!QFile::exists(marker));
    }

    void runsOnWorkerThreads()
    {
        bool ok = false;
        // ok is written by the worker and read only after wait() has returned, so the two threads
        // do not touch it at once.
        QThread *t = QThread::create([&ok] { ok = runProcess("true", {}, 5000).succeeded(); });
        t->start();
        QVERIFY(t->wait(10000));
        delete t;
        QVERIFY(ok);
    }

    void tempDirLookupOrder()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        const QString missing = a.path() + "/missing";
        // The first existing folder wins, in the order given: "missing" is skipped and b comes
        // before a.
        QCOMPARE(kelva::core::findTempDir({missing, b.path(), a.path()}), b.path());
        // Relative and untidy names come back absolute and clean.
        QVERIFY(QDir::setCurrent(a.path()));
        // There is no folder "sub", so the name has to be cleaned before it is tested; as written
        // it would not resolve.
        QCOMPARE(kelva::core::findTempDir({"missing", "./sub/..//"}), a.path());
        // Leaves the temporary folder, which is deleted at the end of the test, and gives
        // currentPath() below a folder that stays.
        QDir::setCurrent(QDir::rootPath());

        const QByteArray oldTmpdir = qgetenv("TMPDIR");
        // Set but empty must count as not set, so /t1 from TEMP comes first.
        qputenv("TMPDIR", "");
        qputenv("TEMP", "/t1");
        qputenv("TMP", "/t2");
        const QStringList c = kelva::core::tempDirCandidates();
        QCOMPARE(c.mid(0, 5), (QStringList{"/t1", "/t2", "/tmp", "/var/tmp", "/usr/tmp"}));
        QCOMPARE(c.last(), QDir::currentPath());
        qunsetenv("TEMP");
        qunsetenv("TMP");
        if (oldTmpdir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmpdir);
    }

    void userRunDirIsPrivate()
    {
        QTemporaryDir base;
        const QString mine = base.path() + "/kelva-" + QString::number(getuid());
        QCOMPARE(kelva::core::makeUserRunDir(base.path()), mine);
        // lstat looks at the name itself, so a symbolic link could not pass for the folder it
        // points to.
        struct stat st;
        QCOMPARE(lstat(QFile::encodeName(mine).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        QCOMPARE(kelva::core::makeUserRunDir(base.path()), mine); // reused

        // A name taken by a symbolic link or an open folder is never used.
        QTemporaryDir other;
        QDir(mine).removeRecursively();
        // The link leads to a folder that is private and belongs to this user, so the refusal must
        // rest on the link itself.
        QVERIFY(QFile::link(other.path(), mine));
        const QString fresh = kelva::core::makeUserRunDir(base.path());
        QVERIFY(!fresh.isEmpty());
        QVERIFY(fresh != mine);
        QVERIFY(fresh.startsWith(mine + "-"));
        // Removes the link, not the folder behind it.
        QFile::remove(mine);
        QVERIFY(QDir().mkdir(mine));
        // Set on its own because the mode mkdir gives depends on the umask.
        chmod(QFile::encodeName(mine).constData(), 0777);
        QVERIFY(kelva::core::makeUserRunDir(base.path()) != mine);
    }

    // The fresh folders made while the usual name was taken are swept by the next start
    // that needs one: emptied of dead processes' folders, and removed once empty.
    void freshUserFoldersAreSwept()
    {
        QTemporaryDir base;
        const QString mine = base.path() + "/kelva-" + QString::number(getuid());
        QVERIFY(QDir().mkdir(mine));
        chmod(QFile::encodeName(mine).constData(), 0777); // not private: never used
        QProcess gone;
        gone.start("/bin/true", QStringList());
        QVERIFY(gone.waitForFinished());
        const QString deadOnly = mine + "-dead01";
        const QString inUse = mine + "-used01";
        // mkdir makes one level at a time, so each parent stands before its child. The parent
        // process is still running, so the folder with its number counts as in use.
        for (const QString &dir : {deadOnly, deadOnly + "/" + QString::number(gone.processId()),
                                   inUse, inUse + "/" + QString::number(getppid())}) {
            QVERIFY(QDir().mkdir(dir));
            chmod(QFile::encodeName(dir).constData(), 0700);
        }
        // A file inside makes sure the sweep removes folders with contents too.
        QFile(deadOnly + "/" + QString::number(gone.processId()) + "/hata.txt")
            .open(QIODevice::WriteOnly);

        const QString fresh = kelva::core::makeUserRunDir(base.path());
        QVERIFY(fresh.startsWith(mine + "-"));
        QVERIFY(!QFile::exists(deadOnly));
        QVERIFY(QFile::exists(inUse + "/" + QString::number(getppid())));
        QVERIFY(QFile::exists(mine)); // someone else's name, left alone
    }

    // One run folder per process: the dead ones' folders are swept, the living ones' and
    // anything else kept, and a process's folder goes with it when it exits.
    void oneRunFolderPerProcess()
    {
        QTemporaryDir base;
        const QString user = kelva::core::makeUserRunDir(base.path());
        QProcess gone;
        gone.start("/bin/true", QStringList());
        QVERIFY(gone.waitForFinished());
        const QString dead = user + "/" + QString::number(gone.processId());
        const QString alive = user + "/" + QString::number(getppid());
        // "notlar" is not a number, so it belongs to no process and the sweep must leave it.
        for (const QString &dir : {dead, alive, user + "/notlar"})
            QVERIFY(QDir().mkdir(dir));
        chmod(QFile::encodeName(dead).constData(), 0700);
        chmod(QFile::encodeName(alive).constData(), 0700);
        QFile(dead + "/hata.txt").open(QIODevice::WriteOnly);

        const QString mine = kelva::core::makeProcessRunDir(user, getpid());
        QCOMPARE(mine, user + "/" + QString::number(getpid()));
        struct stat st;
        QCOMPARE(lstat(QFile::encodeName(mine).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        QVERIFY(!QFile::exists(dead));
        QVERIFY(QFile::exists(alive));
        QVERIFY(QFile::exists(user + "/notlar"));

        // A process that makes its folder and exits leaves nothing behind.
        qputenv("TMPDIR", base.path().toUtf8());
        // The pipe brings the path the child was given back to the parent.
        int fds[2];
        QCOMPARE(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            const QByteArray made = QFile::encodeName(kelva::core::userRunDir()) + "\n";
            QFile(made.trimmed() + "/hata.txt").open(QIODevice::WriteOnly);
            if (write(fds[1], made.constData(), size_t(made.size())) < 0)
                _exit(2);
            // exit and not _exit, because the folder is removed by what runs at a normal exit.
            exit(0);
        }
        // With the parent's own copy of the writing end open, read() would hang if the child ended
        // without writing.
        close(fds[1]);
        char buffer[4096] = {};
        const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        int status = 0;
        // The child's cleaning up is finished only once it has ended, so the checks on its folder
        // come after this.
        waitpid(child, &status, 0);
        // Done before the checks, since a failing one returns from the function at once.
        qunsetenv("TMPDIR");
        QVERIFY(n > 0);
        const QString made = QString::fromUtf8(buffer).trimmed();
        QCOMPARE(made, user + "/" + QString::number(child));
        QVERIFY(!QFile::exists(made));
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
