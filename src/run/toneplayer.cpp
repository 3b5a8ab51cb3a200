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

MediaTonePlayer::~MediaTonePlayer()
{
    m_worker->thread.quit();
    m_worker->thread.wait();
}

void MediaTonePlayer::play(const QString &path)
{
    if (!QFileInfo::exists(path))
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
    // Made on first use and kept for the life of the process, like the daemon threads
    // that played the tone before.
    static auto *player = new MediaTonePlayer;
    return *player;
}

} // namespace kelva::run
