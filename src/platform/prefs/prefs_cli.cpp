/*
 * Runs one `prefs` shell command against the plain or the secure store and turns the outcome into
 * an exit code. RunPrefsCommand has ParseArgs fill a Command, opens the database, picks the store,
 * and passes both on to List, Get, Set or Delete. Arguments are checked in full before the
 * database is opened, so a mistyped command touches no file. Results go to `out`, while complaints
 * go to `err` with a "prefs: " prefix, which keeps piped output free of messages.
 */
#include "platform/prefs/prefs_cli.h"

#include "platform/core/application.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/secret_path.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace pf {
namespace {

// kFailed also covers a value that fails its check, a database that cannot be opened and an
// unusable secret. kUsage is also returned for a value that does not parse as the chosen type and
// for a refused secret path, in both cases without the usage text.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

std::string UsageText() {
    const std::string& name = CurrentApplication().name;
    return "usage: " + name +
           " prefs <command> [options]\n"
           "commands:\n"
           "  list                      print every entry as KEY<TAB>TYPE<TAB>VALUE\n"
           "  get KEY                   print the value of KEY\n"
           "  set KEY VALUE             store VALUE (an integer literal is an int, a decimal\n"
           "                            literal a float, anything else a string)\n"
           "  delete KEY                remove KEY\n"
           "options:\n"
           "  --secure                  use the tamper-evident store\n"
           "  --type int|float|string   the type of the value (set only)\n"
           "  --data-dir DIR            the data directory (default: $XDG_DATA_HOME/" +
           name +
           ")\n"
           "  --secret-file PATH        the secure store's secret (default: DIR/secret.key)\n"
           "  --                        end of options (for a key that starts with \"--\")\n";
}

struct Command {
    std::vector<std::string> words;  // sub-command and its arguments
    bool secure = false;
    // Empty when --type was not given; Set then infers the type from the text.
    std::optional<PrefType> type;
    // An empty path means "not given" here and in `secretFile`, which is why ParseArgs refuses
    // empty values for both options.
    std::filesystem::path dataDir;
    std::filesystem::path secretFile;
};

// Fills `command`; on a usage error returns what was wrong.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Command& command) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only a double dash marks an option, so a negative number such as -5 is an ordinary word
        // and `set KEY -5` needs no "--". Once the options have ended, even a second "--" is a
        // word.
        if (optionsEnded || arg.rfind("--", 0) != 0) {
            command.words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--secure") {
            command.secure = true;
            continue;
        }
        if (arg != "--type" && arg != "--data-dir" && arg != "--secret-file") {
            return "unknown option " + arg;
        }
        if (i + 1 == args.size()) {
            return arg + " needs a value";
        }
        // The next argument is taken whatever it looks like, even one starting with "--". `arg`
        // still refers to the option's own element after `i` moves on, so the tests below compare
        // the option name.
        const std::string& value = args[++i];
        if (value.empty() && arg != "--type") {
            return arg + " needs a value, got an empty one";
        }
        if (arg == "--data-dir") {
            command.dataDir = value;
        } else if (arg == "--secret-file") {
            command.secretFile = value;
        } else if (value == "int") {
            command.type = PrefType::Int;
        } else if (value == "float") {
            command.type = PrefType::Float;
        } else if (value == "string") {
            command.type = PrefType::String;
        } else {
            return "--type must be int, float or string, not " + value;
        }
    }
    if (command.words.empty()) {
        return "missing command";
    }
    const std::string& verb = command.words[0];
    // The count includes the verb itself, and 0 marks an unknown verb. An empty argument counts as
    // a word, so the empty key can be addressed. RunPrefsCommand indexes `words` relying on this
    // check.
    size_t wanted = verb == "list" ? 1 : verb == "get" || verb == "delete" ? 2 : verb == "set" ? 3 : 0;
    if (wanted == 0) {
        return "unknown command " + verb;
    }
    if (command.words.size() != wanted) {
        return verb + (command.words.size() < wanted ? ": missing argument" : ": too many arguments");
    }
    // Tested only after the loop, because options may come before the verb.
    if (command.type && verb != "set") {
        return "--type applies to set only";
    }
    return std::nullopt;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns the index of the first non-digit from `at` on, or the text's size; getting `at` back
// means there were no digits.
size_t SkipDigits(std::string_view text, size_t at) {
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at;
}

size_t SkipSign(std::string_view text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// Judges the form only, not the range: 99999999999 counts as an integer literal, so an untyped set
// of it is refused by ParseInt instead of being stored as a float or string.
bool IsIntegerLiteral(std::string_view text) {
    size_t start = SkipSign(text);
    return text.size() > start && SkipDigits(text, start) == text.size();
}

// [sign] digits [. digits] [e [sign] digits], with a '.' or an exponent and
// at least one mantissa digit: "1.5", "-.5", "3.", "2e3".
bool IsDecimalLiteral(std::string_view text) {
    size_t at = SkipSign(text);
    size_t intEnd = SkipDigits(text, at);
    // Digits on both sides of the point are added up. For "-.5" the integer part gives 0 and the
    // fraction 3 - 2 = 1, which is enough; "." and "e5" stay at 0 and are rejected.
    size_t mantissaDigits = intEnd - at;
    at = intEnd;
    bool decimal = false;
    if (at < text.size() && text[at] == '.') {
        size_t fractionEnd = SkipDigits(text, at + 1);
        mantissaDigits += fractionEnd - (at + 1);
        at = fractionEnd;
        decimal = true;
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        // For "2e-3", `at` is 1 and the sign adds one, so the exponent's digits start at 3 and end
        // at 4, the size of the text. With "2e" no digit follows and the text is no decimal
        // literal.
        size_t exponentStart = at + 1 + SkipSign(text.substr(at + 1));
        at = SkipDigits(text, exponentStart);
        if (at == exponentStart) {
            return false;
        }
        decimal = true;
    }
    return decimal && at == text.size();
}

// Words such as "inf" and "nan" match neither form and become strings; storing them as floats
// takes --type float.
PrefType InferType(std::string_view text) {
    if (IsIntegerLiteral(text)) {
        return PrefType::Int;
    }
    return IsDecimalLiteral(text) ? PrefType::Float : PrefType::String;
}

// from_chars takes no leading '+'.
std::string_view WithoutPlus(std::string_view text) {
    return !text.empty() && text[0] == '+' ? text.substr(1) : text;
}

// The whole text must be consumed and fit: "12abc" stops at the 'a' and 2147483648 is out of
// range, so both give nullopt.
std::optional<int32_t> ParseInt(std::string_view text) {
    text = WithoutPlus(text);
    int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Takes more than IsDecimalLiteral does, such as "3", "inf" and "nan", which matters with an
// explicit --type float. A number too large for a float, such as 1e99, gives nullopt.
std::optional<float> ParseFloat(std::string_view text) {
    text = WithoutPlus(text);
    float value = 0.f;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Keeps each entry of List on one line with its tabs as separators only. The byte 0x1b, for
// example, becomes \x1b.
std::string Printable(std::string_view text) {
    constexpr std::array<char, 16> hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            result += "\\t";
        } else if (c == '\n') {
            result += "\\n";
        } else if (c == '\r') {
            result += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            result += "\\x";
            result += hex[byte >> 4];
            result += hex[byte & 0xf];
        } else {
            result += c;
        }
    }
    return result;
}

std::string StoreName(const PrefStore& store) {
    return store.IsSecure() ? "secure" : "plain";
}

// A failed entry gets its mark in the type column and no value. It does not change the exit code,
// so scripts must look for the mark.
int List(const PrefStore& store, std::ostream& out) {
    for (const PrefEntry& entry : store.List()) {
        out << Printable(entry.key) << '\t';
        if (!entry.verified) {
            out << (store.IsSecure() ? "TAMPERED" : "UNREADABLE") << '\n';
        } else {
            out << PrefTypeName(entry.type) << '\t' << Printable(entry.valueText) << '\n';
        }
    }
    return kDone;
}

int Get(const PrefStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
    // Find tells a missing key from a failed value and gives numbers as text too, where GetString
    // would return its default for all of these.
    std::optional<PrefEntry> entry = store.Find(key);
    if (!entry) {
        err << "prefs: no key \"" << key << "\" in the " << StoreName(store) << " store\n";
        return kFailed;
    }
    if (!entry->verified) {
        err << "prefs: the value of \"" << key << "\" in the " << StoreName(store) << " store "
            << (store.IsSecure() ? "failed its check" : "cannot be decoded") << '\n';
        return kFailed;
    }
    // Written without Printable, so control characters in a string come out unchanged, followed by
    // one newline.
    out << entry->valueText << '\n';
    return kDone;
}

int Set(PrefStore& store, const std::string& key, const std::string& text, std::optional<PrefType> type,
        std::ostream& err) {
    // An explicit type wins over the look of the text: with --type string, "12" is stored as a
    // string.
    PrefType chosen = type ? *type : InferType(text);
    Status status;
    if (chosen == PrefType::Int) {
        std::optional<int32_t> value = ParseInt(text);
        if (!value) {
            err << "prefs: \"" << text << "\" is not a 32-bit int\n";
            return kUsage;
        }
        status = store.SetInt(key, *value);
    } else if (chosen == PrefType::Float) {
        std::optional<float> value = ParseFloat(text);
        if (!value) {
            err << "prefs: \"" << text << "\" is not a float\n";
            return kUsage;
        }
        status = store.SetFloat(key, *value);
    } else {
        status = store.SetString(key, text);
    }
    if (!status) {
        err << "prefs: cannot set \"" << key << "\": " << status.reason << '\n';
        return kFailed;
    }
    return kDone;
}

int Delete(PrefStore& store, const std::string& key, std::ostream& err) {
    // DeleteKey succeeds for a missing key, so the lookup comes first to report one. Find also
    // returns entries that fail their check, so those can be deleted.
    if (!store.Find(key)) {
        err << "prefs: no key \"" << key << "\" in the " << StoreName(store) << " store\n";
        return kFailed;
    }
    Status status = store.DeleteKey(key);
    if (!status) {
        err << "prefs: cannot delete \"" << key << "\": " << status.reason << '\n';
        return kFailed;
    }
    return kDone;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Command command;
    if (std::optional<std::string> problem = ParseArgs(args, command)) {
        err << "prefs: " << *problem << '\n' << UsageText();
        return kUsage;
    }
    const std::filesystem::path dataDir = command.dataDir.empty() ? DefaultDataDir() : command.dataDir;
    // Must come before Open, which may create the data directory and the secret file.
    if (!command.secretFile.empty()) {
        if (const Status where = CheckSecretFileFolder(dataDir, command.secretFile); !where) {
            err << "prefs: --secret-file: " << where.reason << '\n';
            return kUsage;
        }
    }
    std::unique_ptr<PrefDatabase> database = PrefDatabase::Open(dataDir, command.secretFile);
    // Open falls back to memory when no file can be used. Going on would let a set report success
    // and lose the value at exit.
    if (!database->IsPersistent()) {
        err << "prefs: cannot open the preferences database in \"" << dataDir.string() << "\"\n";
        return kFailed;
    }
    if (command.secure && !database->SecureProblem().empty()) {
        // Every value would fail its check; that is not tampering.
        err << "prefs: secure values cannot be checked: " << database->SecureProblem() << '\n';
        return kFailed;
    }
    PrefStore& store = command.secure ? database->Secure() : database->Plain();
    const std::string& verb = command.words[0];
    if (verb == "list") {
        return List(store, out);
    }
    if (verb == "get") {
        return Get(store, command.words[1], out, err);
    }
    if (verb == "set") {
        return Set(store, command.words[1], command.words[2], command.type, err);
    }
    // Only "delete" is left, since ParseArgs let no other verb through.
    return Delete(store, command.words[1], err);
}

}  // namespace pf
