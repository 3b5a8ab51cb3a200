/*
 * Checks the pictures compiled into the program's resources against a fixed table of names and
 * pixel sizes. The table is used in both directions: every entry must decode at its size, and the
 * resource folder must hold nothing beyond the entries. Further tests cover path spelling, the
 * frame timings of two animations and four pictures that also lie as loose files in the data
 * folder. Adding, removing or resizing a picture therefore means changing the table too.
 */
#include "support/testenv.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QtTest>

namespace {

// The name is a plain C string because it also serves as the data row's tag, which QTest takes in
// that form.
struct Picture
{
    const char *name;
    int width;
    int height;
};

// Every compiled picture, by exact name and pixel size.
const Picture kPictures[] = {
    {"addfile.png", 512, 512},
    {"back.png", 100, 100},
    {"blueball.png", 10, 10},
    {"book.png", 512, 512},
    {"branch-closed.png", 512, 512},
    {"branch-end.png", 81, 58},
    {"branch-more.png", 24, 17},
    {"branch-open.png", 512, 512},
    {"calculator.png", 72, 72},
    {"chatnext.png", 33, 105},
    {"close-hover.png", 14, 14},
    {"close-white.png", 512, 512},
    {"close.png", 14, 14},
    {"close2.png", 512, 512},
    {"command.png", 107, 107},
    {"critical.png", 100, 99},
    {"cube.png", 200, 200},
    {"datastructure.png", 512, 512},
    {"debug-icon.png", 241, 249},
    {"defhome.png", 507, 476},
    {"description.png", 256, 256},
    {"description2.png", 96, 84},
    {"down.png", 105, 33},
    {"duz.png", 65, 59},
    {"empty_recent.png", 160, 176},
    {"error-white.png", 512, 512},
    {"error.png", 348, 348},
    {"exam-background.png", 1158, 1185},
    {"exam.png", 128, 128},
    {"exam_number.png", 128, 128},
    {"example.png", 128, 128},
    {"files.png", 512, 512},
    {"function.png", 1568, 1256},
    {"grab.png", 151, 151},
    {"greenball.png", 10, 10},
    {"gulme.png", 65, 59},
    {"happy.png", 72, 72},
    {"headerLogo1.png", 1272, 1297},
    {"headerLogo2.png", 108, 54},
    {"help.png", 100, 100},
    {"helpwinIcon.png", 64, 64},
    {"history.png", 518, 438},
    {"information.png", 100, 99},
    {"installCloud.png", 512, 512},
    {"kelvaBox.png", 512, 512},
    {"kelva_image_welcome.png", 1272, 2147},
    {"kirp.png", 65, 59},
    {"license.png", 512, 640},
    {"loading.gif", 80, 80},
    {"logic.png", 501, 559},
    {"loops.png", 72, 72},
    {"maths.png", 496, 512},
    {"minimize2.png", 512, 512},
    {"module.png", 256, 256},
    {"openfile.png", 512, 512},
    {"package.png", 512, 512},
    {"printicon.png", 256, 256},
    {"pythonstart.png", 100, 100},
    {"question.png", 100, 99},
    {"quiz.png", 512, 512},
    {"redball.png", 10, 10},
    {"redo_i.png", 100, 100},
    {"resize2.png", 512, 512},
    {"restore.png", 455, 443},
    {"robot-rotate.png", 121, 207},
    {"robot.png", 108, 70},
    {"robot_typing.gif", 108, 70},
    {"run_i.png", 100, 100},
    {"sag_alt_beyaz.gif", 21, 24},
    {"sag_alt_yesil.gif", 33, 18},
    {"sag_orta_yesil.gif", 33, 1},
    {"sag_ust_beyaz.gif", 21, 24},
    {"sag_ust_yesil.gif", 18, 17},
    {"sasirma.png", 65, 59},
    {"save_as.png", 256, 256},
    {"savefile.png", 256, 256},
    {"search.png", 32, 32},
    {"search_i.png", 100, 100},
    {"sendCloud.png", 512, 512},
    {"sendTeacher.png", 512, 512},
    {"sendexam.png", 387, 380},
    {"settings_i.png", 512, 512},
    {"skip.png", 100, 100},
    {"smile.png", 65, 59},
    {"sol_alt_beyaz.gif", 36, 24},
    {"sol_alt_yesil.gif", 23, 18},
    {"sol_orta_beyaz.gif", 36, 1},
    {"sol_ust_beyaz.gif", 36, 24},
    {"sol_ust_yesil.gif", 23, 17},
    {"start.png", 512, 512},
    {"startLogo.png", 1031, 446},
    {"startflow.png", 512, 512},
    {"temel.png", 128, 128},
    {"transparent.gif", 1, 1},
    {"trash.png", 512, 512},
    {"treeview-help.png", 25, 25},
    {"tuple.png", 512, 279},
    {"turtle.png", 72, 72},
    {"undo_i.png", 100, 100},
    {"up.png", 105, 33},
    {"user.png", 100, 100},
    {"user1.png", 100, 100},
    {"user2.png", 100, 100},
    {"uzgun.png", 65, 59},
    {"variables.png", 512, 512},
    {"visualc.png", 50, 50},
    {"vline.png", 81, 58},
    {"warning.png", 100, 99},
    {"x.png", 210, 149},
    {"y.png", 150, 211},
    {"zoom_in.png", 100, 100},
    {"zoom_out.png", 100, 100},
};

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT
private slots:
    void everyPictureHasItsTypeAndSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // One row per picture, so a failure names the picture and the rest are still checked.
        for (const Picture &p : kPictures)
            QTest::newRow(p.name) << QString(p.name) << QSize(p.width, p.height);
    }
    void everyPictureHasItsTypeAndSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QImageReader reader(":/icon/images/" + name);
        // Compares the format the reader detects with the text after the last dot: "loading.gif"
        // has to be reported as "gif". A picture saved in another format under the old extension
        // fails here.
        QCOMPARE(reader.format(), name.section('.', -1).toLatin1());
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
    }

    void theTreeHoldsExactlyTheListedPictures()
    {
        // Nothing but the images folder may sit beside it under the prefix.
        QCOMPARE(QDir(":/icon").entryList(), QStringList{"images"});
        QStringList listed;
        for (const Picture &p : kPictures)
            listed << p.name;
        listed.sort();
        QStringList found = QDir(":/icon/images").entryList(QDir::Files);
        // QDir ignores case when it sorts by default, while QStringList::sort() does not, so both
        // lists go through the same sort before they are compared. A name listed twice in the
        // table also fails, as the folder yields it once.
        found.sort();
        QCOMPARE(found, listed);
    }

    void pathWithoutSlashAndWrongCase()
    {
        // Both spellings, with and without the slash after the colon, have to lead to the same
        // picture.
        QCOMPARE(QImage(":icon/images/critical.png"), QImage(":/icon/images/critical.png"));
        // Resource names are case-sensitive: this and the next name differ from critical.png and
        // startLogo.png only in the case of one letter.
        QVERIFY(QImage(":/icon/images/Critical.png").isNull());
        QVERIFY(QImage(":/icon/images/startlogo.png").isNull());
        QVERIFY(QImage(":/icon/images/missing.png").isNull());
    }

    void animationsHaveTheirFramesAndTimings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("delays");
        // Delays are in milliseconds. The parentheses matter: QVector<int>(28, 90) is 28 frames of
        // 90 ms each, whereas braces would make a list of the two numbers 28 and 90.
        QTest::newRow("loading") << "loading.gif" << QVector<int>(28, 90).toList();
        QTest::newRow("robot typing") << "robot_typing.gif" << QList<int>{20, 200, 200, 200};
    }
    void animationsHaveTheirFramesAndTimings()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, delays);
        QMovie movie(":/icon/images/" + name);
        QVERIFY(movie.isValid());
        // The number of delays doubles as the expected number of frames, here and for the reader
        // below.
        QCOMPARE(movie.frameCount(), delays.size());
        // The reader gives the stored timings; QMovie's own delay depends on its clock.
        QImageReader reader(":/icon/images/" + name);
        QCOMPARE(reader.imageCount(), delays.size());
        QCOMPARE(reader.loopCount(), -1); // repeats endlessly
        QList<int> found;
        // Allows one frame more than expected, so a surplus frame shows up as a mismatch, yet the
        // loop still ends if the reader starts over. For the four delays of robot_typing.gif it
        // stops after five frames at the latest.
        while (reader.canRead() && found.size() < delays.size() + 1) {
            QVERIFY(!reader.read().isNull());
            // Asked after read(), so the value belongs to the frame just decoded; asking before it
            // would shift the list by one.
            found << reader.nextImageDelay();
        }
        QCOMPARE(found, delays);
    }

    void looseErrorConsolePicturesMatchTheCompiledOnes_data()
    {
        QTest::addColumn<QString>("name");
        // These four names have to exist both on disk and in the resources.
        for (const char *name : {"error.png", "warning.png", "close.png", "close-hover.png"})
            QTest::newRow(name) << QString(name);
    }
    void looseErrorConsolePicturesMatchTheCompiledOnes()
    {
        QFETCH(QString, name);
        // KELVA_DATA_SOURCE has to be defined by the build as a string literal, the data folder's
        // path without a trailing slash.
        const QImage loose(QStringLiteral(KELVA_DATA_SOURCE) + "/images/" + name);
        // Checked first because two null images compare as equal, so a picture absent from both
        // places would otherwise pass.
        QVERIFY(!loose.isNull());
        // Both sides are brought to one pixel format, so the comparison is about the pixels and
        // not about how each file happens to store them.
        QCOMPARE(loose.convertToFormat(QImage::Format_ARGB32),
                 QImage(":/icon/images/" + name).convertToFormat(QImage::Format_ARGB32));
    }
};

// Runs without a GUI application, so no display is needed. That suits QImage, QImageReader and
// QMovie as used here; a test that needs QPixmap or a widget would require QTEST_MAIN.
QTEST_GUILESS_MAIN(TestIcons)
#include "tst_icons.moc"
