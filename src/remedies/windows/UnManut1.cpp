#include "remedies/windows/UnManut1.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "platform/ProgramPaths.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/windows/BrowserBase.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace exo {

namespace {

constexpr int kWindowWidth = 1140;
constexpr int kWindowHeight = 600;
constexpr int kBoxesLeft = 600;
constexpr int kBoxesWidth = kWindowWidth - kBoxesLeft - 8;

} // namespace

TFoManut1::TFoManut1(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoManut1"));
    setWindowTitle(QStringLiteral("Manutenzione"));
    setFixedSize(kWindowWidth, kWindowHeight);

    LabTitolo = AddLabel(this, "LabTitolo", QStringLiteral("AGGIORNAMENTI / MODIFICHE DATABASE"),
                         QRect(8, 8, 580, 22));
    QFont title = LabTitolo->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 2);
    LabTitolo->setFont(title);
    AddLabel(this, "LabElenco", QStringLiteral("PIANTA               SINTOMO / DISTURBO"),
             QRect(8, 36, 580, 18))
        ->setFont(QFont(QStringLiteral("Courier New"), 9));
    ListBox1 = AddList(this, QStringLiteral("ListBox1"), QRect(8, 56, 580, kWindowHeight - 100));
    ListBox1->setFont(QFont(QStringLiteral("Courier New"), 9));
    LabOrdine = AddLabel(this, "LabOrdine", QString(), QRect(8, kWindowHeight - 38, 300, 22));

    const struct {
        const char* label;
        const char* caption;
        const char* box;
        QLineEdit** edit;
    } boxes[] = {
        {"LabSintomo", "Sintomo", "EdSintomo", &EdSintomo},
        {"LabPianta", "Pianta", "EdPianta", &EdPianta},
        {"LabSigla", "Sigla", "EdSigla", &EdSigla},
        {"LabSintesi", "Sintesi", "EdSintesi", &EdSintesi},
        {"LabSegPri", "Segnatura Primaria", "EdSegPri", &EdSegPri},
        {"LabSegSec", "Segnatura Secondaria", "EdSegSec", &EdSegSec},
        {"LabSegZod", "Segnatura Zodiacale", "EdSegZod", &EdSegZod},
        {"LabAutori", "Autori", "EdAutori", &EdAutori},
        {"LabNote", "Note", "EdNote", &EdNote},
    };
    int y = 36;
    for (const auto& b : boxes) {
        AddLabel(this, b.label, QString::fromLatin1(b.caption), QRect(kBoxesLeft, y, 300, 18));
        *b.edit = AddEdit(this, b.box, QRect(kBoxesLeft, y + 18, kBoxesWidth, 24), true);
        y += 50;
    }

    BitBtn1 = AddButton(this, "BitBtn1", QStringLiteral("Ordinamento"),
                        QRect(kBoxesLeft, kWindowHeight - 40, 160, 30));
    BitBtnRitorna = AddButton(this, "BitBtnRitorna", QStringLiteral("&Ritorna al Menu"),
                              QRect(kWindowWidth - 168, kWindowHeight - 40, 160, 30));

    connect(ListBox1, &QListWidget::itemClicked, this, &TFoManut1::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &TFoManut1::ListBox1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFoManut1::BitBtn1Click);
    connect(BitBtnRitorna, &QPushButton::clicked, this, &QDialog::accept);
}

void TFoManut1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFoManut1::FormActivate() {
    sorted_ = false;
    fillList();
}

void TFoManut1::BitBtn1Click() {
    sorted_ = !sorted_;
    fillList();
}

void TFoManut1::fillList() {
    list_ = {};
    ListBox1->clear();
    // A knowledge base without the classification shows an empty list.
    if (FileExists(kPlantDatabase)) {
        RunChecked([this] {
            WaitCursor wait;
            list_ = MaintenanceListOf(PlantTable::Read(kPlantDatabase), sorted_);
        });
    }
    FillList(ListBox1, list_.entries);
    LabOrdine->setText(QString::number(list_.entries.size()) +
                       (sorted_ ? QStringLiteral(" registros, en orden alfabético")
                                : QStringLiteral(" registros, en el orden del archivo")));
}

void TFoManut1::ListBox1Click(QListWidgetItem* item) {
    const int row = item ? ListBox1->row(item) : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= list_.records.size())
        return;
    const std::size_t n = list_.records[static_cast<std::size_t>(row)];
    RunChecked([&] {
        const PlantTable records = PlantTable::Read(kPlantDatabase);
        // A file made shorter since the list was filled leaves the boxes as they are.
        if (n >= records.size())
            return;
        const PlantSymptomRecord record = records[n];
        const auto show = [](QLineEdit* box, const auto& text) { ShowFieldText(box, text.str()); };
        show(EdSintomo, record.Symptom);
        show(EdPianta, record.Plant);
        show(EdSigla, record.Code);
        show(EdSintesi, record.Synthesis);
        show(EdSegPri, record.PrimarySig);
        show(EdSegSec, record.SecondarySig);
        show(EdSegZod, record.ZodiacSig);
        show(EdAutori, record.Authors);
        show(EdNote, record.Notes);
        shown_ = n;
    });
}

} // namespace exo
