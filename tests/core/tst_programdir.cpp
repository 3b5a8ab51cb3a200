/*
 * Checks that programDir() names the executable's folder, ending in a slash, and that a
 * ProgramFolder replaces it only while it exists.
 */
#include "core/programdir.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>

class TestProgramDir : public QObject
{
    Q_OBJECT
private slots:
    void realFolderIsTheExecutables()
    {
        const QString dir = QString::fromStdString(kelva::core::programDir());
        QVERIFY(dir.endsWith('/'));
        // Canonical paths compare equal despite symbolic links or the final slash.
        QCOMPARE(QFileInfo(dir).canonicalFilePath(),
                 QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    }
    void overrideAndRestore()
    {
        const std::string real = kelva::core::programDir();
        {
            // Leaving the block destroys the object, which must bring the real folder back.
            kelva::test::ProgramFolder folder(false);
            QCOMPARE(QString::fromStdString(kelva::core::programDir()), folder.path());
            QVERIFY(QFileInfo(folder.file("Config")).isDir());
            QCOMPARE(qgetenv("HOME"), folder.home().toUtf8());
        }
        QCOMPARE(kelva::core::programDir(), real);
    }
};

QTEST_GUILESS_MAIN(TestProgramDir)
#include "tst_programdir.moc"
