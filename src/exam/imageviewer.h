#pragma once

#include <QDialog>
#include <QFrame>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <memory>

class QSizeGrip;
class QToolButton;

namespace kelva::exam {

// The window in which one question image is shown on its own: frameless, black,
// resizable from its four corners, with a title bar naming the exam. The exam window
// opens at most one per image key; the keys of the open ones are kept in a list shared
// by the exam window and all its viewers, and a viewer closed from its title bar takes
// its key out again. A closed viewer is destroyed. GUI thread only.

// Draws its picture as large as its area allows, its shape kept, centred.
class Label : public QWidget
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent = nullptr);
    void setPixmap(const QPixmap &p);
    QPixmap p;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One Label showing the picture decoded from Base64 text.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageWidget(const QString &img_base64 = QString());
    Label *label = nullptr;
};

class Frame;

class TitleBar : public QDialog
{
    Q_OBJECT

public:
    TitleBar(Frame *parent, const QString &les);

    void showSmall();
    void showMaxRestore();
    void close();

    QToolButton *btnMinimize = nullptr;
    QToolButton *btnMaximize = nullptr;
    QToolButton *btnClose = nullptr;
    bool maxNormal = false;

private:
    Frame *m_frame;
};

class Frame : public QFrame
{
    Q_OBJECT

public:
    Frame(QWidget *parent, const QString &les, std::shared_ptr<QStringList> imgs,
          const QString &val);

    QWidget *contentWidget() const { return m_content; }

    std::shared_ptr<QStringList> imgs;
    QString val;
    TitleBar *m_titleBar = nullptr;
    QWidget *m_content = nullptr;
    static constexpr int gripSize = 16;
    QList<QSizeGrip *> grips;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace kelva::exam
