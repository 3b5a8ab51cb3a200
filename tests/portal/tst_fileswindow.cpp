/*
 * Runs the window that lists a learner's cloud files against a test portal service and checks what
 * ends up in the box folder, in the dialogs and in the portal's request log. Fixture builds the
 * scene: it stores files and a token in the service and creates the window over a given list of
 * rows. A test then starts a download or a removal, waits for test::portalSettled(), and only
 * afterwards reads the recorded texts, icons, paths and requests. The last test reaches the window
 * through the login pop-up instead of Fixture.
 */
#include "files/boxfolder.h"
#include "portal/fileswindow.h"
#include "portal/loginwindow.h"
#include "portal/portalcall.h"
#include "portaltest.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

using namespace kelva;

namespace {

const QString Signed = QStringLiteral("t0k");
const QString Mail = QStringLiteral("ali@okul.tr");
// The two blanks before "tekrar" belong to the text, since the tests compare it exactly.
const QString Failed = QStringLiteral("İşlem başarısız oldu lütfen daha sonra  tekrar deneyiniz.");

// Gives the whole message expected after a new file is saved, markup included, so any change of
// wording fails the comparison.
QString downloaded(const QString &name)
{
    return QStringLiteral("<b>İndirme Başarılı<br></b>Buluttan indirilen \"%1\" dosyası "
                          "KelvaKutunuza kaydedildi")
        .arg(name);
}

// A file that can't be opened gives "<missing>" rather than an empty array, so a missing file is
// not mistaken for an empty one and shows up by name in a failed comparison.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A cloud box holding `stored` (name -> text) and a window over `rows`.
struct Fixture
{
    Fixture(const QJsonObject &stored, const QStringList &rows)
        : folder(true)
    {
        // The token leads to the mail address and the files are keyed by that same address, so a
        // call bearing "t0k" finds `stored`.
        service.setup({{"users", QJsonObject{{Mail, QJsonObject{{"password", "p"},
                                                                {"fullname", "Ali Veli"}}}}},
                       {"tokens", QJsonObject{{Signed, Mail}}},
                       {"files", QJsonObject{{Mail, stored}}}});
        box = files::ensureBoxFolder() + "/";
        // `rows` is passed apart from `stored`, so a test can list a row that the cloud doesn't
        // hold, as refusedRemoval() does. Both callbacks capture this and append to the lists
        // below, so the fixture must stay where it was built.
        window = std::make_unique<portal::FilesWindow>(
            *settings, [this](const QString &path) { opened << path; }, QStringLiteral("Dosyalar"),
            rows, Signed, service.address());
        window->onWritten = [this](const QString &path) { written << path; };
        window->timeoutMs = 800;
        // Counts accepted() from before the first open(): 1 means that the window closed itself
        // after a success, 0 that it did not.
        closed = std::make_unique<QSignalSpy>(window.get(), &QDialog::accepted);
    }
    // Reads the texts from the list widget at the moment of the call, top to bottom, so a
    // comparison checks the order as well as the removal.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < window->list->count(); ++i)
            out << window->list->item(i)->text();
        return out;
    }

    // Members are built from here downwards, so the program folder stands before the settings, the
    // service and the window, and is removed after them.
    test::ProgramFolder folder;
    test::FixtureSettings settings;
    test::PortalService service;
    test::ModalHand hand;
    QString box;
    QStringList opened;
    QStringList written; // the paths the window said it wrote
    // Declared after the lists and the service, and so destroyed before them: its callbacks can't
    // reach a list that is already gone.
    std::unique_ptr<portal::FilesWindow> window;
    std::unique_ptr<QSignalSpy> closed;
};

} // namespace

class TestFilesWindow : public QObject
{
    Q_OBJECT

private slots:
    void downloadIntoBox_data();
    void downloadIntoBox();
    void unsafeNamesStayInTheBox_data();
    void unsafeNamesStayInTheBox();
    void existingBoxFile();
    void refusedDownloadIsNeverWritten_data();
    void refusedDownloadIsNeverWritten();
    void emptyList();
    void deleteRows();
    void refusedRemoval();
    void signedInPopupOpensTheWindow();
};

void TestFilesWindow::downloadIntoBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "odev.py"
                           << "odev.py";
    // The blank becomes "+", and each other letter its UTF-8 bytes: ö is C3 B6 and gives %C3%B6, ı
    // is C4 B1 and gives %C4%B1.
    QTest::newRow("blank and Turkish letters") << "ilk ödevım.py"
                                               << "ilk+%C3%B6dev%C4%B1m.py";
}

void TestFilesWindow::downloadIntoBox()
{
    QFETCH(QString, name);
    QFETCH(QString, quoted);
    Fixture fx({{name, "print('bulut')\n"}}, {name});
    fx.window->open();
    // The portal's answer may still be on its way when open() returns, so the checks have to wait
    // for this.
    QVERIFY(test::portalSettled());

    QCOMPARE(readAll(fx.box + name), QByteArray("print('bulut')\n"));
    // Comparing the whole list also proves that no second dialog came up.
    QCOMPARE(fx.hand.texts, QStringList{downloaded(name)});
    QCOMPARE(fx.opened, QStringList{fx.box + name}); // "Tamam" opens the box file
    QCOMPARE(fx.written, QStringList{fx.box + name});
    QCOMPARE(fx.closed->count(), 1);
    // The request log is searched by the encoded path, so this finds nothing if the window quoted
    // the name in another way.
    const QJsonArray calls = fx.service.requestsTo("/api/v1/user/file/download/" + quoted);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0)["authorization"].toString(), "Bearer " + Signed);
    // The machine's address is the only form field; the token travels in the header alone.
    QCOMPARE(test::PortalService::fieldNames(calls.at(0).toObject()), QStringList{"mac_address"});
    QCOMPARE(QString::fromLatin1(portal::FilesWindow::quotedName(name)), quoted);
}

// A cloud name never reaches outside the box folder: only its last component is used,
// and names without one are refused before anything is written.
void TestFilesWindow::unsafeNamesStayInTheBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written"); // empty: nothing may be written
    QTest::newRow("parent folders") << "../../kaçak.py"
                                    << "kaçak.py";
    // A backslash separates components just as "/" does, whatever the platform's own separator is.
    QTest::newRow("backslashes") << "..\\..\\kaçak.py"
                                 << "kaçak.py";
    QTest::newRow("absolute") << "/tmp/kaçak.py"
                              << "kaçak.py";
    // ".." and "." are last components too, but they name folders, so they are refused like an
    // empty name.
    QTest::newRow("parent itself") << ".."
                                   << "";
    QTest::newRow("current") << "."
                             << "";
    QTest::newRow("empty") << ""
                           << "";
    // Nothing follows the last slash, so the name is refused; it does not fall back to "alt".
    QTest::newRow("trailing slash") << "alt/"
                                    << "";
}

void TestFilesWindow::unsafeNamesStayInTheBox()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    Fixture fx({{name, "x = 1\n"}}, {name});
    // Taken before the download so that the listing afterwards shows whether a new entry appeared
    // next to the box folder. entryList() sorts by name by default, which makes the two lists
    // comparable.
    const QStringList before =
        QDir(fx.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    fx.window->open();
    QVERIFY(test::portalSettled());

    QCOMPARE(QDir(fx.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // These are places the names would point to if they were used as they came. A kaçak.py that
    // already lies there for another reason fails the test as well.
    QVERIFY(!QFile::exists(QDir::homePath() + "/../kaçak.py"));
    QVERIFY(!QFile::exists("/tmp/kaçak.py"));
    // An empty `written` marks the rows to be refused: one failure message, an empty box, and a
    // window that stays open.
    if (written.isEmpty()) {
        QCOMPARE(fx.hand.texts, QStringList{Failed});
        QCOMPARE(QDir(fx.box).entryList(QDir::Files), QStringList{});
        QCOMPARE(fx.closed->count(), 0);
    } else {
        QCOMPARE(QDir(fx.box).entryList(QDir::Files), QStringList{written});
        QCOMPARE(readAll(fx.box + written), QByteArray("x = 1\n"));
    }
}

// Opens the same window twice over a file that is already in the box: "Hayır" must keep the old
// text, "Evet" must replace it.
void TestFilesWindow::existingBoxFile()
{
    Fixture fx({{"odev.py", "yeni\n"}}, {"odev.py"});
    // The box file and the cloud file differ in text, so the content alone tells which of the two
    // survived.
    QFile own(fx.box + "odev.py");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("eski\n");
    // Closing flushes the text to disk before the window looks at the file.
    own.close();
    fx.hand.answers = QStringList{"Hayır"};
    fx.window->open();
    QVERIFY(test::portalSettled());
    QCOMPARE(readAll(fx.box + "odev.py"), QByteArray("eski\n"));
    // Two dialogs: the question, then the notice that the download was cancelled.
    QCOMPARE(fx.hand.texts.size(), 2);
    QVERIFY(fx.hand.texts.at(0).startsWith("Kelvakutunuzda odev.py adlı bir dosya zaten var."));
    QCOMPARE(fx.hand.texts.at(1), QStringLiteral("İndirme iptal edildi."));
    QCOMPARE(fx.hand.icons.at(1), QStringLiteral("critical"));
    QCOMPARE(fx.closed->count(), 0);
    QVERIFY(fx.written.isEmpty());

    fx.hand.answers = QStringList{"Evet"};
    fx.window->open();
    QVERIFY(test::portalSettled());
    QCOMPARE(readAll(fx.box + "odev.py"), QByteArray("yeni\n"));
    // The hand goes on collecting from the first round, so the newest icon is the last one, not
    // the one at a fixed index.
    QCOMPARE(fx.hand.icons.last(), QStringLiteral("information"));
    QCOMPARE(fx.closed->count(), 1);
    QCOMPARE(fx.opened, QStringList{}); // an overwrite opens nothing
    // ... but says what it wrote over, so that an open tab of the file follows.
    QCOMPARE(fx.written, QStringList{fx.box + "odev.py"});
}

void TestFilesWindow::refusedDownloadIsNeverWritten_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // Here the status is 200 and only the body tells of the refusal. The two rows below turn it
    // round: the body could pass for a Python file, and only the status says that it must not be
    // saved.
    QTest::newRow("refused with ok false")
        << QByteArray(R"({"ok": false, "description": "Yok"})") << 200;
    QTest::newRow("not found status") << QByteArray("print(1)\n") << 404;
    QTest::newRow("server error") << QByteArray("print(1)\n") << 500;
}

void TestFilesWindow::refusedDownloadIsNeverWritten()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // The cloud does hold the file, so a failure can only come from the answer put in its place on
    // the next line.
    Fixture fx({{"odev.py", "x\n"}}, {"odev.py"});
    fx.service.answerWith("/api/v1/user/file/download/odev.py", body, status);
    fx.window->open();
    QVERIFY(test::portalSettled());
    QCOMPARE(fx.hand.texts, QStringList{Failed});
    QVERIFY(!QFile::exists(fx.box + "odev.py"));
    QCOMPARE(fx.closed->count(), 0);
}

void TestFilesWindow::emptyList()
{
    Fixture fx({}, {});
    fx.window->open();
    QVERIFY(test::portalSettled());
    fx.window->deleteFile();
    QVERIFY(test::portalSettled());
    // The first failure is from open(). deleteFile() asks its question before it finds that there
    // is no row to remove, hence the question and a second failure.
    QCOMPARE(fx.hand.texts,
             (QStringList{Failed, "Dosyayı silmek istediğinize emin misiniz?", Failed}));
    QCOMPARE(fx.service.requests().size(), 0); // no portal call at all
    QCOMPARE(fx.closed->count(), 0);
}

void TestFilesWindow::deleteRows()
{
    {
        // The inner block ends this fixture before `other` is built, so their program folders,
        // services and modal hands don't overlap.
        Fixture fx({{"a.py", "a\n"}, {"b b.py", "b\n"}}, {"b b.py", "a.py"});
        fx.window->deleteFile();
        QVERIFY(test::portalSettled());
        // No row was chosen by the test, yet "b b.py" went: the window starts with its first row
        // current.
        QCOMPARE(fx.rows(), QStringList{"a.py"});
        QCOMPARE(fx.closed->count(), 0);
        QCOMPARE(fx.service.requestsTo("/api/v1/user/file/remove/b+b.py").size(), 1);
        fx.window->list->setCurrentRow(0);
        fx.window->deleteFile();
        QVERIFY(test::portalSettled());
        QCOMPARE(fx.rows(), QStringList{});
        // Removing the last row closes the window; with "a.py" still listed it had stayed open.
        QCOMPARE(fx.closed->count(), 1);
        // The texts run question, result, question, result, so index 1 is the result of the first
        // removal.
        QCOMPARE(fx.hand.texts.at(1), QStringLiteral("<b>Başarılı!<br></b>Dosya silindi."));
        QCOMPARE(fx.hand.icons.at(1), QStringLiteral("information"));
    }
    // "Hayır" sends nothing.
    Fixture other({{"c.py", "c\n"}}, {"c.py"});
    other.hand.answers = QStringList{"Hayır"};
    other.window->deleteFile();
    QVERIFY(test::portalSettled());
    QCOMPARE(other.rows(), QStringList{"c.py"});
    QCOMPARE(other.service.requestsTo("/api/v1/user/file/remove/c.py").size(), 0);
}

void TestFilesWindow::refusedRemoval()
{
    // The row has no file in the cloud, so the portal refuses. Its name carries markup and a slash
    // to show that the list keeps it as plain text.
    Fixture fx({}, {"<b>yok</b>.py"});
    fx.window->deleteFile();
    QVERIFY(test::portalSettled());
    QCOMPARE(fx.rows(), QStringList{"<b>yok</b>.py"});
    QCOMPARE(fx.hand.texts.at(1), QStringLiteral("Dosya bulunamadı."));
    QCOMPARE(fx.hand.icons.at(1), QStringLiteral("information"));
    QCOMPARE(fx.closed->count(), 0);

    // The slash inside the name is sent as %2F, so it doesn't split the path, and "<" and ">"
    // become %3C and %3E.
    fx.service.answerWith("/api/v1/user/file/remove/%3Cb%3Eyok%3C%2Fb%3E.py", "not json");
    fx.window->deleteFile();
    QVERIFY(test::portalSettled());
    // Index 3 is the second result: question, not found, question, failure.
    QCOMPARE(fx.hand.texts.at(3), portal::failure::notJson());
    QCOMPARE(fx.rows().size(), 1);
}

void TestFilesWindow::signedInPopupOpensTheWindow()
{
    test::ProgramFolder folder(true);
    test::PortalService service;
    test::Host host;
    service.setup(
        {{"users", QJsonObject{{Mail, QJsonObject{{"password", "p"}, {"fullname", "Ali Veli"}}}}},
         {"tokens", QJsonObject{{Signed, Mail}}},
         {"files", QJsonObject{{Mail, QJsonObject{{"bir.py", "1\n"}, {"iki.py", "2\n"}}}}}});
    // Has to be in place before readToken(), which signs the pop-up in from this file.
    folder.write("Config/token", "token: " + Signed.toUtf8() + "\n");
    portal::LoginWindow popup(&host, nullptr, service.address());
    popup.readToken();
    popup.timeoutMs = 800;
    QVERIFY(test::portalSettled());
    QVERIFY(popup.loginOk);

    test::ModalHand hand;
    QStringList shown;
    QString title;
    // Called with the dialogs that open; those of another type are passed over by the cast.
    hand.onDialog = [&](QWidget *w) {
        auto *window = qobject_cast<portal::FilesWindow *>(w);
        if (!window)
            return;
        // Title and rows are copied out here because the window is closed before downloadCloud()'s
        // results are checked.
        title = window->windowTitle();
        for (int i = 0; i < window->list->count(); ++i)
            shown << window->list->item(i)->text();
        window->close();
    };
    popup.downloadCloud();
    QVERIFY(test::portalSettled());
    QCOMPARE(title, QStringLiteral("Bulut Yöneticisi"));
    QCOMPARE(shown, (QStringList{"bir.py", "iki.py"}));
}

// The Q_OBJECT class is defined in a .cpp, so its moc output must be included at the end for the
// test to link.
QTEST_MAIN(TestFilesWindow)
#include "tst_fileswindow.moc"
