/*
 * Parses the tool's argument list into a CommandLine. It also supplies the checks the commands
 * share: typed numbers from option text, the count of positional words, fixed choices,
 * coordinates, and column padding for plain text. Each check reports failure by throwing
 * UsageError with a Spanish message naming the option and the text given, so a command can call
 * them one after another and the first failure ends it. ParseCommandLine must run first, because
 * every argument helper reads the options map it fills.
 */
#include "shell/CommandSupport.h"

#include "archive/SubjectFieldChecks.h"
#include "astro/Calendar.h"
#include "platform/Cp1252.h"
#include "platform/NumberText.h"
#include "shell/CommandHelp.h"

#include <algorithm>
#include <set>

namespace exo {

// Throws when the option is absent. Code that treats an option as optional checks has() first, as
// ChoiceArgument does.
const std::string& CommandLine::option(const std::string& name) const {
    const auto found = options.find(name);
    if (found == options.end())
        throw UsageError("falta la opción --" + name);
    return found->second;
}

bool CommandLine::flag(const std::string& name) const {
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

namespace {

// Options that take a value; every other "--word" is refused.
const std::set<std::string> kValueOptions = {
    "calendar", "date",     "time",      "jd",    "folder",   "node",   "apogee",
    "corr",     "coords",   "system",    "file",  "locality", "reform", "archive",
    "name",     "position", "note1",     "note2", "note3",    "note4",  "country",
    "sheet",    "out",      "width",     "point", "to",       "from",   "region",
    "planet",   "sign",     "pathology", "item",  "button",   "press",  "click"};
// Options that stand alone.
const std::set<std::string> kFlagOptions = {"quiet",    "text",   "black",
                                            "spindles", "expert", "search"};

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An argument without a leading "--", or a bare "--", is positional. The first positional
        // argument becomes the command and the rest become words, so a leading "--" would itself
        // be taken as the command.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            if (line.command.empty())
                line.command = arg;
            else
                line.words.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::string value;
        // "--jd=2451545" is split into name "jd" and value "2451545". Everything after the first
        // '=' is the value, even when it holds more '=' signs.
        const std::size_t equals = name.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // --json is a global switch kept outside the options map. "--json=1" falls through and is
        // refused as unknown, because json is not a value option.
        if (name == "json" && !inlineValue) {
            line.json = true;
            continue;
        }
        // A flag written with a value, such as "--quiet=1", falls through as well and is refused.
        if (kFlagOptions.count(name) != 0 && !inlineValue) {
            line.flags.push_back(name);
            continue;
        }
        if (kValueOptions.count(name) == 0)
            throw UsageError("opción desconocida --" + name);
        if (!inlineValue) {
            if (i + 1 >= args.size())
                throw UsageError("falta el valor de --" + name);
            // The next argument is taken as the value whatever it looks like, so "--name --date"
            // gives the name "--date".
            value = args[++i];
        }
        // emplace does not overwrite, so a second --time is refused rather than replacing the
        // first.
        if (!line.options.emplace(name, value).second)
            throw UsageError("opción repetida --" + name);
    }
    if (line.command.empty())
        throw UsageError("falta la orden");
    return line;
}

// Decides only from the command word. A line that does not parse counts as not drawing, and its
// usage error is left for the normal run to report.
bool CommandDraws(const std::vector<std::string>& args) {
    try {
        const std::string command = ParseCommandLine(args).command;
        return command == "render" || command == "page";
    } catch (const UsageError&) {
        return false;
    }
}

long double RealArgument(const std::string& text, const std::string& what) {
    long double x = 0;
    // The plain number form is tried first, and the locale's form is tried only when that fails.
    if (!ParseReal(text, x) && !ParseLocaleReal(text, x))
        throw UsageError(what + " no es un número: '" + text + "'");
    return x;
}

int IntegerArgument(const std::string& text, const std::string& what, int low, int high) {
    const auto n = IntegerWithin(text, low, high);
    if (!n)
        throw UsageError(what + " debe ser un entero de " + std::to_string(low) + " a " +
                         std::to_string(high) + ": '" + text + "'");
    return *n;
}

// "GR" is the Gregorian calendar (flag 1), "GIUL" the Julian one.
bool GregorianArgument(const std::string& text) {
    if (text == "GR")
        return true;
    if (text == "GIUL")
        return false;
    throw UsageError("--calendar debe ser GR o GIUL: '" + text + "'");
}

// Splits "a<sep>b<sep>c" into exactly `parts` integer fields.
std::vector<std::string> Fields(const std::string& text, char separator, std::size_t parts,
                                const std::string& what) {
    // Starts with one empty field, so n separators always give n + 1 fields: "45-12" split on '-'
    // gives {"45", "12"}, and an empty text gives one empty field. Fields are split here but not
    // converted to numbers.
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    if (fields.size() != parts)
        throw UsageError(what + " mal escrita: '" + text + "'");
    return fields;
}

// This overload takes the usage text from its caller. The one below takes it from the help table.
void ExpectWords(const CommandLine& line, std::size_t count, const std::string& usage) {
    if (line.words.size() != count)
        throw UsageError("uso: exorvex " + usage);
}

std::string UsageText(const CommandLine& line) {
    const CommandHelp* help = HelpOf(line.command, line.words);
    // Falls back to the bare command word when no help entry describes the line.
    return "uso: exorvex " + (help ? help->synopsis : line.command);
}

void ExpectWords(const CommandLine& line, std::size_t count) {
    if (line.words.size() != count)
        throw UsageError(UsageText(line));
}

long double JulianDayArgument(const CommandLine& line) {
    const long double jd = RealArgument(line.option("jd"), "--jd");
    // The range check is left to WithinCalendar, and the message quotes the option text exactly as
    // typed.
    if (!WithinCalendar(jd))
        throw UsageError("--jd debe estar entre -0.5 (01/01/-4712) y 5373484.5 (fin de 9999): '" +
                         line.option("jd") + "'");
    return jd;
}

long double CorrectionArgument(const CommandLine& line) {
    const long double hours = RealArgument(line.option("corr"), "--corr");
    if (!CorrectionFits(hours))
        throw UsageError("--corr debe estar entre -24 y +24 horas: '" + line.option("corr") + "'");
    return hours;
}

// The value of an optional option that must be one of `allowed` (the first is the default).
std::string ChoiceArgument(const CommandLine& line, const std::string& name,
                           const std::vector<std::string>& allowed) {
    // An absent option yields the first allowed value, so callers put the default first: {"VERO",
    // "MEDIO"} gives "VERO". A present value must match exactly, case included.
    if (!line.has(name))
        return allowed.front();
    const std::string& value = line.option(name);
    for (const std::string& choice : allowed) {
        if (value == choice)
            return value;
    }
    std::string choices;
    for (const std::string& choice : allowed)
        choices += (choices.empty() ? "" : "|") + choice;
    throw UsageError("--" + name + " debe ser " + choices + ": '" + value + "'");
}

// Text padded with blanks to `width` characters (UTF-8, counted as code points).
std::string PaddedRight(const std::string& utf8, std::size_t width) {
    std::size_t characters = 0;
    for (const char c : utf8)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return utf8 + std::string(width > characters ? width - characters : 0, ' ');
}
std::string PaddedLeft(const std::string& text, std::size_t width) {
    // Counts bytes, not characters, so it aligns only single-byte text, such as the numbers it is
    // given here.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The 12-character coordinate field: latitude degrees, letter, minutes, "-", longitude
// degrees, letter, minutes.
void SetCoordinates(const std::string& utf8, ChartState& chart) {
    // The text is converted to Windows-1252 before the check, and the field is stored in that
    // encoding. On a failed check the chart is left unchanged.
    const std::string field = Cp1252FromUtf8(utf8);
    if (!CoordinatesTextFits(field))
        throw UsageError("--coords debe escribirse como 45N28-009E11 (latitud 00-89 N o S, "
                         "longitud 000-179 E, W u O, minutos 00-59): '" +
                         utf8 + "'");
    chart.CoordinatesText = field;
    TakeCoordinateFields(field, chart);
}

} // namespace exo
