// voicegen: speaks the game's short voice lines into WAV files with espeak-ng.
//
//   voicegen LINES_FOLDER AUDIO_FOLDER          writes AUDIO_FOLDER/<group>/<clip>.wav
//   voicegen --check LINES_FOLDER AUDIO_FOLDER  exits 1, naming the clip, if a committed file differs
//
// Each LINES_FOLDER/<group>.txt holds one clip a line: clip name, espeak voice, pitch (0-99), speed
// (words a minute), then the words. '#' starts a comment line. espeak-ng runs without a shell and reads
// the words from a file, so nothing in a line can turn into a command or an option.
//
// espeak-ng gives the same bytes for the same input, but another release of it may round a few samples
// differently; the check therefore accepts a clip whose decoded samples stay within a small tolerance.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Turns line lists into one WAV per clip by running espeak-ng as a child process. All lists are
// parsed into groups before any audio is made, so a bad line stops the run with the audio folder
// untouched. Each clip is then spoken either straight into its group's folder or, when checking,
// into a scratch folder where it is compared with the committed file. Failures are printed where
// they are found and travel up as false or an empty optional, which becomes the exit code.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The members stand in the order of the regex captures, because parseLine fills them by position;
// reorder both together.
struct VoiceLine {
    std::string clip;
    std::string voice;
    int pitch = 50;
    int speed = 175;
    std::string words;
};

// The name comes from the list's file stem and becomes the output subfolder. Clip names need to be
// unique only within one group.
struct Group {
    std::string name;
    std::vector<VoiceLine> lines;
};

// Returns false whatever the message, so callers can report and fail in one expression; those
// returning an optional follow it with a comma and nullopt.
bool fail(const std::string& message) {
    std::fprintf(stderr, "voicegen: %s\n", message.c_str());
    return false;
}

std::optional<VoiceLine> parseLine(const std::string& text, const std::string& where) {
    // The clip pattern admits no dot or slash, so a clip's file stays inside its group's folder.
    // The digit limits keep std::stoi from overflowing and hold pitch to 0-99. The lazy last
    // capture leaves trailing blanks out of the words.
    static const std::regex kLine(
        R"(^\s*([a-z0-9_]+)\s+([A-Za-z0-9_+-]+)\s+(\d{1,2})\s+(\d{2,3})\s+(\S.*?)\s*$)");
    std::smatch m;
    if (!std::regex_match(text, m, kLine)) {
        fail(where + ": expected 'clip voice pitch speed words...'");
        return std::nullopt;
    }
    VoiceLine line{m[1], m[2], std::stoi(m[3]), std::stoi(m[4]), m[5]};
    // The pattern alone lets through speeds from 10 to 999, so the range is narrowed here.
    if (line.speed < 80 || line.speed > 450) {
        fail(where + ": speed " + std::to_string(line.speed) + " is outside 80-450");
        return std::nullopt;
    }
    return line;
}

std::optional<Group> readGroup(const fs::path& file) {
    Group group{file.stem().string(), {}};
    if (!std::regex_match(group.name, std::regex("[a-z0-9_]+")))
        return fail(file.string() + ": group names are lower-case letters, digits and '_'"), std::nullopt;
    std::ifstream in(file);
    std::string text;
    std::set<std::string> seen;
    for (int number = 1; std::getline(in, text); ++number) {
        // The blank test must come first: it guarantees that the second search finds a character,
        // so the index is valid.
        if (text.find_first_not_of(" \t\r") == std::string::npos ||
            text[text.find_first_not_of(" \t")] == '#')
            continue;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        auto line = parseLine(text, file.string() + ":" + std::to_string(number));
        if (!line) return std::nullopt;
        if (!seen.insert(line->clip).second)
            return fail(file.string() + ":" + std::to_string(number) + ": clip '" + line->clip + "' twice"),
                   std::nullopt;
        group.lines.push_back(*line);
    }
    if (group.lines.empty()) return fail(file.string() + ": no lines"), std::nullopt;
    return group;
}

std::optional<std::vector<Group>> readGroups(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    if (ec) return fail(folder.string() + ": " + ec.message()), std::nullopt;
    // Directory order is unspecified; sorting makes the order of work and of error messages
    // repeatable.
    std::sort(files.begin(), files.end());
    std::vector<Group> groups;
    for (const auto& file : files) {
        auto group = readGroup(file);
        if (!group) return std::nullopt;
        groups.push_back(std::move(*group));
    }
    return groups;
}

// Runs espeak-ng on one line, writing `out`.
bool speak(const VoiceLine& line, const fs::path& wordsFile, const fs::path& out) {
    {
        // The inner block closes the stream, so the words are flushed to disk before espeak-ng
        // opens the file.
        std::ofstream words(wordsFile, std::ios::binary | std::ios::trunc);
        words << line.words << '\n';
    }
    std::vector<std::string> args{
        "espeak-ng", "-v", line.voice,   "-p", std::to_string(line.pitch), "-s", std::to_string(line.speed),
        "-z",        "-w", out.string(), "-f", wordsFile.string()};
    // These pointers refer into the strings of args, so args must be complete by now and outlive
    // the spawn call.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0)
        return fail("cannot start espeak-ng (is the espeak-ng package installed?)");
    int status = 0;
    // Waiting here also matters because the next clip overwrites the same words file.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(out))
        return fail("espeak-ng failed on clip '" + line.clip + "' (voice " + line.voice + ")");
    return true;
}

struct Pcm {
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Builds a little-endian number from its highest byte down: bytes 44 AC (hex) give 0xAC44, which
// is 44100. The caller must make sure that width bytes exist at that offset.
uint32_t readLe(const std::string& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Reads a 16-bit mono PCM WAV, the only kind espeak-ng writes.
std::optional<Pcm> decode(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    Pcm pcm;
    bool format = false;
    // Walks the RIFF chunks, skipping unknown ones; the loop condition guarantees a full 8-byte
    // chunk header.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        size_t size = readLe(bytes, at + 4, 4);
        size_t body = at + 8;
        // A chunk may claim more bytes than the file holds; clamping keeps the reads below in
        // bounds.
        size = std::min(size, bytes.size() - body);
        if (id == "fmt " && size >= 16) {
            if (readLe(bytes, body, 2) != 1 || readLe(bytes, body + 2, 2) != 1 ||
                readLe(bytes, body + 14, 2) != 16)
                return std::nullopt;
            pcm.rate = readLe(bytes, body + 4, 4);
            format = true;
        } else if (id == "data" && format) {
            // Stops before an odd last byte, which would be half a sample.
            for (size_t i = 0; i + 1 < size; i += 2)
                pcm.samples.push_back(static_cast<int16_t>(readLe(bytes, body + i, 2)));
            return pcm;
        }
        // RIFF pads chunks to an even length, so a 5-byte body advances by 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Same bytes, or the same rate, a length within 1% and a mean sample difference within 1% of full scale.
bool closeEnough(const std::string& made, const std::string& committed) {
    if (made == committed) return true;
    auto a = decode(made);
    auto b = decode(committed);
    // Rejecting empty clips also keeps the mean below from dividing by zero.
    if (!a || !b || a->rate != b->rate || a->samples.empty() || b->samples.empty()) return false;
    size_t shorter = std::min(a->samples.size(), b->samples.size());
    size_t longer = std::max(a->samples.size(), b->samples.size());
    // Integer division: 22050 samples allow a gap of 220, while clips under 100 samples must match
    // in length exactly.
    if (longer - shorter > longer / 100) return false;
    double difference = 0;
    // Only the shared length is compared; the longer clip's tail counts solely through the length
    // test.
    for (size_t i = 0; i < shorter; ++i)
        difference += std::abs(static_cast<double>(a->samples[i]) - b->samples[i]);
    return difference / static_cast<double>(shorter) <= 327.67;
}

bool writeOrCheck(const std::vector<Group>& groups, const fs::path& audio, bool check) {
    // The process id keeps simultaneous runs from sharing scratch files.
    fs::path scratch = fs::temp_directory_path() / ("voicegen_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    bool ok = true;
    for (const auto& group : groups) {
        fs::path folder = audio / group.name;
        if (!check) fs::create_directories(folder);
        std::set<std::string> expected;
        for (const auto& line : group.lines) {
            std::string file = line.clip + ".wav";
            // Recorded before speaking, so a clip that fails to generate doesn't have its existing
            // file treated as a stray below.
            expected.insert(file);
            fs::path made = check ? scratch / file : folder / file;
            if (!speak(line, scratch / "words.txt", made)) {
                // Carries on after a failure, so one run reports every failing clip.
                ok = false;
                continue;
            }
            if (check &&
                (!fs::exists(folder / file) || !closeEnough(readBytes(made), readBytes(folder / file))))
                ok = fail((folder / file).string() + " differs from what the line list makes; run voicegen");
        }
        // When checking, the group's folder may not exist; the error code turns that into an empty
        // listing instead of an exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".wav" && !expected.count(entry.path().filename().string())) {
                if (check)
                    ok = fail(entry.path().string() + " is not in " + group.name + ".txt");
                else
                    fs::remove(entry.path());
            }
    }
    fs::remove_all(scratch);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: voicegen [--check] LINES_FOLDER AUDIO_FOLDER\n");
        return 2;
    }
    fs::path lines = argv[check ? 2 : 1];
    fs::path audio = argv[check ? 3 : 2];
    auto groups = readGroups(lines);
    if (!groups) return 1;
    return writeOrCheck(*groups, audio, check) ? 0 : 1;
}
