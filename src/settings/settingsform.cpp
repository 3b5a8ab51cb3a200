#include "settings/clickablelabel.h"
#include "settings/settingsdialog.h"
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

int storedWholeNumber(const QString &text, const char *what)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw config::ConfigError(config::ConfigError::Kind::NumberFormat,
                                  QStringLiteral("%1 is not a whole number: %2")
                                      .arg(QString::fromLatin1(what), text));
    return value;
}

// Only the exact text "False" switches off; anything else reads as on.
void setSwitch(QCheckBox *box, const QString &stored)
{
    box->setTristate(false);
    box->setCheckState(stored == QLatin1String("False") ? Qt::Unchecked : Qt::Checked);
}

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
    for (QWidget *w : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool captioned = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w);
        if (w->x() >= controlsColumn) {
            if (captioned)
                widgets::widenToText(w);
            controls << w;
        } else if (captioned) {
            captions << w;
        }
    }
    widgets::fitCaptionColumn(captions, controls, 10);
    return std::max(widgets::rightEdge(captions), widgets::rightEdge(controls));
}

} // namespace

void SettingsDialog::initUI()
{
    // One reading for the whole form, through the store's getters that throw on a
    // missing key.
    const config::Configuration c = m_settings.snapshot();
    QFont font;
    font.setFamily(c.getEditorFont());
    resize();
    font.setPointSize(fontSize);

    auto *groupBox = new QWidget;
    groupBox->setFont(font);
    groupBox->setGeometry(0, 0, 500, 300);
    groupBox->setStyleSheet(QStringLiteral(" background-color: rgb(255, 255, 255);"));
    groupBox->setObjectName(QStringLiteral("settingsTab"));
    // Until the layout adopts it, the panel is owned here, so a failed read frees it.
    std::unique_ptr<QWidget> panelGuard(groupBox);

    caption<widgets::Label>(groupBox, QStringLiteral("Editör Yazı Tipi ve Boyutu:"), 30, 38, 255, 25, font);
    editorBox = place(new FontBox(groupBox), 295, 40, 150, 25, &font, nullptr);
    editorBox->setText(c.getEditorFont());
    connect(editorBox, &FontBox::pressed, this, &SettingsDialog::changeEditorFont);
    editorSizeBox = place(new FontBox(groupBox), 455, 40, 40, 25, &font, nullptr);
    editorSizeBox->setText(QString::number(c.getEditorFontSize()));
    connect(editorSizeBox, &FontBox::pressed, this, &SettingsDialog::changeEditorFont);

    caption<widgets::Label>(groupBox, QStringLiteral("Kod Yazı Tipi ve Boyutu:"), 30, 68, 255, 25, font);
    codeBox = place(new FontBox(groupBox), 295, 70, 150, 25, &font, nullptr);
    codeBox->setText(c.getCodeFont());
    connect(codeBox, &FontBox::pressed, this, &SettingsDialog::changeCodeFont);
    codeSizeBox = place(new FontBox(groupBox), 455, 70, 40, 25, &font, nullptr);
    codeSizeBox->setText(c.getFontSize());
    connect(codeSizeBox, &FontBox::pressed, this, &SettingsDialog::changeCodeFont);

    auto *label1 = caption<widgets::Label>(groupBox, QStringLiteral("<Tab> Tuşu Genişliği:"), 30, 98, 320, 25, font);
    label1->setTextFormat(Qt::PlainText);
    tabWidthBox = place(new QSpinBox(groupBox), 295, 101, 42, 22, &font, "settingsSpinBox");
    const int tab = storedWholeNumber(c.getTab(), "[Tab] tab");
    tabWidthBox->setMinimum(2);
    tabWidthBox->setMaximum(10);
    tabWidthBox->setValue(tab);

    const QString switchStyle = QStringLiteral("color:rgb(82, 95, 99)");
    caption<widgets::WhiteLabel>(groupBox, QStringLiteral("Hata düzeltme için sohbet robotunu kullan:"), 30, 131, 250, 22, font);
    chatbotStatus = place(new QCheckBox(groupBox), 295, 134, 20, 20, &font, "settingsCheckBox");
    chatbotStatus->setStyleSheet(switchStyle);
    setSwitch(chatbotStatus, c.getParam(QStringLiteral("ChatbotStatus"), QStringLiteral("ChatbotStatus")));
    caption<widgets::WhiteLabel>(groupBox, QStringLiteral("Kullanım Verilerini Kaydet:"), 30, 161, 195, 22, font);
    loggingCase = place(new QCheckBox(groupBox), 295, 164, 20, 20, &font, "settingsCheckBox");
    loggingCase->setStyleSheet(switchStyle);
    setSwitch(loggingCase, c.getParam(QStringLiteral("Logging"), QStringLiteral("logging")));
    checkExam = place(new QCheckBox(groupBox), 295, 194, 20, 20, &font, "settingsCheckBox");
    checkExam->setStyleSheet(switchStyle);
    setSwitch(checkExam, c.getParam(QStringLiteral("ExamLogging"), QStringLiteral("ExamLogging")));
    caption<widgets::WhiteLabel>(groupBox, QStringLiteral("Sınav Verilerini Kaydet:"), 30, 191, 195, 22, font);
    caption<widgets::WhiteLabel>(groupBox, QStringLiteral("Evet"), 317, 162, 70, 22, font);
    caption<widgets::WhiteLabel>(groupBox, QStringLiteral("Evet"), 317, 132, 70, 22, font);
    caption<widgets::WhiteLabel>(groupBox, QStringLiteral("Evet (Sınava girebilmeniz için zorunludur.)"), 317, 192, 300, 22, font);

    caption<widgets::WhiteLabel>(groupBox, QStringLiteral("Kullanım Verileri:"), 30, 221, 200, 22, font);
    auto *labelDelete = place(new clickableLabel(groupBox), 295, 221, 140, 22, &font, "settingsMenu");
    labelDelete->setTextFormat(Qt::RichText);
    labelDelete->setText(QStringLiteral("[<a href=#>Tüm Verileri Sil</a>]"));
    connect(labelDelete, &clickableLabel::clicked, this, &SettingsDialog::deleteAllLogFolder);
    caption<widgets::WhiteLabel>(groupBox, QStringLiteral("Kullanım Verileri Konumu:"), 30, 251, 205, 22, font);
    auto *labelOpen = place(new clickableLabel(groupBox), 295, 251, 150, 22, &font, "settingsMenu");
    labelOpen->setTextFormat(Qt::RichText);
    labelOpen->setText(QStringLiteral("[<a href=#>Veri Klasörünü Aç</a>]"));
    connect(labelOpen, &clickableLabel::clicked, this, &SettingsDialog::openLogFolder);

    place(new widgets::WhiteLabel(QStringLiteral("Python Yorumlayıcı:"), groupBox), 30, 281, 205, 22, &font, nullptr);
    const QString automatic = c.getAutoSelectState();
    if (automatic != QLatin1String("True") && automatic != QLatin1String("False"))
        throw std::runtime_error("automatic_selection is neither True nor False: "
                                 + automatic.toStdString());
    const bool on = automatic == QLatin1String("True");
    radioBtnAutomatic = place(new QRadioButton(QStringLiteral("Otomatik Seç"), groupBox), 295, 281, 130, 22, nullptr, nullptr);
    radioBtnAutomatic->setChecked(on);
    connect(radioBtnAutomatic, &QRadioButton::toggled, this, [this] { btnstate(radioBtnAutomatic); });
    radioBtnByHand = place(new QRadioButton(QStringLiteral("Ben Seçeceğim"), groupBox), 430, 281, 130, 22, nullptr, nullptr);
    radioBtnByHand->setChecked(!on);
    connect(radioBtnByHand, &QRadioButton::toggled, this, [this] { btnstate(radioBtnByHand); });
    comboPythonVersionList = place(new QComboBox(groupBox), 30, 311, 555, 22, nullptr, nullptr);
    comboPythonVersionList->setStyleSheet(
        QStringLiteral("QComboBox { border : 1px solid gray; selection-background-color: blue;}"));
    fillInterpreters(c);
    comboPythonVersionList->setVisible(!on);

    auto *okButton = place(new widgets::PushButton(QStringLiteral("TAMAM"), groupBox), 30, 345, 141, 41, &font, "settingsMenu");
    okButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white;padding: 5px;margin: 4px 2px;border-radius: 4px; "
        "background-color: rgb(0, 170, 255);} QPushButton::hover{background-color:rgb(4, 124, 184)}"));

    connect(okButton, &QPushButton::pressed, this, &SettingsDialog::_okButton);
    connect(loggingCase, &QCheckBox::stateChanged, this, &SettingsDialog::logging);
    connect(checkExam, &QCheckBox::stateChanged, this, &SettingsDialog::examDataPermitControl);
    connect(chatbotStatus, &QCheckBox::stateChanged, this, &SettingsDialog::chatbotControl);

    // The widest interpreter row is not a caption: the list scrolls sideways.
    const int formWidth = fitToTexts(groupBox, 295) + 30;
    auto *layout = new QVBoxLayout;
    layout->addWidget(panelGuard.release());
    setLayout(layout);
    const QMargins margins = layout->contentsMargins();
    const int width = std::max(minimumWidth(), formWidth + margins.left() + margins.right());
    setMinimumWidth(width);
    setMaximumWidth(width);
    center();
}

void SettingsDialog::fillInterpreters(const config::Configuration &settings)
{
    // Empty pieces count: an empty list is one empty interpreter.
    const QStringList exeList = settings.getInstalledPythonsExes().split(QLatin1Char(';'));
    const QStringList versionList = settings.getInstalledPythonsVersions().split(QLatin1Char(';'));
    const QString selected = settings.getSelectedPythonVersion();
    if (versionList.size() < exeList.size())
        throw std::runtime_error("installed_pythons_versions has fewer entries than "
                                 "installed_pythons_exes");
    for (int i = 0; i < exeList.size(); ++i) {
        comboPythonVersionList->addItem(interpreterEntryText(exeList[i], versionList[i]));
        if (versionList[i] == selected)
            comboPythonVersionList->setCurrentIndex(i);
    }
}

} // namespace kelva::settings
