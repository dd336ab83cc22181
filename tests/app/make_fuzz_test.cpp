// `ludmark make` driven by seeded random command lines, in process: every
// code-type name with hostile data, options and export kinds, and import runs
// over generated record files in every layout, line end and encoding.  Each
// case must end with an exit status of 0, 1 or 2; every path it prints must
// name a whole file in its folder, and every file there must be printed;
// nothing may be left half-written in the output or support folder, and
// nothing written anywhere else.  Under the sanitizer build a memory or
// undefined-behaviour fault stops the program and names the case.
//
// Knobs (environment): LUDMARK_FUZZ_CASES (how many; the default keeps the
// sanitizer run short), LUDMARK_FUZZ_SEED, LUDMARK_FUZZ_FROM (the first case
// index, to replay one case), LUDMARK_FUZZ_VERBOSE=1 (print each case first),
// LUDMARK_FUZZ_ALL=0 (leave out the extreme inputs, see Draw).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli.h"
#include "platform/folders.h"
#include "production/batch_run.h"
#include "production/script_names.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace ludmark {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kDefaultCases = 2000;
constexpr std::uint64_t kDefaultSeed = 0x6C75646D61726Bull;

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == 0) return fallback;
    return std::strtoull(v, nullptr, 0);
}

// splitmix64: small, and the same cases on every machine.
class Prng {
   public:
    explicit Prng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(N)];
    }
    std::string_view pick(std::initializer_list<std::string_view> items) {
        return items.begin()[below(items.size())];
    }

   private:
    std::uint64_t state_;
};

// --- Hostile text ------------------------------------------------------------------

constexpr std::string_view kTokens[] = {
    "(", ")",      "\\",  "%", "../",  "/",    "|",        "<<",  ">>",  "\x1b", "\r",       "\n",   "\t",
    " ", "é",      "€",   "😀", "\xFF", "\xC3", "\xE2\x82", "]C1", "[)>", "~",    "^",        "\"",   "'",
    ",", ";",      "0x",  "-", "+",    ".",    "..",       "*",   "?",   "%s%n", "\x7F",     "\x01", "0",
    "9", "123456", "ABC", "a", "{",    "}",    "$",        "#",   "&",   ":",    "\xC0\x80",
};

std::string digits(Prng& rng, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng.below(10));
    return s;
}

// Text a user or a broken file could give; never a NUL (the command line cannot carry one).
std::string hostileText(Prng& rng, std::size_t maxLength) {
    std::string s;
    switch (rng.below(9)) {
        case 0:
            return digits(rng, rng.below(22));
        case 1:
            return digits(rng, rng.below(14)) + "|" + digits(rng, rng.below(7));
        case 2:
            for (std::size_t n = rng.below(60); n > 0; --n) s += static_cast<char>(32 + rng.below(95));
            break;
        case 3:
            for (std::size_t n = rng.below(80); n > 0; --n) s += static_cast<char>(1 + rng.below(255));
            break;
        case 4:
            s.assign(1 + rng.below(3000), rng.chance(50) ? '9' : static_cast<char>(33 + rng.below(94)));
            break;
        case 5:
            for (std::size_t n = 1 + rng.below(12); n > 0; --n) s += rng.pick(kTokens);
            break;
        case 6:
            return {};
        case 7:
            return digits(rng, 12 + rng.below(2));
        default:
            for (std::size_t n = rng.below(40); n > 0; --n)
                s += rng.chance(70) ? std::string(1, static_cast<char>('A' + rng.below(26)))
                                    : std::string(rng.pick(kTokens));
            break;
    }
    if (s.size() > maxLength) s.resize(maxLength);
    return s;
}

// A number as a user could type it.  Extremes (beyond what a drawing can
// hold) only where asked for: see kExtremes.
std::string number(Prng& rng, bool extremes = true) {
    if (rng.chance(60)) return std::to_string(static_cast<long long>(rng.below(400)) - 50);
    if (extremes && rng.chance(30))
        return std::string(
            rng.pick({"99999", "1e308", "2147483648", "-2147483649", "1e-320", "-99999999999"}));
    return std::string(rng.pick(
        {"0", "-1", "1", "100", "150", "nan", "inf", "-0", "abc", "", " 12", "0x10", "0.0001", "12,5"}));
}

// Extreme option values (--bwr and the ExMarg, Inset, FSize, Line and Baseline
// options) and the "pictfile" kind are drawn by default; LUDMARK_FUZZ_ALL=0
// leaves them out when hunting for something else.
struct Draw {
    bool all = false;
};

std::string optionList(Prng& rng, const Draw& draw) {
    static constexpr std::string_view kWords[] = {
        "box",           "thinBox",   "noHumans",        "HGauges",       "parallels",
        "thinParallels", "flushBars", "LineAboveHumans", "EndBars",       "Trans",
        "LightInd",      "noMargins", "StripCodeType",   "StripFileType", "CutMarks",
        "OneLine",       "def",       "ExMarg=",         "Inset=",        "Font=",
        "FSize=",        "Line=",     "Baseline=",       "xxMarg ",       "",
    };
    std::string list;
    for (std::size_t n = 1 + rng.below(5); n > 0; --n) {
        if (!list.empty()) list += ',';
        std::string word(rng.pick(kWords));
        if (!word.empty() && (word.back() == '=' || word.back() == ' ')) {
            if (word == "Font=")
                word += rng.pick({"Helvetica", "Courier", "OCRB", "OCRA", "Times-Roman", "NoSuchFont", ""});
            else
                word += number(rng, draw.all);
        }
        list += word;
    }
    // Hostile text as a word of its own; with every draw also run into the last value.
    if (rng.chance(10)) list += (draw.all ? "" : ",") + hostileText(rng, 100);
    return list;
}

std::string colour(Prng& rng) {
    switch (rng.below(4)) {
        case 0:
            return number(rng) + " " + number(rng) + " " + number(rng) + " " + number(rng);
        case 1:
            return std::string(rng.pick({"0 0 0 100", "100 0 0 0", "Gold:0 20 60 20", "Red", "\"", ":"}));
        case 2:
            return hostileText(rng, 80) + ":" + number(rng) + " " + number(rng);
        default:
            return hostileText(rng, 300);
    }
}

// --- Import files ---------------------------------------------------------------------

std::string utf16(std::string_view utf8, bool bigEndian) {
    // Bytes of the text widened one by one: enough to make UTF-16 that
    // converts back (ASCII) and UTF-16 with stray high bytes.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (unsigned char c : utf8) {
        if (bigEndian) out += '\0';
        out += static_cast<char>(c);
        if (!bigEndian) out += '\0';
    }
    return out;
}

struct ImportCase {
    std::string bytes;      // the file's content
    std::string path;       // as the import spec names it
    std::string layout;     // the import word
    bool writeFile = true;  // false: path names something that is not our file
};

ImportCase importCase(Prng& rng, const fs::path& in) {
    ImportCase c;
    c.layout = std::string(rng.pick({"commas", "tabs", "merge", "basic", "commas", "basic", "clip", "zzzz"}));
    const char separator = c.layout == "tabs" ? '\t' : c.layout == "merge" ? ';' : ',';
    std::string text;
    for (std::size_t r = rng.below(9); r > 0; --r) {
        const std::size_t fields = rng.chance(90) ? 1 + rng.below(4) : rng.below(30);
        for (std::size_t f = 0; f < fields; ++f) {
            if (f > 0) text += rng.chance(95) ? separator : ',';
            std::string field;
            switch (rng.below(8)) {
                case 0:
                    field.assign(250 + rng.below(60), static_cast<char>('0' + rng.below(10)));
                    break;
                case 1:
                    field = std::string(
                        "12\0"
                        "34",
                        5);
                    break;
                case 2:
                    field = "\"" + hostileText(rng, 30) + "\"";
                    break;
                case 3:
                    field = hostileText(rng, 400);
                    break;
                default:
                    field = digits(rng, rng.chance(80) ? 12 : rng.below(20));
                    break;
            }
            text += field;
        }
        text += rng.pick({"\r", "\n", "\r\n", "\r\n", "\n\r", "", "\r\n\r\n"});
    }
    if (rng.chance(3))
        text += std::string(70000 + rng.below(1000), static_cast<char>(rng.below(2) ? 'x' : '\0'));
    switch (rng.below(12)) {
        case 0:
            c.bytes = "\xEF\xBB\xBF" + text;
            break;
        case 1:
            c.bytes = utf16(text, false);
            break;
        case 2:
            c.bytes = utf16(text, true);
            break;
        case 3:
            c.bytes = utf16(text, false) + "\x01";
            break;  // an odd last byte
        case 4:
            c.bytes =
                std::string(rng.pick({"\xFE", "\xFF", "\xEF\xBB", "\xFF\xFE\0\0", "\0\0\xFE\xFF"})) + text;
            break;
        case 5:
            c.bytes = std::string("\xFF\xFE\x00\xDC", 4) + text;
            break;  // a lone surrogate first
        default:
            c.bytes = text;
            break;
    }
    c.path = (in / "in.txt").string();
    if (rng.chance(6)) {
        c.writeFile = false;
        c.path = std::string(rng.pick({"/dev/null", "/dev/zero", "", "missing.txt", "fifo", "in"}));
        if (c.path == "fifo" || c.path == "in") c.path = (in / c.path).string();
    }
    return c;
}

std::string importTemplate(Prng& rng) {
    if (rng.chance(70))
        return std::string(rng.pick({"<<1>>", "<<2>>-<<1>>", "<<0>>", "<<010>>", "<<-5>>", "<<25>>", "x<<3",
                                     "<<1>>|<<2>>", "<<1>><<1>><<1>>", "<<>>", "<<1>> <<2>> <<3>>", ""}));
    return hostileText(rng, rng.chance(90) ? 254 : 300);
}

// --- One case ---------------------------------------------------------------------

struct Case {
    std::vector<std::string> args;  // after "make"
    ImportCase import;
    bool imports = false;
    bool clipboard = false;  // the glyph text goes to stdout: its lines are no paths
};

Case makeCase(std::uint64_t seed, std::uint64_t index, const fs::path& in, const fs::path& out,
              const Draw& draw) {
    Prng rng(seed ^ (index * 0xD1B54A32D192ED03ull));
    Case c;
    auto& a = c.args;
    if (rng.chance(70)) a.push_back("--reset");
    const auto types = scriptCodeTypes();
    const ScriptCodeType& row = types[rng.below(types.size())];
    std::size_t names = 0;
    while (names < row.names.size() && row.names[names] != nullptr) ++names;
    a.insert(a.end(), {"--type", rng.chance(97) ? row.names[rng.below(names)] : hostileText(rng, 40)});
    // Data the type takes (its fixed length, or near it) as often as hostile data.
    const std::size_t length = row.gglen > 0 ? static_cast<std::size_t>(row.gglen) : 1 + rng.below(30);
    a.insert(a.end(),
             {"--data", rng.chance(50) ? digits(rng, length + rng.below(2)) : hostileText(rng, 2200)});
    std::string save(
        rng.pick({"eps",      "eps1.1",        "eps3",     "eps5",     "eps88", "epsPC", "eps1.1PC",
                  "eps3PC",   "eps5PC",        "eps88PC",  "ps",       "pjl",   "pdf",   "text",
                  "textfile", "textfileascii", "pictclip", "pictfile", "eps",   "pdf"}));
    if (save == "pictfile" && !draw.all) save = "eps";
    a.insert(a.end(), {"--save", save});
    c.clipboard = save == "text" || save == "pictclip";
    if (rng.chance(30)) a.insert(a.end(), {"--size", number(rng)});
    if (rng.chance(30)) a.insert(a.end(), {"--height", number(rng)});
    if (rng.chance(20)) a.insert(a.end(), {"--bwr", number(rng, draw.all)});
    if (rng.chance(40)) a.insert(a.end(), {"--options", optionList(rng, draw)});
    if (rng.chance(25)) a.insert(a.end(), {"--colour", colour(rng)});
    if (rng.chance(10)) a.insert(a.end(), {"--header", hostileText(rng, rng.chance(90) ? 39 : 60)});
    if (rng.chance(35)) {
        c.imports = true;
        c.import = importCase(rng, in);
        const std::string count(rng.pick({"0", "1", "2", "5", "20", "2147483647", "-1", "abc", "3"}));
        a.insert(a.end(),
                 {"--import", c.import.layout + "," + c.import.path + "," + number(rng) + "," + number(rng) +
                                  "," + std::to_string(rng.below(4)) + "," +
                                  std::to_string(static_cast<int>(rng.below(28)) - 2) + "," + count});
        if (rng.chance(90)) a.insert(a.end(), {"--template", importTemplate(rng)});
    }
    // Properties by key, as a script would send them (never 'bTat': the folder
    // stays the case's own); the first of a key wins, so they go first or last.
    std::vector<std::string> properties;
    for (std::size_t n = rng.chance(10) ? 1 + rng.below(3) : 0; n > 0; --n) {
        const std::string key(
            rng.pick({"type", "PBTK", "pnam", "COLR", "Psiz", "bHEI", "bOpt", "bSav", "bImp", "xxxx"}));
        std::string value = key == "bOpt"   ? optionList(rng, draw)
                            : key == "COLR" ? colour(rng)
                                            : hostileText(rng, 300);
        if (key == "Psiz" || key == "bHEI") value = number(rng);
        if (rng.chance(50))
            properties.push_back(key + "=" + value);
        else
            properties.insert(properties.end(), {"--prop", key + "=" + value});
    }
    a.insert(rng.chance(50) ? a.begin() : a.end(), properties.begin(), properties.end());
    // The folder is always the case's own ("Fold=" is left out above for that
    // reason): named, relative, or the working folder when none is given.
    switch (rng.below(3)) {
        case 0:
            a.insert(a.end(), {"--folder", out.string()});
            break;
        case 1:
            a.insert(a.end(), {"--folder", "."});
            break;
        default:
            break;
    }
    return c;
}

// A readable form of bytes for a failure message.
std::string shown(std::string_view bytes, std::size_t max = 160) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < max; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 32 && c < 127 && c != '\\' && c != '\'') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (bytes.size() > max) out += "...(" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

std::string describe(const Case& c, std::uint64_t seed, std::uint64_t index, const Draw& draw) {
    std::string d = "case " + std::to_string(index) + " (LUDMARK_FUZZ_SEED=" + std::to_string(seed) +
                    " LUDMARK_FUZZ_FROM=" + std::to_string(index) + " LUDMARK_FUZZ_CASES=1" +
                    (draw.all ? " LUDMARK_FUZZ_ALL=1" : "") + "): ludmark make";
    for (const auto& arg : c.args) d += " '" + shown(arg) + "'";
    if (c.imports && c.import.writeFile) d += "\n  import file: '" + shown(c.import.bytes, 300) + "'";
    return d;
}

// What the sanitizers print when they stop the program.
std::string currentCase;
[[maybe_unused]] void printCurrentCase() {
    std::fprintf(stderr, "\nludmark fuzz: stopped in %s\n", currentCase.c_str());
}

// Has the sanitizers print the case they stop in.  The undefined-behaviour
// runtime keeps its own copy of the callback, found by name.
void namePrintedOnDeath() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(&printCurrentCase);
    using SetCallback = void (*)(void (*)());
    if (void* ubsan = ::dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD))
        if (void* set = ::dlsym(ubsan, "__sanitizer_set_death_callback"))
            reinterpret_cast<SetCallback>(set)(&printCurrentCase);
#endif
}

std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

// The runs' progress lines would bury the failures.
class SilentGauge final : public ProgressGauge {
   public:
    void show(std::string_view, std::int64_t, std::int32_t) override {}
    void set(std::int64_t, std::int64_t) override {}
    void text(std::string_view) override {}
    void close() override {}
};

class MakeFuzz : public test::DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        out_ = dataHome() / "out";
        in_ = dataHome() / "in";
        fs::create_directories(out_);
        fs::create_directories(in_);
        ASSERT_EQ(::mkfifo((in_ / "fifo").c_str(), 0600), 0);
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        oldCwd_ = cwd;
        // Files without a folder go to the working folder: the case's own.
        ASSERT_EQ(::chdir(out_.c_str()), 0);
        useGauge_.emplace(test::servicesWith(&Services::progressGauge, &gauge_));
        stdoutSink_ =
            ::open((dataHome() / "c-stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(stdoutSink_, 0);
        namePrintedOnDeath();
    }
    void TearDown() override {
        useGauge_.reset();
        if (stdoutSink_ >= 0) ::close(stdoutSink_);
        if (::chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd_;
        DesignFixture::TearDown();
    }

    // Runs one case; every broken rule is a failure naming the case.
    bool runCase(std::uint64_t seed, std::uint64_t index, bool verbose) {
        for (const auto& e : fs::directory_iterator(out_)) fs::remove_all(e.path());
        const Case c = makeCase(seed, index, in_, out_, draw_);
        if (c.imports && c.import.writeFile)
            std::ofstream(in_ / "in.txt", std::ios::binary | std::ios::trunc) << c.import.bytes;
        currentCase = describe(c, seed, index, draw_);
        if (verbose) std::fprintf(stderr, "%s\n", currentCase.c_str());

        std::vector<std::string> args{"make"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        // Some encoders print diagnostics on the C stdout; they are kept apart
        // from the test's own output and counted.
        std::fflush(stdout);
        const int savedOut = ::dup(1);
        const std::int64_t before = ::lseek(stdoutSink_, 0, SEEK_END);
        ::dup2(stdoutSink_, 1);
        const int status = runCommandLine(args, out, err);
        std::fflush(stdout);
        ::dup2(savedOut, 1);
        ::close(savedOut);
        if (::lseek(stdoutSink_, 0, SEEK_END) != before) ++stats_.cStdout;
        if (verbose) std::fprintf(stderr, "  exit %d: %s\n", status, shown(err.str(), 300).c_str());
        ++stats_.exits[status >= 0 && status <= 2 ? status : 3];
        stats_.imports += c.imports;

        std::vector<std::string> problems;
        if (status < 0 || status > 2) problems.push_back("exit status " + std::to_string(status));
        std::set<std::string> printed;
        if (!c.clipboard) {
            std::istringstream lines(out.str());
            for (std::string line; std::getline(lines, line);) {
                const fs::path p = fs::path(line).is_absolute() ? fs::path(line) : out_ / line;
                std::error_code ec;
                const auto canonical = fs::weakly_canonical(p, ec);
                if (ec || canonical.parent_path() != fs::weakly_canonical(out_)) {
                    problems.push_back("printed path outside the folder: " + shown(line));
                    continue;
                }
                if (!fs::is_regular_file(canonical) || fs::file_size(canonical) == 0)
                    problems.push_back("printed path is no whole file: " + shown(line));
                printed.insert(canonical.filename().string());
            }
        }
        stats_.files += printed.size();
        for (const std::string& name : entries(out_)) {
            if (name.find(".part-") != std::string::npos)
                problems.push_back("half-written file left: " + shown(name));
            else if (!c.clipboard && !printed.count(name))
                problems.push_back("file written but not printed: " + shown(name));
        }
        for (const std::string& name : entries(platform::supportFolder()))
            if (name != ".tlsyng.xpf") problems.push_back("left in the support folder: " + shown(name));
        const std::set<std::string> top = entries(dataHome());
        if (top != std::set<std::string>{"c-stdout", "com.Tidewell-Group.ludmark", "in", "out"} &&
            top != std::set<std::string>{"c-stdout", "in", "out"}) {
            for (const auto& name : top) problems.push_back("beside the folders: " + shown(name));
        }
        if (entries(in_) != std::set<std::string>{"fifo", "in.txt"} &&
            entries(in_) != std::set<std::string>{"fifo"})
            problems.push_back("written into the import folder");

        if (problems.empty()) return true;
        std::string text =
            currentCase + "\n  exit " + std::to_string(status) + ", stderr: " + shown(err.str(), 400);
        for (const auto& p : problems) text += "\n  " + p;
        ADD_FAILURE() << text;
        return false;
    }

    struct Stats {
        std::uint64_t exits[4] = {};
        std::uint64_t files = 0, imports = 0, cStdout = 0;
    };

    fs::path out_, in_;
    std::string oldCwd_;
    SilentGauge gauge_;
    std::optional<ScopedServices> useGauge_;
    Draw draw_{envNumber("LUDMARK_FUZZ_ALL", 1) != 0};
    int stdoutSink_ = -1;  // a file the encoders' C stdout goes to
    Stats stats_;
};

TEST_F(MakeFuzz, RandomCommandLinesKeepTheRules) {
    const std::uint64_t cases = envNumber("LUDMARK_FUZZ_CASES", kDefaultCases);
    const std::uint64_t seed = envNumber("LUDMARK_FUZZ_SEED", kDefaultSeed);
    const std::uint64_t from = envNumber("LUDMARK_FUZZ_FROM", 0);
    const bool verbose = envNumber("LUDMARK_FUZZ_VERBOSE", 0) != 0;
    int failed = 0;
    for (std::uint64_t i = from; i < from + cases && failed < 5; ++i)
        if (!runCase(seed, i, verbose)) ++failed;
    currentCase.clear();
    std::printf(
        "%llu cases: exit 0 %llu, 1 %llu, 2 %llu; %llu imports; %llu files; %llu printed on C stdout\n",
        static_cast<unsigned long long>(cases), static_cast<unsigned long long>(stats_.exits[0]),
        static_cast<unsigned long long>(stats_.exits[1]), static_cast<unsigned long long>(stats_.exits[2]),
        static_cast<unsigned long long>(stats_.imports), static_cast<unsigned long long>(stats_.files),
        static_cast<unsigned long long>(stats_.cStdout));
}

}  // namespace
}  // namespace ludmark
