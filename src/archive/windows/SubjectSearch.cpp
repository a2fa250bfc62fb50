/*
 * Lists the archives whose key files lie in the working directory and runs a search form over the
 * chosen one. Typed letters search its sorted keys, and a list shows the keys in a window around
 * WindowCentre, moved by a scroll bar and the arrow keys. NameBox and NameList turn keystrokes
 * into signals, and the form's handlers act on them. The form shares state among its methods: the
 * open archive, SubjectCount, WindowCentre, the parallel lineKeys_ and linePositions_ of the shown
 * rows, TypedName and the chosen key with its position. The name box turns aqua when the typed
 * letters hit a key and red when they do not.
 */
#include "archive/windows/SubjectSearch.h"
#include "archive/SubjectArchive.h"
#include "archive/SubjectEntry.h"
#include "archive/SubjectExchange.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/PlacedWidgets.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace exo {

namespace {

// Caps both the name box's maxLength and TypedName. A chosen key is also cut to this length before
// it is shown.
constexpr std::size_t kTypedNameCapacity = 80;

struct ArchiveLabel {
    const char* name;
    const char* label;
};
// ListaArchiviClick takes the first four bytes of a row's text as the archive name, so each label
// must begin with its name. Archives not listed here appear under their bare name.
constexpr ArchiveLabel kArchiveLabels[] = {{"BASE", "BASE (personale)"},
                                           {"TMPR", "TMPR (temporaneo)"},
                                           {"RICE", "RICE (speciale)"},
                                           {"BANK", "BANK (banca dati)"}};

} // namespace

// Only names of exactly eight bytes ending in ".ST1", in any letter case, count. The four-letter
// stem is upper-cased, so "base.st1" and "BASE.ST1" both give BASE, and sort plus unique leave one
// entry. The temporary archive is dropped unless withTemporary is set.
std::vector<std::string> ListedArchives(bool withTemporary) {
    std::vector<std::string> names;
    const QStringList files = QDir::current().entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        const std::string bytes = Cp1252FromQString(file);
        if (bytes.size() != 8 || UpperSubjectText(bytes.substr(4)) != ".ST1")
            continue;
        const std::string name = UpperSubjectText(bytes.substr(0, 4));
        if (!IsArchiveName(name) || (!withTemporary && name == kTemporaryArchive))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QString ArchiveEntry(const std::string& archive) {
    for (const ArchiveLabel& entry : kArchiveLabels)
        if (archive == entry.name)
            return QString::fromLatin1(entry.label);
    return QStringFromCp1252(archive);
}

// Acts only on textEdited, which Qt emits for user edits and not for setText, so the rewrite does
// not recurse. The caret is saved and restored because setText moves it to the end. The text is
// cut to maxLength because upper-casing can lengthen it.
void KeepUpperCase(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int caret = edit->cursorPosition();
        edit->setText(upper.left(edit->maxLength()));
        edit->setCursorPosition(caret);
    });
}

// nameBoxRed compares this colour with kFormRed, so the box's Base colour itself records whether
// the last search missed.
QColor EditColour(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Base);
}

// ---- The name box and the list window ------------------------------------------------

NameBox::NameBox(QWidget* parent) : QLineEdit(parent) {
    setAutoFillBackground(true);
}

// The box never edits its own text. Enter, Backspace and printable keys become signals, and the
// form rewrites the text from TypedName. Only the four caret keys reach QLineEdit, and other keys
// such as Delete are dropped.
void NameBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterTyped();
        return;
    case Qt::Key_Backspace:
        emit backspaceTyped();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    // A printable text typed with Ctrl or Alt is a shortcut and is not taken as a letter.
    if (!text.isEmpty() && text.front().isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        emit letterTyped(text);
}

void NameBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    emit clicked();
}

// Only focus the user moves by mouse, Tab, Backtab or shortcut emits entered. Focus given by code
// or by window activation does not.
void NameBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        emit entered();
        break;
    default:
        break;
    }
}

// Built-in scroll bars are off because the list holds only the shown window. ScrollBar1 on the
// form ranges over the whole archive.
NameList::NameList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
}

// On the last row, Down is not passed to the base class, so the row stays put and downTyped(true)
// lets the form shift the window. Up on the first row works the same way. An empty list reports
// false for both.
void NameList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down: {
        const bool last = count() > 0 && currentRow() == count() - 1;
        if (!last)
            QListWidget::keyPressEvent(event);
        emit downTyped(last);
        return;
    }
    case Qt::Key_Up: {
        const bool first = count() > 0 && currentRow() == 0;
        if (!first)
            QListWidget::keyPressEvent(event);
        emit upTyped(first);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterTyped();
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

// ---- The searching form --------------------------------------------------------------

SubjectSearchForm::SubjectSearchForm(QWidget* parent, const NameWindowRules& rules,
                                     bool closesOnFocusLoss)
    : QDialog(parent, kFormWindowFlags), rules_(rules), closesOnFocusLoss_(closesOnFocusLoss) {
    ListaArchivi = new QListWidget(this);
    ListaArchivi->setObjectName(QStringLiteral("ListaArchivi"));
    EditArchi = new QLineEdit(this);
    EditArchi->setObjectName(QStringLiteral("EditArchi"));
    EditArchi->setReadOnly(true);
    EditSoggetto = new NameBox(this);
    EditSoggetto->setObjectName(QStringLiteral("EditSoggetto"));
    EditSoggetto->setMaxLength(static_cast<int>(kTypedNameCapacity));
    ListaNomi = new NameList(this);
    ListaNomi->setObjectName(QStringLiteral("ListaNomi"));
    // The keys line up their record numbers only in a fixed-pitch face.
    QFont keys(QStringLiteral("Courier New"));
    keys.setStyleHint(QFont::TypeWriter);
    keys.setPointSize(9);
    ListaNomi->setFont(keys);
    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // A page on the bar equals the number of rows in the list, matching the page steps in
    // ScrollBar1Scroll.
    ScrollBar1->setPageStep(rules_.lines);
    ScrollBar1->setSingleStep(1);

    connect(ListaArchivi, &QListWidget::itemClicked, this, &SubjectSearchForm::ListaArchiviClick);
    connect(ScrollBar1, &QScrollBar::actionTriggered, this, &SubjectSearchForm::ScrollBar1Scroll);
    connect(EditSoggetto, &NameBox::letterTyped, this, &SubjectSearchForm::EditSoggettoLetter);
    connect(EditSoggetto, &NameBox::backspaceTyped, this,
            &SubjectSearchForm::EditSoggettoBackspace);
    connect(EditSoggetto, &NameBox::enterTyped, this, &SubjectSearchForm::EditSoggettoEnter);
    connect(EditSoggetto, &NameBox::clicked, this, &SubjectSearchForm::EditSoggettoClick);
    // Entering the box by hand clears it as a click does. The archive is then reopened only when
    // enteringReopensArchive allows it and one is open.
    connect(EditSoggetto, &NameBox::entered, this, [this] {
        EditSoggettoClick();
        if (enteringReopensArchive() && archive_)
            OpenSelectedArchive();
    });
    connect(ListaNomi, &QListWidget::itemClicked, this, &SubjectSearchForm::ListaNomiClick);
    connect(ListaNomi, &QListWidget::itemDoubleClicked, this,
            &SubjectSearchForm::ListaNomiDblClick);
    connect(ListaNomi, &NameList::downTyped, this, &SubjectSearchForm::ListaNomiDown);
    connect(ListaNomi, &NameList::upTyped, this, &SubjectSearchForm::ListaNomiUp);
    connect(ListaNomi, &NameList::enterTyped, this, &SubjectSearchForm::ListaNomiEnter);
}

// Every listed archive is accepted here. OpenSelectedArchive disables searching when this returns
// false.
bool SubjectSearchForm::acceptsArchive(const std::string&) {
    return true;
}

QString SubjectSearchForm::doubleClickMessage() const {
    return QStringLiteral("Haga doble clic en la lista de los Nombres");
}

void SubjectSearchForm::layOutSearchControls(const QString& archiveCaption,
                                             const QString& listCaption) {
    AddLabel(this, "Label1", QStringLiteral("Bases de datos disponibles"), {8, 8, 164, 16});
    ListaArchivi->setGeometry(8, 26, 164, 130);
    AddLabel(this, "Label2", archiveCaption, {8, 164, 164, 16});
    EditArchi->setGeometry(8, 182, 164, 22);

    AddLabel(this, "Label3", QStringLiteral("Escribir las primeras letras del nombre"),
             {184, 8, 398, 16});
    EditSoggetto->setGeometry(184, 26, 398, 22);
    AddLabel(this, "Label4", listCaption, {184, 54, 398, 16});
    // The list and the bar share one height: rules_.lines rows of kNameRowHeight plus 4.
    const int listHeight = rules_.lines * kNameRowHeight + 4;
    ListaNomi->setGeometry(184, 72, 380, listHeight);
    ScrollBar1->setGeometry(566, 72, 16, listHeight);
}

// BASE is chosen whenever it is listed. Otherwise the previous selection is kept if still listed,
// and is cleared if not. With archives BANK and RICE and a previous choice of RICE, RICE stays
// selected.
void SubjectSearchForm::FormActivate(bool withTemporary) {
    const std::vector<std::string> archives = ListedArchives(withTemporary);
    ListaArchivi->clear();
    for (const std::string& name : archives)
        ListaArchivi->addItem(ArchiveEntry(name));
    const bool baseListed = std::find(archives.begin(), archives.end(), "BASE") != archives.end();
    const bool previousListed =
        std::find(archives.begin(), archives.end(), selectedArchive_) != archives.end();
    if (baseListed)
        selectedArchive_ = "BASE";
    else if (!previousListed)
        selectedArchive_.clear();
    EditArchi->setText(QStringFromCp1252(selectedArchive_));
    forgetChosen();
    clearNameBox();
    setNameBoxColour(kFormRed);
    OpenSelectedArchive();
}

// Closes any open archive and resets the counts and rows before opening, so a failure leaves
// nothing from the last archive shown. It returns true only when the archive opened, holds
// subjects and its list was drawn.
bool SubjectSearchForm::OpenSelectedArchive() {
    CloseSelectedArchive();
    SubjectCount = 0;
    WindowCentre = 0;
    lineKeys_.clear();
    linePositions_.clear();
    ListaNomi->clear();
    if (selectedArchive_.empty() || !acceptsArchive(selectedArchive_)) {
        setSearchEnabled(false);
        return false;
    }
    try {
        archive_ = OpenArchive(selectedArchive_);
        SubjectCount = archive_->count();
    } catch (const InOutError& error) {
        archive_.reset();
        setSearchEnabled(false);
        // RepairOffered returns true only when the archive no longer needs repair, so the retry
        // runs only after a successful repair.
        if (RepairOffered(error))
            return OpenSelectedArchive();
        ShowStandardError(StandardErrorText(error));
        return false;
    }
    // The placeholder row has no entry in linePositions_, so positionOfLine rejects it and clicks
    // on it do nothing.
    if (SubjectCount <= 0) {
        auto* item = new QListWidgetItem(QStringLiteral("ARCHIVIO VUOTO"), ListaNomi);
        item->setSizeHint(QSize(ListaNomi->viewport()->width(), kNameRowHeight));
        setSearchEnabled(false);
        return false;
    }
    // Small archives start at firstCentreSmall and larger ones at lowestCentre, chosen by
    // rules_.firstCentreBelow.
    WindowCentre =
        SubjectCount < rules_.firstCentreBelow ? rules_.firstCentreSmall : rules_.lowestCentre;
    {
        // The blocker keeps the range change from emitting signals while the bar is being set up.
        const QSignalBlocker blocker(ScrollBar1);
        ScrollBar1->setRange(1, static_cast<int>(SubjectCount));
    }
    TypedName.clear();
    EditSoggetto->clear();
    setSearchEnabled(true);
    // DrawList reads keys from the archive. If it fails, the search controls are disabled again.
    if (!RunChecked([this] { DrawList(); })) {
        setSearchEnabled(false);
        return false;
    }
    return true;
}

// The repair is offered only when ArchiveNeedsRepair confirms damage and the user agrees. A fault
// left after repair is shown but does not by itself decide the result.
bool SubjectSearchForm::RepairOffered(const InOutError& error) {
    bool damaged = false;
    // If the check itself fails, damaged stays false and no repair is offered.
    RunChecked([&] { damaged = ArchiveNeedsRepair(selectedArchive_); });
    if (!damaged)
        return false;
    const QString name = QStringFromCp1252(selectedArchive_);
    const QString question =
        QStringLiteral("El archivo ") + name + QStringLiteral(" está dañado:\n") +
        QString::fromStdString(error.what()) +
        QStringLiteral("\n\n¿Repararlo? Se corta el registro incompleto del final; "
                       "nada de lo que está entero se pierde.");
    if (!AskQuestion(this, QStringLiteral("Reparar ") + name, question))
        return false;
    ArchiveRepair repair;
    if (!RunChecked([&] { repair = RepairArchive(selectedArchive_); }))
        return false;
    if (repair.Remaining)
        ShowStandardError(
            QString::fromStdString("El archivo " + name.toStdString() +
                                   " reparado conserva un defecto: " + *repair.Remaining));
    // still starts true, so a failing second check counts as unrepaired and stops the retry.
    bool still = true;
    RunChecked([&] { still = ArchiveNeedsRepair(selectedArchive_); });
    return !still;
}

void SubjectSearchForm::CloseSelectedArchive() {
    CloseArchive(archive_);
}

// When the archive has more subjects than the list has rows, only a window of keys is shown.
// Otherwise every key is.
bool SubjectSearchForm::windowMode() const {
    return SubjectCount > rules_.lines;
}

void SubjectSearchForm::DrawList() {
    lineKeys_.clear();
    linePositions_.clear();
    if (archive_ && SubjectCount > 0) {
        std::int64_t first = 1;
        std::int64_t last = SubjectCount;
        if (windowMode()) {
            first = WindowCentre - rules_.linesAbove;
            last = first + rules_.lines - 1;
        }
        for (std::int64_t position = std::max<std::int64_t>(first, 1);
             position <= std::min(last, SubjectCount); ++position) {
            lineKeys_.push_back(archive_->readKey(position).Key.str());
            linePositions_.push_back(position);
        }
    }
    ListaNomi->clear();
    for (const std::string& key : lineKeys_) {
        auto* item = new QListWidgetItem(QStringFromCp1252(key), ListaNomi);
        item->setSizeHint(QSize(ListaNomi->viewport()->width(), kNameRowHeight));
    }
    FollowScrollBar();
}

// The blocker keeps moving the slider from re-entering ScrollBar1Scroll.
void SubjectSearchForm::FollowScrollBar() {
    const QSignalBlocker blocker(ScrollBar1);
    ScrollBar1->setSliderPosition(static_cast<int>(WindowCentre));
}

std::optional<std::int64_t> SubjectSearchForm::positionOfLine(int line) const {
    if (line < 0 || line >= lineCount())
        return std::nullopt;
    return linePositions_[static_cast<std::size_t>(line)];
}

// Returns a static empty string for a row outside the list, so the reference stays valid.
const std::string& SubjectSearchForm::keyOfLine(int line) const {
    static const std::string none;
    if (line < 0 || line >= lineCount())
        return none;
    return lineKeys_[static_cast<std::size_t>(line)];
}

void SubjectSearchForm::chooseKeyOfLine(int line) {
    const std::optional<std::int64_t> position = positionOfLine(line);
    if (!position)
        return;
    setChosen(keyOfLine(line), *position);
    // Keys fit in 43 characters, so the cut to kTypedNameCapacity leaves them whole and the box
    // shows the full key.
    TypedName = chosenKey_.substr(0, kTypedNameCapacity);
    EditSoggetto->setText(QStringFromCp1252(TypedName));
    setNameBoxColour(kFormAqua);
}

void SubjectSearchForm::setChosen(const std::string& key, std::int64_t position) {
    chosenKey_ = key;
    chosenPosition_ = position;
}

void SubjectSearchForm::forgetChosen() {
    chosenKey_.clear();
    chosenPosition_ = 0;
}

// Prefers the chosen key's subject number. Failing that, it uses the key on the centre row and
// makes it the chosen one. When every key is shown, that row is capped at the last row. If neither
// gives a number, the box is cleared and turned red.
std::optional<std::int64_t> SubjectSearchForm::ChosenSubjectNumber() {
    if (!chosenKey_.empty())
        if (const auto number = SubjectNumberOf(chosenKey_))
            return number;
    // The centre line stands in for a chosen key that names no record.
    const int centre = windowMode() ? centreLine() : std::min(centreLine(), lineCount() - 1);
    if (const auto position = positionOfLine(centre))
        if (const auto number = SubjectNumberOf(keyOfLine(centre))) {
            setChosen(keyOfLine(centre), *position);
            return number;
        }
    clearNameBox();
    setNameBoxColour(kFormRed);
    return std::nullopt;
}

bool SubjectSearchForm::nameBoxRed() const {
    return EditColour(EditSoggetto) == kFormRed;
}

void SubjectSearchForm::setNameBoxColour(const QColor& colour) {
    SetColour(EditSoggetto, QPalette::Base, colour);
}

void SubjectSearchForm::clearNameBox() {
    TypedName.clear();
    EditSoggetto->clear();
}

void SubjectSearchForm::setSearchEnabled(bool enabled) {
    EditSoggetto->setEnabled(enabled);
    ListaNomi->setEnabled(enabled);
    ScrollBar1->setEnabled(enabled);
}

// When every key is shown, the centre only marks the found position, cut to 1..SubjectCount. In
// window mode, with lowestCentre 10 and highestMargin 10 on 100 subjects, a find at 3 gives 10 and
// a find at 97 gives 90.
std::int64_t SubjectSearchForm::keepCentreForSearch(std::int64_t centre) const {
    if (!windowMode()) // every key is shown: the bar just points at the one found
        return std::clamp<std::int64_t>(centre, 1, std::max<std::int64_t>(SubjectCount, 1));
    return std::min(std::max<std::int64_t>(centre, rules_.lowestCentre),
                    SubjectCount - rules_.highestMargin);
}

// The check is queued with a zero timer, so CloseWhenInactive sees the window state after this
// event has been handled.
bool SubjectSearchForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && closesOnFocusLoss_ && isVisible())
        QTimer::singleShot(0, this, &SubjectSearchForm::CloseWhenInactive);
    return QDialog::event(event);
}

void SubjectSearchForm::CloseWhenInactive() {
    // A message box of this form takes the focus for a moment; the form stays open for it.
    if (isVisible() && !isActiveWindow() && QApplication::activeModalWidget() == this)
        reject();
}

// Every way the dialog ends, by accept or reject, goes through here, so the archive is always
// closed.
void SubjectSearchForm::done(int result) {
    CloseSelectedArchive();
    QDialog::done(result);
}

// ---- Handlers ------------------------------------------------------------------------

void SubjectSearchForm::ListaArchiviClick(QListWidgetItem* item) {
    // A null item is ignored.
    if (item == nullptr)
        return;
    // The first four bytes of a row are the archive name, whether the row shows a label or the
    // bare name.
    selectedArchive_ = Cp1252FromQString(item->text()).substr(0, 4);
    EditArchi->setText(QStringFromCp1252(selectedArchive_));
    forgetChosen();
    clearShownSubject();
    clearNameBox();
    setNameBoxColour(kFormRed);
    OpenSelectedArchive();
}

// Each action moves the centre only inside its limit from rules_. Single steps move one subject
// and page steps move rules_.lines. A drag is cut to lowestCentre..SubjectCount−highestMargin.
// With 20 lines and pageUpAbove 25, a page up from centre 30 gives 10.
void SubjectSearchForm::ScrollBar1Scroll(int action) {
    std::int64_t centre = WindowCentre;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        if (centre > rules_.lowestCentre)
            centre -= 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        if (centre < SubjectCount - rules_.lineDownMargin)
            centre += 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        if (centre > rules_.pageUpAbove)
            centre -= rules_.lines;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        if (centre < SubjectCount - rules_.pageDownMargin)
            centre += rules_.lines;
        break;
    case QAbstractSlider::SliderMove:
        centre = std::min<std::int64_t>(
            std::max<std::int64_t>(ScrollBar1->sliderPosition(), rules_.lowestCentre),
            SubjectCount - rules_.highestMargin);
        break;
    default:
        break;
    }
    WindowCentre = centre;
    RunChecked([this] { DrawList(); });
    // Inside the action the bar takes this position as its value.
    ScrollBar1->setSliderPosition(static_cast<int>(WindowCentre));
}

void SubjectSearchForm::EditSoggettoLetter(const QString& letter) {
    if (!archive_ || SubjectCount <= 0)
        return;
    // The letter is upper-cased before it is added. TypedName is cut to 80 characters, matching
    // the box's own limit.
    TypedName += UpperSubjectText(Cp1252FromQString(letter));
    if (TypedName.size() > kTypedNameCapacity)
        TypedName.resize(kTypedNameCapacity);
    RunChecked([this] { SearchTypedName(); });
}

void SubjectSearchForm::EditSoggettoBackspace() {
    if (!archive_ || SubjectCount <= 0)
        return;
    // Backspace on empty letters still searches, which clears the chosen subject and turns the box
    // aqua.
    if (!TypedName.empty())
        TypedName.pop_back();
    RunChecked([this] { SearchTypedName(); });
}

void SubjectSearchForm::SearchTypedName() {
    // New letters stand for another subject: what was chosen or shown no longer holds.
    forgetChosen();
    clearShownSubject();
    EditSoggetto->setText(QStringFromCp1252(TypedName));
    // Empty letters give no search, so the window stays where it was.
    if (TypedName.empty()) {
        setNameBoxColour(kFormAqua);
        return;
    }
    const SubjectArchive::Found found = archive_->findByLetters(TypedName);
    // Aqua means IsHit found the letters among the keys, and red means a miss. The window still
    // moves to the position found.
    setNameBoxColour(SubjectArchive::IsHit(found, TypedName) ? kFormAqua : kFormRed);
    WindowCentre = keepCentreForSearch(found.Position);
    DrawList();
}

void SubjectSearchForm::EditSoggettoClick() {
    clearNameBox();
    forgetChosen();
    clearShownSubject();
    // clickTurnsNameBoxRed decides whether a click also marks the box red.
    if (clickTurnsNameBoxRed())
        setNameBoxColour(kFormRed);
}

void SubjectSearchForm::EditSoggettoEnter() {
    if (!archive_ || SubjectCount <= 0)
        return;
    RunChecked([this] { nameBoxEnter(); });
}

void SubjectSearchForm::ListaNomiClick(QListWidgetItem* item) {
    const int line = ListaNomi->row(item);
    // Clicks on the placeholder row or outside the drawn keys are ignored.
    if (!positionOfLine(line))
        return;
    clearShownSubject();
    chooseKeyOfLine(line);
}

void SubjectSearchForm::ListaNomiDblClick(QListWidgetItem* item) {
    const int line = ListaNomi->row(item);
    if (!positionOfLine(line))
        return;
    chooseKeyOfLine(line);
    // The line is chosen first, so chooseLine already sees its key and position in chosenKey_ and
    // chosenPosition_.
    RunChecked([&] { chooseLine(line, true); });
}

void SubjectSearchForm::ListaNomiDown(bool onLastLine) {
    // An empty list, or one holding only the placeholder, ignores Down.
    if (!positionOfLine(0))
        return;
    // DrawList clears the list, so the last row is selected again after the window moves down by
    // one.
    if (onLastLine && windowMode() && WindowCentre < SubjectCount - rules_.lineDownMargin) {
        ++WindowCentre;
        RunChecked([this] { DrawList(); });
        ListaNomi->setCurrentRow(lineCount() - 1);
    }
    // The box copies the current row on the last row, or after every Down when
    // showsLineAfterEveryDown allows it.
    if ((onLastLine || showsLineAfterEveryDown()) && ListaNomi->currentItem())
        EditSoggetto->setText(ListaNomi->currentItem()->text());
}

void SubjectSearchForm::ListaNomiUp(bool onFirstLine) {
    // The window moves up by one until lowestCentre, and the first row is selected again after
    // redrawing.
    if (onFirstLine && windowMode() && WindowCentre > rules_.lowestCentre) {
        --WindowCentre;
        RunChecked([this] { DrawList(); });
        ListaNomi->setCurrentRow(0);
    }
}

void SubjectSearchForm::ListaNomiEnter() {
    const int line = ListaNomi->currentRow();
    const QString lineText = positionOfLine(line) ? ListaNomi->item(line)->text() : QString();
    const QString boxText = EditSoggetto->text();
    // Enter chooses a row only when the box text starts with that row's text. After a click or
    // Down the box holds the row's key and passes. After typing letters only, it holds a shorter
    // prefix, fails, and the double-click message is shown.
    if (lineText.isEmpty() || boxText.left(lineText.size()) != lineText) {
        ShowMessage(this, doubleClickMessage());
        return;
    }
    chooseKeyOfLine(line);
    RunChecked([&] { chooseLine(line, false); });
}

} // namespace exo
