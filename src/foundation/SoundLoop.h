#pragma once
// What every music loop and sting of the sound manager offers: play and stop.

class SoundLoop {
public:
    virtual ~SoundLoop() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};
