/*
 * Shows the stored list of recently used files in a small popup and acts on a click in it. The
 * constructor builds the widgets, has loadRecents() fill the list and only then lays out either
 * the list or a placeholder. Each list item carries its whole store entry, so onClickRecentItem()
 * works from the full path and not from the shortened text on screen. That path stays in
 * removeItemPath, which tells removeItemClick() what to drop when the message box calls it back.
 * The store and the settings are held by reference and must outlive the popup.
 */
#include "files/recentpopup.h"

#include "config/settings.h"
#include "core/report.h"
#include "files/recentmanager.h"
#include "widgets/cardrow.h"
#include "widgets/messagebox.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace kelva::files {

namespace {
// One factory for all popups, empty until setPlaceholderFactory() fills it; as a static inside the
// function it is built at the first call.
RecentPopup::PlaceholderFactory &placeholderFactory()
{
    static RecentPopup::PlaceholderFactory factory;
    return factory;
}

QWidget *placeholder(QWidget *parent)
{
    if (placeholderFactory())
        if (QWidget *made = placeholderFactory()(parent))
            return made;
    auto *label = new QLabel(QStringLiteral("Açık Dosya Bulunamadı!"), parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A missing member and one that is not a string, null included, both throw; loadRecents() catches
// the error and stops listing there.
QString textMember(const nlohmann::ordered_json &entry, const char *name)
{
    if (!entry.is_object())
        throw RecentError(QStringLiteral("an entry of 'files' is not an object"));
    const auto it = entry.find(name);
    if (it == entry.end() || !it->is_string())
        throw RecentError(QStringLiteral("an entry has no text '%1'").arg(QLatin1String(name)));
    return QString::fromStdString(it->get<std::string>());
}

// The family and base point size of the popup's texts from the settings ([Size]
// historymenusize) as they stand. A size that cannot be read is printed as "error: ..."
// and the row's usual size is used instead.
widgets::CardFont popupFont(const config::Settings &settings)
{
    widgets::CardFont font;
    font.family = settings.text(config::keys::editorFont);
    try {
        // When number() throws, nothing has been assigned yet, so font.size keeps the value
        // CardFont starts with.
        font.size = settings.number(config::keys::historyMenuFontSize);
    } catch (const std::exception &e) {
        core::reportFailure(lcFiles, QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
    return font;
}
} // namespace

// The dialog gets no Qt parent, so the main window does not own it; `mainWindow` may be null, but
// `openFile` is called unchecked and must hold a function.
RecentPopup::RecentPopup(QWidget *mainWindow, RecentManager &store, config::Settings &settings,
                         OpenFile openFile, std::function<void()> reloadSettings)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::Popup),
      m_mainWindow(mainWindow),
      m_store(store),
      m_settings(settings),
      m_openFile(std::move(openFile)),
      m_reloadSettings(std::move(reloadSettings))
{
    setMinimumSize(415, 218);
    setMaximumSize(415, 218);

    const widgets::CardFont base = popupFont(m_settings);
    QFont titleFont;
    if (!base.family.isEmpty())
        titleFont.setFamily(base.family);
    titleFont.setPointSize(base.size + 6);
    titleFont.setWeight(75);
    lbl_title_recent = new QLabel(QStringLiteral("Son Kullanılan Dosyalar"), this);
    lbl_title_recent->setObjectName(QStringLiteral("lblTitleRecent"));
    lbl_title_recent->setStyleSheet(QStringLiteral("color:#0070ba;"));
    lbl_title_recent->setContentsMargins(0, 0, 0, 0);
    lbl_title_recent->setFont(titleFont);

    lw_recent = new QListWidget(this);
    lw_recent->setMinimumWidth(400);
    lw_recent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    lw_recent->setFrameShape(QFrame::NoFrame);
    lw_recent->setSelectionMode(QAbstractItemView::NoSelection);
    lw_recent->setStyleSheet(QStringLiteral("QListWidget{ background-color: #f0f0f0;}"
                                            "QListWidget::item{}QListWidget::item:hover"
                                            "{background-color:#d0d7da;}; "));
    connect(lw_recent, &QListWidget::itemClicked, this, &RecentPopup::onClickRecentItem);

    // The rows have to be in place before the layout is made, because their count decides which
    // widgets go into it.
    loadRecents();

    auto *layout = new QVBoxLayout(this);
    if (lw_recent->count() == 0) {
        lbl_title_recent->hide();
        lw_recent->hide();
        emptyrecent = placeholder(this);
        layout->addWidget(emptyrecent);
    } else {
        layout->addWidget(lbl_title_recent);
        layout->addWidget(lw_recent);
        layout->setStretch(1, 2);
        layout->setSpacing(10);
    }
    if (m_mainWindow)
        move(m_mainWindow->geometry().topLeft() + QPoint(240, 107));
}

QString RecentPopup::shortened(const QString &text, int limit, int keep)
{
    // Counting code points keeps a character outside the 16-bit range from being cut in half. With
    // limit 28 and keep 25, a name of 28 stays whole and one of 29 becomes 25 plus the dots.
    // `keep` must not exceed `limit`, or the copy could run past the array.
    const QVector<uint> points = text.toUcs4();
    if (points.size() <= limit)
        return text;
    return QString::fromUcs4(points.constData(), keep) + QStringLiteral("...");
}

void RecentPopup::setPlaceholderFactory(PlaceholderFactory factory)
{
    placeholderFactory() = std::move(factory);
}

void RecentPopup::loadRecents()
{
    // The reset has its own try block, so a missing flag or another failure there is printed and
    // the listing still goes ahead.
    try {
        m_store.removeAllItemNotExist(m_settings);
    } catch (const std::exception &e) {
        core::reportFailure(lcFiles, QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
    lw_recent->clear();
    try {
        if (m_reloadSettings)
            m_reloadSettings();
        if (!QFileInfo::exists(m_store.jsonFile))
            m_store.createRecentJson();
        const nlohmann::ordered_json doc = m_store.readDocument();
        const auto files = doc.find("files");
        if (files == doc.end() || !files->is_array())
            throw RecentError(QStringLiteral("the list has no 'files'"));
        // All three texts are read before the row is made, so a malformed entry leaves no
        // half-built row; it ends the loop, and the rows before it stay listed.
        for (const auto &entry : *files) {
            const QString name = textMember(entry, "filename");
            const QString path = textMember(entry, "filepath");
            const QString date = textMember(entry, "opendate");
            auto *row = new widgets::CardRow(widgets::CardKind::RecentPopup, popupFont(m_settings),
                                             m_mainWindow);
            row->setCursor(Qt::PointingHandCursor);
            row->setValue(shortened(name, 28, 25), shortened(path, 75, 75), date);
            auto *item = new QListWidgetItem(lw_recent);
            // The entry goes through JSON text to become a QVariantMap, the form in which the
            // click handler looks up "filepath".
            item->setData(
                Qt::UserRole,
                QJsonDocument::fromJson(QByteArray::fromStdString(entry.dump())).toVariant());
            item->setSizeHint(row->sizeHint());
            lw_recent->setItemWidget(item, row);
        }
    } catch (const std::exception &e) {
        core::reportFailure(lcFiles, QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
    lw_recent->setCurrentIndex(QModelIndex());
}

void RecentPopup::onClickRecentItem(QListWidgetItem *item)
{
    removeItemPath = item->data(Qt::UserRole).toMap().value(QStringLiteral("filepath")).toString();
    if (QFileInfo::exists(removeItemPath)) {
        m_openFile(removeItemPath);
        close();
        return;
    }
    widgets::CustomizeMessageBox_Yes_No(
        m_settings,
        QStringLiteral("<b>Dosya bulunamadı </br><b>Son kullanılan dosyalar listesinden "
                       "çıkarmak ister misiniz ?"),
        [this] { removeItemClick(); });
}

// A failed removal leaves the rows as they are. After a successful one the file is read again, so
// a second entry with the same path, which the store keeps, still shows.
void RecentPopup::removeItemClick()
{
    if (m_store.removeItem(m_settings, removeItemPath))
        loadRecents();
}

} // namespace kelva::files
