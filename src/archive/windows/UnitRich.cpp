/*
 * Runs the retrieve dialog on top of SubjectSearchForm. The base class handles the name list and
 * the search, and calls back through chooseLine and nameBoxEnter once a line is picked.
 * ShowRetrievedSubject reads the chosen record, fills the fields and notes, and keeps the result
 * in shown_. OK copies shown_, swaps in the edited name, locality and country, and makes the copy
 * current. The swap button rotates the key's name parts, counting presses in NamePartCycle, and
 * closing writes the search state back.
 */
#include "archive/windows/UnitRich.h"
#include "archive/SubjectArchive.h"
#include "archive/SubjectEntry.h"
#include "archive/SubjectExchange.h"

#include "platform/Cp1252.h"
#include "platform/TextPieces.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

namespace exo {

namespace {

// A nine-line name window with these margins, which the constructor hands to SubjectSearchForm.
NameWindowRules RetrieveRules() {
    NameWindowRules rules;
    rules.lines = 9;
    rules.linesAbove = 4;
    rules.lowestCentre = 5;
    rules.lineDownMargin = 4;
    rules.pageUpAbove = 14;
    rules.pageDownMargin = 13;
    rules.highestMargin = 4;
    rules.firstCentreBelow = 9;
    rules.firstCentreSmall = 0;
    return rules;
}

} // namespace

// Example: for "AAA  BBB CCC DDD (X)", the text before "(" is "AAA  BBB CCC DDD ". The first two
// parts are "AAA" and "BBB", and the third runs from "CCC" to the last non-blank character, giving
// "CCC DDD". A name with no "(" keeps all its text, because find returns npos. A blank name gives
// no parts.
std::vector<std::string> NameParts(std::string_view name) {
    const std::string_view beforeParenthesis = name.substr(0, name.find('('));
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (parts.size() < 3) {
        at = beforeParenthesis.find_first_not_of(' ', at);
        if (at == std::string_view::npos)
            break;
        std::size_t end = beforeParenthesis.find(' ', at);
        if (parts.size() == 2) // the third part is the rest of the name
            end = beforeParenthesis.find_last_not_of(' ') + 1;
        parts.emplace_back(beforeParenthesis.substr(at, end - at));
        at = end;
    }
    return parts;
}

// Presses count from 1, since NamePartCycle is incremented before each call. With two parts A and
// B, odd presses give "B A" and even presses give "A B". With three parts A, B and C, press 6
// gives "A B C" back and press 7 starts the cycle again.
std::string RotatedName(const std::vector<std::string>& parts, int press) {
    if (parts.size() == 2)
        return press % 2 == 1 ? parts[1] + " " + parts[0] : parts[0] + " " + parts[1];
    if (parts.size() == 3) {
        // The orders of the presses 1 to 6, as indexes of the parts.
        static constexpr int kOrders[6][3] = {{1, 2, 0}, {0, 2, 1}, {1, 0, 2},
                                              {2, 0, 1}, {2, 1, 0}, {0, 1, 2}};
        const int* order = kOrders[(press - 1) % 6];
        return parts[order[0]] + " " + parts[order[1]] + " " + parts[order[2]];
    }
    // No parts gives an empty string. One part is returned as it is.
    return parts.empty() ? std::string() : parts[0];
}

TFormRich::TFormRich(QWidget* parent) : SubjectSearchForm(parent, RetrieveRules(), true) {
    setObjectName(QStringLiteral("FormRich"));
    setWindowTitle(QStringLiteral("Llame los datos desde la base de datos"));
    setFixedSize(kClientWidth, kClientHeight);

    layOutSearchControls(QStringLiteral("Seleccionada"),
                         QStringLiteral("Haga doble clic para seleccionar"));

    AddLabel(this, "Label5", QStringLiteral("Nombre:"), {8, 234, 78, 16});
    EditNome = AddEdit(this, "EditNome", {90, 230, 300, 22});
    AddLabel(this, "Label6", QStringLiteral("Fecha:"), {8, 260, 78, 16});
    EditData = AddEdit(this, "EditData", {90, 256, 140, 22}, true);
    AddLabel(this, "Label7", QStringLiteral("Corr:"), {250, 260, 48, 16});
    EditCorr = AddEdit(this, "EditCorr", {300, 256, 90, 22}, true);
    AddLabel(this, "Label8", QStringLiteral("Localidad:"), {8, 286, 78, 16});
    EditLocal = AddEdit(this, "EditLocal", {90, 282, 300, 22});
    AddLabel(this, "Label9", QStringLiteral("País:"), {8, 312, 78, 16});
    EditNaz = AddEdit(this, "EditNaz", {90, 308, 300, 22});
    AddLabel(this, "Label10", QStringLiteral("Coorden.:"), {8, 338, 78, 16});
    EditCoord = AddEdit(this, "EditCoord", {90, 334, 140, 22}, true);
    AddLabel(this, "Label11", QStringLiteral("Calend:"), {250, 338, 48, 16});
    EditCal = AddEdit(this, "EditCal", {300, 334, 90, 22}, true);
    // OK takes these three texts as the user edited them, so they are the only fields with length
    // limits: 43 for the name, 27 for the locality and 20 for the country.
    EditNome->setMaxLength(43);
    EditLocal->setMaxLength(27);
    EditNaz->setMaxLength(20);

    AddLabel(this, "Label12", QStringLiteral("Notas"), {404, 234, 200, 16});
    MemoAnnotaz = new QPlainTextEdit(this);
    MemoAnnotaz->setObjectName(QStringLiteral("MemoAnnotaz"));
    MemoAnnotaz->setGeometry(404, 252, 200, 104);
    MemoAnnotaz->setReadOnly(true);

    BitBtnInverti = AddButton(this, "BitBtnInverti", QStringLiteral("Invertir Apellido / Nombre"),
                              {8, 384, 222, 36});
    BitBtnOK = AddButton(this, "BitBtnOK", QStringLiteral("&OK"), {404, 384, 96, 36});
    BitBtnAnnulla = AddButton(this, "BitBtnAnnulla", QStringLiteral("&Anular"), {508, 384, 96, 36});

    connect(BitBtnInverti, &QPushButton::clicked, this, &TFormRich::BitBtnInvertiClick);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormRich::BitBtnOKClick);
    connect(BitBtnAnnulla, &QPushButton::clicked, this, &TFormRich::BitBtnAnnullaClick);
}

// Only on a show the program itself triggers is the previous subject cleared before
// FormActivate(false) runs. Spontaneous shows leave the form as it was.
void TFormRich::showEvent(QShowEvent* event) {
    SubjectSearchForm::showEvent(event);
    if (event->spontaneous())
        return;
    clearShownSubject();
    FormActivate(false);
    EditSoggetto->setFocus();
}

QString TFormRich::doubleClickMessage() const {
    return QStringLiteral("Haga doble clic en la lista Nombre");
}

// Only the temporary archive is refused, with a message; any other name is accepted.
bool TFormRich::acceptsArchive(const std::string& archive) {
    if (archive != kTemporaryArchive)
        return true;
    ShowMessage(this, QStringLiteral("Nombre de archivo no admitido"));
    return false;
}

// The rotation count is reset together with the parts, so a new subject starts again at press 1.
// With both buttons disabled, OK and the swap do nothing until a subject is shown.
void TFormRich::clearShownSubject() {
    shown_.reset();
    nameParts_.clear();
    NamePartCycle = 0;
    for (QLineEdit* edit : {EditNome, EditLocal, EditNaz, EditData, EditCorr, EditCoord, EditCal})
        edit->clear();
    MemoAnnotaz->clear();
    BitBtnInverti->setEnabled(false);
    BitBtnOK->setEnabled(false);
}

// A click and a double click both show the subject the base class has chosen; both arguments are
// ignored.
void TFormRich::chooseLine(int, bool) {
    ShowRetrievedSubject();
}

// Looks for a line whose key begins with the typed letters and which has a record position. In
// window mode only the centre line is tested. If no line matches, the double-click hint is shown
// and nothing is chosen.
void TFormRich::nameBoxEnter() {
    const auto begins = [this](int line) {
        const std::string& key = keyOfLine(line);
        // compare(0, n, TypedName) looks only at the key's first n characters, where n is the
        // length of TypedName.
        return positionOfLine(line) && key.compare(0, TypedName.size(), TypedName) == 0;
    };
    int line = -1;
    if (windowMode()) {
        if (begins(centreLine()))
            line = centreLine();
    } else if (!TypedName.empty()) {
        // Every key is on the list: the first line that begins with the letters is the one
        // the search found.
        for (int i = 0; i < lineCount() && line < 0; ++i)
            if (begins(i))
                line = i;
    }
    if (line < 0) {
        ShowMessage(this, doubleClickMessage());
        return;
    }
    setChosen(keyOfLine(line), *positionOfLine(line));
    ShowRetrievedSubject();
}

// The form is cleared first, so when there is no number or no archive it stays blank with both
// buttons disabled.
void TFormRich::ShowRetrievedSubject() {
    clearShownSubject();
    const std::optional<std::int64_t> number = ChosenSubjectNumber();
    if (!number || archive() == nullptr)
        return;
    const std::string& key = chosenKey();
    // The last five characters of the key are written, or the whole key if it is shorter. For a
    // 12-character key, that is characters 8 to 12.
    WriteSelectedNumber(key.substr(key.size() >= 5 ? key.size() - 5 : 0), selectedArchive());
    const SubjectArchive::Read read = archive()->readSubject(*number);
    // The notes are optional in a read. notes points into read, which lives until the end of this
    // method, so it is valid for both uses below.
    const SubjectNotes* notes = read.Notes ? &*read.Notes : nullptr;
    const SubjectEntry entry = EntryOfRecord(read.Record, notes, key);
    CurrentSubject shown =
        CurrentOfRetrieved(selectedArchive(), key, read.Record, notes, archive()->hasNotes());
    // The name parts come from the name portion of the key (its first kKeyNameLength characters),
    // not from the displayed name.
    nameParts_ = NameParts(key.substr(0, kKeyNameLength));
    EditNome->setText(QStringFromCp1252(shown.Name));
    EditData->setText(QStringFromCp1252(entry.BirthDateText));
    EditCorr->setText(QStringFromCp1252(entry.CorrectionText));
    EditCoord->setText(QStringFromCp1252(entry.CoordinatesText));
    EditLocal->setText(QStringFromCp1252(DisplayedLocality(entry.Locality)));
    EditNaz->setText(QStringFromCp1252(entry.Country));
    EditCal->setText(entry.Gregorian ? QStringLiteral("GREG") : QStringLiteral("GIUL"));
    MemoAnnotaz->setPlainText(QStringFromCp1252(shown.NotesLine));
    // If any call above does not return normally, shown_ stays empty and both buttons stay
    // disabled.
    shown_ = std::move(shown);
    BitBtnInverti->setEnabled(true);
    BitBtnOK->setEnabled(true);
    BitBtnOK->setFocus();
    clearNameBox();
}

// A name needs at least two parts to rotate. With parts A, B and C, presses 1, 2 and 3 give "B C
// A", "A C B" and "B A C". The result goes into both the name edit and the search box.
void TFormRich::BitBtnInvertiClick() {
    if (!shown_ || nameParts_.size() < 2)
        return;
    ++NamePartCycle;
    const QString name = QStringFromCp1252(RotatedName(nameParts_, NamePartCycle));
    EditNome->setText(name);
    EditSoggetto->setText(name);
}

void TFormRich::BitBtnOKClick() {
    // A press while the name box is red only clears it and turns it aqua; a later press goes on to
    // store.
    if (nameBoxRed()) {
        clearNameBox();
        setNameBoxColour(kFormAqua);
        return;
    }
    if (!shown_)
        return;
    const bool written = RunChecked([this] {
        // The name, locality and country as the form shows them, edited or not. The notes
        // and the text go with the subject that becomes current, and only with it: a subject
        // only looked at leaves the current one's notes as they are.
        CurrentSubject current = *shown_;
        // The first 12 characters of Place are kept as they were and the edited locality is
        // appended after them, so editing the locality cannot change them.
        const std::string coordinates(current.Record.Place.view().substr(0, 12));
        current.Name = Cp1252FromQString(EditNome->text());
        current.Record.Place = coordinates + Cp1252FromQString(EditLocal->text());
        current.Record.Country = Cp1252FromQString(EditNaz->text());
        CloseSelectedArchive();
        MakeSubjectCurrent(current);
    });
    // The dialog is accepted only when RunChecked reports success; otherwise it stays open.
    if (written)
        accept();
}

void TFormRich::BitBtnAnnullaClick() {
    reject();
}

// Runs on every close, whether OK or cancel, before the base class closes. The state is saved only
// when an archive is selected and a key is chosen at a position above 0. The text kept is what was
// typed, or the chosen key if nothing was typed.
void TFormRich::done(int result) {
    if (!selectedArchive().empty() && !chosenKey().empty() && chosenPosition() > 0) {
        const std::string lastHeld = TypedName.empty() ? chosenKey() : TypedName;
        RunChecked([&] {
            WriteArchiveSelection(selectedArchive(), chosenKey(), chosenPosition(), lastHeld);
        });
    }
    SubjectSearchForm::done(result);
}

} // namespace exo
