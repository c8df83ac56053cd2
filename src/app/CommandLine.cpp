/*
 * Turns the program's arguments into a CommandLine that is ready to run or already carries its
 * output and exit status. CLI11 splits the words, but numeric options are kept as text and
 * converted here, so that malformed or out-of-range values are refused with one uniform message.
 * The order is fixed: split, collect the prefs words, convert numbers, check which options go
 * together, then fill in the data folder. Faults in these steps are thrown and become exit status
 * 2 in parse.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/prefs/PrefsCommand.h"

#ifndef VB_VERSION
#define VB_VERSION "unknown"
#endif

namespace vb {

namespace {

// Thrown by the readers and checks below and caught in parse, which adds the program name and the
// hint about --help.
struct BadValue {
    std::string line;
};

[[noreturn]] void refuse(const std::string& flag, const std::string& value, const std::string& why) {
    throw BadValue{flag + ": \"" + value + "\" " + why};
}

// Reads the whole word as an integer from low to high, both included. from_chars skips no spaces
// and takes no leading plus, so " 5" and "+5" are refused; for unsigned types so is "-5".
template <class Int>
Int wholeNumber(const std::string& flag, const std::string& value, Int low, Int high) {
    Int n{};
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // Tested first so that a number too large for Int is called out of range rather than not a
    // number.
    if (ec == std::errc::result_out_of_range) refuse(flag, value, "is out of range");
    // end must reach the end of the word: "12abc" stops after 12 and is refused.
    if (ec != std::errc() || end != value.data() + value.size()) refuse(flag, value, "is not a whole number");
    if (n < low || n > high)
        refuse(flag, value, "is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")");
    return n;
}

// Plain decimal notation only: no exponent, no hex, no inf or nan.
double decimal(const std::string& flag, const std::string& value) {
    // The character filter keeps out the words inf and nan, which from_chars would accept.
    if (value.empty() || value.find_first_not_of("+-.0123456789") != std::string::npos)
        refuse(flag, value, "is not a number");
    double d = 0.0;
    // from_chars rejects a leading plus, so it is stepped over: "+1.5" is read from the 1.
    const char* first = value.data() + (value[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, value.data() + value.size(), d, std::chars_format::fixed);
    // Catches what the filter lets through: "1-2" stops at the minus and "." has no digits.
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(d))
        refuse(flag, value, "is not a number");
    return d;
}

// Option values as typed, for readNumbers to convert. An empty string means the option was not
// given, which leaves the default in CommandLine alone.
struct Words {
    std::string frames, seconds, dt, scene, seed, goals, window;
};

// CLI11 keeps references to the fields of c and w and writes them during app.parse, so both must
// outlive that call.
void addOptions(CLI::App& app, CommandLine& c, Words& w) {
    app.add_flag("--headless", c.headless, "Run without a window or sound at a fixed frame time");
    app.add_option("--frames", w.frames, "Stop after N frames")->type_name("N");
    app.add_option("--seconds", w.seconds, "Stop after S seconds of game time")->type_name("S");
    app.add_option("--dt", w.dt, "Fixed frame time of headless, scripted and screenshot runs (default 1/60)")
        ->type_name("SECONDS");
    app.add_option("--scene", w.scene, "Start in this scene, by name or build index (default 0)")
        ->type_name("NAME|INDEX");
    app.add_option("--data-dir", c.dataDir, "Folder of the store, the logs and screenshots")
        ->type_name("DIR");
    app.add_option("--assets-dir", c.assetsDir, "Folder of the game's assets (default: beside the program)")
        ->type_name("DIR");
    app.add_option("--seed", w.seed, "Seed of the random numbers (default 1)")->type_name("N");
    app.add_flag("--fullscreen", c.fullscreen, "Start full screen (F11 or Alt+Enter toggles)");
    app.add_option("--window", w.window, "Window size in pixels, a phone's shape say (default 1280x720)")
        ->type_name("WxH");
    app.add_option("--font", c.font, "TrueType font for the game's text")->type_name("FILE");
    app.add_option("--screenshot", c.screenshot,
                   "Render --seconds of game time in a window, write a PNG, exit")
        ->type_name("FILE");
    app.add_option("--input", c.input, "Play timed input events from a file, one JSON object per line")
        ->type_name("FILE");
    app.add_option("--report", c.report, "Write a JSON report of the run at exit")->type_name("FILE");
    app.add_option("--record", c.record,
                   "Write every input event of the session to a file that --input replays")
        ->type_name("FILE");
    app.add_flag("--autoplay", c.autoplay, "Let the bot play, through the player's own controls");
    app.add_flag("--hero", c.autoplayHero, "With --autoplay: play the hero levels instead of the open world");
    app.add_option("--goals", w.goals,
                   "With --autoplay: quit once the bot has finished N missions or hero levels")
        ->type_name("N");
    app.add_flag("--touch", c.touch, "Show the on-screen touch controls");
    app.add_flag("--dev", c.dev, "Developer shortcuts in the menus (C: add currency, D: refresh)");
    // Takes one or more files after a single --check.
    app.add_option("--check", c.check, "Check scene and content files; print one line per error")
        ->type_name("FILE")
        ->expected(1, CLI::detail::expected_max_vector_size);
    app.add_flag("--list-types", c.listTypes, "Print every component type with its fields");
}

// Converts the words that were given and throws BadValue at the first bad one.
void readNumbers(CommandLine& c, const Words& w) {
    if (!w.frames.empty())
        c.frames = wholeNumber<int64_t>("--frames", w.frames, 1, std::numeric_limits<int64_t>::max());
    if (!w.seconds.empty()) {
        double s = decimal("--seconds", w.seconds);
        // Zero is refused here because a range test with an inclusive low end could not express
        // "more than 0".
        if (s <= 0.0 || s > 1e7)
            refuse("--seconds", w.seconds, "is out of range (more than 0, up to 10000000)");
        c.seconds = s;
    }
    if (!w.dt.empty()) {
        double dt = decimal("--dt", w.dt);
        if (dt < 1e-4 || dt > 1.0) refuse("--dt", w.dt, "is out of range (0.0001 to 1)");
        c.dt = static_cast<float>(dt);
    }
    // Digits alone make a build index, anything else a name: "3" is index 3, while "Level3" and
    // "-1" are names. A scene whose name is all digits can't be asked for by name.
    if (!w.scene.empty() && w.scene.find_first_not_of("0123456789") == std::string::npos)
        c.sceneIndex = wholeNumber<int>("--scene", w.scene, 0, std::numeric_limits<int>::max());
    else
        c.scene = w.scene;
    if (!w.goals.empty()) c.goals = wholeNumber<int>("--goals", w.goals, 1, 1000);
    if (!w.window.empty()) {
        // Splits at the first x: "2400x1080" gives 2400 and 1080. In "1280x720x2" the second part
        // is "720x2", which wholeNumber refuses.
        size_t x = w.window.find('x');
        if (x == std::string::npos) refuse("--window", w.window, "is not WIDTHxHEIGHT, such as 2400x1080");
        c.windowWidth = wholeNumber<int>("--window", w.window.substr(0, x), 64, 8192);
        c.windowHeight = wholeNumber<int>("--window", w.window.substr(x + 1), 64, 8192);
    }
    if (!w.seed.empty())
        c.seed = wholeNumber<uint64_t>("--seed", w.seed, 0, std::numeric_limits<uint64_t>::max());
}

// Refuses options that contradict each other. It needs the converted numbers, so it runs after
// readNumbers; the first conflict found is the one reported.
void checkCombinations(const CommandLine& c) {
    if (c.headless && !c.screenshot.empty())
        throw BadValue{"--screenshot needs the window; leave out --headless"};
    if (c.headless && c.fullscreen) throw BadValue{"--fullscreen needs the window; leave out --headless"};
    // Zero means --window was not given, since readNumbers accepts no width below 64.
    if (c.headless && c.windowWidth) throw BadValue{"--window needs the window; leave out --headless"};
    // These modes print something and exit without playing, so options that feed or record a run
    // make no sense with them.
    bool notARun = !c.check.empty() || c.listTypes || !c.prefs.empty();
    if (notARun && (!c.input.empty() || !c.report.empty() || !c.screenshot.empty()))
        throw BadValue{
            "--input, --report and --screenshot belong to a run, not to --check, --list-types or prefs"};
    if (notARun && (!c.record.empty() || c.autoplay))
        throw BadValue{"--record and --autoplay belong to a run, not to --check, --list-types or prefs"};
    if (c.autoplay && !c.input.empty())
        throw BadValue{"--autoplay and --input both drive the player; give one of them"};
    if (c.autoplayHero && !c.autoplay) throw BadValue{"--hero chooses what the bot plays; add --autoplay"};
    // A given --goals is at least 1, so 0 stands for its absence.
    if (c.goals > 0 && !c.autoplay) throw BadValue{"--goals counts what the bot finishes; add --autoplay"};
    if (!c.record.empty() && !c.screenshot.empty())
        throw BadValue{"--record keeps a session to play again; a --screenshot run has no input to keep"};
    // Both names are empty by default; without the first test, a run with neither option would be
    // refused.
    if (!c.record.empty() && c.record == c.input)
        throw BadValue{"--record \"" + c.record + "\" would overwrite the --input it plays"};
}

}  // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine c;
    Words w;
    CLI::App app{"Velbrook: plays the game from build index 0, or checks content files.", "velbrook"};
    app.set_version_flag("--version", "velbrook " VB_VERSION);
    app.footer(
        "The prefs words:\n  velbrook prefs list|get KEY|set KEY int|float|string VALUE|delete KEY "
        "[--data-dir DIR]\n\n"
        "The data folder is ~/.local/share/velbrook unless --data-dir or $XDG_DATA_HOME says otherwise; "
        "each\n"
        "run writes its log to DATA_DIR/logs/ and F12 puts a screenshot in DATA_DIR/screenshots/.");
    addOptions(app, c, w);
    CLI::App* prefs = app.add_subcommand("prefs", "Read and change the stored preferences");
    prefs->prefix_command();  // its words, negative numbers included, go to the prefs command untouched
    try {
        app.parse(argc, argv);
        if (prefs->parsed()) {
            // The first word is always "prefs", so c.prefs being non-empty marks this mode even
            // when no words follow. The loop below starts at 1 to skip it.
            c.prefs = {"prefs"};
            for (const std::string& word : prefs->remaining()) c.prefs.push_back(word);
            // --data-dir may follow the prefs words.
            for (size_t i = 1; i < c.prefs.size(); ++i)
                if (c.prefs[i] == "--data-dir") {
                    // The option as the last word has no folder after it.
                    if (i + 1 >= c.prefs.size()) throw BadValue{"--data-dir needs a folder"};
                    // Replaces a --data-dir given before the word prefs; if it is repeated, the
                    // last one wins.
                    c.dataDir = c.prefs[i + 1];
                    // Removes the option and its folder: prefs get KEY --data-dir DIR leaves prefs
                    // get KEY.
                    c.prefs.erase(c.prefs.begin() + long(i), c.prefs.begin() + long(i) + 2);
                    // The next word has moved into slot i, so step back to let the loop's ++i look
                    // at it.
                    --i;
                }
        }
        readNumbers(c, w);
        checkCombinations(c);
    } catch (const CLI::CallForHelp&) {
        // Help and version are exceptions derived from ParseError in CLI11. Their handlers must
        // stay ahead of the ParseError one, or asking for help would end with status 2.
        c.output = app.help();
        c.exitStatus = 0;
        return c;
    } catch (const CLI::CallForVersion&) {
        c.output = std::string("velbrook ") + VB_VERSION + "\n";
        c.exitStatus = 0;
        return c;
    } catch (const CLI::ParseError& e) {
        c.output = std::string("velbrook: ") + e.what() + " (see velbrook --help)\n";
        c.exitStatus = 2;
        return c;
    } catch (const BadValue& e) {
        c.output = "velbrook: " + e.line + " (see velbrook --help)\n";
        c.exitStatus = 2;
        return c;
    }
    // Filled in last, once neither the options nor the prefs words have named a folder. The early
    // returns above skip it.
    if (c.dataDir.empty()) c.dataDir = defaultDataDir();
    return c;
}

// A variable that is set but empty counts as unset.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/velbrook";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/velbrook";
    // With neither variable, a folder relative to the current directory.
    return "velbrook-data";
}

}  // namespace vb
