/*
 * Checks how program files are read and written. Reading must turn line ends into LF, accept
 * strict UTF-8 only and fail with the text Python gives, which is fetched by running Python on the
 * same path. Writing must replace a file as a whole or leave it untouched, and this is tried with
 * a size limit and with a user who may not write to the folder. Those conditions last for one
 * inner block, so the results are compared after they have ended.
 */
#include "files/fileio.h"
#include "filestest.h"
#include "support/filesizelimit.h"

#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>

using namespace kelva;

using test::FileSizeLimit;

namespace {

// Python's own report of reading `path` (open and decode), empty when it reads.
QString pythonReadError(const QString &path)
{
    // Python prints its error without a line end, so it can be compared as it stands, and prints
    // nothing when the file reads well. UnicodeError is caught separately because a decoding error
    // is no OSError.
    return QString::fromUtf8(test::python(
        QStringLiteral("import sys\ntry:\n    open(sys.argv[1], encoding='utf-8').read()\n"
                       "except (OSError, UnicodeError) as e:\n    print(e, end='')"),
        {path}));
}

} // namespace

class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void readProgram_data();
    void readProgram();
    void unreadablePathsAsPythonSaysThem_data();
    void unreadablePathsAsPythonSaysThem();
    void writeKeepsPermissions();
    void failedWriteKeepsOldFile();
    void readOnlyFolder();
    void readOnlyFolderKeepsWritableFile_data();
    void readOnlyFolderKeepsWritableFile();

private:
    // One folder for the whole run, not for each test, so the tests must use different file names
    // and "nothing.py" must never be created.
    QTemporaryDir m_dir;
};

void TestFileIo::readProgram_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // empty: refused as Python refuses it

    // Each CR LF and the lone CR become one LF: a, b and c end their lines, and the last CR LF
    // leaves an empty fourth line.
    QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\n\r\n") << "a\nb\nc\n\n";
    // The three bytes of the mark become the one character U+FEFF at the start of the text, as
    // with Python's "utf-8".
    QTest::newRow("BOM kept") << QByteArray("\xEF\xBB\xBFx = 1") << QStringLiteral("\uFEFFx = 1");
    QTest::newRow("Turkish and emoji") << QByteArray("ş = 'ğ😀'") << QStringLiteral("ş = 'ğ😀'");
    QTest::newRow("bad start byte") << QByteArray("ab\xff") << "";
    // c3 opens a two-byte character, but "(" cannot continue one.
    QTest::newRow("bad continuation") << QByteArray("x\xc3(") << "";
    // The first two bytes are a good beginning and the third is wrong, so the error has to cover
    // two bytes, not one.
    QTest::newRow("bad later continuation") << QByteArray("\xe4\xb8(") << "";
    // Three bytes of a four-byte character: the data ends before it is complete, which Python
    // reports in other words than a wrong byte.
    QTest::newRow("cut at the end") << QByteArray("\xf0\x9f\x98") << "";
    // These bytes would give U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << "";
    // Zero written in two bytes instead of one.
    QTest::newRow("overlong") << QByteArray("\xc0\x80") << "";
    // Would be U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << "";
}

void TestFileIo::readProgram()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The row's name serves as the file name, so a new row must not have a slash in its name.
    const QString path = m_dir.filePath(QTest::currentDataTag());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Writes the buffered bytes out; both readers open the file by its path and would otherwise
    // find it empty.
    f.close();

    if (!text.isEmpty()) {
        QCOMPARE(files::readProgramText(path), text);
        return;
    }
    const QString expected = pythonReadError(path);
    // Makes sure that Python really refuses the bytes; otherwise a row with a wrong expectation
    // would compare against an empty text.
    QVERIFY(!expected.isEmpty());
    try {
        files::readProgramText(path);
        QFAIL("read a file that is not UTF-8");
    } catch (const files::FileError &e) {
        QCOMPARE(e.text(), expected);
    }
}

void TestFileIo::unreadablePathsAsPythonSaysThem_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << m_dir.filePath("nothing.py");
    QTest::newRow("a folder") << m_dir.path();
    // An empty path has to give Python's error for it as well, not be treated as a case of its
    // own.
    QTest::newRow("empty path") << QString();
}

void TestFileIo::unreadablePathsAsPythonSaysThem()
{
    QFETCH(QString, path);
    try {
        files::readProgramText(path);
        QFAIL("read what is no file");
    } catch (const files::FileError &e) {
        QCOMPARE(e.text(), pythonReadError(path));
    }
}

void TestFileIo::writeKeepsPermissions()
{
    const QString path = m_dir.filePath("perm.py");
    files::writeFileAtomically(path, "old");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // The second write meets an existing file, which is the case where its mode could get lost.
    // The CR LF must arrive unchanged.
    files::writeFileAtomically(path, "new\r\n");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new\r\n"));
    // Read by the group, not by others: the mode 0640 set above, not the default 0644.
    QCOMPARE(f.permissions() & 0x0fff, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
}

void TestFileIo::failedWriteKeepsOldFile()
{
    const QString path = m_dir.filePath("full.py");
    // Written before the limit applies. Its 13 bytes are what has to survive the failed attempt
    // with 4096.
    files::writeFileAtomically(path, "print('eski')");
    {
        // The limit ends with this block, so the checks that follow run without it.
        FileSizeLimit limit(64);
        QVERIFY_EXCEPTION_THROWN(files::writeFileAtomically(path, QByteArray(4096, 'x')),
                                 files::FileError);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("print('eski')"));
    // The pattern also matches names that continue after "full.py", so a temporary file left next
    // to the program would show up.
    QCOMPARE(QDir(m_dir.path()).entryList({"full.py*"}, QDir::Files | QDir::Hidden),
             QStringList{"full.py"});
}

void TestFileIo::readOnlyFolder()
{
    QTemporaryDir dir;
    const auto readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), readAndEnter));
    // Declared outside the block so the text can be compared once the rights are back. It stays
    // empty if nothing is thrown, and the comparison then fails.
    QString error;
    {
        // Root may write to a folder whatever its mode says, so the attempt is made as an ordinary
        // user while this object lives.
        test::UnprivilegedUser user;
        try {
            files::writeFileAtomically(dir.filePath("odev.py"), "x");
        } catch (const files::FileError &e) {
            error = e.text();
        }
    }
    // Gives the right to write back so that the temporary folder can be removed, and does so
    // before the checks, which leave the function when they fail.
    QFile::setPermissions(dir.path(), readAndEnter | QFile::WriteOwner);
    QCOMPARE(error, files::folderNotWritableText(dir.filePath("odev.py")));
    QVERIFY(error.contains(dir.path()));
    QVERIFY(QDir(dir.path()).isEmpty());
}

// A writable program in a folder that takes no new file: the save must fail as a whole,
// never write over the program in place (a full disk would then leave half a program).
void TestFileIo::readOnlyFolderKeepsWritableFile_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("room on the disk") << false;
    QTest::newRow("disk full") << true;
}

void TestFileIo::readOnlyFolderKeepsWritableFile()
{
    QFETCH(bool, diskFull);
    QTemporaryDir dir;
    const QString path = dir.filePath("odev.py");
    files::writeFileAtomically(path, "print('eski')\n");
    // Others may write to the file too, so the unprivileged user could overwrite it in place; only
    // the folder stands in the way of a new file.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                            | QFile::WriteOther));
    const auto readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), readAndEnter));
    QString error;
    {
        test::UnprivilegedUser user;
        // Exists in the "disk full" row alone. Declared after user, it is destroyed first, so the
        // limit is lifted before the user is changed back.
        std::unique_ptr<FileSizeLimit> limit;
        if (diskFull)
            limit = std::make_unique<FileSizeLimit>(8);
        try {
            files::writeFileAtomically(path, QByteArray(4096, 'x'));
        } catch (const files::FileError &e) {
            error = e.text();
        }
    }
    QFile::setPermissions(dir.path(), readAndEnter | QFile::WriteOwner);
    // Both rows expect the same message: the refusal by the folder comes before any byte is
    // written, so the full disk never matters.
    QCOMPARE(error, files::folderNotWritableText(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("print('eski')\n"));
}

QTEST_MAIN(TestFileIo)
#include "tst_fileio.moc"
