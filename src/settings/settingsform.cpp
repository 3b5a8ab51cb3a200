/*
 * Builds the settings form on one white panel and fits it to its texts. initUI() works out the
 * font, lets each row builder put widgets at fixed coordinates on the panel, then hands the panel
 * to adoptPanel(), which widens the texts, shifts the columns and fixes the dialog's width. Stored
 * values go into the controls before their change signals are connected, so filling the form runs
 * no handler. The builders share the dialog's control pointers, so a builder that connects or
 * fills a control has to run after the one that makes it.
 */
#include "settings/clickablelabel.h"
#include "settings/settingsdialog.h"

#include "config/settings.h"
#include "widgets/textfit.h"
#include "widgets/widgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace kelva::settings {

namespace {

// Gives a new widget its starting geometry in panel coordinates and returns it, so creation and
// placing fit one expression. A null font or objectName leaves that property untouched.
// fitToTexts() may later move or widen what is placed here.
template <typename W>
W *place(W *widget, int x, int y, int w, int h, const QFont *font, const char *objectName)
{
    widget->setGeometry(x, y, w, h);
    if (font)
        widget->setFont(*font);
    if (objectName)
        widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// W needs a constructor taking (text, parent). The panel becomes the parent, which makes the
// caption a direct child that fitToTexts() finds.
template <typename W>
W *caption(QWidget *panel, const QString &text, int x, int y, int w, int h, const QFont &font)
{
    return place(new W(text, panel), x, y, w, h, &font, "settingsMenu");
}

// Every caption and button fits its text; the column of controls stands right of the
// widest caption. The panel's width that all of it needs is returned.
int fitToTexts(QWidget *panel, int controlsColumn)
{
    QList<QWidget *> captions;
    QList<QWidget *> controls;
    // Direct children only: the inner widgets of the spin box and the combo box must not be taken
    // for columns of their own.
    for (QWidget *w : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool captioned = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w);
        // The starting x alone decides the column. With 295, a check box at 295 and its "Evet" at
        // 317 are controls, while a label at 30 is a caption. A row placed at another x can
        // therefore change sides.
        if (w->x() >= controlsColumn) {
            if (captioned)
                widgets::widenToText(w);
            // Controls without a text of their own, such as the font boxes, keep their width but
            // still move with the column.
            controls << w;
        } else if (captioned) {
            // The interpreter list starts at x 30 and is neither label nor button, so it joins
            // neither group: it is not shifted and does not count towards the width.
            captions << w;
        }
    }
    // Has to precede the right edges below, which are measured on the fitted positions.
    widgets::fitCaptionColumn(captions, controls, 10);
    return std::max(widgets::rightEdge(captions), widgets::rightEdge(controls));
}

} // namespace

void SettingsDialog::initUI()
{
    QFont font;
    font.setFamily(m_settings.text(config::keys::editorFont));
    // The overload without arguments: it sets fontSize and leaves the window's size alone. It must
    // run before fontSize is used; a stored 12 gives 10 at 120 logical DPI.
    resize();
    font.setPointSize(fontSize);

    // Made without a parent. The row builders parent their widgets to it, so deleting the panel
    // deletes them too, for instance when addInterpreterRows() throws.
    auto *groupBox = new QWidget;
    groupBox->setFont(font);
    groupBox->setGeometry(0, 0, 500, 300);
    groupBox->setStyleSheet(QStringLiteral(" background-color: rgb(255, 255, 255);"));
    groupBox->setObjectName(QStringLiteral("settingsTab"));
    // Until the layout adopts it, the panel is owned here, so a failed read frees it.
    std::unique_ptr<QWidget> panelGuard(groupBox);

    addFontRows(groupBox, font);
    addTabRow(groupBox, font);
    addSwitchRows(groupBox, font);
    addLogFolderRows(groupBox, font);
    addInterpreterRows(groupBox, font);
    // Last of the builders, because it connects the three check boxes that addSwitchRows() makes.
    addOkButton(groupBox, font);
    adoptPanel(std::move(panelGuard));
}

// The name box and the size box of a row lead to the same handler, so pressing either one changes
// the font as a whole.
void SettingsDialog::addFontRows(QWidget *panel, const QFont &font)
{
    caption<widgets::Label>(panel, QStringLiteral("Editör Yazı Tipi ve Boyutu:"), 30, 38, 255, 25,
                            font);
    editorBox = place(new FontBox(panel), 295, 40, 150, 25, &font, nullptr);
    connect(editorBox, &FontBox::pressed, this, &SettingsDialog::changeEditorFont);
    editorSizeBox = place(new FontBox(panel), 455, 40, 40, 25, &font, nullptr);
    connect(editorSizeBox, &FontBox::pressed, this, &SettingsDialog::changeEditorFont);

    caption<widgets::Label>(panel, QStringLiteral("Kod Yazı Tipi ve Boyutu:"), 30, 68, 255, 25,
                            font);
    codeBox = place(new FontBox(panel), 295, 70, 150, 25, &font, nullptr);
    connect(codeBox, &FontBox::pressed, this, &SettingsDialog::changeCodeFont);
    codeSizeBox = place(new FontBox(panel), 455, 70, 40, 25, &font, nullptr);
    connect(codeSizeBox, &FontBox::pressed, this, &SettingsDialog::changeCodeFont);
    // Writes to all four boxes, so it can run only once the last of them exists.
    showStoredFonts();
}

void SettingsDialog::showStoredFonts()
{
    editorBox->setText(m_settings.text(config::keys::editorFont));
    // The stored size, not fontSize: at 120 logical DPI a stored 12 is shown as 12 although the
    // form itself is drawn at 10.
    editorSizeBox->setText(QString::number(m_settings.number(config::keys::editorFontSize)));
    codeBox->setText(m_settings.text(config::keys::codeFont));
    codeSizeBox->setText(QString::number(m_settings.number(config::keys::fontSize)));
}

void SettingsDialog::addTabRow(QWidget *panel, const QFont &font)
{
    auto *label1 = caption<widgets::Label>(panel, QStringLiteral("<Tab> Tuşu Genişliği:"), 30, 98,
                                           320, 25, font);
    // With Qt's automatic format detection "<Tab>" could be taken for a markup tag and vanish from
    // the caption.
    label1->setTextFormat(Qt::PlainText);
    tabWidthBox = place(new QSpinBox(panel), 295, 101, 42, 22, &font, "settingsSpinBox");
    tabWidthBox->setMinimum(2);
    tabWidthBox->setMaximum(10);
    // Set after the range, since the spin box clamps to 2..10: a value of 14 would show as 10, and
    // close() writes the number shown.
    tabWidthBox->setValue(m_settings.number(config::keys::tab));
}

void SettingsDialog::addSwitchRows(QWidget *panel, const QFont &font)
{
    const QString switchStyle = QStringLiteral("color:rgb(82, 95, 99)");
    // Makes one check box at height y, showing the key's stored flag. Storing a change is left to
    // the handlers connected in addOkButton(), so setting the state here writes nothing.
    const auto addSwitch = [&](int y, const config::Key &key) {
        auto *box = place(new QCheckBox(panel), 295, y, 20, 20, &font, "settingsCheckBox");
        box->setStyleSheet(switchStyle);
        box->setTristate(false);
        box->setCheckState(m_settings.flag(key) ? Qt::Checked : Qt::Unchecked);
        return box;
    };
    caption<widgets::WhiteLabel>(panel,
                                 QStringLiteral("Hata düzeltme için sohbet robotunu kullan:"), 30,
                                 131, 250, 22, font);
    chatbotStatus = addSwitch(134, config::keys::chatbotStatus);
    caption<widgets::WhiteLabel>(panel, QStringLiteral("Kullanım Verilerini Kaydet:"), 30, 161, 195,
                                 22, font);
    loggingCase = addSwitch(164, config::keys::logging);
    checkExam = addSwitch(194, config::keys::examLogging);
    caption<widgets::WhiteLabel>(panel, QStringLiteral("Sınav Verilerini Kaydet:"), 30, 191, 195,
                                 22, font);
    caption<widgets::WhiteLabel>(panel, QStringLiteral("Evet"), 317, 162, 70, 22, font);
    caption<widgets::WhiteLabel>(panel, QStringLiteral("Evet"), 317, 132, 70, 22, font);
    caption<widgets::WhiteLabel>(panel,
                                 QStringLiteral("Evet (Sınava girebilmeniz için zorunludur.)"), 317,
                                 192, 300, 22, font);
}

void SettingsDialog::addLogFolderRows(QWidget *panel, const QFont &font)
{
    caption<widgets::WhiteLabel>(panel, QStringLiteral("Kullanım Verileri:"), 30, 221, 200, 22,
                                 font);
    // The 140 is a starting width only: standing at x 295, the label counts as a control and
    // fitToTexts() widens it to its text.
    auto *labelDelete = place(new clickableLabel(panel), 295, 221, 140, 22, &font, "settingsMenu");
    labelDelete->setTextFormat(Qt::RichText);
    labelDelete->setText(QStringLiteral("[<a href=#>Tüm Verileri Sil</a>]"));
    connect(labelDelete, &clickableLabel::clicked, this, &SettingsDialog::deleteAllLogFolder);
    caption<widgets::WhiteLabel>(panel, QStringLiteral("Kullanım Verileri Konumu:"), 30, 251, 205,
                                 22, font);
    auto *labelOpen = place(new clickableLabel(panel), 295, 251, 150, 22, &font, "settingsMenu");
    labelOpen->setTextFormat(Qt::RichText);
    labelOpen->setText(QStringLiteral("[<a href=#>Veri Klasörünü Aç</a>]"));
    connect(labelOpen, &clickableLabel::clicked, this, &SettingsDialog::openLogFolder);
}

void SettingsDialog::addInterpreterRows(QWidget *panel, const QFont &font)
{
    place(new widgets::WhiteLabel(QStringLiteral("Python Yorumlayıcı:"), panel), 30, 281, 205, 22,
          &font, nullptr);
    const bool on = autoSelected;
    radioBtnAutomatic = place(new QRadioButton(QStringLiteral("Otomatik Seç"), panel), 295, 281,
                              130, 22, nullptr, nullptr);
    // Both buttons are checked so that no toggled() reaches btnstate() during building, when
    // comboPythonVersionList does not exist yet: this one before its connection, the other without
    // changing this one's state.
    radioBtnAutomatic->setChecked(on);
    connect(radioBtnAutomatic, &QRadioButton::toggled, this,
            [this] { btnstate(radioBtnAutomatic); });
    // Shares the panel with the first button, which makes the two exclusive. One switch by the
    // learner toggles both, so btnstate() runs twice, once for each button.
    radioBtnByHand = place(new QRadioButton(QStringLiteral("Ben Seçeceğim"), panel), 430, 281, 130,
                           22, nullptr, nullptr);
    radioBtnByHand->setChecked(!on);
    connect(radioBtnByHand, &QRadioButton::toggled, this, [this] { btnstate(radioBtnByHand); });
    comboPythonVersionList = place(new QComboBox(panel), 30, 311, 555, 22, nullptr, nullptr);
    comboPythonVersionList->setStyleSheet(
        QStringLiteral("QComboBox { border : 1px solid gray; selection-background-color: blue;}"));
    // Filled even when the list is hidden, so interpreter lists that do not pair up stop the
    // building in automatic mode too.
    fillInterpreters();
    comboPythonVersionList->setVisible(!on);
}

void SettingsDialog::addOkButton(QWidget *panel, const QFont &font)
{
    auto *okButton = place(new widgets::PushButton(QStringLiteral("TAMAM"), panel), 30, 345, 141,
                           41, &font, "settingsMenu");
    okButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white;padding: 5px;margin: 4px 2px;border-radius: 4px; "
        "background-color: rgb(0, 170, 255);} QPushButton::hover{background-color:rgb(4, 124, "
        "184)}"));

    connect(okButton, &QPushButton::pressed, this, &SettingsDialog::_okButton);
    // Connected only now that the boxes show their stored states; connected earlier, filling them
    // could run the storing handlers.
    connect(loggingCase, &QCheckBox::stateChanged, this, &SettingsDialog::logging);
    connect(checkExam, &QCheckBox::stateChanged, this, &SettingsDialog::examDataPermitControl);
    connect(chatbotStatus, &QCheckBox::stateChanged, this, &SettingsDialog::chatbotControl);
}

// Takes the panel over from the guard in initUI(); from setLayout() on, the dialog owns it. The
// 295 must match the x at which the row builders place their controls, and the 30 repeats the
// captions' left indent on the right side.
void SettingsDialog::adoptPanel(std::unique_ptr<QWidget> panel)
{
    // The widest interpreter row is not a caption: the list scrolls sideways.
    const int formWidth = fitToTexts(panel.get(), 295) + 30;
    auto *layout = new QVBoxLayout;
    layout->addWidget(panel.release());
    setLayout(layout);
    // Read after setLayout(), because a layout that belongs to no widget yet reports its unset
    // margins as 0.
    const QMargins margins = layout->contentsMargins();
    // Never narrower than the 640 set in the constructor. With margins of 11 on each side, a
    // formWidth of 730 gives 752, while 500 stays at 640.
    const int width = std::max(minimumWidth(), formWidth + margins.left() + margins.right());
    setMinimumWidth(width);
    setMaximumWidth(width);
    // Follows the width change, because the position is worked out from the final geometry.
    center();
}

// Pairs the two stored lists by position: "a;b" with "3.8;3.9" gives a with 3.8 and b with 3.9.
// The row text must come from interpreterEntryText(), since close() splits it again to store the
// choice.
void SettingsDialog::fillInterpreters()
{
    // Empty pieces count: an empty list is one empty interpreter.
    const QStringList exeList =
        m_settings.text(config::keys::installedPythonsExes).split(QLatin1Char(';'));
    const QStringList versionList =
        m_settings.text(config::keys::installedPythonsVersions).split(QLatin1Char(';'));
    const QString selected = m_settings.text(config::keys::selectedPythonVersion);
    // Checked before the loop, which indexes versionList by the positions of exeList. Surplus
    // versions are ignored.
    if (versionList.size() < exeList.size())
        throw std::runtime_error("installed_pythons_versions has fewer entries than "
                                 "installed_pythons_exes");
    for (int i = 0; i < exeList.size(); ++i) {
        comboPythonVersionList->addItem(interpreterEntryText(exeList[i], versionList[i]));
        // Matched by version alone, so among rows of equal version the last one ends up current.
        // With no match the first row stays current, as the combo box selects it when it is added.
        if (versionList[i] == selected)
            comboPythonVersionList->setCurrentIndex(i);
    }
}

} // namespace kelva::settings
