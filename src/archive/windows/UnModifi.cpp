/*
 * Edits a subject's data and notes, or creates its extended text, through the shared search form.
 * Here the form stays open on focus loss and uses ModifyRules for an eight-line window. Two pairs
 * of group boxes share one place: the name list with an empty notes frame, and the data and notes
 * edits; ShowNameList and ShowDataPanels switch between them. Choosing a line fills the edits and
 * notes subjectNumber_, notesNumber_ and keyPosition_. GUARDAR checks every field through
 * ValidatedEntry and rewrites the subject at those numbers. The text button does the same after
 * finding or creating the text file, then opens it in the editor.
 */
#include "archive/windows/UnModifi.h"

#include "archive/SubjectArchive.h"
#include "archive/SubjectEntry.h"
#include "archive/SubjectExchange.h"
#include "archive/windows/UnitRegSpa.h"
#include "astro/Calendar.h"
#include "platform/Cp1252.h"
#include "platform/NumberText.h"
#include "platform/ProgramPaths.h"
#include "platform/TextPieces.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

#include <cmath>

namespace exo {

namespace {

NameWindowRules ModifyRules() {
    NameWindowRules rules;
    rules.lines = 8;
    rules.linesAbove = 3;
    rules.lowestCentre = 4;
    rules.lineDownMargin = 3;
    rules.pageUpAbove = 13;
    rules.pageDownMargin = 12;
    rules.highestMargin = 4;
    rules.firstCentreBelow = 9;
    rules.firstCentreSmall = 1;
    return rules;
}

// Maximum lengths of the four note edits; the fourth line is shown cut to kLastNoteLength.
constexpr std::array<int, 4> kNoteLengths = {70, 70, 70, 65};
constexpr std::size_t kLastNoteLength = 64;

std::string Bytes(const QLineEdit* edit) {
    return Cp1252FromQString(edit->text());
}

// Characters from … from + width − 1 (1-based) are all digits and their number lies within
// low … high. A field written with fewer digits is refused: the stored texts are read by
// position.
bool DigitsInRange(std::string_view text, std::size_t from, std::size_t width, int low, int high) {
    // from counts from 1. Example: "12/05/1990", from 4, width 2 reads "05", that is 5. A text too
    // short for the field is refused.
    if (text.size() < from - 1 + width)
        return false;
    int value = 0;
    for (const char c : text.substr(from - 1, width)) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

int Digits(std::string_view text, std::size_t from, std::size_t width) {
    // Reads the field through IntegerOrZero; ValidatedEntry uses it only on fields DigitsInRange
    // has accepted.
    return IntegerOrZero(text.substr(from - 1, width));
}

// DD/MM/YYYY, a day the calendar has.
bool DateFits(std::string_view date, bool gregorian) {
    // The digit checks only bound day 1–31, month 1–12 and year 1–2080. IsCalendarDay then
    // decides, under the given calendar, whether a day such as 29/02/1900 exists.
    return date.size() == 10 && DigitsInRange(date, 1, 2, 1, 31) &&
           DigitsInRange(date, 4, 2, 1, 12) && DigitsInRange(date, 7, 4, 1, 2080) &&
           IsCalendarDay(gregorian, Digits(date, 7, 4), Digits(date, 4, 2), Digits(date, 1, 2));
}

bool TimeFits(std::string_view time) {
    // "HH:MM" with hours 0–23 and minutes 0–59; the separator character is not checked.
    return time.size() == 5 && DigitsInRange(time, 1, 2, 0, 23) && DigitsInRange(time, 4, 2, 0, 59);
}

bool CoordinatesFit(std::string_view c) {
    // Example "45N28 009E11": latitude 0–89 with N or S as the third character, minutes 0–59,
    // longitude 0–179 with E or W as the tenth character, minutes 0–59; the sixth character is not
    // checked.
    return c.size() == 12 && DigitsInRange(c, 1, 2, 0, 89) && DigitsInRange(c, 4, 2, 0, 59) &&
           DigitsInRange(c, 7, 3, 0, 179) && DigitsInRange(c, 11, 2, 0, 59) &&
           (c[2] == 'N' || c[2] == 'S') && (c[9] == 'E' || c[9] == 'W');
}

} // namespace

bool CorrectionPlausible(std::string_view coordinates, long double correction) {
    // Coordinates shorter than ten characters are never plausible.
    if (coordinates.size() < 10)
        return false;
    int longitude = Digits(coordinates, 7, 3);
    if (coordinates[9] == 'W')
        longitude = -longitude;
    // Plausible when the correction plus longitude/15 lies within ±2. Example: longitude 009E with
    // correction 1 gives (15+9)/15 = 1.6, which passes; with correction 3, 54/15 = 3.6 fails.
    return std::fabs((15 * correction + longitude) / 15) <= 2;
}

TFoModifi::TFoModifi(QWidget* parent) : SubjectSearchForm(parent, ModifyRules(), false) {
    setObjectName(QStringLiteral("FoModifi"));
    setWindowTitle(QStringLiteral("Modificar o Crear texto"));
    setFixedSize(kClientWidth, kClientHeight);

    AddLabel(this, "Label1", QStringLiteral("Bases de datos disponibles"), {8, 8, 150, 16});
    ListaArchivi->setObjectName(QStringLiteral("ListBox1"));
    ListaArchivi->setGeometry(8, 26, 150, 130);
    EditArchi->setGeometry(8, 162, 150, 22);

    GroupBoxElenco = new QGroupBox(this);
    GroupBoxElenco->setObjectName(QStringLiteral("GroupBoxElenco"));
    GroupBoxElenco->setGeometry(166, 8, 486, 226);
    AddLabel(GroupBoxElenco, "Label2", QStringLiteral("Primeras letras del nombre"),
             {8, 14, 460, 16});
    // The base's name box, list and scroll bar move into the list box group.
    EditSoggetto->setParent(GroupBoxElenco);
    EditSoggetto->setGeometry(8, 32, 458, 22);
    AddLabel(GroupBoxElenco, "Label3", QStringLiteral("Doble clic en el nombre seleccionado"),
             {8, 60, 460, 16});
    // Eight rows of 16 pixels plus 4 gives 132 pixels.
    const int listHeight = rules_.lines * kNameRowHeight + 4;
    ListaNomi->setParent(GroupBoxElenco);
    ListaNomi->setGeometry(8, 78, 440, listHeight);
    ScrollBar1->setParent(GroupBoxElenco);
    ScrollBar1->setGeometry(450, 78, 16, listHeight);
    // setParent hides a widget, so the three moved ones are shown again.
    for (QWidget* moved : std::initializer_list<QWidget*>{EditSoggetto, ListaNomi, ScrollBar1})
        moved->show();
    // An empty frame in the notes group's place while the list is shown.
    GroupBoxAnnotFinto = new QGroupBox(this);
    GroupBoxAnnotFinto->setObjectName(QStringLiteral("GroupBoxAnnotFinto"));
    GroupBoxAnnotFinto->setGeometry(166, 240, 486, 148);

    // Same geometry as GroupBoxElenco; ShowNameList and ShowDataPanels show only one of the two.
    GroupBoxDati = new QGroupBox(this);
    GroupBoxDati->setObjectName(QStringLiteral("GroupBoxDati"));
    GroupBoxDati->setGeometry(166, 8, 486, 226);
    AddLabel(GroupBoxDati, "Label4", QStringLiteral("Nombre"), {8, 24, 100, 16});
    EditNomeSogg = AddEdit(GroupBoxDati, "EditNomeSogg", {110, 20, 366, 22});
    EditNomeSogg->setMaxLength(static_cast<int>(kKeyNameLength));
    KeepUpperCase(EditNomeSogg);
    AddLabel(GroupBoxDati, "Label5", QStringLiteral("Fecha y Hora de Nacimiento"),
             {8, 54, 170, 16});
    EditDataNasc = AddEdit(GroupBoxDati, "EditDataNasc", {180, 50, 92, 22});
    EditOraNasc = AddEdit(GroupBoxDati, "EditOraNasc", {278, 50, 56, 22});
    EditCalend = AddEdit(GroupBoxDati, "EditCalend", {340, 50, 136, 22});
    AddLabel(GroupBoxDati, "Label6", QStringLiteral("Localidad"), {8, 84, 100, 16});
    EditLocalita = AddEdit(GroupBoxDati, "EditLocalita", {110, 80, 366, 22});
    EditLocalita->setMaxLength(27);
    AddLabel(GroupBoxDati, "Label7", QStringLiteral("Corr"), {8, 114, 100, 16});
    EditGmt = AddEdit(GroupBoxDati, "EditGmt", {110, 110, 80, 22});
    AddLabel(GroupBoxDati, "Label8", QStringLiteral("Coordenad"), {206, 114, 80, 16});
    EditCoordi = AddEdit(GroupBoxDati, "EditCoordi", {290, 110, 120, 22});
    EditCoordi->setMaxLength(12);
    AddLabel(GroupBoxDati, "Label9", QStringLiteral("País"), {8, 144, 100, 16});
    EditStato = AddEdit(GroupBoxDati, "EditStato", {110, 140, 220, 22});
    EditStato->setMaxLength(20);
    AddLabel(GroupBoxDati, "Label10", QStringLiteral("Respetar formatos correctos"),
             {8, 190, 466, 16});

    GroupBoxAnnot = new QGroupBox(QStringLiteral("Notas"), this);
    GroupBoxAnnot->setObjectName(QStringLiteral("GroupBoxAnnot"));
    GroupBoxAnnot->setGeometry(166, 240, 486, 148);
    // Note edits 25 pixels apart, each limited to its length in kNoteLengths.
    for (std::size_t i = 0; i < EditMemo.size(); ++i) {
        const std::string name = "EditMemo" + std::to_string(i + 1);
        EditMemo[i] =
            AddEdit(GroupBoxAnnot, name.c_str(), {8, 20 + 25 * static_cast<int>(i), 468, 22});
        EditMemo[i]->setMaxLength(kNoteLengths[i]);
    }
    EditNfile = AddEdit(GroupBoxAnnot, "EditNfile", {8, 120, 70, 22}, true);

    BitBtnElenco = AddButton(this, "BitBtnElenco", QStringLiteral("List"), {8, 396, 70, 36});
    BitBtnRegistra =
        AddButton(this, "BitBtnRegistra", QStringLiteral("&GUARDAR"), {84, 396, 100, 36});
    BBtesto = AddButton(this, "BBtesto", QStringLiteral("Crear / Actualizar texto ampliado"),
                        {190, 396, 220, 36});
    BitBtnAncora = AddButton(this, "BitBtnAncora", QStringLiteral("&Otra vez"), {416, 396, 80, 36});
    BitBtn3 =
        AddButton(this, "BitBtn3", QStringLiteral("Volver al Menú Principal"), {502, 396, 150, 36});
    connect(BitBtnElenco, &QPushButton::clicked, this, &TFoModifi::BitBtnElencoClick);
    connect(BitBtnRegistra, &QPushButton::clicked, this, &TFoModifi::BitBtnRegistraClick);
    connect(BBtesto, &QPushButton::clicked, this, &TFoModifi::BBtestoClick);
    connect(BitBtnAncora, &QPushButton::clicked, this, &TFoModifi::BitBtnAncoraClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TFoModifi::BitBtn3Click);
    ShowNameList();
}

void TFoModifi::showEvent(QShowEvent* event) {
    SubjectSearchForm::showEvent(event);
    if (event->spontaneous())
        return;
    clearShownSubject();
    ShowNameList();
    // "Otra vez" stays off until a rewrite succeeds.
    BitBtnAncora->setEnabled(false);
    FormActivate(false);
    EditSoggetto->setFocus();
}

void TFoModifi::ShowNameList() {
    GroupBoxDati->hide();
    GroupBoxAnnot->hide();
    GroupBoxElenco->show();
    GroupBoxAnnotFinto->show();
    // Re-enables the groups that RewriteEntry disabled, so the next subject can be edited.
    GroupBoxDati->setEnabled(true);
    GroupBoxAnnot->setEnabled(true);
    ListaArchivi->setEnabled(true);
    BitBtnElenco->setEnabled(false);
    BitBtnRegistra->setEnabled(false);
    BBtesto->setEnabled(false);
}

void TFoModifi::ShowDataPanels() {
    GroupBoxElenco->hide();
    GroupBoxAnnotFinto->hide();
    GroupBoxDati->show();
    GroupBoxAnnot->show();
    ListaArchivi->setEnabled(false);
    BitBtnElenco->setEnabled(true);
    BitBtnRegistra->setEnabled(true);
    BBtesto->setEnabled(true);
}

// Only the flag is cleared; the edits keep their text until the next subject fills them.
void TFoModifi::clearShownSubject() {
    SubjectShown = false;
}

void TFoModifi::chooseLine(int, bool) {
    ShowSubjectForEditing();
}

void TFoModifi::nameBoxEnter() {
    // Enter takes the centre line only from a list longer than the retrieve form's.
    if (SubjectCount > 9 && !TypedName.empty() && positionOfLine(centreLine())) {
        setChosen(keyOfLine(centreLine()), *positionOfLine(centreLine()));
        ShowSubjectForEditing();
        return;
    }
    ShowMessage(this, doubleClickMessage());
}

void TFoModifi::ShowSubjectForEditing() {
    const std::optional<std::int64_t> number = ChosenSubjectNumber();
    if (!number || archive() == nullptr)
        return;
    const SubjectArchive::Read read = archive()->readSubject(*number);
    const SubjectNotes* notes = read.Notes ? &*read.Notes : nullptr;
    const std::string& key = chosenKey();
    const SubjectEntry entry = EntryOfRecord(read.Record, notes, key);

    EditNomeSogg->setText(QStringFromCp1252(NameOfKey(key)));
    // BirthDateText is "DD/MM/YYYY HH:MM": characters 0–9 hold the date and 11–15 the time, as
    // ValidatedEntry builds it.
    EditDataNasc->setText(QStringFromCp1252(entry.BirthDateText.substr(0, 10)));
    EditOraNasc->setText(QStringFromCp1252(entry.BirthDateText.substr(11, 5)));
    EditGmt->setText(QStringFromCp1252(entry.CorrectionText));
    EditLocalita->setText(QStringFromCp1252(entry.Locality));
    EditStato->setText(QStringFromCp1252(entry.Country));
    EditCoordi->setText(QStringFromCp1252(entry.CoordinatesText));
    EditCalend->setText(entry.Gregorian ? QStringLiteral("GREGORIANO")
                                        : QStringLiteral("GIULIANO"));
    // A subject without notes shows none: the lines of the subject before must not be
    // written into this one.
    for (QLineEdit* edit : EditMemo)
        edit->clear();
    EditNfile->clear();
    // Notes are shown only for a record with a notes number whose notes were read.
    if (read.NotesNumber != 0 && notes) {
        for (std::size_t i = 0; i < 3; ++i)
            EditMemo[i]->setText(QStringFromCp1252(notes->Lines[i].view()));
        // The fourth line is cut to 64 characters and its trailing blanks are dropped.
        EditMemo[3]->setText(QStringFromCp1252(
            WithoutTrailingBlanks(notes->Lines[3].view().substr(0, kLastNoteLength))));
        EditNfile->setText(QStringFromCp1252(TextNumberOf(notes)));
    }
    // RewriteEntry writes at these numbers, whatever the edits later hold.
    subjectNumber_ = *number;
    notesNumber_ = read.NotesNumber;
    keyPosition_ = chosenPosition();
    SubjectShown = true;
    ShowDataPanels();
}

std::optional<SubjectEntry> TFoModifi::ValidatedEntry() {
    for (QLineEdit* edit : {EditNomeSogg, EditDataNasc, EditOraNasc, EditCalend, EditLocalita,
                            EditGmt, EditCoordi, EditStato})
        edit->setText(edit->text().trimmed());
    const std::string date = Bytes(EditDataNasc);
    const std::string time = Bytes(EditOraNasc);
    const std::string coordinates = Bytes(EditCoordi);
    const std::string calendar = Bytes(EditCalend);
    // The date is checked before the calendar edit: a text that names no calendar is taken as
    // the Julian one, which has every day the Gregorian one has, and is refused after.
    if (!DateFits(date, calendar == "GREGORIANO")) {
        ShowMessage(this, QStringLiteral("Fecha de nacimiento incorrecta o incomplete"));
        return std::nullopt;
    }
    if (!TimeFits(time)) {
        ShowMessage(this, QStringLiteral("Hora nacimiento incorrecta o incompleta"));
        return std::nullopt;
    }
    if (!CoordinatesFit(coordinates)) {
        ShowMessage(this, QStringLiteral("Coordenadas incorrecta o incomplete"));
        return std::nullopt;
    }
    if (calendar != "GREGORIANO" && calendar != "GIULIANO") {
        ShowMessage(this, QStringLiteral("Error definición Calendar"));
        return std::nullopt;
    }
    // A comma is accepted as the decimal mark: "1,5" parses as 1.5, while the entry keeps the text
    // as typed.
    std::string correctionText = Bytes(EditGmt);
    std::string withPoints = correctionText;
    std::replace(withPoints.begin(), withPoints.end(), ',', '.');
    long double correction = 0;
    long double stored = 0;
    // The stamp keeps five characters of the text: they too must read as a number.
    if (!ParseReal(withPoints, correction) || !std::isfinite(correction) ||
        !ParseTypedReal(EnteredCorrectionText(correctionText).substr(0, 5), stored)) {
        ShowMessage(this, QStringLiteral("Error en la entrada \"Corr.\" (corrección total)"));
        return std::nullopt;
    }
    // Compared as float; ±12 itself is accepted.
    if (static_cast<float>(correction) > 12.0f || static_cast<float>(correction) < -12.0f) {
        ShowMessage(this, QStringLiteral("Corr\" muestra un valor imposible"));
        return std::nullopt;
    }
    // An implausible pair asks for confirmation, and a No cancels the save.
    if (!CorrectionPlausible(coordinates, correction) &&
        !AskQuestion(
            this, QStringLiteral("Explorer"),
            QStringLiteral("Possibile Incongruenza tra Longitudine e \"Corr\", Confermi i Dati?")))
        return std::nullopt;

    SubjectEntry entry;
    // The name is cut to the key name length.
    entry.Name = Bytes(EditNomeSogg).substr(0, kKeyNameLength);
    entry.BirthDateText = date + " " + time;
    entry.CorrectionText = correctionText;
    entry.Correction = correction;
    entry.CoordinatesText = coordinates;
    entry.Locality = Bytes(EditLocalita);
    entry.Country = Bytes(EditStato);
    entry.Gregorian = calendar == "GREGORIANO";
    // The Julian day of the local date and time, shifted by correction/24 days; a correction of 1
    // adds 1/24.
    entry.JulianDay = JulianDayOf(entry.Gregorian ? 1 : 0, Digits(time, 4, 2), Digits(time, 1, 2),
                                  Digits(date, 7, 4), Digits(date, 4, 2), Digits(date, 1, 2)) +
                      correction / 24;
    for (std::size_t i = 0; i < EditMemo.size(); ++i)
        entry.NoteLines[i] = Bytes(EditMemo[i]);
    entry.TextNumber = Bytes(EditNfile);
    return entry;
}

void TFoModifi::RewriteEntry(const SubjectEntry& entry) {
    // The groups are disabled while writing so that nothing is edited halfway through.
    GroupBoxDati->setEnabled(false);
    GroupBoxAnnot->setEnabled(false);
    BitBtnElenco->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool written = false;
    RunChecked([&] {
        RewriteSubject(selectedArchive(), keyPosition_, subjectNumber_, notesNumber_, entry);
        written = true;
    });
    QApplication::restoreOverrideCursor();
    if (!written) {
        // Nothing was saved: the data stay editable for another try.
        GroupBoxDati->setEnabled(true);
        GroupBoxAnnot->setEnabled(true);
        BitBtnElenco->setEnabled(true);
        return;
    }
    SubjectShown = false;
    // The archive is reopened to reload its keys, since the rewritten entry may change its key.
    OpenSelectedArchive();
    // After a save only "Otra vez" and the return button lead on; the saved data stay shown but
    // disabled.
    BitBtnAncora->setEnabled(true);
    ListaArchivi->setEnabled(false);
    BitBtnRegistra->setEnabled(false);
    BBtesto->setEnabled(false);
}

bool TFoModifi::ValidateAndRewrite() {
    // Nothing happens unless a subject is shown in the data view.
    if (GroupBoxDati->isHidden() || !SubjectShown)
        return false;
    const std::optional<SubjectEntry> entry = ValidatedEntry();
    if (!entry)
        return false;
    RewriteEntry(*entry);
    // RewriteEntry clears SubjectShown only on success, so the result tells whether it saved.
    return !SubjectShown;
}

void TFoModifi::BitBtnRegistraClick() {
    ValidateAndRewrite();
}

void TFoModifi::BBtestoClick() {
    if (GroupBoxDati->isHidden() || !SubjectShown)
        return;
    // The checks come first, so that a refused save reserves no text number.
    std::optional<SubjectEntry> entry = ValidatedEntry();
    if (!entry)
        return;
    const std::string archiveName = selectedArchive();
    std::string textFile;
    const bool ready = RunChecked([&] {
        const std::string number = Bytes(EditNfile);
        // An existing text file for the number in the edit is reused. Otherwise a fresh number is
        // reserved and the file is created under the subject's name.
        if (!number.empty() && FileExists(TextFileName(archiveName, number))) {
            textFile = TextFileName(archiveName, number);
            return;
        }
        const std::string fresh = NextTextNumber(archiveName);
        EditNfile->setText(QStringFromCp1252(fresh));
        textFile = CreateSubjectText(archiveName, fresh, entry->Name);
    });
    if (!ready)
        return;
    // The entry takes the number now in the edit, so the rewritten record points to the text file.
    entry->TextNumber = Bytes(EditNfile);
    RewriteEntry(*entry);
    if (SubjectShown) // the rewrite failed
        return;
    // The editor opens only after the record has been saved and the text loaded.
    if (RunChecked([&] { WriteTextToEdit(textFile); }))
        ShowSubjectTextEditor(this);
}

void TFoModifi::BitBtnElencoClick() {
    SubjectShown = false;
    ShowNameList();
    clearNameBox();
    // DrawList reads the archive, so a failure is reported rather than thrown.
    RunChecked([this] { DrawList(); });
}

void TFoModifi::BitBtnAncoraClick() {
    // Unlike the List button, this one also switches itself off until the next save.
    BitBtnAncora->setEnabled(false);
    SubjectShown = false;
    ShowNameList();
    clearNameBox();
    RunChecked([this] { DrawList(); });
}

void TFoModifi::BitBtn3Click() {
    reject();
}

} // namespace exo
