#pragma once

#include <QByteArray>
#include <QDialog>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QListWidget;

namespace kelva::config {
class Settings;
}

namespace kelva::portal {

// "Bulut Yöneticisi": the learner's cloud box. One row per cloud file name, as the portal
// sent them but without control characters (the row keeps the portal's own name for the
// calls); the selected file can be downloaded into the box folder (then opened or
// saved elsewhere) or removed from the cloud. Built anew for every use and run modally.
// GUI thread only; the portal calls are answered from the event loop within `timeoutMs`,
// one at a time.
class FilesWindow : public QDialog
{
    Q_OBJECT
public:
    // `openInEditor` opens a downloaded file in an editor tab (none: nothing is opened).
    // The boxes are in the font of `settings`, which outlive the window.
    FilesWindow(const config::Settings &settings, std::function<void(const QString &)> openInEditor,
                const QString &name, const QStringList &files, const QString &authToken,
                const QString &serverAddress, const QFont &font = QFont());

    // The name under which a cloud file may be written into a folder: its last path
    // component, without control characters. None for an empty name, "." and "..".
    static std::optional<QString> localName(const QString &cloudName);
    // The cloud name as it travels in a request path: form-style quoting, a blank as "+".
    static QByteArray quotedName(const QString &cloudName);

    // The buttons. The download and the removal go on when the portal answers.
    void open();
    void deleteFile();
    void close();

    int timeoutMs = 5000;
    // Told the path of every file a download wrote, before the learner is told.
    std::function<void(const QString &)> onWritten;
    QListWidget *list = nullptr;
    QString name;
    QString filename;
    QByteArray res;                       // the body of the last accepted download
    std::optional<QString> directoryPath; // the box folder of the last download, ending in "/"
    std::optional<QString> fullpath;      // the box file written by the last download

private:
    // The downloaded file into the box folder, asking before it replaces one.
    void store(const QByteArray &bytes, const QString &local);
    void written(const QString &path);
    void removed(const std::optional<QJsonObject> &answer, const QString &error);
    void downSuccess();
    void downCancel();
    void okBtn();
    void saveToDifferentLocation();
    void deleteProcess();
    // The failure box: `why` (a failed portal call's sentence) or the general text.
    void fail(const QString &why = QString());
    // `done` gets the file's bytes; none when the call failed (the text then tells how)
    // or was refused.
    void download(const QString &cloudName,
                  std::function<void(const std::optional<QByteArray> &, const QString &)> done);

    const config::Settings &m_settings;
    std::function<void(const QString &)> m_openInEditor;
    QString m_authToken;
    QString m_serverAddress;
    bool m_busy = false;
};

} // namespace kelva::portal
