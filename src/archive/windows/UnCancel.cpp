/*
 * Deletes a subject's key from an archive through the shared search form, which here closes when
 * it loses the focus and uses DeleteRules for a nine-line window. A double click, or Enter on the
 * centre line, shows the subject's record and notes in two read-only memos and enables the delete
 * button. That button reads the subject again and checks that the key still stands at its
 * position. Only then does it remove the key, shrink the window centre to the new count and redraw
 * the list. SubjectShown and textNumber_ tie the shown subject to the deletion.
 */
#include "archive/windows/UnCancel.h"
#include "archive/SubjectArchive.h"
#include "archive/SubjectEntry.h"

#include "platform/Cp1252.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

namespace exo {

namespace {

NameWindowRules DeleteRules() {
    NameWindowRules rules;
    rules.lines = 9;
    rules.linesAbove = 4;
    rules.lowestCentre = 5;
    rules.lineDownMargin = 4;
    rules.pageUpAbove = 14;
    rules.pageDownMargin = 13;
    rules.highestMargin = 4;
    rules.firstCentreBelow = 10;
    rules.firstCentreSmall = 1;
    return rules;
}

} // namespace

TFoCancel::TFoCancel(QWidget* parent) : SubjectSearchForm(parent, DeleteRules(), true) {
    setObjectName(QStringLiteral("FoCancel"));
    setWindowTitle(QStringLiteral("Deleting data from database"));
    setFixedSize(kClientWidth, kClientHeight);

    layOutSearchControls(QStringLiteral("Elegir el base de datos"),
                         QStringLiteral("Doble clic en el nombre que desea borrar"));

    AddLabel(this, "Label5", QStringLiteral("Verificación de Datos a Eliminar"), {8, 230, 380, 16});
    MemoSogg = new QPlainTextEdit(this);
    MemoSogg->setObjectName(QStringLiteral("MemoSogg"));
    MemoSogg->setGeometry(8, 248, 380, 130);
    MemoSogg->setReadOnly(true);
    MemoSogg->setLineWrapMode(QPlainTextEdit::NoWrap);
    AddLabel(this, "Label6", QStringLiteral("Anotaciones"), {404, 230, 200, 16});
    MemoAnnotaz = new QPlainTextEdit(this);
    MemoAnnotaz->setObjectName(QStringLiteral("MemoAnnotaz"));
    MemoAnnotaz->setGeometry(404, 248, 200, 104);
    MemoAnnotaz->setReadOnly(true);
    Label10 = AddLabel(this, "Label10", QString(), {404, 358, 200, 18});
    Label10->hide();

    BitBtnElimina =
        AddButton(this, "BitBtnElimina", QStringLiteral("&Elimina los Datos"), {8, 390, 200, 36});
    BitBtnRitorna = AddButton(this, "BitBtnRitorna", QStringLiteral("&Volver al Menú Principal"),
                              {404, 390, 200, 36});
    connect(BitBtnElimina, &QPushButton::clicked, this, &TFoCancel::BitBtnEliminaClick);
    connect(BitBtnRitorna, &QPushButton::clicked, this, &TFoCancel::BitBtnRitornaClick);
}

void TFoCancel::showEvent(QShowEvent* event) {
    SubjectSearchForm::showEvent(event);
    // A spontaneous show keeps the shown subject and the list.
    if (event->spontaneous())
        return;
    // Cleared before the archives are listed, so no subject from an earlier visit can be deleted.
    clearShownSubject();
    FormActivate(false);
    EditSoggetto->setFocus();
}

void TFoCancel::clearShownSubject() {
    SubjectShown = false;
    textNumber_.clear();
    MemoSogg->clear();
    MemoAnnotaz->clear();
    Label10->hide();
    BitBtnElimina->setEnabled(false);
}

void TFoCancel::chooseLine(int, bool byDoubleClick) {
    ShowSubjectForDeletion(byDoubleClick);
}

void TFoCancel::nameBoxEnter() {
    // Enter takes the centre line only when there are more subjects than window lines, letters
    // have been typed and that line exists; otherwise the double-click message is shown.
    if (SubjectCount > rules_.lines && !TypedName.empty() && positionOfLine(centreLine())) {
        setChosen(keyOfLine(centreLine()), *positionOfLine(centreLine()));
        ShowSubjectForDeletion(false);
        return;
    }
    ShowMessage(this, doubleClickMessage());
}

bool TFoCancel::ShowSubjectForDeletion(bool byDoubleClick) {
    const std::optional<std::int64_t> number = ChosenSubjectNumber();
    if (!number || archive() == nullptr)
        return false;
    const SubjectArchive::Read read = archive()->readSubject(*number);
    // Null when the record has no notes; EntryOfRecord and ShownNotesLine get it as is.
    const SubjectNotes* notes = read.Notes ? &*read.Notes : nullptr;
    const std::string& key = chosenKey();
    const SubjectEntry entry = EntryOfRecord(read.Record, notes, key);

    const QStringList lines = {
        QStringFromCp1252(key.substr(0, kKeyNameLength)),
        QStringFromCp1252("Nascita " + entry.BirthDateText + "  Correz. " + entry.CorrectionText),
        QStringFromCp1252("Località: "_cp + entry.Locality),
        QStringFromCp1252("Nazionalità: "_cp + entry.Country),
        QStringFromCp1252("Coordinate: " + entry.CoordinatesText),
        entry.Gregorian ? QStringLiteral("Calendario: GREGORIANO")
                        : QStringLiteral("Calendario: GIULIANO"),
        QStringFromCp1252(read.Record.ReservedB.view()),
    };
    MemoSogg->setPlainText(lines.join(QLatin1Char('\n')));
    MemoAnnotaz->setPlainText(archive()->hasNotes() ? QStringFromCp1252(ShownNotesLine(notes))
                                                    : QString());
    // Kept for DeleteChosenKey, which hands it to DeleteSubjectKey.
    textNumber_ = TextNumberOf(notes);
    // The text number label appears only for a choice made by double click.
    if (byDoubleClick) {
        Label10->setText(QStringFromCp1252(textNumber_));
        Label10->show();
    }
    SubjectShown = true;
    BitBtnElimina->setEnabled(true);
    return true;
}

void TFoCancel::BitBtnEliminaClick() {
    if (!SubjectShown) {
        ShowMessage(this, QStringLiteral("Haga doble clic en la lista"));
        return;
    }
    bool shownAgain = false;
    // The subject is read again before deleting. ChosenSubjectNumber may fail and turn the name
    // box red, and an exception ends the click here.
    if (!RunChecked([&] { shownAgain = ShowSubjectForDeletion(false); }))
        return;
    if (nameBoxRed()) {
        clearNameBox();
        setNameBoxColour(kFormAqua);
        ShowMessage(this, QStringLiteral("Selección Inválida"));
        return;
    }
    // Deletion needs a freshly shown subject, an open archive, a chosen key and a position from 1
    // up.
    if (!shownAgain || archive() == nullptr || chosenKey().empty() || chosenPosition() <= 0) {
        ShowMessage(this, QStringLiteral("Selección Inválida"));
        return;
    }
    RunChecked([this] { DeleteChosenKey(); });
}

void TFoCancel::DeleteChosenKey() {
    // The key must still be where it was chosen: only that key is ever removed.
    if (chosenPosition() > SubjectCount ||
        archive()->readKey(chosenPosition()).Key.view() != chosenKey()) {
        ShowMessage(this, QStringLiteral("Selección Inválida"));
        return;
    }
    // CursorBack restores the cursor even when DeleteSubjectKey throws to the RunChecked around
    // this call.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    DeleteSubjectKey(selectedArchive(), chosenPosition(), textNumber_);

    // The count is reread and the centre moves up one line, clamped in window mode. Example:
    // centre 27 with 31 subjects becomes 26 with 30, inside the range 5 to 26. Under ten subjects,
    // the centre is 1.
    SubjectCount = archive()->count();
    if (WindowCentre > 9)
        --WindowCentre;
    if (SubjectCount < 10)
        WindowCentre = 1;
    if (windowMode())
        WindowCentre = std::clamp<std::int64_t>(WindowCentre, rules_.lowestCentre,
                                                SubjectCount - rules_.highestMargin);
    clearShownSubject();
    forgetChosen();
    clearNameBox();
    {
        // Blocked so that the range change raises no scroll signal before DrawList. The range
        // stays at least 1 to 1, even for an emptied archive.
        const QSignalBlocker blocker(ScrollBar1);
        ScrollBar1->setRange(1, static_cast<int>(std::max<std::int64_t>(SubjectCount, 1)));
    }
    DrawList();
    // An emptied archive leaves nothing to search.
    if (SubjectCount <= 0)
        setSearchEnabled(false);
}

void TFoCancel::BitBtnRitornaClick() {
    clearShownSubject();
    clearNameBox();
    reject();
}

} // namespace exo
