#include "files/filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QProcess>

namespace kelva::files {

namespace {
std::function<QStringList()> &answerSeam()
{
    static std::function<QStringList()> answer;
    return answer;
}

const QString PythonFilter = QStringLiteral("Python scripts (*.py)");

QString documentsFolder()
{
    QProcess proc;
    proc.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DOCUMENTS")});
    if (proc.waitForFinished(3000) && proc.exitStatus() == QProcess::NormalExit) {
        const QString dir = QString::fromLocal8Bit(proc.readAllStandardOutput()).trimmed();
        if (!dir.isEmpty())
            return dir;
    }
    return QDir::homePath() + QStringLiteral("/Documents");
}
} // namespace

QString kelvaKutuFolder()
{
    const QString folder = documentsFolder() + QStringLiteral("/KelvaKutu");
    QDir().mkpath(folder);
    return folder;
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &start)
{
    if (answerSeam()) {
        const QStringList a = answerSeam()();
        return a.isEmpty() ? QString() : a.first();
    }
    return QFileDialog::getSaveFileName(parent, caption, start, PythonFilter);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &start)
{
    if (answerSeam()) {
        const QStringList a = answerSeam()();
        return a.isEmpty() ? QString() : a.first();
    }
    return QFileDialog::getOpenFileName(parent, caption, start, PythonFilter);
}

QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &start)
{
    if (answerSeam())
        return answerSeam()();
    return QFileDialog::getOpenFileNames(parent, caption, start, PythonFilter);
}

void testing::setFileDialogAnswer(std::function<QStringList()> answer)
{
    answerSeam() = std::move(answer);
}

} // namespace kelva::files
