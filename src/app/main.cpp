// Kelva's start-up: settings and detection, Qt's scaling variables, the chat assistant's
// tables, the application with Qt's own translations and its style sheet, the splash,
// the hidden main window, the start page and the event loop.

#include "chatbot/startup.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "config/startup.h"
#include "core/ownenvironment.h"
#include "core/report.h"
#include "mainwindow/guardedapplication.h"
#include "mainwindow/mainwindow.h"
#include "packages/importcheck.h"
#include "startpage/startpage.h"
#include "widgets/deleteoncedone.h"
#include "widgets/qttranslations.h"
#include "widgets/screenfit.h"
#include "widgets/splashscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

void suppress_qt_warnings()
{
    kelva::core::setOwnVariable("QT_DEVICE_PIXEL_RATIO", "0");
    kelva::core::setOwnVariable("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    kelva::core::setOwnVariable("QT_SCREEN_SCALE_FACTORS", "1");
    kelva::core::setOwnVariable("QT_SCALE_FACTOR", "1");
}

QString readStyleSheet()
{
    QFile file(kelva::config::Configuration::getHomeDir() + QStringLiteral("qssfiles/style.qss"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()).toStdString());
    return QString::fromLocal8Bit(file.readAll());
}

// Whether a window could be seen: a screen is there, and the platform is not one that
// draws nowhere.
bool canShowWindows()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A start that cannot go on is told in a window too: a learner who starts Kelva from the
// desktop's menu never sees the terminal. The box is Qt's plain one, since the styled
// boxes read the very settings that may be the trouble.
int failStart(int &argc, char **argv, const QString &message)
{
    std::fprintf(stderr, "Kelva başlatılamadı: %s\n", message.toLocal8Bit().constData());
    if (canShowWindows()) {
        std::unique_ptr<QApplication> own;
        if (!QApplication::instance())
            own = std::make_unique<QApplication>(argc, argv);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Kelva"),
                        QStringLiteral("Kelva başlatılamadı.\n\n") + message, QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
        box.exec();
    }
    return 1;
}

int start(int &argc, char **argv)
{
    // Taken before the main window makes the user's home folder the working folder, so a
    // relative path given on the command line is found where it was typed.
    const QString launchDir = QDir::currentPath();

    const kelva::config::StartupOutcome prepared = kelva::config::prepareAtStartup();
    for (const QString &failure : prepared.failures)
        kelva::core::reportFailure(lcKelva, failure);
    if (!prepared.problem.isEmpty())
        return failStart(argc, argv, prepared.problem);
    suppress_qt_warnings();
    // The chat assistant's tables, read once; a knowledge base that cannot be read is
    // reported and leaves the assistant without answers, and start-up goes on.
    for (const QString &failure : kelva::chatbot::loadChatbotCaches())
        kelva::core::reportFailure(lcChat, failure);

    // Help pages and the exam use web views; they share one GL context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Every window of the X platform would otherwise choose a GL visual when it is made,
    // which loads the GL driver (Mesa's software renderer with its compiler: some 50 MiB)
    // into a run that never draws with it. Windows are painted without GL, and web views
    // are composed by Qt Quick's software renderer. Settings made outside take precedence.
    // These, like the scaling variables above, are Kelva's own: the learner's programs get
    // the environment as Kelva was started.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        kelva::core::setOwnVariable("QT_XCB_GL_INTEGRATION", "none");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        kelva::core::setOwnVariable("QT_QUICK_BACKEND", "software");
    // The web engine's sandbox cannot run as root (school images and CI run so).
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        kelva::core::setOwnVariable("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // The program's settings, read once here and handed to every part: to the application
    // for its failure notice, to the rest through the window.
    kelva::config::Settings settings;
    kelva::mainwindow::GuardedApplication app(argc, argv, settings);
    // Qt's own texts (dialogs, buttons, context menus) in Turkish whatever the system's
    // language, like the rest of the program; without the file they stay in English.
    kelva::widgets::installQtTranslations(app);
    kelva::widgets::keepWindowsOnScreen(app);
    // The appJar import check runs while the windows are built; the start page collects it.
    kelva::packages::ImportCheck::beginEarly(settings.text(kelva::config::keys::selectedPythonExe));
    app.setStyleSheet(readStyleSheet());

    kelva::widgets::DeleteOnceDone deleteOnceDone;
    const QPointer<kelva::widgets::UcSplashScreen> splashscreen =
        new kelva::widgets::UcSplashScreen;
    splashscreen->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    deleteOnceDone.watch(splashscreen);
    splashscreen->show();
    QTimer::singleShot(2000, splashscreen, &kelva::widgets::UcSplashScreen::closeScreen);

    kelva::mainwindow::MainWindow main(settings);
    if (prepared.repaired)
        main.statusBar()->showMessage(
            QStringLiteral("Ayar dosyası bozuk ya da eksikti; onarıldı. Okunabilen ayarlarınız "
                           "korundu."));

    const QPointer<kelva::startpage::StartPage> startPage = new kelva::startpage::StartPage(
        &main.startPageHost(), QCoreApplication::arguments(), launchDir);
    // A file named on the command line is handed over before the constructor returns.
    if (startPage->isBuilt() && startPage->isHidden())
        deleteOnceDone.drop(startPage);
    else
        deleteOnceDone.watch(startPage);
    const int status = app.exec();
    delete startPage;
    delete splashscreen;
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return start(argc, argv);
    } catch (const std::exception &e) {
        return failStart(argc, argv,
                         QStringLiteral("Beklenmeyen bir hata oluştu. Kelva'yı yeniden kurmayı "
                                        "deneyin ya da öğretmeninize şu ayrıntıyı iletin:\n")
                             + QString::fromLocal8Bit(e.what()));
    }
}
