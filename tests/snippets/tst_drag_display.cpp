// The snippet panel inside the real main window on a real X screen: a snippet row is
// dragged with the X pointer (xdotool) into the editor, as a learner does it, and a
// picture of the open tree is kept for review in the build tree.

#include "editor/codeeditor.h"
#include "mainwindow/loggingaction.h"
#include "snippettestutil.h"
#include "support/painted.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace kelva;

namespace {

// Presses the left button at `from`, moves in steps to `to` and lets go there.
void startPointerDrag(QProcess &xdotool, const QPoint &from, const QPoint &to)
{
    // One pointer move followed by a pause of 0.2 s, as arguments for xdotool's command chain.
    const auto at = [](const QPoint &p) {
        return QStringList{"mousemove", QString::number(p.x()), QString::number(p.y()), "sleep",
                           "0.2"};
    };
    QStringList args = at(from);
    args << "mousedown"
         << "1"
         << "sleep"
         << "0.2";
    // Quarter steps, the last of which lands on `to`: for a distance of (400, 200) the pointer
    // moves (100, 50) at a time. With the pauses the whole script takes about 1.4 s, which the
    // callers' time limits allow for.
    for (int step = 1; step <= 4; ++step)
        args << at(from + (to - from) * step / 4);
    args << at(to + QPoint(4, 2)) << "mouseup"
         << "1";
    // Returns as soon as the process is launched. The caller has to keep its event loop running
    // while xdotool works, because the drag is handled in this same process.
    xdotool.start(QStringLiteral("xdotool"), args);
}

// Gives the position counted from 1, the number under which toolButtons holds the button, and 0
// when the file is not in the list.
int categoryNumber(snippets::UcLMMenus *menus, const QString &jsonFile)
{
    for (int i = 0; i < menus->jsonFiles.size(); ++i)
        if (menus->jsonFiles.at(i).first == jsonFile)
            return i + 1;
    return 0;
}

} // namespace

class TestSnippetDrag : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dragIntoEditor_data();
    void dragIntoEditor();
    void wholeProgramRefusedOnAPageWithCode();

private:
    std::unique_ptr<test::WindowFixture> fx;
};

void TestSnippetDrag::init()
{
    // Skipping here leaves fx empty, as the fixture is created only afterwards.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    fx = std::make_unique<test::WindowFixture>();
    fx->set("Size", "editorsize", "10");
    fx->set("Font", "editor_font", "DejaVu Sans");
    auto &w = fx->window();
    w.resize(1500, 900);
    // The drag uses global screen coordinates, so the tree and the editor must both lie where the
    // X pointer can reach them.
    w.move(0, 0);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.command("newAction")->trigger();
}

void TestSnippetDrag::cleanup()
{
    // Each test gets its own window; on an empty pointer reset() does nothing.
    fx.reset();
}

void TestSnippetDrag::dragIntoEditor_data()
{
    // `row` names a topic or sub-topic by display texts, not the snippet itself: the test walks
    // down from there to the first leaf.
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("editorText");
    QTest::newRow("into an empty page") << "temel.json"
                                        << "Ekrana Yazdırma/Birden çok değer"
                                        << "";
    QTest::newRow("beside code on the page") << "temel.json"
                                             << "Ekrana Yazdırma/Merhaba Dünya"
                                             << "x = 1\n";
    // A whole program goes onto an empty page.
    QTest::newRow("whole program onto an empty page") << "kaplumbaga.json"
                                                      << ""
                                                      << "";
}

void TestSnippetDrag::dragIntoEditor()
{
    QFETCH(QString, category);
    QFETCH(QString, row);
    QFETCH(QString, editorText);
    auto &w = fx->window();
    snippets::UcLMMenus *menus = test::namedChild<mainwindow::LoggingMenus>(w, "Form");
    editor::CodeEditor *pad = test::currentEditor(w);
    QVERIFY(menus && pad);
    pad->setText(editorText);

    const int number = categoryNumber(menus, category);
    QVERIFY2(number > 0, qPrintable(category));
    QToolButton *button = menus->toolButtons.value(number);
    // The old record count is the index of the next record. value() gives an empty string while
    // that record does not exist yet, so the comparison can be retried until it is written.
    const int recordsBeforeClick = test::logActions(w.usageLog().path()).size();
    button->click();
    QTreeView *tree = menus->treeView;
    QTRY_VERIFY(tree->isVisible());
    // The choice is recorded with the button's text on one line ("Temel\nKomutlar").
    QTRY_COMPARE(test::logActions(w.usageLog().path()).value(recordsBeforeClick),
                 QStringLiteral("Solmenü_Tıkla: ") + button->text().remove(QLatin1Char('\n')));
    // Checks against a literal as well, so the expected text does not depend on the button's own
    // label.
    if (category == QLatin1String("temel.json"))
        QCOMPARE(test::logActions(w.usageLog().path()).value(recordsBeforeClick),
                 QStringLiteral("Solmenü_Tıkla: TemelKomutlar"));

    // The first snippet of the first topic when no row is named.
    const QAbstractItemModel *model = tree->model();
    QModelIndex parent = row.isEmpty() ? model->index(0, 0) : test::indexAt(model, row);
    QVERIFY2(parent.isValid(), qPrintable(row));
    // Opens the row and everything above it, since a node under a closed parent has no place in
    // the view.
    for (QModelIndex i = parent; i.isValid(); i = i.parent())
        tree->expand(i);
    // Follows the first child at each level until a node has none. That leaf is the snippet, and
    // its display text is the code expected in the editor.
    while (model->rowCount(parent) > 0) {
        parent = model->index(0, 0, parent);
        tree->expand(parent);
    }
    const QModelIndex snippet = parent;
    const QString code = snippet.data().toString();
    tree->scrollTo(snippet);
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(snippet)));
    QVERIFY(kelva::test::painted(tree));

    // One picture is enough, so only the first data row saves it.
    if (QTest::currentDataTag() == QLatin1String("into an empty page")) {
        QDir().mkpath(KELVA_SCREENSHOT_DIR);
        menus->grab().save(QStringLiteral(KELVA_SCREENSHOT_DIR "/snippet-panel.png"));
    }

    const QRect cell = tree->visualRect(snippet);
    QVERIFY(!cell.isEmpty());
    const QPoint from = tree->viewport()->mapToGlobal(cell.center());
    const QPoint to = pad->viewport()->mapToGlobal(QPoint(40, pad->viewport()->height() / 2));
    // Makes sure that nothing covers either end of the drag; otherwise the pointer would press on
    // or drop into another widget.
    QCOMPARE(QApplication::widgetAt(from), tree->viewport());
    QCOMPARE(QApplication::widgetAt(to), pad->viewport());
    // Counted again because choosing the category has already added a record.
    const int recordsBefore = test::logActions(w.usageLog().path()).size();
    QProcess xdotool;
    startPointerDrag(xdotool, from, to);
    QVERIFY(xdotool.waitForStarted());
    // The retry macro processes events while it waits, which the drag needs; a blocking
    // waitForFinished() would stall it.
    QTRY_VERIFY_WITH_TIMEOUT(xdotool.state() == QProcess::NotRunning, 15000);
    QCOMPARE(xdotool.exitCode(), 0);

    // The drop may be handled after xdotool has exited, hence the retry.
    QTRY_VERIFY2(pad->text().contains(code), qPrintable(pad->text()));
    // Trivially true for the rows that start empty; for "x = 1\n" it shows that the drop kept the
    // existing code.
    QVERIFY(pad->text().contains(editorText));
    QTRY_COMPARE(test::logActions(w.usageLog().path()).value(recordsBefore),
                 QStringLiteral("Sürükle: ") + code);
}

void TestSnippetDrag::wholeProgramRefusedOnAPageWithCode()
{
    auto &w = fx->window();
    snippets::UcLMMenus *menus = test::namedChild<mainwindow::LoggingMenus>(w, "Form");
    editor::CodeEditor *pad = test::currentEditor(w);
    QVERIFY(menus && pad);
    pad->setText(QStringLiteral("x = 1\n"));
    QToolButton *button = menus->toolButtons.value(categoryNumber(menus, "kaplumbaga.json"));
    QVERIFY(button);
    button->click();
    QTreeView *tree = menus->treeView;
    QTRY_VERIFY(tree->isVisible());
    const QAbstractItemModel *model = tree->model();
    QModelIndex snippet = model->index(0, 0);
    tree->expand(snippet);
    // Same walk to the first leaf as in dragIntoEditor(), starting from the first top row.
    while (model->rowCount(snippet) > 0) {
        snippet = model->index(0, 0, snippet);
        tree->expand(snippet);
    }
    tree->scrollTo(snippet);
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(snippet)));
    QVERIFY(kelva::test::painted(tree));
    const QPoint from = tree->viewport()->mapToGlobal(tree->visualRect(snippet).center());
    const QPoint to = pad->viewport()->mapToGlobal(QPoint(40, pad->viewport()->height() / 2));

    // Should the drag outlive the button, an Escape after a while ends it, and the time
    // the drag took tells.
    QProcess rescue;
    // Sent 8 s from now, long after the scripted drag of about 1.4 s should be over.
    rescue.start(QStringLiteral("xdotool"), {"sleep", "8", "key", "Escape"});
    QProcess xdotool;
    QElapsedTimer clock;
    clock.start();
    startPointerDrag(xdotool, from, to);
    QVERIFY(xdotool.waitForStarted());
    // The limit is longer than the 8 s of the rescue, so a stuck drag can still be ended by the
    // Escape and then fail on the time check.
    QTRY_VERIFY_WITH_TIMEOUT(xdotool.state() == QProcess::NotRunning, 15000);
    // A drag ended by the rescue key takes at least about 8 s, so staying under 7 s proves that
    // the button release ended it.
    QVERIFY2(clock.elapsed() < 7000, "the drag did not end when the button was let go");
    // Stopped before its Escape goes out, so that the key cannot close the message box looked for
    // below.
    rescue.kill();
    rescue.waitForFinished();

    // Nothing is dropped, and the learner is told to open a new page.
    QCOMPARE(pad->text(), QStringLiteral("x = 1\n"));
    QMessageBox *box = nullptr;
    // The box may be visible without being the active window, so visible top-level widgets are
    // searched as well. The lambda is called on each retry and leaves its find in `box`.
    QTRY_VERIFY((box = qobject_cast<QMessageBox *>(QApplication::activeWindow())) != nullptr ||
                [&] {
                    for (QWidget *top : QApplication::topLevelWidgets())
                        if ((box = qobject_cast<QMessageBox *>(top)) && top->isVisible())
                            return true;
                    return false;
                }());
    QVERIFY(box->text().contains(QStringLiteral("yeni bir sayfa")));
    // Closed here so that the box is not left open when cleanup() destroys the window.
    box->close();
}

QTEST_MAIN(TestSnippetDrag)
#include "tst_drag_display.moc"
