#include "mainwindow/guardedapplication.h"

#include "core/report.h"
#include "widgets/messagebox.h"

#include <QTimer>

#include <exception>

namespace kelva::mainwindow {

GuardedApplication::GuardedApplication(int &argc, char **argv, const config::Settings &settings)
    : QApplication(argc, argv),
      m_settings(settings)
{}

QString GuardedApplication::failureNotice()
{
    return QStringLiteral("Beklenmeyen bir hata oldu; ayrıntısı Log/kelva.log dosyasında.");
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        core::reportFailure(lcKelva, QStringLiteral("error in event handler: ")
                                         + QString::fromUtf8(e.what()));
    } catch (...) {
        core::reportFailure(lcKelva, QStringLiteral("error in event handler"));
    }
    tellLearnerOnce();
    return false;
}

void GuardedApplication::tellLearnerOnce()
{
    if (m_told)
        return;
    m_told = true;
    // Shown from the event loop, not from inside the delivery that failed: the box runs
    // a loop of its own, and the failing receiver may be half gone.
    QTimer::singleShot(0, this, [this] {
        core::guarded(core::windowGuard, "failure notice", [this] {
            widgets::CustomizeMessageBox_Ok(m_settings, failureNotice(),
                                            QStringLiteral("critical"));
        });
    });
}

} // namespace kelva::mainwindow
