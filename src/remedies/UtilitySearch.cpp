#include "remedies/UtilitySearch.h"

#include "astro/TextHelpers.h"
#include "platform/Errors.h"
#include "platform/ProgramPaths.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/RecordAccess.h"
#include "remedies/RecordTable.h"

#include <algorithm>
#include <stdexcept>

namespace exo {

namespace {

// The header record is never shown, so a pass starts after it.
constexpr std::int64_t kFirstEntry = 1;

std::string NameOf(const RemedyRecord& record) {
    return record.Name.str();
}

std::string NameOf(const RepertoryRecord& record) {
    return record.Remedy.str();
}

[[noreturn]] void OtherArchive(const char* file) {
    throw std::logic_error(std::string("not a text of ") + file);
}

template <typename R>
std::optional<UtilityMatch> FindIn(const UtilityField& field, std::string_view phrase,
                                   std::int64_t from, std::int64_t count) {
    const RecordTable<R> table = RecordTable<R>::Read(UtilityArchiveFile(field.archive));
    const std::int64_t end = std::min(count, static_cast<std::int64_t>(table.size()));
    for (std::int64_t n = std::max(from, kFirstEntry); n < end; ++n) {
        const R record = table[static_cast<std::size_t>(n)];
        std::string text = UtilityFieldText(record, field.text);
        const std::size_t at = PhrasePosition(text, phrase);
        if (at == std::string::npos)
            continue;
        UtilityMatch match;
        match.record = n;
        match.name = NameOf(record);
        match.rest = text.substr(at);
        text.resize(at);
        match.before = std::move(text);
        return match;
    }
    return std::nullopt;
}

template <typename R>
std::string SaveIn(const UtilityField& field, std::int64_t n, std::string_view text) {
    const char* file = UtilityArchiveFile(field.archive);
    if (n < kFirstEntry)
        throw InOutError(ResolveProgramPath(file), "write", "record 0 is the header record");
    R record = ReadRecordAt<R>(file, n);
    SetUtilityFieldText(record, field.text, text);
    WriteRecordAt(file, n, record);
    return UtilityFieldText(record, field.text);
}

std::int64_t CountOf(UtilityArchive archive) {
    const char* file = UtilityArchiveFile(archive);
    return archive == UtilityArchive::Remedies ? RecordCount<RemedyRecord>(file)
                                               : RecordCount<RepertoryRecord>(file);
}

} // namespace

const std::array<UtilityField, 14>& UtilityFields() {
    using A = UtilityArchive;
    using T = UtilityText;
    static const std::array<UtilityField, 14> fields{{
        {A::Remedies, "RbRime", "Rimedio", T::Name, 50},
        {A::Remedies, "RBindi", "Indicazioni", T::Indication, 300},
        {A::Remedies, "RBposo", "Posologia", T::Posology, 900},
        {A::Remedies, "RBavve", "Avvertenze", T::Warnings, 400},
        {A::Remedies, "RBSpri", "Segnat. Primaria", T::PrimarySignature, 30},
        {A::Remedies, "RBSSec", "Segnat.Second.", T::SecondarySignature, 40},
        {A::Remedies, "RBSZod", "Segnat. Zodiac.", T::ZodiacSignature, 70},
        {A::Remedies, "RBpsic", "Sintesi Psichica", T::Synthesis, 1500},
        {A::Remedies, "RBnote", "Note", T::Notes, 750},
        {A::Remedies, "RBnoSu", "Note Supplementari", T::ExtraNotes, 750},
        {A::Repertory, "RBrimed", "Rimedio", T::TherapyRemedy, 100},
        {A::Repertory, "RBpatol", "Patologia", T::Pathology, 100},
        {A::Repertory, "RBposol", "Posologia", T::TherapyPosology, 250},
        {A::Repertory, "RBnotes", "Note", T::TherapyNotes, 750},
    }};
    return fields;
}

const UtilityField& FirstUtilityField(UtilityArchive archive) {
    const auto& fields = UtilityFields();
    return *std::find_if(fields.begin(), fields.end(),
                         [archive](const UtilityField& f) { return f.archive == archive; });
}

const char* UtilityArchiveFile(UtilityArchive archive) {
    return archive == UtilityArchive::Remedies ? kRemedyDatabase : kRepertory;
}

std::string UtilityFieldText(const RemedyRecord& record, UtilityText which) {
    switch (which) {
    case UtilityText::Name:
        return record.Name.str();
    case UtilityText::Indication:
        return record.indication();
    case UtilityText::Posology:
        return record.posology();
    case UtilityText::Warnings:
        return record.warnings();
    case UtilityText::PrimarySignature:
        return record.SignPlanetPrimary.str();
    case UtilityText::SecondarySignature:
        return record.SignPlanetSecondary.str();
    case UtilityText::ZodiacSignature:
        return record.SignZodiac.str();
    case UtilityText::Synthesis:
        return record.synthesis();
    case UtilityText::Notes:
        return record.notes();
    case UtilityText::ExtraNotes:
        return record.extraNotes();
    default:
        OtherArchive(kRemedyDatabase);
    }
}

std::string UtilityFieldText(const RepertoryRecord& record, UtilityText which) {
    switch (which) {
    case UtilityText::TherapyRemedy:
        return record.Remedy.str();
    case UtilityText::Pathology:
        return record.Pathology.str();
    case UtilityText::TherapyPosology:
        return record.Posology.str();
    case UtilityText::TherapyNotes:
        return record.notes();
    default:
        OtherArchive(kRepertory);
    }
}

void SetUtilityFieldText(RemedyRecord& record, UtilityText which, std::string_view text) {
    switch (which) {
    case UtilityText::Name:
        record.Name = text;
        return;
    case UtilityText::Indication:
        record.setIndication(text);
        return;
    case UtilityText::Posology:
        record.setPosology(text);
        return;
    case UtilityText::Warnings:
        record.setWarnings(text);
        return;
    case UtilityText::PrimarySignature:
        record.SignPlanetPrimary = text;
        return;
    case UtilityText::SecondarySignature:
        record.SignPlanetSecondary = text;
        return;
    case UtilityText::ZodiacSignature:
        record.SignZodiac = text;
        return;
    case UtilityText::Synthesis:
        record.setSynthesis(text);
        return;
    case UtilityText::Notes:
        record.setNotes(text);
        return;
    case UtilityText::ExtraNotes:
        record.setExtraNotes(text);
        return;
    default:
        OtherArchive(kRemedyDatabase);
    }
}

void SetUtilityFieldText(RepertoryRecord& record, UtilityText which, std::string_view text) {
    switch (which) {
    case UtilityText::TherapyRemedy:
        record.Remedy = text;
        return;
    case UtilityText::Pathology:
        record.Pathology = text;
        return;
    case UtilityText::TherapyPosology:
        record.Posology = text;
        return;
    case UtilityText::TherapyNotes:
        record.setNotes(text);
        return;
    default:
        OtherArchive(kRepertory);
    }
}

std::size_t PhrasePosition(std::string_view text, std::string_view phrase) {
    if (phrase.empty())
        return std::string::npos;
    return UpperAscii(text).find(phrase);
}

std::string LengthText(std::size_t length, std::size_t capacity) {
    return std::to_string(length) + "/" + std::to_string(capacity);
}

std::optional<UtilityMatch> FindInArchive(const UtilityField& field, std::string_view phrase,
                                          std::int64_t from, std::int64_t count) {
    return field.archive == UtilityArchive::Remedies
               ? FindIn<RemedyRecord>(field, phrase, from, count)
               : FindIn<RepertoryRecord>(field, phrase, from, count);
}

std::string SaveUtilityField(const UtilityField& field, std::int64_t n, std::string_view text) {
    return field.archive == UtilityArchive::Remedies ? SaveIn<RemedyRecord>(field, n, text)
                                                     : SaveIn<RepertoryRecord>(field, n, text);
}

void UtilitySearch::choose(const UtilityField& field) {
    field_ = &field;
    restart();
    shown_ = -1;
}

void UtilitySearch::restart() {
    searching_ = false;
    position_ = 0;
}

UtilitySearch::Step UtilitySearch::next(std::string_view typedPhrase) {
    const bool starting = !searching_;
    const std::string phrase = starting ? UpperAscii(typedPhrase) : phrase_;
    const std::int64_t count = starting ? CountOf(field_->archive) : count_;
    std::optional<UtilityMatch> match =
        FindInArchive(*field_, phrase, starting ? 0 : position_, count);
    phrase_ = phrase;
    count_ = count;
    Step step;
    if (!match) {
        searching_ = false;
        position_ = 0;
        shown_ = -1;
        step.endPosition = std::max<std::int64_t>(count - 1, 0);
        return step;
    }
    searching_ = true;
    position_ = match->record + 1;
    shown_ = match->record;
    step.match = std::move(match);
    return step;
}

std::optional<std::string> UtilitySearch::save(std::string_view text) {
    if (shown_ < kFirstEntry)
        return std::nullopt;
    return SaveUtilityField(*field_, shown_, text);
}

} // namespace exo
