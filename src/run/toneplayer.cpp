/*
 * Hands each tone to a media player living on a separate thread and passes the outcome to the end
 * handler. The constructor starts that thread with a context object on it, play() queues a job to
 * the context, and the job makes one player that deletes itself when its tone ends. Stopping the
 * thread deletes the context together with the players still under it, so play() looks at the
 * thread before it touches the context.
 */
#include "run/toneplayer.h"

#include "core/report.h"

#include <QAudioDeviceInfo>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QThread>
#include <QUrl>

#include <memory>

namespace kelva::run {

struct MediaTonePlayer::Worker
{
    QThread thread;
    QObject *context = nullptr; // lives on `thread`; players are made as its children
    EndHandler onEnd;
};

MediaTonePlayer::MediaTonePlayer(EndHandler onEnd, QObject *parent)
    : QObject(parent),
      m_worker(std::make_unique<Worker>())
{
    m_worker->onEnd = std::move(onEnd);
    m_worker->thread.setObjectName(QStringLiteral("kelva-tone"));
    // It has no parent because Qt refuses to move an object that has one to another thread.
    m_worker->context = new QObject;
    m_worker->context->moveToThread(&m_worker->thread);
    QObject::connect(&m_worker->thread, &QThread::finished, m_worker->context,
                     &QObject::deleteLater);
    m_worker->thread.start();
}

MediaTonePlayer::~MediaTonePlayer()
{
    stop();
}

void MediaTonePlayer::play(const QString &path)
{
    // The job takes its own copy, so the playing thread never reads m_worker.
    const EndHandler onEnd = m_worker->onEnd;
    // After stop() the context is deleted, so nothing may be queued to it.
    if (!QFileInfo::exists(path) || !m_worker->thread.isRunning()) {
        if (!QFileInfo::exists(path))
            core::reportFailure(lcRun, QStringLiteral("error tone %1: no such file").arg(path));
        if (onEnd)
            onEnd(path, false);
        return;
    }
    QObject *context = m_worker->context;
    QMetaObject::invokeMethod(
        context,
        [context, path, onEnd] {
            // Without an output device the media backend has nothing to play on; it is not
            // even started.
            if (QAudioDeviceInfo::defaultOutputDevice().isNull()) {
                if (onEnd)
                    onEnd(path, false);
                return;
            }
            auto *player = new QMediaPlayer(context);
            // A failing player may both report its error and stop: the tone ends once.
            auto ended = std::make_shared<bool>(false);
            // Both connections below copy this closure; the shared pointer lets the copies see one
            // flag.
            auto finish = [player, path, onEnd, ended] {
                if (*ended)
                    return;
                *ended = true;
                const bool played = player->error() == QMediaPlayer::NoError;
                if (!played)
                    core::reportFailure(
                        lcRun,
                        QStringLiteral("error tone %1: %2").arg(path, player->errorString()));
                if (onEnd)
                    onEnd(path, played);
                // This runs inside a signal of the player, so deleting it directly would pull it
                // away from under its own call.
                player->deleteLater();
            };
            QObject::connect(player, &QMediaPlayer::stateChanged, player,
                             [finish](QMediaPlayer::State state) {
                                 if (state == QMediaPlayer::StoppedState)
                                     finish();
                             });
            QObject::connect(player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error),
                             player, [finish](QMediaPlayer::Error) { finish(); });
            player->setMedia(QUrl::fromLocalFile(path));
            player->play();
        },
        Qt::QueuedConnection);
}

// Blocks until the thread has ended; a second call, as from the destructor, returns at once.
void MediaTonePlayer::stop()
{
    m_worker->thread.quit();
    m_worker->thread.wait();
}

} // namespace kelva::run
