/*
 * Turns clicks in the settings dialog into stored settings, and empties or opens the data folder.
 * Both font slots lead to pickFont and the three check-box slots to storeSwitch, which write
 * through m_settings.edit. Failures caught here go to core::reportFailure with the slot's name in
 * front, so the report shows which control was used. yesButton throws instead, and is handed as a
 * callback to the question that deleteAllLogFolder asks.
 */
#include "config/configuration.h"
#include "config/settings.h"
#include "core/report.h"
#include "settings/settingsdialog.h"
#include "widgets/dialog.h"
#include "widgets/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QProcess>
#include <QRadioButton>
#include <QSignalBlocker>

#include <stdexcept>

namespace kelva::settings {

namespace {

// The font chooser, run modally over a throw-away icon carrier. False when cancelled.
bool chooseFont(const QFont &start, QFontDialog::FontDialogOptions filter, QFont *chosen)
{
    widgets::fontDialog carrier;
    return widgets::chooseFont(start, filter, QStringLiteral("Font Ayarları"), &carrier, chosen);
}

} // namespace

// Acts only for the button that is now checked, so a call for the one just switched off changes
// nothing. The list's visibility and autoSelected change together; nothing is written to the
// settings here.
void SettingsDialog::btnstate(QRadioButton *b)
{
    if (b == radioBtnAutomatic && b->isChecked()) {
        comboPythonVersionList->hide();
        autoSelected = true;
    }
    if (b == radioBtnByHand && b->isChecked()) {
        comboPythonVersionList->show();
        autoSelected = false;
    }
}

void SettingsDialog::changeEditorFont()
{
    pickFont(true);
}

void SettingsDialog::changeCodeFont()
{
    pickFont(false);
}

// Builds the start font, shows the notice, runs the chooser, then stores family and size.
// Cancelling returns before m_settings.edit, so nothing is written. The flag picks the keys, the
// setter and the chooser's filter together; a new kind of font would need all of them.
void SettingsDialog::pickFont(bool editor)
{
    const char *handler = editor ? "changeEditorFont" : "changeCodeFont";
    const config::Key &sizeKey = editor ? config::keys::editorFontSize : config::keys::fontSize;
    try {
        int startSize = 0;
        if (editor) {
            resize();
            // The start size is the fontSize member as it stands after resize(), while the other
            // branch reads the stored number.
            startSize = fontSize;
        } else {
            startSize = m_settings.number(config::keys::fontSize);
        }
        QFont start(m_settings.text(editor ? config::keys::editorFont : config::keys::codeFont),
                    startSize);
        // Asked for as the editor asks for its code font (monospaced): a stored family this
        // machine lacks then leads the chooser to the font drawn in its place.
        start.setFixedPitch(!editor);
        widgets::CustomizeMessageBox_Ok(m_settings, mess, QStringLiteral("information"));
        QFont font;
        if (!chooseFont(start,
                        editor ? QFontDialog::ProportionalFonts : QFontDialog::MonospacedFonts,
                        &font))
            return;
        // Family first, then the size: each is its own rewrite of the settings file, and
        // the boxes change only once both are stored.
        m_settings.edit([&](config::Configuration &c) {
            if (editor)
                c.setEditorFont(font.family());
            else
                c.setCodeFont(font.family());
            // A point size may be fractional, such as 10.5, so it goes through roundedPointSize
            // before it becomes text.
            c.updateConfig(QLatin1String(sizeKey.section), QLatin1String(sizeKey.name),
                           QString::number(roundedPointSize(font.pointSizeF())));
        });
        showStoredFonts();
    } catch (const std::exception &e) {
        core::reportFailure(lcSettings, QString::fromUtf8(handler) + QLatin1Char(' ')
                                            + QString::fromUtf8(e.what()));
    }
}

// Expects the box to have changed already: the state read here is the new one, and it is stored as
// the text "True" or "False".
void SettingsDialog::storeSwitch(QCheckBox *box, const config::Key &key, const char *handler)
{
    // A partly checked box counts as on.
    const bool on = box->checkState() != Qt::Unchecked;
    try {
        m_settings.edit([&](config::Configuration &c) {
            c.updateConfig(QLatin1String(key.section), QLatin1String(key.name),
                           on ? QStringLiteral("True") : QStringLiteral("False"));
        });
    } catch (const std::exception &e) {
        // The tick goes back, so the box keeps showing what is stored.
        core::reportFailure(lcSettings, QString::fromUtf8(handler) + QLatin1Char(' ')
                                            + QString::fromUtf8(e.what()));
        // Without the blocker, putting the tick back would emit the box's change signals, and a
        // slot connected to them would store the setting a second time.
        const QSignalBlocker quiet(box);
        // `on` is the state that could not be stored, so its opposite is restored: ticking a box
        // gives on = true, and a failed write unticks it.
        box->setCheckState(on ? Qt::Unchecked : Qt::Checked);
    }
}

void SettingsDialog::logging()
{
    storeSwitch(loggingCase, config::keys::logging, "logging");
}

void SettingsDialog::chatbotControl()
{
    storeSwitch(chatbotStatus, config::keys::chatbotStatus, "chatbotControl");
}

void SettingsDialog::examDataPermitControl()
{
    storeSwitch(checkExam, config::keys::examLogging, "examDataPermitControl");
}

void SettingsDialog::deleteAllLogFolder()
{
    try {
        widgets::CustomizeMessageBox_Yes_No(
            m_settings,
            QStringLiteral("Tüm Kullanım ve Hata Verileriniz Silinecek<br>&nbsp;&nbsp;&nbsp;&nbsp;"
                           "&quot;Onaylıyor musunuz ?&quot;"),
            [this] { yesButton(); });
    } catch (const std::exception &e) {
        core::reportFailure(lcSettings,
                            QStringLiteral("deleteAllLogFolder ") + QString::fromUtf8(e.what()));
    }
}

// Empties the two logs, removes the rotated one, then deletes the .json files. The first step that
// throws ends the run: what was wiped before it stays wiped, the rest stays untouched, and the
// closing message is not shown.
void SettingsDialog::yesButton()
{
    const QString folder = dataFolder();
    QFile chatLog(folder + QStringLiteral("/chat.log"));
    // Truncating keeps the file itself. Opening for writing also creates chat.log when it is
    // absent, so no check for its existence is needed.
    if (!chatLog.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot empty " + chatLog.fileName().toStdString() + ": "
                                 + chatLog.errorString().toStdString());
    chatLog.close();
    // The failure log holds the same learner's work in its lines.
    QFile failureLog(core::failureLogPath());
    // The existence test comes first because opening would otherwise create an empty failure log.
    // Closing a file that was not opened does nothing.
    if (failureLog.exists() && !failureLog.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot empty " + failureLog.fileName().toStdString() + ": "
                                 + failureLog.errorString().toStdString());
    failureLog.close();
    // There may be no such file; remove then just returns false.
    QFile::remove(core::failureLogPath() + QStringLiteral(".1"));
    const QDir dir(folder);
    QStringList kept;
    // keptByWipe may be unset, and then no .json file is spared. Its paths are made absolute and
    // cleaned in the same way as the entries below, because they are compared as text:
    // "x/../a.json" and "a.json" come out equal. Symbolic links are not resolved.
    if (keptByWipe)
        for (const QString &path : keptByWipe())
            kept << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Hidden and system entries have to be asked for, or a file such as ".a.json" would be left
    // out. The names are collected before the first deletion, so removing files does not disturb
    // the loop.
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : entries) {
        // The ending is matched by case: "a.json" goes, "a.JSON" stays.
        if (!name.endsWith(QLatin1String(".json"), Qt::CaseSensitive)
            || kept.contains(QDir::cleanPath(QFileInfo(dir.filePath(name)).absoluteFilePath())))
            continue;
        // A folder is no usage log: QFile refuses it and the wipe stops there.
        QFile entry(dir.filePath(name));
        if (!entry.remove())
            throw std::runtime_error("cannot delete " + entry.fileName().toStdString() + ": "
                                     + entry.errorString().toStdString());
    }
    widgets::CustomizeMessageBox_Ok(m_settings, QStringLiteral("Tüm Kullanım Verileri Silindi"),
                                    QStringLiteral("information"));
}

// The stored system name picks the program: "windows" and "mac" have their own, and any other
// value gets xdg-open. A failure is reported only when the program cannot be started; what it does
// with the folder afterwards is not seen here.
void SettingsDialog::openLogFolder()
{
    try {
        const QString system = m_settings.text(config::keys::system);
        QString opener = QStringLiteral("xdg-open");
        QString path = dataFolder();
        if (system == QLatin1String("windows")) {
            opener = QStringLiteral("explorer");
            // toNativeSeparators changes slashes only in a Windows build; the replace gives
            // backslashes in any build.
            path = QDir::toNativeSeparators(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
        } else if (system == QLatin1String("mac")) {
            opener = QStringLiteral("open");
        }
        // Started directly with the path as its one argument: no shell reads the path.
        // Detached: the file manager lives on its own, and the dialog never waits for it.
        if (!QProcess::startDetached(opener, {path}))
            throw std::runtime_error("cannot start " + opener.toStdString());
    } catch (const std::exception &e) {
        core::reportFailure(lcSettings,
                            QStringLiteral("openLogFolder ") + QString::fromUtf8(e.what()));
    }
}

} // namespace kelva::settings
