#include "remedies/BrowserRules.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"

#include <algorithm>

namespace exo {

int PageCount(std::size_t hits) {
    return std::max<int>(1, static_cast<int>((hits + kResultRows - 1) / kResultRows));
}

PageSpan HitsOnPage(std::size_t hits, int page) {
    const std::size_t first = static_cast<std::size_t>(std::max(page, 1) - 1) * kResultRows;
    return {std::min(first, hits), std::min(first + kResultRows, hits)};
}

int NextPage(int page, int pages) {
    return page < pages ? page + 1 : page;
}

int PreviousPage(int page) {
    return page > 1 ? page - 1 : page;
}

std::string PageBoxText(int page, int pages) {
    return std::to_string(page) + "/" + std::to_string(pages);
}

PageBoxColour PageBoxColourOf(std::size_t hits) {
    if (hits == 0)
        return PageBoxColour::None;
    return hits > static_cast<std::size_t>(kResultRows) ? PageBoxColour::Red : PageBoxColour::Aqua;
}

int NextNoteState(int state, int states) {
    return (state + 1) % states;
}

namespace {

struct NoteSection {
    const char* title;   // UTF-8
    const char* message; // UTF-8; empty: an empty section shows nothing
};

// The sections of each cycle, state by state.
constexpr NoteSection kRemedySections[kRemedyNoteStates] = {
    {"Posología", ""},
    {"Síntesis psíquica", "Todavía no se ha confirmado una síntesis psíquica"},
    {"Notas", "Base de datos principal no informan Notas"},
    {"Notas adicionales", "Base de datos principal no informan las notas complementarias"},
};
constexpr NoteSection kSymptomSections[kRemedyNoteStates] = {
    {"Advertencias", "No hay advertencias para este remedio"},
    {"Síntesis Psíquica", "No hay Síntesis Psíquica para este remedio"},
    {"Notas", "Base de datos principal no informan Notas"},
    {"Notas adicionales", "Base de datos principal no informan las notas complementarias"},
};

std::string SectionText(const RemedyTable& records, std::size_t n, NoteCycle cycle, int state) {
    using R = RemedyRecord;
    switch (state) {
    case 0:
        // The remedy browser's note area holds the first 750 characters of the posology.
        return cycle == NoteCycle::Remedies
                   ? records.joined<&R::Posology1, &R::Posology2, &R::Posology3>(n)
                   : records.joined<&R::Warnings1, &R::Warnings2>(n);
    case 1:
        return SynthesisOf(records, n);
    case 2:
        return NotesOf(records, n);
    default:
        return records.joined<&R::ExtraNotes1, &R::ExtraNotes2, &R::ExtraNotes3>(n);
    }
}

} // namespace

BrowserNote RowNote(const RemedyTable& records, std::size_t n, NoteCycle cycle, int state) {
    state = std::clamp(state, 0, kRemedyNoteStates - 1);
    const NoteSection& section =
        (cycle == NoteCycle::Remedies ? kRemedySections : kSymptomSections)[state];
    BrowserNote note;
    note.label =
        std::string(records.text<&RemedyRecord::Name>(n)) + " - " + Cp1252FromUtf8(section.title);
    note.text = TrimTail(SectionText(records, n, cycle, state));
    if (note.text.empty())
        note.text = Cp1252FromUtf8(section.message);
    return note;
}

BrowserNote TherapyRowNote(const RemedyTable& remedies, const RepertoryTable& therapies,
                           std::string_view remedy, std::string_view pathology, int state) {
    BrowserNote note;
    if (state == 0) {
        note.label = "Notas sobre " + std::string(remedy) + " / " + std::string(pathology);
        const std::int64_t found = FindTherapyByPair(therapies, remedy, pathology);
        const auto n = static_cast<std::size_t>(found);
        if (found < 0 || TrimTail(therapies.text<&RepertoryRecord::Notes1>(n)).empty())
            note.text = "No hay notas grabadas para esta combinación Patología-Rimedy"_cp;
        else
            note.text = therapies.joined<&RepertoryRecord::Notes1, &RepertoryRecord::Notes2,
                                         &RepertoryRecord::Notes3>(n);
        return note;
    }
    const std::int64_t found = FindRemedyByName(remedies, remedy);
    if (found < 0) {
        note.label = std::string(remedy) + " No se ha encontrado en la base de datos principal";
        return note;
    }
    const auto n = static_cast<std::size_t>(found);
    note.label = std::string(remedies.text<&RemedyRecord::Name>(n)) + " - Advertencias";
    note.text = WarningsText(remedies, n);
    return note;
}

std::string WarningsText(const RemedyTable& records, std::size_t n) {
    std::string warnings = records.joined<&RemedyRecord::Warnings1, &RemedyRecord::Warnings2>(n);
    if (warnings.empty())
        warnings = "No hay advertencias para este remedio";
    return warnings;
}

std::string PlanetsText(const RemedyTable& records, std::size_t n) {
    return std::string(records.text<&RemedyRecord::SignPlanetPrimary>(n)) + " " +
           std::string(records.text<&RemedyRecord::SignPlanetSecondary>(n));
}

std::string PosologyOf(const RemedyTable& records, std::size_t n) {
    using R = RemedyRecord;
    return records.joined<&R::Posology1, &R::Posology2, &R::Posology3, &R::Posology4>(n);
}

std::string SpecificUseNote() {
    return "El número entre paréntesis se refiere a un uso específico del Remedio y NO a una "
           "variante del mismo Rimedio"_cp;
}

std::vector<std::string> SignatureWords(std::string_view text, bool planetBox) {
    constexpr std::size_t kWordLength = 15;
    constexpr std::size_t kMostWords = 12;
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (c == ' ' || c == '-')
            words.emplace_back();
        else
            words.back() += c;
    }
    if (words.size() > kMostWords)
        words.resize(kMostWords);
    const std::size_t primary =
        planetBox ? static_cast<std::size_t>(std::count(text.begin(), text.end(), '-')) + 1 : 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i].resize(std::min(words[i].size(), kWordLength));
        if (i < primary)
            words[i] = "\xA7 " + words[i];
    }
    return words;
}

std::string WithTypedKey(std::string typed, std::string_view key, TypedCase rule) {
    if (rule == TypedCase::Capitals)
        return typed + UpperAscii(key);
    if (typed.empty() && !key.empty())
        return UpperAscii(key.substr(0, 1)) + std::string(key.substr(1));
    return typed + std::string(key);
}

std::string WithoutLastKey(std::string typed) {
    if (!typed.empty())
        typed.pop_back();
    return typed;
}

RowPlacement TakeFreeRow(std::array<bool, kResultRows>& marks) {
    for (int row = 0; row < kResultRows; ++row) {
        if (!marks[static_cast<std::size_t>(row)]) {
            marks[static_cast<std::size_t>(row)] = true;
            return {row, false};
        }
    }
    marks.fill(false);
    marks[0] = true;
    return {0, true};
}

SignatureRow SignatureRowOf(const RemedyTable& records, std::size_t n) {
    using R = RemedyRecord;
    return {std::string(records.text<&R::Name>(n)),
            std::string(records.text<&R::SignPlanetPrimary>(n)),
            std::string(records.text<&R::SignPlanetSecondary>(n)),
            std::string(records.text<&R::SignZodiac>(n))};
}

std::vector<std::string> SignatureHitLines(const RemedyTable& records,
                                           const std::vector<std::int64_t>& hits) {
    std::vector<std::string> lines;
    lines.reserve(hits.size() * 4);
    for (const std::int64_t hit : hits) {
        const SignatureRow row = SignatureRowOf(records, static_cast<std::size_t>(hit));
        lines.insert(lines.end(), row.begin(), row.end());
    }
    return lines;
}

std::array<SignatureRow, kResultRows> SignatureHitPage(const std::vector<std::string>& lines,
                                                       int page) {
    std::array<SignatureRow, kResultRows> rows;
    std::size_t at = static_cast<std::size_t>(std::max(page, 1) - 1) * kResultRows * 4;
    for (SignatureRow& row : rows) {
        for (std::string& text : row) {
            if (at < lines.size())
                text = lines[at];
            ++at;
        }
    }
    return rows;
}

void WriteSignatureHits(const std::vector<std::string>& lines) {
    WriteTextLines(kSignatureHits, lines);
}

RemedyNameList ReadRemedyNumbers(const std::vector<std::string>& names) {
    const std::vector<std::string> lines = ReadTextLines(kRemedyNumbers);
    RemedyNameList list;
    list.names = names;
    list.numbers.reserve(lines.size());
    for (const std::string& line : lines)
        list.numbers.push_back(IntegerOf(line));
    return list;
}

} // namespace exo
