#include "remedies/windows/UnSintom2.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedStringList.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/windows/BrowserBase.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace exo {

namespace {

constexpr int kWindowWidth = 1180;
constexpr int kWindowHeight = 640;
constexpr int kRight = 400;
constexpr int kRightWidth = kWindowWidth - kRight - 8;

} // namespace

TFoSintom2::TFoSintom2(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoSintom2"));
    setWindowTitle(QStringLiteral("SINTOMI E PIANTE"));
    setFixedSize(kWindowWidth, kWindowHeight);

    AddLabel(this, "LabCerca", QStringLiteral("SINTOMO / DISTURBO"), QRect(8, 8, 380, 18));
    EditCerca = new SearchBox(this);
    EditCerca->setObjectName(QStringLiteral("EditCerca"));
    EditCerca->setGeometry(8, 28, 380, 24);
    ListBox1 = AddList(this, "ListBox1", QRect(8, 56, 380, 500));
    Button1 = AddButton(this, "Button1", QStringLiteral("Crea Database"), QRect(8, 564, 180, 30));
    LabEsito = AddLabel(this, "LabEsito", QString(), QRect(8, 604, 990, 22));

    AddLabel(this, "LabSintomo", QStringLiteral("Sintomo"), QRect(kRight, 8, 300, 18));
    EdSintomo = AddEdit(this, "EdSintomo", QRect(kRight, 28, kRightWidth, 24), true);
    AddLabel(this, "LabPiante", QStringLiteral("PIANTA"), QRect(kRight, 64, 260, 18));
    ListBoxPiante = AddList(this, "ListBoxPiante", QRect(kRight, 84, 260, 264));
    AddLabel(this, "LabNum", QStringLiteral("N."), QRect(kRight + 264, 64, 60, 18));
    ListBoxNum = AddList(this, "ListBoxNum", QRect(kRight + 264, 84, 64, 264));
    AddLabel(this, "LabSintesiPsi", QStringLiteral("Sintesi Psichica"),
             QRect(kRight + 332, 64, 300, 18));
    ListBoxSintesi =
        AddList(this, "ListBoxSintesi", QRect(kRight + 332, 84, kRightWidth - 332, 264));
    LinkListRows({ListBoxPiante, ListBoxNum, ListBoxSintesi});
    // The authors of a symptom whose records name no plant, where its plants would stand.
    EdAlternativa = AddEdit(this, "EdAlternativa", QRect(kRight, 84, kRightWidth, 24), true);
    EdAlternativa->setToolTip(QStringLiteral("Autori"));
    SetEditColours(EdAlternativa, QColor(0xFF, 0xFF, 0xE1), kFormBlack);
    EdAlternativa->hide();

    const int half = (kRightWidth - 12) / 2;
    const struct {
        const char* label;
        const char* caption;
        const char* box;
        QRect geometry;
        QLineEdit** edit;
    } boxes[] = {
        {"LabPianta", "Pianta", "EdPianta", QRect(kRight, 378, half, 24), &EdPianta},
        {"LabSegPri", "Segnatura Primaria", "EdSegPri", QRect(kRight + half + 12, 378, half, 24),
         &EdSegPri},
        {"LabSegSec", "Segnatura Secondaria", "EdSegSec", QRect(kRight, 428, half, 24), &EdSegSec},
        {"LabSegZod", "Segnatura Zodiacale", "EdSegZod", QRect(kRight + half + 12, 428, half, 24),
         &EdSegZod},
        {"LabAutori", "Autori", "EdAutori", QRect(kRight, 478, kRightWidth, 24), &EdAutori},
    };
    for (const auto& b : boxes) {
        AddLabel(this, b.label, QString::fromLatin1(b.caption),
                 QRect(b.geometry.x(), b.geometry.y() - 20, 300, 18));
        *b.edit = AddEdit(this, b.box, b.geometry, true);
    }
    BitBtnRitorna = AddButton(this, "BitBtnRitorna", QStringLiteral("&Ritorna al Menu"),
                              QRect(kWindowWidth - 168, 564, 160, 30));

    connect(ListBox1, &QListWidget::itemClicked, this, &TFoSintom2::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &TFoSintom2::ListBox1Click);
    connect(ListBoxPiante, &QListWidget::itemClicked, this, &TFoSintom2::ListBoxPianteClick);
    connect(ListBoxPiante, &QListWidget::itemActivated, this, &TFoSintom2::ListBoxPianteClick);
    connect(Button1, &QPushButton::clicked, this, &TFoSintom2::Button1Click);
    connect(BitBtnRitorna, &QPushButton::clicked, this, &QDialog::accept);
    connect(EditCerca, &SearchBox::keyTyped, this, &TFoSintom2::EditCercaKey);
    connect(EditCerca, &SearchBox::backspaceTyped, this, &TFoSintom2::EditCercaBackspace);
    connect(EditCerca, &SearchBox::clicked, this, &TFoSintom2::EditCercaClick);
    // Enter chooses the entry the typed text has reached; the text itself stays as typed.
    connect(EditCerca, &SearchBox::enterTyped, this,
            [this] { ListBox1Click(ListBox1->currentItem()); });
    connect(EditCerca, &SearchBox::downTyped, this, [this] { ListBox1->setFocus(); });
}

void TFoSintom2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFoSintom2::FormActivate() {
    fillSymptoms();
    EditCerca->setFocus();
}

void TFoSintom2::fillSymptoms() {
    entries_.clear();
    ListBox1->clear();
    // A knowledge base without the classification shows an empty list.
    if (FileExists(kPlantSymptomList))
        RunChecked([this] { entries_ = InListOrder(ReadSymptomList()); });
    FillList(ListBox1, entries_);
}

void TFoSintom2::Button1Click() {
    LabEsito->clear();
    clearLookup();
    RunChecked([this] {
        WaitCursor wait;
        const std::int64_t records = ImportPlantDatabase();
        fillSymptoms();
        LabEsito->setText(QStringFromCp1252(ImportReport(records, entries_.size())));
    });
}

void TFoSintom2::clearLookup() {
    ListBoxPiante->clear();
    ListBoxNum->clear();
    ListBoxSintesi->clear();
    records_.clear();
    for (QLineEdit* box : {EdSintomo, EdPianta, EdSegPri, EdSegSec, EdSegZod, EdAutori,
                           static_cast<QLineEdit*>(EdAlternativa)})
        box->clear();
    EdAlternativa->hide();
}

void TFoSintom2::ListBox1Click(QListWidgetItem* item) {
    if (!item)
        return;
    const std::string entry = EntryText(item);
    clearLookup();
    ShowFieldText(EdSintomo, Stripped(entry));
    RunChecked([&] {
        WaitCursor wait;
        const PlantTable records = PlantTable::Read(kPlantDatabase);
        const SymptomLookup found = LookUpSymptom(records, entry);
        for (const SymptomPlant& line : found.plants) {
            ListBoxPiante->addItem(QStringFromCp1252(line.plant));
            ListBoxSintesi->addItem(QStringFromCp1252(line.synthesis));
            ListBoxNum->addItem(QString::fromLatin1(line.number.c_str()));
            records_.push_back(line.record);
        }
        if (found.shown)
            showRecord(records, *found.shown);
        if (found.alternative) {
            ShowFieldText(EdAlternativa, *found.alternative);
            EdAlternativa->show();
            EdAlternativa->raise();
        }
    });
}

void TFoSintom2::showRecord(const PlantTable& records, std::size_t n) {
    using P = PlantSymptomRecord;
    ShowFieldText(EdPianta, records.text<&P::Plant>(n));
    ShowFieldText(EdSegPri, records.text<&P::PrimarySig>(n));
    ShowFieldText(EdSegSec, records.text<&P::SecondarySig>(n));
    ShowFieldText(EdSegZod, records.text<&P::ZodiacSig>(n));
    ShowFieldText(EdAutori, records.text<&P::Authors>(n));
}

void TFoSintom2::ListBoxPianteClick(QListWidgetItem* item) {
    const int row = item ? ListBoxPiante->row(item) : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= records_.size())
        return;
    const std::size_t n = records_[static_cast<std::size_t>(row)];
    RunChecked([&] {
        const PlantTable records = PlantTable::Read(kPlantDatabase);
        if (n < records.size())
            showRecord(records, n);
    });
}

void TFoSintom2::seek() {
    const std::optional<std::size_t> at = PrefixSeek(entries_, searchText_);
    if (!at || static_cast<int>(*at) >= ListBox1->count())
        return;
    ListBox1->setCurrentRow(static_cast<int>(*at));
    ListBox1->scrollToItem(ListBox1->currentItem(), QAbstractItemView::PositionAtTop);
}

void TFoSintom2::EditCercaKey(const QString& key) {
    searchText_ = WithTypedKey(searchText_, Cp1252FromQString(key), TypedCase::FirstCapital);
    EditCerca->setText(QStringFromCp1252(searchText_));
    seek();
}

void TFoSintom2::EditCercaBackspace() {
    searchText_ = WithoutLastKey(searchText_);
    EditCerca->setText(QStringFromCp1252(searchText_));
    seek();
}

void TFoSintom2::EditCercaClick() {
    searchText_.clear();
    EditCerca->clear();
}

} // namespace exo
