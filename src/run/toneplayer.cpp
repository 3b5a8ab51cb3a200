#include "run/toneplayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QThread>
#include <QUrl>

namespace kelva::run {

struct MediaTonePlayer::Worker
{
    QThread thread;
    QObject *context = nullptr; // lives on `thread`; players are made as its children
};

MediaTonePlayer::MediaTonePlayer()
    : m_worker(std::make_unique<Worker>())
{
    m_worker->thread.setObjectName(QStringLiteral("kelva-tone"));
    m_worker->context = new QObject;
    m_worker->context->moveToThread(&m_worker->thread);
    QObject::connect(&m_worker->thread, &QThread::finished, m_worker->context,
                     &QObject::deleteLater);
    m_worker->thread.start();
}

MediaTonePlayer::~MediaTonePlayer() { stop(); }

void MediaTonePlayer::play(const QString &path)
{
    if (!QFileInfo::exists(path) || !m_worker->thread.isRunning())
        return;
    QObject *context = m_worker->context;
    QMetaObject::invokeMethod(context, [context, path] {
        auto *player = new QMediaPlayer(context);
        auto done = [player](QMediaPlayer::State state) {
            if (state == QMediaPlayer::StoppedState)
                player->deleteLater();
        };
        QObject::connect(player, &QMediaPlayer::stateChanged, player, done);
        QObject::connect(player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), player,
                         [player](QMediaPlayer::Error) { player->deleteLater(); });
        player->setMedia(QUrl::fromLocalFile(path));
        player->play();
    }, Qt::QueuedConnection);
}

TonePlayer &defaultTonePlayer()
{
    // Made on first use and kept for the life of the process. Its thread stops when the
    // application quits, so no tone is left playing while Qt is taken down.
    static auto *player = [] {
        auto *p = new MediaTonePlayer;
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [p] { p->stop(); });
        return p;
    }();
    return *player;
}

void MediaTonePlayer::stop()
{
    m_worker->thread.quit();
    m_worker->thread.wait();
}

} // namespace kelva::run
