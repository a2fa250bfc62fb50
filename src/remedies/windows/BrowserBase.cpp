#include "remedies/windows/BrowserBase.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "platform/SortedStringList.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>

namespace exo {

namespace {

constexpr int kWindowWidth = 1180;
constexpr int kWindowHeight = 700;
constexpr int kListLeft = 920;
constexpr int kGridTop = 70;
constexpr int kWordRowHeight = 20;

} // namespace

QPlainTextEdit* AddHelpMemo(QWidget* parent, const char* name, const QRect& geometry,
                            const QString& text) {
    QPlainTextEdit* memo = AddMemo(parent, name, geometry, true);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffffe1; }"));
    memo->setPlainText(text);
    return memo;
}

QListWidget* AddList(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void ShowFieldText(QLineEdit* box, std::string_view text) {
    box->setText(QStringFromCp1252(text));
    box->setCursorPosition(0);
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

// ---- Search box ---------------------------------------------------------------------------

SearchBox::SearchBox(QWidget* parent) : QLineEdit(parent) {}

void SearchBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterTyped();
        return;
    case Qt::Key_Backspace:
        emit backspaceTyped();
        return;
    case Qt::Key_Down:
        emit downTyped();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.front().isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        emit keyTyped(text);
}

void SearchBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    emit clicked();
}

// ---- Result grid --------------------------------------------------------------------------

ResultGrid::ResultGrid(QWidget* parent, int x, int y, const std::vector<GridColumn>& columns,
                       bool rowButtons)
    : columns_(columns) {
    constexpr int kButtonWidth = 34;
    constexpr int kGap = 2;
    const int first = rowButtons ? x + kButtonWidth + kGap : x;
    const int rowsTop = y + 20;
    for (int row = 0; row < kResultRows && rowButtons; ++row) {
        const QString number = QString::number(row + 1);
        auto* button = AddButton(parent, QStringLiteral("SB") + number, number + QChar(0x00B0),
                                 QRect(x, rowsTop + row * kRowHeight, kButtonWidth, 22));
        button->setFocusPolicy(Qt::NoFocus);
        buttons_.push_back(button);
    }
    int left = first;
    for (const GridColumn& column : columns_) {
        AddLabel(parent, QStringLiteral("Lab") + QString::fromLatin1(column.prefix), column.caption,
                 QRect(left, y, column.width, 18));
        std::vector<QLineEdit*> boxes;
        for (int row = 0; row < kResultRows; ++row) {
            QLineEdit* box =
                AddEdit(parent, QString::fromLatin1(column.prefix) + QString::number(row + 1),
                        QRect(left, rowsTop + row * kRowHeight, column.width, 22), true);
            boxes.push_back(box);
        }
        boxes_.push_back(std::move(boxes));
        left += column.width + kGap;
    }
    bottom_ = rowsTop + kResultRows * kRowHeight;
}

QLineEdit* ResultGrid::box(const char* prefix, int row) const {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (std::string_view(columns_[c].prefix) == prefix)
            return boxes_[c].at(static_cast<std::size_t>(row));
    }
    return nullptr;
}

void ResultGrid::clear() {
    for (const auto& column : boxes_)
        for (QLineEdit* box : column)
            box->clear();
    filled_.fill(false);
}

void ResultGrid::fill(int row, const std::vector<std::string>& texts) {
    for (std::size_t c = 0; c < boxes_.size() && c < texts.size(); ++c) {
        ShowFieldText(boxes_[c].at(static_cast<std::size_t>(row)), texts[c]);
    }
    filled_.at(static_cast<std::size_t>(row)) = true;
}

int ResultGrid::rowOf(const QObject* box) const {
    for (const auto& column : boxes_) {
        const auto at = std::find(column.begin(), column.end(), box);
        if (at != column.end())
            return static_cast<int>(at - column.begin());
    }
    return -1;
}

bool ResultGrid::inColumn(const QObject* box, const char* prefix) const {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (std::string_view(columns_[c].prefix) == prefix)
            return std::find(boxes_[c].begin(), boxes_[c].end(), box) != boxes_[c].end();
    }
    return false;
}

void FillList(QListWidget* list, const std::vector<std::string>& entries) {
    list->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::string& entry : entries)
        items << QStringFromCp1252(entry);
    list->addItems(items);
}

std::string EntryText(const QListWidgetItem* item) {
    return item ? Cp1252FromQString(item->text()) : std::string();
}

std::string MemoText(const QPlainTextEdit* memo) {
    QString text = memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return StoredLineBreaks(Cp1252FromQString(text));
}

void SetBoxColour(QLineEdit* box, PageBoxColour colour) {
    const QColor base = colour == PageBoxColour::Red    ? kFormRed
                        : colour == PageBoxColour::Aqua ? kFormAqua
                                                        : kFormWhite;
    SetEditColours(box, base, kFormBlack);
}

void LinkListRows(const std::vector<QListWidget*>& lists) {
    for (QListWidget* from : lists) {
        for (QListWidget* to : lists) {
            if (from == to)
                continue;
            QObject::connect(from->verticalScrollBar(), &QScrollBar::valueChanged,
                             to->verticalScrollBar(), &QScrollBar::setValue);
            QObject::connect(from, &QListWidget::currentRowChanged, to,
                             [to](int row) { to->setCurrentRow(row); });
        }
    }
}

// ---- The paging browser -------------------------------------------------------------------

RemedyBrowser::RemedyBrowser(QWidget* parent, const Layout& layout)
    : QDialog(parent, kFormWindowFlags), layout_(layout) {
    setObjectName(layout_.objectName);
    setWindowTitle(layout_.title);
    setFixedSize(kWindowWidth, kWindowHeight);

    AddLabel(this, "LabHeader", layout_.headerCaption, QRect(8, 10, 90, 20));
    headerBox_ = AddEdit(this, layout_.headerBoxName, QRect(100, 8, layout_.headerWidth, 24), true);
    headerBottom_ = 36;

    searchBox_ = new SearchBox(this);
    searchBox_->setObjectName(QString::fromLatin1(layout_.searchBoxName));
    searchBox_->setGeometry(kListLeft, 8, kWindowWidth - kListLeft - 8, 24);
    ListBox1 = AddList(this, "ListBox1",
                       QRect(kListLeft, 36, kWindowWidth - kListLeft - 8, kWindowHeight - 44));

    grid_ = new ResultGrid(this, 8, kGridTop, layout_.columns, true);
    const int paging = grid_->bottom() + 8;
    AddLabel(this, "LabPag", QStringLiteral("pág"), QRect(8, paging + 3, 30, 20));
    Edit1 = AddEdit(this, "Edit1", QRect(40, paging, 64, 24), true);
    Edit1->setAutoFillBackground(true);
    SetBoxColour(Edit1, PageBoxColour::None);
    auto* previous =
        AddButton(this, "BBAnticipo", QStringLiteral("<< Anterior"), QRect(110, paging, 110, 26));
    auto* next =
        AddButton(this, "BBseguito", QStringLiteral("Siguiente >>"), QRect(224, paging, 110, 26));
    auto* clear =
        AddButton(this, "BitBtn1", QStringLiteral("Limpiar"), QRect(360, paging, 100, 26));
    auto* info =
        AddButton(this, "BitBtn2", QStringLiteral("Info On/Off"), QRect(466, paging, 100, 26));
    auto* back = AddButton(this, "BitBtnRitorna", QStringLiteral("Volver al Menú"),
                           QRect(772, paging, 130, 26));

    LabNote = AddLabel(this, "LabNote", QStringLiteral("Notes"), QRect(8, paging + 34, 894, 20));
    const QRect noteArea(8, paging + 56, 894, kWindowHeight - paging - 64);
    MemoNote = AddMemo(this, "MemoNote", noteArea, true);
    MemoInfo = AddHelpMemo(this, "MemoInfo", noteArea, layout_.help);
    MemoInfo->viewport()->installEventFilter(this);

    list = AddList(this, "list", QRect(0, 0, 160, kWordRowHeight));
    list->hide();
    connect(list, &QListWidget::itemClicked, list, &QWidget::hide);

    for (int row = 0; row < kResultRows; ++row) {
        connect(grid_->rowButton(row), &QPushButton::clicked, this,
                [this, row] { RowButtonClick(row); });
        for (const char* prefix : {"EdA", "EdS", "EdD"}) {
            if (QLineEdit* box = grid_->box(prefix, row))
                box->installEventFilter(this);
        }
    }

    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectEntry(EntryText(item)); });
    connect(ListBox1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { selectEntry(EntryText(item)); });
    connect(searchBox_, &SearchBox::keyTyped, this, &RemedyBrowser::SearchKey);
    connect(searchBox_, &SearchBox::backspaceTyped, this, &RemedyBrowser::SearchBackspace);
    connect(searchBox_, &SearchBox::clicked, this, &RemedyBrowser::SearchClick);
    connect(searchBox_, &SearchBox::enterTyped, this, &RemedyBrowser::ChooseCurrentEntry);
    connect(searchBox_, &SearchBox::downTyped, this, [this] { ListBox1->setFocus(); });
    connect(previous, &QPushButton::clicked, this, &RemedyBrowser::BBAnticipoClick);
    connect(next, &QPushButton::clicked, this, &RemedyBrowser::BBseguitoClick);
    connect(clear, &QPushButton::clicked, this, &RemedyBrowser::BitBtn1Click);
    connect(info, &QPushButton::clicked, this, &RemedyBrowser::BitBtn2Click);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void RemedyBrowser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void RemedyBrowser::FormActivate() {
    RunChecked([this] {
        WaitCursor wait;
        entries_ = ListEntries();
        if (layout_.sortedList)
            entries_ = InListOrder(std::move(entries_));
        FillList(ListBox1, entries_);
    });
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    if (layout_.clearsSearchOnActivate) {
        searchText_.clear();
        searchBox_->clear();
    }
    searchBox_->setFocus();
}

void RemedyBrowser::seek() {
    std::optional<std::size_t> at = PrefixSeek(entries_, searchText_, layout_.seek);
    // Typed text that begins no entry may begin another name of one (an old name of a merged
    // complaint): the list goes to that entry.
    const auto begins = [&](std::size_t i) {
        return entries_[i].size() >= searchText_.size() &&
               CollateCompare(std::string_view(entries_[i]).substr(0, searchText_.size()),
                              searchText_) == 0;
    };
    if (at && *at < entries_.size() && !begins(*at)) {
        if (const std::optional<std::string> other = otherNameOf(searchText_))
            at = PrefixSeek(entries_, *other, layout_.seek);
    }
    if (!at || static_cast<int>(*at) >= ListBox1->count())
        return;
    ListBox1->setCurrentRow(static_cast<int>(*at));
    ListBox1->scrollToItem(ListBox1->currentItem(), QAbstractItemView::PositionAtTop);
}

void RemedyBrowser::SearchKey(const QString& key) {
    searchText_ = WithTypedKey(searchText_, Cp1252FromQString(key), layout_.typed);
    searchBox_->setText(QStringFromCp1252(searchText_));
    seek();
}

void RemedyBrowser::SearchBackspace() {
    searchText_ = WithoutLastKey(searchText_);
    searchBox_->setText(QStringFromCp1252(searchText_));
    seek();
}

void RemedyBrowser::SearchClick() {
    searchText_.clear();
    searchBox_->clear();
}

void RemedyBrowser::ChooseCurrentEntry() {
    if (QListWidgetItem* item = ListBox1->currentItem())
        selectEntry(EntryText(item));
}

void RemedyBrowser::selectEntry(const std::string& entry) {
    MemoInfo->hide();
    list->hide();
    hidePopups();
    page_ = 1;
    hits_.clear();
    rowStates_.fill(0);
    grid_->clear();
    MemoNote->clear();
    LabNote->setText(QStringLiteral("Notes"));
    Edit1->clear();
    SetBoxColour(Edit1, PageBoxColour::None);
    RunChecked([&] {
        WaitCursor wait;
        hits_ = FindHits(entry);
        showPage();
    });
    if (!hits_.empty())
        SetBoxColour(Edit1, PageBoxColourOf(hits_.size()));
}

void RemedyBrowser::showPage() {
    grid_->clear();
    if (hits_.empty()) {
        Edit1->clear();
        return;
    }
    const PageSpan span = HitsOnPage(hits_.size(), page_);
    const std::vector<std::int64_t> shown(hits_.begin() + static_cast<std::ptrdiff_t>(span.first),
                                          hits_.begin() + static_cast<std::ptrdiff_t>(span.end));
    const std::vector<std::vector<std::string>> rows = RowTexts(shown);
    for (std::size_t row = 0; row < rows.size(); ++row)
        grid_->fill(static_cast<int>(row), rows[row]);
    Edit1->setText(QString::fromStdString(PageBoxText(page_, pageCount())));
}

void RemedyBrowser::BBAnticipoClick() {
    page_ = PreviousPage(page_);
    RunChecked([this] { showPage(); });
}

void RemedyBrowser::BBseguitoClick() {
    page_ = NextPage(page_, pageCount());
    RunChecked([this] { showPage(); });
}

void RemedyBrowser::RowButtonClick(int row) {
    if (!grid_->filled(row))
        return;
    const std::size_t hit = HitsOnPage(hits_.size(), page_).first + static_cast<std::size_t>(row);
    if (hit >= hits_.size())
        return;
    RunChecked([&] {
        int& state = rowStates_.at(static_cast<std::size_t>(row));
        const BrowserNote note = NoteOf(hits_[hit], state);
        MemoInfo->hide();
        LabNote->setText(QStringFromCp1252(note.label));
        showNote(note.text);
        state = NextNoteState(state, layout_.noteStates);
    });
}

void RemedyBrowser::BitBtn1Click() {
    grid_->clear();
    headerBox_->clear();
    MemoNote->clear();
    Edit1->clear();
    SetBoxColour(Edit1, PageBoxColour::None);
    if (layout_.clearsSearchOnActivate) {
        searchBox_->clear();
        searchText_.clear();
    }
    clearExtras();
    list->hide();
    hidePopups();
    LabNote->setText(QStringLiteral("Notes"));
}

void RemedyBrowser::BitBtn2Click() {
    hidePopups();
    MemoInfo->setVisible(!MemoInfo->isVisible());
    if (MemoInfo->isVisible())
        MemoInfo->raise();
}

void RemedyBrowser::setHeader(const std::string& text) {
    headerBox_->setText(QStringFromCp1252(text));
    headerBox_->setCursorPosition(0);
}

void RemedyBrowser::showNote(const std::string& text) {
    MemoNote->setPlainText(QStringFromCp1252(text));
}

void RemedyBrowser::showWordList(QLineEdit* box, bool planets) {
    const std::vector<std::string> words = SignatureWords(Cp1252FromQString(box->text()), planets);
    FillList(list, words);
    list->setGeometry(box->x(), box->y(), std::max(box->width(), 160),
                      kWordRowHeight * static_cast<int>(words.size()) + 4);
    list->show();
    list->raise();
}

bool RemedyBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MemoInfo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        MemoInfo->hide();
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && grid_->rowOf(box) >= 0) {
        const bool planets = grid_->inColumn(box, "EdA");
        const bool signs = grid_->inColumn(box, "EdS");
        if ((planets || signs) && event->type() == QEvent::MouseButtonDblClick) {
            showWordList(box, planets);
            return true;
        }
        if ((planets || signs) && event->type() == QEvent::MouseButtonPress)
            list->hide();
    }
    return QDialog::eventFilter(watched, event);
}

// ---- The text searches --------------------------------------------------------------------

RemedyTextSearch::RemedyTextSearch(QWidget* parent, const Texts& texts)
    : QDialog(parent, kFormWindowFlags), texts_(texts) {
    setObjectName(texts_.objectName);
    setWindowTitle(texts_.title);
    setFixedSize(900, 600);
    AddLabel(this, "LabRimedi", QStringLiteral("Remedios"), QRect(8, 8, 260, 18));
    ListBox2 = AddList(this, "ListBox2", QRect(8, 28, 260, 564));
    AddLabel(this, "LabCerca", QStringLiteral("Texto a buscar"), QRect(280, 8, 300, 18));
    EditCerca = AddEdit(this, "EditCerca", QRect(280, 28, 300, 24));
    auto* search = AddButton(this, "BBcerca", QStringLiteral("Buscar"), QRect(588, 27, 100, 26));
    AddLabel(this, "LabTrovati", QStringLiteral("Remedios encontrados"), QRect(280, 60, 300, 18));
    ListBox3 = AddList(this, "ListBox3", QRect(280, 80, 408, 180));
    LabelMemo = AddLabel(this, "LabelMemo", texts_.defaultLabel, QRect(280, 268, 610, 18));
    MemoNote = AddMemo(this, "MemoNote", QRect(280, 288, 610, 270), true);
    AddHelpMemo(this, "MemoInfo", QRect(696, 8, 194, 252), texts_.help);
    auto* back = AddButton(this, "BitBtnRitorna", QStringLiteral("Volver al Menú"),
                           QRect(760, 566, 130, 26));

    connect(ListBox2, &QListWidget::itemClicked, this, &RemedyTextSearch::ListBox2Click);
    connect(ListBox2, &QListWidget::itemActivated, this, &RemedyTextSearch::ListBox2Click);
    connect(ListBox3, &QListWidget::itemClicked, this, &RemedyTextSearch::ListBox3Click);
    connect(ListBox3, &QListWidget::itemActivated, this, &RemedyTextSearch::ListBox3Click);
    connect(search, &QPushButton::clicked, this, &RemedyTextSearch::BBcercaClick);
    connect(EditCerca, &QLineEdit::returnPressed, this, &RemedyTextSearch::BBcercaClick);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void RemedyTextSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void RemedyTextSearch::done(int result) {
    // The database stays open while the window is shown.
    table_ = RemedyTable();
    tableOpen_ = false;
    QDialog::done(result);
}

bool RemedyTextSearch::tableReady() {
    if (!tableOpen_) {
        table_ = RemedyTable::Read(kRemedyDatabase);
        tableOpen_ = true;
    }
    return tableOpen_;
}

void RemedyTextSearch::FormActivate() {
    RunChecked([this] {
        WaitCursor wait;
        tableReady();
        remedies_ = WriteRemedyNumbers();
        FillList(ListBox2, remedies_.names);
    });
    if (ListBox2->count() > 0)
        ListBox2->setCurrentRow(0);
    EditCerca->setFocus();
}

std::int64_t RemedyTextSearch::firstRecordOf(const std::string& name) const {
    const auto at = std::find(remedies_.names.begin(), remedies_.names.end(), name);
    const auto index = static_cast<std::size_t>(at - remedies_.names.begin());
    if (at == remedies_.names.end() || index >= remedies_.numbers.size())
        return -1;
    return remedies_.numbers[index];
}

void RemedyTextSearch::ListBox2Click(QListWidgetItem* item) {
    LabelMemo->setText(texts_.defaultLabel);
    const std::string name = EntryText(item);
    RunChecked([&] {
        tableReady();
        const std::int64_t n = firstRecordOf(name);
        if (n < 0 || n >= static_cast<std::int64_t>(table_.size()))
            return;
        LabelMemo->setText(texts_.listedLabel + QStringFromCp1252(name));
        std::string text = TextOf(table_, static_cast<std::size_t>(n), texts_.which);
        if (texts_.shortTextMessage && text.size() < 5)
            text = "Todavía no se ha confirmado una síntesis psíquica"_cp;
        MemoNote->setPlainText(QStringFromCp1252(text));
    });
}

void RemedyTextSearch::BBcercaClick() {
    ListBox3->clear();
    MemoNote->clear();
    LabelMemo->setText(texts_.defaultLabel);
    searched_ = UpperAscii(Cp1252FromQString(EditCerca->text()));
    RunChecked([this] {
        WaitCursor wait;
        tableReady();
        const std::vector<std::string> found =
            TextSearch(table_, remedies_, searched_, texts_.which);
        FillList(ListBox3, found);
        if (found.empty())
            ListBox3->addItem(texts_.noResult);
    });
    if (ListBox3->count() > 0)
        ListBox3->setCurrentRow(0);
}

void RemedyTextSearch::ListBox3Click(QListWidgetItem* item) {
    if (!item || item->text() == texts_.noResult)
        return;
    const std::string name = EntryText(item);
    RunChecked([&] {
        tableReady();
        const std::int64_t n = firstRecordOf(name);
        LabelMemo->setText(texts_.foundLabel + QStringFromCp1252(name));
        if (n < 0 || n >= static_cast<std::int64_t>(table_.size()))
            return;
        const std::string text = TextOf(table_, static_cast<std::size_t>(n), texts_.which);
        MemoNote->setPlainText(QStringFromCp1252(WithTermInCapitals(text, searched_)));
    });
}

// ---- Planet and sign choice ---------------------------------------------------------------

namespace {

struct PlanetButton {
    const char* name;
    const char* caption; // UTF-8
};
constexpr PlanetButton kPlanetButtons[] = {
    {"RBsol", "Sol"},      {"RBlun", "Luna"},        {"RBmer", "Mercurio"}, {"RBven", "Venus"},
    {"RBmar", "Marte"},    {"RBgio", "Júpiter"},     {"RBsat", "Saturno"},  {"RBnon", "Nodo Norte"},
    {"RBnos", "Nodo Sur"}, {"RBNoPia", "Cualquier"},
};
constexpr const char* kSignButtons[] = {"RBari", "RBtor", "RBgem",  "RBcan", "RBleo",
                                        "RBver", "RBbil", "RBsco",  "RBsag", "RBcap",
                                        "RBacq", "RBpes", "RBNoSeg"};

} // namespace

std::string SignatureChoice::planetKey() const {
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (planets[i]->isChecked())
            return i < SearchPlanetKeys().size() ? SearchPlanetKeys()[i] : kAnyKey;
    }
    return kAnyKey;
}

int SignatureChoice::sign() const {
    for (std::size_t i = 0; i < signs.size() && i < 12; ++i) {
        if (signs[i]->isChecked())
            return static_cast<int>(i) + 1;
    }
    return 0;
}

SignatureChoice AddSignatureChoice(QWidget* parent, int x, int y,
                                   const std::function<QString(int)>& signCaption) {
    SignatureChoice choice;
    auto* planets = new QGroupBox(QStringLiteral("Planeta"), parent);
    planets->setObjectName(QStringLiteral("GroupPianeti"));
    planets->setGeometry(x, y, 120, 20 + 10 * 24);
    for (int i = 0; i < 10; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kPlanetButtons[i].caption), planets);
        button->setObjectName(QString::fromLatin1(kPlanetButtons[i].name));
        button->setGeometry(8, 20 + i * 24, 108, 22);
        choice.planets.push_back(button);
    }
    choice.planets.back()->setChecked(true);
    auto* signs = new QGroupBox(QStringLiteral("Signo"), parent);
    signs->setObjectName(QStringLiteral("GroupSegni"));
    signs->setGeometry(x + 126, y, 130, 20 + 13 * 24);
    for (int i = 0; i < 13; ++i) {
        const QString caption = i < 12 ? signCaption(i + 1) : QStringLiteral("Cualquier");
        auto* button = new QRadioButton(caption, signs);
        button->setObjectName(QString::fromLatin1(kSignButtons[i]));
        button->setGeometry(8, 20 + i * 24, 118, 22);
        choice.signs.push_back(button);
    }
    choice.signs.back()->setChecked(true);
    return choice;
}

} // namespace exo
