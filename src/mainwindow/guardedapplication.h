#pragma once

#include <QApplication>

namespace kelva::mainwindow {

// The application object of Kelva: no exception leaves Qt's event delivery. A failure
// that a handler did not catch itself is printed as one line and the event counts as not
// handled; the program goes on.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace kelva::mainwindow
