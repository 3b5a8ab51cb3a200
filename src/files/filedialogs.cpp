/*
 * Asks for file names through Qt's dialogs, or through a stored answer function when a test has
 * set one. The answer function and the last start path are shared state behind two accessors,
 * which the dialog functions and the testing functions both use.
 */
#include "files/filedialogs.h"

#include <QFileDialog>

namespace kelva::files {

namespace {
std::function<QStringList()> &answerSeam()
{
    // Created at the first call, so it does not depend on the order in which static objects are
    // initialised.
    static std::function<QStringList()> answer;
    return answer;
}

QString &lastStart()
{
    static QString start;
    return start;
}

const QString PythonFilter = QStringLiteral("Python programları (*.py)");
} // namespace

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &start)
{
    lastStart() = start;
    if (answerSeam()) {
        const QStringList a = answerSeam()();
        // An empty list becomes an empty string, which is also what Qt returns for a cancelled
        // dialog; further entries are ignored.
        return a.isEmpty() ? QString() : a.first();
    }
    return QFileDialog::getSaveFileName(parent, caption, start, PythonFilter);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &start)
{
    lastStart() = start;
    if (answerSeam()) {
        const QStringList a = answerSeam()();
        return a.isEmpty() ? QString() : a.first();
    }
    return QFileDialog::getOpenFileName(parent, caption, start, PythonFilter);
}

QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &start)
{
    lastStart() = start;
    if (answerSeam())
        return answerSeam()();
    return QFileDialog::getOpenFileNames(parent, caption, start, PythonFilter);
}

QString testing::lastDialogStart()
{
    return lastStart();
}

void testing::setFileDialogAnswer(std::function<QStringList()> answer)
{
    answerSeam() = std::move(answer);
}

} // namespace kelva::files
