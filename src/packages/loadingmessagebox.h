#pragma once

#include "packages/appjarinstaller.h"

#include <QMessageBox>

#include <functional>

namespace kelva::packages {

// The waiting box of the appJar installation: frameless, without buttons, with the
// loading animation and "Kurulum yapılıyor" / "Lütfen bekleyiniz...". It cannot be
// closed by the learner (Escape and close requests are ignored); it closes itself when
// the installation signals finished(), also when that happens before its loop runs.
class LoadingMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit LoadingMessageBox(QWidget *parent = nullptr);

    // Runs `installer` while the box is shown modally; returns when both have ended. An
    // installer that has already finished only closes the box.
    int execute(AppJarInstaller *installer);
    // Runs `work` from the box's loop while the box is shown modally; the work calls the
    // `done` it is given once it has ended (also at once), which closes the box. Returns
    // when the box has closed.
    using Work = std::function<void(std::function<void()> done)>;
    int execute(Work work);

    // The look the start page gives the box: `font` for its texts, a pale green face with
    // a light blue band on top, no frame and no button.
    void applyLook(const QFont &font);
    static QString boxStyleSheet();

signals:
    void started();
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The message box sizes itself as it shows; then it grows to its lines in their
    // font, which stand centred across it under the centred animation.
    void showEvent(QShowEvent *event) override;

public slots:
    void reject() override;

private:
    bool m_closing = false;
};

} // namespace kelva::packages
