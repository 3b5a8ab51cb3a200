// The program on the screen most school laptops have, 1366x768, set up as the program
// sets itself up (Qt's Turkish texts, the style sheet, every window kept on its screen):
// no window and no status-bar text stands outside the screen, and no text is wider or
// higher than the box that shows it. Each window's picture goes to the screenshot folder.

#include "checks/finddeadcodedialog.h"
#include "checks/pycodecheckerdialog.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "editor/codeeditor.h"
#include "exam/examwindow.h"
#include "files/findreplacedialog.h"
#include "mainwindow/codeview.h"
#include "mainwindow/examlist.h"
#include "mainwindow/tabmenu.h"
#include "mainwindow/tabwidget.h"
#include "portal/logindialog.h"
#include "portal/loginwindow.h"
#include "portal/portalsession.h"
#include "portal/portaltest.h"
#include "portal/registerdialog.h"
#include "portal/uploaddialog.h"
#include "settings/settingsdialog.h"
#include "support/modalanswer.h"
#include "support/painted.h"
#include "widgets/dialog.h"
#include "widgets/qttranslations.h"
#include "widgets/screenfit.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextDocument>
#include <QtTest>

using namespace kelva;

namespace {

// Ties the token, the user and the exam list together in the portal's data.
const QString Learner = QStringLiteral("ogrenci@okul.example");

// Local time, shifted by the given seconds: at 14:00:00, -3600 gives 13:00:00 of the same day.
// Dates made this way keep an exam open whenever the test runs.
QString moment(qint64 offsetSeconds)
{
    return QDateTime::currentDateTime()
        .addSecs(offsetSeconds)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The three values go in by one arg call, so a "%1" inside an object name or title is not replaced
// in turn.
QString describe(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\" in %3")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->window()->windowTitle());
}

// What a label's text needs: its widest line and its lines' height for plain text that
// is not wrapped (an elided label shows its elided text), else what the label asks for.
QSize textNeed(const QLabel *label)
{
    // An AutoText label decides by its content, so the same guess is made here: "<b>x</b>" counts
    // as rich, "x < y" as plain.
    const bool rich =
        label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    // A wrapped text grows downwards, so its height is asked for at the width the label really
    // has.
    if (label->wordWrap())
        return {label->minimumSizeHint().width(), label->heightForWidth(label->width())};
    if (rich)
        return label->sizeHint();
    // Measured as the label lays its lines out.
    const QSize text = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, 100000, 100000),
                                         Qt::TextExpandTabs | label->alignment(), label->text())
                           .size();
    // What the frame and margin take from the text. A label 200 wide with a contents rectangle of
    // 196 and a margin of 3 needs 4 + 6 = 10 pixels more than its text.
    const int frameWide = label->width() - label->contentsRect().width() + 2 * label->margin();
    const int frameHigh = label->height() - label->contentsRect().height() + 2 * label->margin();
    // Qt's own measure where it asks for less (it may ask for more: a label that elides
    // asks for its whole text).
    return QSize(text.width() + frameWide, text.height() + frameHigh).boundedTo(label->sizeHint());
}

// The texts of `top` that their box cuts: a label, button, read-only line or list row
// whose text needs more room than it has, or that the widgets around it cut off. A row
// or a label may elide its text when its tooltip holds the whole.
QStringList cutTexts(QWidget *top)
{
    QStringList cut;
    // Reports a box that is too small first, then one that is large enough but covered by its
    // parents' edges. A text needing 120 in a box 100 wide gives the first message; in a box 150
    // wide of which 90 show, the second.
    const auto check = [&](QWidget *w, const QString &text, QSize need) {
        if (!w->isVisibleTo(top) || text.isEmpty())
            return;
        // The visible region leaves out what the parents clip, which the widget's own size does
        // not tell.
        const QRect seen = w->visibleRegion().boundingRect();
        if (seen.isEmpty())
            return; // scrolled away, or in a panel folded to nothing
        // A pixel or two of height is the font's rounding, not a cut line.
        if (need.width() > w->width() || need.height() > w->height() + 2)
            cut << QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                       .arg(describe(w), text.left(60))
                       .arg(need.width())
                       .arg(need.height())
                       .arg(w->width())
                       .arg(w->height());
        else if (seen.width() < need.width())
            cut << QStringLiteral("%1: \"%2\" needs %3 wide, %4 of it shown")
                       .arg(describe(w), text.left(60))
                       .arg(need.width())
                       .arg(seen.width());
    };
    for (QLabel *label : top->findChildren<QLabel *>())
        check(label, label->text(), textNeed(label));
    // The width comes from the size hint, which counts icon and padding, but the height is only
    // the font's: a button may be squeezed as long as its line of text fits.
    for (QAbstractButton *button : top->findChildren<QAbstractButton *>())
        check(button, button->text(),
              QSize(button->sizeHint().width(), button->fontMetrics().height()));
    // An editable line scrolls with its cursor, so only read-only ones have to show everything. A
    // text 200 pixels long is taken to need 206.
    for (QLineEdit *line : top->findChildren<QLineEdit *>())
        if (line->isReadOnly())
            check(line, line->text(),
                  {line->fontMetrics().horizontalAdvance(line->text()) + 6,
                   line->fontMetrics().height()});
    for (QListWidget *list : top->findChildren<QListWidget *>()) {
        if (!list->isVisibleTo(top))
            continue;
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem *item = list->item(row);
            // A row drawn by its own widget is left out here: that widget is a child of the list,
            // so its labels and buttons went through the loops above.
            if (list->itemWidget(const_cast<QListWidgetItem *>(item)) || item->text().isEmpty())
                continue;
            // An item's font may set only some properties, such as bold; the rest is taken from
            // the list's font before measuring.
            const int need =
                QFontMetrics(item->font().resolve(list->font())).horizontalAdvance(item->text())
                + 6;
            if (need > list->viewport()->width() && !item->toolTip().contains(item->text()))
                cut << QStringLiteral("row %1 of %2: \"%3\" needs %4 wide, has %5")
                           .arg(row)
                           .arg(describe(list), item->text().left(60))
                           .arg(need)
                           .arg(list->viewport()->width());
        }
    }
    return cut;
}

// Whether the window, with its frame, lies on the screen's available area.
QString offScreen(QWidget *window)
{
    // The available area excludes panels and docks. A frame 400 wide at x = 1000 ends at 1399,
    // past the last column, 1365, of a screen 1366 wide, and is reported; an empty string means
    // that the window fits.
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (screen.contains(frame))
        return {};
    return QStringLiteral("%1 at %2,%3 %4x%5 is not inside the screen %6x%7")
        .arg(window->windowTitle())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(screen.width())
        .arg(screen.height());
}

// Grabs the screen itself at the frame's place, so the picture includes the title bar and anything
// lying over the window. The window therefore has to be painted first. A picture of the same name
// is replaced.
void shoot(QWidget *window, const QString &name)
{
    QDir().mkpath(QStringLiteral(KELVA_SCREENSHOT_DIR));
    const QRect frame = window->frameGeometry();
    window->screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(QStringLiteral(KELVA_SCREENSHOT_DIR "/small-%1.png").arg(name));
}

// Shows nothing new: checks a window that is already shown.
#define CHECK_WINDOW(window, name)                                                                 \
    do {                                                                                           \
        QVERIFY(test::painted(window));                                                            \
        shoot(window, name);                                                                       \
        const QString out = offScreen(window);                                                     \
        QVERIFY2(out.isEmpty(), qPrintable(out));                                                  \
        const QStringList cut = cutTexts(window);                                                  \
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));                          \
    } while (false)

} // namespace

// The tests run in the order declared and share one main window, so the files opened and the page
// chosen in one are still there in the next.
class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindow();
    void checkWindows();
    void settings();
    void fontChooser();
    void signIn();
    void otherDialogs();
    void examListAndWindow();

private:
    // Held by pointer so that it is built in initTestCase, after the screen size has been checked,
    // instead of with the test object.
    std::unique_ptr<test::WindowFixture> m_fx;
};

void TestSmallScreen::initTestCase()
{
    // The measurements mean something only at this size. A failure here keeps QtTest from running
    // the other tests.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(screen, QSize(1366, 768));
    m_fx = std::make_unique<test::WindowFixture>();
    // The folder is joined without a separator, so it has to end in one.
    QFile style(config::Configuration::getHomeDir() + QStringLiteral("qssfiles/style.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
}

void TestSmallScreen::mainWindow()
{
    auto &w = m_fx->window();
    // The pictures are taken from the screen, so the window has to be exposed before anything is
    // measured.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.command("newAction")->trigger();
    // The longest message the status bar shows often: a saved file's whole path.
    auto *status = test::namedChild<QStatusBar>(w, "mainStatusBar");
    status->showMessage(m_fx->folder.home()
                        + QStringLiteral("/Belgeler/KelvaKutu/döngüler_ödevi.py kaydedildi"));
    QVERIFY(test::painted(&w));
    // The bar's rectangle is moved to screen coordinates to be compared with the screen: one
    // starting at y = 750 and 24 high would end below a screen of 768.
    const QRect bar(status->mapToGlobal(QPoint(0, 0)), status->size());
    QVERIFY2(w.screen()->availableGeometry().contains(bar), "the status bar is below the screen");
    auto *pages = test::namedChild<QTabWidget>(w, "KelvaTabs");
    // Texts on a page that is not current count as hidden and would be passed over, so each page
    // is brought forward and checked in turn.
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        CHECK_WINDOW(&w, QStringLiteral("main-%1").arg(page));
    }
    pages->setCurrentIndex(0);
}

void TestSmallScreen::checkWindows()
{
    auto &w = m_fx->window();
    const QString path = m_fx->folder.home() + QStringLiteral("/stil_ve_olu_kod.py");
    QFile program(path);
    QVERIFY(program.open(QIODevice::WriteOnly));
    // Gives both checks something to list: unused imports and an unused variable for one, missing
    // and surplus blanks for the other.
    program.write("import os\nimport sys\ndef hesapla( a,b ):\n    sonuc=a+b\n    return a*b\n"
                  "class Araba:\n    renk = 'kırmızı'\nif True:\n    x = 1\n"
                  "print (hesapla(1,2))  \n");
    program.close();
    QVERIFY(w.openFile(path));
    // Filled by hand, so the dialogs open without going through the outline. Saving does nothing
    // because the file on disk already holds the text.
    checks::CheckedEditor target;
    target.editor = test::currentEditor(w);
    target.fileName = [path] { return path; };
    target.save = [] {};
    target.outlinePosition = test::notebook(w)->codeView->pos();

    const auto style = checks::PyCodeCheckerDialog::open(target);
    QVERIFY(style.ok());
    // A QPointer, since the dialog may be deleted once it is closed. The result is dereferenced
    // only after ok() has been checked.
    QPointer<checks::PyCodeCheckerDialog> styleWindow = *style;
    CHECK_WINDOW(styleWindow.data(), QStringLiteral("style-check"));
    styleWindow->close();

    const auto dead = checks::FindDeadCodeDialog::open(target);
    QVERIFY(dead.ok());
    QPointer<checks::FindDeadCodeDialog> deadWindow = *dead;
    CHECK_WINDOW(deadWindow.data(), QStringLiteral("dead-code"));
    deadWindow->close();
}

void TestSmallScreen::settings()
{
    auto &w = m_fx->window();
    settings::SettingsDialog dialog(&w, nullptr, w.settings());
    dialog.show();
    CHECK_WINDOW(&dialog, QStringLiteral("settings"));
}

// Qt's font chooser, as the settings open it: its texts and the fonts' style names in
// Turkish, and a style chosen by its Turkish name is the font's own style.
void TestSmallScreen::fontChooser()
{
    // The modal's findings are collected in these variables and verified after it has closed: a
    // failing QVERIFY inside the lambda would leave only the lambda, and the chooser would stay
    // open.
    QStringList english;
    bool shown = false;
    QString out;
    QStringList cut;
    // Has to be set before chooseFont, which does not return until the chooser is closed.
    widgets::testing::onNextModal([&](QWidget *chooser) {
        shown = test::painted(chooser);
        shoot(chooser, QStringLiteral("font-chooser"));
        out = offScreen(chooser);
        cut = cutTexts(chooser);
        // Qt's English words for the chooser's parts.
        static const QRegularExpression qtEnglish(
            QStringLiteral("\\b(Style|Size|Effects|Strikeout|Underline|Sample|Writing|System|"
                           "OK|Cancel|Bold|Oblique|Italic|Regular|Book)\\b"));
        // Mnemonic marks are removed first, because "Si&ze" would otherwise not match the word
        // "Size".
        const auto look = [&](const QString &text) {
            const QString plain = QString(text).remove(QLatin1Char('&'));
            if (plain.contains(qtEnglish))
                english << plain;
        };
        for (QLabel *label : chooser->findChildren<QLabel *>())
            look(label->text());
        for (QAbstractButton *button : chooser->findChildren<QAbstractButton *>())
            look(button->text());
        for (QGroupBox *group : chooser->findChildren<QGroupBox *>())
            look(group->title());
        look(chooser->windowTitle());
        // The styles are the second list in the chooser. With fewer lists, value(1) is null and
        // the loop below does not run.
        const auto lists = chooser->findChildren<QListView *>();
        QListView *styles = lists.value(1);
        for (int row = 0; styles && row < styles->model()->rowCount(); ++row) {
            const QModelIndex index = styles->model()->index(row, 0);
            // The model keeps the font's own style names and the delegate turns them into what is
            // shown. So the displayed text is searched for English words, while the style to pick
            // is found by the model's "Bold Oblique".
            look(static_cast<QStyledItemDelegate *>(styles->itemDelegate())
                     ->displayText(index.data(), QLocale()));
            if (index.data().toString() == QLatin1String("Bold Oblique"))
                styles->setCurrentIndex(index);
        }
        // Read after the style has been picked, so a box that shows the choice is examined with
        // the new one.
        for (QLineEdit *line : chooser->findChildren<QLineEdit *>())
            if (line->isReadOnly())
                look(line->text());
        // Ends the modal loop. Rejecting instead would make chooseFont fail.
        static_cast<QDialog *>(chooser)->accept();
    });
    QFont chosen;
    widgets::fontDialog carrier;
    QVERIFY(widgets::chooseFont(QFont(QStringLiteral("DejaVu Sans"), 12),
                                QFontDialog::ProportionalFonts, QStringLiteral("Font Ayarları"),
                                &carrier, &chosen));
    // Stays false when the chooser never came up or was not painted; the empty lists below would
    // then prove nothing.
    QVERIFY(shown);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(", "))));
    QCOMPARE(chosen.styleName(), QStringLiteral("Bold Oblique"));
}

void TestSmallScreen::signIn()
{
    test::Host host;
    // One class serves both forms, so each is built and checked on its own and destroyed before
    // the next.
    for (const bool reset : {false, true}) {
        portal::Login login(&host, QStringLiteral("http://127.0.0.1:9"), reset);
        login.show();
        CHECK_WINDOW(&login, reset ? QStringLiteral("password-reset") : QStringLiteral("sign-in"));
    }
    portal::Register form(host.settings(), QStringLiteral("http://127.0.0.1:9"), nullptr, QFont());
    form.show();
    CHECK_WINDOW(&form, QStringLiteral("sign-up"));
    // The pop-up under the header's user picture that leads to them.
    auto &w = m_fx->window();
    // Declared before the pop-up, which is given its address, so that it is destroyed after it.
    // The fixed size gives the pop-up an icon to stand under although the label itself is not
    // shown.
    QLabel icon;
    icon.setFixedSize(55, 55);
    portal::LoginWindow popup(&host, &icon, QStringLiteral("http://127.0.0.1:9"));
    popup.showUnder(&w, &icon);
    CHECK_WINDOW(&popup, QStringLiteral("sign-in-popup"));
    popup.hide();
}

// Two more dialogs the learner meets often: find and replace, and the cloud's upload.
void TestSmallScreen::otherDialogs()
{
    auto &w = m_fx->window();
    // The dialogs are given the editor's font from the settings, so their texts are measured with
    // that font and not Qt's default.
    const QFont font(w.settings().text(config::keys::editorFont),
                     w.settings().number(config::keys::editorFontSize));
    // Works on the editor that is current in the shared window by now, which the earlier tests
    // have opened.
    files::FindReplaceDialog find(w.settings(), &w, test::currentEditor(w), test::notebook(w),
                                  font);
    find.show();
    CHECK_WINDOW(&find, QStringLiteral("find-replace"));
    find.close();
    portal::fileUploadWindow upload(w.settings(), test::currentEditor(w), QStringLiteral("t"),
                                    std::nullopt, true, QStringLiteral("http://127.0.0.1:9"),
                                    nullptr, font);
    upload.show();
    CHECK_WINDOW(&upload, QStringLiteral("upload"));
    upload.close();
}

void TestSmallScreen::examListAndWindow()
{
    test::PortalService portal;
    // Began an hour ago and is due in an hour, so it is under way during the test. The long name
    // with Turkish letters puts the row's width to the test.
    const QJsonObject exam{{"exam_id", 7},
                           {"exam_name", "Döngüler ve Koşullar: Dönem Sonu Uygulama Sınavı"},
                           {"exam_time", 40},
                           {"start_date", moment(-3600)},
                           {"due_date", moment(3600)},
                           {"question", QJsonObject{{"id", 11},
                                                    {"question", "<p><b>Topla</b> iki sayıyı</p>"},
                                                    {"medias", QJsonArray{}}}}};
    const QJsonObject second{{"exam_id", 8},
                             {"exam_name", "Fonksiyonlar"},
                             {"exam_time", 120},
                             {"start_date", moment(-60)},
                             {"due_date", moment(2 * 86400)}};
    // The three parts have to agree: "tok" leads to the learner, who has to be among the users,
    // and whose exams are kept under the same name.
    portal.setup({{"tokens", QJsonObject{{"tok", Learner}}},
                  {"users", QJsonObject{{Learner, QJsonObject{{"password", "x"}}}}},
                  {"exams", QJsonObject{{Learner, QJsonArray{exam, second}}}}});
    m_fx->set("ServerAddress", "server_address", portal.address());
    m_fx->set("ExamLogging", "examLogging", "True");
    auto &w = m_fx->window();
    // The window was built before the address was changed, so its settings are read again before
    // the session gets its token and asks for exams.
    w.settings().reload();
    w.portalSession().setToken(QStringLiteral("tok"));
    w.examList().setExamImage();
    // The exams arrive through the event loop, so the list is opened only when both are there.
    QTRY_COMPARE(w.portalSession().examList().size(), 2);

    // The list is modal: looked at while it is open, then closed.
    bool checked = false;
    // Filled while the list is open and verified after showExamList has returned, as with the font
    // chooser.
    QString out;
    QStringList cut;
    widgets::testing::onNextModal([&](QWidget *popup) {
        checked = test::painted(popup);
        shoot(popup, QStringLiteral("exam-list"));
        out = offScreen(popup);
        cut = cutTexts(popup);
        popup->close();
    });
    w.examList().showExamList();
    QVERIFY(checked);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    // The list shown above is closed by now, so a plain one is filled with the same exams to have
    // an item to click.
    QListWidget list;
    w.examList().loadExams(list);
    QCOMPARE(list.count(), 2);
    w.examList().onClickExamItem(list.item(0));
    // The exam window belongs to the exam list; the QPointer only watches it and turns null if it
    // is deleted.
    QPointer<exam::ExamWindow> window = w.examList().examWindow();
    QVERIFY(window);
    CHECK_WINDOW(window.data(), QStringLiteral("exam"));
    window->close();
}

// Written out instead of QTEST_MAIN because some steps have a fixed place. The OpenGL attribute
// has to be set before the application object exists, and the environment variable before the web
// engine starts. The translations and the screen keeper follow the application object but come
// before the first window, so that they apply to every window made here. The number of failed
// tests becomes the exit code.
int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    // As the program starts.
    widgets::installQtTranslations(app);
    widgets::keepWindowsOnScreen(app);
    TestSmallScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen_display.moc"
