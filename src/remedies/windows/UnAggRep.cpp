#include "remedies/windows/UnAggRep.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "platform/ProgramPaths.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/RemedyIndex.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace exo {

namespace {

constexpr std::size_t kNotesField = 3;

EditorBase::Layout AggRepLayout() {
    EditorBase::Layout layout{
        EditorKind::Repertory,
        QStringLiteral("FoAggRep"),
        QStringLiteral("REPERTORIO  DE LAS TERAPIAS"),
        "EditCerca",
        "RBpato",
        QStringLiteral("Elimina dal Repertorio"),
        QStringLiteral("Cambiamento nel Nome del Rimedio"),
        QStringLiteral("Cambiamento nell nome della Patologia"),
        ListOrder::ByIndication,
        {},
        QRect(140, 20, 120, 24),
    };
    // Each field at the top its length warning stands at.
    layout.fields = {
        {QRect(140, 83, 500, 24), QStringLiteral("Patología")},
        {QRect(140, 136, 500, 24), QStringLiteral("Remedio")},
        {QRect(140, 192, 500, 24), QStringLiteral("Posología")},
        {QRect(140, 253, 500, 150), QStringLiteral("Notas")},
    };
    return layout;
}

} // namespace

TFoAggRep::TFoAggRep(QWidget* parent) : EditorBase(parent, AggRepLayout()) {
    MemoNote = static_cast<QPlainTextEdit*>(fieldControl(kNotesField));
    MemoNote->viewport()->installEventFilter(this);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelPrimario"));
    panel->setGeometry(8, 412, 840, 100);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    AddLabel(panel, "LabPrim1", QStringLiteral("Información desde"), QRect(8, 8, 124, 18));
    AddLabel(panel, "LabPrim2", QStringLiteral("el Menú Principal"), QRect(8, 28, 124, 18));
    MemoPrim = new QPlainTextEdit(panel);
    MemoPrim->setObjectName(QStringLiteral("MemoPrim"));
    MemoPrim->setGeometry(132, 6, 500, 88);
    MemoPrim->setReadOnly(true);
    MemoPrim->setToolTip(QStringLiteral("Doble clic: copiar en las Notas"));
    MemoPrim->viewport()->installEventFilter(this);
    BBaltro = AddButton(panel, "BBaltro", QStringLiteral("Advertencias"), QRect(640, 6, 190, 20));
    BBsegna = AddButton(panel, "BBsegna", QStringLiteral("Signaturas Astrológicas"),
                        QRect(640, 28, 190, 20));
    BBsinte =
        AddButton(panel, "BBsinte", QStringLiteral("Síntesis Psíquica"), QRect(640, 50, 190, 20));
    BBnote = AddButton(panel, "BBnote", QStringLiteral("Notas"), QRect(640, 72, 190, 20));
    BBCrea = AddButton(this, "BBCrea", QStringLiteral("Crea"), QRect(270, 19, 80, 26));
    BBCrea->hide();

    connect(BBaltro, &QPushButton::clicked, this, &TFoAggRep::BBaltroClick);
    connect(BBsegna, &QPushButton::clicked, this, &TFoAggRep::BBsegnaClick);
    connect(BBsinte, &QPushButton::clicked, this, &TFoAggRep::BBsinteClick);
    connect(BBnote, &QPushButton::clicked, this, &TFoAggRep::BBnoteClick);
    connect(BBCrea, &QPushButton::clicked, this, &TFoAggRep::BBCreaClick);
}

void TFoAggRep::clearExtras() {
    MemoPrim->clear();
    hideLengthWarning();
    remedy_ = {};
}

void TFoAggRep::beforeLoad() {
    MemoPrim->clear();
    setFieldText(kNotesField, {});
}

// The therapy's remedy in the remedy database, in any letter case.
void TFoAggRep::afterLoad(const std::string& name) {
    remedy_ = {};
    RunChecked([&] {
        if (FileExists(kRemedyDatabase))
            remedy_ = LookUpRemedy(RemedyTable::Read(kRemedyDatabase), name);
    });
    const bool found = remedy_.record > 0;
    for (QPushButton* button : {BBaltro, BBsegna, BBsinte})
        button->setEnabled(found);
    SetColour(MemoPrim, QPalette::Text, found ? kFormBlack : kFormRed);
    if (!found)
        showPrimary(RemedyNotFoundLine(name));
}

void TFoAggRep::fieldKeyTyped(std::size_t field) {
    if (field == kNotesField)
        markDescriptionsChanged();
}

void TFoAggRep::rebuildIndexes() {
    runRebuild();
    clearForm();
    showOrder(ListOrder::ByIndication);
}

void TFoAggRep::showPrimary(const std::string& text) {
    MemoPrim->setPlainText(QStringFromCp1252(ShownLineBreaks(text)));
}

void TFoAggRep::showInformation(std::string (*text)(const RemedyTable&, std::int64_t)) {
    RunChecked([&] {
        const RemedyTable remedies =
            FileExists(kRemedyDatabase) ? RemedyTable::Read(kRemedyDatabase) : RemedyTable();
        showPrimary(text(remedies, remedy_.record));
    });
}

void TFoAggRep::BBaltroClick() {
    if (remedy_.record > 0)
        showPrimary(remedy_.warnings);
}

void TFoAggRep::BBsegnaClick() {
    showInformation(SignaturesInformation);
}

void TFoAggRep::BBsinteClick() {
    showInformation(SynthesisInformation);
}

void TFoAggRep::BBnoteClick() {
    showInformation(NotesInformation);
}

// The hidden import of Repertorio.txt: the repertory and its pathologies rewritten as one change.
void TFoAggRep::BBCreaClick() {
    if (!RunChecked([] { ImportRepertory(); }))
        return;
    markWritten();
    clearForm();
    fillList();
}

void TFoAggRep::MemoPrimDblClick() {
    MemoNote->setPlainText(MemoPrim->toPlainText());
}

void TFoAggRep::MemoNoteDblClick() {
    MemoNote->clear();
}

bool TFoAggRep::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == MemoPrim->viewport()) {
            MemoPrimDblClick();
            return true;
        }
        if (watched == MemoNote->viewport()) {
            MemoNoteDblClick();
            return true;
        }
    }
    return EditorBase::eventFilter(watched, event);
}

} // namespace exo
