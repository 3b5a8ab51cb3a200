/*
 * Shows the learner's exams as an icon with a count badge, lists the ones open now in a pop-up and
 * opens a window for the one chosen. A click on the icon fetches the exams first, and the list is
 * built only in that fetch's callback, filled by loadExams and then sized by fitPopup. Rows carry
 * just the exam's name, and onClickExamItem looks the record up again in the session, which may
 * have changed meanwhile. One exam window is tracked at a time, and while it is open a click
 * brings it forward instead of opening another.
 */
#include "mainwindow/examlist.h"

#include "config/settings.h"
#include "core/report.h"
#include "exam/examwindow.h"
#include "portal/portalsession.h"
#include "portal/userlabel.h"
#include "widgets/cardrow.h"
#include "widgets/messagebox.h"

#include <QDateTime>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace kelva::mainwindow {

namespace {

// A value of the exam record as Python's str() writes it.
QString plainText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // JSON numbers arrive as doubles, so whole values are written without a fraction: 40.0 becomes
    // "40", while 2.5 stays "2.5". Below 1e15 each whole double is exact and fits a qint64.
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        // The shortest digits that read back as the same double, so 0.1 is written as "0.1" and
        // not with a long tail.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("None");
    default:
        // A QJsonDocument holds only an array or an object at its top, so the value is wrapped in
        // an array of one and the outer brackets are cut off again: [[1,2]] becomes [1,2].
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    }
}

} // namespace

ExamList::ExamList(Parts parts, QObject *parent)
    : QObject(parent),
      m_parts(std::move(parts))
{
    m_icon = new portal::UserLabel;
    m_badgeText = new QLabel(m_icon);
    m_badgeText->setObjectName(QStringLiteral("examBadge"));
    // On the picture's own disc at the bottom right, in its blue, covering its "#".
    m_badgeText->setGeometry(29, 29, 23, 23);
    m_badgeText->setAlignment(Qt::AlignCenter);
    // The radius is half the badge's 23 px side, rounded down, which makes the square label a
    // disc.
    m_badgeText->setStyleSheet(QStringLiteral(
        "QLabel#examBadge{background-color:rgb(42,139,216);color:#ffffff;border-radius:11px;"
        "font-size:13px;font-weight:bold;}"));
    m_badgeText->hide(); // shown with the picture that has the disc
    m_icon->setPixmap(QPixmap(QStringLiteral(":/icon/images/exam.png")));
    m_icon->setStyleSheet(
        QStringLiteral("QLabel{background-color:transparent; font-size: 20px; color:#ffffff;}\n"
                       "QToolTip { background-color: white;color: black;border: black solid 1px}"));
    m_icon->setToolTip(QStringLiteral("Sınavlarınız"));
    m_icon->setFixedSize(55, 55);
    // Scales whichever picture is set to the fixed 55 px square, so the badge's position fits only
    // as long as that size stays.
    m_icon->setScaledContents(true);
    m_icon->setCursor(Qt::PointingHandCursor);
    connect(m_icon, &portal::UserLabel::clicked, this,
            [this] { core::guarded(core::windowGuard, "exams", [this] { exams(); }); });
}

ExamList::~ExamList()
{
    // The pop-up is created without a parent, so no other object would delete it along with this
    // one.
    delete m_popup;
}

// Refreshes the badge and picture from a new fetch, then runs `then` if one was given, whether or
// not the fetch succeeded. A failed fetch leaves the picture, the badge and m_count as they were.
void ExamList::setExamImage(std::function<void()> then)
{
    portal::PortalSession &session = *m_parts.session;
    session.fetchExams([this, then](bool fetched) {
        if (fetched) {
            m_badgeText->clear();
            m_badgeText->hide();
            // Being signed out restores the plain picture without a badge. m_count keeps its last
            // value here, so code that reads it has to ask signedIn as well, as showExamList does.
            if (!m_parts.session->signedIn()) {
                m_icon->setPixmap(QPixmap(QStringLiteral(":/icon/images/exam.png")));
            } else {
                m_count = m_parts.session->getCount();
                m_badgeText->setText(QString::number(m_count));
                m_badgeText->show();
                m_icon->setPixmap(QPixmap(QStringLiteral(":/icon/images/exam_number.png")));
            }
        }
        if (then)
            then();
    });
}

void ExamList::exams()
{
    // The list opens from the callback so that it is built from the refreshed data. After a failed
    // fetch it still opens, with what the session holds.
    setExamImage(
        [this] { core::guarded(core::windowGuard, "exam list", [this] { showExamList(); }); });
}

void ExamList::showExamList()
{
    // Offers the sign-in first; the state is then asked again, since the offer itself does not
    // tell whether anyone signed in.
    control();
    if (!m_parts.session->signedIn() || m_count <= 0)
        return;
    // An earlier pop-up goes, with its title and rows, before a new one takes its place.
    delete m_popup;
    m_popup = new QDialog(nullptr, Qt::FramelessWindowHint | Qt::Popup);
    m_popup->setAttribute(Qt::WA_DeleteOnClose);
    QFont titleFont(m_parts.settings->text(config::keys::editorFont));
    // Six points above the size the rows use: a setting of 10 gives a title of 16.
    titleFont.setPointSize(m_parts.settings->number(config::keys::historyMenuFontSize) + 6);
    titleFont.setWeight(75);
    auto *title = new QLabel(QStringLiteral("Sınavlarınız"), m_popup);
    title->setObjectName(QStringLiteral("lblTitleRecent"));
    title->setStyleSheet(QStringLiteral("color:#0070ba;"));
    title->setFont(titleFont);
    title->setContentsMargins(0, 0, 0, 0);
    m_popupList = new QListWidget(m_popup);
    m_popupList->setMinimumWidth(200);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(m_popupList->sizePolicy().hasHeightForWidth());
    m_popupList->setSizePolicy(policy);
    m_popupList->setFrameShape(QFrame::NoFrame);
    connect(m_popupList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        core::guarded(core::windowGuard, "exam", [&] { onClickExamItem(item); });
    });
    m_popupList->setStyleSheet(
        QStringLiteral("QListWidget{ background-color: #f0f0f0;}QListWidget::item{}"
                       "QListWidget::item:hover{background-color:#d0d7da;}; "));
    m_popupList->setSelectionMode(QAbstractItemView::NoSelection);
    m_popupList->horizontalScrollBar()->setVisible(false);
    loadExams(*m_popupList);
    // m_count can be above zero while no exam is open at this moment, because loadExams leaves out
    // those outside their time. An empty pop-up is dropped before it is ever shown.
    if (m_popupList->count() == 0) {
        delete m_popup;
        return;
    }
    auto *layout = new QVBoxLayout(m_popup);
    layout->addWidget(title);
    layout->addWidget(m_popupList);
    // Index 1 is the list, which therefore takes the spare height while the title keeps its own.
    layout->setStretch(1, 2);
    // fitPopup adds this same 10 to the height it works out, so the two have to change together.
    layout->setSpacing(10);
    // Has to come after the rows and the layout, whose margins it reads, and before the move,
    // which needs the final width.
    fitPopup(*title);
    // Its right edge where the 315 px wide list always had it.
    const QRect frame = m_parts.window->geometry();
    // The right edge stays 70 px inside the window's, whatever the width. For a window at x 100
    // and 1200 wide, a 315 px pop-up starts at 915 and a 500 px one at 730, and both end at 1230.
    m_popup->move(frame.x() + frame.width() - 70 - m_popup->width(), frame.y() + 107);
    // Blocks until the pop-up closes, with clicks on rows handled meanwhile. The dialog deletes
    // itself on closing, so nothing may use it after this call.
    m_popup->exec();
}

void ExamList::fitPopup(const QLabel &title)
{
    // 315 x 260 at least; wider for the rows' whole names and times, up to three fifths
    // of the screen, and higher for more rows, up to two thirds of it. A name still too long
    // for that elides, the whole name as its tooltip.
    const QScreen *screen = m_parts.window->screen();
    // The fixed size stands in when the window has no screen to ask.
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1366, 768);
    const QMargins margins = m_popup->layout()->contentsMargins();
    // Room for the vertical bar is set aside even if it does not appear, so that it cannot take
    // width from the rows when it does.
    const int scrollBar = m_popupList->verticalScrollBar()->sizeHint().width();
    int rowsWidth = 0;
    int rowsHeight = 0;
    for (int i = 0; i < m_popupList->count(); ++i) {
        QListWidgetItem *item = m_popupList->item(i);
        // Measured again with the style sheet's look, which the rows have only now.
        if (QWidget *row = m_popupList->itemWidget(item)) {
            row->ensurePolished();
            // The layout may have cached a size from before the style sheet applied; without
            // dropping it, sizeHint would return the old measure.
            if (row->layout())
                row->layout()->invalidate();
            item->setSizeHint(row->sizeHint());
        }
        rowsWidth = std::max(rowsWidth, item->sizeHint().width());
        rowsHeight += item->sizeHint().height();
    }
    // On a screen 1920 px wide the upper limit is 1152: rows that need 635 in all get 635, and
    // rows that need 235 get 315. The inner max keeps the upper limit from falling below 315 on a
    // narrow screen, as std::clamp requires ordered bounds.
    const int width = std::clamp(rowsWidth + scrollBar + margins.left() + margins.right(), 315,
                                 std::max(315, area.width() * 3 / 5));
    // Title, rows, the layout's spacing of 10 and the margins. An available height of 1080 allows
    // up to 720; beyond that the list scrolls.
    const int height =
        std::clamp(title.sizeHint().height() + rowsHeight + 10 + margins.top() + margins.bottom(),
                   260, std::max(260, area.height() * 2 / 3));
    m_popup->setFixedSize(width, height);
    // The width left for a row: 280 for a 315 px pop-up with side margins of 9 and a bar of 17.
    const int listWidth = width - margins.left() - margins.right() - scrollBar;
    for (int i = 0; i < m_popupList->count(); ++i) {
        QListWidgetItem *item = m_popupList->item(i);
        // Rows wider than the list are cut down to it, which makes them elide instead of scrolling
        // sideways. Narrower rows keep their own width.
        item->setSizeHint(
            {std::min(item->sizeHint().width(), listWidth), item->sizeHint().height()});
    }
}

void ExamList::loadExams(QListWidget &list)
{
    list.clear();
    // Taken once, so that all records are judged against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonValue &value : m_parts.session->examList()) {
        // A record the list cannot read is left out with one printed line.
        try {
            // A value that is not an object turns into an empty one here instead of throwing.
            const QJsonObject exam = value.toObject();
            if (!portal::examOpenNow(exam, now))
                continue;
            // Shown whole; the row elides it where the list cannot be wide enough.
            const QString name = exam.value(QStringLiteral("exam_name")).toString();
            const QString &shown = name;
            // As the settings stand for each row; a missing size is the row's error.
            const config::Settings &settings = *m_parts.settings;
            auto *row = new widgets::CardRow(widgets::CardKind::Exam,
                                             {settings.text(config::keys::editorFont),
                                              settings.number(config::keys::historyMenuFontSize)},
                                             m_parts.window);
            row->setCursor(Qt::PointingHandCursor);
            const QString format = QStringLiteral("dd-MM-yyyy, HH:mm:ss");
            const QString start = portal::examMoment(exam, "start_date").toString(format);
            const QString end = portal::examMoment(exam, "due_date").toString(format);
            const QString description = QStringLiteral("Sınav Süresi     :")
                                        + plainText(exam.value(QStringLiteral("exam_time")))
                                        + QStringLiteral(" dk\nBaşlangıç Tarihi:") + start
                                        + QStringLiteral("\nBitiş Tarihi        :") + end;
            row->setValue(shown, description, shown);
            auto *item = new QListWidgetItem(&list);
            // The name is the key by which onClickExamItem finds the record again; the visible
            // text belongs to the row widget, not to the item.
            item->setData(Qt::UserRole, name);
            // A list view does not size an item by the widget set on it, so the hint has to be
            // handed over. fitPopup measures it again later.
            item->setSizeHint(row->sizeHint());
            list.addItem(item);
            // The list takes the row over from here and deletes it together with the item.
            list.setItemWidget(item, row);
        } catch (const std::exception &e) {
            core::reportFailure(lcWindow, "error", QString::fromUtf8(e.what()));
        }
    }
    // An invalid index leaves no current row, so no exam looks chosen when the list opens.
    list.setCurrentIndex(QModelIndex());
}

void ExamList::onClickExamItem(QListWidgetItem *item)
{
    // As the settings stand now, so that a change made in the settings dialog counts at
    // once.
    if (!m_parts.settings->flag(config::keys::examLogging)) {
        widgets::CustomizeMessageBox_Ok(
            *m_parts.settings,
            QStringLiteral(
                "Sınava Başlayabilmek için Ayarlar penceresi altındaki 'Sınav verilerini "
                "kaydet' alanını seçmelisiniz"),
            QStringLiteral("critical"));
        return;
    }
    const QString name = item->data(Qt::UserRole).toString();
    // The record and the token matter only for a new window. One that is already open is raised
    // even if its exam has left the list or the user has signed out. Where two exams share a name,
    // the first in the session's list is taken.
    std::optional<QJsonObject> record;
    for (const QJsonValue &value : m_parts.session->examList()) {
        if (value.toObject().value(QStringLiteral("exam_name")).toString() == name) {
            record = value.toObject();
            break;
        }
    }
    // A window closed while its exam ran leaves no window to bring forward: a new one opens.
    if (!m_examWindow) {
        if (!record) {
            // A refresh took the exam off the list while the pop-up was open.
            core::reportFailure(
                lcWindow, QStringLiteral("error: exam %1 is no longer in the list").arg(name));
            return;
        }
        const std::optional<QString> token = m_parts.session->token();
        if (!token) {
            // Signed out while the pop-up was open: no session to take the exam with.
            core::reportFailure(lcWindow,
                                QStringLiteral("error: signed out, exam %1 not opened").arg(name));
            return;
        }
        m_openExam = name;
        m_examWindow = new exam::ExamWindow(m_parts.examHost, *token, *record);
        m_examWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_examWindow->show();
        return;
    }
    // A pop-up stays above other windows and grabs the mouse, so it is hidden before the exam
    // window comes forward. Hiding it also ends the exec in showExamList.
    if (m_popup)
        m_popup->hide();
    m_examWindow->raise();
    m_examWindow->activateWindow();
    // The open window is already in front by now. Choosing its own exam again ends there, while
    // another exam's name adds the message that the open one has to be closed first.
    if (m_examWindow->lessonName() != name)
        widgets::CustomizeMessageBox_Ok(
            *m_parts.settings,
            QStringLiteral("Açık bir sınav ekranı varken farklı bir sınav açamazsınız. Sınavınızı "
                           "değişmek için mevcut olanı kapatıp yeniden seçim yapabilirsiniz"),
            QStringLiteral("critical"));
}

QDialog *ExamList::popup() const
{
    return m_popup;
}

QListWidget *ExamList::popupList() const
{
    return m_popupList;
}

exam::ExamWindow *ExamList::examWindow() const
{
    return m_examWindow;
}

bool ExamList::examRunning() const
{
    // An open window alone is not enough: the exam counts as running only once its log has
    // started.
    return m_examWindow && m_examWindow->logStarted();
}

void ExamList::examWindowClosed(exam::ExamWindow *window)
{
    // The comparison keeps a late notice from an older window from clearing the pointer to a newer
    // one.
    if (m_examWindow == window)
        m_examWindow = nullptr;
}

void ExamList::control()
{
    if (m_parts.session->signedIn())
        return;
    // Agreeing only starts the sign-in; this callback does not go on to the exam list.
    widgets::CustomizeMessageBox_Yes_No(
        *m_parts.settings,
        QStringLiteral("Sınavlarınızı görebilmek için <b>giriş</b> yapmanız gerekmektedir. "
                       "Giriş yapmak istermisiniz?"),
        [this] { core::guarded(core::windowGuard, "sign-in", [this] { m_parts.signIn(); }); });
}

} // namespace kelva::mainwindow
