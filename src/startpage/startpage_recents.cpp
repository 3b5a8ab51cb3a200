// The start page's right panel: the recently used files, or the placeholder.

#include "config/configuration.h"
#include "config/settings.h"
#include "core/report.h"
#include "files/recentmanager.h"
#include "startpage/startpage.h"
#include "startpage/startpagehost.h"
#include "startpage/ucemptyrecent.h"
#include "widgets/cardrow.h"
#include "widgets/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace kelva::startpage {

namespace {

// Only a missing member is an error. A value of another type is converted: the number 5 becomes
// "5", while null or an array becomes an empty text.
QString requiredText(const QJsonObject &entry, const char *name)
{
    const auto found = entry.constFind(QLatin1String(name));
    if (found == entry.constEnd())
        throw std::runtime_error(std::string("KeyError: '") + name + "'");
    return found->toVariant().toString();
}

QJsonArray readEntries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(path, error.errorString()).toStdString());
    // If the top level is not an object, object() gives an empty one, so that case ends in the
    // same error as a missing "files". An empty array is valid and gives no rows.
    const QJsonValue files = document.object().value(QStringLiteral("files"));
    if (!files.isArray())
        throw std::runtime_error("KeyError: 'files'");
    return files.toArray();
}

} // namespace

void StartPage::rightPanelUI(QFrame *panel)
{
    // The label and the list start without a parent, because only the number of loaded entries
    // decides whether they go into the panel's layout.
    lbl_title_recent = new QLabel();
    lbl_title_recent->setObjectName(QStringLiteral("lblTitleRecent"));
    lbl_title_recent->setFont(font_editor);
    lbl_title_recent->setContentsMargins(10, 10, 10, 10);

    lw_recent = new QListWidget();
    lw_recent->setMinimumWidth(480);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(lw_recent->sizePolicy().hasHeightForWidth());
    lw_recent->setSizePolicy(policy);
    lw_recent->setFrameShape(QFrame::NoFrame);
    lw_recent->setObjectName(QStringLiteral("lwRecent"));
    connect(lw_recent, &QListWidget::itemClicked, this, &StartPage::onClickRecentItem);
    lw_recent->setStyleSheet(
        QStringLiteral("QListWidget::item:hover {background-color:rgb(230,238,255);}"));
    lw_recent->setSelectionMode(QAbstractItemView::NoSelection);

    // Has to exist before loadRecents, which uses it at once.
    rm = std::make_unique<files::RecentManager>(recentsPath());
    loadRecents();

    auto *rightVLayout = new QVBoxLayout(panel);
    // The count is also zero when the store could not be read, since loadRecents reports its
    // errors instead of passing them on. The placeholder then appears as well.
    if (lw_recent->count() == 0) {
        // The title and the list stay unplaced; the page owns them.
        lbl_title_recent->setParent(this);
        lbl_title_recent->hide();
        lw_recent->setParent(this);
        lw_recent->hide();
        emptyrecent = new UcEmptyRecent(mainWindow->settings(), panel);
        rightVLayout->addWidget(emptyrecent);
        return;
    }
    rightVLayout->addWidget(lbl_title_recent);
    rightVLayout->addWidget(lw_recent);
    // Index 1 is the list; the title has a stretch of 0, so the list takes the spare height.
    rightVLayout->setStretch(1, 2);
    rightVLayout->setSpacing(10);
}

// The two parts are joined as they are, with no separator added: "/home/a" and "/r.json" give
// "/home/a/r.json".
QString StartPage::recentsPath() const
{
    return config::Configuration::getHomeDir()
           + mainWindow->settings().text(config::keys::recentJson);
}

// Runs while the page is built and again after an entry has been removed. The two try blocks are
// separate so that a failed first-start step does not keep the entries from being read.
void StartPage::loadRecents()
{
    // A settings file without the first-start flag must not stop the page from starting.
    try {
        rm->removeAllItemNotExist(mainWindow->settings());
    } catch (const std::exception &e) {
        core::reportFailure(lcStartPage, QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
    try {
        // On a repeated call the old rows have to go first, or the remaining entries would be
        // listed twice.
        lw_recent->clear();
        const QString path = recentsPath();
        if (!QFileInfo::exists(path))
            rm->createRecentJson();
        const QJsonArray entries = readEntries(path);
        // Rows appear as the entries are read. If the third of five lacks a member, requiredText
        // throws: the first two stay, the last three are not shown. An element that is not an
        // object fails in the same way, at "filename".
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            const QString filename = requiredText(entry, "filename");
            const QString filepath = requiredText(entry, "filepath");
            const QString opendate = requiredText(entry, "opendate");
            // Created only after all three texts have been read, so a missing member leaves no
            // blank row.
            auto *row = new widgets::CardRow(widgets::CardKind::StartRecent, cardFont(), this);
            row->setValue(filename, filepath, opendate);
            auto *item = new QListWidgetItem(lw_recent);
            item->setData(Qt::UserRole, entry.toVariantMap());
            item->setSizeHint(row->sizeHint());
            lw_recent->setItemWidget(item, row);
        }
    } catch (const std::exception &e) {
        core::reportFailure(lcStartPage, QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
    lw_recent->setCurrentIndex(QModelIndex());
}

void StartPage::onClickRecentItem(QListWidgetItem *item)
{
    // Kept in a member because the box's callback calls removeItemClick without an argument.
    removeItemPath = item->data(Qt::UserRole).toMap().value(QStringLiteral("filepath")).toString();
    try {
        // Tested at the click, as the file may have gone since the list was loaded. A folder
        // passes too and goes on to handOver.
        if (QFileInfo::exists(removeItemPath)) {
            handOver(removeItemPath);
            return;
        }
        widgets::CustomizeMessageBox_Yes_No(
            mainWindow->settings(),
            QStringLiteral("<b>Dosya bulunamadı </br><b>Son kullanılan dosyalar listesinden "
                           "çıkarmak ister misiniz ?"),
            [this] { removeItemClick(); });
    } catch (const std::exception &e) {
        core::reportFailure(lcStartPage, QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
}

void StartPage::removeItemClick()
{
    // Only a successful removal reloads the list. That reload clears lw_recent and deletes the
    // clicked item, so onClickRecentItem must not use its item after the box has been answered.
    if (rm->removeItem(mainWindow->settings(), removeItemPath))
        loadRecents();
}

} // namespace kelva::startpage
