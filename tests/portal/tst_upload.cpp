/*
 * Drives the portal pop-up through its two ways of sending an editor's program, to the cloud and
 * to the teacher, against a portal service that the tests control. Fixture sets up a signed-in
 * pop-up, an editor in a tab and a recent list, while a ModalHand deals with the modal windows and
 * keeps the texts and icons of the message boxes. A test first sets the portal's answers and the
 * hand's behaviour, then calls sendCloud or sendTeacher, and waits in portalSettled unless the
 * request is refused at once. After that it compares returnValue, the boxes, the files on disk and
 * the calls the service recorded.
 */
#include "../editor/editortestkit.h"
#include "editor/codeeditor.h"
#include "files/boxfolder.h"
#include "files/recentmanager.h"
#include "portal/logindialog.h"
#include "portal/loginwindow.h"
#include "portal/portalcall.h"
#include "portal/uploaddialog.h"
#include "portaltest.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace kelva;

namespace {

// The service's token table and the Config/token file must hold this same value, or the sign-in
// restored in Fixture would match no user. The Bearer headers are compared with it too.
const QString Signed = QStringLiteral("t0k");

// A signed-in pop-up against the local portal, an editor in one tab and a recent list.
struct Fixture
{
    // The default user has teacher id 0, which the teacher tests rely on to show that zero counts
    // as a chosen teacher and only null does not.
    explicit Fixture(const QJsonObject &user = {{"password", "p"},
                                                {"fullname", "Ali Veli"},
                                                {"institution_id", 3},
                                                {"teacher_id", 0}})
        : folder(true),
          popup(&host, nullptr, service.address()),
          recent(folder.file("Data/recents-test.json"))
    {
        // User and token go in before readToken asks about them; the token maps to the mail
        // address, and that address to the user record.
        service.setup({{"users", QJsonObject{{"ali@okul.tr", user}}},
                       {"tokens", QJsonObject{{Signed, "ali@okul.tr"}}}});
        folder.write("Config/token", "token: " + Signed.toUtf8() + "\n");
        popup.readToken();
        // A portal that stays silent is given up after 800 ms, which keeps the tests that silence
        // a path short.
        popup.timeoutMs = 800;
        // Waits for the sign-in check begun by readToken, so that the pop-up is signed in when a
        // test starts and the check's call does not land among the calls of the test.
        test::portalSettled();
        // The tab widget takes ownership of the editor in addTab, so nothing here deletes it.
        editor = new editor::CodeEditor(&editorHost);
        editor->setText(QStringLiteral("print('merhaba')\n"));
        tabs.addTab(editor, QStringLiteral("Yeni Dosya"));
        recent.createRecentJson();
    }
    // Where the shared box-folder rule puts it for this HOME.
    QString box() const { return files::ensureBoxFolder() + "/"; }
    // Types `name` into the upload dialog when it opens, presses "Tamam" and, when it is
    // still open afterwards, closes it.
    void typeName(const QString &name, int presses = 1)
    {
        // The name and the count are captured by value because the hand runs this later, after
        // typeName has returned. A failing QVERIFY in here leaves only the lambda: the failure is
        // recorded, but the test method itself goes on.
        hand.onDialog = [name, presses](QWidget *w) {
            auto *dialog = qobject_cast<portal::fileUploadWindow *>(w);
            if (!dialog)
                return;
            // The hand may be given other windows than the upload dialog, such as message boxes;
            // the cast above passes over those.
            dialog->inputName->setText(name);
            // Stops pressing once an accepted upload has closed the dialog.
            for (int i = 0; i < presses && dialog->isVisible(); ++i) {
                dialog->button->click();
                QVERIFY(test::portalSettled());
            }
            QVERIFY(test::portalSettled());
            // After a refusal the dialog stays open, and its modal loop would hold the test for
            // ever if nobody closed it.
            if (dialog->isVisible())
                dialog->reject();
        };
    }

    // Members are built in this order and destroyed in reverse. The folder and the service must
    // come before the pop-up and the recent list, whose initialisers use them, and editorHost
    // before tabs, so that it outlives the editor that the tabs own.
    test::ProgramFolder folder;
    test::PortalService service;
    test::Host host;
    portal::LoginWindow popup;
    files::RecentManager recent;
    test::FakeHost editorHost;
    QTabWidget tabs;
    editor::CodeEditor *editor = nullptr;
    test::ModalHand hand;
};

} // namespace

// QtTest runs the private slots in the order of declaration, and a slot whose name ends in _data
// fills the table for the slot of the same name without that ending. Each test that talks to the
// portal builds a Fixture of its own, so no state passes from one to the next.
class TestUpload : public QObject
{
    Q_OBJECT

private slots:
    void storedName_data();
    void storedName();
    void refusedBeforeAnyDialog_data();
    void refusedBeforeAnyDialog();
    void newProgramToCloud();
    void turkishNameReachesThePortal();
    void refusedNewFileIsRemovedAgain();
    void refusedThenAcceptedKeepsFile();
    void ownFileIsNeverRemoved();
    void fullDiskKeepsTheOwnFile();
    void ownFileIsReplacedWhole();
    void directUploadFailureIsPrintedNotThrown();
    void nameClashAndEmptyName();
    void teacherOutcomes_data();
    void teacherOutcomes();
    void teacherNoOnSendsNothing();
};

// The rows fit one rule: keep what stands before the first point and add ".py". So "a.b.c" gives
// "a.py", and "../../etc/x", which starts with a point, keeps nothing and gives ".py", with no
// folder part left. Blanks are not trimmed.
void TestUpload::storedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "odev"
                           << "odev.py";
    QTest::newRow("with .py") << "odev.py"
                              << "odev.py";
    QTest::newRow("other suffix") << "odev.txt"
                                  << "odev.py";
    QTest::newRow("several points") << "a.b.c"
                                    << "a.py";
    QTest::newRow("trailing point") << "odev."
                                    << "odev.py";
    QTest::newRow("only suffix") << ".py"
                                 << ".py";
    QTest::newRow("blanks") << "   "
                            << "   .py";
    QTest::newRow("climbing out") << "../../etc/x"
                                  << ".py";
}

void TestUpload::storedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(portal::fileUploadWindow::storedName(typed), stored);
}

// Each row breaks one condition for sending. The same missing editor is worded differently for the
// cloud and for the teacher, so both forms have a row.
void TestUpload::refusedBeforeAnyDialog_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("withEditor");
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QString>("shown");
    QTest::newRow("signed out")
        << false << true << false
        << "Dosyanızı yükleyebilmeniz için sisteme giriş yapmış olmanız gerekmektedir.";
    QTest::newRow("no editor") << true << false << false
                               << "Dosya yükleyebilmeniz için bir dosya açmış olmalısınız";
    QTest::newRow("no editor, teacher")
        << true << false << true << "Öğretmene gönderecek dosyayı açmış olmalısınız.";
    QTest::newRow("empty, teacher") << true << true << true << "Boş dosya yollayamazsınız.";
}

void TestUpload::refusedBeforeAnyDialog()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, withEditor);
    QFETCH(bool, teacher);
    QFETCH(QString, shown);
    Fixture fx;
    // Signing out by the flag alone leaves the rest of the pop-up as the restore set it, so the
    // refusal can come only from this check.
    if (!signedIn)
        fx.popup.loginOk = false;
    // The teacher rows empty the editor. With no editor passed, the missing-editor text must still
    // be the one shown; with one passed, the empty text is what gets refused.
    if (teacher)
        fx.editor->setText(QString());
    // Starts from a value that no refusal here leaves behind, so the 0 expected below proves that
    // the call reset it.
    fx.popup.returnValue = 2;
    if (teacher)
        fx.popup.sendTeacher(withEditor ? fx.editor : nullptr, &fx.tabs, &fx.recent);
    else
        fx.popup.sendCloud(withEditor ? fx.editor : nullptr, QString(), &fx.tabs, &fx.recent);
    // Comparing the whole list also proves that a single box was shown and nothing followed it. No
    // wait is needed, as the refusal comes before any call to the portal.
    QCOMPARE(fx.hand.texts, QStringList{shown});
    QCOMPARE(fx.hand.icons, QStringList{"critical"});
    QCOMPARE(fx.popup.returnValue, 0);
    QCOMPARE(fx.service.requestsTo("/api/v1/user/file/upload").size(), 0);
}

void TestUpload::newProgramToCloud()
{
    Fixture fx;
    // Written with a CRLF ending on purpose: the log part checked at the end must arrive with a
    // bare LF.
    fx.folder.write("Log/run.json", "[{\"action\": \"x\"}]\r\n");
    // The typed suffix is replaced, so odev.txt has to appear as odev.py in the editor, the tab,
    // the recent list, the box folder and the upload.
    fx.typeName("odev.txt");
    fx.popup.sendCloud(fx.editor, fx.folder.file("Log/run.json"), &fx.tabs, &fx.recent);
    QVERIFY(test::portalSettled());

    // A returnValue of 1 stands for success here; the refusal tests below expect 2 when the dialog
    // was refused and 0 when a file was sent without a dialog.
    QCOMPARE(fx.popup.returnValue, 1);
    QCOMPARE(fx.editor->filename(), fx.box() + "odev.py");
    QCOMPARE(fx.tabs.tabText(0), QStringLiteral("odev.py"));
    QVERIFY(fx.folder.read("Data/recents-test.json")
                .contains("\"filepath\": \"" + (fx.box() + "odev.py").toUtf8()));
    QCOMPARE(fx.hand.texts,
             QStringList{"<b>Başarılı!<br></b>Dosyanız odev.py olarak Belgelerim\\KelvaKutu "
                         "klasörüne kaydedildi ve Buluta yüklendi"});
    QFile saved(fx.box() + "odev.py");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("print('merhaba')\n"));

    const QJsonObject call = fx.service.requestsTo("/api/v1/user/file/upload").at(0).toObject();
    QCOMPARE(call.value("authorization").toString(), "Bearer " + Signed);
    // A cloud upload has no teacher_id field; teacherOutcomes expects that one in its own call.
    QCOMPARE(test::PortalService::fieldNames(call), QStringList{"mac_address"});
    const QJsonArray parts = call.value("files").toArray();
    // The program comes first and the usage log second, and the checks below go by that order.
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0)["name"].toString(), QStringLiteral("file"));
    QCOMPARE(parts.at(0)["filename"].toString(), QStringLiteral("odev.py"));
    QCOMPARE(parts.at(0)["content_type"].toString(), QStringLiteral("text/x-python"));
    QCOMPARE(parts.at(1)["name"].toString(), QStringLiteral("logs"));
    QCOMPARE(parts.at(1)["filename"].toString(), QStringLiteral("run.json"));
    QCOMPARE(parts.at(1)["content"].toString(), QStringLiteral("[{\"action\": \"x\"}]\n"));
    QCOMPARE(parts.at(1)["content_type"].toString(), QStringLiteral("application/json"));
}

// Turkish letters in the program's name reach the portal as typed.
void TestUpload::turkishNameReachesThePortal()
{
    Fixture fx;
    fx.typeName(QStringLiteral("ödevşı"));
    fx.popup.sendCloud(fx.editor, QString(), &fx.tabs, &fx.recent);
    QVERIFY(test::portalSettled());
    QCOMPARE(fx.popup.returnValue, 1);
    const QJsonObject call = fx.service.requestsTo("/api/v1/user/file/upload").at(0).toObject();
    QCOMPARE(call.value("files").toArray().at(0)["filename"].toString(),
             QStringLiteral("ödevşı.py"));
}

// A program that has never been saved gets its file only for the upload. When the portal refuses,
// the file, the editor's name and the tab title must all go back to what they were, with the text
// still in the editor.
void TestUpload::refusedNewFileIsRemovedAgain()
{
    Fixture fx;
    fx.service.answerWith("/api/v1/user/file/upload",
                          R"({"ok": false, "description": "Kota doldu."})");
    fx.typeName("odev");
    // The log path is given but no such file exists, which must leave out the log part and not
    // stop the upload.
    fx.popup.sendCloud(fx.editor, fx.folder.file("Log/none.json"), &fx.tabs, &fx.recent);
    QVERIFY(test::portalSettled());

    QCOMPARE(fx.popup.returnValue, 2);
    QCOMPARE(fx.hand.texts, QStringList{"Kota doldu."});
    QVERIFY(!QFile::exists(fx.box() + "odev.py"));
    // The editor has to report no name at all here, which is its state before a first save.
    QVERIFY(!fx.editor->filename());
    QCOMPARE(fx.tabs.tabText(0), QStringLiteral("Yeni Dosya"));
    QCOMPARE(fx.editor->text(), QStringLiteral("print('merhaba')\n"));
    // No usage log yet: the upload has no log part.
    QCOMPARE(fx.service.requestsTo("/api/v1/user/file/upload").at(0)["files"].toArray().size(), 1);
}

void TestUpload::refusedThenAcceptedKeepsFile()
{
    Fixture fx;
    // An "ok" of null must count as a refusal just as false does; the dialog's returnValue of 2
    // after the first press shows it.
    fx.service.answerWith("/api/v1/user/file/upload",
                          R"({"ok": null, "description": "Bir kez daha."})");
    fx.hand.onDialog = [&fx](QWidget *w) {
        auto *dialog = qobject_cast<portal::fileUploadWindow *>(w);
        if (!dialog)
            return;
        dialog->inputName->setText("odev");
        dialog->button->click();
        QVERIFY(test::portalSettled());
        QCOMPARE(dialog->returnValue, 2);
        // The portal's answer is changed while the dialog is still open, so the second press
        // repeats the upload from the same window. The file made by the first press must not be
        // taken for a name clash, or the dialog would stay open.
        fx.service.setup({{"overrides", QJsonObject{{"/api/v1/user/file/upload",
                                                     QJsonObject{{"status", 200},
                                                                 {"body", R"({"ok": true})"}}}}}});
        dialog->button->click();
        QVERIFY(test::portalSettled());
        QVERIFY(!dialog->isVisible());
    };
    fx.popup.sendCloud(fx.editor, QString(), &fx.tabs, &fx.recent);
    QVERIFY(test::portalSettled());
    QCOMPARE(fx.popup.returnValue, 1);
    QVERIFY(QFile::exists(fx.box() + "odev.py"));
    // Box 0 is the refusal and box 1 the success. value() gives an empty string when the box is
    // missing, so the test fails in the comparison instead of stopping on a bad index.
    QCOMPARE(fx.hand.texts.value(1),
             QStringLiteral("<b>Başarılı!<br></b>odev.py adlı dosya Buluta yüklendi"));
    QCOMPARE(fx.tabs.tabText(0), QStringLiteral("odev.py"));
}

// An editor that already has a file name is sent straight away, with no naming dialog. A refusal
// must then leave that file and the editor's name in place, unlike the new file in
// refusedNewFileIsRemovedAgain.
void TestUpload::ownFileIsNeverRemoved()
{
    Fixture fx;
    const QString own = fx.folder.home() + "/benim.py";
    fx.editor->setFilename(own);
    fx.editor->setText(QStringLiteral("x = 1\r\n"));
    fx.service.answerWith("/api/v1/user/file/upload", R"({"ok": false, "description": "Hayır."})");
    fx.popup.sendCloud(fx.editor, QString(), &fx.tabs, &fx.recent);
    QVERIFY(test::portalSettled());
    QCOMPARE(fx.popup.returnValue, 0);
    QCOMPARE(fx.hand.texts, QStringList{"Hayır."});
    QFile file(own);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("x = 1\r\n")); // saved in place as the editor holds it
    QCOMPARE(fx.editor->filename(), own);
    // ... and sent as text.
    QCOMPARE(
        fx.service.requestsTo("/api/v1/user/file/upload").at(0)["files"][0]["content"].toString(),
        QStringLiteral("x = 1\n"));
}

// The save before an upload replaces the learner's file in one step: a reader that
// opened it before still reads the old text whole, never a cut or mixed one.
void TestUpload::ownFileIsReplacedWhole()
{
    Fixture fx;
    const QString own = fx.folder.file("benim.py");
    fx.folder.write("benim.py", "eski = 1\n");
    QFile reader(own);
    // Opened before the send on purpose. If the save wrote into the same file, this handle would
    // read the new text; it keeps the old text only when a new file takes the old one's place.
    QVERIFY(reader.open(QIODevice::ReadOnly));
    fx.editor->setFilename(own);
    fx.editor->setText(QStringLiteral("yeni = 2\n"));
    fx.popup.sendCloud(fx.editor, QString(), &fx.tabs, &fx.recent);
    QVERIFY(test::portalSettled());
    QCOMPARE(reader.readAll(), QByteArray("eski = 1\n"));
    QCOMPARE(fx.folder.read("benim.py"), QByteArray("yeni = 2\n"));
    QCOMPARE(
        fx.service.requestsTo("/api/v1/user/file/upload").at(0)["files"][0]["content"].toString(),
        QStringLiteral("yeni = 2\n"));
}

// A save that comes up short (a disk that takes only a few bytes) is told and leaves the
// program's file as it was: what is sent is that file, never an empty or cut one.
void TestUpload::fullDiskKeepsTheOwnFile()
{
    Fixture fx;
    const QString own = fx.folder.home() + "/benim.py";
    {
        // The inner block closes the file, so all 9 bytes are on disk before the size limit
        // starts.
        QFile earlier(own);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("eski = 1\n") == 9);
    }
    fx.editor->setFilename(own);
    fx.editor->setText(QStringLiteral("print('yeni ve uzun bir program')\n"));
    {
        // The new program is 34 bytes long and cannot fit under a limit of 8. The block ends the
        // limit before the file is read back and compared.
        test::FileSizeLimit full(8);
        fx.popup.sendCloud(fx.editor, QString(), &fx.tabs, &fx.recent);
        QVERIFY(test::portalSettled());
    }
    QFile file(own);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("eski = 1\n"));
    QVERIFY(!fx.hand.texts.isEmpty());
    // Only the first box is checked, since the failed save has to be told before anything about
    // the upload.
    QVERIFY2(fx.hand.texts.first().contains("kaydedilemedi"), qPrintable(fx.hand.texts.first()));
    const QJsonArray sent = fx.service.requestsTo("/api/v1/user/file/upload");
    // The number of uploads is left open: the loop demands only that whatever was sent is the old
    // text.
    for (const QJsonValue &call : sent)
        QCOMPARE(call["files"][0]["content"].toString(), QStringLiteral("eski = 1\n"));
}

void TestUpload::directUploadFailureIsPrintedNotThrown()
{
    Fixture fx;
    fx.editor->setFilename(fx.folder.home() + "/benim.py");
    // With this path silent the upload runs into the pop-up's timeout instead of getting an
    // answer.
    fx.service.silence("/api/v1/user/file/upload", 5);
    QElapsedTimer clock;
    clock.start();
    fx.popup.sendCloud(fx.editor, QString(), &fx.tabs, &fx.recent);
    QVERIFY(clock.elapsed() < 1000); // the window is not held while the portal is asked
    QVERIFY(test::portalSettled());
    QVERIFY(clock.elapsed() < 4000);
    QVERIFY(fx.hand.texts.isEmpty()); // reported on standard output
    QCOMPARE(fx.popup.returnValue, 0);
    // The save comes before the upload, so the file exists even though the portal never answered.
    QVERIFY(QFile::exists(fx.folder.home() + "/benim.py"));
}

void TestUpload::nameClashAndEmptyName()
{
    Fixture fx;
    // The folder has to exist before a file can be placed in it to cause the clash.
    QDir().mkpath(fx.box());
    QFile old(fx.box() + "odev.py");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    fx.hand.onDialog = [](QWidget *w) {
        auto *dialog = qobject_cast<portal::fileUploadWindow *>(w);
        if (!dialog)
            return;
        dialog->button->click(); // empty name
        QVERIFY(test::portalSettled());
        // The clash is judged by the stored name: odev.md becomes odev.py, which is already there.
        dialog->inputName->setText("odev.md"); // taken
        dialog->button->click();
        QVERIFY(test::portalSettled());
        QVERIFY(dialog->isVisible());
        dialog->reject();
    };
    fx.popup.sendTeacher(fx.editor, &fx.tabs, &fx.recent);
    QVERIFY(test::portalSettled());
    QCOMPARE(fx.hand.texts.value(0), QStringLiteral("Lütfen bir dosya adı giriniz."));
    QVERIFY(fx.hand.texts.value(1).startsWith(
        "Belgelerim\\KelvaKutu klasörü altında 'odev.py' Adında"));
    // An empty name is shown as an error, a taken one as a warning, and both leave the dialog open
    // for another try.
    QCOMPARE(fx.hand.icons, (QStringList{"critical", "warning"}));
    QCOMPARE(fx.popup.returnValue, 0);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("eski"));
    QVERIFY(fx.service.requests().size() == 1); // only the restore at start
}

// The pop-up first asks for the institution and sends the assignment only if that answer names a
// teacher. The rows show the split: trouble with the first answer gives returnValue 1, keeps the
// new file and makes no assignment call, while a refused assignment gives 2 and removes the file.
void TestUpload::teacherOutcomes_data()
{
    QTest::addColumn<QByteArray>("institution"); // raw answer; empty: the portal's own
    QTest::addColumn<QByteArray>("assignment");
    QTest::addColumn<QString>("shown"); // the last box
    QTest::addColumn<int>("returnValue");
    QTest::addColumn<bool>("kept");       // the new file is still in the box folder
    QTest::addColumn<int>("assignments"); // upload calls made
    QTest::newRow("accepted, teacher id 0")
        << QByteArray() << QByteArray()
        << "<b>Başarılı!<br></b>Dosyanız odev.py olarak Belgelerim\\KelvaKutu klasörüne kaydedildi "
           "ve öğretmene gönderildi."
        << 1 << true << 1;
    QTest::newRow("refused") << QByteArray()
                             << QByteArray(R"({"ok": false, "description": "Süre geçti."})")
                             << "Süre geçti." << 2 << false << 1;
    // This exact description is replaced by a text with a link. The next row differs only by a
    // blank at its end and is shown as it came, so the match is on the whole string.
    QTest::newRow("no institution") << QByteArray(
        R"({"ok": false, "description": "Kullanıcının kayıtlı olduğu bir kurum bulunamadı."})")
                                    << QByteArray() << "<a href=" << 1 << true << 0;
    QTest::newRow("other refusal") << QByteArray(
        R"({"ok": false, "description": "Kullanıcının kayıtlı olduğu bir kurum bulunamadı. "})")
                                   << QByteArray()
                                   << "Kullanıcının kayıtlı olduğu bir kurum bulunamadı. " << 1
                                   << true << 0;
    // A null teacher_id means none was chosen, whereas the fixture's 0 in the first row is sent.
    QTest::newRow("teacher not chosen")
        << QByteArray(
               R"({"ok": true, "result": {"data": {"institution_id": 3, "teacher_id": null}}})")
        << QByteArray() << "Lütfen portal üzerinden okul ve öğretmen adı seçiniz." << 1 << true
        << 0;
    QTest::newRow("no data") << QByteArray(R"({"ok": true, "result": {}})") << QByteArray()
                             << portal::failure::incomplete() << 1 << true << 0;
    // The word is a marker for teacherOutcomes, which silences the path on seeing it and never
    // sends it as an answer.
    QTest::newRow("silent") << QByteArray("silent") << QByteArray() << portal::failure::timedOut()
                            << 1 << true << 0;
}

void TestUpload::teacherOutcomes()
{
    QFETCH(QByteArray, institution);
    QFETCH(QByteArray, assignment);
    QFETCH(QString, shown);
    QFETCH(int, returnValue);
    QFETCH(bool, kept);
    QFETCH(int, assignments);
    Fixture fx;
    if (institution == "silent")
        fx.service.silence("/api/v1/user/institution/student/info", 5);
    else if (!institution.isEmpty())
        fx.service.answerWith("/api/v1/user/institution/student/info", institution);
    if (!assignment.isEmpty())
        fx.service.answerWith("/api/v1/user/student/assignments", assignment);
    fx.typeName("odev");
    fx.popup.sendTeacher(fx.editor, &fx.tabs, &fx.recent);
    QVERIFY(test::portalSettled());

    // The question already carries the stored name, so the naming dialog has to be finished before
    // the learner is asked.
    QCOMPARE(fx.hand.texts.value(0),
             QStringLiteral("<b>odev.py</b> adlı dosya öğretmeninize gönderilecek. "
                            "Devam etmek istiyor musunuz?"));
    QVERIFY2(fx.hand.texts.last().contains(shown), qPrintable(fx.hand.texts.last()));
    QCOMPARE(fx.popup.returnValue, returnValue);
    QCOMPARE(QFile::exists(fx.box() + "odev.py"), kept);
    const QJsonArray calls = fx.service.requestsTo("/api/v1/user/student/assignments");
    QCOMPARE(calls.size(), assignments);
    // Without an assignment call there is no element 0 to look into.
    if (assignments) {
        const QJsonObject call = calls.at(0).toObject();
        QCOMPARE(test::PortalService::fieldNames(call), (QStringList{"mac_address", "teacher_id"}));
        QCOMPARE(test::PortalService::field(call, "teacher_id"), QStringLiteral("0"));
        // The plain name: the learner's folders and account name stay on the machine.
        QCOMPARE(call["files"][0]["filename"].toString(), QStringLiteral("odev.py"));
        QCOMPARE(call.value("authorization").toString(), "Bearer " + Signed);
    }
}

void TestUpload::teacherNoOnSendsNothing()
{
    Fixture fx;
    fx.editor->setFilename(fx.folder.home() + "/benim.py");
    // Chooses "Hayır" when the question appears. The file has a name already, so this question is
    // the only box expected.
    fx.hand.answers = QStringList{"Hayır"};
    fx.popup.sendTeacher(fx.editor, &fx.tabs, &fx.recent);
    QVERIFY(test::portalSettled());
    QCOMPARE(fx.hand.texts.size(), 1);
    // The institution is the first thing asked after a yes, so no call to it shows that the
    // sending stopped at the question.
    QCOMPARE(fx.service.requestsTo("/api/v1/user/institution/student/info").size(), 0);
    QCOMPARE(fx.popup.returnValue, 0);
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestUpload)
#include "tst_upload.moc"
