// musicsynth: composes the game's two music loops (the menu and the city) from note patterns and
// writes them as 16-bit mono WAV files.
//
//   musicsynth assets/audio/music           writes menu.wav and city.wav
//   musicsynth assets/audio/music --check   fails when the committed files differ from what it makes
//
// Each loop is a whole number of bars, so it repeats without a seam; the drum noise has a fixed seed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "synth/Noise.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

using synth::Noise;

// One note or hit placed on the loop's timeline.
struct Voice {
    enum class Kind { Bass, Pad, Lead, Kick, Snare, Hat } kind;
    int midi = 0;
    double start = 0;   // seconds
    double length = 0;  // seconds
    double level = 1;
};

// Sample i of a voice that started `t` seconds ago; zero once it has died away.
double voiceSample(const Voice& v, double t, Noise& noise) {
    double hz = noteHz(v.midi);
    double phase = 2.0 * kPi * hz * t;
    auto fade = [&](double attack, double release) {
        double in = std::min(1.0, t / attack);
        double out = std::clamp((v.length - t) / release, 0.0, 1.0);
        return in * out;
    };
    switch (v.kind) {
        case Voice::Kind::Bass:  // a rounded square: fundamental and two odd partials
            return (std::sin(phase) + std::sin(3 * phase) / 5 + std::sin(5 * phase) / 12) *
                   std::exp(-t * 2.5) * fade(0.005, 0.03);
        case Voice::Kind::Pad:  // two detuned saws softened to their first partials
        {
            double a = 0, b = 0;
            for (int k = 1; k <= 4; ++k) {
                a += std::sin(phase * k * 1.003) / k;
                b += std::sin(phase * k * 0.997) / k;
            }
            return (a + b) * 0.5 * fade(0.25, 0.3);
        }
        case Voice::Kind::Lead:  // a bell-like pluck
            return (std::sin(phase) + 0.3 * std::sin(2 * phase + std::sin(phase))) * std::exp(-t * 5.0) *
                   fade(0.004, 0.02);
        case Voice::Kind::Kick:
            return std::sin(2 * kPi * (50 * t + 90 * (1 - std::exp(-t * 30)) / 30)) * std::exp(-t * 9);
        case Voice::Kind::Snare:
            return (0.7 * noise.next() + 0.3 * std::sin(2 * kPi * 190 * t)) * std::exp(-t * 18);
        case Voice::Kind::Hat:
            return noise.next() * std::exp(-t * 60);
    }
    return 0;
}

struct Song {
    double bpm;
    int bars;
    std::vector<std::vector<int>> chords;  // one chord a bar (midi notes), repeating
    std::vector<int> arpeggio;             // indexes into the bar's chord, one per eighth; -1 rests
    bool fullDrums;                        // the city drives; the menu only ticks
    uint32_t seed;
};

std::vector<Voice> arrange(const Song& song) {
    const double beat = 60.0 / song.bpm, bar = 4 * beat, eighth = beat / 2;
    std::vector<Voice> voices;
    for (int b = 0; b < song.bars; ++b) {
        const auto& chord = song.chords[static_cast<size_t>(b) % song.chords.size()];
        double at = b * bar;
        for (int note : chord) voices.push_back({Voice::Kind::Pad, note, at, bar, 0.12});
        for (int n = 0; n < 4; ++n)
            voices.push_back({Voice::Kind::Bass, chord[0] - 12, at + n * beat, beat, 0.45});
        for (size_t e = 0; e < 8; ++e) {
            int pick = song.arpeggio[e % song.arpeggio.size()];
            if (pick >= 0)
                voices.push_back({Voice::Kind::Lead, chord[static_cast<size_t>(pick) % chord.size()] + 12,
                                  at + static_cast<double>(e) * eighth, eighth * 2, 0.22});
            voices.push_back({Voice::Kind::Hat, 0, at + static_cast<double>(e) * eighth, 0.1, 0.10});
        }
        if (song.fullDrums) {
            voices.push_back({Voice::Kind::Kick, 0, at, 0.4, 0.8});
            voices.push_back({Voice::Kind::Kick, 0, at + 2 * beat, 0.4, 0.8});
            voices.push_back({Voice::Kind::Kick, 0, at + 2.5 * beat, 0.4, 0.6});
            voices.push_back({Voice::Kind::Snare, 0, at + beat, 0.3, 0.45});
            voices.push_back({Voice::Kind::Snare, 0, at + 3 * beat, 0.3, 0.45});
        } else {
            voices.push_back({Voice::Kind::Kick, 0, at, 0.4, 0.5});
        }
    }
    return voices;
}

Samples render(const Song& song) {
    const double seconds = song.bars * 4 * 60.0 / song.bpm;
    Samples out(static_cast<size_t>(seconds * kRate), 0.0);
    Noise noise(song.seed);
    for (const Voice& v : arrange(song)) {
        auto first = static_cast<size_t>(v.start * kRate);
        auto count = static_cast<size_t>(v.length * kRate);
        for (size_t i = 0; i < count; ++i) {
            // A tail past the end wraps to the start, so the loop joins without a click.
            size_t at = (first + i) % out.size();
            out[at] += v.level * voiceSample(v, static_cast<double>(i) / kRate, noise);
        }
    }
    double peak = 1e-9;
    for (double s : out) peak = std::max(peak, std::abs(s));
    for (double& s : out) s = std::tanh(1.4 * s / peak) * 0.8;
    return out;
}

// A minor key at an easy walk for the menu; a pushing one for the streets.
const Song kMenu{
    92, 4, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, {0, 1, 2, 1, -1, 2, 1, -1}, false, 7};
const Song kCity{124,  8, {{52, 55, 59}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57}}, {0, 2, 1, 2, 0, 2, 1, -1},
                 true, 11};

void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

std::string wavBytes(const Samples& s) {
    std::string out;
    auto bytes = static_cast<uint32_t>(s.size() * 2);
    out += "RIFF";
    put32(out, 36 + bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, bytes);
    for (double v : s)
        put16(out,
              static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    return out;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::string(argv[2]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: musicsynth OUTPUT_FOLDER [--check]\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    if (!check) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    const std::pair<const char*, const Song*> songs[] = {{"menu.wav", &kMenu}, {"city.wav", &kCity}};
    int stale = 0;
    for (const auto& [name, song] : songs) {
        std::filesystem::path file = folder / name;
        std::string bytes = wavBytes(render(*song));
        if (check) {
            if (readAll(file) != bytes) {
                std::fprintf(stderr, "musicsynth: %s differs from what musicsynth makes; run it again\n",
                             file.string().c_str());
                ++stale;
            }
            continue;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) {
            std::fprintf(stderr, "musicsynth: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s  %.2f s\n", file.string().c_str(),
                    static_cast<double>(bytes.size() - 44) / 2 / kRate);
    }
    return stale ? 1 : 0;
}
