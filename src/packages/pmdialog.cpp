/*
 * Shows the package manager window: the installed packages, the index's page of one package, and
 * buttons that install, update or remove it through pip. A click or a search fills dPackageDict
 * and starts a lookup, whose answer showDocument() and _writeData() turn into the page and the
 * button states. A pip action locks the form in block(), passes the checks of startRun() and ends
 * in endRun(), which on success reads the list again before it reports. Each step returns to the
 * event loop, so the follow-up work waits in m_afterList and m_afterLookup, and m_running marks
 * the time between.
 */
#include "packages/pmdialog.h"

#include "config/ownenvironment.h"
#include "config/settings.h"
#include "core/report.h"
#include "packages/loadingmessagebox.h"
#include "packages/ownenvironmentbox.h"
#include "packages/packagedata.h"
#include "packages/packageindex.h"
#include "packages/packagelookup.h"
#include "packages/pipfailure.h"
#include "packages/piprun.h"
#include "widgets/interfacefont.h"
#include "widgets/messagebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <utility>

namespace kelva::packages {

namespace {

const char *const BrowserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:78.0) Gecko/20100101 Firefox/78.0";

const char *const AnacondaMessage =
    "Bilgisayarınızda Anaconda dağıtımından gelen bir python sürümü bulunmaktadır. Anaconda "
    "kendi paket yöneticisini kullanmaktadır. Kelva Paket Yöneticisi Anaconda dağıtımıyla "
    "uyumlu değildir, eğer Kelva paket yöneticisini kullanmak istiyorsanız Anaconda "
    "yazılımını bilgisayarınızdan kaldırınız.";

const char *const BlueButton =
    "QPushButton { color: white;padding: 5px;margin: 4px 2px;border-radius: 4px; "
    "background-color: rgb(0, 170, 255);} QPushButton::hover{background-color:rgb(4, 124, 184)}";

const char *const White = "background-color: rgb(255, 255, 255);";

// This key shares dPackageDict with the installed packages. Those are stored in lower case, so its
// capital letter keeps it apart from a package's entry.
const QString IsInstalled = QStringLiteral("isInstalled");

// Package names as pip and the index compare them: runs of "-", "_" and "." are one "-".
QString normalised(const QString &name)
{
    // "Typing__Extensions.x" becomes "typing-extensions-x". Both sides of a comparison have to go
    // through this function.
    static const QRegularExpression runs(QStringLiteral("[-_.]+"));
    return QString(name).replace(runs, QStringLiteral("-")).toLower();
}

// Tells installed packages from page fields, since dPackageDict holds both; needed wherever the
// map is searched by a loosened name.
bool isPackageKey(const QString &key)
{
    static const QStringList fixed{IsInstalled,
                                   QStringLiteral("PyPI page"),
                                   QStringLiteral("Json page"),
                                   QStringLiteral("Author"),
                                   QStringLiteral("name"),
                                   QStringLiteral("version"),
                                   QStringLiteral("details"),
                                   QStringLiteral("Homepage"),
                                   QStringLiteral("Requirements")};
    return !fixed.contains(key);
}

// The selected interpreter as the settings name it now; nothing, with a line on standard
// error naming `task`, when the settings do not name one.
std::optional<QString> selectedPython(const config::Settings &settings, const char *task)
{
    // Read at each use and not remembered, so an interpreter chosen in the meantime serves the
    // next run.
    const QString exe = settings.text(config::keys::selectedPythonExe);
    if (exe.isEmpty()) {
        core::reportFailure(lcPackages,
                            QString::fromUtf8(task) + QStringLiteral(": no interpreter selected"));
        return std::nullopt;
    }
    return exe;
}

QStringList pipListArguments()
{
    return {QStringLiteral("-m"),   QStringLiteral("pip"),
            QStringLiteral("list"), QStringLiteral("--format"),
            QStringLiteral("json"), QStringLiteral("--disable-pip-version-check")};
}

QString NoInterpreter()
{
    return QStringLiteral("Seçili Python yorumlayıcısı başlatılamadı. Ayarlar penceresinden "
                          "yorumlayıcının doğru seçildiğini kontrol edin.");
}

// True from the start of the Anaconda check until its message or the modal window is done with, so
// a second request in that time does nothing.
bool &opening()
{
    static bool flag = false;
    return flag;
}

QPushButton *blueButton(const QString &text, QWidget *parent, const QFont &font,
                        const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    button->setFont(font);
    button->setStyleSheet(QLatin1String(BlueButton));
    button->setObjectName(QStringLiteral("settingsMenu"));
    return button;
}

QLabel *caption(const QString &text, QWidget *parent, const QFont &font, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setObjectName(QStringLiteral("settingsMenu"));
    return label;
}

} // namespace

PMDialog::PMDialog(QWidget *parent_, QObject *textPad_, config::Settings &settings, Mode mode)
    : widgets::Dialog(parent_, textPad_),
      m_settings(settings)
{
    parent = parent_;
    textPad = textPad_;

    setObjectName(QStringLiteral("PMDialog"));
    setWindowTitle(QStringLiteral("Paket Yöneticisi"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/package.png")));
    setStyleSheet(QStringLiteral("background-color: #CAD7E0;"));
    // Minimum and maximum are equal because the widgets sit at fixed coordinates and would not
    // follow a change of size.
    setMinimumSize(620, 393);
    setMaximumSize(620, 393);

    // Has to precede initUI(), which writes the index's host into the instructions.
    const IndexBase index = packageIndexBase(m_settings);
    if (!index.refused.isEmpty())
        core::reportFailure(lcPackages, refusedIndexLine(index.refused));
    indexBase = index.url;
    baseUrl = indexBase.toString() + QStringLiteral("/pypi/");
    headers.insert("User-Agent", BrowserAgent);
    m_lookup = new PackageLookup(this);

    initUI();
    // In Modal mode the constructor returns only when the window has been closed, so a caller
    // needs no further call to show it.
    if (mode == Mode::Modal)
        exec();
}

PMDialog::~PMDialog()
{
    // Before the members and the form go: a pip run that ends from here on (its answer is
    // delivered from a later event) must find no handler of this window.
    PipRun::disconnectFrom(this);
    // As a child object the lookup would be deleted only by the base class, after this class's
    // members are gone. Cancelling here drops its callback, which captures this window.
    m_lookup->cancel();
}

QString PMDialog::anacondaText()
{
    return QString::fromUtf8(AnacondaMessage);
}

// Conda counts as found only on exit code 0. A program that cannot be started, crashes or runs out
// of time ends with -1 and so counts as absent; under cmd.exe the shell itself starts and its exit
// code tells. `done` comes later, never from within this call.
void PMDialog::checkAnaconda(bool shell, std::function<void(bool found)> done)
{
    // On Windows conda is a batch file, which only the command shell runs; the command is
    // fixed text.
    auto *conda =
        shell ? new PipRun(QStringLiteral("cmd.exe"),
                           {QStringLiteral("/c"), QStringLiteral("conda"), QStringLiteral("-V")},
                           packageTimeouts().condaMs, PipRun::Channels::Merged)
              : new PipRun(QStringLiteral("conda"), {QStringLiteral("-V")},
                           packageTimeouts().condaMs, PipRun::Channels::Merged);
    // The run is its own context object, so this handler lives exactly as long as the run whose
    // state it reads.
    QObject::connect(conda, &PipRun::ended, conda, [conda, done = std::move(done)](int code) {
        if (conda->timedOut())
            core::reportFailure(lcPackages,
                                QStringLiteral("conda -V gave no answer in time; taken as absent"));
        // From a fresh event, so that a window opened by `done` does not hold the run.
        const bool found = code == 0;
        QTimer::singleShot(0, QCoreApplication::instance(), [done, found] { done(found); });
    });
}

bool PMDialog::isOpening()
{
    return opening();
}

void PMDialog::open(QWidget *parent, QObject *textPad, config::Settings &settings)
{
    if (opening())
        return;
    bool shell = false;
    // The flag is raised only after this block, so a failure to read the desktop leaves the window
    // free to be opened later.
    try {
        shell = settings.desktop() == config::Desktop::Windows;
    } catch (const std::exception &error) {
        core::reportFailure(lcPackages, "error show package", QString::fromUtf8(error.what()));
        return;
    }
    opening() = true;
    // The check may take until its time-out, and the parent or the editor may be destroyed by
    // then. The guarded pointers turn null in that case, and null is what the dialog receives.
    QPointer<QWidget> owner(parent);
    QPointer<QObject> editor(textPad);
    // `settings` is captured by reference and used when conda has answered, so it must outlive the
    // check.
    checkAnaconda(shell, [owner, editor, &settings](bool found) {
        // Exceptions are caught here because this runs from a timer event and must not throw
        // through Qt's event loop. The dialog is a local object: its modal constructor returns
        // after closing, and it is destroyed before the flag is cleared.
        try {
            if (found)
                widgets::CustomizeMessageBox_Ok(settings, QStringLiteral("<br>") + anacondaText(),
                                                QStringLiteral("critical"));
            else
                PMDialog dialog(owner.data(), editor.data(), settings, Mode::Modal);
        } catch (const std::exception &error) {
            core::reportFailure(lcPackages, "error show package", QString::fromUtf8(error.what()));
        }
        // Reached after the Anaconda message, after the window has closed and after a caught
        // exception; a way out that skipped it would block every later open().
        opening() = false;
    });
}

QString PMDialog::instructions(const QString &siteName)
{
    return QStringLiteral("Paketler ") + siteName
           + QStringLiteral(" sitesinden indirilmektedir. Aradığınız paket ") + siteName
           + QStringLiteral(" sitesinde bulunduktan sonra paket bilgisi kısmında paketin "
                            "bilgileri görüntülenir. Aradığınız pakete ait son sürümü yerine "
                            "farklı bir sürümünü indirmek istiyorsanız sürüm numarası seç "
                            "bölümünden paketinize ait tüm sürüm numaraları arasından "
                            "seçiminizi yapabilirsiniz.");
}

// --- the form ---

void PMDialog::initUI()
{
    const QFont font = widgets::interfaceFont(m_settings);

    // Created without a parent; it becomes a child of the dialog when the layout holding it is set
    // below, and takes the widgets placed on it along.
    auto *container = new QWidget;
    container->setObjectName(QStringLiteral("Package_manager"));
    container->setFont(font);
    container->setStyleSheet(QStringLiteral(" background-color: rgb(255, 255, 255);"));

    Description_line = new QTextEdit(container);
    Description_line->setObjectName(QStringLiteral("settingsTextEdit"));
    Description_line->setGeometry(300, 70, 271, 231);
    Description_line->setFont(font);
    Description_line->setPlainText(instructions(indexBase.host()));
    Description_line->setStyleSheet(QStringLiteral("background-color: rgb(255, 203, 201);"));
    Description_line->setReadOnly(true);

    Search_line = new QLineEdit(container);
    Search_line->setObjectName(QStringLiteral("settingsLine"));
    Search_line->setGeometry(10, 10, 390, 31);
    Search_line->setFont(font);
    Search_line->setPlaceholderText(QStringLiteral("Aradığınız paketin tam adını yazınız."));

    Search_button =
        blueButton(QStringLiteral("PyPI'dan Paket Bul"), container, font, QRect(410, 5, 170, 41));
    Download_button = blueButton(QStringLiteral("Kur"), container, font, QRect(440, 307, 141, 41));
    // There is nothing to install before a page is shown; _writeData() enables the button.
    Download_button->setEnabled(false);

    Version_list = new QComboBox(container);
    Version_list->setObjectName(QStringLiteral("settigsComboBox"));
    Version_list->setGeometry(176, 316, 115, 22);
    Version_list->setFont(font);
    Version_list->setStyleSheet(
        QStringLiteral("QComboBox { border : 1px solid gray; selection-background-color: blue;}"));

    Update_button =
        blueButton(QStringLiteral("Güncelle"), container, font, QRect(299, 307, 141, 41));
    Update_button->setEnabled(false);

    List_line = new QListWidget(container);
    List_line->setObjectName(QStringLiteral("settingsList"));
    List_line->setGeometry(10, 70, 281, 231);
    List_line->setFont(font);

    caption(QStringLiteral("Sürüm Numarası Seç"), container, font, QRect(10, 315, 165, 20));
    caption(QStringLiteral("Paket Bilgisi"), container, font, QRect(300, 48, 261, 20));
    caption(QStringLiteral("Paket Listesi"), container, font, QRect(10, 48, 261, 20));

    Update_button->hide();
    dPackageDict.clear();

    connect(List_line, &QListWidget::itemClicked, this, [this] { _listItemClicked(); });
    connect(Search_line, &QLineEdit::returnPressed, this, [this] { _searchQuery(Search_line); });
    connect(Search_line, &QLineEdit::textChanged, this, [this] { _searcLineChange(); });
    connect(Search_button, &QPushButton::clicked, this, [this] { _searchQuery(Search_line); });
    connect(Download_button, &QPushButton::clicked, this, [this] { _btnClicked(); });
    // This signal also comes when code refills the box or moves its index, not only on a user's
    // choice. _btnVersion() therefore checks for itself whether the moment counts.
    connect(Version_list, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { _btnVersion(); });
    connect(Update_button, &QPushButton::clicked, this, [this] { _updatePackage(); });
    // Sender and receiver are this same object on one thread, so these connections call the slot
    // directly and emit returns after it has run. endRun() depends on that order: it stores its
    // follow-up first and emits afterwards.
    connect(this, &PMDialog::outSignal, this, &PMDialog::_setDescText);
    connect(this, &PMDialog::okSignal, this, &PMDialog::_updateList);
    connect(this, &PMDialog::_messagesSignal, this, &PMDialog::_messages);
    connect(this, &PMDialog::_updateSignal, this, &PMDialog::_listItemClicked);

    btnIsUninstall = false;
    dwnVersion.clear();

    auto *layout = new QVBoxLayout;
    layout->addWidget(container);
    setLayout(layout);
    center();

    // Comes last because the answer fills widgets created above; the list stays empty until pip
    // has replied.
    startFirstList();
}

// Shows the page of the current row, after a click and also after a finished install or update
// through _updateSignal. It reads the current row, so selectRowOf() has to run before that signal.
void PMDialog::_listItemClicked()
{
    // What a finished run left to follow the refresh of its package's page comes after
    // the lookup's answer.
    std::function<void(bool)> then = std::exchange(m_afterLookup, nullptr);
    Description_line->setStyleSheet(QLatin1String(White));
    Update_button->show();
    QListWidgetItem *item = List_line->currentItem();
    if (!item) {
        core::reportFailure(lcPackages, QStringLiteral("package list: no package row is current"));
        // The follow-up must run here too: after an install it sends the closing message, and that
        // message unlocks the form.
        if (then)
            then(false);
        return;
    }
    const QString packageName = item->text();
    // The index knows a project under its normalised name, whatever pip lists.
    dPackageDict.insert(QStringLiteral("Json page"),
                        baseUrl + encodedName(normalised(packageName)) + QStringLiteral("/json"));
    dPackageDict.insert(QStringLiteral("PyPI page"),
                        indexBase.toString() + QStringLiteral("/project/") + normalised(packageName)
                            + QLatin1Char('/'));
    // A row of the list stands for an installed package, so the page will offer removal instead of
    // installation.
    dPackageDict.insert(IsInstalled, true);
    // Kept apart from m_shownName until the answer arrives; if the lookup fails, the install
    // button still refers to the package shown before.
    m_lookupName = packageName;
    _fetchPackageData(std::move(then));
}

// Allows an update only to a version other than the installed one: with 1.0 installed, choosing
// 1.1 or 0.9 enables the button and choosing 1.0 disables it. During a run, or for a package that
// is not installed, the button is left alone.
void PMDialog::_btnVersion()
{
    if (m_running || !btnIsUninstall)
        return;
    Update_button->setEnabled(dwnVersion != Version_list->currentText());
}

void PMDialog::_btnClicked()
{
    // One button serves both actions; _writeData() sets this flag together with the button's text,
    // and the two must change together.
    if (btnIsUninstall)
        _uninstallPackage();
    else
        _downloadPackage();
}

// Puts the buttons into the state without a chosen package, used after a removal has succeeded or
// failed. The install button stays disabled until the next page.
void PMDialog::_btnChanged()
{
    Download_button->setEnabled(false);
    btnIsUninstall = false;
    Download_button->setText(QStringLiteral("Kur"));
    Update_button->hide();
}

void PMDialog::_searcLineChange()
{
    // With a row still selected the button keeps its place while the user types, since it acts on
    // that row and not on the typed text.
    if (List_line->selectedItems().isEmpty())
        Update_button->hide();
}

// --- the installed-package list ---

void PMDialog::startFirstList()
{
    _setInstructionPage([this](std::optional<QVariantMap> map) {
        // Set on failure as well: it says that the first attempt is over, not that a list exists.
        m_listed = true;
        if (map)
            dPackageDict = *map;
    });
}

// Replaces the visible list and returns the matching map of lower-case name to version. The answer
// is parsed before the widget is cleared, so an unreadable one leaves the old rows standing.
std::optional<QVariantMap> PMDialog::fillList(const QByteArray &pipOutput)
{
    const auto packages = parsePipList(pipOutput);
    if (!packages) {
        core::reportFailure(lcPackages,
                            QStringLiteral("package list: pip's answer is not a list of packages"));
        return std::nullopt;
    }
    QVariantMap map;
    List_line->clear();
    for (const InstalledPackage &package : *packages) {
        // _searchQuery() lowers the typed text too, so its exact comparison finds "PyYAML" under
        // "pyyaml".
        const QString name = package.name.toLower();
        List_line->addItem(name);
        map.insert(name, package.version);
    }
    List_line->sortItems(Qt::AscendingOrder);
    map.insert(IsInstalled, true);
    return map;
}

// Asks pip for the installed packages and hands `done` the new map, or nothing on failure. `done`
// is called on every path while this window exists, and always from a later event, so callers may
// finish their own work first.
void PMDialog::_setInstructionPage(std::function<void(std::optional<QVariantMap>)> done)
{
    const auto python = selectedPython(m_settings, "package list");
    if (!python) {
        // Posted instead of called, to keep the same order as a real run. With this window as
        // context the call is dropped if the window goes away first.
        QTimer::singleShot(0, this, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    auto *pip = new PipRun(*python, pipListArguments(), packageTimeouts().listMs,
                           PipRun::Channels::OutputOnly);
    connect(pip, &PipRun::ended, this, [this, pip, done = std::move(done)](int code) {
        if (code != 0) {
            // PipRun has already reported these two cases; only an exit code of pip itself still
            // needs a line.
            if (!pip->notStarted() && !pip->timedOut())
                core::reportFailure(lcPackages, "package list",
                                    QStringLiteral("pip list ended with code %1").arg(code));
            done(std::nullopt);
            return;
        }
        // The output has to be read inside this slot, because the run deletes itself afterwards.
        done(fillList(pip->output()));
    });
}

// Reads the list again after a run. `text` names the package to select when `isDwn` is true; a
// removal passes false and selects nothing.
void PMDialog::_updateList(const QString &text, bool isDwn)
{
    // Taken before the map is replaced, because selectRowOf() finds new packages by comparing the
    // two.
    prev_dPackageDict = dPackageDict;
    _setInstructionPage([this, text, isDwn](std::optional<QVariantMap> map) {
        if (map) {
            dPackageDict = *map;
            if (isDwn)
                selectRowOf(text);
        }
        // Runs even when pip list failed, since the closing message and the unlocking of the form
        // hang on it. The member is emptied before the call, so the callback cannot run a second
        // time.
        if (m_afterList)
            std::exchange(m_afterList, nullptr)();
    });
}

// Makes the row of a freshly installed package current. An exact match wins; otherwise the package
// is sought among the names that appeared since the previous list.
void PMDialog::selectRowOf(const QString &text)
{
    for (int row = 0; row < List_line->count(); ++row) {
        if (List_line->item(row)->text() == text) {
            List_line->setCurrentRow(row);
            List_line->scrollToItem(List_line->item(row));
            return;
        }
    }
    // For "my-pkg" with "idna", "my_pkg" and "urllib3" newly listed, "idna" is the first
    // candidate, being first in the map's order, and the normalised comparison below then picks
    // "my_pkg".
    QStringList added;
    for (auto it = dPackageDict.cbegin(); it != dPackageDict.cend(); ++it) {
        if (it.key() != IsInstalled && !prev_dPackageDict.contains(it.key()))
            added << it.key();
    }
    if (added.isEmpty())
        return;
    // Several new names: the package came with its dependencies. Prefer the one that
    // pip and the index take for the same name.
    QString chosen = added.first();
    for (const QString &name : added) {
        if (normalised(name) == normalised(text))
            chosen = name;
    }
    const auto rows = List_line->findItems(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!rows.isEmpty()) {
        List_line->setCurrentItem(rows.first());
        List_line->scrollToItem(rows.first());
    }
    core::reportFailure(lcPackages, QStringLiteral("package list: no row reads \"%1\"; the new row "
                                                   "\"%2\" is current")
                                        .arg(text, chosen));
}

// --- the lookup and the info page ---

void PMDialog::_fetchPackageData(std::function<void(bool found)> then)
{
    // The name in this address is percent-encoded already, so it is parsed as encoded; treating it
    // as plain text could change its meaning.
    const QByteArray address = dPackageDict.value(QStringLiteral("Json page")).toString().toUtf8();
    // A newer lookup takes the place of the one under way, whose answer is dropped.
    m_lookup->start(QUrl::fromEncoded(address, QUrl::StrictMode), headers,
                    packageTimeouts().lookupMs,
                    [this, then = std::move(then)](const std::optional<PackageDocument> &document,
                                                   const QString &failure) {
                        if (!document) {
                            core::reportFailure(lcPackages, "package lookup failed", failure);
                            _packageNotFound();
                        } else {
                            showDocument(*document);
                        }
                        // Called after the page or the failure message has been dealt with, in
                        // both cases, so a follow-up may rely on the refreshed page and always
                        // gets its turn.
                        if (then)
                            then(document.has_value());
                    });
}

bool PMDialog::isLookingUp() const
{
    return m_lookup->isRunning();
}

// Moves an answer into the version box and dPackageDict, then has the page written. The entries of
// installed packages stay in the map, which _writeData() needs to find the installed version.
void PMDialog::showDocument(const PackageDocument &document)
{
    Version_list->clear();
    // Has to come before _writeData(), which looks up the installed version in this box. By
    // natural order "1.10" stands above "1.9".
    Version_list->addItems(newestFirst(document.releases));

    dPackageDict.insert(QStringLiteral("Author"), document.author);
    dPackageDict.insert(QStringLiteral("name"), document.name);
    dPackageDict.insert(QStringLiteral("version"), document.version);
    dPackageDict.insert(QStringLiteral("details"), document.summary);
    dPackageDict.insert(QStringLiteral("Homepage"), document.homePage);
    dPackageDict.insert(QStringLiteral("Requirements"), document.requiresDist);
    for (auto it = dPackageDict.begin(); it != dPackageDict.end(); ++it) {
        if (it.value().isNull())
            it.value() = QString(QLatin1String(""));
    }
    // From here on the install button means this package. It is the name that was asked for, not
    // the one in the index's answer, that later goes to pip.
    m_shownName = m_lookupName;
    _writeData(dPackageDict.value(IsInstalled).toBool());
}

// Writes the page from dPackageDict and sets the buttons to match. It starts no lookup, so
// leaveRun() can also use it to restore a page from the stored values.
void PMDialog::_writeData(bool isInstalled)
{
    auto text = [this](const char *key) {
        return dPackageDict.value(QLatin1String(key)).toString();
    };
    const QString name = text("name");
    const QVariant requirements = dPackageDict.value(QStringLiteral("Requirements"));
    // A list is shown in Python's notation; anything else has been turned into text by
    // showDocument() or is converted here.
    const QString requirementsText = requirements.type() == QVariant::StringList
                                         ? pythonListRepr(requirements.toStringList())
                                         : requirements.toString();

    QString installedVersion;
    if (isInstalled) {
        // The quick attempt: "Typing_Extensions" is sought as "typing-extensions". If pip listed
        // "typing_extensions", this misses and the search below compares normalised names.
        const QString key = QString(name).replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
        if (dPackageDict.contains(key)) {
            installedVersion = dPackageDict.value(key).toString();
        } else {
            // pip may list the name with "_" or "." where the index writes "-".
            for (auto it = dPackageDict.cbegin(); it != dPackageDict.cend(); ++it) {
                // Without the first test a page field could be taken for a package and its text
                // shown as the installed version.
                if (isPackageKey(it.key()) && normalised(it.key()) == normalised(name)) {
                    installedVersion = it.value().toString();
                    break;
                }
            }
        }
    }

    // Plain text throughout: the index's texts are never read as markup.
    QStringList lines{name.toUpper(), QString(), QString()};
    if (isInstalled)
        lines << QStringLiteral("İndirilen versiyon : ") + installedVersion << QString()
              << QString();
    lines << QStringLiteral("Güncel versiyon : ") + text("version") + QLatin1Char(' ')
          << QStringLiteral("Açıklama :") + text("details") + QLatin1Char(' ')
          << QStringLiteral("Anasayfa : ") + text("Homepage") + QStringLiteral("  ")
          << QStringLiteral("PyPI sayfası :") + text("PyPI page") + QLatin1Char(' ')
          << QStringLiteral("Yazar : ") + text("Author") + QLatin1Char(' ')
          << QStringLiteral("Gerekli olanlar : ") + requirementsText;
    Description_line->setPlainText(lines.join(QLatin1Char('\n')));
    // Puts the cursor at the top, so that the page is read from its heading.
    QTextCursor start = Description_line->textCursor();
    start.movePosition(QTextCursor::Start);
    Description_line->setTextCursor(start);

    if (isInstalled) {
        // Both values must be set before the index changes, because that change calls
        // _btnVersion(), which reads them.
        dwnVersion = installedVersion;
        btnIsUninstall = true;
        // An installed version the index does not list gives -1 and leaves the box without a
        // choice. An update started like that carries an empty version, which startRun() refuses.
        Version_list->setCurrentIndex(
            Version_list->findText(installedVersion, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // Called explicitly because an unchanged index sends no signal, and the button would then
        // keep the state of the previous package.
        _btnVersion();
        Download_button->setEnabled(true);
        Download_button->setText(QStringLiteral("Kaldır"));
    } else {
        btnIsUninstall = false;
        Download_button->setEnabled(true);
        Update_button->setEnabled(false);
        Download_button->setText(QStringLiteral("Kur"));
    }
    Description_line->setStyleSheet(QLatin1String(White));
}

// Looks up the typed name and decides beforehand whether it is installed, by comparing it with the
// rows of the list. The row is selected only after the index has answered, so a failed search
// leaves the selection as it was.
void PMDialog::_searchQuery(QLineEdit *query)
{
    Update_button->hide();
    const QString trimmed = query->text().trimmed();
    if (trimmed.isEmpty())
        return;
    const QString name = trimmed.toLower();

    QList<QListWidgetItem *> rows = List_line->findItems(name, Qt::MatchExactly);
    if (rows.isEmpty()) {
        // The same package under pip's spelling ("typing_extensions" for
        // "typing-extensions").
        for (int row = 0; row < List_line->count(); ++row) {
            if (normalised(List_line->item(row)->text()) == normalised(name)) {
                rows << List_line->item(row);
                break;
            }
        }
    }

    // Asked under the normalised name ("appJar" as "appjar", "Typing_Extensions" as
    // "typing-extensions"), which the index answers for every spelling.
    dPackageDict.insert(QStringLiteral("PyPI page"), indexBase.toString()
                                                         + QStringLiteral("/project/")
                                                         + normalised(name) + QLatin1Char('/'));
    dPackageDict.insert(QStringLiteral("Json page"),
                        baseUrl + encodedName(normalised(name)) + QStringLiteral("/json"));
    dPackageDict.insert(IsInstalled, !rows.isEmpty());
    // For an installed package the name continues in pip's spelling from the list, not as it was
    // typed.
    m_lookupName = rows.isEmpty() ? name : rows.first()->text();
    // The row is found again by its text when the answer comes: the list may have been
    // read anew meanwhile.
    const std::optional<QString> row =
        rows.isEmpty() ? std::nullopt : std::optional<QString>(rows.first()->text());
    _fetchPackageData([this, row](bool found) {
        if (!found)
            return;
        // An installed package gets the update button and its row becomes current; update and
        // removal take their package name from that row.
        if (row) {
            Update_button->show();
            const auto now = List_line->findItems(*row, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (!now.isEmpty())
                List_line->setCurrentItem(now.first());
        } else {
            // Drops the selection, so that no row stands for a package other than the one on the
            // page.
            List_line->setCurrentRow(-1);
            List_line->clearSelection();
            // The box is sorted newest first, so the latest release is offered.
            Version_list->setCurrentIndex(0);
        }
    });
}

void PMDialog::_packageNotFound()
{
    widgets::CustomizeMessageBox_Ok(m_settings, QStringLiteral("Paket Bulunamadı!"),
                                    QStringLiteral("critical"));
    // Unlocks the fields but does not touch m_running; that is cleared by _messages() or
    // leaveRun().
    noneBlock();
}

// --- pip runs ---

void PMDialog::_downloadPackage()
{
    block();
    if (List_line->count() > 0)
        List_line->setCurrentRow(0);
    // Uses the name whose page is shown and not the search line, whose text may have been changed
    // since the lookup.
    startRun(RunKind::Install, m_shownName, Version_list->currentText());
}

void PMDialog::_updatePackage()
{
    block();
    QListWidgetItem *item = List_line->currentItem();
    // Without a current row the name is empty. That is not a valid package name, so startRun()
    // reports it and pip is not started.
    startRun(RunKind::Update, item ? item->text() : QString(), Version_list->currentText());
}

void PMDialog::_uninstallPackage()
{
    block();
    QListWidgetItem *item = List_line->currentItem();
    startRun(RunKind::Removal, item ? item->text() : QString(), QString());
}

// Checks an action before pip may run: name, version, interpreter and, except for removals,
// whether the system manages that interpreter. Callers have locked the form already, so every path
// must go on to runPip(), endRun() or leaveRun(), or the window would stay locked.
void PMDialog::startRun(RunKind kind, const QString &name, const QString &version)
{
    // The run is for the package on show: a lookup still under way is dropped, so that
    // its answer cannot change the page and the buttons while pip runs.
    m_lookup->cancel();
    // Keeps _btnVersion() from enabling the update button while the run lasts.
    m_running = true;
    Description_line->clear();

    // Refusals take the same way out as a failed pip run. They are posted, so startRun() has
    // returned before a message appears, and they carry code 1, for which endRun() writes no extra
    // line about the code.
    auto failLater = [this, kind, name](const QString &why, const QString &told) {
        core::reportFailure(lcPackages, why);
        QTimer::singleShot(0, this, [this, kind, name, told] { endRun(kind, name, 1, told); });
    };
    // Only a plain package name and release number reach pip, so that nothing typed in
    // the search line or sent by the index can become one of pip's options.
    if (!isProjectName(name)) {
        failLater(QStringLiteral("pip not run: not a package name: \"%1\"").arg(name),
                  QStringLiteral("Paketin adı geçerli bir paket adı değil."));
        return;
    }
    // A removal passes an empty version and names only the package, so it is exempt.
    if (kind != RunKind::Removal && !isPlainVersion(version)) {
        failLater(QStringLiteral("pip not run: not a release number: \"%1\"").arg(version),
                  QStringLiteral("Geçerli bir sürüm numarası seçilmedi."));
        return;
    }
    const auto python = selectedPython(m_settings, "pip not run");
    if (!python) {
        failLater(QStringLiteral("pip not run: no interpreter"), NoInterpreter());
        return;
    }
    // Removals go straight to pip, since the offer of a separate environment concerns installing.
    if (kind == RunKind::Removal) {
        runPip(kind, name, version, *python);
        return;
    }
    // An interpreter of the operating system refuses every install: the learner may have
    // Kelva's own environment made for it, and the package goes there.
    config::checkExternallyManaged(*python, this,
                                   [this, kind, name, version, python = *python](bool managed) {
                                       if (managed)
                                           ownEnvironmentThenPip(kind, name, version, python);
                                       else
                                           runPip(kind, name, version, python);
                                   });
}

// Offers the learner a separate environment, makes it, selects it in the settings and then runs
// pip with its interpreter instead of the system's. Refusing leads to leaveRun(); each failure
// goes through endRun(), so the form is unlocked either way.
void PMDialog::ownEnvironmentThenPip(RunKind kind, const QString &name, const QString &version,
                                     const QString &python)
{
    // Declared outside the try block because the steps after it still need the result.
    config::OwnEnvironment::Outcome made;
    try {
        if (!askForOwnEnvironment(m_settings)) {
            leaveRun();
            return;
        }
        _setDescText(QStringLiteral("Kelva'nın Python ortamı hazırlanıyor...\n"));
        LoadingMessageBox box;
        box.applyLook(widgets::interfaceFont(m_settings, 6));
        config::OwnEnvironment own(python);
        box.execute([&own, &box](std::function<void()> done) {
            // Connected before start(), so that even an immediate finish closes the box.
            connect(&own, &config::OwnEnvironment::finished, &box, done);
            own.start();
        });
        made = own.outcome();
    } catch (const std::exception &error) {
        core::reportFailure(lcPackages, "own environment", QString::fromUtf8(error.what()));
        endRun(kind, name, 1, config::OwnEnvironment::failureHeading());
        return;
    }
    if (!made.ready) {
        endRun(kind, name, 1,
               config::OwnEnvironment::failureHeading() + QStringLiteral("<br>") + made.reason);
        return;
    }
    // Selecting comes before the install: the list read afterwards asks the interpreter named in
    // the settings, and with the old one it would not show the new package.
    try {
        config::OwnEnvironment::select(m_settings, made);
    } catch (const std::exception &error) {
        core::reportFailure(lcPackages, "own environment not selected",
                            QString::fromUtf8(error.what()));
        endRun(kind, name, 1, QStringLiteral("Ayarlar dosyasına yazılamadı."));
        return;
    }
    _setDescText(QStringLiteral("Python ortamı hazır: %1\n").arg(made.python));
    runPip(kind, name, version, made.python);
}

// Undoes block() and startRun() when the learner declines, without a message and without asking
// the index again.
void PMDialog::leaveRun()
{
    // Refused: the page and its buttons as they were before the click.
    const QString chosen = Version_list->currentText();
    // Must be false before _btnVersion() is called below, which otherwise returns without setting
    // the update button.
    m_running = false;
    noneBlock();
    _writeData(dPackageDict.value(IsInstalled).toBool());
    Version_list->setCurrentText(chosen);
    _btnVersion();
}

// Builds pip's argument list and starts the run; name and version have passed the checks of
// startRun(). Lines are shown while pip works, and the end is judged once and handed to endRun().
void PMDialog::runPip(RunKind kind, const QString &name, const QString &version,
                      const QString &python)
{
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("pip")};
    if (kind == RunKind::Removal) {
        // "-y" answers pip's question in advance; the child's standard input is closed, so nobody
        // could confirm the removal.
        arguments << QStringLiteral("uninstall") << QStringLiteral("-y") << name
                  << QStringLiteral("--disable-pip-version-check");
        _setDescText(QStringLiteral("%1 paketi kaldırılıyor...\n").arg(name));
    } else {
        // The version is pinned, as in "demo==1.0", so pip installs the chosen release and not the
        // newest. Updates use the same command and may therefore also go to an older one.
        arguments << QStringLiteral("install") << name + QStringLiteral("==") + version
                  << QStringLiteral("--disable-pip-version-check");
        // pip asks the index that the lookup asked.
        if (indexBase != QUrl(QStringLiteral("https://pypi.org")))
            arguments << QStringLiteral("--index-url")
                      << indexBase.toString() + QStringLiteral("/simple/");
        _setDescText((kind == RunKind::Install
                          ? QStringLiteral("%1 paketinin %2 sürümü kuruluyor...\n")
                          : QStringLiteral("%1 paketi %2 sürümüne güncelleniyor...\n"))
                         .arg(name, version));
    }
    auto *run = new PipRun(python, arguments, packageTimeouts().pipMs);
    // The pane tells in Turkish what pip does; pip's own words go to the failure log
    // when the run fails.
    connect(run, &PipRun::line, this, [this](const QString &text) {
        const QString told = pipLineInTurkish(text);
        if (!told.isEmpty())
            emit outSignal(told + QLatin1Char('\n'));
    });
    connect(run, &PipRun::ended, this, [this, kind, name, run](int exitCode) {
        QString told;
        // pip ends a removal that left the package in place with code 0 all the same.
        if (kind == RunKind::Removal && exitCode == 0 && !run->notStarted() && !run->timedOut()
            && removalLeftPackage(QString::fromUtf8(run->output())))
            exitCode = 1;
        // These two cases come before the exit code: both end with -1, and reading their output
        // for a pip failure would hide the real cause.
        if (run->notStarted()) {
            told = NoInterpreter();
        } else if (run->timedOut()) {
            told = QStringLiteral("pip belirlenen sürede bitmediği için durduruldu.");
        } else if (exitCode != 0) {
            const QString output = QString::fromUtf8(run->output());
            core::reportFailure(
                lcPackages,
                QStringLiteral("pip ended with code %1:\n%2").arg(exitCode).arg(output.trimmed()));
            // The whole kept output is searched, not just its last line, because the telling
            // phrase often stands further up.
            const PipFailure failure = readPipFailure(output);
            told = failure.sentence();
            // The sentence is shown as markup with "<br>" in it, so pip's line is escaped; a "<"
            // in it would otherwise be read as a tag.
            if (failure.kind == PipFailure::Other && !failure.lastLine.isEmpty())
                told +=
                    QStringLiteral("<br>pip'in son iletisi: ") + failure.lastLine.toHtmlEscaped();
        }
        endRun(kind, name, exitCode, told);
    });
}

// Ends an action of any kind. A failure is told at once; a success first refreshes the list, and
// after an install or update the page too. Each branch leads to _messages(), which unlocks the
// form and clears m_running.
void PMDialog::endRun(RunKind kind, const QString &name, int exitCode, const QString &failure)
{
    // Records the unusual codes, among them the -1 of a run that never started, crashed or was
    // stopped.
    if (exitCode != 0 && exitCode != 1)
        core::reportFailure(lcPackages, QStringLiteral("pip ended with code %1").arg(exitCode));
    // Captures `failure` by reference, so it may be called only within endRun() and must not be
    // stored for later.
    auto failed = [this, &failure](const QString &sentence) {
        const QString text =
            failure.isEmpty() ? sentence : sentence + QStringLiteral("<br>") + failure;
        // The pane says what the box says, in plain lines.
        _setDescText(QTextDocumentFragment::fromHtml(text).toPlainText() + QLatin1Char('\n'));
        emit _messagesSignal(1, text);
    };
    if (kind == RunKind::Removal) {
        if (exitCode == 0) {
            // The list is read again first; the box follows the refreshed list.
            m_afterList = [this] {
                // The removed package's versions go and the buttons are reset before the message,
                // so that nothing can act on it any more.
                Version_list->clear();
                _btnChanged();
                emit _messagesSignal(0, QStringLiteral("Paket Başarılı Bir Şekilde Kaldırıldı."));
            };
            // Comes after the follow-up has been stored: the slot runs within this emit and finds
            // the new list through a later event.
            emit okSignal(QString(), false);
            return;
        }
        _btnChanged();
        failed(QStringLiteral("Kaldırma işlemi gerçekleştirilirken bir hata oluştu."));
        return;
    }
    const bool install = kind == RunKind::Install;
    if (exitCode == 0) {
        // The success of an install passes through two waits: okSignal reads the list and selects
        // the package, then this callback asks for its page, and the callback stored within it
        // reports once the index has answered.
        m_afterList = [this, install] {
            // Ignores whether the lookup succeeded: pip has done its work, and the message must
            // come for the form to be unlocked. It is stored before _updateSignal, whose slot
            // takes it at once.
            m_afterLookup = [this, install](bool) {
                emit _messagesSignal(0, install
                                            ? QStringLiteral("Kurulum Başarı ile Tamamlandı.")
                                            : QStringLiteral("Güncelleme Başarı ile Tamamlandı."));
            };
            emit _updateSignal();
        };
        emit okSignal(name, true);
    } else {
        failed(install ? QStringLiteral("Kurulum yapılırken bir hata oluştu.")
                       : QStringLiteral("Güncelleme yapılırken bir hata oluştu."));
    }
}

// Inserts plain text at the cursor and leaves the cursor at the end, so successive calls add up to
// a log that scrolls along. startRun() empties the pane beforehand.
void PMDialog::_setDescText(const QString &text)
{
    QTextCursor cursor = Description_line->textCursor();
    cursor.insertText(text);
    cursor.movePosition(QTextCursor::End);
    Description_line->setTextCursor(cursor);
    Description_line->ensureCursorVisible();
}

// Shows the result of an action and then ends it; an `err` of 1 selects the critical look, other
// values the informational one. m_running stays set until the box call has returned.
void PMDialog::_messages(int err, const QString &text)
{
    widgets::CustomizeMessageBox_Ok(
        m_settings, text, err == 1 ? QStringLiteral("critical") : QStringLiteral("information"));
    noneBlock();
    m_running = false;
}

// --- locking, placing, closing ---

void PMDialog::block()
{
    Search_button->setEnabled(false);
    Search_line->setEnabled(false);
    List_line->setEnabled(false);
    Download_button->setEnabled(false);
    Update_button->setEnabled(false);
}

// Leaves the install and update buttons alone: whether they may be used depends on the package
// shown, and _writeData() or _btnChanged() decides that.
void PMDialog::noneBlock()
{
    Search_button->setEnabled(true);
    Search_line->setEnabled(true);
    List_line->setEnabled(true);
}

void PMDialog::center()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = geometry().size();
    // Relative to the primary screen's size: on 1920 x 1080 the 620 x 393 window goes to x = 650
    // and y = 343, the 343.5 being rounded down.
    move(static_cast<int>(std::floor((area.width() - size.width()) / 2.0)),
         static_cast<int>(std::floor((area.height() - size.height()) / 2.0)));
}

void PMDialog::close()
{
    // Ends a modal exec() with the result 1. A pip run under way is not stopped by this; the
    // destructor only disconnects it from the window.
    done(1);
}

} // namespace kelva::packages
