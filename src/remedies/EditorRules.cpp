#include "remedies/EditorRules.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/FolderLock.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedStringList.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/ListHelpers.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedyIndex.h"

#include <algorithm>
#include <cstdio>

namespace exo {

// ---- Fields -------------------------------------------------------------------------------

const std::vector<EditorField>& EditorFields(EditorKind kind) {
    static const std::vector<EditorField> remedies{
        {"EdProd", "Producto", "", 50, 50, 0, 53},
        {"MemoIndi", "Indicaciones", "Indicaciones", 300, 300, 0, 87},
        {"MemoPoso", "Posología", "Posología", 900, 900, 0, 142},
        {"MemoAvve", "Advertencias", "Advertencias", 400, 400, 0, 197},
        {"EdPlane", "Signatura planetaria primaria", "", 30, 30, 0, 254},
        {"EdSeco", "Signatura planetaria secundaria", "", 40, 40, 0, 254},
        {"EdZodi", "Signatura zodiacal", "", 70, 70, 0, 285},
        {"MemoSint", "Síntesis Psíquica", "Síntesis Psíquica", 1500, 1500, 0, 316},
        {"MemoNote", "Notas", "Notas", 750, 750, 0, 402},
        {"MemoNoteSupp", "Notas Adicionales", "Notas Adicionales", 750, 750, 0, 449},
    };
    // The notes warn from 300 characters while typed, and again past the 750 they keep.
    static const std::vector<EditorField> repertory{
        {"EdPato", "Patología", "", 100, 100, 0, 83},
        {"EdProd", "Remedio", "", 100, 100, 0, 136},
        {"EdPoso", "Posología", "", 250, 250, 0, 192},
        {"MemoNote", "Notas", "", 750, 300, 750, 253},
    };
    return kind == EditorKind::Remedies ? remedies : repertory;
}

std::size_t NameField(EditorKind kind) {
    return kind == EditorKind::Remedies ? 0 : 1;
}

std::size_t IndicationField(EditorKind kind) {
    return kind == EditorKind::Remedies ? 1 : 0;
}

std::size_t SeekField(EditorKind) {
    return 0;
}

std::optional<EditorField> SearchBoxField(EditorKind kind) {
    if (kind == EditorKind::Remedies)
        return std::nullopt;
    return EditorField{"EditCerca", "", "", 50, 50, 0, 0};
}

std::string TextAfterKey(std::string text, std::string_view key) {
    if (key == kBackspaceKey) {
        if (!text.empty())
            text.pop_back();
        return text;
    }
    return text.append(key);
}

bool PassesLimit(std::string_view text, std::size_t limit) {
    return text.size() > limit;
}

TypedCase SearchCase(EditorKind kind, bool byIndication) {
    return kind == EditorKind::Remedies && byIndication ? TypedCase::FirstCapital
                                                        : TypedCase::Capitals;
}

// ---- List entries and records -------------------------------------------------------------

std::string EditorEntry(const EntryPair& pair, ListOrder order) {
    return order == ListOrder::ByName ? pair.name + "**" + pair.indication
                                      : pair.indication + "**" + pair.name;
}

EntryPair PairOfEntry(std::string_view entry, ListOrder order) {
    EntryParts parts = SplitEntry(entry);
    if (order == ListOrder::ByName)
        return {std::move(parts.head), std::move(parts.tail)};
    return {std::move(parts.tail), std::move(parts.head)};
}

namespace {

EntryPair RemedyPairAt(const RemedyTable& records, std::size_t n) {
    return {std::string(records.text<&RemedyRecord::Name>(n)), IndicationOf(records, n)};
}

EntryPair TherapyPairAt(const RepertoryTable& records, std::size_t n) {
    return {std::string(records.text<&RepertoryRecord::Remedy>(n)),
            std::string(records.text<&RepertoryRecord::Pathology>(n))};
}

template <typename Table, typename PairAt>
std::vector<std::string> EntriesOf(const Table& records, ListOrder order, bool sorted,
                                   PairAt pairAt) {
    std::vector<std::string> entries;
    for (std::size_t n = 1; n < records.size(); ++n)
        entries.push_back(EditorEntry(pairAt(records, n), order));
    return sorted ? InListOrder(std::move(entries)) : entries;
}

const std::string& TextAt(const FieldTexts& texts, std::size_t i) {
    static const std::string empty;
    return i < texts.size() ? texts[i] : empty;
}

} // namespace

std::vector<std::string> EditorEntries(const RemedyTable& records, ListOrder order, bool sorted) {
    return EntriesOf(records, order, sorted, RemedyPairAt);
}

std::vector<std::string> EditorEntries(const RepertoryTable& records, ListOrder order,
                                       bool sorted) {
    return EntriesOf(records, order, sorted, TherapyPairAt);
}

FieldTexts TextsOf(const RemedyRecord& record) {
    return {record.Name.str(),
            record.indication(),
            record.posology(),
            record.warnings(),
            record.SignPlanetPrimary.str(),
            record.SignPlanetSecondary.str(),
            record.SignZodiac.str(),
            record.synthesis(),
            record.notes(),
            record.extraNotes()};
}

FieldTexts TextsOf(const RepertoryRecord& record) {
    return {record.Pathology.str(), record.Remedy.str(), record.Posology.str(), record.notes()};
}

RemedyRecord RemedyOf(const FieldTexts& texts) {
    RemedyRecord record;
    record.Name = TextAt(texts, 0);
    record.setIndication(TextAt(texts, 1));
    record.setPosology(TextAt(texts, 2));
    record.setWarnings(TextAt(texts, 3));
    record.SignPlanetPrimary = TextAt(texts, 4);
    record.SignPlanetSecondary = TextAt(texts, 5);
    record.SignZodiac = TextAt(texts, 6);
    record.setSynthesis(TextAt(texts, 7));
    record.setNotes(TextAt(texts, 8));
    record.setExtraNotes(TextAt(texts, 9));
    return record;
}

RepertoryRecord TherapyOf(const FieldTexts& texts) {
    RepertoryRecord record;
    record.Pathology = TextAt(texts, 0);
    record.Remedy = TextAt(texts, 1);
    record.Posology = TextAt(texts, 2);
    record.setNotes(TextAt(texts, 3));
    return record;
}

EntryPair StoredPair(EditorKind kind, const FieldTexts& texts) {
    if (kind == EditorKind::Remedies) {
        const RemedyRecord record = RemedyOf(texts);
        return {record.Name.str(), record.indication()};
    }
    const RepertoryRecord record = TherapyOf(texts);
    return {record.Remedy.str(), record.Pathology.str()};
}

// ---- Finding and moving entries -----------------------------------------------------------

std::optional<std::size_t> FindNext(const std::vector<std::string>& entries, std::string_view text,
                                    FindPosition& position) {
    const std::string wanted = SearchFolded(text);
    const std::size_t from = position.found ? *position.found + 1 : 0;
    for (std::size_t i = from; i < entries.size(); ++i) {
        if (SearchFolded(entries[i]).find(wanted) != std::string::npos) {
            position.found = i;
            return i;
        }
    }
    position.found.reset();
    return std::nullopt;
}

ListEditStep PickOrDrop(std::vector<std::string>& entries, std::optional<std::size_t>& picked,
                        std::size_t at) {
    if (at >= entries.size())
        return ListEditStep::Nothing;
    if (!picked || *picked >= entries.size()) {
        picked = at;
        return ListEditStep::Picked;
    }
    const std::size_t from = *picked;
    picked.reset();
    if (from == at)
        return ListEditStep::Cancelled;
    const auto first = entries.begin();
    if (from < at)
        std::rotate(first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1,
                    first + static_cast<std::ptrdiff_t>(at) + 1);
    else
        std::rotate(first + static_cast<std::ptrdiff_t>(at),
                    first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1);
    return ListEditStep::Moved;
}

// ---- Leaving ------------------------------------------------------------------------------

LeaveChoice LeaveDecision(EditorKind kind, const LeaveState& state) {
    LeaveChoice choice;
    if (!state.administrator)
        return choice;
    // The database editor's indication memo shows "Indicaciones" when empty.
    std::string indication = state.shown.indication;
    const EditorField& field = EditorFields(kind)[IndicationField(kind)];
    if (indication == Cp1252FromUtf8(field.placeholder))
        indication.clear();
    choice.indicationChanged = indication != state.loaded.indication;
    choice.productChanged = state.shown.name != state.loaded.name;
    choice.descriptionsChanged = state.descriptionsChanged;
    choice.saveAsNew = choice.indicationChanged || choice.productChanged;
    choice.save = choice.saveAsNew || choice.descriptionsChanged;
    choice.remove = state.currentRecord;
    choice.closeNow = !choice.save;
    return choice;
}

// ---- Remedy information of the repertory editor -------------------------------------------

RemedyInformation LookUpRemedy(const RemedyTable& remedies, std::string_view name) {
    const std::string wanted = UpperAscii(name);
    for (std::size_t n = 1; n < remedies.size(); ++n) {
        if (UpperAscii(remedies.text<&RemedyRecord::Name>(n)) != wanted)
            continue;
        RemedyInformation found;
        found.record = static_cast<std::int64_t>(n);
        if (TrimTail(remedies.text<&RemedyRecord::Warnings1>(n)).empty())
            found.warnings = "No hay advertencias para este remedio";
        else
            found.warnings = remedies.joined<&RemedyRecord::Warnings1, &RemedyRecord::Warnings2>(n);
        return found;
    }
    return {};
}

std::string RemedyNotFoundLine(std::string_view name) {
    return std::string(name) + " No lo se encuentra en la Base de Datos primaria.";
}

namespace {

bool Recorded(const RemedyTable& remedies, std::int64_t n) {
    return n >= 1 && static_cast<std::size_t>(n) < remedies.size();
}

// Lines joined as a memo keeps them.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    bool first = true;
    for (const std::string_view line : lines) {
        if (!first)
            text += "\r\n";
        text += line;
        first = false;
    }
    return text;
}

} // namespace

std::string SignaturesInformation(const RemedyTable& remedies, std::int64_t n) {
    using R = RemedyRecord;
    if (Recorded(remedies, n)) {
        const auto at = static_cast<std::size_t>(n);
        const std::string_view primary = remedies.text<&R::SignPlanetPrimary>(at);
        const std::string_view secondary = remedies.text<&R::SignPlanetSecondary>(at);
        const std::string_view zodiac = remedies.text<&R::SignZodiac>(at);
        if (!TrimTail(primary).empty() || !TrimTail(secondary).empty() || !TrimTail(zodiac).empty())
            return Lines({primary, secondary, zodiac});
    }
    return "Ninguna signatura Astrológica"_cp;
}

std::string SynthesisInformation(const RemedyTable& remedies, std::int64_t n) {
    if (Recorded(remedies, n) &&
        !TrimTail(remedies.text<&RemedyRecord::Synthesis1>(static_cast<std::size_t>(n))).empty())
        return SynthesisOf(remedies, static_cast<std::size_t>(n));
    return "Ninguna síntesis psíquica grabada"_cp;
}

std::string NotesInformation(const RemedyTable& remedies, std::int64_t n) {
    using R = RemedyRecord;
    if (Recorded(remedies, n)) {
        const auto at = static_cast<std::size_t>(n);
        const std::string_view parts[] = {remedies.text<&R::Notes1>(at),
                                          remedies.text<&R::Notes2>(at),
                                          remedies.text<&R::Notes3>(at)};
        if (std::any_of(std::begin(parts), std::end(parts),
                        [](std::string_view part) { return !TrimTail(part).empty(); }))
            return Lines({parts[0], parts[1], parts[2]});
    }
    return "Ninguna Nota grabada";
}

// ---- Texts --------------------------------------------------------------------------------

std::string InstructionsText(EditorKind kind) {
    const bool remedies = kind == EditorKind::Remedies;
    std::string text = remedies ? "INSTRUCCIONES - Base de Datos Principal\r\n\r\n"
                                : "INSTRUCCIONES - Repertorio de las Terapias\r\n\r\n";
    text += remedies ? "Un clic en la lista carga el remedio con su indicación en los campos.\r\n"
                     : "Un clic en la lista carga la terapia (patología y remedio) en los campos; "
                       "a la derecha se puede consultar lo que la Base de Datos Principal dice "
                       "del remedio.\r\n";
    text += "Capacidad de cada campo (lo que pasa de ella se corta al guardar; el aviso rojo "
            "\"Superato Limite Lunghezza\" lo señala mientras se escribe):\r\n";
    for (const EditorField& field : EditorFields(kind))
        text += "   " + std::string(field.caption) + ": " + std::to_string(field.capacity) +
                " caracteres\r\n";
    text += "\r\n\"Salva\" graba los cambios en el registro cargado; \"Salva come Nuovo\" añade "
            "un registro nuevo; \"";
    text += remedies ? "Elimina dal Database" : "Elimina dal Repertorio";
    text += "\" borra el registro cargado después de confirmarlo; \"Limpiar\" vacía los "
            "campos.\r\n"
            "\"trova\" busca el texto escrito a su lado en toda la lista; cada pulsación pasa a "
            "la coincidencia siguiente.\r\n"
            "\"Modifica Elenco\" permite cambiar el orden de los registros: doble clic en una "
            "entrada para tomarla, doble clic en otra para ponerla en su lugar; \"Definitivo\" "
            "graba el nuevo orden, \"Annulla Modifiche\" lo descarta.\r\n"
            "\"Ricostruisci File\" rehace los índices que usan los buscadores; conviene hacerlo "
            "después de cada serie de cambios.\r\n"
            "Si otro proceso (la herramienta exorvex, una actualización) ha cambiado el archivo "
            "desde que se cargó el registro, \"Salva\" y \"Elimina\" no escriben nada y "
            "ofrecen cargarlo de nuevo; lo escrito sigue en los campos si no se acepta. Un "
            "carácter que los archivos no pueden guardar (fuera de Windows-1252) se marca en "
            "rojo y no se guarda.\r\n";
    return Cp1252FromUtf8(text);
}

std::string DeleteQuestion(EditorKind kind, std::int64_t n, const EntryPair& pair) {
    const std::string where =
        kind == EditorKind::Remedies ? "de la Base de Datos Principal" : "del Repertorio";
    return Cp1252FromUtf8("¿Eliminar " + where + " el registro " + std::to_string(n) +
                          "?\r\n\r\n") +
           pair.name + "\r\n" + pair.indication;
}

std::string RebuildOffer(EditorKind kind) {
    return kind == EditorKind::Remedies
               ? "La Base de Datos ha cambiado y los índices de los buscadores todavía no lo "
                 "reflejan.\r\n¿Reconstruir los archivos ahora (Ricostruisci File)?"_cp
               : "El Repertorio ha cambiado y los índices de los buscadores todavía no lo "
                 "reflejan.\r\n¿Reconstruir los archivos ahora (Ricostruisci File)?"_cp;
}

std::string UnheldCharacterMessage(std::string_view caption, std::string_view character,
                                   char32_t codePoint) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    return "El campo «" + std::string(caption) + "» contiene el carácter «" +
           std::string(character) + "» (" + code +
           "), que los archivos del programa (Windows-1252) no pueden guardar. Cámbielo o "
           "bórrelo y vuelva a guardar; no se ha escrito nada.";
}

const char* const kReloadQuestion =
    "¿Cargar de nuevo el registro desde el archivo? Lo escrito en la ventana se perderá; con "
    "«No» sigue en ella.";

namespace {

// A pair on one line, as a message names it.
std::string NamedPair(const EntryPair& pair) {
    std::string indication = Utf8FromCp1252(pair.indication);
    std::replace(indication.begin(), indication.end(), '\r', ' ');
    std::replace(indication.begin(), indication.end(), '\n', ' ');
    return "«" + Utf8FromCp1252(pair.name) + "» («" + indication + "»)";
}

} // namespace

std::string RecordGoneMessage(EditorKind kind, const EntryPair& pair) {
    return "El registro " + NamedPair(pair) +
           (kind == EditorKind::Remedies ? " ya no está en la Base de Datos Principal"
                                         : " ya no está en el Repertorio") +
           ": otro proceso lo ha cambiado o borrado. Lo escrito sigue en la ventana y puede "
           "guardarse con «Salva come Nuovo».";
}

// ---- Writes by record number ---------------------------------------------------------------

const char* const kRecordPastEnd = "el archivo ya no llega a ese registro";

RecordChangedError::RecordChangedError(const char* file, std::int64_t n, const EntryPair& loaded,
                                       const std::string& now, const char* operation)
    : InOutError(ResolveProgramPath(file), operation, now),
      message_("La base de conocimientos ha cambiado desde que se cargó el registro " +
               std::to_string(n) + " " + NamedPair(loaded) + " de " + file + ": " + now +
               ". No se ha escrito nada.") {}

EntryPair RecordPair(const RemedyRecord& record) {
    return {record.Name.str(), record.indication()};
}

EntryPair RecordPair(const RepertoryRecord& record) {
    return {record.Remedy.str(), record.Pathology.str()};
}

bool SamePair(const EntryPair& a, const EntryPair& b) {
    return a.name == b.name && a.indication == b.indication;
}

std::string NowHolding(const EntryPair& pair) {
    return "ahora ese registro es " + NamedPair(pair);
}

// ---- The editor's file --------------------------------------------------------------------

namespace {

const char* FileOf(EditorKind kind) {
    return kind == EditorKind::Remedies ? kRemedyDatabase : kRepertory;
}

// The header is never an editor's record: a write asking for it is refused before anything
// is written.
void RefuseHeader(EditorKind kind, std::int64_t n, std::int64_t records, const char* operation) {
    if (n < 1)
        throw InOutError(ResolveProgramPath(FileOf(kind)), operation,
                         "registro " + std::to_string(n) + " de " + std::to_string(records));
}

template <typename R> std::int64_t Append(const char* file, const R& header, const R& record) {
    // The count read decides between the first write and an append: no change comes between.
    const FolderLock locked;
    const std::int64_t records = FileExists(file) ? RecordCount<R>(file) : 0;
    if (records == 0) {
        // Record 0 is the header: a first record never takes its place.
        WriteAllRecords(file, std::vector<R>{header, record});
        return 1;
    }
    AppendRecord(file, record);
    return records;
}

} // namespace

std::vector<std::string> ReadEditorEntries(EditorKind kind, ListOrder order, bool sorted) {
    if (!FileExists(FileOf(kind)))
        return {};
    if (kind == EditorKind::Remedies)
        return EditorEntries(RemedyTable::Read(kRemedyDatabase), order, sorted);
    return EditorEntries(RepertoryTable::Read(kRepertory), order, sorted);
}

std::int64_t EditorEntryCount(EditorKind kind) {
    if (!FileExists(FileOf(kind)))
        return 0;
    const std::int64_t records = kind == EditorKind::Remedies
                                     ? RecordCount<RemedyRecord>(kRemedyDatabase)
                                     : RecordCount<RepertoryRecord>(kRepertory);
    return std::max<std::int64_t>(records - 1, 0);
}

LoadedRecord LoadEditorRecord(EditorKind kind, const EntryPair& pair) {
    LoadedRecord loaded;
    if (kind == EditorKind::Remedies) {
        const RemedyTable records = RemedyTable::Read(kRemedyDatabase);
        loaded.count = std::max<std::int64_t>(static_cast<std::int64_t>(records.size()) - 1, 0);
        const std::int64_t n = FindRemedyByPair(records, pair.name, pair.indication);
        if (n > 0) {
            loaded.number = n;
            loaded.texts = TextsOf(records[static_cast<std::size_t>(n)]);
        }
        return loaded;
    }
    const RepertoryTable records = RepertoryTable::Read(kRepertory);
    loaded.count = std::max<std::int64_t>(static_cast<std::int64_t>(records.size()) - 1, 0);
    const std::int64_t n = FindTherapyByPair(records, pair.name, pair.indication);
    if (n > 0) {
        loaded.number = n;
        loaded.texts = TextsOf(records[static_cast<std::size_t>(n)]);
    }
    return loaded;
}

namespace {

// Rule 7 of FolderLock.h, with the folder lock held by the caller: record n must hold
// `loaded`, or already be `wanted` when a save gives it. Returns the number of records.
template <typename R>
std::int64_t CheckLoaded(EditorKind kind, std::int64_t n, const EntryPair& loaded, const R* wanted,
                         const char* operation) {
    const char* file = FileOf(kind);
    const std::int64_t records = RecordCount<R>(file);
    RefuseHeader(kind, n, records, operation);
    if (n >= records)
        throw RecordChangedError(file, n, loaded, kRecordPastEnd, operation);
    const R held = ReadRecordAt<R>(file, n);
    if (SamePair(RecordPair(held), loaded))
        return records;
    if (wanted && BytesOf(held) == BytesOf(*wanted))
        return records;
    throw RecordChangedError(file, n, loaded, NowHolding(RecordPair(held)), operation);
}

template <typename R>
void SaveChecked(EditorKind kind, std::int64_t n, const EntryPair& loaded, const R& record) {
    const FolderLock locked;
    CheckLoaded(kind, n, loaded, &record, "write");
    WriteRecordAt(FileOf(kind), n, record);
}

template <typename R>
std::int64_t DeleteChecked(EditorKind kind, std::int64_t n, const EntryPair& loaded) {
    const FolderLock locked;
    const std::int64_t records = CheckLoaded<R>(kind, n, loaded, nullptr, "delete");
    DeleteRecordAt<R>(FileOf(kind), n);
    return records - 2;
}

template <typename R> bool Holds(EditorKind kind, std::int64_t n, const EntryPair& pair) {
    const char* file = FileOf(kind);
    if (n < 1 || !FileExists(file) || n >= RecordCount<R>(file))
        return false;
    return SamePair(RecordPair(ReadRecordAt<R>(file, n)), pair);
}

} // namespace

bool EditorRecordHolds(EditorKind kind, std::int64_t n, const EntryPair& pair) {
    return kind == EditorKind::Remedies ? Holds<RemedyRecord>(kind, n, pair)
                                        : Holds<RepertoryRecord>(kind, n, pair);
}

void SaveEditorRecord(EditorKind kind, std::int64_t n, const EntryPair& loaded,
                      const FieldTexts& texts) {
    if (kind == EditorKind::Remedies)
        SaveChecked(kind, n, loaded, RemedyOf(texts));
    else
        SaveChecked(kind, n, loaded, TherapyOf(texts));
}

std::int64_t AppendEditorRecord(EditorKind kind, const FieldTexts& texts) {
    if (kind == EditorKind::Remedies)
        return Append(kRemedyDatabase, RemedyHeader(), RemedyOf(texts));
    return Append(kRepertory, RepertoryHeader(), TherapyOf(texts));
}

std::int64_t DeleteEditorRecord(EditorKind kind, std::int64_t n, const EntryPair& loaded) {
    return kind == EditorKind::Remedies ? DeleteChecked<RemedyRecord>(kind, n, loaded)
                                        : DeleteChecked<RepertoryRecord>(kind, n, loaded);
}

namespace {

// Records with the same bytes cannot be told apart, so the first one that matches the record
// loaded before the rewrite is that record after it. Both sides are compared as they decode:
// the rewrite writes records anew, without what an old writer left after a text's length.
template <typename R>
std::int64_t FindSameRecord(const RecordTable<R>& records, const std::string& bytes) {
    for (std::size_t n = 1; n < records.size(); ++n) {
        if (BytesOf(records[n]) == bytes)
            return static_cast<std::int64_t>(n);
    }
    return 0;
}

template <typename R>
std::int64_t FindByPair(const RecordTable<R>& records, const EntryPair& pair) {
    for (std::size_t n = 1; n < records.size(); ++n) {
        if (SamePair(RecordPair(records[n]), pair))
            return static_cast<std::int64_t>(n);
    }
    return 0;
}

// The loaded record is followed by its bytes when record `current` still holds its pair, and
// by its pair when another process moved it before the rewrite.
template <typename R, typename Rewrite>
OrderRewrite RewriteFollowing(const char* file, std::int64_t current, const EntryPair& loaded,
                              Rewrite rewrite) {
    const FolderLock locked;
    std::string held;
    {
        const RecordTable<R> before = RecordTable<R>::Read(file);
        if (current >= 1 && static_cast<std::size_t>(current) < before.size()) {
            const R record = before[static_cast<std::size_t>(current)];
            if (SamePair(RecordPair(record), loaded))
                held = BytesOf(record);
        }
    }
    OrderRewrite result;
    result.written = rewrite();
    if (current < 1)
        return result;
    const RecordTable<R> after = RecordTable<R>::Read(file);
    result.current = held.empty() ? FindByPair(after, loaded) : FindSameRecord(after, held);
    return result;
}

} // namespace

OrderRewrite RewriteEditorOrder(EditorKind kind, const std::vector<std::string>& entries,
                                std::int64_t current, const EntryPair& loaded) {
    if (kind == EditorKind::Remedies)
        return RewriteFollowing<RemedyRecord>(kRemedyDatabase, current, loaded,
                                              [&] { return RewriteRemediesInListOrder(entries); });
    return RewriteFollowing<RepertoryRecord>(kRepertory, current, loaded,
                                             [&] { return RewriteTherapiesInListOrder(entries); });
}

void RebuildEditorIndexes(EditorKind kind) {
    if (kind == EditorKind::Remedies)
        RemedyIndexRebuild();
    else
        RebuildRepertoryIndexes();
}

} // namespace exo
