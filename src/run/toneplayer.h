#pragma once

#include <QString>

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
// the audio device. Tones of successive calls may overlap; a missing or unplayable file
// is silently skipped.
class MediaTonePlayer : public TonePlayer
{
public:
    MediaTonePlayer();
    ~MediaTonePlayer() override;
    void play(const QString &path) override;
    // Ends the playing thread; later calls play nothing.
    void stop();

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

// The player every console uses unless it is given another one.
TonePlayer &defaultTonePlayer();

} // namespace kelva::run
