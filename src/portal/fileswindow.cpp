/*
 * Lists cloud files and lets the chosen one be downloaded or removed. A download runs from open
 * through download to store, which writes the bytes at once or asks first when the name is taken;
 * the answers to the boxes lead on to downSuccess, downCancel, okBtn or saveToDifferentLocation.
 * Those later steps take no arguments but read filename, res, directoryPath and fullpath, so open
 * and store must have set them before a box is shown. A removal runs from deleteFile through
 * deleteProcess to removed. Both paths share m_busy.
 */
#include "portal/fileswindow.h"

#include "files/boxfolder.h"
#include "portal/portalcall.h"
#include "widgets/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace kelva::portal {

namespace {

const QString Failed = QStringLiteral("İşlem başarısız oldu lütfen daha sonra  tekrar deneyiniz.");
const QString ButtonStyle = QStringLiteral(
    "QPushButton { color: white;padding: 5px;margin: 4px 2px;border-radius: 4px; "
    "background-color: rgb(0, 170, 255);} QPushButton::hover{background-color:rgb(4, 124, 184)}");

QString successText(const QString &name)
{
    // The sentence carries markup of its own, so the name is escaped: a "<" in it must show as a
    // character and not start a tag.
    return QStringLiteral("<b>İndirme Başarılı<br></b>Buluttan indirilen \"%1\" dosyası "
                          "KelvaKutunuza kaydedildi")
        .arg(name.toHtmlEscaped());
}

// Writes `bytes` to `path` through a temporary file in the same folder that is renamed
// into place once it is whole, so a failed download never leaves half a file nor spoils
// the file it was to replace. `fresh` refuses a file that appeared meanwhile; a replaced
// file keeps its permissions, a new one gets the usual ones of the learner's files.
bool writeFile(const QString &path, const QByteArray &bytes, bool fresh)
{
    const QFileInfo info(path);
    // The same folder means the same file system, without which neither rename nor link works. For
    // "a.py" the name is ".a.py." plus six random characters. The object removes the temporary
    // file when it goes, so the early returns below need no clean-up.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                        + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    // umask has no plain read: setting a value returns the old one, which is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // QTemporaryFile creates its file for the owner alone, so the usual permissions are worked out
    // here: with a mask of 022, 0666 becomes 0644.
    mode_t mode = 0666 & ~mask;
    struct stat old
    {};
    // Only the permission bits are taken over, not the file type: 0100755 gives 0755. If there is
    // nothing to replace, stat fails and the mode from the mask stays.
    if (!fresh && ::stat(QFile::encodeName(path).constData(), &old) == 0)
        mode = old.st_mode & 07777;
    // The content must be on the disk before the name is switched: flush hands Qt's buffer to the
    // system and fsync waits for the disk. With the rename first, a crash could leave the final
    // name on an incomplete file.
    if (::fchmod(temp.handle(), mode) != 0 || temp.write(bytes) != bytes.size() || !temp.flush()
        || ::fsync(temp.handle()) != 0)
        return false;
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(path);
    // rename replaces the target in one step, so a reader finds either the old file or the new
    // one, each whole.
    if (!fresh)
        return ::rename(from.constData(), to.constData()) == 0;
    // A hard link never replaces anything; the temporary name goes with the object.
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    // The name was taken since the caller looked, by a file or by a link, even a dangling one.
    // Other errors go on to the rename below.
    if (errno == EEXIST)
        return false;
    // A file system without hard links: the check and the rename come as close as they can.
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()
           && ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

FilesWindow::FilesWindow(const config::Settings &settings,
                         std::function<void(const QString &)> openInEditor, const QString &name,
                         const QStringList &files, const QString &authToken,
                         const QString &serverAddress, const QFont &font)
    : QDialog(nullptr),
      name(name),
      m_settings(settings),
      m_openInEditor(std::move(openInEditor)),
      m_authToken(authToken),
      m_serverAddress(serverAddress)
{
    setWindowTitle(QStringLiteral("Bulut Yöneticisi"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/headerLogo1.png")));
    setStyleSheet(QStringLiteral("background-color: #CAD7E0;"));
    setMinimumSize(460, 250);
    setMaximumSize(460, 250);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("settingsTab"));
    panel->setStyleSheet(QStringLiteral(" background-color: rgb(255, 255, 255);"));
    panel->setFont(font);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(panel);

    list = new QListWidget(panel);
    list->setGeometry(10, 10, 300, 200);
    list->setFont(font);
    // Plain text rows, one line each; the portal's own name travels with the row.
    for (const QString &file : files) {
        // Made with the list as its parent, the row is added to it and owned by it.
        auto *row = new QListWidgetItem(withoutControls(file), list);
        row->setData(Qt::UserRole, file);
    }
    // A first choice gives the buttons something to act on. An empty list has no current item,
    // which open and deleteProcess answer with the failure box.
    if (list->count() > 0)
        list->setCurrentRow(0);

    // Places one button of the right-hand column; only the height and the slot differ. The panel
    // owns the buttons, so the returned pointer may be dropped.
    auto button = [&](const QString &text, int y, void (FilesWindow::*slot)()) {
        auto *b = new QPushButton(text, panel);
        b->setGeometry(320, y, 100, 40);
        b->setFont(font);
        b->setStyleSheet(ButtonStyle);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button(QStringLiteral("Dosyayı Aç"), 30, &FilesWindow::open);
    button(QStringLiteral("Dosyayı Sil"), 90, &FilesWindow::deleteFile);
    button(QStringLiteral("Çıkış"), 150, &FilesWindow::close);
}

std::optional<QString> FilesWindow::localName(const QString &cloudName)
{
    // Line ends and other control characters never reach a file name.
    QString last = withoutControls(cloudName);
    // Both kinds of slash count as separators, whatever system the name came from: "a\b/c.py"
    // gives "c.py" and "../x.py" gives "x.py", so the result cannot lead out of the folder it is
    // appended to.
    last.replace(QLatin1Char('\\'), QLatin1Char('/'));
    last = last.section(QLatin1Char('/'), -1);
    // A name ending in a slash, such as "docs/", has an empty last component and is turned down
    // here too.
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return std::nullopt;
    return last;
}

QByteArray FilesWindow::quotedName(const QString &cloudName)
{
    // The blank is spared from the encoding and turned into "+" afterwards; a real plus sign is
    // "%2B" by then, so the two stay apart. "my a+b.py" gives "my+a%2Bb.py". A slash becomes
    // "%2F", which keeps the whole name in one path segment.
    QByteArray out = QUrl::toPercentEncoding(cloudName, " ");
    out.replace(' ', '+');
    return out;
}

void FilesWindow::fail(const QString &why)
{
    widgets::CustomizeMessageBox_Ok(m_settings, why.isEmpty() ? Failed : why.toHtmlEscaped(),
                                    QStringLiteral("critical"));
}

// The file's bytes, or none when the call failed or the portal refused it. An accepted
// answer is the file itself; a refusal is told by its status or by a JSON answer whose
// `ok` is not true.
void FilesWindow::download(
    const QString &cloudName,
    std::function<void(const std::optional<QByteArray> &, const QString &)> done)
{
    // The name is quoted already, so the address is parsed as encoded bytes and passed on fully
    // encoded; its "%2F" and "%2B" are not turned back into plain characters on the way.
    const QUrl url = QUrl::fromEncoded(m_serverAddress.toUtf8() + "/api/v1/user/file/download/"
                                       + quotedName(cloudName));
    // These refusals run `done` before download returns, so a caller must be ready for an answer
    // during the call itself.
    if (m_authToken.isEmpty() || !url.isValid() || !safeAddress(url))
        return done(std::nullopt, QString());
    postFormRaw(url.toString(QUrl::FullyEncoded), m_authToken,
                QUrlQuery{{QStringLiteral("mac_address"), macAddress()}}, timeoutMs, this,
                [done](const std::optional<QByteArray> &answer, int status, const QString &why) {
                    if (!answer || status < 200 || status >= 300)
                        return done(std::nullopt, why);
                    // The learner's file may itself be JSON, so being an object is not enough for
                    // a refusal: {"a": 1} has no `ok` and is kept as the file. A text that does
                    // not parse gives a document that is no object and is kept as well.
                    const QJsonDocument json = QJsonDocument::fromJson(*answer);
                    if (json.isObject() && json.object().contains(QStringLiteral("ok"))
                        && !answerOk(json.object()))
                        return done(std::nullopt, QString());
                    done(answer, QString());
                });
}

void FilesWindow::open()
{
    // One call at a time: a press while the portal is asked is let go.
    if (m_busy)
        return;
    QListWidgetItem *row = list->currentItem();
    if (!row)
        return fail();
    // Kept in a member because downSuccess derives the target from it again and the success texts
    // show it.
    filename = row->data(Qt::UserRole).toString();
    // A name without a plain last component is refused before any call: "." and ".."
    // would also change the request's own path.
    const auto local = localName(filename);
    if (!local)
        return fail();
    // Set before the call, since download may answer at once: set afterwards, it would overwrite
    // the false from the answer and block each later press.
    m_busy = true;
    download(filename,
             [this, local = *local](const std::optional<QByteArray> &bytes, const QString &why) {
                 // Cleared first, on failure as on success, so the buttons work again whatever
                 // follows.
                 m_busy = false;
                 if (!bytes)
                     fail(why);
                 else
                     store(*bytes, local);
             });
}

void FilesWindow::store(const QByteArray &bytes, const QString &local)
{
    // Kept before anything can ask or fail, as downSuccess and saveToDifferentLocation write from
    // this member.
    res = bytes;
    QString folder;
    // An exception must not travel on into Qt's event loop, which does not support that, so it
    // ends in the general failure box.
    try {
        folder = files::kelvaKutuFolder(m_settings);
    } catch (const std::exception &) {
        return fail();
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return fail();
    // The slash belongs to the value: downSuccess appends the bare file name to it.
    directoryPath = QDir(folder).absolutePath() + QLatin1Char('/');
    // Until this download is written, no path of an earlier one may remain for okBtn to open.
    fullpath.reset();
    const QString target = *directoryPath + local;
    // exists follows a link and is false when the link's target is gone, yet such a link still
    // occupies the name; isSymLink finds it.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        widgets::YesNoOptions options;
        options.clickAccept = [this] { downSuccess(); };
        options.clickCancel = [this] { downCancel(); };
        widgets::CustomizeMessageBox_Yes_No(
            m_settings,
            QStringLiteral(
                "Kelvakutunuzda %1 adlı bir dosya zaten var. Buluttan indirebilmeniz için "
                "KelvaKutunuzdaki dosyayı silmeniz veya farklı adlandırmanız gerekir.  Devam "
                "ederseniz KelvaKutunuzdaki dosya silinecek ve buluttan indirilen dosya "
                "KelvaKutunuza kaydedilecektir. Devam etmek istiyor musunuz?")
                .arg(local.toHtmlEscaped()),
            options);
        // Nothing is written yet. downSuccess closes the window once it has replaced the file;
        // after a cancel it stays open for another choice.
        return;
    }
    if (!writeFile(target, res, true))
        return fail();
    // Set before the box is shown, because okBtn reads it.
    fullpath = target;
    written(target);
    widgets::YesNoOptions options;
    options.clickAccept = [this] { okBtn(); };
    // The second button is no cancel here but a further offer: the file is already in the box
    // folder and stays there when another copy is saved.
    options.clickCancel = [this] { saveToDifferentLocation(); };
    options.yes = QStringLiteral("Tamam");
    options.no = QStringLiteral("Farklı Konuma Kaydet");
    options.icon = QStringLiteral("information");
    widgets::CustomizeMessageBox_Yes_No(m_settings, successText(withoutControls(filename)),
                                        options);
    close();
}

void FilesWindow::downSuccess()
{
    const auto local = localName(filename);
    if (!local || !directoryPath)
        return fail();
    const QString target = *directoryPath + *local;
    // Only a plain file is replaced: a folder or a link of that name is left alone.
    const QFileInfo info(target);
    // isFile follows links, hence the separate test for them. A target that has vanished since the
    // question passes, and the file is written anew.
    if (info.isSymLink() || (info.exists() && !info.isFile()) || !writeFile(target, res, false))
        return fail();
    written(target);
    widgets::CustomizeMessageBox_Ok(m_settings, successText(withoutControls(filename)),
                                    QStringLiteral("information"));
    close();
}

void FilesWindow::written(const QString &path)
{
    // The callback is optional, and calling an empty std::function throws.
    if (onWritten)
        onWritten(path);
}

void FilesWindow::downCancel()
{
    widgets::CustomizeMessageBox_Ok(m_settings, QStringLiteral("İndirme iptal edildi."),
                                    QStringLiteral("critical"));
}

void FilesWindow::okBtn()
{
    if (fullpath && m_openInEditor)
        m_openInEditor(*fullpath);
}

void FilesWindow::saveToDifferentLocation()
{
    QString start;
    try {
        start = files::ensureBoxFolder();
    } catch (const std::exception &) {
        return fail();
    }
    // The dialog itself asks before an existing file is chosen, which is why writeFile may replace
    // one below.
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Kaydet"), start,
                                                      QStringLiteral("Python programları (*.py)"));
    // An empty path means the dialog was cancelled; the copy in the box folder is untouched.
    if (path.isEmpty())
        return;
    if (!writeFile(path, res, false))
        return fail();
    written(path);
    if (m_openInEditor)
        m_openInEditor(path);
    // Both texts go into one arg call, so a "%2" inside the file name is not mistaken for the
    // place of the path.
    widgets::CustomizeMessageBox_Ok(
        m_settings,
        QStringLiteral(
            "<b>İndirme Başarılı<br></b>Buluttan indirilen \"%1\" dosyası  \"%2\" kaydedildi")
            .arg(withoutControls(filename).toHtmlEscaped(), path.toHtmlEscaped()),
        QStringLiteral("information"));
}

void FilesWindow::deleteFile()
{
    widgets::YesNoOptions options;
    options.clickAccept = [this] { deleteProcess(); };
    widgets::CustomizeMessageBox_Yes_No(
        m_settings, QStringLiteral("Dosyayı silmek istediğinize emin misiniz?"), options);
}

void FilesWindow::deleteProcess()
{
    // Tested after the confirmation, at the moment the call would start, and not when the question
    // is asked.
    if (m_busy)
        return;
    QListWidgetItem *row = list->currentItem();
    if (!row || m_authToken.isEmpty())
        return fail();
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("mac_address"), macAddress());
    // Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing.
    const QString address = m_serverAddress + QStringLiteral("/api/v1/user/file/remove/")
                            + QString::fromLatin1(quotedName(row->data(Qt::UserRole).toString()));
    m_busy = true;
    postForm(address, m_authToken, form, timeoutMs, this,
             [this](const std::optional<QJsonObject> &answer, const QString &error) {
                 m_busy = false;
                 removed(answer, error);
             });
}

void FilesWindow::removed(const std::optional<QJsonObject> &answer, const QString &error)
{
    // No answer shows the sentence of the failed call, an answer without `ok` the general text,
    // and a refusal further down the portal's own description.
    if (!answer)
        return fail(error);
    if (!answer->contains(QStringLiteral("ok")))
        return fail();
    if (answerOk(*answer)) {
        // Deleting an item takes it out of the list widget. selectedItems returns a list of its
        // own, so the loop is not disturbed.
        for (QListWidgetItem *item : list->selectedItems())
            delete item;
        // Each step bears a missing member: without `result` or `message` the chain ends in an
        // empty text.
        const QString message = answer->value(QStringLiteral("result"))
                                    .toObject()
                                    .value(QStringLiteral("message"))
                                    .toVariant()
                                    .toString();
        widgets::CustomizeMessageBox_Ok(
            m_settings, QStringLiteral("<b>Başarılı!<br></b>") + message.toHtmlEscaped(),
            QStringLiteral("information"));
        // With the last row gone there is nothing left to act on.
        if (list->count() < 1)
            close();
        return;
    }
    const QJsonValue description = answer->value(QStringLiteral("description"));
    widgets::CustomizeMessageBox_Ok(
        m_settings,
        (description.isUndefined() ? failure::noReason() : description.toVariant().toString())
            .toHtmlEscaped(),
        QStringLiteral("information"));
}

void FilesWindow::close()
{
    // This method hides QWidget::close, so the exit button and a finished download end the dialog
    // as accepted.
    accept();
}

} // namespace kelva::portal
