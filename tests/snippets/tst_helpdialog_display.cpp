// The help dialog's web page, opened from the snippet tree and by display text or help id.
// Set KELVA_SNIPPET_SHOTS to a folder to also save pictures of the open tree and of a
// help page from the shipped data.

#include "snippettestutil.h"
#include "support/fixturesettings.h"
#include "support/painted.h"

#include "snippets/topictable.h"
#include "snippets/treehelpdialog.h"
#include "snippets/uclmmenus.h"
#include "webview/webview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace kelva::snippets;
using kelva::test::ProgramFolder;

namespace {

// The catalogue holds one category with two topics. A topic key is split at its first space:
// "K/a.html#iki Konu A" gives the help id "K/a.html#iki" and the display text "Konu A". Of the two
// pages named, K/a.html is the one written here, so "Konu B" is a topic without a page.
void writeFixture(const ProgramFolder &folder)
{
    kelva::test::writeSnippetSettings(folder);
    folder.write("Data/TreeMenuFiles/menus.json",
                 "{\"A\": {\"jsonfile\": \"a.json\", \"icon\": \":/icon/images/temel.png\"}}");
    folder.write("Data/TreeMenuFiles/a.json",
                 "{\"K/a.html#iki Konu A\": {\"Alt\": \"print(1)\"}, \"K/b.html#x Konu B\": null}");
    // Two anchors in one page let the rows of pageOfATopic tell a jump to "iki" from a jump to
    // "bir".
    folder.write("Data/HtmlHelpFiles/K/a.html",
                 "<html><body><h1 id=\"bir\">Bir</h1><h1 id=\"iki\">İki</h1></body></html>");
}

// runJavaScript answers later through a callback, so the event loop has to run until the flag is
// set. If no answer comes within ten seconds the text stays empty, and a caller that looks for a
// word in it fails.
QString pageText(kelva::webview::WebView *view)
{
    QString text;
    bool done = false;
    view->runJavaScript(QStringLiteral("document.body.innerText"), [&](const QVariant &t) {
        text = t.toString();
        done = true;
    });
    QTest::qWaitFor([&] { return done; }, 10000);
    return text;
}

// Call this straight after the dialog is made, before anything else runs the event loop: a
// loadFinished sent before the spy exists is not counted, and the wait would then run its full 20
// seconds. False means either that time ran out or that the view itself reported a failed load.
bool waitForLoad(kelva::webview::WebView *view)
{
    QSignalSpy finished(view, &kelva::webview::WebView::loadFinished);
    if (!finished.wait(20000))
        return false;
    return finished.first().first().toBool();
}

} // namespace

class TestHelpDialog : public QObject
{
    Q_OBJECT

private slots:
    void pageOfATopic_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("url"); // relative to the help folder
        QTest::newRow("display text") << "Konu A"
                                      << "K/a.html#iki";
        // No topic in the fixture has this id, so it must work as an id by itself and not through
        // the topic table.
        QTest::newRow("a chat link's help id") << "K/a.html#bir"
                                               << "K/a.html#bir";
    }

    void pageOfATopic()
    {
        QFETCH(QString, given);
        QFETCH(QString, url);
        ProgramFolder folder(false);
        writeFixture(folder);
        const kelva::test::FixtureSettings settings;
        UcLMMenus panel(settings); // fills the program's topic table

        TreeHelpDialog dialog(settings, given);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Yardım Menüsü"));
        QVERIFY(!dialog.isModal());
        kelva::webview::WebView *view = dialog.page()->view;
        QVERIFY(waitForLoad(view));
        const QStringList parts = url.split('#');
        // The anchor is set separately because fromLocalFile takes "#" as part of the file name.
        // For "K/a.html#iki" the parts are "K/a.html" and "iki".
        QUrl expected = QUrl::fromLocalFile(folder.file("Data/HtmlHelpFiles/" + parts.at(0)));
        expected.setFragment(parts.at(1));
        QCOMPARE(view->url(), expected);
        // innerText covers the whole body, so "İki" is found for the "bir" row too. This proves
        // that the page was loaded; the URL comparison above proves the anchor.
        QVERIFY(pageText(view).contains(QStringLiteral("İki")));
    }

    void pathOutsideTheFolderShowsANotice()
    {
        ProgramFolder folder(false);
        writeFixture(folder);
        const kelva::test::FixtureSettings settings;
        // From Data/HtmlHelpFiles/ the id "../secret.html" leads to this file. It has to exist, or
        // the notice could be explained by a missing page instead of by the folder limit.
        folder.write("Data/secret.html", "<html><body>gizli</body></html>");
        TreeHelpDialog dialog(settings, QStringLiteral("../secret.html#x"));
        kelva::webview::WebView *view = dialog.page()->view;
        QVERIFY(waitForLoad(view));
        const QString text = pageText(view);
        QVERIFY(text.contains(QStringLiteral("Yardım sayfası bulunamadı")));
        QVERIFY(!text.contains(QStringLiteral("gizli")));
    }

    void helpCellOpensOneDialog()
    {
        ProgramFolder folder(false);
        writeFixture(folder);
        const kelva::test::FixtureSettings settings;
        UcLMMenus panel(settings);
        // The tree has no model until a category is chosen, so this click must come before the
        // model is used.
        panel.toolButtons.value(1)->click();
        auto *model = qobject_cast<QStandardItemModel *>(panel.treeView->model());
        QVERIFY(model);

        panel.expanded(model->index(0, 0)); // the tree column opens nothing
        QVERIFY(!panel.helpDialog);

        panel.expanded(model->index(0, 1));
        // A QPointer turns null when its object is deleted, which lets the end of the test see
        // whether the first dialog is gone.
        QPointer<TreeHelpDialog> first = panel.helpDialog.get();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(first->isWindow());
        QVERIFY(!(first->windowFlags() & Qt::WindowContextHelpButtonHint));
        const QSize screen = first->screen()->availableGeometry().size();
        // The minimum is cut to the free screen area in each direction: on a 1024 by 768 area 1200
        // by 800 becomes 1024 by 768, while a larger area leaves it unchanged.
        QCOMPARE(first->minimumSize(), QSize(1200, 800).boundedTo(screen));
        // 16777215 is Qt's own upper limit for a widget's size, so the dialog can grow freely from
        // its minimum.
        QCOMPARE(first->maximumSize(), QSize(16777215, 16777215));
        QVERIFY(!first->testAttribute(Qt::WA_QuitOnClose));

        // A topic without a page has no help cell, but its text still opens the dialog.
        panel.expanded(model->index(1, 1));
        // Opening the second dialog deletes the first at once; the event loop does not run in
        // between.
        QVERIFY(first.isNull());
        QVERIFY(panel.helpDialog);
    }

    // The panel keeps the folders it was built with, but each help dialog it opens asks
    // the settings again, so a help folder moved in the file counts without a new window.
    void helpDialogReadsTheFolderWhenItOpens()
    {
        ProgramFolder folder(false);
        writeFixture(folder);
        const kelva::test::FixtureSettings settings;
        UcLMMenus panel(settings);
        panel.toolButtons.value(1)->click();
        const QAbstractItemModel *model = panel.treeView->model();
        QVERIFY(model);

        // The file changes after the panel is built and before the dialog opens. The old page
        // stays on disk with other text, so "Yeni" can come from the new folder alone.
        QByteArray ini = folder.read("Config/kelva.ini");
        ini.replace("html_help_path = Data/HtmlHelpFiles/", "html_help_path = Data/Yardim/");
        folder.write("Config/kelva.ini", ini);
        folder.write("Data/Yardim/K/a.html", "<html><body><h1 id=\"iki\">Yeni</h1></body></html>");
        panel.expanded(model->index(0, 1));
        QVERIFY(panel.helpDialog);
        kelva::webview::WebView *view = panel.helpDialog->page()->view;
        QVERIFY(waitForLoad(view));
        QUrl expected = QUrl::fromLocalFile(folder.file("Data/Yardim/K/a.html"));
        expected.setFragment(QStringLiteral("iki"));
        QCOMPARE(view->url(), expected);
        QVERIFY(pageText(view).contains(QStringLiteral("Yeni")));
    }

    void screenshots()
    {
        const QString out = qEnvironmentVariable("KELVA_SNIPPET_SHOTS");
        if (out.isEmpty())
            QSKIP("KELVA_SNIPPET_SHOTS is not set");
        ProgramFolder folder(true);
        const kelva::test::FixtureSettings settings;
        QWidget window;
        window.resize(900, 900);
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *panel = new UcLMMenus(settings);
        panel->solGenislik(panel);
        layout->addWidget(panel);
        layout->addStretch();
        window.show();
        panel->toolButtons.value(1)->click();
        const QAbstractItemModel *model = panel->treeView->model();
        // Parents are expanded before their children, since "Ad sorma" shows only when the row
        // above it is open.
        panel->treeView->expand(kelva::test::indexAt(model, "Ekrana Yazdırma"));
        panel->treeView->expand(kelva::test::indexAt(model, "Kullanıcıdan Girdi"));
        panel->treeView->expand(kelva::test::indexAt(model, "Kullanıcıdan Girdi/Ad sorma"));
        // Grabbing waits for this check, so that the saved picture is of a window that has been
        // drawn.
        QVERIFY(kelva::test::painted(&window));
        QVERIFY(window.grab().save(out + "/snippet-tree.png"));

        panel->expanded(panel->treeView->model()->index(0, 1));
        QVERIFY(waitForLoad(panel->helpDialog->page()->view));
        // The resize comes after the load and before the paint checks, so they judge the page at
        // the size that is saved.
        panel->helpDialog->resize(1200, 800);
        QVERIFY(kelva::test::painted(panel->helpDialog.get()));
        QVERIFY(kelva::test::showsContent(panel->helpDialog->page()->view));
        QVERIFY(panel->helpDialog->grab().save(out + "/snippet-help.png"));
    }
};

// A hand-written main is needed because both settings below must be in place before the
// application object and the first web view exist, which leaves no room for QTEST_MAIN.
int main(int argc, char **argv)
{
    // Qt reads this attribute while QApplication is constructed; setting it later has no effect.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    TestHelpDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "support/fixturesettings.h"
#include "tst_helpdialog_display.moc"
