#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace kelva::portal {

// The registration dialog ("Kayıt Ol"): first and last name, e-mail and the password
// twice, sent to the portal as a new student account. It signs nobody in and stores
// nothing here. GUI thread only.
class Register : public QDialog
{
    Q_OBJECT

public:
    explicit Register(const QString &serverAddress, QWidget *parent = nullptr);

    void registerUser();

    QLineEdit *input_ad = nullptr;
    QLineEdit *input_soyad = nullptr;
    QLineEdit *input_email = nullptr;
    QLineEdit *input_sifre = nullptr;
    QLineEdit *input_sifre_r = nullptr;
    QPushButton *button = nullptr;

    int timeoutMs = 5000;

private:
    void setUI();

    QString m_serverAddress;
};

} // namespace kelva::portal
