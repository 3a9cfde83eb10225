/*
 * Turns the command line into an Options value, or into one error text for the caller to print.
 * The first word may pick a subcommand; the loop then reads the options one by one, checking the
 * form and range of numbers as it goes. Rules that involve several options come after the loop,
 * when the final command and all values are known. File names, devices and languages are passed on
 * as typed, for the code that uses them to accept or refuse.
 */
#include "options.h"

#include <charconv>
#include <cmath>

namespace pondhop {

// Printed for --help and after a parse error. The text is kept by hand, so an option added to
// ParseOptions has to be added here as well. The device names are not checked in this file;
// Session::Start looks them up.
const char* UsageText() {
    return "usage:\n"
           "  pondhop [--screenshot FILE.png] [--quality LEVEL] [--antialiasing 0|2|4|8]\n"
           "          [same options as --headless]\n"
           "          opens the window (without a display: says so and runs headless)\n"
           "  pondhop --headless [--scene NAME] [--frames N | --seconds S] [--input FILE]\n"
           "          [--record FILE] [--data-dir DIR] [--secret-file PATH] [--device NAME]\n"
           "          [--language CODE] [--seed N] [--log FILE] [--editor] [--deep-link TEXT]\n"
           "          [--content DIR]\n"
           "          --record FILE writes the run's input as a timeline for --input\n"
           "  pondhop check-scenes [--content DIR]\n"
           "  pondhop prefs list|get KEY|set KEY VALUE [--type int|float|string]|delete KEY\n"
           "          [--secure] [--data-dir DIR] [--secret-file PATH]\n"
           "  pondhop schema [--content DIR]     print the JSON Schema of scene files\n"
           "  pondhop --help\n"
           "devices: headset (default), phone, tv, desktop\n";
}

namespace {
// Accepts text only when all of it is one decimal number within min..max, and writes out only on
// success.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Comparing p with the end refuses trailing characters: "12x" parses as 12 but stops at the x.
    // Empty text, a leading space or plus sign, and a number too big for long long are reported
    // through ec.
    if (ec != std::errc() || p != text.data() + text.size() || v < min || v > max) {
        return false;
    }
    out = v;
    return true;
}
}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    size_t i = 0;
    if (args.empty()) {
        return o;  // the window
    }
    if (args[0] == "check-scenes") {
        o.command = Options::Command::CheckScenes;
        i = 1;
    } else if (args[0] == "schema") {
        o.command = Options::Command::Schema;
        i = 1;
    } else if (args[0] == "prefs") {
        o.command = Options::Command::Prefs;
        // The words after "prefs" are handed over unparsed, so an option such as --data-dir lands
        // in prefsArgs and the matching field here keeps its default.
        o.prefsArgs.assign(args.begin() + 1, args.end());
        return o;
    }
    // Only remembered during the loop and applied afterwards, so that --headless does not replace
    // a subcommand.
    bool headless = false;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current option and moves i onto it, so the loop does not
        // read the value as an option. With "--scene Pond --editor", i goes from 0 to 1 here and
        // the loop continues at 2. The name a stays bound to the option itself, which is why the
        // messages can use it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // An empty value (--scene "") is a mistake, never "the default".
            if (args[i + 1].empty()) {
                error = a + " needs a value, got an empty one";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Help wins over whatever follows: later arguments are not read and the checks after
            // the loop are skipped. A malformed option before it is still reported first.
            o.command = Options::Command::Help;
            return o;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--content") {
            if (!value(o.contentDir))
                return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene))
                return std::nullopt;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v))
                return std::nullopt;
            // The lower bound of 0 keeps -1 free to mean "not given", and the upper one fits an
            // int.
            if (!ParseInt(v, 0, 100000000, n)) {
                error = "--frames expects a whole number of frames, got \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!value(v))
                return std::nullopt;
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            // The end check refuses trailing text such as "5s", and isfinite refuses "nan" and
            // "inf", which strtod accepts. The limit of 1e6 s is about 60 million frames at 1/60
            // s, which still fits the int frame count.
            if (end != v.c_str() + v.size() || !std::isfinite(s) || s < 0 || s > 1e6) {
                error = "--seconds expects seconds >= 0, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return std::nullopt;
        } else if (a == "--quality") {
            long long n = 0;
            if (!value(v))
                return std::nullopt;
            if (!ParseInt(v, 0, 100, n)) {
                error = "--quality expects a quality level in 0..100, got \"" + v + "\"";
                return std::nullopt;
            }
            o.quality = static_cast<int>(n);
        } else if (a == "--antialiasing") {
            long long n = 0;
            if (!value(v))
                return std::nullopt;
            // The range alone would let 3 or 6 through, so the allowed counts are listed one by
            // one.
            if (!ParseInt(v, 0, 8, n) || (n != 0 && n != 2 && n != 4 && n != 8)) {
                error = "--antialiasing expects 0, 2, 4 or 8 samples, got \"" + v + "\"";
                return std::nullopt;
            }
            o.antiAliasing = static_cast<int>(n);
        } else if (a == "--input") {
            if (!value(o.inputFile))
                return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.recordFile))
                return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
        } else if (a == "--secret-file") {
            if (!value(o.secretFile))
                return std::nullopt;
        } else if (a == "--device") {
            if (!value(o.device))
                return std::nullopt;
        } else if (a == "--language") {
            if (!value(o.language))
                return std::nullopt;
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v))
                return std::nullopt;
            // The upper bound is the largest uint32_t, so the cast below loses nothing.
            if (!ParseInt(v, 0, 4294967295LL, n)) {
                error = "--seed expects a whole number in 0..4294967295, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--log") {
            if (!value(o.logFile))
                return std::nullopt;
        } else if (a == "--deep-link") {
            if (!value(o.deepLink))
                return std::nullopt;
        } else if (a == "--editor") {
            o.editor = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (headless && o.command == Options::Command::Window) {
        o.command = Options::Command::Headless;
    }
    // Has to come after --headless is applied; before that, "--headless --screenshot a.png" would
    // still look like a window run.
    if (!o.screenshot.empty() && o.command != Options::Command::Window) {
        error = "--screenshot draws in the window; leave out --headless";
        return std::nullopt;
    }
    if (!o.recordFile.empty() && !o.screenshot.empty()) {
        error = "--record records a played run; a screenshot plays none";
        return std::nullopt;
    }
    // Without the test for an empty name, a run with neither option would compare two empty
    // strings and be refused.
    if (!o.recordFile.empty() && o.recordFile == o.inputFile) {
        error = "--record would overwrite the --input timeline \"" + o.inputFile + "\"";
        return std::nullopt;
    }
    // Zero counts as given, because unset values are -1: "--frames 0 --seconds 0" is refused too.
    if (o.frames >= 0 && o.seconds >= 0) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    return o;
}

}  // namespace pondhop
