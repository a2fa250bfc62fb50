#include "remedies/windows/UnSintom1.h"

#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"

namespace exo {

namespace {

const char* const kHelp =
    "Elija un síntoma en la lista de la derecha (o escriba sus primeras letras en el cuadro de "
    "búsqueda y pulse Intro). La tabla muestra cada remedio indicado para ese síntoma con sus "
    "signaturas y la posología completa; si hay más de 14, el cuadro «pág» se vuelve rojo y "
    "los botones de página muestran los demás.\n\n"
    "Cada botón numerado de una fila muestra en turno las advertencias, la síntesis psíquica, "
    "las notas y las notas adicionales del remedio de esa fila.\n\n"
    "Doble clic en un cuadro de planetas o signos: lista de las palabras (§ = signatura "
    "primaria).\n\n"
    "Doble clic aquí para cerrar esta ayuda.";

} // namespace

TFoSintom1::TFoSintom1(QWidget* parent)
    : RemedyBrowser(parent, {QStringLiteral("FoSintom1"),
                             QStringLiteral("Síntomas y Remedios Relacionados"),
                             "EdCerca",
                             "EdDist",
                             QStringLiteral("Síntoma"),
                             802,
                             {{"EdP", QStringLiteral("Remedio"), 210},
                              {"EdA", QStringLiteral("Planetas"), 150},
                              {"EdS", QStringLiteral("Signos"), 150},
                              {"EdD", QStringLiteral("Posología"), 350}},
                             SeekVariant::LastTop,
                             TypedCase::FirstCapital,
                             false,
                             true,
                             kRemedyNoteStates,
                             QString::fromUtf8(kHelp)}) {}

std::vector<std::string> TFoSintom1::ListEntries() {
    return ReadTextLines(kSymptomIndex);
}

std::vector<std::int64_t> TFoSintom1::FindHits(const std::string& entry) {
    setHeader(entry);
    const RemedyTable records = RemedyTable::Read(kRemedyDatabase);
    const std::vector<std::int64_t> hits = RemediesForSymptom(records, entry);
    for (const std::int64_t hit : hits)
        setHeader(IndicationOf(records, static_cast<std::size_t>(hit)));
    return hits;
}

std::vector<std::vector<std::string>>
TFoSintom1::RowTexts(const std::vector<std::int64_t>& records) {
    const RemedyTable table = RemedyTable::Read(kRemedyDatabase);
    std::vector<std::vector<std::string>> rows;
    for (const std::int64_t record : records) {
        const auto n = static_cast<std::size_t>(record);
        rows.push_back({std::string(table.text<&RemedyRecord::Name>(n)), PlanetsText(table, n),
                        std::string(table.text<&RemedyRecord::SignZodiac>(n)),
                        PosologyOf(table, n)});
    }
    return rows;
}

BrowserNote TFoSintom1::NoteOf(std::int64_t record, int state) {
    const RemedyTable table = RemedyTable::Read(kRemedyDatabase);
    return RowNote(table, static_cast<std::size_t>(record), NoteCycle::Symptoms, state);
}

} // namespace exo
