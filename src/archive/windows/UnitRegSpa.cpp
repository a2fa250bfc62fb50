/*
 * Builds and runs the modal store dialog. RegisterSubject copies the collected subject in, runs
 * the dialog and returns the stored_ flag, which only StoreShownSubject sets. Each show that the
 * program itself triggers runs FormActivate. FormActivate clears the notes and the text number,
 * refills the archive list, fills in the subject's fields and uses StoreCorrectionOf to decide
 * whether the two store buttons are enabled. The archive picked in the list and the correction
 * worked out on showing stay in archive_ and correction_ until a store button uses them. The
 * note-line key filter and the shared report-editor slot sit beside the form.
 */
#include "archive/windows/UnitRegSpa.h"

#include "archive/SubjectArchive.h"
#include "archive/SubjectEntry.h"
#include "archive/SubjectExchange.h"
#include "archive/windows/SubjectSearch.h"
#include "astro/Calendar.h"
#include "platform/Cp1252.h"
#include "platform/NumberText.h"
#include "platform/PlacedWidgets.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace exo {

namespace {

// Maximum lengths of the four note lines by index: EditMemo[i] gets kNoteLengths[i], so the first
// three lines take 70 characters and the last takes 65.
constexpr std::array<int, 4> kNoteLengths = {70, 70, 70, 65};

// The editor lives in a function-local static, so it exists from the first call whatever the order
// of static set-up, and every form shares this one slot. An empty std::function means no editor
// has been handed in.
SubjectTextEditor& TextEditor() {
    static SubjectTextEditor editor;
    return editor;
}

// A zone text that is a bare sign stands for zero hours.
// Moves the focus between the note lines: Down and Enter to the next, Up to the one before,
// Enter on the last to the store button.
class NoteLineKeys : public QObject {
  public:
    NoteLineKeys(QObject* parent, std::array<QLineEdit*, 4> lines, QPushButton* store)
        : QObject(parent), lines_(lines), store_(store) {}

  protected:
    // Returns true for the keys it handles, so the line edit never sees them. Other events, other
    // keys and objects that are not one of the four lines pass through with false.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto found = std::find(lines_.begin(), lines_.end(), watched);
        if (found == lines_.end())
            return false;
        // Index of the watched line, from 0 to 3.
        const auto line = static_cast<std::size_t>(found - lines_.begin());
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on the last line (index 3) moves to the store button instead of wrapping round
            // to the first line.
            if (line == lines_.size() - 1)
                store_->setFocus();
            else
                lines_[line + 1]->setFocus();
            return true;
        case Qt::Key_Down:
            // Down on the last line and Up on the first change nothing, but the key is still
            // swallowed by the return below.
            if (line + 1 < lines_.size())
                lines_[line + 1]->setFocus();
            return true;
        case Qt::Key_Up:
            if (line > 0)
                lines_[line - 1]->setFocus();
            return true;
        default:
            return false;
        }
    }

  private:
    std::array<QLineEdit*, 4> lines_;
    QPushButton* store_;
};

} // namespace

// Replaces the shared editor for every form. Passing an empty function turns the editor off again.
void SetSubjectTextEditor(SubjectTextEditor editor) {
    TextEditor() = std::move(editor);
}

void ShowSubjectTextEditor(QWidget* over) {
    // Calling an empty std::function throws std::bad_function_call, so the test must come first.
    if (TextEditor())
        TextEditor()(over);
}

// Places every child at fixed coordinates in a fixed-size client area and wires the buttons.
// WindowStaysOnTopHint keeps the form above other windows.
TFormRegSpa::TFormRegSpa(QWidget* parent)
    : QDialog(parent, kFormWindowFlags | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormRegSpa"));
    setWindowTitle(QStringLiteral("Registro de las fechas de nacimiento"));
    setFixedSize(kClientWidth, kClientHeight);

    AddLabel(this, "Label1", QStringLiteral("DATABASE disponibles"), {8, 8, 150, 16});
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 26, 150, 118);
    EditArchi = AddEdit(this, "EditArchi", {8, 150, 150, 22}, true);

    AddLabel(this, "Label2", QStringLiteral("Los datos ya no son editables"), {170, 8, 380, 16});
    // Adds a label in the left column and returns the edit placed at x 268. The label sits four
    // pixels lower than its edit so the texts line up, and its object name is the edit's name plus
    // "Label".
    const auto row = [this](const char* label, const char* name, int top, int width) {
        AddLabel(this, (std::string(name) + "Label").c_str(), QString::fromUtf8(label),
                 {170, top + 4, 96, 16});
        return AddEdit(this, name, {268, top, width, 22}, true);
    };
    EditNomeSogg = row("Nombre:", "EditNomeSogg", 26, 282);
    EditDataNasc = row("Fecha:", "EditDataNasc", 52, 130);
    AddLabel(this, "EditGmtLabel", QStringLiteral("Corr:"), {404, 56, 40, 16});
    EditGmt = AddEdit(this, "EditGmt", {446, 52, 104, 22}, true);
    EditLocalita = row("Localidad:", "EditLocalita", 78, 282);
    EditStato = row("País:", "EditStato", 104, 282);
    EditCoord = row("Coorden.:", "EditCoord", 130, 130);
    AddLabel(this, "EditCalendLabel", QStringLiteral("Calend:"), {404, 134, 44, 16});
    EditCalend = AddEdit(this, "EditCalend", {446, 130, 104, 22}, true);
    EditJd = AddEdit(this, "EditJd", {268, 156, 130, 22}, true);

    AddLabel(this, "Label3", QStringLiteral("Notas"), {8, 184, 60, 16});
    AddLabel(this, "Label4", QStringLiteral("Datos opcionales"), {70, 184, 200, 16});
    // The note lines are 26 pixels apart, with tops at 202, 228, 254 and 280.
    for (std::size_t i = 0; i < EditMemo.size(); ++i) {
        const std::string name = "EditMemo" + std::to_string(i + 1);
        EditMemo[i] = AddEdit(this, name.c_str(), {8, 202 + 26 * static_cast<int>(i), 542, 22});
        EditMemo[i]->setMaxLength(kNoteLengths[i]);
        KeepUpperCase(EditMemo[i]);
    }
    EditNfile = AddEdit(this, "EditNfile", {8, 308, 70, 22}, true);

    BitBtnRegistra =
        AddButton(this, "BitBtnRegistra", QStringLiteral("GUARDAR"), {8, 350, 120, 40});
    BBregText = AddButton(this, "BBregText", QStringLiteral("Guardar y Crear Archivos de Texto"),
                          {136, 350, 240, 40});
    BBannulla =
        AddButton(this, "BBannulla", QStringLiteral("&Anular  y  Volver"), {384, 350, 166, 40});

    // One filter serves all four lines; it finds out which line got the key by looking up the
    // watched object.
    auto* keys = new NoteLineKeys(this, EditMemo, BitBtnRegistra);
    for (QLineEdit* line : EditMemo)
        line->installEventFilter(keys);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFormRegSpa::ListBox1Click);
    connect(BitBtnRegistra, &QPushButton::clicked, this, &TFormRegSpa::BitBtnRegistraClick);
    connect(BBregText, &QPushButton::clicked, this, &TFormRegSpa::BBregTextClick);
    connect(BBannulla, &QPushButton::clicked, this, &TFormRegSpa::BBannullaClick);
}

// exec blocks until accept or reject. FormActivate resets stored_ when the form is shown, so the
// value returned reflects only this showing.
bool TFormRegSpa::RegisterSubject(const CollectedSubject& subject) {
    setCollectedSubject(subject);
    exec();
    return stored_;
}

void TFormRegSpa::setCollectedSubject(const CollectedSubject& subject) {
    subject_ = subject;
}

// Spontaneous show events come from the window system, for example when the window is restored.
// Only the show that exec triggers runs FormActivate, so notes already typed are not wiped by a
// restore.
void TFormRegSpa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TFormRegSpa::FormActivate() {
    stored_ = false;
    for (QLineEdit* line : EditMemo)
        line->clear();
    EditNfile->clear();
    FillArchiveList();

    const std::string zone = ZoneTextOf(subject_.GmtText);
    EditNomeSogg->setText(QStringFromCp1252(subject_.Name));
    EditDataNasc->setText(QStringFromCp1252(subject_.BirthDateText));
    EditLocalita->setText(QStringFromCp1252(subject_.Locality));
    EditCoord->setText(QStringFromCp1252(subject_.CoordinatesText));
    EditStato->setText(QStringFromCp1252(subject_.Country));
    EditGmt->setText(QStringFromCp1252(zone));
    // The Julian day text is cut to its first 12 characters.
    EditJd->setText(QStringFromCp1252(GeneralText(LocalJulianDay(subject_)).substr(0, 12)));
    EditCalend->setText(subject_.Gregorian ? QStringLiteral("GREGORIANO")
                                           : QStringLiteral("GIULIANO"));
    // Without a readable correction, correction_ holds 0 and both store buttons are disabled, so
    // StoreShownSubject cannot be reached with that 0. The error message names the zone text that
    // could not be read.
    const std::optional<long double> correction = StoreCorrectionOf(subject_);
    const bool readable = correction.has_value();
    correction_ = correction.value_or(0);
    BitBtnRegistra->setEnabled(readable);
    BBregText->setEnabled(readable);
    if (!readable)
        ShowStandardError(StandardErrorText(ConvertError(Utf8FromCp1252(zone), "corrección")));
    EditMemo[0]->setFocus();
}

// BASE wins whenever it is listed. Otherwise the previous choice survives only if it is still
// listed, and is emptied if not. Example: with archives {"ABCD","BASE"} and archive_ "ABCD",
// archive_ becomes "BASE".
void TFormRegSpa::FillArchiveList() {
    const std::vector<std::string> archives = ListedArchives(true);
    ListBox1->clear();
    for (const std::string& name : archives)
        ListBox1->addItem(ArchiveEntry(name));
    if (std::find(archives.begin(), archives.end(), "BASE") != archives.end())
        archive_ = "BASE";
    else if (std::find(archives.begin(), archives.end(), archive_) == archives.end())
        archive_.clear();
    EditArchi->setText(QStringFromCp1252(archive_));
}

void TFormRegSpa::ListBox1Click() {
    if (QListWidgetItem* item = ListBox1->currentItem()) {
        // The archive name is read back from the first four characters of the item's text.
        archive_ = Cp1252FromQString(item->text()).substr(0, 4);
        EditArchi->setText(QStringFromCp1252(archive_));
    }
}

// The notes are stored in the order the lines appear on screen. If StoreSubject does not return
// normally, stored_ stays false.
void TFormRegSpa::StoreShownSubject() {
    std::array<std::string, 4> notes;
    for (std::size_t i = 0; i < EditMemo.size(); ++i)
        notes[i] = Cp1252FromQString(EditMemo[i]->text());
    StoreSubject(archive_, EntryOfCollected(subject_, correction_, notes,
                                            Cp1252FromQString(EditNfile->text())));
    stored_ = true;
}

void TFormRegSpa::BitBtnRegistraClick() {
    if (RunChecked([this] { StoreShownSubject(); }))
        accept();
}

// The order matters: the new text number is put into EditNfile before the text is created, because
// StoreShownSubject later reads the number back from that field. If RunChecked reports failure,
// the method returns before anything is stored and the dialog stays open.
void TFormRegSpa::BBregTextClick() {
    const bool ready = RunChecked([this] {
        const std::string number = NextTextNumber(archive_);
        EditNfile->setText(QStringFromCp1252(number));
        CreateSubjectText(archive_, number, subject_.Name);
        WriteTextPointer(archive_, number);
    });
    if (!ready)
        return;
    // The editor, if one has been set, is shown before the store. The store runs only after
    // ShowSubjectTextEditor returns.
    ShowSubjectTextEditor(this);
    if (RunChecked([this] { StoreShownSubject(); }))
        accept();
}

void TFormRegSpa::BBannullaClick() {
    reject();
}

// Every close goes through done, whether by accept, reject or otherwise, and empties the archive
// list. FormActivate refills it on the next showing.
void TFormRegSpa::done(int result) {
    ListBox1->clear();
    QDialog::done(result);
}

} // namespace exo
