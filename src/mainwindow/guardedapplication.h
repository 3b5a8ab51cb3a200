#pragma once

#include <QApplication>

namespace kelva::config {
class Settings;
}

namespace kelva::mainwindow {

// The application object of Kelva: no exception leaves Qt's event delivery. A failure
// that a handler did not catch itself is reported as one line and the event counts as not
// handled; the program goes on. The first such failure of a session also tells the
// learner, in one Turkish sentence, that something went wrong and where its details are;
// later ones are only reported. The notice is a styled box in the font of `settings`, which
// outlive the application object.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv, const config::Settings &settings);

    bool notify(QObject *receiver, QEvent *event) override;

    // What the learner reads after the first failure caught here.
    static QString failureNotice();

private:
    void tellLearnerOnce();

    const config::Settings &m_settings;
    bool m_told = false;
};

} // namespace kelva::mainwindow
