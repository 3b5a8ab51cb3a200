#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kelva::config {
class Settings;
}

namespace kelva::widgets {

// A small modal dialog that asks for one name and then renames a file, renames a
// directory or creates a directory inside folderPath (rename false). It does the work on
// disk itself, reports failures through the styled message boxes and closes itself; it
// never ends through the standard accept, so the caller sees the outcome only on disk.
// The boxes are in the font of `settings`, which outlive the dialog. GUI thread only; the
// file-system calls are synchronous.
class EnterDialog : public QDialog
{
    Q_OBJECT
public:
    EnterDialog(const config::Settings &settings, QWidget *parent, const QString &fileName,
                const QString &filePath, bool fileDir, const QVariant &fileInfo = {},
                bool rename = true, const QString &folderPath = {});

    static QString checkPath(const QString &path);

    QString fileName() const { return m_fileName; }
    QString filePath() const { return m_filePath; }
    QLabel *label() const { return m_label; }
    QLineEdit *text() const { return m_text; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }

public slots:
    void accept() override;
    void clickCancel();
    void acceptMakeFolder();
    void onReject();

private:
    void initUI();
    void renameDirectory();
    void renameFile();
    void makeFolder();

    const config::Settings &m_settings;
    QString m_fileName;
    QString m_filePath;
    bool m_fileDir;
    QVariant m_fileInfo;
    bool m_rename;
    QString m_folderPath;
    bool m_overwriteRefused = false;

    QLabel *m_label = nullptr;
    QLineEdit *m_text = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};

} // namespace kelva::widgets
