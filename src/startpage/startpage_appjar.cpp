// Before the start page is built: does the selected interpreter have appJar, and if not,
// may it be installed?

#include "config/configuration.h"
#include "config/ownenvironment.h"
#include "config/settings.h"
#include "core/report.h"
#include "packages/appjarinstaller.h"
#include "packages/importcheck.h"
#include "packages/loadingmessagebox.h"
#include "packages/ownenvironmentbox.h"
#include "packages/packageindex.h"
#include "startpage/startpage.h"
#include "startpage/startpagehost.h"
#include "widgets/messagebox.h"

#include <QEventLoopLocker>

#include <exception>

namespace kelva::startpage {

namespace {

// Kept as UTF-8 bytes; offerAppJar has to decode it with fromUtf8 for the Turkish letters to come
// out right.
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

// The check's failure box: the fixed heading and why, so that the learner knows what to
// mend in the settings.
void showCheckFailure(const config::Settings &settings, const QString &python)
{
    // A setting of blanks only counts as no interpreter selected. The path is escaped because the
    // box text carries markup: a folder name with an ampersand or a less-than sign could otherwise
    // be read as part of it.
    const QString why =
        python.trimmed().isEmpty()
            ? QStringLiteral(
                "Ayarlarda bir Python yorumlayıcısı seçili değil. Ayarlar penceresinden "
                "bir Python yorumlayıcısı seçin.")
            : QStringLiteral(
                  "Seçili Python yorumlayıcısı (%1) çalıştırılamadı. Ayarlar penceresinden "
                  "yorumlayıcının doğru seçildiğini kontrol edin.")
                  .arg(python.toHtmlEscaped());
    try {
        widgets::CustomizeMessageBox_Ok(settings,
                                        QStringLiteral("Bir Hata ile karşılaşıldı<br>") + why,
                                        QStringLiteral("critical"));
    } catch (const std::exception &) {
        // No box can be shown either; the page is built all the same.
    }
}

} // namespace

// Leads on in one of three ways: with no check, a failure box and then the page; with a finished
// check, appJarChecked at once; with a running one, appJarChecked when its done signal arrives.
void StartPage::checkAppJar()
{
    // Taken before the first box can appear; buildPage gives it up.
    m_holdOpen = std::make_unique<QEventLoopLocker>();
    // Declared outside the try because the failure box needs it afterwards. If reading the setting
    // throws, it is still empty and the box says that no interpreter is selected.
    QString python;
    try {
        python = mainWindow->settings().text(config::keys::selectedPythonExe);
        m_check = packages::ImportCheck::takeStarted(python);
    } catch (const std::exception &e) {
        core::reportFailure(lcStartPage,
                            QStringLiteral("error appJar: ") + QString::fromUtf8(e.what()));
        m_check.reset();
    }
    if (!m_check) {
        showCheckFailure(mainWindow->settings(), python);
        buildPage();
        return;
    }
    // Handled directly, since connecting to done now would risk waiting for a signal that has
    // already been sent.
    if (m_check->finished()) {
        appJarChecked(m_check->outcome());
        return;
    }
    // Connected before the limit is set, so that an end brought about by the limit is not missed.
    connect(m_check.get(), &packages::ImportCheck::done, this, &StartPage::appJarChecked);
    m_check->limit(packages::appJarTimeouts().checkMs);
}

void StartPage::appJarChecked(const packages::ImportOutcome &outcome)
{
    if (outcome.result == packages::ImportOutcome::Missing && m_check) {
        // Asked before the offer, so that its "Evet" knows where the package can go.
        config::checkExternallyManaged(m_check->python(), this, [this](bool managed) {
            m_managed = managed;
            offerAppJar();
        });
        // No buildPage on this path: offerAppJar calls it after the offer, and going on here would
        // set the page up twice.
        return;
    }
    if (outcome.result == packages::ImportOutcome::Failed)
        showCheckFailure(mainWindow->settings(), m_check ? m_check->python() : QString());
    buildPage();
}

void StartPage::offerAppJar()
{
    try {
        widgets::YesNoOptions options;
        options.clickAccept = [this] { yesAppjarInstall(); };
        options.icon = QStringLiteral("warning");
        widgets::CustomizeMessageBox_Yes_No(mainWindow->settings(), QString::fromUtf8(AppJarOffer),
                                            options);
    } catch (const std::exception &e) {
        core::reportFailure(lcStartPage,
                            QStringLiteral("error appJar: ") + QString::fromUtf8(e.what()));
        // This box gets the same settings that may just have caused the failure, hence a try of
        // its own.
        try {
            widgets::CustomizeMessageBox_Ok(mainWindow->settings(),
                                            QStringLiteral("Bir Hata ile karşılaşıldı"),
                                            QStringLiteral("critical"));
        } catch (const std::exception &) {
            // No box can be shown either; the page is built all the same.
        }
    }
    // Stands outside both try blocks, so that a refusal, an acceptance and a reported error all
    // lead to the page.
    buildPage();
}

// Runs one or two steps behind the loading box. An ordinary interpreter gets the package directly;
// for a managed one Kelva's own environment is made and selected first, and its interpreter gets
// the package. Each end of this chain has to call done, which execute() hands in, and the code
// after execute() works out from the objects left behind how far it came.
void StartPage::yesAppjarInstall()
{
    config::Settings &settings = mainWindow->settings();
    // "Hayır" leaves everything as it was; the offer comes again at the next start.
    if (m_managed && !packages::askForOwnEnvironment(settings))
        return;

    packages::LoadingMessageBox box;
    QFont font;
    font.setFamily(settings.text(config::keys::editorFont));
    // A history menu size of 10 gives 16 points; without that setting, an editor size of 12 gives
    // 18.
    font.setPointSize(boxFontSize(settings) + 6);
    box.applyLook(font);

    const QString python = settings.text(config::keys::selectedPythonExe);
    // These live outside the lambdas, which only refer to them: the objects must exist while their
    // finished signals are awaited and are read again after execute().
    std::unique_ptr<config::OwnEnvironment> own;
    std::unique_ptr<packages::AppJarInstaller> installer;
    QString notSelected;
    box.execute([&](std::function<void()> done) {
        // Holds done by value and is itself copied into the slot below, because this local is gone
        // by the time a later signal arrives.
        auto install = [&, done](const QString &interpreter) {
            const packages::IndexBase index = packages::packageIndexBase(settings);
            // A refused index is only reported; the install goes on with index.url.
            if (!index.refused.isEmpty())
                core::reportFailure(lcStartPage, packages::refusedIndexLine(index.refused));
            installer =
                std::make_unique<packages::AppJarInstaller>(packages::AppJarInstaller::Settings{
                    interpreter, config::Configuration::getHomeDir(), index.url,
                    packages::appJarTimeouts()});
            // With the box as context the connection ends together with it, so done is not called
            // on a box that is gone. Connecting before start() keeps an early end from being lost.
            connect(installer.get(), &packages::AppJarInstaller::finished, &box, done);
            installer->start();
        };
        if (!m_managed) {
            install(python);
            return;
        }
        // The system's interpreter refuses installs: Kelva's own environment first, then
        // the package goes there.
        own = std::make_unique<config::OwnEnvironment>(python);
        connect(own.get(), &config::OwnEnvironment::finished, &box, [&, done, install] {
            const config::OwnEnvironment::Outcome made = own->outcome();
            if (!made.ready) {
                done();
                return;
            }
            // Caught inside the slot, because Qt does not support exceptions passing through
            // signal delivery and because done must still be called.
            try {
                config::OwnEnvironment::select(settings, made);
            } catch (const std::exception &e) {
                core::reportFailure(lcStartPage, QStringLiteral("own environment not selected: ")
                                                     + QString::fromUtf8(e.what()));
                notSelected = QStringLiteral("Ayarlar dosyasına yazılamadı.");
                done();
                return;
            }
            // No done here: the installer's finished signal calls it.
            install(made.python);
        });
        own->start();
    });

    if (own && !own->outcome().ready) {
        packages::tellOwnEnvironmentFailed(mainWindow->settings(), own->outcome().reason);
        return;
    }
    // If the environment was made but could not be selected, own is ready, notSelected holds the
    // reason and installer is null. The null test also guards the use of installer below.
    if (!notSelected.isEmpty() || !installer) {
        packages::tellOwnEnvironmentFailed(mainWindow->settings(), notSelected);
        return;
    }
    const packages::InstallOutcome outcome = installer->outcome();
    widgets::CustomizeMessageBox_Ok(mainWindow->settings(), outcome.message,
                                    outcome.installed ? QStringLiteral("information")
                                                      : QStringLiteral("critical"));
}

} // namespace kelva::startpage
