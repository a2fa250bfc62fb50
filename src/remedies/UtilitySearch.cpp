#include "remedies/UtilitySearch.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/FolderLock.h"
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

[[noreturn]] void OtherArchive(const char* file) {
    throw std::logic_error(std::string("not a text of ") + file);
}

// The match of record n, its field split at `at` (the field's length: wholly before).
template <typename R>
UtilityMatch MatchOf(const UtilityField& field, const R& record, std::int64_t n, std::size_t at) {
    std::string text = UtilityFieldText(record, field.text);
    at = std::min(at, text.size());
    EntryPair pair = RecordPair(record);
    UtilityMatch match;
    match.record = n;
    match.name = std::move(pair.name);
    match.indication = std::move(pair.indication);
    match.rest = text.substr(at);
    text.resize(at);
    match.before = std::move(text);
    return match;
}

template <typename R>
std::optional<UtilityMatch> FindIn(const UtilityField& field, std::string_view phrase,
                                   std::int64_t from, std::int64_t count) {
    const RecordTable<R> table = RecordTable<R>::Read(UtilityArchiveFile(field.archive));
    const std::int64_t end = std::min(count, static_cast<std::int64_t>(table.size()));
    for (std::int64_t n = std::max(from, kFirstEntry); n < end; ++n) {
        const R record = table[static_cast<std::size_t>(n)];
        const std::size_t at = PhrasePosition(UtilityFieldText(record, field.text), phrase);
        if (at != std::string::npos)
            return MatchOf(field, record, n, at);
    }
    return std::nullopt;
}

// The first record with the pair, and the file's record count.
template <typename R>
std::optional<UtilityMatch> FindPair(const UtilityField& field, const EntryPair& pair,
                                     std::string_view phrase, std::int64_t& count) {
    const RecordTable<R> table = RecordTable<R>::Read(UtilityArchiveFile(field.archive));
    count = static_cast<std::int64_t>(table.size());
    for (std::size_t n = static_cast<std::size_t>(kFirstEntry); n < table.size(); ++n) {
        const R record = table[n];
        if (!SamePair(RecordPair(record), pair))
            continue;
        return MatchOf(field, record, static_cast<std::int64_t>(n),
                       PhrasePosition(UtilityFieldText(record, field.text), phrase));
    }
    return std::nullopt;
}

// Rule 7 of FolderLock.h: the lock is held from the check to after the write.
template <typename R>
std::string SaveIn(const UtilityField& field, std::int64_t n, const UtilityIdentity& loaded,
                   std::string_view text) {
    const char* file = UtilityArchiveFile(field.archive);
    if (n < kFirstEntry)
        throw InOutError(ResolveProgramPath(file), "write", "record 0 is the header record");
    const FolderLock locked;
    if (n >= RecordCount<R>(file))
        throw RecordChangedError(file, n, loaded.pair, kRecordPastEnd);
    const R held = ReadRecordAt<R>(file, n);
    R record = held;
    SetUtilityFieldText(record, field.text, text);
    const bool samePair = SamePair(RecordPair(held), loaded.pair);
    const bool sameField = UtilityFieldText(held, field.text) == loaded.field;
    // A record that already holds the text changes nothing (EditorRules.h, rule 3).
    if (!(samePair && sameField) && BytesOf(record) != BytesOf(held))
        throw RecordChangedError(file, n, loaded.pair,
                                 samePair ? "otro proceso ha cambiado su campo «" +
                                                std::string(field.caption) + "»"
                                          : NowHolding(RecordPair(held)));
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
    return SearchFolded(text).find(phrase);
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

std::string SaveUtilityField(const UtilityField& field, std::int64_t n,
                             const UtilityIdentity& loaded, std::string_view text) {
    return field.archive == UtilityArchive::Remedies
               ? SaveIn<RemedyRecord>(field, n, loaded, text)
               : SaveIn<RepertoryRecord>(field, n, loaded, text);
}

void UtilitySearch::choose(const UtilityField& field) {
    field_ = &field;
    restart();
    shown_ = -1;
    loaded_.reset();
}

void UtilitySearch::restart() {
    searching_ = false;
    position_ = 0;
}

UtilitySearch::Step UtilitySearch::next(std::string_view typedPhrase) {
    const bool starting = !searching_;
    const std::string phrase = starting ? SearchFolded(typedPhrase) : phrase_;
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
        loaded_.reset();
        step.endPosition = std::max<std::int64_t>(count - 1, 0);
        return step;
    }
    searching_ = true;
    position_ = match->record + 1;
    shown_ = match->record;
    loaded_ = match->identity();
    step.match = std::move(match);
    return step;
}

std::optional<std::string> UtilitySearch::save(std::string_view text) {
    if (shown_ < kFirstEntry || !loaded_)
        return std::nullopt;
    std::string stored = SaveUtilityField(*field_, shown_, *loaded_, text);
    loaded_->field = stored;
    return stored;
}

std::optional<UtilityMatch> UtilitySearch::reload() {
    if (!loaded_)
        return std::nullopt;
    std::int64_t count = 0;
    std::optional<UtilityMatch> match =
        field_->archive == UtilityArchive::Remedies
            ? FindPair<RemedyRecord>(*field_, loaded_->pair, phrase_, count)
            : FindPair<RepertoryRecord>(*field_, loaded_->pair, phrase_, count);
    // The pass goes on over the file as it is now.
    if (searching_)
        count_ = count;
    if (!match) {
        // Gone, most likely deleted: the records after it moved one place down, so the pass
        // goes on from the place it had.
        if (searching_)
            position_ = shown_;
        shown_ = -1;
        loaded_.reset();
        return std::nullopt;
    }
    shown_ = match->record;
    if (searching_)
        position_ = match->record + 1;
    loaded_ = match->identity();
    return match;
}

// The window is shown in the administrator mode only; its one field counts as the record's
// texts, so the pair the decision compares is the one loaded, whichever field is edited.
LeaveChoice UtilitySearch::leaveChoice(std::string_view edited) const {
    if (shown_ < kFirstEntry || !loaded_)
        return {};
    const EditorKind kind =
        field_->archive == UtilityArchive::Remedies ? EditorKind::Remedies : EditorKind::Repertory;
    return LeaveDecision(kind,
                         {true, loaded_->pair, loaded_->pair, edited != loaded_->field, true});
}

} // namespace exo
