#include "remedies/windows/UnSintom3.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedStringList.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/PlantClassification.h"
#include "remedies/windows/BrowserBase.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace exo {

namespace {

constexpr int kWindowWidth = 1180;
constexpr int kWindowHeight = 680;
constexpr int kRight = 280;
constexpr int kRightWidth = kWindowWidth - kRight - 8;
constexpr int kListsTop = 150;
constexpr int kListsHeight = 452;
constexpr const char* kPageSuffixes[kPlantPages] = {"", "Bis", "Ter", "Qua"};

QToolButton* AddArrow(QWidget* parent, const char* name, Qt::ArrowType arrow,
                      const QRect& geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TFoSintom3::TFoSintom3(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoSintom3"));
    setWindowTitle(QStringLiteral("PIANTE E SINTOMI"));
    setFixedSize(kWindowWidth, kWindowHeight);

    AddLabel(this, "LabElenco", QStringLiteral("PIANTA"), QRect(8, 8, 260, 18));
    ListBox1 = AddList(this, QStringLiteral("ListBox1"), QRect(8, 28, 260, 566));
    Button1 = AddButton(this, "Button1", QStringLiteral("Crea Elenchi"), QRect(8, 604, 180, 30));
    LabEsito = AddLabel(this, "LabEsito", QString(), QRect(8, 644, 990, 22));

    const struct {
        const char* label;
        const char* caption;
        const char* box;
        QRect geometry;
        QLineEdit** edit;
    } boxes[] = {
        {"LabPianta", "Pianta", "EdPianta", QRect(kRight, 28, 260, 24), &EdPianta},
        {"LabSegPri", "Segnatura Primaria", "EdSegPri", QRect(kRight + 272, 28, 180, 24),
         &EdSegPri},
        {"LabSegSec", "Segnatura Secondaria", "EdSegSec", QRect(kRight + 464, 28, 200, 24),
         &EdSegSec},
        {"LabSegZod", "Segnatura Zodiacale", "EdSegZod",
         QRect(kRight + 676, 28, kRightWidth - 676, 24), &EdSegZod},
        {"LabSintesi", "Sintesi Psichica", "EdSintesi", QRect(kRight, 78, kRightWidth, 24),
         &EdSintesi},
    };
    for (const auto& b : boxes) {
        AddLabel(this, b.label, QString::fromLatin1(b.caption),
                 QRect(b.geometry.x(), b.geometry.y() - 20, 300, 18));
        *b.edit = AddEdit(this, b.box, b.geometry, true);
    }

    // The plant's serious hazard, in red under its synthesis, and the notice of the sample.
    LabAttenzione = AddLabel(this, "LabAttenzione", QString(), QRect(kRight, 106, kRightWidth, 18));
    LabAttenzione->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabAttenzione->setToolTip(QStringLiteral("Advertencia de la planta: un riesgo serio"));

    const int symptomWidth = 540;
    AddLabel(this, "LabSintomi", QStringLiteral("SINTOMO / DISTURBO"),
             QRect(kRight, kListsTop - 20, symptomWidth, 18));
    AddLabel(this, "LabAutori", QStringLiteral("Autore"),
             QRect(kRight + symptomWidth + 4, kListsTop - 20, 300, 18));
    for (int page = 0; page < kPlantPages; ++page) {
        const QString suffix = QString::fromLatin1(kPageSuffixes[page]);
        QListWidget* symptoms = AddList(this, QStringLiteral("ListBoxSintomi") + suffix,
                                        QRect(kRight, kListsTop, symptomWidth, kListsHeight));
        QListWidget* authors = AddList(this, QStringLiteral("ListBoxAutori") + suffix,
                                       QRect(kRight + symptomWidth + 4, kListsTop,
                                             kRightWidth - symptomWidth - 4, kListsHeight));
        LinkListRows({symptoms, authors});
        symptomLists_[static_cast<std::size_t>(page)] = symptoms;
        authorLists_[static_cast<std::size_t>(page)] = authors;
    }

    const int paging = kListsTop + kListsHeight + 8;
    SpinButton1 = new QWidget(this);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    SpinButton1->setGeometry(kRight, paging, 22, 30);
    SpinButton1Up = AddArrow(SpinButton1, "SpinButton1Up", Qt::UpArrow, QRect(0, 0, 22, 15));
    SpinButton1Down = AddArrow(SpinButton1, "SpinButton1Down", Qt::DownArrow, QRect(0, 15, 22, 15));
    LabPagine = AddLabel(this, "LabPagine", QString(), QRect(kRight + 30, paging + 6, 160, 20));
    LabCampione = AddLabel(this, "LabCampione", QString::fromUtf8(kStudySampleNoticeIt),
                           QRect(kRight + 200, paging + 6, 520, 20));
    LabCampione->setToolTip(
        QStringLiteral("Muestra de estudio del programa: no es consejo médico."));
    BitBtnRitorna = AddButton(this, "BitBtnRitorna", QStringLiteral("&Ritorna al Menu"),
                              QRect(kWindowWidth - 168, 604, 160, 30));

    connect(ListBox1, &QListWidget::itemClicked, this, &TFoSintom3::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &TFoSintom3::ListBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TFoSintom3::Button1Click);
    connect(SpinButton1Down, &QToolButton::clicked, this, &TFoSintom3::SpinButton1DownClick);
    connect(SpinButton1Up, &QToolButton::clicked, this, &TFoSintom3::SpinButton1UpClick);
    connect(BitBtnRitorna, &QPushButton::clicked, this, &QDialog::accept);
    showPage();
}

void TFoSintom3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFoSintom3::FormActivate() {
    fillPlants();
    page_ = 1;
    showPage();
}

void TFoSintom3::fillPlants() {
    std::vector<std::string> plants;
    // A knowledge base without the classification shows an empty list.
    if (FileExists(kPlantList))
        RunChecked([&] { plants = InListOrder(ReadPlantList(kPlantList)); });
    FillList(ListBox1, plants);
}

void TFoSintom3::Button1Click() {
    LabEsito->clear();
    RunChecked([this] {
        WaitCursor wait;
        const PlantLists lists = BuildPlantLists();
        // The list goes back to every plant, whatever list was written last.
        fillPlants();
        LabEsito->setText(QStringFromCp1252(ListsReport(lists)));
    });
}

void TFoSintom3::ListBox1Click(QListWidgetItem* item) {
    if (!item)
        return;
    const std::string entry = EntryText(item);
    page_ = pages_ = 1;
    for (std::size_t page = 0; page < kPlantPages; ++page) {
        symptomLists_[page]->clear();
        authorLists_[page]->clear();
    }
    for (QLineEdit* box : {EdPianta, EdSegPri, EdSegSec, EdSegZod, EdSintesi})
        box->clear();
    LabAttenzione->clear();
    ShowFieldText(EdPianta, Stripped(entry));
    RunChecked([&] {
        WaitCursor wait;
        const PlantTable records = PlantTable::Read(kPlantDatabase);
        const PlantLookup found = LookUpPlant(records, entry);
        for (std::size_t page = 0; page < kPlantPages; ++page) {
            FillList(symptomLists_[page], found.pages[page].symptoms);
            FillList(authorLists_[page], found.pages[page].authors);
        }
        pages_ = found.pageCount;
        if (found.shown) {
            using P = PlantSymptomRecord;
            ShowFieldText(EdSegPri, records.text<&P::PrimarySig>(*found.shown));
            ShowFieldText(EdSegSec, records.text<&P::SecondarySig>(*found.shown));
            ShowFieldText(EdSegZod, records.text<&P::ZodiacSig>(*found.shown));
            ShowFieldText(EdSintesi, records.text<&P::Synthesis>(*found.shown));
            LabAttenzione->setText(QStringFromCp1252(PlantWarning(entry)));
        }
    });
    showPage();
}

void TFoSintom3::showPage() {
    for (int page = 1; page <= kPlantPages; ++page) {
        const bool shown = page == page_;
        symptomLists_[static_cast<std::size_t>(page - 1)]->setVisible(shown);
        authorLists_[static_cast<std::size_t>(page - 1)]->setVisible(shown);
    }
    LabPagine->setText(QString::fromLatin1(PlantPageLabel(page_, pages_).c_str()));
    SpinButton1->setVisible(pages_ >= 2);
    LabPagine->setVisible(pages_ >= 2);
}

void TFoSintom3::SpinButton1DownClick() {
    if (page_ < pages_)
        ++page_;
    showPage();
}

void TFoSintom3::SpinButton1UpClick() {
    if (page_ > 1)
        --page_;
    showPage();
}

} // namespace exo
