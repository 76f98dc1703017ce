/*
 * The measurements take a plain vector of samples for one channel, so interleaved stereo data is
 * split with channel before its pitch or level is measured. The clip makers fill a mono clip
 * through AudioClip::Create and SetData, and samplesOf reads a clip back into a vector.
 * CaptureDevice takes the place of a real output and appends what it is given to a Record owned by
 * the test, which can read it after the device has been handed over.
 */
#pragma once
// Signal measurements, clip makers and a capturing output shared by the audio tests.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

// One channel of interleaved samples, frames [from, to).
inline std::vector<float> channel(const std::vector<float>& data, int channels, int c, size_t from = 0,
                                  size_t to = SIZE_MAX) {
    std::vector<float> out;
    size_t frames = data.size() / channels;
    // The default end reads to the last frame, and a start past the end gives an empty result.
    // With 2 channels and c = 1, frame 3 is read from index 7.
    for (size_t i = from; i < frames && i < to; ++i)
        out.push_back(data[i * channels + c]);
    return out;
}

inline std::vector<float> samplesOf(const engine::AudioClip& clip) {
    std::vector<float> d;
    clip.GetData(d);
    return d;
}

// Frequency estimated from sign changes (a pure tone crosses zero twice per period).
inline double zeroCrossingHz(const std::vector<float>& x, int rate) {
    int crossings = 0;
    // Zero counts as positive, so silence has no crossings. One second of 440 Hz at 44100 has
    // about 880 of them, and 880 * 0.5 * 44100 / 44099 is about 440.
    for (size_t i = 1; i < x.size(); ++i)
        crossings += (x[i - 1] < 0) != (x[i] < 0);
    return x.size() > 1 ? crossings * 0.5 * rate / static_cast<double>(x.size() - 1) : 0.0;
}

inline double energy(const std::vector<float>& x) {
    double e = 0;
    for (float v : x)
        e += static_cast<double>(v) * v;
    return e;
}

inline float peak(const std::vector<float>& x) {
    float p = 0;
    for (float v : x)
        p = std::max(p, std::fabs(v));
    return p;
}

// Energy-weighted mean frequency of a plain DFT over windows of 1024 samples.
inline double spectralCentroid(const std::vector<float>& x, int rate) {
    const size_t n = 1024;
    std::vector<double> cosT(n), sinT(n), win(n), frame(n);
    for (size_t i = 0; i < n; ++i) {
        cosT[i] = std::cos(2 * M_PI * i / n);
        sinT[i] = std::sin(2 * M_PI * i / n);
        win[i] = 0.5 - 0.5 * std::cos(2 * M_PI * i / (n - 1)); // Hann window
    }
    double weighted = 0, total = 0;
    // Only whole windows are measured: up to 1023 samples at the end are left out, and a signal
    // shorter than one window gives 0.
    for (size_t off = 0; off + n <= x.size(); off += n) {
        for (size_t i = 0; i < n; ++i)
            frame[i] = win[i] * x[off + i];
        // Bin 0, the constant part, is left out. Bin k stands for k * rate / n, so at 44100 bin 10
        // is about 431 Hz.
        for (size_t k = 1; k < n / 2; ++k) {
            double re = 0, im = 0;
            // idx is k * i modulo n, stepped by addition, so the two tables serve all bins without
            // a sin or cos in the inner loop.
            for (size_t i = 0, idx = 0; i < n; ++i, idx = (idx + k) % n) {
                re += frame[i] * cosT[idx];
                im -= frame[i] * sinT[idx];
            }
            double p = re * re + im * im;
            weighted += p * k * rate / static_cast<double>(n);
            total += p;
        }
    }
    return total > 0 ? weighted / total : 0;
}

inline std::shared_ptr<engine::AudioClip> sineClip(const std::string& name, double hz, double seconds, int rate = 44100,
                                                   float amplitude = 1.0f) {
    int n = static_cast<int>(seconds * rate);
    auto clip = engine::AudioClip::Create(name, n, 1, rate);
    std::vector<float> d(n);
    for (int i = 0; i < n; ++i)
        d[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
    clip->SetData(d);
    return clip;
}

inline std::shared_ptr<engine::AudioClip> constantClip(const std::string& name, float value, double seconds,
                                                       int rate = 44100) {
    int n = static_cast<int>(seconds * rate);
    auto clip = engine::AudioClip::Create(name, n, 1, rate);
    clip->SetData(std::vector<float>(n, value));
    return clip;
}

// Keeps what the audio system hands the output, frame by frame.
class CaptureDevice : public engine::AudioDevice {
public:
    struct Record {
        std::vector<int> submissions;
        std::vector<float> samples;
        bool paused = false;
    };
    explicit CaptureDevice(Record& record) : record_(record) {}
    const char* name() const override { return "capture"; }
    bool wantsSamples() const override { return true; }
    void Submit(const float* data, int frames) override {
        record_.submissions.push_back(frames);
        // Two floats per frame: 735 frames add 1470 samples, and the last one belongs to the
        // second channel.
        record_.samples.insert(record_.samples.end(), data, data + 2 * frames);
    }
    void SetPaused(bool p) override { record_.paused = p; }

private:
    // Held by reference, so the record must outlive the device.
    Record& record_;
};

} // namespace audiotest
