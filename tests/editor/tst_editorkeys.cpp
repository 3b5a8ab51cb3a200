#include "editortestkit.h"

#include <Qsci/qsciapis.h>
#include <Qsci/qscilexer.h>

#include <QScreen>
#include <QtTest>

using kelva::editor::CodeEditor;

namespace {

// Types `keys` one by one; ← → ↑ ↓ ⏎ ⇥ ⌫ ⌦ stand for the arrow keys, Return, Tab,
// Backspace and Delete.
void typeKeys(QWidget *w, const QString &keys)
{
    static const QHash<QChar, Qt::Key> named = {
        {QChar(0x2190), Qt::Key_Left},      {QChar(0x2192), Qt::Key_Right},
        {QChar(0x2191), Qt::Key_Up},        {QChar(0x2193), Qt::Key_Down},
        {QChar(0x23CE), Qt::Key_Return},    {QChar(0x21E5), Qt::Key_Tab},
        {QChar(0x232B), Qt::Key_Backspace}, {QChar(0x2326), Qt::Key_Delete},
    };
    for (const QChar c : keys) {
        if (named.contains(c))
            QTest::keyClick(w, named.value(c));
        else if (c.unicode() < 0x80)
            QTest::keyClicks(w, QString(c));
        else // a letter of the Turkish keyboard: its key, as the window system names it
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        // A keyboard's keys come one pass of the event loop apart: what a key leaves for
        // after its frame (the completion list) is there for the next.
        QCoreApplication::processEvents();
    }
}

// Shows the editor as the active window with the focus (a window that becomes active
// later would take the focus, and with it the list, away), and waits until the list has
// `count` words for `prefix`: QScintilla makes them on a thread of its own.
bool activeWithWords(CodeEditor &e, const QString &prefix, int count)
{
    e.show();
    QApplication::setActiveWindow(&e);
    if (!QTest::qWaitForWindowActive(&e))
        return false;
    e.setFocus();
    auto *apis = qobject_cast<QsciAPIs *>(e.lexer() ? e.lexer()->apis() : nullptr);
    return apis && QTest::qWaitFor([apis, prefix, count] {
               QStringList words;
               apis->updateAutoCompletionList({prefix}, words);
               return words.size() >= count;
           });
}

} // namespace

class EditorKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void autoClose_data();
    void autoClose();
    void ctrlK_data();
    void ctrlK();
    void positionText_data();
    void positionText();
    void positionFollowsKeysThatChangeNoText_data();
    void positionFollowsKeysThatChangeNoText();
    void positionFollowsAClick_data();
    void positionFollowsAClick();
    void keyRelease();
    void completionWhereTheCaretIs_data();
    void completionWhereTheCaretIs();
    void completionKeys_data();
    void completionKeys();
    void aListForAnEarlierCaretStaysShut();
};

void EditorKeysTest::autoClose_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");      // -1: select all
    QTest::addColumn<QString>("setting"); // [OnK] autoclose
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursorAfter");

    QTest::newRow("parenthesis") << "" << 0 << "True" << false << "("
                                 << "()" << 1;
    QTest::newRow("square bracket") << "" << 0 << "True" << false << "["
                                    << "[]" << 1;
    QTest::newRow("curly brace") << "" << 0 << "True" << false << "{"
                                 << "{}" << 1;
    QTest::newRow("single quote") << "" << 0 << "True" << false << "'"
                                  << "''" << 1;
    QTest::newRow("double quote") << "" << 0 << "True" << false << "\""
                                  << "\"\"" << 1;
    QTest::newRow("no look at the neighbour") << ")" << 0 << "True" << false << "("
                                              << "())" << 1;
    // Typing the partner the editor put in steps over it, also across nesting and text
    // typed in between; a closer it did not put in, or one the caret has left, is typed.
    QTest::newRow("closer steps over its partner") << "" << 0 << "True" << false << "()"
                                                   << "()" << 2;
    QTest::newRow("a whole call") << "" << 0 << "True" << false << "print(\"ab\")"
                                  << "print(\"ab\")" << 11;
    QTest::newRow("nested") << "" << 0 << "True" << false << "f(g([1], {2}))"
                            << "f(g([1], {2}))" << 14;
    QTest::newRow("single quotes") << "" << 0 << "True" << false << "x = 'çğış'"
                                   << "x = 'çğış'" << 10;
    QTest::newRow("over a line break") << "" << 0 << "True" << false << "{\u23CE}"
                                       << "{\n}" << 1;
    QTest::newRow("a closer that was there") << ")" << 0 << "True" << false << ")"
                                             << "))" << 1;
    QTest::newRow("another closer") << "" << 0 << "True" << false << "(]"
                                    << "(])" << 2;
    QTest::newRow("caret left and came back") << "" << 0 << "True" << false << "(\u2190\u2192)"
                                              << "())" << 2;
    QTest::newRow("caret moved past it") << "" << 0 << "True" << false << "(a\u2192)"
                                         << "(a))" << 4;
    QTest::newRow("partner deleted") << ")" << 0 << "True" << false << "(\u2326)"
                                     << "())" << 2;
    QTest::newRow("apostrophe's partner deleted")
        << "" << 0 << "True" << false << "\"Ali'\u2326nin\""
        << "\"Ali'nin\"" << 9;
    QTest::newRow("selection replaced, not wrapped") << "abc" << -1 << "True" << false << "("
                                                     << "()" << 1;
    QTest::newRow("quote inside a string") << "s = ''" << 5 << "True" << false << "'"
                                           << "s = ''''" << 6;
    QTest::newRow("switched off") << "" << 0 << "False" << false << "("
                                  << "(" << 1;
    QTest::newRow("read-only") << "x" << 0 << "True" << true << "("
                               << "x" << 0;
}

void EditorKeysTest::autoClose()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, setting);
    QFETCH(bool, readOnly);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, cursorAfter);

    kelva::test::EditorFolder folder;
    folder.set(QStringLiteral("OnK"), QStringLiteral("autoclose"), setting);
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(text);
    if (cursor < 0)
        e.selectAll();
    else
        e.setCursorPosition(0, cursor);
    e.setReadOnly(readOnly);

    typeKeys(&e, typed);

    QCOMPARE(e.text(), expected);
    int line = 0;
    int index = 0;
    e.getCursorPosition(&line, &index);
    QCOMPARE(index, cursorAfter);
    if (readOnly)
        QCOMPARE(host.bar.currentMessage(), QString());
}

void EditorKeysTest::ctrlK_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Ctrl+K") << int(Qt::ControlModifier) << "#a = 1";
    QTest::newRow("Ctrl+Shift+K") << int(Qt::ControlModifier | Qt::ShiftModifier) << "a = 1";
    QTest::newRow("Ctrl+Alt+K") << int(Qt::ControlModifier | Qt::AltModifier) << "a = 1";
    QTest::newRow("K alone") << int(Qt::NoModifier) << "ka = 1";
}

void EditorKeysTest::ctrlK()
{
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("a = 1"));
    e.setCursorPosition(0, 0);
    // The text a real keyboard gives: a control character whenever Ctrl is held.
    const QString text =
        modifiers & Qt::ControlModifier ? QStringLiteral("\x0b") : QStringLiteral("k");
    QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_K, text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(e.text(), expected);
}

void EditorKeysTest::positionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("setting"); // [OnK] statusbar
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first line, first column") << ""
                                              << "True" << int(Qt::Key_Home) << "Satır: 1 Sütun: 0";
    QTest::newRow("typed on the second line") << "a\n"
                                              << "True" << int(Qt::Key_X) << "Satır: 2 Sütun: 1";
    QTest::newRow("a warning stays") << "("
                                     << "True" << int(Qt::Key_End) << "( Parantezini kapatınız. ";
    QTest::newRow("switched off") << ""
                                  << "False" << int(Qt::Key_Home) << "";
}

void EditorKeysTest::positionText()
{
    QFETCH(QString, text);
    QFETCH(QString, setting);
    QFETCH(int, key);
    QFETCH(QString, expected);

    kelva::test::EditorFolder folder;
    folder.set(QStringLiteral("OnK"), QStringLiteral("statusbar"), setting);
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(text);
    e.setCursorPosition(e.lines() - 1, 0);
    QTest::keyClick(&e, Qt::Key(key));
    // The position is shown once the key has been drawn.
    QCoreApplication::processEvents();
    QCOMPARE(host.bar.currentMessage(), expected);
}

// The place shown after one key is replaced by the next key's, even when that key changes
// no text (a warning is never replaced: positionText). No letters are typed, so that no
// completion list opens to take the arrow keys.
void EditorKeysTest::positionFollowsKeysThatChangeNoText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("an arrow after typing") << "1234\u2190"
                                           << "Satır: 1 Sütun: 3";
    QTest::newRow("a closer stepped over") << "(1)"
                                           << "Satır: 1 Sütun: 3";
    QTest::newRow("a line up after Return") << "123\u23CE  \u2191"
                                            << "Satır: 1 Sütun: 2";
}

void EditorKeysTest::positionFollowsKeysThatChangeNoText()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    typeKeys(&e, typed);
    QCoreApplication::processEvents();
    QCOMPARE(host.bar.currentMessage(), expected);
}

// A click that puts the caret elsewhere moves the place on the bar with it; a note or a
// warning on the bar stays.
void EditorKeysTest::positionFollowsAClick_data()
{
    QTest::addColumn<QString>("note"); // on the bar before the click; empty: none
    QTest::addColumn<QString>("expected");
    QTest::newRow("the place of the last key") << ""
                                               << "Satır: 1 Sütun: 1";
    QTest::newRow("a note stays") << "a.py kaydedildi"
                                  << "a.py kaydedildi";
}

void EditorKeysTest::positionFollowsAClick()
{
    QFETCH(QString, note);
    QFETCH(QString, expected);

    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.show();
    QApplication::setActiveWindow(&e);
    QVERIFY(QTest::qWaitForWindowActive(&e));
    e.setFocus();
    typeKeys(&e, "12\u23CE345");
    QCOMPARE(host.bar.currentMessage(), QStringLiteral("Satır: 2 Sütun: 3"));
    if (!note.isEmpty())
        host.bar.showMessage(note, 3000);

    // Between the first line's two digits.
    const long at = e.positionFromLineIndex(0, 1);
    const QPoint point(int(e.SendScintilla(CodeEditor::SCI_POINTXFROMPOSITION, 0UL, at)),
                       int(e.SendScintilla(CodeEditor::SCI_POINTYFROMPOSITION, 0UL, at)) + 2);
    QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
    int line = -1;
    int index = -1;
    e.getCursorPosition(&line, &index);
    QCOMPARE(line, 0);
    QCOMPARE(index, 1);
    QCOMPARE(host.bar.currentMessage(), expected);
}

void EditorKeysTest::keyRelease()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("def f():\n    pass\n"));
    e.onMarginClicked(1, 0, Qt::NoModifier);
    QVERIFY(e.hasBreakpoint());

    QTest::keyClick(&e, Qt::Key_Right);
    QVERIFY(host.outline == (kelva::editor::Outline{{1, QStringLiteral("def f():")}}));
    QVERIFY(e.hasBreakpoint());

    e.setCursorPosition(1, 8);
    QTest::keyClick(&e, Qt::Key_Backspace);
    QVERIFY(!e.hasBreakpoint());
    QCOMPARE(e.breakpointLine(), std::nullopt);
    QCOMPARE(e.markersAtLine(0), 0u);
}

QTEST_MAIN(EditorKeysTest)
// The completion list opens under the caret. Where no screen is under it (a window larger
// than the screen, or moved partly off it) typing goes on without the list.
void EditorKeysTest::completionWhereTheCaretIs_data()
{
    QTest::addColumn<bool>("onScreen");
    QTest::newRow("caret on the screen") << true;
    QTest::newRow("caret off every screen") << false;
}

void EditorKeysTest::completionWhereTheCaretIs()
{
    QFETCH(bool, onScreen);
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    // A window taller than the screen, the caret on a line below the screen's bottom.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    e.setGeometry(screen.left(), screen.top(), 500, screen.height() * 3);
    QVERIFY(activeWithWords(e, QStringLiteral("pri"), 1));
    const int lines = 40;
    e.setText(QString(QStringLiteral("x = 1\n")).repeated(lines * 3));
    const int line = onScreen ? 1 : lines * 2;
    e.setCursorPosition(line, 0);
    typeKeys(&e, QStringLiteral("pri"));
    QCOMPARE(e.text(e.lines() > line ? line : 0).left(3), QStringLiteral("pri"));
    QCOMPARE(e.isListActive(), onScreen);
}

// Return makes a new line while the list is open, unless the learner chose a word in it
// with the arrow keys; Tab takes the highlighted word. The keys go to the widget that has
// the focus in an active window, as the keyboard's do.
void EditorKeysTest::completionKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("newLine");

    QTest::newRow("Return after a word start") << "say\u23CE"
                                               << "say" << true;
    QTest::newRow("Tab takes the highlighted word") << "say\u21E5"
                                                    << "sayilar" << false;
    QTest::newRow("arrow, then Return") << "say\u2193\u23CE"
                                        << "sayim" << false;
    QTest::newRow("arrow down and up, then Return") << "say\u2193\u2191\u23CE"
                                                    << "sayilar" << false;
    QTest::newRow("arrow, more letters, then Return") << "say\u2193i\u23CE"
                                                      << "sayi" << true;
}

void EditorKeysTest::completionKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QFETCH(bool, newLine);
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.resize(500, 400);
    e.setText(QStringLiteral("sayilar = 1\nsayim = 2\n"));
    e.updateAutoComplete();
    QVERIFY(activeWithWords(e, QStringLiteral("say"), 2));
    e.setCursorPosition(2, 0);

    typeKeys(QApplication::focusWidget(), typed.chopped(1));
    QVERIFY(e.isListActive());
    typeKeys(QApplication::focusWidget(), typed.right(1));

    QCOMPARE(e.text(2), newLine ? line + QLatin1Char('\n') : line);
    QCOMPARE(e.lines(), newLine ? 4 : 3);
    QVERIFY(!e.isListActive());
}

// The list a typed letter opens comes once the letter has been drawn; keys that came in
// the same pass of the event loop and moved the caret on leave it shut, rather than open
// for a word the caret has left.
void EditorKeysTest::aListForAnEarlierCaretStaysShut()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.resize(500, 400);
    e.setText(QStringLiteral("sayilar = 1\n"));
    e.updateAutoComplete();
    QVERIFY(activeWithWords(e, QStringLiteral("say"), 1));
    e.setCursorPosition(1, 0);
    QTest::keyClicks(&e, QStringLiteral("say"));
    QTest::keyClick(&e, Qt::Key_Left);
    QCoreApplication::processEvents();
    QVERIFY(!e.isListActive());
    QCOMPARE(e.text(1), QStringLiteral("say"));
    // The same letters typed again, a keyboard's pass apart.
    QTest::keyClick(&e, Qt::Key_End);
    typeKeys(&e, QStringLiteral("\u232B\u232B\u232Bsay"));
    QVERIFY(e.isListActive());
}

#include "tst_editorkeys.moc"
