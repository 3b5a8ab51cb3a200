/*
 * Puts diagnostics into an ErrorConsole and checks what comes out: table cells, icons, the tone,
 * and the marks that a click on a row leaves in a QScintilla editor. Each test gets a new folder,
 * console and editor from init. The real pictures and the sound player are replaced by plain
 * colours and a recorder, so that both can be compared exactly. Clicks are made by emitting the
 * table's signal, which needs no mouse and no visible window.
 */
#include "run/errorconsole.h"
#include "run/toneplayer.h"
#include "support/testenv.h"

#include <Qsci/qsciscintilla.h>

#include <QImage>
#include <QTableWidget>
#include <QtTest>

using namespace kelva::run;

namespace {

// Notes the paths it is asked to play, so a test can count the tones and see which file was meant.
struct FakeTone : TonePlayer
{
    QStringList played;
    void play(const QString &path) override { played << path; }
};

// Plain colours stand for the pictures, so a test can tell which one a cell shows.
void writeImages(const kelva::test::ProgramFolder &folder)
{
    const std::pair<const char *, Qt::GlobalColor> images[] = {
        {"images/error.png", Qt::red},
        {"images/warning.png", Qt::yellow},
        {"images/close-hover.png", Qt::gray},
        {"images/close.png", Qt::blue},
    };
    // The file extension decides the format in which save() writes.
    for (const auto &[name, colour] : images) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        image.save(folder.file(name));
    }
}

// Reads a pixel near the middle of the 8 by 8 picture. A missing icon gives an invalid colour,
// which equals none of the expected ones.
QColor colourOf(const QIcon &icon)
{
    return icon.isNull() ? QColor() : icon.pixmap(8, 8).toImage().pixelColor(4, 4);
}

// start and end are 0-based lines. The columns are fixed at 2 and 3, away from the line starts, so
// the indicator tests can tell that marks cover whole lines and not the exact range.
Diagnostic record(int start, int end, const QString &severity = "error",
                  const QString &file = "prog.py", const QString &message = "mesaj")
{
    Diagnostic d;
    d.file = file;
    d.severity = kelva::core::severityFromText(severity);
    d.message = message;
    d.range = {{start, 2}, {end, 3}};
    d.rule = "kural";
    return d;
}

// The positions that carry `indicator`, as [from, to) runs.
QVector<QPair<long, long>> marked(QsciScintilla &editor, int indicator)
{
    QVector<QPair<long, long>> runs;
    const long length = editor.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    long start = -1;
    // Goes one position past the text, where `on` is false, so that a run reaching the end is
    // closed as well. For "a\nbc" with its second line marked, positions 2 and 3 are on and
    // position 4 closes the run as [2, 4).
    for (long pos = 0; pos <= length; ++pos) {
        const bool on =
            pos < length
            && editor.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, pos);
        if (on && start < 0)
            start = pos;
        if (!on && start >= 0) {
            runs.append({start, pos});
            start = -1;
        }
    }
    return runs;
}

long lineStart(QsciScintilla &e, int line)
{
    return e.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
}
// The position before the line break, so an expected mark leaves out the break of its last line.
long lineEnd(QsciScintilla &e, int line)
{
    return e.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
}

} // namespace

class TestErrorConsole : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The folder and its pictures come before the console, which must find them when it loads
        // its icons.
        m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
        writeImages(*m_folder);
        m_console = std::make_unique<ErrorConsole>();
        m_console->setTonePlayer(&m_tone);
        m_tone.played.clear();
        m_editor = std::make_unique<QsciScintilla>();
        // Scintilla then holds the text as UTF-8, and its positions count bytes, not letters.
        m_editor->setUtf8(true);
    }
    void cleanup()
    {
        // The console goes while its editor still exists; the other order has a test of its own,
        // after which resetting the empty m_editor does nothing.
        m_console.reset();
        m_editor.reset();
        m_folder.reset();
    }

    void layout()
    {
        QTableWidget *t = m_console->tableWidget;
        QCOMPARE(t->columnCount(), 4);
        QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("Hata Mesajı"));
        QCOMPARE(t->horizontalHeaderItem(3)->text(), QStringLiteral("Satır"));
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(m_console->closeButton->isCheckable());
    }

    void fillRow_data()
    {
        // The icon hangs on the exact severity text: "error" and "runtime error" give the error
        // picture, "warning" its own, and anything else, even "Error" or "3", the grey one. The
        // line cell is the 0-based line plus 1, so an unknown line, -1, shows as "0". The file
        // cell is the last part of the path, with backslashes understood, a closing slash ignored
        // and "." for an empty path.
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QColor>("icon");
        QTest::addColumn<QString>("fileCell");
        QTest::addColumn<QString>("lineCell");
        QTest::newRow("error, windows path")
            << "error"
            << "C:\\Users\\a\\prog.py" << 0 << QColor(Qt::red) << "prog.py"
            << "1";
        QTest::newRow("runtime error, first line unknown")
            << "runtime error"
            << "/home/a/prog.py" << -1 << QColor(Qt::red) << "prog.py"
            << "0";
        QTest::newRow("warning, bare name") << "warning"
                                            << "prog.py" << 4 << QColor(Qt::yellow) << "prog.py"
                                            << "5";
        QTest::newRow("information, empty file") << "information"
                                                 << "" << 2 << QColor(Qt::gray) << "."
                                                 << "3";
        QTest::newRow("capitalised, folder") << "Error"
                                             << "/home/a/b/" << 2 << QColor(Qt::gray) << "b"
                                             << "3";
        QTest::newRow("number, dotted path")
            << "3"
            << "/home/./a//x/../prog.py" << 2 << QColor(Qt::gray) << "prog.py"
            << "3";
    }
    void fillRow()
    {
        QFETCH(QString, severity);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QColor, icon);
        QFETCH(QString, fileCell);
        QFETCH(QString, lineCell);
        m_console->add(makeDiagnosticList({record(line, line, severity, file, "ileti")}),
                       m_editor.get());
        QTableWidget *t = m_console->tableWidget;
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(colourOf(t->item(0, 0)->icon()), icon);
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("ileti"));
        QCOMPARE(t->item(0, 2)->text(), fileCell);
        QCOMPARE(t->item(0, 3)->text(), lineCell);
    }

    void addKeepsTheListItself()
    {
        // The console keeps the shared list and no copy, so the pointers are equal. Two rows give
        // one tone: it belongs to the call, not to the row.
        const auto list = makeDiagnosticList({record(0, 0), record(0, 0, "warning")});
        m_console->add(list, m_editor.get());
        QCOMPARE(m_console->message().get(), list.get());
        QCOMPARE(m_console->textPad(), m_editor.get());
        QCOMPARE(m_console->tableWidget->rowCount(), 2);
        QCOMPARE(m_tone.played.size(), 1);
        QVERIFY(m_tone.played[0].endsWith("/Data/Sounds/error.mp3"));

        // The third argument switches the tone off. An empty list empties the table, yet still
        // sounds when the tone is on, which brings the count to 2.
        m_console->add(list, m_editor.get(), false);
        QCOMPARE(m_tone.played.size(), 1);
        m_console->add(makeDiagnosticList(), m_editor.get());
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        QCOMPARE(m_tone.played.size(), 2);
    }

    void rewriteHookRunsBeforeTheMessageCell()
    {
        QStringList seen;
        // The hook sees the row half filled: "-" stands for a cell that does not exist yet. File
        // and line are there, the message is not, so the hook can use the first two and still
        // decide the words of the third.
        m_console->setMessageRewriter([&seen](ErrorConsole &console, Diagnostic &d) {
            QTableWidget *t = console.tableWidget;
            seen << QStringLiteral("%1|%2|%3")
                        .arg(t->item(0, 2) ? t->item(0, 2)->text() : "-",
                             t->item(0, 3) ? t->item(0, 3)->text() : "-",
                             t->item(0, 1) ? t->item(0, 1)->text() : "-");
            d.message = "yeni";
        });
        const auto list = makeDiagnosticList({record(4, 4)});
        m_console->add(list, m_editor.get());
        QCOMPARE(seen, QStringList{"prog.py|5|-"});
        QCOMPARE(m_console->tableWidget->item(0, 1)->text(), QStringLiteral("yeni"));
        // The hook gets the list's own entry by reference, so the new text is found in the list
        // too.
        QCOMPARE((*list)[0].message, QStringLiteral("yeni"));
    }

    void longMessageShowsBothEnds()
    {
        // With "BAS" in front, the message is six characters longer than kMaxCellText.
        const QString text = QString(ErrorConsole::kMaxCellText, 'a') + "SON";
        const auto list = makeDiagnosticList({record(0, 0, "runtime error", "p.py", "BAS" + text)});
        m_console->add(list, m_editor.get());
        const QString cell = m_console->tableWidget->item(0, 1)->text();
        QVERIFY(cell.startsWith("BAS") && cell.endsWith("SON"));
        QVERIFY(cell.size() < ErrorConsole::kMaxCellText + 10);
        // Whatever the cell shows, the stored message must stay whole.
        QCOMPARE((*list)[0].message, "BAS" + text);
    }

    void indicator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("fromLine"); // -1: nothing marked
        QTest::addColumn<int>("toLine");
        const QString seven = "s0\ns1\ns2 x\ns3\ns4 yy\ns5\ns6\n";
        QTest::newRow("lines 2 to 4") << seven << 2 << 4 << 2 << 4;
        QTest::newRow("last line without a line break") << QString("a\nbc") << 1 << 1 << 1 << 1;
        QTest::newRow("turkish letters") << QString::fromUtf8("şğü ıİ\nx\n") << 0 << 0 << 0 << 0;
        QTest::newRow("end past the text is held to the last line") << seven << 5 << 40 << 5 << 7;
        QTest::newRow("no place marks nothing") << seven << -1 << -1 << -1 << -1;
    }
    void indicator()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, fromLine);
        QFETCH(int, toLine);
        m_editor->setText(text);
        // Put away from the expected place, so that the later check on the cursor proves the click
        // moved it.
        m_editor->setCursorPosition(1, 1);
        m_console->add(makeDiagnosticList({record(start, end)}), m_editor.get(), false);
        // The tests click in different columns, as any cell of a row must lead to its place.
        emit m_console->tableWidget->cellClicked(0, 2);
        const auto runs = marked(*m_editor, kConsoleIndicator);
        // Without a place there is no start or end to compare, so the test ends here.
        if (fromLine < 0) {
            QVERIFY(runs.isEmpty());
            return;
        }
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].first, lineStart(*m_editor, fromLine));
        QCOMPARE(runs[0].second, lineEnd(*m_editor, toLine));
        int line, index;
        m_editor->getCursorPosition(&line, &index);
        QCOMPARE(line, fromLine);
        QCOMPARE(index, 0);
    }

    void marksAreReplacedAndOthersKept()
    {
        m_editor->setText("a0\na1\na2\na3\n");
        // Marks of other features, made on the first five positions. The fill works on the current
        // indicator, so that is set before it.
        for (int ind : {0, 2}) {
            m_editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, ind);
            m_editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, 0, 5);
        }
        m_console->add(makeDiagnosticList({record(0, 0), record(2, 3)}), m_editor.get(), false);
        emit m_console->tableWidget->cellClicked(0, 1);
        emit m_console->tableWidget->cellClicked(1, 3);
        const auto runs = marked(*m_editor, kConsoleIndicator);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].first, lineStart(*m_editor, 2));

        m_console->tableWidget->selectRow(1);
        // clear() empties the table but leaves the mark in the editor.
        m_console->clear();
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        QCOMPARE(marked(*m_editor, kConsoleIndicator).size(), 1);

        m_console->add(makeDiagnosticList({record(0, 0), record(2, 3)}), m_editor.get(), false);
        emit m_console->tableWidget->cellClicked(1, 0);
        m_console->tableWidget->selectRow(1);
        // closeTab() does the reverse: mark and selection go, and the rows stay.
        m_console->closeTab(m_editor.get());
        QVERIFY(marked(*m_editor, kConsoleIndicator).isEmpty());
        QVERIFY(m_console->tableWidget->selectedItems().isEmpty());
        QCOMPARE(m_console->tableWidget->rowCount(), 2);
        // The console may remove its own indicator and no other.
        for (int ind : {0, 2})
            QCOMPARE(marked(*m_editor, ind), (QVector<QPair<long, long>>{{0, 5}}));
    }

    void closedEditorIsForgotten()
    {
        m_console->add(makeDiagnosticList({record(0, 0)}), m_editor.get(), false);
        // The console must notice by itself that the editor is destroyed. textPad() is then null,
        // and the click below has to do nothing instead of reaching into a deleted editor.
        m_editor.reset();
        QVERIFY(!m_console->textPad());
        emit m_console->tableWidget->cellClicked(0, 0);
    }

    void closeButtonSwapsImages()
    {
        PushButton *b = m_console->closeButton;
        // The picture called close-hover is the one at rest, and close is shown while the pointer
        // is over the button.
        QCOMPARE(colourOf(b->icon()), QColor(Qt::gray));
        // Sent straight to the button, so the result does not hang on where the real pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(b, &enter);
        QCOMPARE(colourOf(b->icon()), QColor(Qt::blue));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(b, &leave);
        QCOMPARE(colourOf(b->icon()), QColor(Qt::gray));
    }

private:
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<ErrorConsole> m_console;
    std::unique_ptr<QsciScintilla> m_editor;
    // The console holds a pointer to this one recorder, which serves all tests, so init clears it
    // and cleanup drops the console first.
    FakeTone m_tone;
};

QTEST_MAIN(TestErrorConsole)
#include "tst_errorconsole.moc"
