#include "remedies/windows/UnTerapi.h"

#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/RemedySearches.h"

#include <QEvent>
#include <QPlainTextEdit>

namespace exo {

namespace {

const char* const kHelp =
    "Elija una patología en la lista de la derecha (o escriba sus primeras letras en el cuadro "
    "de búsqueda y pulse Intro). La tabla muestra cada remedio del repertorio para esa "
    "patología con su posología; si hay más de 14, el cuadro «pág» se vuelve rojo y los "
    "botones de página muestran los demás.\n\n"
    "Cada botón numerado de una fila muestra en turno las notas del repertorio sobre ese "
    "remedio para esa patología y las advertencias del remedio.\n\n"
    "Doble clic en una posología: posología ampliada (clic para cerrarla).";

} // namespace

TFoTerapi::TFoTerapi(QWidget* parent)
    : RemedyBrowser(parent, {QStringLiteral("FoTerapi"),
                             QStringLiteral("Terapias"),
                             "EditCerca",
                             "EdPato",
                             QStringLiteral("Patología"),
                             802,
                             {{"EdP", QStringLiteral("Remedios"), 300},
                              {"EdD", QStringLiteral("Posologías"), 560}},
                             SeekVariant::Base,
                             TypedCase::Capitals,
                             true,
                             false,
                             kTherapyNoteStates,
                             QString::fromUtf8(kHelp)}) {
    MemoZoom = new QPlainTextEdit(this);
    MemoZoom->setObjectName(QStringLiteral("MemoZoom"));
    MemoZoom->setReadOnly(true);
    MemoZoom->resize(560, 140);
    MemoZoom->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #e0ffe0; }"));
    MemoZoom->viewport()->installEventFilter(this);
    MemoZoom->hide();
}

std::vector<std::string> TFoTerapi::ListEntries() {
    std::vector<std::string> lines;
    if (!TryReadTextLines(kPathologyIndex, lines))
        lines.clear();
    return lines;
}

std::vector<std::int64_t> TFoTerapi::FindHits(const std::string& entry) {
    setHeader(entry);
    const RepertoryTable records = RepertoryTable::Read(kRepertory);
    const std::vector<std::int64_t> hits = TherapiesForPathology(records, entry);
    for (const std::int64_t hit : hits)
        setHeader(
            std::string(records.text<&RepertoryRecord::Pathology>(static_cast<std::size_t>(hit))));
    return hits;
}

std::vector<std::vector<std::string>>
TFoTerapi::RowTexts(const std::vector<std::int64_t>& records) {
    const RepertoryTable table = RepertoryTable::Read(kRepertory);
    std::vector<std::vector<std::string>> rows;
    for (const std::int64_t record : records) {
        const auto n = static_cast<std::size_t>(record);
        rows.push_back({std::string(table.text<&RepertoryRecord::Remedy>(n)),
                        std::string(table.text<&RepertoryRecord::Posology>(n))});
    }
    return rows;
}

BrowserNote TFoTerapi::NoteOf(std::int64_t record, int state) {
    const RepertoryTable therapies = RepertoryTable::Read(kRepertory);
    const RemedyTable remedies = RemedyTable::Read(kRemedyDatabase);
    const auto n = static_cast<std::size_t>(record);
    return TherapyRowNote(remedies, therapies, therapies.text<&RepertoryRecord::Remedy>(n),
                          therapies.text<&RepertoryRecord::Pathology>(n), state);
}

// A complaint merged with others is still found by its old names.
std::optional<std::string> TFoTerapi::otherNameOf(const std::string& typed) {
    return MergedPathologyStartingWith(typed);
}

void TFoTerapi::hidePopups() {
    MemoZoom->hide();
}

bool TFoTerapi::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && grid_->inColumn(box, "EdD") && event->type() == QEvent::MouseButtonDblClick) {
        MemoZoom->move(box->pos());
        MemoZoom->setPlainText(box->text());
        MemoZoom->show();
        MemoZoom->raise();
        return true;
    }
    if (watched == MemoZoom->viewport() && event->type() == QEvent::MouseButtonPress) {
        MemoZoom->hide();
        return true;
    }
    return RemedyBrowser::eventFilter(watched, event);
}

} // namespace exo
