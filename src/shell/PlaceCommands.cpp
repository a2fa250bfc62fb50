// Localities and time zones: the list search of the birth-data form and its results.
#include "archive/BirthResults.h"
#include "archive/LocalityFile.h"
#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/TextPieces.h"
#include "shell/CommandSupport.h"
#include "shell/JsonText.h"

#include <array>

namespace exo {

namespace {

LocalitySource SourceArgument(const CommandLine& line) {
    return ChoiceArgument(line, "file", {"ITALIA", "ESTERO"}) == "ITALIA" ? LocalitySource::Italian
                                                                          : LocalitySource::Foreign;
}

// The typed text goes in as the form takes it: letters a-z upper-cased, the rest as typed.
// A whole name that several localities share names none of them: they are all listed, each
// marked, as the form leaves them for the user to pick; their coordinates tell apart those
// whose lines are alike ("GLENDALE ESTADOS UNIDOS").
Output PlaceCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    const LocalityFile file(SourceArgument(line));
    const LocalityMatch match = MatchTypedLocality(file, UpperAscii(Cp1252FromUtf8(line.words[0])));
    Output out;
    if (match.named.size() > 1) {
        std::vector<std::string> named, coordinates;
        std::vector<long double> positions;
        for (const std::int64_t n : match.named) {
            const LocalityRecord locality = file.read(n);
            named.push_back(LocalityLineText(locality));
            coordinates.push_back(LocalityCoordinatesText(locality.Latitude, locality.Longitude));
            positions.push_back(static_cast<long double>(n));
        }
        const std::vector<std::string> lines = Utf8Lines(named);
        for (std::size_t i = 0; i < lines.size(); ++i)
            out.plain += (i == 0 ? "> " : "\n> ") + lines[i] + "  " + coordinates[i];
        out.json.add("lines", lines)
            .add("coordinates", coordinates)
            .add("count", static_cast<long double>(file.count()))
            .add("positions", positions);
        return out;
    }
    const LocalitySearchResult& found = match.shown;
    const std::vector<std::string> lines = Utf8Lines(LocalityWindow(file, found.centre));

    // The found line is marked: the centre line, or a line above or below it near the ends
    // of the file, where the centre cannot follow.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool marked = static_cast<int>(i) == found.line;
        out.plain += (i == 0 ? "" : "\n") + std::string(marked ? "> " : "  ") + lines[i];
    }
    out.json.add("centre", static_cast<long double>(found.centre))
        .add("lines", lines)
        .add("count", static_cast<long double>(file.count()))
        .add("position", static_cast<long double>(found.position));
    return out;
}

BirthDateTime DateArguments(const CommandLine& line) {
    const auto date = Fields(line.option("date"), '/', 3, "--date");
    const auto time = Fields(line.option("time"), ':', 2, "--time");
    const BirthDateCheck check = CheckBirthDate({date[0], date[1], date[2], time[0], time[1]});
    static const char* const kFieldWords[] = {"el día", "el mes", "el año", "la hora", "el minuto"};
    switch (check.status) {
    case BirthDateStatus::Incomplete:
        throw UsageError("Introduzca las fechas de nacimiento: --date DD/MM/YYYY --time hh:mm");
    case BirthDateStatus::Invalid:
        throw UsageError(
            "Fecha Incorrectas: " + std::string(kFieldWords[static_cast<int>(check.failing)]) +
            " (día 1-31, mes 1-12, año 0-2080, hora 0-23, minuto 0-59)");
    case BirthDateStatus::Valid:
        break;
    }
    return check.value;
}

// The locality a zone command names. A name several localities share (VIENNA in Austria
// and in the United States, GLENDALE in three states) takes the one of --country, --region
// or the record --position gives (as `place` lists them); without them it is refused with
// every candidate named, never settled by taking the first.
std::int64_t ChosenLocality(const LocalityFile& file, const CommandLine& line) {
    const std::string typed = Cp1252FromUtf8(line.option("locality"));
    std::vector<std::int64_t> candidates = MatchTypedLocality(file, UpperAscii(typed)).named;
    if (candidates.empty()) {
        if (const auto exact = FindLocalityByName(file, typed))
            candidates.push_back(*exact);
    }
    if (candidates.empty())
        throw InOutError(Utf8FromCp1252(LocalityFileName(file.source())), "read",
                         "ninguna localidad se llama \"" + line.option("locality") + "\"");
    if (line.has("country")) {
        // Compared as the names are: accents and case left out ("méxico" is MÉXICO).
        const std::string country =
            TrimBlanks(NormalizeLocalityName(Cp1252FromUtf8(line.option("country"))));
        std::erase_if(candidates, [&](std::int64_t n) {
            return TrimBlanks(NormalizeLocalityName(file.read(n).Country.view())) != country;
        });
    }
    if (line.has("region")) {
        // The region or province between asterisks after the name: "GLENDALE *AZ*".
        const std::string region =
            "*" + TrimBlanks(NormalizeLocalityName(Cp1252FromUtf8(line.option("region")))) + "*";
        std::erase_if(candidates, [&](std::int64_t n) {
            return NormalizeLocalityName(file.read(n).Name.view()).find(region) ==
                   std::string::npos;
        });
    }
    if (line.has("position")) {
        const std::int64_t position =
            IntegerArgument(line.option("position"), "--position", 1, 2147483647);
        std::erase_if(candidates, [&](std::int64_t n) { return n != position; });
    }
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.empty())
        throw UsageError("ninguna localidad \"" + line.option("locality") +
                         "\" tiene ese país, esa región o esa posición (exorvex place las lista)");
    std::string named;
    for (const std::int64_t n : candidates) {
        const LocalityRecord locality = file.read(n);
        named += (named.empty() ? "" : "; ") + std::to_string(n) + " " +
                 Utf8FromCp1252(LocalityLineText(locality)) + " " +
                 LocalityCoordinatesText(locality.Latitude, locality.Longitude);
    }
    throw UsageError(std::to_string(candidates.size()) + " localidades se llaman \"" +
                     line.option("locality") + "\": " + named +
                     "; elija una con --country, --region o --position");
}

Output ZoneCommand(const CommandLine& line) {
    ExpectWords(line, 0);
    BirthInput input;
    input.source = SourceArgument(line);
    input.when = DateArguments(line);
    input.reformOption = line.has("reform")
                             ? IntegerArgument(line.option("reform"), "--reform", 0, 1)
                             : ReadReformOption();
    {
        const LocalityFile file(input.source);
        input.locality = file.read(ChosenLocality(file, line));
    }
    BirthResults results;
    try {
        results = ComputeBirthResults(input);
    } catch (const NoSuchBirthDay& error) {
        // Worded as every command that reads a date words it.
        throw UsageError("la fecha " + line.option("date") + " no existe en el calendario " +
                         (error.gregorian() ? "gregoriano" : "juliano") + " de esa localidad");
    }

    const std::vector<std::string> list = Utf8Lines(results.periodList);
    Output out;
    out.plain = "Fecha: " + Utf8FromCp1252(results.dateText) + "\nCalendario: " + results.calendar +
                "\nCorrección total (h): " + Utf8FromCp1252(results.correctionText) +
                "\nUsar hora local: " + (results.localMeanTime ? "sí" : "no") +
                "\nDía juliano: " + Utf8FromCp1252(results.julianDayText) +
                "\nLocalidad: " + Utf8FromCp1252(results.locality) +
                "\nEstado: " + Utf8FromCp1252(results.country) +
                "\nCoordenadas: " + Utf8FromCp1252(results.coordinatesText) +
                "\nZona: " + Utf8FromCp1252(results.zoneName);
    for (const std::string& entry : list)
        out.plain += "\n  " + entry;
    out.json.add("calendar", results.calendar)
        .add("correction", Utf8FromCp1252(results.correctionText))
        .add("lmt", results.localMeanTime)
        .add("jd_local", results.localJulianDay)
        .add("jd_ut", results.universalJulianDay)
        .add("jd_text", Utf8FromCp1252(results.julianDayText))
        .add("date", Utf8FromCp1252(results.dateText))
        .add("coordinates", Utf8FromCp1252(results.coordinatesText))
        .add("locality", Utf8FromCp1252(results.locality))
        .add("country", Utf8FromCp1252(results.country))
        .add("zone", Utf8FromCp1252(results.zoneName))
        .add("note", results.showNote)
        .add("list", list);
    // A clock time at a change of the clocks, as the result panel says it.
    const std::string change = Utf8FromCp1252(ClockChangeText(results));
    std::vector<std::string> choices;
    if (results.clockChange == ClockChange::Repeated) {
        for (const bool first : {true, false})
            choices.push_back(Utf8FromCp1252(RepeatedHourChoiceText(results, first)));
    }
    if (!change.empty())
        out.plain += "\nCambio de hora: " + change;
    for (const std::string& choice : choices)
        out.plain += "\n  " + choice;
    const bool none = results.clockChange == ClockChange::None;
    out.json
        .add("clock_change", none                                           ? "none"
                             : results.clockChange == ClockChange::Repeated ? "repeated"
                                                                            : "skipped")
        .add("clock_change_text", change)
        .add("clock_offsets",
             none ? std::vector<long double>{}
                  : std::vector<long double>{results.offsetBefore, results.offsetAfter})
        .add("clock_choices", choices);
    return out;
}

} // namespace

void AddPlaceCommands(CommandTable& table) {
    table.emplace("place", PlaceCommand);
    table.emplace("zone", ZoneCommand);
}

} // namespace exo
