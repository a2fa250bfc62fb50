#include "remedies/windows/UnSegnat.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "platform/TextFile.h"
#include "remedies/ChartLinks.h"
#include "remedies/KnowledgeFiles.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace exo {

TFoSegnat::TFoSegnat(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoSegnat"));
    setWindowTitle(QStringLiteral("SIGNATURAS ASTROLÓGICAS "));
    setFixedSize(1232, 560);

    choice_ = AddSignatureChoice(this, 8, 8,
                                 [](int sign) { return QStringFromCp1252(SearchSignKey(sign)); });
    AddLabel(this, "LabPianeta", QStringLiteral("Planeta buscado"), QRect(8, 348, 120, 18));
    EdPianeta = AddEdit(this, "EdPianeta", QRect(8, 366, 118, 24), true);
    AddLabel(this, "LabSegno", QStringLiteral("Signo buscado"), QRect(134, 348, 120, 18));
    EdSegno = AddEdit(this, "EdSegno", QRect(134, 366, 120, 24), true);
    EdPianeta->setText(QString::fromLatin1(kAnyKey));
    EdSegno->setText(QString::fromLatin1(kAnyKey));
    auto* search = AddButton(this, "BBRicerca", QStringLiteral("Iniciar Búsqueda Remedios"),
                             QRect(8, 400, 246, 30));
    AddHelpMemo(
        this, "MemoInfo", QRect(8, 438, 246, 114),
        QString::fromUtf8(
            "Clic en un remedio de la lista: sus signaturas en la tabla. O elija un planeta y un "
            "signo y pulse «Iniciar Búsqueda Remedios»: cada remedio cuya signatura los contiene, "
            "14 por página."));

    grid_ = new ResultGrid(this, 262, 8,
                           {{"EdP", QStringLiteral("Remedio"), 210},
                            {"EdD", QStringLiteral("Signat. Primaria"), 160},
                            {"EdE", QStringLiteral("Signat. Secundaria"), 170},
                            {"EdF", QStringLiteral("Signatura Zodiacal"), 200}},
                           false);
    const int row = grid_->bottom() + 10;
    AddLabel(this, "LabTot", QStringLiteral("Remedios encontrados"), QRect(262, row + 3, 140, 20));
    EdTot = AddEdit(this, "EdTot", QRect(404, row, 60, 24), true);
    EdTot->setText(QStringLiteral("0"));
    AddLabel(this, "LabPag", QStringLiteral("pág"), QRect(476, row + 3, 30, 20));
    EdPage = AddEdit(this, "EdPage", QRect(506, row, 64, 24), true);
    EdPage->setAutoFillBackground(true);
    SetBoxColour(EdPage, PageBoxColour::None);
    auto* previous =
        AddButton(this, "BBAnticipo", QStringLiteral("<< Anterior"), QRect(576, row, 110, 26));
    auto* next =
        AddButton(this, "BBseguito", QStringLiteral("Siguiente >>"), QRect(690, row, 110, 26));
    auto* clear = AddButton(this, "BBpulisci", QStringLiteral("Limpiar"), QRect(806, row, 90, 26));
    auto* back = AddButton(this, "BitBtnRitorna", QStringLiteral("Volver al Menú"),
                           QRect(862, 524, 130, 26));

    EditCerca = new SearchBox(this);
    EditCerca->setObjectName(QStringLiteral("EditCerca"));
    EditCerca->setGeometry(1000, 8, 224, 24);
    ListBox2 = AddList(this, QStringLiteral("ListBox2"), QRect(1000, 36, 224, 516));

    for (QRadioButton* button : choice_.planets)
        connect(button, &QRadioButton::clicked, this, &TFoSegnat::RBsolClick);
    for (QRadioButton* button : choice_.signs)
        connect(button, &QRadioButton::clicked, this, &TFoSegnat::RBsolClick);
    connect(ListBox2, &QListWidget::itemClicked, this, &TFoSegnat::ListBox2Click);
    connect(ListBox2, &QListWidget::itemActivated, this, &TFoSegnat::ListBox2Click);
    connect(search, &QPushButton::clicked, this, &TFoSegnat::BBRicercaClick);
    connect(next, &QPushButton::clicked, this, &TFoSegnat::BBseguitoClick);
    connect(previous, &QPushButton::clicked, this, &TFoSegnat::BBAnticipoClick);
    connect(clear, &QPushButton::clicked, this, &TFoSegnat::BBpulisciClick);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    connect(EditCerca, &SearchBox::keyTyped, this, &TFoSegnat::EditCercaKey);
    connect(EditCerca, &SearchBox::backspaceTyped, this, &TFoSegnat::EditCercaBackspace);
    connect(EditCerca, &SearchBox::clicked, this, [this] {
        searchText_.clear();
        EditCerca->clear();
    });
    connect(EditCerca, &SearchBox::enterTyped, this,
            [this] { ListBox2Click(ListBox2->currentItem()); });
    connect(EditCerca, &SearchBox::downTyped, this, [this] { ListBox2->setFocus(); });
}

SignatureKeys TFoSegnat::keys() const {
    return {Cp1252FromQString(EdPianeta->text()), Cp1252FromQString(EdSegno->text())};
}

void TFoSegnat::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFoSegnat::FormActivate() {
    marks_.fill(false);
    RunChecked([this] {
        WaitCursor wait;
        remedies_ = WriteRemedyNumbers();
        FillList(ListBox2, remedies_.names);
    });
    if (ListBox2->count() > 0)
        ListBox2->setCurrentRow(0);
    EditCerca->setFocus();
}

void TFoSegnat::RBsolClick() {
    EdPianeta->setText(QStringFromCp1252(choice_.planetKey()));
    const int sign = choice_.sign();
    EdSegno->setText(sign == 0 ? QString::fromLatin1(kAnyKey)
                               : QStringFromCp1252(SearchSignKey(sign)));
}

void TFoSegnat::clearGrid() {
    grid_->clear();
    marks_.fill(false);
}

void TFoSegnat::ListBox2Click(QListWidgetItem* item) {
    if (!item)
        return;
    if (searchShown_) {
        clearGrid();
        EdPage->clear();
        SetBoxColour(EdPage, PageBoxColour::None);
        EdTot->clear();
        searchShown_ = false;
        page_ = pages_ = 0;
    }
    const int index = ListBox2->row(item);
    if (index < 0 || static_cast<std::size_t>(index) >= remedies_.numbers.size())
        return;
    RunChecked([&] {
        const RemedyTable records = RemedyTable::Read(kRemedyDatabase);
        const std::int64_t n = remedies_.numbers[static_cast<std::size_t>(index)];
        if (n < 0 || n >= static_cast<std::int64_t>(records.size()))
            return;
        const RowPlacement placed = TakeFreeRow(marks_);
        if (placed.gridCleared)
            grid_->clear();
        const SignatureRow row = SignatureRowOf(records, static_cast<std::size_t>(n));
        grid_->fill(placed.row, {row.begin(), row.end()});
    });
}

void TFoSegnat::BBRicercaClick() {
    clearGrid();
    searchShown_ = true;
    const SignatureKeys wanted = keys();
    RunChecked([&] {
        WaitCursor wait;
        const RemedyTable records = RemedyTable::Read(kRemedyDatabase);
        const RemedyNameList list = ReadRemedyNumbers(remedies_.names);
        const std::vector<std::int64_t> hits = SignatureSearch(records, list, wanted);
        WriteSignatureHits(SignatureHitLines(records, hits));
        EdTot->setText(QString::number(hits.size()));
        SetBoxColour(EdPage, hits.size() > static_cast<std::size_t>(kResultRows)
                                 ? PageBoxColour::Red
                                 : PageBoxColour::None);
        pages_ = PageCount(hits.size());
        page_ = 1;
        showHitPage();
        // The nodes have no plants in any source followed: said in words, not an empty grid.
        if (hits.empty() && IsLunarNodeKey(wanted.planet))
            grid_->fill(0, {Cp1252FromUtf8(kNoNodeSourceText)});
    });
}

void TFoSegnat::showHitPage() {
    EdPage->setText(QString::fromStdString(PageBoxText(page_, pages_)));
    const std::array<SignatureRow, kResultRows> rows =
        SignatureHitPage(ReadTextLines(kSignatureHits), page_);
    clearGrid();
    for (const SignatureRow& row : rows) {
        const RowPlacement placed = TakeFreeRow(marks_);
        grid_->fill(placed.row, {row.begin(), row.end()});
    }
}

void TFoSegnat::BBseguitoClick() {
    if (page_ >= pages_)
        return;
    ++page_;
    SetBoxColour(EdPage, PageBoxColour::None);
    RunChecked([this] { showHitPage(); });
}

void TFoSegnat::BBAnticipoClick() {
    if (page_ <= 1)
        return;
    --page_;
    RunChecked([this] { showHitPage(); });
}

void TFoSegnat::BBpulisciClick() {
    clearGrid();
}

void TFoSegnat::seek() {
    const std::optional<std::size_t> at = PrefixSeek(remedies_.names, searchText_);
    if (!at || static_cast<int>(*at) >= ListBox2->count())
        return;
    ListBox2->setCurrentRow(static_cast<int>(*at));
    ListBox2->scrollToItem(ListBox2->currentItem(), QAbstractItemView::PositionAtTop);
}

void TFoSegnat::EditCercaKey(const QString& key) {
    searchText_ = WithTypedKey(searchText_, Cp1252FromQString(key), TypedCase::Capitals);
    EditCerca->setText(QStringFromCp1252(searchText_));
    seek();
}

void TFoSegnat::EditCercaBackspace() {
    searchText_ = WithoutLastKey(searchText_);
    EditCerca->setText(QStringFromCp1252(searchText_));
    seek();
}

} // namespace exo
