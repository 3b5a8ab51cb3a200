/*
 * Shows the settings, help and about dialogs on a screen with the program's style sheet applied,
 * checks where they and their contents end up, and saves a screenshot of each. init() sets up the
 * folder, settings, opener window and application style sheet; the two viewer tests also load a
 * small local page through loadedView() and hand the view to the dialog. Expected positions are
 * computed from the live screen size, so they do not depend on one resolution.
 */
#include "config/configuration.h"
#include "settings/gpldialog.h"
#include "settings/helpdialog.h"
#include "settings/settingsdialog.h"
#include "settingstest.h"
#include "support/fixturesettings.h"
#include "support/painted.h"
#include "webview/webview.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace kelva::settings;
using namespace kelva::test;

namespace {

QString readStyleSheet()
{
    // The path is joined without a separator, so getHomeDir() has to end in one.
    QFile file(kelva::config::Configuration::getHomeDir() + "qssfiles/style.qss");
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Window id 0 grabs the screen itself, so the picture holds what is really displayed there,
// including anything lying over the widget. x() and y() are screen positions only for a top-level
// widget, so pass no child widgets.
QImage shotOf(QWidget *w, const QString &name)
{
    const QImage shot =
        w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height()).toImage();
    QDir().mkpath(KELVA_SCREENSHOT_DIR);
    shot.save(QStringLiteral(KELVA_SCREENSHOT_DIR "/%1.png").arg(name));
    return shot;
}

// A page view loaded with a small local page, waited for.
kelva::webview::WebView *loadedView(const QString &file, const QByteArray &html)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(html);
    f.close();
    // The view starts without a parent, so the caller has to hand it to an owner;
    // helpViewerShowsItsPage() checks that the dialog becomes its parent.
    auto *view = new kelva::webview::WebView;
    // The spy has to exist before load(), or an early loadFinished would be missed.
    QSignalSpy loaded(view, &kelva::webview::WebView::loadFinished);
    view->load(QUrl::fromLocalFile(file));
    // The signal's argument is read only if wait() succeeded, as the spy may be empty after the 20
    // s timeout. A failed load only warns, and the view is still returned.
    if (!loaded.wait(20000) || !loaded.first().first().toBool())
        qWarning("the page did not load");
    return view;
}

} // namespace

class TestViewersDisplay : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<kelva::test::FixtureSettings> m_settings;
    std::unique_ptr<QWidget> m_window;

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_settings = std::make_unique<kelva::test::FixtureSettings>();
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(100, 100, 400, 300);
        // The style sheet belongs to the application and outlives the dialogs, so cleanup() has to
        // clear it.
        qApp->setStyleSheet(readStyleSheet());
    }
    void cleanup()
    {
        qApp->setStyleSheet({});
        m_window.reset();
        m_settings.reset();
        m_folder.reset();
    }

    // Every row of the form lies inside the fixed window, the interpreter list included.
    void settingsFormFitsOnScreen_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("automatic") << "True";
        QTest::newRow("by hand") << "False";
    }
    void settingsFormFitsOnScreen()
    {
        QFETCH(QString, mode);
        // Stored before the dialog is built. Both interpreter lists hold two entries separated by
        // semicolons.
        store("System", "automatic_selection", mode);
        store("System", "installed_pythons_exes", "/usr/bin/python3;/usr/bin/python3.9");
        store("System", "installed_pythons_versions", "3.11.2;3.9.2");
        SettingsDialog dialog(m_window.get(), nullptr, *m_settings);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize screen = dialog.screen()->geometry().size();
        // Retried because the window may reach its place only after it is exposed. The width is
        // the live one, the height a fixed 420: on a 1080 pixel high screen the top must be at
        // 330.
        QTRY_COMPARE(dialog.geometry().topLeft(),
                     QPoint((screen.width() - dialog.width()) / 2, (screen.height() - 420) / 2));
        shotOf(&dialog, mode == "True" ? "settings-automatic" : "settings-by-hand");

        QWidget *panel = dialog.findChild<QWidget *>("settingsTab");
        QVERIFY(panel);
        for (QLabel *label : panel->findChildren<QLabel *>()) {
            QVERIFY2(panel->rect().contains(label->geometry()), qPrintable(label->text()));
        }
        // Widgets hidden in the current mode are skipped here, while the label loop above takes
        // hidden labels too.
        for (QWidget *w : panel->findChildren<QWidget *>())
            if (w->isVisibleTo(panel))
                QVERIFY2(panel->rect().contains(w->geometry()),
                         qPrintable(w->metaObject()->className()));
        QCOMPARE(dialog.comboPythonVersionList->isVisible(), mode == "False");
    }

    void helpViewerShowsItsPage()
    {
        kelva::webview::WebView *view =
            loadedView(m_folder->file("index.html"),
                       "<html><body><h1>Kelva Kılavuzu</h1><p>Yardım sayfası</p></body></html>");
        HelpDialog viewer(m_window.get(), view);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCOMPARE(view->parentWidget(), &viewer);
        // The layout may settle after exposure, hence the retry. The limits leave some room for
        // margins inside the 1200 x 700 window.
        QTRY_VERIFY(view->width() > 1100 && view->height() > 600);
        const QSize screen = viewer.screen()->geometry().size();
        QCOMPARE(viewer.pos(), QPoint((screen.width() - 1200) / 2, (screen.height() - 700) / 2));
        shotOf(&viewer, "help-viewer");
    }

    void aboutViewerClosesOnKapat()
    {
        kelva::webview::WebView *view = loadedView(
            m_folder->file("license.html"), "<html><body><h2>Lisans</h2><p>GPL</p></body></html>");
        GPLDialog viewer(m_window.get(), view, *m_settings);
        QPushButton *close = viewer.findChild<QPushButton *>("closeButton");
        QRect buttonArea;
        // Runs inside exec(). A failing QVERIFY returns from the lambda only, so the press is then
        // not sent and the 15 s timer below ends the dialog.
        QTimer::singleShot(0, &viewer, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            QVERIFY(kelva::test::showsContent(view));
            shotOf(&viewer, "about-viewer");
            // Kept for the checks after exec(), and mapped because a widget's own position is
            // relative to its direct parent.
            buttonArea = QRect(close->mapTo(&viewer, QPoint(0, 0)), close->size());
            QTest::mousePress(close, Qt::LeftButton);
        });
        QTimer::singleShot(15000, &viewer, [&] { viewer.reject(); });
        viewer.exec();
        QVERIFY(!viewer.isVisible());
        // The fixed-width button stands at the right-hand end of its row, under the page.
        QVERIFY2(buttonArea.right() > viewer.width() - 30,
                 qPrintable(QString::number(buttonArea.right())));
        QVERIFY(buttonArea.top() > view->geometry().bottom());
        QCOMPARE(buttonArea.size(), QSize(100, 41));
    }
};

QTEST_MAIN(TestViewersDisplay)
#include "tst_viewers_display.moc"
