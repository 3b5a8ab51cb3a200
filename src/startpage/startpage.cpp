#include "startpage/startpage.h"

#include "startpage/startpagehost.h"
#include "widgets/messagebox.h"
#include "widgets/splashscreen.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kelva::startpage {

StartPage::StartPage(StartPageHost *host, const QStringList &arguments,
                     const QString &launchDir)
    : QDialog(nullptr, Qt::FramelessWindowHint)
    , mainWindow(host)
{
    setObjectName(QStringLiteral("StartPage"));
    setWindowTitle(QStringLiteral("Kelva"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Kelva Kod Editörü"), this);
    title->setObjectName(QStringLiteral("lblStartTitle"));
    layout->addWidget(title);

    const struct {
        const char *name;
        QString text;
        void (StartPageHost::*command)();
    } entries[] = {
        {"btnExample", QStringLiteral("Örnek Program"), &StartPageHost::exampleProgram},
        {"btnNew", QStringLiteral("Yeni Program"), &StartPageHost::newProgram},
        {"btnOpen", QStringLiteral("Program Aç"), &StartPageHost::openPrograms},
        {"btnSkip", QStringLiteral("Atla"), nullptr},
    };
    for (const auto &entry : entries) {
        auto *button = new QPushButton(entry.text, this);
        button->setObjectName(QLatin1String(entry.name));
        button->setCursor(Qt::PointingHandCursor);
        const auto command = entry.command;
        connect(button, &QPushButton::clicked, this, [this, command] { choose(command); });
        layout->addWidget(button);
    }
    resize(520, 360);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(widgets::centredPosition(screen->size(), size()));
    show();

    if (arguments.size() < 2)
        return;
    const QString path = resolvePath(arguments.at(1), launchDir);
    if (!path.isEmpty() && mainWindow->openPath(path)) {
        showMainWindow();
        return;
    }
    widgets::CustomizeMessageBox_Ok(QStringLiteral("Dosya bulunamadı"), QStringLiteral("warning"));
}

QString StartPage::resolvePath(const QString &argument, const QString &launchDir)
{
    if (argument.isEmpty())
        return {};
    const QFileInfo given(argument);
    if (given.isAbsolute())
        return given.exists() ? given.absoluteFilePath() : QString();
    if (!launchDir.isEmpty()) {
        const QFileInfo fromLaunch(QDir(launchDir), argument);
        if (fromLaunch.exists())
            return fromLaunch.absoluteFilePath();
    }
    return given.exists() ? given.absoluteFilePath() : QString();
}

void StartPage::choose(void (StartPageHost::*command)())
{
    if (command)
        (mainWindow->*command)();
    showMainWindow();
}

void StartPage::showMainWindow()
{
    mainWindow->mainWidget()->show();
    hide();
}

} // namespace kelva::startpage
