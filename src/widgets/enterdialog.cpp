#include "widgets/enterdialog.h"

#include "core/report.h"
#include "widgets/messagebox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/stat.h>

namespace kelva::widgets {

namespace {

// The operating system's description of the last failure, ready to go into a message box.
QString systemError(int error, const QString &path)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": '") + path
                         + QLatin1Char('\'');
    return text.toHtmlEscaped();
}

// Shows a failure: the dialog's own text followed by the (escaped) system error text.
void showFailure(const config::Settings &settings, const QString &what, const QString &error)
{
    CustomizeMessageBox_Ok(settings, what + error, QStringLiteral("critical"));
}

// Renames with the system call itself: an existing file of the new name is replaced and
// an empty directory may be replaced by a directory, as the system allows.
bool renamePath(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = systemError(errno, from);
    return false;
}

} // namespace

EnterDialog::EnterDialog(const config::Settings &settings, QWidget *parent, const QString &fileName,
                         const QString &filePath, bool fileDir, const QVariant &fileInfo,
                         bool rename, const QString &folderPath)
    : QDialog(parent),
      m_settings(settings),
      m_fileName(fileName),
      m_filePath(filePath),
      m_fileDir(fileDir),
      m_fileInfo(fileInfo),
      m_rename(rename),
      m_folderPath(folderPath)
{
    initUI();
}

QString EnterDialog::checkPath(const QString &path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void EnterDialog::initUI()
{
    setModal(true);
    if (!m_rename)
        setWindowTitle(QStringLiteral("Create Directory"));
    else
        setWindowTitle(m_fileDir ? QStringLiteral("Rename Directory")
                                 : QStringLiteral("Rename File"));

    auto *layout = new QVBoxLayout;
    m_label = new QLabel(m_rename ? m_fileName : QStringLiteral("in: ") + m_folderPath);
    m_text = new QLineEdit;
    m_text->setPlaceholderText(QStringLiteral("Enter name"));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(m_label);
    layout->addWidget(m_text);
    layout->addWidget(m_buttonBox);
    setLayout(layout);

    if (m_rename)
        connect(m_buttonBox, &QDialogButtonBox::accepted, this, &EnterDialog::accept);
    else
        connect(m_buttonBox, &QDialogButtonBox::accepted, this, &EnterDialog::acceptMakeFolder);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &EnterDialog::onReject);

    m_fileName = checkPath(m_fileName);
    m_filePath = checkPath(m_filePath);
}

// The handlers run inside Qt's event delivery, so nothing may escape them: a message box
// that cannot be built (unreadable settings, no style sheet) is printed and the dialog
// closes as it would after the message.
void EnterDialog::accept()
{
    if (!core::guarded(core::enterDialogGuard, "rename",
                       [this] { m_fileDir ? renameDirectory() : renameFile(); }))
        close();
}

void EnterDialog::renameDirectory()
{
    if (m_label->text() == QLatin1String("..")) {
        close();
        return;
    }
    const QString newName = m_text->text();
    QStringList pieces = m_filePath.split(QLatin1Char('/'));
    pieces.removeLast();
    const QString newPath = pieces.join(QLatin1Char('/')) + QLatin1Char('/') + newName;
    if (newName.isEmpty())
        return;
    QString error;
    if (!renamePath(m_filePath, newPath, &error))
        showFailure(m_settings, QStringLiteral("Yol yeniden adlandırılamadı\n\n"), error);
    close();
}

void EnterDialog::renameFile()
{
    const QString newName = m_text->text();
    const QString dirPath = m_filePath.left(m_filePath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString newPath = dirPath + newName;

    const QString failed = QStringLiteral("Dosya yeniden adlandırılamadı<br>");
    // A folder that cannot be listed (removed meanwhile) is reported as a failed rename.
    const QDir dir(dirPath.isEmpty() ? QStringLiteral(".") : dirPath);
    if (!dir.exists()) {
        showFailure(m_settings, failed, systemError(ENOENT, dirPath));
        close();
        return;
    }
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    m_overwriteRefused = false;
    if (entries.contains(newName, Qt::CaseSensitive)) {
        YesNoOptions question;
        question.clickCancel = [this]() { clickCancel(); };
        CustomizeMessageBox_Yes_No(
            m_settings, QStringLiteral("Dosya zaten mevcut <br>Devam etmek istemisiniz?"),
            question);
    }
    if (!m_overwriteRefused) {
        QString error;
        if (!renamePath(m_filePath, newPath, &error))
            showFailure(m_settings, failed, error);
    }
    close();
}

void EnterDialog::clickCancel()
{
    m_overwriteRefused = true;
}

void EnterDialog::acceptMakeFolder()
{
    if (!core::guarded(core::enterDialogGuard, "new folder", [this] { makeFolder(); }))
        close();
}

void EnterDialog::makeFolder()
{
    QString name = m_text->text();
    if (name.startsWith(QLatin1Char('/'))) {
        while (name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
        while (name.endsWith(QLatin1Char('/')))
            name.chop(1);
    }
    const QString path = m_folderPath + name;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        showFailure(m_settings, QStringLiteral("Dizin oluşturulamadı<br>"),
                    systemError(errno, path));
    close();
}

void EnterDialog::onReject()
{
    close();
}

} // namespace kelva::widgets
