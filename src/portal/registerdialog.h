#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QString>

class QLineEdit;
class QPushButton;

namespace kelva::config {
class Settings;
}

namespace kelva::portal {

// The registration dialog ("Kayıt Ol"): first and last name, e-mail and the password
// twice, sent to the portal as a new student account. It signs nobody in and stores
// nothing here. GUI thread only.
class Register : public QDialog
{
    Q_OBJECT

public:
    // `font`: the interface font (widgets::interfaceFont()); the boxes are in the font of
    // `settings`, which outlive the dialog.
    Register(const config::Settings &settings, const QString &serverAddress,
             QWidget *parent = nullptr, const QFont &font = QFont());

    // "Kayıt Ol": checks the fields and asks the portal; the answer is taken in when it
    // comes. A press while a call is under way is let go.
    void registerUser();
    bool busy() const { return m_busy; }

    QLineEdit *input_ad = nullptr;
    QLineEdit *input_soyad = nullptr;
    QLineEdit *input_email = nullptr;
    QLineEdit *input_sifre = nullptr;
    QLineEdit *input_sifre_r = nullptr;
    QPushButton *button = nullptr;

    int timeoutMs = 5000;

private:
    void setUI(const QFont &font);
    void takeAnswer(const QJsonObject &answer);

    const config::Settings &m_settings;
    QString m_serverAddress;
    bool m_busy = false;
};

} // namespace kelva::portal
