// soundsynth: makes the game's stock sound clips from scratch and writes them as 16-bit mono WAV files.
//
//   soundsynth assets/audio           writes them
//   soundsynth assets/audio --check   says which committed clip differs from its recipe
//
// Every clip comes from a fixed recipe and a fixed noise seed, so running it again gives the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "synth/Noise.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples silence(double seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}
double timeAt(size_t i) {
    return static_cast<double>(i) / kRate;
}

using synth::Noise;

// Second-order filter with the usual cookbook coefficients.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double frequency, double q) { tune(kind, frequency, q); }
    void tune(Kind kind, double frequency, double q) {
        double w = 2.0 * kPi * std::min(frequency, kRate * 0.45) / kRate;
        double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
        double a0 = 1.0 + alpha;
        switch (kind) {
            case Kind::LowPass:
                b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
                break;
            case Kind::HighPass:
                b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
                break;
            case Kind::BandPass:
                b0_ = alpha, b1_ = 0, b2_ = -alpha;
                break;
        }
        b0_ /= a0, b1_ /= a0, b2_ /= a0;
        a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }
    double run(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

Samples filtered(const Samples& in, Biquad filter) {
    Samples out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = filter.run(in[i]);
    return out;
}

Samples noise(double seconds, uint32_t seed) {
    Noise n(seed);
    Samples s = silence(seconds);
    for (double& v : s) v = n.next();
    return s;
}

void addDecaying(Samples& out, const Samples& source, double start, double decay, double gain) {
    size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = first; i < out.size() && i - first < source.size(); ++i)
        out[i] += gain * source[i - first] * std::exp(-timeAt(i - first) / decay);
}

// A sine whose frequency glides linearly from f0 to f1 over the clip, fading with the decay.
void addThump(Samples& out, double start, double f0, double f1, double decay, double gain) {
    size_t first = static_cast<size_t>(start * kRate);
    double phase = 0, length = timeAt(out.size() - first);
    for (size_t i = first; i < out.size(); ++i) {
        double t = timeAt(i - first);
        out[i] += gain * std::sin(phase) * std::exp(-t / decay);
        phase += 2 * kPi * (f0 + (f1 - f0) * t / length) / kRate;
    }
}

// Soft saturation and scaling so the loudest sample sits at peak.
void finish(Samples& s, double drive, double peak) {
    for (double& v : s) v = std::tanh(v * drive);
    double top = 0;
    for (double v : s) top = std::max(top, std::fabs(v));
    if (top > 0)
        for (double& v : s) v *= peak / top;
    // A few milliseconds of fade at both ends keep the clip from clicking.
    size_t fade = std::min<size_t>(s.size() / 4, kRate / 400), rise = kRate / 2000;
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / fade;
    for (size_t i = 0; i < rise; ++i) s[i] *= static_cast<double>(i) / rise;
}

Samples click() {
    Samples s = silence(0.06);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.7 * std::sin(2 * kPi * 1800 * timeAt(i)) * std::exp(-timeAt(i) / 0.006);
    addDecaying(s, noise(0.06, 11), 0.0, 0.002, 0.5);
    s = filtered(s, Biquad(Biquad::Kind::HighPass, 500, 0.7));
    finish(s, 1.0, 0.6);
    return s;
}

// One second that loops without a seam: every partial has a whole number of cycles, and the rumble is
// filtered twice round so its state at the end matches the start.
Samples engineHum() {
    Samples s = silence(1.0);
    const double base = 40.0;
    Noise phases(23);
    for (int k = 1; k <= 14; ++k) {
        double phase = (phases.next() + 1) * kPi, gain = 1.0 / k * (k % 2 == 0 ? 1.3 : 1.0);
        for (size_t i = 0; i < s.size(); ++i) s[i] += gain * std::sin(2 * kPi * base * k * timeAt(i) + phase);
    }
    for (size_t i = 0; i < s.size(); ++i) s[i] *= 1.0 + 0.25 * std::sin(2 * kPi * 20 * timeAt(i));
    Samples rumble = noise(1.0, 29), looped(rumble.size());
    Biquad low(Biquad::Kind::LowPass, 260, 0.9);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < rumble.size(); ++i) looped[i] = low.run(rumble[i]);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.35 * s[i] + 1.6 * looped[i];
    for (double& v : s) v = std::tanh(v * 1.4);
    double top = 0;
    for (double v : s) top = std::max(top, std::fabs(v));
    for (double& v : s) v *= 0.5 / top;
    return s;
}

Samples gunshot() {
    Samples s = silence(0.7);
    addDecaying(s, filtered(noise(0.7, 5), Biquad(Biquad::Kind::HighPass, 1000, 0.7)), 0.0, 0.012, 0.9);
    addDecaying(s, filtered(noise(0.7, 7), Biquad(Biquad::Kind::LowPass, 1500, 0.7)), 0.0, 0.08, 1.1);
    addDecaying(s, filtered(noise(0.7, 13), Biquad(Biquad::Kind::LowPass, 600, 0.7)), 0.0, 0.25, 0.5);
    addThump(s, 0.0, 95, 40, 0.1, 0.9);
    finish(s, 2.0, 0.9);
    return s;
}

// A gun's dry fire: the hammer falls on an empty chamber.
Samples gunEmpty() {
    Samples s = silence(0.15);
    addDecaying(s, filtered(noise(0.15, 23), Biquad(Biquad::Kind::BandPass, 4200, 3.0)), 0.0, 0.004, 0.8);
    addDecaying(s, filtered(noise(0.15, 29), Biquad(Biquad::Kind::BandPass, 1800, 2.0)), 0.006, 0.01, 0.5);
    finish(s, 1.0, 0.6);
    return s;
}

// A reload: the clip slides out, the new one clacks home, the slide racks.
Samples gunReload() {
    Samples s = silence(1.2);
    const double clacks[][3] = {{0.05, 2500, 0.4}, {0.55, 1400, 0.9}, {0.95, 3200, 0.7}, {1.02, 1900, 0.8}};
    uint32_t seed = 31;
    for (const auto& c : clacks)
        addDecaying(s, filtered(noise(1.2, seed += 2), Biquad(Biquad::Kind::BandPass, c[1], 2.5)), c[0], 0.02,
                    c[2]);
    finish(s, 1.0, 0.7);
    return s;
}

// A shotgun: a longer, lower blast than a pistol shot.
Samples shotgunBlast() {
    Samples s = silence(0.9);
    addDecaying(s, filtered(noise(0.9, 37), Biquad(Biquad::Kind::HighPass, 700, 0.7)), 0.0, 0.02, 1.0);
    addDecaying(s, filtered(noise(0.9, 41), Biquad(Biquad::Kind::LowPass, 900, 0.7)), 0.0, 0.18, 1.2);
    addThump(s, 0.0, 70, 30, 0.16, 1.0);
    finish(s, 2.0, 0.9);
    return s;
}

// A car door: the latch, then the slam of the panel with a short rattle.
Samples door() {
    Samples s = silence(0.7);
    addDecaying(s, filtered(noise(0.7, 17), Biquad(Biquad::Kind::BandPass, 3000, 2.0)), 0.0, 0.003, 1.2);
    const double slam = 0.015;
    addDecaying(s, filtered(noise(0.7, 19), Biquad(Biquad::Kind::BandPass, 250, 1.5)), slam, 0.05, 3.0);
    addDecaying(s, filtered(noise(0.7, 31), Biquad(Biquad::Kind::BandPass, 1200, 3.0)), slam, 0.02, 1.5);
    addThump(s, slam, 95, 85, 0.09, 0.8);
    addThump(s, slam, 210, 200, 0.05, 0.4);
    finish(s, 1.5, 0.8);
    return s;
}

struct Vowel {
    double f1, f2, f3;
};

// A voiced sound: a pulse train at the pitch the contour gives, shaped by three formant filters.
Samples voice(double seconds, const std::function<double(double)>& pitch, Vowel from, Vowel to, double breath,
              uint32_t seed) {
    Samples s = silence(seconds);
    Noise n(seed);
    Biquad formants[3] = {{Biquad::Kind::BandPass, from.f1, 6},
                          {Biquad::Kind::BandPass, from.f2, 12},
                          {Biquad::Kind::BandPass, from.f3, 18}};
    const double gains[3] = {1.0, 0.6, 0.25};
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double u = timeAt(i) / seconds;
        if (i % 64 == 0) {
            Vowel v{from.f1 + (to.f1 - from.f1) * u, from.f2 + (to.f2 - from.f2) * u,
                    from.f3 + (to.f3 - from.f3) * u};
            formants[0].tune(Biquad::Kind::BandPass, v.f1, 6);
            formants[1].tune(Biquad::Kind::BandPass, v.f2, 12);
            formants[2].tune(Biquad::Kind::BandPass, v.f3, 18);
        }
        phase += pitch(timeAt(i)) / kRate;
        phase -= std::floor(phase);
        double source = (phase < 0.6 ? std::sin(kPi * phase / 0.6) : 0.0) - 0.38 + breath * n.next();
        double y = 0;
        for (int f = 0; f < 3; ++f) y += gains[f] * formants[f].run(source);
        s[i] = y;
    }
    return s;
}

Samples envelope(Samples s, double attack, double release) {
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeAt(i), left = timeAt(s.size() - i);
        s[i] *= std::min({1.0, t / attack, left / release});
    }
    return s;
}

void mixAt(Samples& out, const Samples& part, double start) {
    size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < part.size() && first + i < out.size(); ++i) out[first + i] += part[i];
}

// "No, please": a short rising "no", then a drawn-out, trembling "please".
Samples plea() {
    Samples s = silence(1.3);
    auto no = [](double t) { return 250 + 50 * std::sin(kPi * std::min(t / 0.4, 1.0)); };
    auto please = [](double t) {
        return (300 + 40 * std::sin(kPi * std::min(t / 0.65, 1.0))) * (1 + 0.03 * std::sin(2 * kPi * 6 * t));
    };
    mixAt(s, envelope(voice(0.4, no, {450, 800, 2500}, {500, 900, 2500}, 0.05, 41), 0.03, 0.08), 0.0);
    mixAt(s, envelope(filtered(noise(0.03, 43), Biquad(Biquad::Kind::HighPass, 2000, 0.7)), 0.002, 0.01),
          0.5);
    mixAt(s, envelope(voice(0.7, please, {300, 1800, 2700}, {280, 2250, 2900}, 0.08, 47), 0.04, 0.15), 0.53);
    finish(s, 1.2, 0.7);
    return s;
}

// A falling groan that runs out of breath.
Samples death() {
    Samples s = silence(1.1);
    Noise jitter(53);
    double wobble = 0;
    auto pitch = [&](double t) {
        wobble = 0.995 * wobble + 0.005 * jitter.next();
        return 170 * std::pow(0.5, t / 0.9) * (1 + 0.4 * wobble);
    };
    Samples groan = voice(0.95, pitch, {600, 1000, 2400}, {450, 900, 2300}, 0.1, 59);
    for (size_t i = 0; i < groan.size(); ++i) groan[i] *= std::exp(-timeAt(i) / 0.45);
    mixAt(s, envelope(groan, 0.02, 0.2), 0.0);
    Samples breath = filtered(noise(0.35, 61), Biquad(Biquad::Kind::LowPass, 900, 0.7));
    mixAt(s, envelope(breath, 0.1, 0.2), 0.75);
    finish(s, 1.3, 0.7);
    return s;
}

// The hero's powers. A ground smash: a deep falling boom under a burst of grit.
Samples heroSmash() {
    Samples s = silence(1.2);
    addThump(s, 0.0, 70, 28, 0.35, 1.4);
    addDecaying(s, filtered(noise(1.2, 67), Biquad(Biquad::Kind::LowPass, 900, 0.7)), 0.0, 0.18, 1.0);
    addDecaying(s, filtered(noise(1.2, 71), Biquad(Biquad::Kind::BandPass, 2500, 1.2)), 0.01, 0.05, 0.5);
    finish(s, 2.2, 0.9);
    return s;
}

// Hitting the ground with both fists: a rolling quake that swells and settles.
Samples heroQuake() {
    Samples s = silence(1.6);
    Samples rumble = filtered(filtered(noise(1.6, 73), Biquad(Biquad::Kind::LowPass, 180, 0.8)),
                              Biquad(Biquad::Kind::LowPass, 260, 0.7));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeAt(i);
        s[i] = 3.0 * rumble[i] * std::min(1.0, t / 0.08) * std::exp(-t / 0.6);
    }
    addThump(s, 0.0, 55, 35, 0.5, 1.0);
    finish(s, 1.8, 0.9);
    return s;
}

// The beam: a bright tone that rises and wavers over a hiss.
Samples heroRay() {
    Samples s = silence(1.0);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeAt(i);
        double f = 420 + 500 * t + 30 * std::sin(2 * kPi * 18 * t);
        s[i] = 0.5 * std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        s[i] *= std::min(1.0, t / 0.03) * std::exp(-t / 0.7);
        phase += 2 * kPi * f / kRate;
    }
    addDecaying(s, filtered(noise(1.0, 79), Biquad(Biquad::Kind::HighPass, 3000, 0.7)), 0.0, 0.4, 0.25);
    finish(s, 1.4, 0.75);
    return s;
}

// Stones from the sky: a whistle falling in pitch, then three crashes one after another.
Samples heroStones() {
    Samples s = silence(1.8);
    double phase = 0;
    for (size_t i = 0; i < size_t(0.6 * kRate); ++i) {
        double t = timeAt(i);
        s[i] += 0.25 * std::sin(phase) * std::min(1.0, t / 0.1);
        phase += 2 * kPi * (1400 - 1500 * t) / kRate;
    }
    for (int k = 0; k < 3; ++k) {
        double at = 0.6 + 0.22 * k;
        addThump(s, at, 80, 40, 0.2, 0.9);
        addDecaying(s, filtered(noise(1.8, 83 + k), Biquad(Biquad::Kind::LowPass, 1400, 0.7)), at, 0.12, 1.0);
    }
    finish(s, 2.0, 0.85);
    return s;
}

// Ice: a glassy shimmer of high partials and a cold whoosh.
Samples heroIce() {
    Samples s = silence(0.9);
    const double partials[] = {2100, 2870, 3460, 4320};
    for (int k = 0; k < 4; ++k)
        for (size_t i = 0; i < s.size(); ++i) {
            double t = timeAt(i);
            s[i] += 0.2 * std::sin(2 * kPi * partials[k] * t) * std::exp(-t / (0.15 + 0.08 * k));
        }
    Samples whoosh = filtered(noise(0.9, 89), Biquad(Biquad::Kind::BandPass, 1800, 0.8));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeAt(i);
        s[i] += 0.8 * whoosh[i] * std::sin(kPi * std::min(1.0, t / 0.5));
    }
    finish(s, 1.2, 0.7);
    return s;
}

// A dark power of the enemies: a low growling swell.
Samples heroDark() {
    Samples s = silence(1.2);
    double phase = 0;
    Noise wobble(97);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeAt(i);
        s[i] = std::sin(phase) * std::sin(kPi * t / 1.2) * (1 + 0.3 * wobble.next());
        phase += 2 * kPi * (65 + 12 * std::sin(2 * kPi * 3 * t)) / kRate;
    }
    addDecaying(s, filtered(noise(1.2, 101), Biquad(Biquad::Kind::LowPass, 500, 0.7)), 0.0, 0.6, 0.6);
    finish(s, 2.5, 0.8);
    return s;
}

void put16(std::ostream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ostream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// The clip as the bytes of a 16-bit mono WAV file.
std::string wavBytes(const Samples& s) {
    std::ostringstream out;
    uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (double v : s)
        put16(out,
              static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    return out.str();
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::string(argv[2]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: soundsynth OUTPUT_FOLDER [--check]\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    if (!check) std::filesystem::create_directories(folder, ec);
    const std::pair<const char*, Samples (*)()> clips[] = {
        {"click.wav", click},
        {"engine_hum.wav", engineHum},
        {"gunshot.wav", gunshot},
        {"door.wav", door},
        {"plea.wav", plea},
        {"death.wav", death},
        {"gun_empty.wav", gunEmpty},
        {"gun_reload.wav", gunReload},
        {"shotgun.wav", shotgunBlast},
        {"hero_smash.wav", heroSmash},
        {"hero_quake.wav", heroQuake},
        {"hero_ray.wav", heroRay},
        {"hero_stones.wav", heroStones},
        {"hero_ice.wav", heroIce},
        {"hero_dark.wav", heroDark},
    };
    int stale = 0;
    for (const auto& [name, make] : clips) {
        Samples s = make();
        std::string bytes = wavBytes(s);
        std::filesystem::path file = folder / name;
        if (check) {
            if (readFile(file) != bytes) {
                std::fprintf(stderr, "soundsynth: %s differs from its recipe; run soundsynth %s\n",
                             file.string().c_str(), folder.string().c_str());
                ++stale;
            }
            continue;
        }
        std::ofstream out(file, std::ios::binary);
        if (!out.write(bytes.data(), std::streamsize(bytes.size()))) {
            std::fprintf(stderr, "soundsynth: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s  %.2f s\n", file.string().c_str(), static_cast<double>(s.size()) / kRate);
    }
    return stale == 0 ? 0 : 1;
}
