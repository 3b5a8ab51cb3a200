/*
 * Tries the find and replace dialog on real editors, with a fake host behind them. The search
 * tests are tables: run plays a row's steps as key presses and clicks, and the selection, cursor,
 * button text, colour and document are compared at the end. The rest checks replace all, the start
 * from a selection, the two pages staying in step and the dialog closing when its editor goes.
 * Dialogs are declared after the editor they work on, so they are destroyed before it unless a
 * test deletes the editor on purpose.
 */
#include "../editor/editortestkit.h"
#include "editor/codeeditor.h"
#include "files/findreplacedialog.h"
#include "filestest.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace kelva;

namespace {

// "none" when nothing is selected, else "line,index-line,index".
QString selectionOf(QsciScintilla &pad)
{
    int sl, si, el, ei;
    pad.getSelection(&sl, &si, &el, &ei);
    // Without a selection QScintilla sets all four values to -1.
    if (sl < 0)
        return QStringLiteral("none");
    return QStringLiteral("%1,%2-%3,%4").arg(sl).arg(si).arg(el).arg(ei);
}

// Lines and indexes count from 0, and the index counts characters, not bytes.
QString cursorOf(QsciScintilla &pad)
{
    int line, index;
    pad.getCursorPosition(&line, &index);
    return QStringLiteral("%1,%2").arg(line).arg(index);
}

// Delivers what the editor and the dialog have posted (no time passes).
void settle()
{
    QCoreApplication::processEvents();
    // processEvents alone does not carry out a deleteLater posted at this level, so those events
    // are sent by hand. The second round handles what the deletions post in turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestFindReplace : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The folder comes first and the settings second; cleanup takes them down in the opposite
        // order.
        m_folder = std::make_unique<test::ProgramFolder>();
        m_settings = std::make_unique<test::FixtureSettings>();
    }
    void cleanup()
    {
        m_settings.reset();
        m_folder.reset();
    }
    void searching_data();
    void searching();
    void replaceAll_data();
    void replaceAll();
    void replaceAllChecksTheResult();
    void opensWithTheSelection();
    void pagesStayInStep();
    void escapeDoesNotClose();
    void closesWhenItsEditorLeaves();
    void centring();

private:
    // Runs the steps of a row on `dialog` (see searching_data).
    void run(files::FindReplaceDialog &dialog, const QStringList &steps);

    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<test::FixtureSettings> m_settings;
    // Not owned: it points to the local editor of searching and is valid only while that test
    // runs. The "select:" step needs it.
    QsciScintilla *m_pad = nullptr;
};

// Typing, finding and clearing act on the page that is shown. "up" and "case" click the find
// page's buttons even when the replace page is in front, and rely on the pages passing such
// changes on, which pagesStayInStep checks.
void TestFindReplace::run(files::FindReplaceDialog &d, const QStringList &steps)
{
    for (const QString &step : steps) {
        // All that follows the first colon, so the text to type may contain colons itself; empty
        // for steps without one.
        const QString arg = step.section(':', 1);
        if (step.startsWith("type:"))
            QTest::keyClicks(
                d.tabWidget->currentIndex() == 0 ? d.find_findText : d.replace_findText, arg);
        else if (step == "clear")
            (d.tabWidget->currentIndex() == 0 ? d.find_findText : d.replace_findText)->clear();
        else if (step.startsWith("with:"))
            d.replace_replaceText->setText(arg);
        else if (step == "find")
            QTest::mouseClick(d.tabWidget->currentIndex() == 0 ? d.find_findButton
                                                               : d.replace_findButton,
                              Qt::LeftButton);
        else if (step == "enter")
            QTest::keyClick(d.tabWidget->currentIndex() == 0 ? d.find_findText : d.replace_findText,
                            Qt::Key_Return);
        else if (step == "up")
            QTest::mouseClick(d.find_upButton, Qt::LeftButton);
        else if (step == "case")
            QTest::mouseClick(d.find_matchCase, Qt::LeftButton);
        else if (step.startsWith("tab:"))
            d.tabWidget->setCurrentIndex(arg.toInt());
        else if (step == "replace")
            QTest::mouseClick(d.replaceButton, Qt::LeftButton);
        else if (step.startsWith("select:")) {
            const QStringList n = arg.split(',');
            m_pad->setSelection(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
        } else
            QFAIL(qPrintable("unknown step " + step));
        // Work the dialog or editor has posted must be done before the next step, as it would be
        // between two actions of a user.
        settle();
    }
}

void TestFindReplace::searching_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("selection"); // "none" or "line,index-line,index"
    QTest::addColumn<QString>("cursor");    // checked when nothing is selected
    QTest::addColumn<QString>("button");    // text of both find buttons
    QTest::addColumn<bool>("red");          // both search fields marked as not found
    QTest::addColumn<QString>("after");     // the document afterwards

    // "abc" occurs at 0,0, at 0,4 and at 1,0; the rows below walk through these three.
    const QString doc = "abc abc\nabc";
    // The cursor was put at 1,3 before the dialog opened, yet the first match is selected, so the
    // live search does not start from the cursor.
    QTest::newRow("live search starts at the top") << doc << QStringList{"type:abc"} << "0,0-0,3"
                                                   << ""
                                                   << "Bul" << false << doc;
    // "ab" is found while typing and the x then fails, so the selection of the earlier letters has
    // to be dropped again.
    QTest::newRow("not found: cursor at the start point")
        << doc << QStringList{"type:abx"} << "none"
        << "0,0"
        << "Bulunamadı" << true << doc;
    QTest::newRow("emptied: neutral again") << doc << QStringList{"type:abx", "clear"} << "none"
                                            << "0,0"
                                            << "Bul" << false << doc;
    QTest::newRow("find down") << doc << QStringList{"type:abc", "find"} << "0,4-0,7"
                               << ""
                               << "Sonrakini Bul" << false << doc;
    // Typing selects 0,0 and the three finds go to 0,4, to 1,0 and round to 0,0 again.
    QTest::newRow("find down wraps")
        << doc << QStringList{"type:abc", "find", "find", "find"} << "0,0-0,3"
        << ""
        << "Sonrakini Bul" << false << doc;
    // Going up from the first match leads to the last one, at 1,0.
    QTest::newRow("find up wraps") << doc << QStringList{"type:abc", "up", "find"} << "1,0-1,3"
                                   << ""
                                   << "Sonrakini Bul" << false << doc;
    // Two finds down reach 1,0, and one up goes back to 0,4.
    QTest::newRow("find up") << doc << QStringList{"type:abc", "find", "find", "up", "find"}
                             << "0,4-0,7"
                             << ""
                             << "Sonrakini Bul" << false << doc;
    // Pressing find changes the button's text even without a match, while the red stays until the
    // search text changes.
    QTest::newRow("after not found the red stays")
        << doc << QStringList{"type:abx", "find"} << "none"
        << "0,0"
        << "Sonrakini Bul" << true << doc;
    // Matching of capitals is on when the dialog opens, so "ABC" at 0,0 is passed over.
    QTest::newRow("case on: capitals differ") << "ABC abc" << QStringList{"type:abc"} << "0,4-0,7"
                                              << ""
                                              << "Bul" << false << "ABC abc";
    QTest::newRow("case off: capitals match")
        << "ABC abc" << QStringList{"case", "type:abc"} << "0,0-0,3"
        << ""
        << "Bul" << false << "ABC abc";
    // Typing selects 0,0 and Enter moves on to 0,4. The document stays as it was, so Enter does
    // not replace.
    QTest::newRow("Enter on the replace page only finds")
        << doc << QStringList{"tab:1", "type:abc", "with:X", "enter"} << "0,4-0,7"
        << ""
        << "Sonrakini Bul" << false << doc;
    // "abc" at 0,0 becomes "X", which moves the second match from 0,4 to 0,2, where it is then
    // selected.
    QTest::newRow("replace, then the next one")
        << doc << QStringList{"tab:1", "type:abc", "with:X", "replace"} << "0,2-0,5"
        << ""
        << "Bul" << false << "X abc\nabc";
    QTest::newRow("replace, none left, down: cursor after")
        << "abc" << QStringList{"tab:1", "type:abc", "with:XY", "replace"} << "none"
        << "0,2"
        << "Bul" << false << "XY";
    // The cursor goes before the new text, so a search upwards would not meet the replacement
    // again; the row above is the counterpart for down.
    QTest::newRow("replace, none left, up: cursor before")
        << "abc" << QStringList{"tab:1", "up", "type:abc", "with:XY", "replace"} << "none"
        << "0,0"
        << "Bul" << false << "XY";
    // The selected "b" is not a match, so the click must not overwrite it and only goes to the
    // next match, at 0,4.
    QTest::newRow("replace leaves another selection alone")
        << doc << QStringList{"tab:1", "type:abc", "with:X", "select:0,1,0,2", "replace"}
        << "0,4-0,7"
        << ""
        << "Bul" << false << doc;
}

void TestFindReplace::searching()
{
    QFETCH(QString, document);
    QFETCH(QStringList, steps);
    QFETCH(QString, selection);
    QFETCH(QString, cursor);
    QFETCH(QString, button);
    QFETCH(bool, red);
    QFETCH(QString, after);

    test::FakeHost host;

    editor::CodeEditor pad(&host);
    m_pad = &pad;
    pad.setText(document);
    // The end of the document is a place the search must not start from, so that a start at the
    // top can be told apart.
    pad.setCursorPosition(1, 3);
    settle();
    files::FindReplaceDialog dialog(*m_settings, nullptr, &pad);
    run(dialog, steps);

    QCOMPARE(pad.text(), after);
    QCOMPARE(selectionOf(pad), selection);
    // With a selection the cursor follows from it, so only rows without one compare it.
    if (selection == "none")
        QCOMPARE(cursorOf(pad), cursor);
    QCOMPARE(dialog.find_findButton->text(), button);
    QCOMPARE(dialog.replace_findButton->text(), button);
    // The red is recognised by its colour in the style sheet, so a change of that colour in the
    // dialog has to be made here too.
    QCOMPARE(dialog.find_findText->styleSheet().contains("255, 203, 201"), red);
    QCOMPARE(dialog.replace_findText->styleSheet(), dialog.find_findText->styleSheet());
}

void TestFindReplace::replaceAll_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("start"); // "line,index" of the cursor, or a selection "l,i,l,i"
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("report");
    const auto row = [](const char *name, const QString &document, const QString &start,
                        const QString &search, const QString &replacement, const QString &after,
                        const QString &report) {
        QTest::newRow(name) << document << start << search << replacement << after << report;
    };
    row("cursor at the start", "a b a\nb a", "0,0", "a", "x", "x b x\nb x",
        "3 adet \"a\" ifadesi \"x\" ile değiştirildi.");
    // No match lies after the cursor, so all three are found after going round to the top.
    row("cursor after the last: from the top", "a b a\nb a", "1,3", "a", "x", "x b x\nb x",
        "3 adet \"a\" ifadesi \"x\" ile değiştirildi.");
    // From 0,3 the matches at 4 and 6 come first, then those at 0 and 2: four in all, each counted
    // once.
    row("cursor in the middle", "a a a a", "0,3", "a", "x", "x x x x",
        "4 adet \"a\" ifadesi \"x\" ile değiştirildi.");
    // The replacement contains the search text, so a replaced "i" must not be found again.
    // Replacing the one at 0 also lengthens the line, so the place where the round began moves
    // from 2 to 3.
    row("i to ii ends, cursor in the middle", "i i i", "0,2", "i", "ii", "ii ii ii",
        "3 adet \"i\" ifadesi \"ii\" ile değiştirildi.");
    row("i to ii ends, cursor at the end", "i i i", "0,5", "i", "ii", "ii ii ii",
        "3 adet \"i\" ifadesi \"ii\" ile değiştirildi.");
    row("i to ii ends, cursor at the start", "i\ni", "0,0", "i", "ii", "ii\nii",
        "2 adet \"i\" ifadesi \"ii\" ile değiştirildi.");
    // The selection only says where to begin; the matches outside it are replaced as well.
    row("from a selection", "ab ab ab", "0,3,0,5", "ab", "abab", "abab abab abab",
        "3 adet \"ab\" ifadesi \"abab\" ile değiştirildi.");
    // Scintilla counts positions in bytes and ğ takes two, so index 2 is byte 3. Mixing up the two
    // would shift the replacements.
    row("letters of two bytes", "ğ x ğ", "0,2", "ğ", "ğğ", "ğğ x ğğ",
        "2 adet \"ğ\" ifadesi \"ğğ\" ile değiştirildi.");
    // The pair at 2 is replaced first, then the one at 0. The result "aa" would match again but is
    // left alone.
    row("shrinking", "aaaa", "0,2", "aa", "a", "aa",
        "2 adet \"aa\" ifadesi \"a\" ile değiştirildi.");
    // The report is shown as rich text, so < and > are escaped there, while the document gets them
    // as they are.
    row("markup shown as text", "if a<b:", "0,0", "a<b", "b>a",
        "if b>a:", "1 adet \"a&lt;b\" ifadesi \"b&gt;a\" ile değiştirildi.");
    row("nothing to replace", "abc", "0,0", "x", "y", "abc", "Değiştirilecek kelime bulunamadı.");
}

void TestFindReplace::replaceAll()
{
    QFETCH(QString, document);
    QFETCH(QString, start);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, after);
    QFETCH(QString, report);

    test::FakeHost host;

    editor::CodeEditor pad(&host);
    pad.setText(document);
    files::FindReplaceDialog dialog(*m_settings, nullptr, &pad);
    dialog.tabWidget->setCurrentIndex(1);
    dialog.replace_findText->setText(search);
    dialog.replace_replaceText->setText(replacement);
    // The start is set after the fields are filled, because the live search started by the search
    // field would move the cursor.
    const QStringList n = start.split(',');
    if (n.size() == 4)
        pad.setSelection(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    else
        pad.setCursorPosition(n[0].toInt(), n[1].toInt());
    settle();

    QString shown;
    test::answerBox("Tamam", &shown);
    QTest::mouseClick(dialog.replaceAllButton, Qt::LeftButton);

    QCOMPARE(pad.text(), after);
    QVERIFY2(shown.contains(report), qPrintable(shown));
    // A single undo takes all replacements back, so they have to form one undo step.
    pad.undo();
    QCOMPARE(pad.text(), document);
}

void TestFindReplace::replaceAllChecksTheResult()
{
    test::FakeHost host;
    host.newPythonFile = true; // no tab to mark: the check runs at once
    editor::CodeEditor pad(&host);
    pad.setText(QStringLiteral("f(a)\nf(a)"));
    files::FindReplaceDialog dialog(*m_settings, nullptr, &pad);
    dialog.replace_findText->setText(QStringLiteral("(a)"));
    dialog.replace_replaceText->setText(QStringLiteral("(a"));
    pad.setCursorPosition(0, 0);
    test::answerBox("Tamam");
    dialog.replaceAll_btnClick();

    // Both openers lost their closers: the finished text is checked and marked.
    QList<int> marked;
    // The length is in bytes; the text is plain ASCII, so the positions below equal characters.
    const long length = pad.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    for (long i = 0; i < length; ++i) {
        if (pad.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT,
                              static_cast<unsigned long>(editor::CodeEditor::ProblemIndicator), i))
            marked << int(i);
    }
    QCOMPARE(pad.text(), QStringLiteral("f(a\nf(a"));
    // In "f(a\nf(a" the open brackets are at positions 1 and 5.
    QCOMPARE(marked, (QList<int>{1, 5}));
}

void TestFindReplace::opensWithTheSelection()
{
    test::FakeHost host;
    editor::CodeEditor pad(&host);
    pad.setText("x = abc\nabc");
    pad.setSelection(1, 0, 1, 3);
    files::FindReplaceDialog dialog(*m_settings, nullptr, &pad);
    QCOMPARE(dialog.find_findText->text(), "abc");
    // The selection goes to the find page alone; the replace page gets the text when it is brought
    // to the front.
    QVERIFY(dialog.replace_findText->text().isEmpty());
    QVERIFY(dialog.replace_replaceText->text().isEmpty());
    // The live search already ran once, from the top.
    QCOMPARE(selectionOf(pad), "0,4-0,7");
    // The test never calls show(), so the constructor does.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.tabWidget->currentIndex(), 0);
    QVERIFY(dialog.find_downButton->isChecked() && dialog.replace_downButton->isChecked());
    QVERIFY(dialog.find_matchCase->isChecked() && dialog.replace_matchCase->isChecked());
    QCOMPARE(dialog.size(), QSize(577, 360));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TestFindReplace::pagesStayInStep()
{
    test::FakeHost host;
    editor::CodeEditor pad(&host);
    pad.setText("abc abc");
    files::FindReplaceDialog dialog(*m_settings, nullptr, &pad);

    // Both directions are tried, a click on either page changing the other, as a link that works
    // one way would pass half of this.
    QTest::mouseClick(dialog.replace_upButton, Qt::LeftButton);
    QVERIFY(dialog.find_upButton->isChecked());
    QVERIFY(!dialog.find_downButton->isChecked() && !dialog.replace_downButton->isChecked());
    QTest::mouseClick(dialog.find_downButton, Qt::LeftButton);
    QVERIFY(dialog.replace_downButton->isChecked() && !dialog.replace_upButton->isChecked());

    QTest::mouseClick(dialog.replace_matchCase, Qt::LeftButton);
    QVERIFY(!dialog.find_matchCase->isChecked() && !dialog.replace_matchCase->isChecked());
    QTest::mouseClick(dialog.find_matchCase, Qt::LeftButton);
    QVERIFY(dialog.find_matchCase->isChecked() && dialog.replace_matchCase->isChecked());

    dialog.find_findText->setText("abc");
    // The search text is carried over when the page changes, from the page left to the page shown.
    dialog.tabWidget->setCurrentIndex(1);
    QCOMPARE(dialog.replace_findText->text(), "abc");
    dialog.replace_findText->setText("bc");
    dialog.tabWidget->setCurrentIndex(0);
    QCOMPARE(dialog.find_findText->text(), "bc");
}

void TestFindReplace::escapeDoesNotClose()
{
    test::FakeHost host;
    editor::CodeEditor pad(&host);
    files::FindReplaceDialog dialog(*m_settings, nullptr, &pad);
    // A QDialog closes on Escape by default. The key is sent to the dialog and to a field, since a
    // field passes on keys it does not use.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(dialog.find_findText, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    dialog.close();
    QVERIFY(!dialog.isVisible());
}

void TestFindReplace::closesWhenItsEditorLeaves()
{
    test::FakeHost host;
    QTabWidget tabs;
    auto *first = new editor::CodeEditor(&host);
    auto *second = new editor::CodeEditor(&host);
    tabs.addTab(first, "a");
    tabs.addTab(second, "b");
    files::FindReplaceDialog dialog(*m_settings, nullptr, first, &tabs);
    tabs.setCurrentIndex(1);
    QVERIFY(dialog.isVisible()); // another tab is shown, the editor is still there
    tabs.setCurrentIndex(0);
    // Removing a tab does not delete its editor, so the dialog has to learn of this from the tab
    // widget.
    tabs.removeTab(0);
    QVERIFY(!dialog.isVisible());

    // The editor's tab closed while another tab is shown.
    auto *fourth = new editor::CodeEditor(&host);
    tabs.addTab(fourth, "d");
    tabs.setCurrentIndex(0);
    files::FindReplaceDialog onHidden(*m_settings, nullptr, fourth, &tabs);
    // The current tab stays the same here, so no change of the current tab is reported; the dialog
    // has to notice the missing editor in another way.
    tabs.removeTab(1);
    QVERIFY(!onHidden.isVisible());
    delete fourth;

    auto *third = new editor::CodeEditor(&host);
    // Without a tab widget, the deletion of the editor is the only sign left to close on.
    files::FindReplaceDialog other(*m_settings, nullptr, third);
    delete third;
    QVERIFY(!other.isVisible());
    QTest::mouseClick(other.replaceAllButton, Qt::LeftButton); // nothing to act on, no crash
    delete first;
}

void TestFindReplace::centring()
{
    // Half of the space left over, rounded down: (1920 - 577) / 2 = 671.5 gives 671, and (1080 -
    // 360) / 2 = 360.
    QCOMPARE(files::FindReplaceDialog::centredCorner({1920, 1080}, {577, 360}), QPoint(671, 360));
    QCOMPARE(files::FindReplaceDialog::centredCorner({1366, 768}, {577, 360}), QPoint(394, 204));
}

QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
