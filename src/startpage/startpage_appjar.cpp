// Before the start page is built: does the selected interpreter have appJar, and if not,
// may it be installed?

#include "config/settings.h"
#include "core/report.h"
#include "startpage/startpagehost.h"
#include "startpage/appjarinstaller.h"
#include "startpage/importcheck.h"
#include "startpage/loadingmessagebox.h"
#include "startpage/packageindex.h"
#include "startpage/startpage.h"
#include "widgets/messagebox.h"

#include <QEventLoopLocker>

#include <exception>

namespace kelva::startpage {

namespace {

const char *const AppJarOffer =
    "Kullandığınız Python sürümünde appJar paketi bulunmuyor, Kelva Editör'de görsel "
    "programlama yapabilmeniz için appJar paketi gereklidir. Bu paketin otomatik olarak "
    "kurulmasını ister misiniz? Eğer \"Hayır\" cevabı verirseniz Kelva Editör açıldıktan "
    "sonra Paket Yöneticisi'ni kullanarak appJar paketini kurabilirsiniz.";

int boxFontSize(const config::Settings &settings)
{
    // Settings made from the defaults lack the history menu's size.
    if (const std::optional<int> size = settings.wholeNumber(config::keys::historyMenuFontSize))
        return *size;
    return settings.number(config::keys::editorFontSize);
}

} // namespace

void StartPage::checkAppJar()
{
    m_holdOpen = std::make_unique<QEventLoopLocker>();
    try {
        m_check = ImportCheck::takeStarted(
            mainWindow->settings().text(config::keys::selectedPythonExe));
    } catch (const std::exception &e) {
        core::reportFailure(lcStartPage, QStringLiteral("error appJar: ") + QString::fromUtf8(e.what()));
        m_check.reset();
    }
    if (!m_check) {
        try {
            widgets::CustomizeMessageBox_Ok(QStringLiteral("Bir Hata ile karşılaşıldı"),
                                            QStringLiteral("critical"));
        } catch (const std::exception &) {
            // No box can be shown either; the page is built all the same.
        }
        buildPage();
        return;
    }
    if (m_check->finished()) {
        appJarChecked(m_check->outcome());
        return;
    }
    connect(m_check.get(), &ImportCheck::done, this, &StartPage::appJarChecked);
    m_check->limit(appJarTimeouts().checkMs);
}

void StartPage::appJarChecked(const ImportOutcome &outcome)
{
    try {
        if (outcome.result == ImportOutcome::Failed) {
            widgets::CustomizeMessageBox_Ok(QStringLiteral("Bir Hata ile karşılaşıldı"),
                                            QStringLiteral("critical"));
        } else if (outcome.result == ImportOutcome::Missing) {
            widgets::YesNoOptions options;
            options.clickAccept = [this] { yesAppjarInstall(); };
            options.icon = QStringLiteral("warning");
            widgets::CustomizeMessageBox_Yes_No(QString::fromUtf8(AppJarOffer), options);
        }
    } catch (const std::exception &e) {
        core::reportFailure(lcStartPage, QStringLiteral("error appJar: ") + QString::fromUtf8(e.what()));
        try {
            widgets::CustomizeMessageBox_Ok(QStringLiteral("Bir Hata ile karşılaşıldı"),
                                            QStringLiteral("critical"));
        } catch (const std::exception &) {
            // No box can be shown either; the page is built all the same.
        }
    }
    buildPage();
}

void StartPage::yesAppjarInstall()
{
    LoadingMessageBox box;
    QFont font;
    const config::Settings &settings = mainWindow->settings();
    font.setFamily(settings.text(config::keys::editorFont));
    font.setPointSize(boxFontSize(settings) + 6);
    box.applyLook(font);

    AppJarInstaller installer({settings.text(config::keys::selectedPythonExe),
                               config::Configuration::getHomeDir(), packageIndexBase(settings),
                               appJarTimeouts()});
    box.execute(&installer);
    const InstallOutcome outcome = installer.outcome();
    widgets::CustomizeMessageBox_Ok(outcome.message, outcome.installed
                                                         ? QStringLiteral("information")
                                                         : QStringLiteral("critical"));
}

} // namespace kelva::startpage
