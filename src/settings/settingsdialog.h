#pragma once

#include "widgets/dialog.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace kelva::config {
class Settings;
struct Key;
} // namespace kelva::config

namespace kelva::settings {

// A read-only font box of the settings form: any mouse press asks for the font chooser
// and does nothing else (no cursor, no selection).
class FontBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit FontBox(QWidget *parent = nullptr);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// Splits an interpreter entry of the form's list into executable and version.
struct InterpreterEntry
{
    QString exe;
    QString version;
};
QString interpreterEntryText(const QString &exe, const QString &version);
InterpreterEntry splitInterpreterEntry(const QString &text);

// A chosen point size as a whole number, halves going to the even neighbour (10.5 -> 10,
// 11.5 -> 12), the way font sizes have always been stored.
int roundedPointSize(double size);

// The editor settings window: fonts, tab width, the chat assistant, usage and exam
// logging, the usage data folder and the choice of the Python interpreter.
//
// The main window builds one per showing and runs it with exec(). The dialog reads and
// writes the program's one settings service: what it shows is read from the service's
// copy as it stands, and every write goes through Settings::edit(), so the rest of the
// program sees a change the moment it is stored. Fonts and the three switches are
// written the moment they change; the tab width and the interpreter choice only when the
// learner leaves with "TAMAM" (close()). Leaving by the title bar or Esc rejects the
// dialog and drops those. Building the dialog writes nothing; every key it shows reads
// as the rest of the program reads it (a missing or odd value shows the key's default),
// and it throws std::runtime_error only when the stored interpreter lists do not pair
// up. The handlers catch their own failures. GUI thread only.
class SettingsDialog : public widgets::Dialog
{
    Q_OBJECT

public:
    // `settings`: the program's settings service; it must outlive the dialog.
    SettingsDialog(QWidget *parent, QObject *textPad, config::Settings &settings);

    // Files of the data folder that "Tüm Verileri Sil" leaves in place: the log of an exam
    // that is running, which its submission still sends. Unset: none.
    std::function<QStringList()> keptByWipe;

    // The hint shown before each font chooser.
    const QString mess;
    bool autoSelected = true;
    int fontSize = 0;

    FontBox *editorBox = nullptr;
    FontBox *editorSizeBox = nullptr;
    FontBox *codeBox = nullptr;
    FontBox *codeSizeBox = nullptr;
    QSpinBox *tabWidthBox = nullptr;
    QCheckBox *chatbotStatus = nullptr;
    QCheckBox *loggingCase = nullptr;
    QCheckBox *checkExam = nullptr;
    QRadioButton *radioBtnAutomatic = nullptr;
    QRadioButton *radioBtnByHand = nullptr;
    QComboBox *comboPythonVersionList = nullptr;

    // Sets fontSize from the stored interface size: 2 less at exactly 120 logical DPI.
    // Changes no geometry.
    void resize();
    using QDialog::resize;
    // Centres the window on the primary screen's size, from the desktop's origin.
    void center();

    void btnstate(QRadioButton *b);
    void changeCodeFont();
    void changeEditorFont();

    // The "TAMAM" flow: the restart question, close(), then the restart on "Evet".
    void _okButton();
    // Writes the tab width and the interpreter choice, then ends the dialog with 1.
    // Throws when a write fails; the dialog then stays open.
    void close();
    // Offers to save the open programs (through the main window's own close), then ends
    // the program and starts it again. "Vazgeç" there keeps the program running.
    void restart();

    void deleteAllLogFolder();
    void yesButton();
    void openLogFolder();

    void logging();
    void chatbotControl();
    void examDataPermitControl();

    // The usage data folder that the wipe and the opener act on: Log in the program folder.
    static QString dataFolder();

private:
    // The form, built top to bottom in the parts below.
    void initUI();
    void addFontRows(QWidget *panel, const QFont &font);
    void addTabRow(QWidget *panel, const QFont &font);
    void addSwitchRows(QWidget *panel, const QFont &font);
    void addLogFolderRows(QWidget *panel, const QFont &font);
    void addInterpreterRows(QWidget *panel, const QFont &font);
    void addOkButton(QWidget *panel, const QFont &font);
    // Lays the finished panel out, as wide as its texts need, and centres the dialog.
    void adoptPanel(std::unique_ptr<QWidget> panel);

    void showStoredFonts();
    void fillInterpreters();
    void pickFont(bool editor);
    void storeSwitch(QCheckBox *box, const config::Key &key, const char *handler);

    config::Settings &m_settings;
};

} // namespace kelva::settings
