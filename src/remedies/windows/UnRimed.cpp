#include "remedies/windows/UnRimed.h"

#include "platform/Cp1252.h"
#include "platform/PlacedWidgets.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace exo {

namespace {

const char* const kHelp =
    "Elija un remedio en la lista de la derecha (o escriba sus primeras letras en el cuadro de "
    "búsqueda y pulse Intro). La tabla muestra cada indicación del remedio con sus signaturas "
    "planetarias y zodiacales; si hay más de 14, el cuadro «pág» se vuelve rojo y los botones "
    "de página muestran las demás.\n\n"
    "Cada botón numerado de una fila muestra en turno la posología, la síntesis psíquica, las "
    "notas y las notas adicionales del remedio de esa fila.\n\n"
    "Doble clic en un cuadro de planetas o signos: lista de las palabras (§ = signatura "
    "primaria). Doble clic en las advertencias: advertencias ampliadas.\n\n"
    "Doble clic aquí para cerrar esta ayuda.";

} // namespace

TFoRimed::TFoRimed(QWidget* parent)
    : RemedyBrowser(parent, {QStringLiteral("FoRimed"),
                             QStringLiteral("Remedios y síntomas relacionados"),
                             "EdCerca",
                             "EdRime",
                             QStringLiteral("Remedio"),
                             380,
                             {{"EdP", QStringLiteral("Remedios"), 220},
                              {"EdA", QStringLiteral("Planetas "), 170},
                              {"EdS", QStringLiteral("Signos "), 170},
                              {"EdD", QStringLiteral("Síntomas"), 290}},
                             SeekVariant::LastTop,
                             TypedCase::Capitals,
                             false,
                             true,
                             kRemedyNoteStates,
                             QString::fromUtf8(kHelp)}) {
    LabSpeci = AddLabel(this, "LabSpeci", QString(), QRect(490, 10, 412, 20));
    AddLabel(this, "LabAvve", QStringLiteral("Advertencias"), QRect(8, 40, 90, 20));
    EdAvve = AddEdit(this, "EdAvve", QRect(100, 38, 802, 24), true);
    EdAvve->installEventFilter(this);
    MemoPare = new QPlainTextEdit(this);
    MemoPare->setObjectName(QStringLiteral("MemoPare"));
    MemoPare->setReadOnly(true);
    MemoPare->setGeometry(560, 500, 340, 64);
    MemoPare->setPlainText(QStringFromCp1252(SpecificUseNote()));
    MemoPare->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffff80; }"));
    MemoPare->viewport()->installEventFilter(this);
    MemoPare->hide();
    MemoAvveLarge = new QPlainTextEdit(this);
    MemoAvveLarge->setObjectName(QStringLiteral("MemoAvveLarge"));
    MemoAvveLarge->setReadOnly(true);
    MemoAvveLarge->setGeometry(100, 38, 802, 180);
    MemoAvveLarge->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffe0e0; }"));
    MemoAvveLarge->viewport()->installEventFilter(this);
    MemoAvveLarge->hide();
}

std::vector<std::string> TFoRimed::ListEntries() {
    return ReadTextLines(kRemedyBrowserList);
}

std::vector<std::int64_t> TFoRimed::FindHits(const std::string& entry) {
    MemoPare->setVisible(MarksSpecificUse(entry));
    if (MemoPare->isVisible())
        MemoPare->raise();
    const RemedyTable records = RemedyTable::Read(kRemedyDatabase);
    const RemedyHits hits = RemedyRecordsOf(records, entry);
    for (const std::int64_t hit : hits.records) {
        const auto n = static_cast<std::size_t>(hit);
        const std::string name(records.text<&RemedyRecord::Name>(n));
        setHeader(name);
        LabSpeci->setText(QStringFromCp1252(ProductTypeName(name)));
        EdAvve->setText(QStringFromCp1252(WarningsText(records, n)));
        EdAvve->setCursorPosition(0);
        showNote(SynthesisOf(records, n));
    }
    return hits.records;
}

std::vector<std::vector<std::string>> TFoRimed::RowTexts(const std::vector<std::int64_t>& records) {
    const RemedyTable table = RemedyTable::Read(kRemedyDatabase);
    std::vector<std::vector<std::string>> rows;
    for (const std::int64_t record : records) {
        const auto n = static_cast<std::size_t>(record);
        rows.push_back({std::string(table.text<&RemedyRecord::Name>(n)), PlanetsText(table, n),
                        std::string(table.text<&RemedyRecord::SignZodiac>(n)),
                        IndicationOf(table, n)});
    }
    return rows;
}

BrowserNote TFoRimed::NoteOf(std::int64_t record, int state) {
    const RemedyTable table = RemedyTable::Read(kRemedyDatabase);
    return RowNote(table, static_cast<std::size_t>(record), NoteCycle::Remedies, state);
}

void TFoRimed::clearExtras() {
    EdAvve->clear();
    LabSpeci->clear();
}

void TFoRimed::hidePopups() {
    MemoAvveLarge->hide();
    MemoPare->hide();
}

bool TFoRimed::eventFilter(QObject* watched, QEvent* event) {
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (watched == EdAvve && doubleClick) {
        MemoAvveLarge->setPlainText(EdAvve->text());
        MemoAvveLarge->show();
        MemoAvveLarge->raise();
        return true;
    }
    if (watched == MemoAvveLarge->viewport() && event->type() == QEvent::MouseButtonPress) {
        MemoAvveLarge->hide();
        return true;
    }
    if (watched == MemoPare->viewport() && doubleClick) {
        MemoPare->hide();
        MemoInfo->hide();
        return true;
    }
    return RemedyBrowser::eventFilter(watched, event);
}

} // namespace exo
