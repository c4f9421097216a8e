#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {

constexpr double kPi = std::numbers::pi;

// A raised-cosine ramp from 0 to 1 over `length` samples, so that a sound
// starts and stops at zero and the speaker does not click.
double Ramp(int i, int length) {
    if (i >= length) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * i / length);
}

std::vector<std::int16_t> ToPcm(std::vector<double> wave, double peak, int fadeIn, int fadeOut) {
    const int n = static_cast<int>(wave.size());
    for (int i = 0; i < n; ++i) wave[i] *= Ramp(i, fadeIn) * Ramp(n - 1 - i, fadeOut);
    double loudest = 0;
    for (double s : wave) loudest = std::max(loudest, std::abs(s));
    const double gain = loudest > 0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> pcm(wave.size());
    std::transform(wave.begin(), wave.end(), pcm.begin(),
                   [&](double s) { return static_cast<std::int16_t>(std::lround(s * gain)); });
    return pcm;
}

// xorshift32 with a fixed seed: the same noise on every build.
class Noise {
  public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_ = 0x5717A6E1u;
};

}  // namespace

std::vector<std::int16_t> MakeSwingSound() {
    const int n = kSampleRate * 110 / 1000;
    const int attack = kSampleRate * 6 / 1000;
    std::vector<double> wave(n);
    Noise noise;
    // Two state-variable band-passes in a row, their centre climbing and
    // falling like air rushing past the bob: narrow enough to sound like a
    // rush of air rather than a hiss.
    struct BandPass {
        double low = 0, band = 0;
        double Step(double in, double f, double damping) {
            const double high = in - low - damping * band;
            band += f * high;
            low += f * band;
            return band;
        }
    } first, second;
    const double damping = 0.6;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double centre = 500.0 + 1500.0 * std::sin(kPi * std::pow(t, 0.6));
        const double f = 2.0 * std::sin(kPi * centre / kSampleRate);
        const double out = second.Step(first.Step(noise.Next(), f, damping), f, damping);
        // Full loudness right after the attack, then a quick fall.
        const double envelope = Ramp(i, attack) * std::exp(-4.0 * t);
        wave[i] = out * envelope;
    }
    return ToPcm(std::move(wave), 0.6, 0, kSampleRate * 20 / 1000);
}

std::vector<std::int16_t> MakeChimeSound() {
    const int n = kSampleRate * 850 / 1000;
    std::vector<double> wave(n, 0.0);
    struct Note {
        double start, frequency;
    };
    // "Ding" then "dong", a fourth lower.
    const Note notes[] = {{0.0, 1046.5}, {0.26, 784.0}};
    // Partials of a small bell: the overtones die faster than the fundamental.
    struct Partial {
        double ratio, level, decay;
    };
    const Partial partials[] = {
        {1.0, 1.0, 5.0}, {2.0, 0.45, 9.0}, {3.01, 0.2, 14.0}, {4.2, 0.08, 20.0}};
    const int strike = kSampleRate * 3 / 1000;
    for (const Note& note : notes) {
        const int first = static_cast<int>(note.start * kSampleRate);
        for (int i = first; i < n; ++i) {
            const int k = i - first;
            const double t = static_cast<double>(k) / kSampleRate;
            double s = 0;
            for (const Partial& p : partials)
                s += p.level * std::exp(-p.decay * t) *
                     std::sin(2.0 * kPi * note.frequency * p.ratio * t);
            wave[i] += s * Ramp(k, strike);
        }
    }
    return ToPcm(std::move(wave), 0.6, 0, kSampleRate * 80 / 1000);
}

}  // namespace assets
