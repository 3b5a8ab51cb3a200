/*
 * Drives the style and dead code windows as a user would: open one on an editor, read its rows,
 * double-click a row, refresh and close. Editor stands in for the main window and hands the
 * dialogs a CheckedEditor whose callbacks name and save its file. The windows are held in
 * QPointers because they delete themselves some time after closing, which the tests observe by
 * waiting for the pointer to become null. Positions in the rows count from 1, those of the
 * QScintilla view from 0.
 */
#include "checks/finddeadcodedialog.h"
#include "checks/pycodecheckerdialog.h"

#include "fixtures.h"
#include "support/testenv.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <Qsci/qsciscintilla.h>

#include <memory>

using namespace kelva::checks;

namespace {

// A plain editor on a file: the window's save writes the editor's text to that file.
struct Editor
{
    // The text is saved at once, so the file exists before a dialog checks it and saves already
    // stands at 1 when a test begins.
    explicit Editor(const QString &path, const QByteArray &text)
        : path(path)
    {
        view->setText(QString::fromUtf8(text));
        save();
    }
    // Reads the text through view, so it must not run once view has been reset. The folder of path
    // has to exist, because QFile does not create folders.
    void save()
    {
        ++saves;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(view->text().toUtf8());
    }
    // The callbacks capture this, so the Editor must stay at its address and outlive every dialog
    // that may still call them.
    CheckedEditor target()
    {
        return CheckedEditor{view.get(), [this] { return path; }, [this] { save(); },
                             QPoint(10, 20)};
    }
    QString path;
    std::unique_ptr<QsciScintilla> view = std::make_unique<QsciScintilla>();
    int saves = 0;
};

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// visualItemRect answers in viewport coordinates, so the clicks go to the viewport and not to the
// list itself. The single click comes first, as in a real double click.
void doubleClickRow(QListWidget *list, int row)
{
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Matches the whole label and searches nested children too; gives nullptr when no button carries
// the text.
QPushButton *button(QDialog *dialog, const QString &text)
{
    for (QPushButton *candidate : dialog->findChildren<QPushButton *>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

// A missing label gives an empty string, so the comparison in the test fails instead of
// dereferencing null.
QString heading(QDialog *dialog)
{
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("widgetWhiteLabel"));
    return label ? label->text() : QString();
}

} // namespace

class CheckDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void styleRowsAndJump();
    void styleRefreshChecksItsOwnFile();
    void styleWithoutFileName();
    void deadCodeRowsAndJump();
    void deadCodeSyntaxError();
    void deadCodeRefresh();
    void closedEditorClosesWindow();

private:
    kelva::test::ProgramFolder m_folder{false};
};

// Runs before the other slots. The editors write straight into a and b, so both folders must be
// there first.
void CheckDialogsTest::initTestCase()
{
    qunsetenv("XDG_CONFIG_HOME");
    QDir().mkpath(m_folder.file(QStringLiteral("a")));
    QDir().mkpath(m_folder.file(QStringLiteral("b")));
}

void CheckDialogsTest::styleRowsAndJump()
{
    Editor editor(m_folder.file(QStringLiteral("a/stil.py")), fixture("style_findings.py"));
    const auto opened = PyCodeCheckerDialog::open(editor.target());
    QVERIFY(opened.ok());
    QPointer<PyCodeCheckerDialog> dialog = *opened;
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(),
             QStringLiteral("Kod Stili Kontrolü Yap (python yazım denetleyicisi kullanarak)"));
    QCOMPARE(heading(dialog), QStringLiteral("stil.py"));
    const QStringList texts = rows(dialog->listWidget());
    QCOMPARE(texts.size(), 6);
    QCOMPARE(texts.at(0),
             QStringLiteral("Satır: 2  Pozisyon: 7   E231 ':' işaretinden sonra boşluk olmalı"));
    QCOMPARE(texts.at(3),
             QStringLiteral("Satır: 4  Pozisyon: 7   E201 '(' işaretinden sonra fazladan boşluk"));

    doubleClickRow(dialog->listWidget(), 3);
    int fromLine, fromIndex, toLine, toIndex;
    editor.view->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    QCOMPARE(QList<int>({fromLine, fromIndex, toLine, toIndex}), QList<int>({3, 6, 3, 7}));

    button(dialog, QStringLiteral("Tamam"))->click();
    // Deletion needs the event loop, which QTRY_VERIFY keeps running until the pointer is null.
    QTRY_VERIFY(dialog.isNull());
}

// The window saves and checks its own editor's file by its full path, even when the
// working folder now belongs to another tab with a file of the same name.
void CheckDialogsTest::styleRefreshChecksItsOwnFile()
{
    Editor mine(m_folder.file(QStringLiteral("a/program.py")), fixture("style_findings.py"));
    Editor other(m_folder.file(QStringLiteral("b/program.py")), fixture("style_clean.py"));
    const auto opened = PyCodeCheckerDialog::open(mine.target());
    QVERIFY(opened.ok());
    QPointer<PyCodeCheckerDialog> dialog = *opened;
    QCOMPARE(dialog->listWidget()->count(), 6);

    // In folder b the bare name program.py means the clean file, which would give no rows. The new
    // text x=1 gives exactly one, so the list shows which file was read.
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_folder.file(QStringLiteral("b")));
    mine.view->setText(QStringLiteral("x=1\n"));
    const int saves = mine.saves;
    button(dialog, QStringLiteral("Kaydet + Güncelle"))->click();
    // The working folder is restored before the comparisons, because a failing QCOMPARE leaves the
    // function at once and later tests would inherit folder b.
    QDir::setCurrent(before);
    QCOMPARE(mine.saves, saves + 1);
    QCOMPARE(other.saves, 1);
    QCOMPARE(rows(dialog->listWidget()),
             QStringList{"Satır: 1  Pozisyon: 2   E225 Operatörün iki yanında boşluk olmalı"});
    dialog->close();
}

void CheckDialogsTest::styleWithoutFileName()
{
    Editor editor(m_folder.file(QStringLiteral("a/unnamed.py")), "x = 1\n");
    CheckedEditor target = editor.target();
    target.fileName = [] { return QString(); };
    const int windows = QApplication::topLevelWidgets().size();
    const auto opened = PyCodeCheckerDialog::open(target);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.failure().text, QStringLiteral("dosya adı olmadan kodu kontrol edemez!"));
    // Carries out pending deleteLater calls now, so that a window made and then discarded is not
    // counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

void CheckDialogsTest::deadCodeRowsAndJump()
{
    Editor editor(m_folder.file(QStringLiteral("a/olu.py")), fixture("dead_code.py"));
    const auto opened = FindDeadCodeDialog::open(editor.target());
    QVERIFY(opened.ok());
    QPointer<FindDeadCodeDialog> dialog = *opened;
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Gereksiz Kod Listesi"));
    QCOMPARE(heading(dialog), QStringLiteral("olu.py"));
    const QStringList texts = rows(dialog->listWidget());
    QCOMPARE(texts.size(), 15);
    QCOMPARE(texts.first(),
             QStringLiteral("Satır: 1\t->  Kullanılmayan içe aktarma 'os' (%90 olasılıkla)"));
    // The row is looked up by its full text, so the jump does not depend on its place in the list;
    // indexOf gives -1 when the wording differs, which the check below catches.
    const int row = texts.indexOf(
        QStringLiteral("Satır: 16\t->  Kullanılmayan fonksiyon 'my_function' (%60 olasılıkla)"));
    QVERIFY(row >= 0);

    // The name is found as written in the code, from its line on.
    doubleClickRow(dialog->listWidget(), row);
    QCOMPARE(editor.view->selectedText(), QStringLiteral("my_function"));
    int line, index;
    editor.view->getCursorPosition(&line, &index);
    QCOMPARE(line, 15);
    QVERIFY(dialog->listWidget()->selectedItems().isEmpty());
    dialog->close();
}

// A program vulture cannot read is not reported as free of dead code.
void CheckDialogsTest::deadCodeSyntaxError()
{
    Editor editor(m_folder.file(QStringLiteral("a/bozuk.py")), "x = 1\nif x\n    print(x)\n");
    const auto opened = FindDeadCodeDialog::open(editor.target());
    QVERIFY(opened.ok());
    QPointer<FindDeadCodeDialog> dialog = *opened;
    const QStringList texts = rows(dialog->listWidget());
    QCOMPARE(texts.size(), 1);
    QVERIFY2(
        texts.first().startsWith(QStringLiteral("Satır: 2\t->  Kod okunamadı, sözdizimi hatası: ")),
        qPrintable(texts.first()));
    doubleClickRow(dialog->listWidget(), 0);
    int line, index;
    editor.view->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    dialog->close();
}

void CheckDialogsTest::deadCodeRefresh()
{
    Editor editor(m_folder.file(QStringLiteral("a/yenile.py")), "import os\n");
    const auto opened = FindDeadCodeDialog::open(editor.target());
    QVERIFY(opened.ok());
    QPointer<FindDeadCodeDialog> dialog = *opened;
    QCOMPARE(dialog->listWidget()->count(), 1);
    editor.view->setText(QStringLiteral("import os\nprint(os)\n"));
    QPushButton *refresh = button(dialog, QStringLiteral("Kaydet + Güncelle"));
    QVERIFY(refresh && refresh->isVisible());
    refresh->click();
    // Once print(os) uses the import, the single finding is gone. The two saves are the one made
    // by the constructor and the one made by the button.
    QCOMPARE(dialog->listWidget()->count(), 0);
    QCOMPARE(editor.saves, 2);
    dialog->close();
}

// Closing the editor's tab while a window is open closes the window; nothing dangles.
void CheckDialogsTest::closedEditorClosesWindow()
{
    auto editor = std::make_unique<Editor>(m_folder.file(QStringLiteral("a/kapan.py")),
                                           fixture("style_findings.py"));
    QPointer<PyCodeCheckerDialog> style = PyCodeCheckerDialog::open(editor->target()).value();
    QPointer<FindDeadCodeDialog> dead = FindDeadCodeDialog::open(editor->target()).value();
    // Destroys the view alone; the Editor and the callbacks that point to it live on to the end of
    // the test.
    editor->view.reset();
    // No event loop has run since the reset, so the window must already be hidden while its object
    // still exists. The calls below reach it in this state, between closing and deletion, and must
    // not touch the destroyed view.
    QVERIFY(style && !style->isVisible());
    style->gotoPos();
    style->update();
    dead->gotoPos();
    QTRY_VERIFY(style.isNull() && dead.isNull());
}

QTEST_MAIN(CheckDialogsTest)
#include "tst_checkdialogs.moc"
