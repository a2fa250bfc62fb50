#include "remedies/windows/CompoundSearch.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace exo {

namespace {

// The boxes' colours, given by the forms as blue-green-red numbers: silver 12632256 and
// 12247806 (red 254, green 226, blue 186) for a box the shown detail answers.
const QColor kBoxSilver(192, 192, 192);
const QColor kBoxHighlight(254, 226, 186);

constexpr int kBoxTop = 8;
constexpr int kBoxStep = 26;
constexpr int kRightColumn = 470;

} // namespace

CompoundSearchWindow::CompoundSearchWindow(QWidget* parent, const Design& design)
    : QDialog(parent, kFormWindowFlags), design_(design) {
    setObjectName(design_.objectName);
    setWindowTitle(design_.title);
    setFixedSize(1100, 700);

    for (std::size_t i = 0; i < kCriteriaBoxes; ++i) {
        const QString number = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const int y = kBoxTop + static_cast<int>(i) * kBoxStep;
        AddLabel(this, QStringLiteral("Lab") + number, number + QLatin1Char(')'),
                 QRect(8, y + 3, 28, 20));
        QLineEdit* box = AddEdit(this, QStringLiteral("Ed") + number, QRect(38, y, 390, 24));
        SetEditColours(box, kBoxSilver, kFormBlack);
        boxes_[i] = box;
        auto* clear = AddButton(this, QStringLiteral("BB") + number, QStringLiteral("X"),
                                QRect(432, y, 28, 24));
        clear->setFocusPolicy(Qt::NoFocus);
        connect(box, &QLineEdit::textChanged, this, &CompoundSearchWindow::Ed01Change);
        connect(clear, &QPushButton::clicked, this, [this, i] { BB01Click(i); });
    }
    const int underBoxes = kBoxTop + static_cast<int>(kCriteriaBoxes) * kBoxStep + 4;
    BBricerca = AddButton(this, "BBricerca", QStringLiteral("Avvia Ricerca"),
                          QRect(38, underBoxes, 200, 30));
    auto* clearAll = AddButton(this, "BBpuliTutto", QStringLiteral("Pulisci Tutto"),
                               QRect(244, underBoxes, 150, 30));

    EdCerca = new SearchBox(this);
    EdCerca->setObjectName(QStringLiteral("EdCerca"));
    EdCerca->setGeometry(kRightColumn, kBoxTop, 330, 24);
    auto* find = AddButton(this, "BBTrova", QStringLiteral("Trova"),
                           QRect(kRightColumn + 336, kBoxTop - 1, 80, 26));
    ListBox1 = AddList(this, QStringLiteral("ListBox1"),
                       QRect(kRightColumn, kBoxTop + 30, 416, underBoxes + 30 - kBoxTop - 30));
    // The ranking in ascending order, before it is shown the other way round.
    ListBox2 = AddList(this, QStringLiteral("ListBox2"), QRect(0, 0, 10, 10));
    ListBox2->hide();

    AddHelpMemo(this, "Memo2", QRect(kRightColumn + 424, kBoxTop, 198, underBoxes + 30 - kBoxTop),
                design_.instructions);

    const int lower = underBoxes + 40;
    AddLabel(this, "LabRisultati", QStringLiteral("Clic per sviluppare"), QRect(8, lower, 300, 18));
    ListBox3 =
        AddList(this, QStringLiteral("ListBox3"), QRect(8, lower + 20, 452, 692 - lower - 20));
    ListBox3->setToolTip(QStringLiteral("Clic per sviluppare"));
    Memo1 = AddMemo(this, "Memo1", QRect(kRightColumn, lower + 20, 416, 692 - lower - 20), true);
    auto* clearMemo = AddButton(this, "BBpuliMemo", QStringLiteral("Pulisci"),
                                QRect(kRightColumn + 424, lower + 20, 100, 28));
    auto* back = AddButton(this, "BitBtnRitorna", QStringLiteral("Volver al Menú"),
                           QRect(kRightColumn + 424, 662, 198, 30));

    connect(ListBox1, &QListWidget::itemClicked, this, &CompoundSearchWindow::ListBox1Click);
    connect(ListBox3, &QListWidget::itemClicked, this, &CompoundSearchWindow::ListBox3Click);
    connect(BBricerca, &QPushButton::clicked, this, &CompoundSearchWindow::BBricercaClick);
    connect(clearAll, &QPushButton::clicked, this, &CompoundSearchWindow::BBpuliTuttoClick);
    connect(clearMemo, &QPushButton::clicked, this, &CompoundSearchWindow::BBpuliMemoClick);
    connect(find, &QPushButton::clicked, this, &CompoundSearchWindow::BBTrovaClick);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in EdCerca does nothing: the search box keeps it from the dialog.
    connect(EdCerca, &SearchBox::keyTyped, this, &CompoundSearchWindow::EdCercaKey);
    connect(EdCerca, &SearchBox::backspaceTyped, this, &CompoundSearchWindow::EdCercaBackspace);
    connect(EdCerca, &SearchBox::clicked, this, &CompoundSearchWindow::EdCercaClick);
}

void CompoundSearchWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void CompoundSearchWindow::FormActivate() {
    filled_.fill(false);
    for (QLineEdit* box : boxes_)
        box->clear();
    searchText_.clear();
    EdCerca->clear();
    findPosition_ = 0;
    criteria_.clear();
    ListBox1->clear();
    Ed01Change();
    RunChecked([this] {
        WaitCursor wait;
        criteria_ = OpenCompoundSearch(design_.kind);
        FillList(ListBox1, criteria_);
    });
    EdCerca->setFocus();
}

CriteriaBoxes CompoundSearchWindow::boxTexts() const {
    CriteriaBoxes texts;
    for (std::size_t i = 0; i < kCriteriaBoxes; ++i)
        texts[i] = Cp1252FromQString(boxes_[i]->text());
    return texts;
}

void CompoundSearchWindow::resetBoxColours() {
    for (QLineEdit* box : boxes_)
        SetEditColours(box, kBoxSilver, kFormBlack);
}

void CompoundSearchWindow::Ed01Change() {
    const CriteriaBoxes texts = boxTexts();
    for (std::size_t i = 0; i < kCriteriaBoxes; ++i)
        filled_[i] = !texts[i].empty();
    BBricerca->setEnabled(AnyBoxFilled(texts));
    if (BBricerca->isEnabled())
        return;
    resetBoxColours();
    ListBox3->clear();
    Memo1->clear();
}

void CompoundSearchWindow::ListBox1Click(QListWidgetItem* item) {
    if (!item)
        return;
    Ed01Change();
    const std::optional<std::size_t> box = FirstEmptyBox(boxTexts());
    if (!box)
        return;
    boxes_[*box]->setText(item->text());
    boxes_[*box]->setCursorPosition(0);
    Ed01Change();
}

void CompoundSearchWindow::BB01Click(std::size_t box) {
    boxes_.at(box)->clear();
}

void CompoundSearchWindow::BBricercaClick() {
    // A count that fails shows nothing of itself: the lists and the details stay empty.
    ListBox2->clear();
    ListBox3->clear();
    Memo1->clear();
    resetBoxColours();
    const CriteriaBoxes texts = boxTexts();
    RunChecked([&] {
        WaitCursor wait;
        const std::vector<std::string> ranking = RunCompoundCount(design_.kind, texts);
        FillList(ListBox2, {ranking.rbegin(), ranking.rend()});
        FillList(ListBox3, ranking);
    });
}

void CompoundSearchWindow::ListBox3Click(QListWidgetItem* item) {
    if (!item)
        return;
    resetBoxColours();
    const std::string entry = EntryText(item);
    const CriteriaBoxes texts = boxTexts();
    RunChecked([&] {
        const CompoundDetail detail = ReadCompoundDetail(design_.kind, entry, texts);
        for (std::size_t i = 0; i < kCriteriaBoxes; ++i) {
            if (detail.highlighted[i])
                SetEditColours(boxes_[i], kBoxHighlight, kFormBlack);
        }
        addDetail(detail.lines);
    });
}

void CompoundSearchWindow::addDetail(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        Memo1->appendPlainText(QStringFromCp1252(line));
}

void CompoundSearchWindow::BBpuliTuttoClick() {
    BBricerca->setEnabled(false);
    for (QLineEdit* box : boxes_)
        box->clear();
    Ed01Change();
    resetBoxColours();
    ListBox3->clear();
    Memo1->clear();
}

void CompoundSearchWindow::BBpuliMemoClick() {
    Memo1->clear();
}

void CompoundSearchWindow::seek() {
    const std::optional<std::size_t> at = PrefixSeek(criteria_, searchText_, SeekVariant::LastTop);
    if (!at || static_cast<int>(*at) >= ListBox1->count())
        return;
    ListBox1->setCurrentRow(static_cast<int>(*at));
    ListBox1->scrollToItem(ListBox1->currentItem(), QAbstractItemView::PositionAtTop);
}

void CompoundSearchWindow::EdCercaKey(const QString& key) {
    searchText_ = WithTypedKey(searchText_, Cp1252FromQString(key), design_.typed);
    EdCerca->setText(QStringFromCp1252(searchText_));
    seek();
}

void CompoundSearchWindow::EdCercaBackspace() {
    searchText_ = WithoutLastKey(searchText_);
    EdCerca->setText(QStringFromCp1252(searchText_));
    seek();
}

void CompoundSearchWindow::EdCercaClick() {
    EdCerca->clear();
    searchText_.clear();
    findPosition_ = 0;
}

void CompoundSearchWindow::BBTrovaClick() {
    if (ListBox1->count() == 0)
        return;
    ListBox1->setCurrentRow(0);
    const FindOutcome outcome =
        FindCriterion(criteria_, Cp1252FromQString(EdCerca->text()), findPosition_);
    findPosition_ = outcome.position;
    if (!outcome.found)
        return;
    ListBox1->setCurrentRow(static_cast<int>(*outcome.found));
    ListBox1->scrollToItem(ListBox1->currentItem(), QAbstractItemView::PositionAtTop);
}

} // namespace exo
