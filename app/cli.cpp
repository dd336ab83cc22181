#include "app/cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "app/make_handler.h"
#include "app/services.h"
#include "app/verify_handler.h"
#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "production/batch_run.h"
#include "production/make_limits.h"
#include "production/script_names.h"
#include "production/settings_file.h"
#include "render/export.h"
#include "shell/file_message.h"
#include "shell/string_table.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

constexpr std::size_t kTemplateMax = 254;  // the template is a PString of 256 bytes
constexpr std::size_t kHeaderMax = kHeadCodeSize - 1;

constexpr std::string_view kHelp =
    "usage: ludmark make [KEY=VALUE | --type NAME | --data TEXT | --addon TEXT | --colour SPEC |\n"
    "                     --size PCT | --height MM | --bwr UM | --options LIST | --save WORD |\n"
    "                     --folder PATH | --import SPEC | --prop KEY=VALUE]... [--template TEXT]\n"
    "                     [--header TEXT] [--reset]\n"
    "       ludmark verify [--reset] PATH\n"
    "       ludmark --help\n"
    "       ludmark [--quit-after-start]   (no command: opens the windows)\n"
    "\n"
    "make builds one make-event record from its options, in command-line order, and runs it:\n"
    "  --type NAME      'type'  code-type name, e.g. \"EAN 13\", \"GS1 128\", \"QRCode\", \"ITF 14\"\n"
    "                           (every name: README.md, \"Code-type names and export words\")\n"
    "                           Code 11 draws what is typed: its start/stop '*' at both ends\n"
    "                           (\"*123-45*\") and any check digits\n"
    "  --data TEXT      'pnam'  the code data, at most 2047 bytes; MAIN|ADDON gives an add-on (or\n"
    "                           option) text, and \\| is a bar of the data (see \"Data escapes\")\n"
    "  --addon TEXT     'padd'  the add-on (or option: size, level, mode) text as it stands;\n"
    "                           not together with a '|' in --data; a type that reads none\n"
    "                           refuses it (exit 1), and so does a text that names none of its\n"
    "                           type's choices: Code 39 ratio 2, 2.2, 2.5, 3; SICK bars 1-15;\n"
    "                           Telepen mode 2, 4, 5, 6, 7; DataMatrix size (10X10 ... 16X48,\n"
    "                           Auto); QRCode level L, M, Q, H and least version 1-40 (M5);\n"
    "                           DataBar Expanded Stacked segments a row 2-22, even\n"
    "  --colour SPEC    'COLR'  \"C M Y K\" percentages, a spot colour NAME, or NAME:C M Y K; a\n"
    "                           value whose every field is written as a number (\"+10\", \"1e1\",\n"
    "                           \"nan\") is percentages, and refused unless whole numbers 0-100\n"
    "  --size PCT       'Psiz'  magnification in percent\n"
    "  --height MM      'bHEI'  bar height in millimetres (negative: bars only)\n"
    "  --bwr UM         'bBwr'  bar-width reduction in micrometres\n"
    "  --options LIST   'bOpt'  comma-separated: box, thinBox, noHumans, HGauges, parallels,\n"
    "                           thinParallels, flushBars, LineAboveHumans, EndBars, Trans, LightInd,\n"
    "                           noMargins, StripCodeType, StripFileType, CutMarks, OneLine, def,\n"
    "                           ExMarg=N, Inset=N, Font=NAME, FSize=N, Fold=PATH, Line=W, Baseline=D\n"
    "                           (Fold=PATH is the export folder: once in a list, and not\n"
    "                           together with --folder); no item is empty, and an item\n"
    "                           given twice gives the same value both times\n"
    "  --save WORD      'bSav'  eps, eps1.1, eps3, eps5, eps88, epsPC, eps1.1PC, eps3PC, eps5PC,\n"
    "                           eps88PC, ps, pjl, pdf, textfile, textfileascii, pictfile (a PDF\n"
    "                           picture); text and pictclip need the clipboard of the windows\n"
    "  --folder PATH    'bTat'  the export folder (it must exist and take new files)\n"
    "  --import SPEC    'bImp'  WORD,PATH,LENGTH,ITEM,STARTLINE,NAMEFIELD,COUNT with WORD the\n"
    "                           layout: commas or basic (as commas) take every quote as data;\n"
    "                           quoted (commas), tabs and merge (';') read a field that starts\n"
    "                           with a quote to its closing quote, separators and all, and \"\" in\n"
    "                           it is one quote.  A record is one line (CR, LF or CR LF ends\n"
    "                           it, in quotes too): a quote its line leaves open refuses it;\n"
    "                           it takes fields 1 to 19 of its line, and one Alert line tells\n"
    "                           of lines whose later fields were left out.  A refusal of the\n"
    "                           design (one no record escapes: a height, a reduction, a text\n"
    "                           size) is told once and ends the run, exit 1; EAN-13, UPC-A,\n"
    "                           book numbers and ISSNs still make the records of another add-on\n"
    "  --prop KEY=VALUE         any four-character key as it stands (KEY=VALUE alone does the same)\n"
    "  --template TEXT          the import template, e.g. \"<<1>>\" (field 1 of each record)\n"
    "  --header TEXT            the text above the barcode, at most 39 bytes (asked for before\n"
    "                           the codes are made)\n"
    "  --reset                  start from the built-in defaults (a saved design that cannot be\n"
    "                           read is never used: one Alert line says so)\n"
    "The first occurrence of a key wins.  Without --folder a file goes to the working folder.\n"
    "A file is named after the code type and the data: an escape (a backslash and its character),\n"
    "control bytes (U+0080 to U+009F too), line separators, direction controls and the zero\n"
    "width characters (U+200B to U+200D, U+2060 to U+2064, U+FEFF) and the noncharacters\n"
    "(U+FDD0 to U+FDEF, U+FFFE and U+FFFF of every plane) are left out;\n"
    "a blank, '/', '#', ':', '|' and each byte of 128 and more become '-', but a 2-D code shown\n"
    "with its text line keeps the blanks and the characters beyond ASCII of its text.  The\n"
    "DataBar forms that hold 13 digits are named by them and their check digit, a composite\n"
    "part after '~'; the others, DataBar Expanded too, by their whole data.\n"
    "Files of one run whose names would be the same get \"-2\", \"-3\" ... before the extension;\n"
    "a file that was there before the run is replaced.\n"
    "\n"
    "Each file written is printed on stdout, one path a line; messages go to stderr as\n"
    "\"Alert: TEXT\", one a line (a control byte of what was typed shows as \\xHH, a vertical\n"
    "tab as \\x0B; a line separator or direction control as \\u{2028}, \\u{202E} ...).  Exit\n"
    "status: 0 all built and written, 1 data or an option refused, 2 a file could not be written,\n"
    "stdout could not take a path (the file stands; stderr says so), the folder is missing\n"
    "or takes no new files (the system's reason is given), a clipboard kind\n"
    "was asked for, or the import file could not be read.\n"
    "\n"
    "Data escapes.  In every code type's data \\| is a '|' of the data (a bare '|' starts the\n"
    "add-on text) and \\\\ a backslash.  These types also take the escapes of their table:\n"
    "  Code 128, GS1 128 and their forms\n"
    "         \\1 FNC1, \\2 FNC2, \\3 FNC3, \\4 FNC4 (the next character reads as its byte\n"
    "         plus 128; \\4\\4 every character up to the next \\4\\4), \\a CODE A, \\b CODE B,\n"
    "         \\c CODE C, \\n LF, \\r CR, \\t tab, \\dNNN the byte NNN (modulo 256)\n"
    "         Every byte 0 to 255 is data: bytes of 128 and more, and typed ISO 8859-1 text\n"
    "         (UTF-8 on the command line), go in with FNC4 and read back as ISO 8859-1;\n"
    "         GS1 128 takes ASCII only\n"
    "  QRCode, Aztec, Code One, DataMatrix\n"
    "         \\1 \\2 \\3 \\4 \\a \\b \\c the bytes 134 129 128 133 135 136 137, \\n LF,\n"
    "         \\r CR, \\t tab, \\dNNN the byte NNN (modulo 256)\n"
    "         QRCode: \\1 first is the FNC1 in first position, a GS1 QR Code ('\\1AB'\n"
    "         reads \"AB\" marked GS1); a later \\1 of it separates element strings\n"
    "  DataMatrix, GS1 DataMatrix, CIPDatamaxtrix\n"
    "         \\@ and \\A to \\Z the control characters 0 to 26, \\7NNNNNN the ECI NNNNNN;\n"
    "         DataMatrix: \\5 or \\6 first in the data macro 05 or 06\n"
    "  GS1 DataMatrix, CIPDatamaxtrix\n"
    "         \\1 FNC1, \\2XYZ structured append (X Y Z its bytes), \\dNNN the byte NNN\n"
    "         (above 255: 255)\n"
    "A backslash before any other character, a \\d without three digits and a last backslash\n"
    "stay in the data as typed: --type DataMatrix --data 'C:\\dir\\file' encodes C:\\dir\\file.\n"
    "\n";

struct LongOption {
    std::string_view name;
    std::string_view key;
};
constexpr LongOption kLongOptions[] = {
    {"--type", "type"},    {"--data", "pnam"}, {"--addon", kAddOnKey}, {"--colour", "COLR"},
    {"--color", "COLR"},   {"--size", "Psiz"}, {"--height", "bHEI"},   {"--bwr", "bBwr"},
    {"--options", "bOpt"}, {"--save", "bSav"}, {"--folder", "bTat"},   {"--import", "bImp"},
};

bool isPropertyArgument(std::string_view arg) {
    return arg.size() >= 5 && arg[4] == '=' && arg[0] != '-';
}

// Why KEY=VALUE (given to --prop, or as an argument of its own: `where`)
// holds no key of four characters, naming the key typed; empty when it does.
// A key is four bytes, as the event stores it: a key of other characters
// than ASCII is told in bytes too.
std::string propertyKeyRefusal(std::string_view where, std::string_view arg) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos)
        return where.empty() ? std::string()
                             : std::string(where) + " needs KEY=VALUE, not \"" + std::string(arg) + "\"";
    if (eq == 4) return {};
    const std::string_view key = arg.substr(0, eq);
    const std::string head = std::string(where.empty() ? "KEY=VALUE" : std::string(where) + " KEY=VALUE") +
                             " needs a key of four characters before its '='";
    if (key.empty()) return head + ", and \"" + std::string(arg) + "\" has none";
    const auto characters = [](std::size_t n) {
        return formatInt(static_cast<std::int64_t>(n)) + (n == 1 ? " character" : " characters");
    };
    std::string count = characters(key.size());
    std::u32string decoded;
    if (platform::decodeUtf8(key, decoded) && decoded.size() != key.size())
        count = characters(decoded.size()) + " in " + formatInt(static_cast<std::int64_t>(key.size())) +
                " bytes (a key is four bytes)";
    return head + ": the key \"" + std::string(key) + "\" has " + count;
}

// The headless prompter, counting the messages it shows.
class CountingPrompter final : public platform::ForwardingPrompter {
   public:
    explicit CountingPrompter(platform::HeadlessPrompter& inner) : ForwardingPrompter(inner) {}
    std::int32_t messages = 0;

    // A message on one line, what it quotes of the user's text shown whole.
    void showMessage(std::string_view title, std::string_view text) override {
        ++messages;
        inner().showMessage(title, visibleControls(text));
    }
};

// A key as the messages name it: by its option, the key after it ("--data
// (pnam)"); a key that no option sets, as it was typed.
std::string keyLabel(std::string_view key) {
    // 'PBTK' is the other key of the code type.
    const std::string_view option = key == "PBTK" ? std::string_view("type") : key;
    for (const LongOption& o : kLongOptions)
        if (o.key == option) return std::string(o.name) + " (" + std::string(key) + ")";
    return "'" + std::string(key) + "'";
}

// The code type a record names (the first 'type' or 'PBTK' wins), or empty.
std::string_view recordType(const MakeRecord& record) {
    for (const MakeProperty& p : record)
        if (p.key == "type" || p.key == "PBTK") return p.value;
    return {};
}

// The value checks the event itself would only cut or ignore; cutting data
// would make another code, and an unknown word would make some other kind.
std::string checkValue(const MakeProperty& p, const MakeRecord& record) {
    if (p.key == "pnam" && p.value.size() > kPropertyValueMax) {
        // The data names its type, so that a long datum of an import
        // template or a script is told apart.
        const std::string_view type = recordType(record);
        return "--data takes at most " + formatInt(kPropertyValueMax) + " bytes" +
               (type.empty() || type.size() > kPropertyValueMax ? std::string()
                                                                : " of " + std::string(type) + " data") +
               ", not " + formatInt(static_cast<std::int64_t>(p.value.size()));
    }
    if (p.value.size() > kPropertyValueMax)
        return "The value of " + keyLabel(p.key) + " is longer than " + formatInt(kPropertyValueMax) +
               " bytes";
    if (std::string e = refusePropertyValue(p.key, p.value); !e.empty()) return e;
    // The DataBar forms take the text as their composite part, named so as
    // their other messages name it.
    const ScriptCodeType* type = findScriptCodeType(recordType(record));
    const bool composite =
        type != nullptr && type->code == CodeType::kDataBar && dataBarTakesComposite(type->variant);
    if (p.key == kAddOnKey && p.value.size() > kAddOnMax)
        return std::string(composite ? "The composite data (--addon)" : "The add-on") + " is longer than " +
               formatInt(kAddOnMax) + " bytes";
    if (p.key == "pnam") {
        // A long text after a bar is more likely data with a bar in it.
        if (const auto addOn = splitData(p.value).addOn; addOn && addOn->size() > kAddOnMax)
            return std::string(composite ? "The composite data (after the '|')"
                                         : "The add-on (the text after the first '|')") +
                   " is longer than " + formatInt(kAddOnMax) + " bytes; a '|' of the data is written \\|";
    }
    return {};
}

// Two ways of giving the add-on in one record would leave one of them unused
// without a word.
std::string checkAddOnGivenOnce(const MakeRecord& record) {
    bool inData = false, apart = false;
    for (const MakeProperty& p : record) {
        if (p.key == "pnam" && splitData(p.value).addOn) inData = true;
        if (p.key == kAddOnKey) apart = true;
    }
    if (inData && apart)
        return "--addon and a '|' in --data both give the add-on; write a bar of the data as \\| or leave "
               "out one of them";
    return {};
}

// The clipboard kinds need the windows: the command line has no display.
std::string checkClipboard(const MakeProperty& p) {
    if (p.key != "bSav") return {};
    if (p.value == "text")
        return "--save text puts the glyph text on the clipboard, which the command line does not have; "
               "use --save textfile (Unicode) or textfileascii to write it to a file";
    if (p.value == "pictclip")
        return "--save pictclip puts the picture on the clipboard, which the command line does not have; "
               "use --save pictfile to write it to a file, or textfile / textfileascii for the glyph text";
    return {};
}

// A folder the export would go to must be there and writable; otherwise
// nothing is made and the folder is named with the system's reason.
std::string checkFolder(std::string_view option, std::string_view value, int& status) {
    status = kExitRefused;
    if (value.empty()) return std::string(option) + " needs a folder path";
    const std::string path = folderPathOf(value);
    if (path.size() >= kTextSize)
        return "The export folder path is longer than " + formatInt(kTextSize - 1) + " bytes: " + path;
    status = kExitFile;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int why = errno;
        if (why == ENOENT) return "The folder " + path + " does not exist (" + std::string(option) + ")";
        return "The folder " + path + " cannot be reached (" + std::string(option) +
               "): " + systemReason(why);
    }
    if (!S_ISDIR(st.st_mode)) return path + " is not a folder (" + std::string(option) + ")";
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        const int why = errno;
        return "The folder " + path + " cannot be written (" + std::string(option) +
               "): " + systemReason(why);
    }
    return {};
}

// The destination checks of one property: its clipboard kind or its folders.
std::string checkDestination(const MakeProperty& p, int& status) {
    status = kExitFile;
    if (std::string e = checkClipboard(p); !e.empty()) return e;
    if (p.key == "bTat") return checkFolder("--folder", p.value, status);
    if (p.key == "bOpt" && (p.value.empty() || p.value.front() != '"')) {
        std::string refusal;
        forEachOptionItem(p.value, [&](const unsigned char* item, std::int64_t) {
            const OptionItem o = classifyOption(pstrView({item, kTextSize}));
            if (refusal.empty() && o.word == OptionWord::Fold)
                refusal = checkFolder("--options Fold", o.value, status);
        });
        return refusal;
    }
    return {};
}

// --folder and --options Fold=PATH both set the export folder, and so does
// each Fold item of a list: given together, all but one would be ignored
// without a word.  (A key given twice is the event's own rule: the first wins.)
std::string checkOneFolder(const MakeRecord& record) {
    bool folder = false, fold = false;
    for (const MakeProperty& p : record) {
        if (p.key == "bTat") folder = true;
        if (p.key != "bOpt" || (!p.value.empty() && p.value.front() == '"')) continue;
        std::vector<std::string> folds;
        forEachOptionItem(p.value, [&](const unsigned char* item, std::int64_t) {
            const std::string_view text = pstrView({item, kTextSize});
            if (classifyOption(text).word == OptionWord::Fold) folds.emplace_back(text);
        });
        if (folds.size() > 1)
            return "--options names the export folder " +
                   (folds.size() == 2 ? std::string("twice")
                                      : formatInt(static_cast<long long>(folds.size())) + " times") +
                   " (" + folds[0] + ", " + folds[1] + (folds.size() > 2 ? ", ..." : "") +
                   "); give one Fold=PATH";
        if (!folds.empty()) fold = true;
    }
    if (folder && fold)
        return "--folder and --options Fold=PATH both name the export folder; give only one of them";
    return {};
}

// The paths of a run printed on stdout, and those that could not be.
struct PathsTold {
    std::int64_t untold = 0;
    int error = 0;  // why stdout failed (errno), 0 when not known
};

// Prints one path a line, at once, so a run that is stopped still lists the
// files it wrote.  A path that cannot be printed is counted, with the first reason.
void tellPath(std::ostream& out, const std::string& path, PathsTold& told) {
    if (out) {
        errno = 0;
        out << path << '\n' << std::flush;
        if (out) return;
        told.error = errno;
    }
    ++told.untold;
}

std::string reasonText(int error) {
    return error != 0 ? " (" + systemReason(error) + ")" : std::string();
}

std::string buildHelp() {
    std::string help(kHelp);
    // What verify does, as `ludmark verify --help` tells it, without its usage lines.
    const std::string_view verify = verifyHelpText();
    if (const std::size_t body = verify.find("\n\n"); body != std::string_view::npos)
        help += verify.substr(body + 2);
    help +=
        "\nThe numbers are decimal (010 is ten; 0x10, 1e2, +5 and blanks are refused) and must lie\n"
        "in these ranges (a value outside is refused, exit 1):\n";
    for (const MakeNumberRange& r : makeNumberRanges()) {
        std::string line = "  " + std::string(r.name);
        line.resize(std::max<std::size_t>(line.size() + 1, 32), ' ');
        help += line + rangeText(r) + "\n";
    }
    return help;
}

// The exit status of a make run, with the message a refusal the windows
// keep silent needs on the command line.
int makeStatus(const RunReport& report, std::int32_t messages, std::ostream& err) {
    if (report.inputUnreadable) {
        if (messages == 0) err << "Alert: The import file cannot be read\n";
        return kExitFile;
    }
    if (report.exportFailures > 0) return kExitFile;
    if (report.refused > 0) {
        // Some refusals (no data at all) are silent in the windows.
        if (messages == 0) err << "Alert: There is no data to encode\n";
        return kExitRefused;
    }
    if (report.built == 0) {
        err << "Alert: No code was made\n";
        return kExitRefused;
    }
    return kExitOk;
}

}  // namespace

std::string_view helpText() {
    static const std::string help = buildHelp();
    return help;
}

ParsedMake parseMakeArguments(std::span<const std::string> args) {
    MakeCommand cmd;
    MakeRecord record;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string inlineValue;
        bool hasInline = false;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = std::string(arg.substr(eq + 1));
                arg = arg.substr(0, eq);
                hasInline = true;
            }
        }
        auto value = [&](std::string& out) {
            if (hasInline) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (arg == "--reset") {
            cmd.reset = true;
            continue;
        }
        if (isPropertyArgument(arg)) {
            record.push_back({std::string(arg.substr(0, 4)), std::string(arg.substr(5))});
            continue;
        }
        // KEY=VALUE with a key of another length is no option of any kind.
        if (!arg.starts_with("-"))
            if (std::string e = propertyKeyRefusal({}, arg); !e.empty()) return {std::nullopt, e};
        std::string v;
        if (arg == "--prop") {
            // The key stands as typed, a first '-' too: after --prop it is no option.
            if (!value(v)) return {std::nullopt, "--prop needs KEY=VALUE"};
            if (std::string e = propertyKeyRefusal("--prop", v); !e.empty()) return {std::nullopt, e};
            record.push_back({v.substr(0, 4), v.substr(5)});
            continue;
        }
        if (arg == "--template" || arg == "--header") {
            if (!value(v)) return {std::nullopt, std::string(arg) + " needs a value"};
            if (arg == "--template") {
                if (v.size() > kTemplateMax)
                    return {std::nullopt,
                            "The template is longer than " + formatInt(kTemplateMax) + " bytes"};
                cmd.importTemplate = v;
            } else {
                if (v.size() > kHeaderMax)
                    return {std::nullopt, "--header takes at most " + formatInt(kHeaderMax) + " bytes, not " +
                                              formatInt(static_cast<std::int64_t>(v.size()))};
                cmd.header = v;
            }
            continue;
        }
        const LongOption* option = nullptr;
        for (const LongOption& o : kLongOptions)
            if (o.name == arg) option = &o;
        if (option == nullptr)
            return {std::nullopt, "Unknown option " + std::string(arg) + " (see ludmark --help)"};
        if (!value(v)) return {std::nullopt, std::string(arg) + " needs a value"};
        record.push_back({std::string(option->key), v});
    }
    for (const MakeProperty& p : record)
        if (std::string e = checkValue(p, record); !e.empty()) return {std::nullopt, e};
    if (std::string e = checkAddOnGivenOnce(record); !e.empty()) return {std::nullopt, e};
    for (const MakeProperty& p : record) {
        int status = kExitFile;
        if (std::string e = checkDestination(p, status); !e.empty()) return {std::nullopt, e, status};
    }
    if (std::string e = checkOneFolder(record); !e.empty()) return {std::nullopt, e};
    cmd.event.parameters.push_back(std::move(record));
    return {std::move(cmd), {}};
}

int runMake(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    ParsedMake parsed = parseMakeArguments(args);
    if (!parsed.command) {
        err << "Alert: " << visibleControls(parsed.error) << '\n';
        return parsed.status;
    }
    const MakeCommand& cmd = *parsed.command;

    platform::HeadlessPrompter prompter(err);
    CountingPrompter counting(prompter);
    Services services = installedServices();
    services.prompter = &counting;
    ScopedServices useServices(services);

    // The built-in defaults, then the saved "Default" design unless --reset.
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    GetCodeText();
    // A saved design that cannot be read is told past the count: it refuses nothing.
    if (!cmd.reset) loadDefaultSettings(&prompter);
    if (cmd.importTemplate)
        pstrSet({reinterpret_cast<unsigned char*>(ds.serPos), kTextSize}, *cmd.importTemplate);
    if (cmd.header) {
        char question[kStringEntrySize] = {};
        StringResourceGetString(question, 142, 31);
        prompter.preset(question, *cmd.header);
        ds.HaTex = 2;
    }

    RunReport report;
    // Each path as its file is written, so an interrupted run still lists its
    // files.  With the writer threads, the paths are told on a writer thread,
    // one at a time and in order; told is read once the run has ended.
    PathsTold told;
    report.onWritten = [&out, &told](const std::string& path) { tellPath(out, path, told); };
    report.writePreview = false;  // nothing shows it
    report.writeInParallel = true;
    handleMakeEvent(cmd.event, &report);
    if (out) {
        errno = 0;
        if (!out.flush() && told.error == 0) told.error = errno;
    }

    const int status = makeStatus(report, counting.messages, err);
    if (told.untold == 0) return status;
    // A file the caller is not told of is as good as lost to it.
    err << "Alert: Standard output cannot be written" << reasonText(told.error) << ": " << told.untold
        << (told.untold == 1 ? " file was" : " files were") << " written but not listed\n";
    return kExitFile;
}

void holdClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", O_RDONLY);
        if (held < 0 || held == fd) continue;
        // A lower descriptor was open, so /dev/null came under another number.
        ::dup2(held, fd);
        ::close(held);
    }
}

int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        // The program's main opens the windows before it gets here.
        err << "Alert: No command given; see ludmark --help\n";
        return kExitRefused;
    }
    const std::string_view first = args[0];
    // What help and verify print is their answer: one that cannot be printed is a failure.
    const auto printed = [&out, &err](int status) {
        int why = errno;  // a write that failed already left its reason
        if (out) {
            errno = 0;
            if (out.flush()) return status;
            why = errno;
        }
        err << "Alert: Standard output cannot be written" << reasonText(why) << "\n";
        return kExitFile;
    };
    if (first == "--help" || first == "-h" || first == "help") {
        errno = 0;
        out << helpText();
        return printed(kExitOk);
    }
    if (first == "make") return runMake(args.subspan(1), out, err);
    if (first == "verify") {
        // verify [--reset] PATH, either way round.
        bool reset = false;
        std::vector<std::string> paths;
        for (const std::string& arg : args.subspan(1)) {
            if (arg == "--help" || arg == "-h") {
                errno = 0;
                out << verifyHelpText();
                return printed(kExitOk);
            }
            if (arg == "--reset" && !reset)
                reset = true;
            else
                paths.push_back(arg);
        }
        if (paths.size() != 1) {
            err << "Alert: verify needs one PATH\n";
            return kExitRefused;
        }
        return printed(runVerify(paths[0], out, err, reset));
    }
    err << "Alert: Unknown command " << visibleControls(first) << " (see ludmark --help)\n";
    return kExitRefused;
}

}  // namespace ludmark
