#include "settings/settingsdialog.h"

#include "config/detectos.h"
#include "config/settings.h"
#include "core/report.h"
#include "settings/restart.h"
#include "widgets/messagebox.h"
#include "widgets/splashscreen.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

#include <cmath>
#include <stdexcept>

namespace kelva::settings {

namespace {
const QString kEntrySeparator = QStringLiteral("   Sürüm: ");
} // namespace

FontBox::FontBox(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
}

void FontBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}

QString interpreterEntryText(const QString &exe, const QString &version)
{
    return exe + kEntrySeparator + version;
}

InterpreterEntry splitInterpreterEntry(const QString &text)
{
    const QStringList parts = text.split(kEntrySeparator);
    return {parts.value(0), parts.value(1)};
}

int roundedPointSize(double size)
{
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(size));
}

SettingsDialog::SettingsDialog(QWidget *parent, QObject *textPad, config::Settings &settings)
    : widgets::Dialog(parent, textPad),
      mess(QStringLiteral("Seçtiğiniz yazı tipi ayarları kelva editörü kullanışsız hale getirirse "
                          "varsayılan ayarları yüklemek için herhangi bir anda Ctrl+G tuşuna "
                          "basabilirsiniz.")),
      m_settings(settings)
{
    autoSelected = m_settings.flag(config::keys::automaticSelection);

    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Editör Ayarları"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/settings_i.png")));
    setStyleSheet(QStringLiteral("background-color: #CAD7E0;"));
    setMinimumSize(640, 420);
    setMaximumSize(640, 420);
    initUI();
}

void SettingsDialog::resize()
{
    const int stored = m_settings.number(config::keys::editorFontSize);
    fontSize = logicalDpiX() == 120 ? stored - 2 : stored;
}

void SettingsDialog::center()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(widgets::centredPosition(screen->geometry().size(), geometry().size()));
}

void SettingsDialog::_okButton()
{
    bool restartNow = false;
    try {
        widgets::YesNoOptions options;
        options.clickAccept = [&restartNow] { restartNow = true; };
        widgets::CustomizeMessageBox_Yes_No(
            m_settings,
            QStringLiteral("Bu ayarlarda yaptığınız değişiklikler Kelva Editörünü tekrar "
                           "başlattığınızda geçerli olacaktır. Şimdi yeniden başlatmak ister "
                           "misiniz?"),
            options);
        close();
    } catch (const std::exception &e) {
        // Nothing was reported as saved: the dialog stays open and no restart happens.
        core::reportFailure(lcSettings, QStringLiteral("_okButton ") + QString::fromUtf8(e.what()));
        try {
            // The failure's own words were printed above; the learner reads what to do.
            widgets::CustomizeMessageBox_Ok(
                m_settings,
                QStringLiteral("Ayarlar kaydedilemedi. Ayarlar dosyası bozulmuş ya da "
                               "yazılamıyor olabilir: Kelva'yı yeniden başlatıp tekrar deneyin."),
                QStringLiteral("critical"));
        } catch (const std::exception &) {
        }
        return;
    }
    if (restartNow)
        restart();
}

void SettingsDialog::close()
{
    // Each setter is one rewrite of the file, in this order.
    m_settings.edit([this](config::Configuration &c) {
        c.updateConfig(QStringLiteral("Tab"), QStringLiteral("tab"),
                       QString::number(tabWidthBox->value()));
        c.setAutoSelectState(radioBtnAutomatic->isChecked() ? QStringLiteral("True")
                                                            : QStringLiteral("False"));
        if (!autoSelected) {
            const InterpreterEntry entry =
                splitInterpreterEntry(comboPythonVersionList->currentText());
            c.setSelectedPythonExe(entry.exe);
            c.setSelectedPythonVersion(entry.version);
            return;
        }
        // Emptied keys differ from what the next start detects, so it records the desktop
        // and the interpreters afresh.
        const QString system = QStringLiteral("System");
        for (const char *key : {"system", "installed_pythons_versions", "installed_pythons_exes",
                                "selected_python_version", "selected_python_exe"})
            c.updateConfig(system, QString::fromLatin1(key), QString());
        c.updateConfig(system, QStringLiteral("automatic_selection"), QStringLiteral("True"));
    });
    if (autoSelected) {
        // Detected again at once, as a start would: Run and the package manager must not be
        // left without a desktop or an interpreter until the next start.
        config::detectos().writeIni();
        m_settings.reload();
    }
    done(1);
}

void SettingsDialog::restart()
{
    // Ending the program closes the editor tabs: their unsaved changes are offered for
    // saving first, and "Vazgeç" there keeps everything running (the settings stay written
    // and take effect at the next start).
    if (QWidget *window = mainWindow(); window && !window->close())
        return;
    restartProgram();
}

QString SettingsDialog::dataFolder()
{
    return config::Configuration::getHomeDir() + QStringLiteral("Log");
}

} // namespace kelva::settings
