#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelva::run {

// Plays a short sound file once, without waiting for it. Tests put a recording stand-in
// in its place.
class TonePlayer
{
public:
    virtual ~TonePlayer() = default;
    virtual void play(const QString &path) = 0;
};

// Plays through Qt Multimedia on a thread of its own, so the GUI thread never waits for
// the audio device. Tones of successive calls may overlap. A missing or unplayable file
// plays nothing and is reported as a warning on the program's log, never to the learner;
// on a machine without sound output nothing is played at all (no media player is made).
// Whoever owns it stops it before the application is taken down: a media player still
// busy on its thread while Qt goes down may crash the process.
class MediaTonePlayer : public QObject, public TonePlayer
{
    Q_OBJECT
public:
    // Told once per play() when its tone is over: `played` is true when the file played to
    // its end. Called on the playing thread, or within play() itself when the file is
    // missing or the player has stopped.
    using EndHandler = std::function<void(const QString &path, bool played)>;

    explicit MediaTonePlayer(EndHandler onEnd = {}, QObject *parent = nullptr);
    ~MediaTonePlayer() override;
    void play(const QString &path) override;
    // Ends the playing thread, and with it every tone still playing; later calls play
    // nothing.
    void stop();

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

} // namespace kelva::run
