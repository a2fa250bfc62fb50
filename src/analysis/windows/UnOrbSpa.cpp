/*
 * Implements the orb dialog: set A read-only, sets B and C editable, a hidden parallel and
 * antiscia panel, adopt buttons and a return button. A show requested by code loads both orb files
 * via FormActivate; typing only marks entries invalid and arms a zero-interval single-shot timer
 * whose MyIdleHandler validates every edit and enables the return button. OrbFilesLoaded,
 * OrbEntriesValid and OrbExtrasUnchanged carry state between these steps. Closing by accept or
 * reject passes through done and FormClose, which keeps the dialog open on invalid entries and
 * otherwise writes MMVarOrb.dum and, when an extra changed, adopts the set in Edit1.
 */
#include "analysis/windows/UnOrbSpa.h"

#include "platform/MessageBoxes.h"
#include "platform/PlacedWidgets.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace exo {

namespace {

// The internal names of the aspects, in the order of the rows.
constexpr std::array<const char*, kAspectKinds> kRowNames = {"Cong", "SmSt", "Deci", "Novi", "SmQd",
                                                             "Sett", "Sest", "Quin", "Quad", "Trig",
                                                             "SsQd", "BiQn", "Qunc", "Oppo"};

// Angle texts in row order, matching kFormOrder: row 5 is Sett, shown as 360°:7.
constexpr std::array<const char*, kAspectKinds> kRowAngles = {
    "0°",  "30°", "36°",  "40°",  "45°",  "360°:7", "60°",
    "72°", "90°", "120°", "135°", "144°", "150°",   "180°"};

// Upper bounds enforced by ValidateOrbEdit: 15 for set B and C orbs, 6 for the parallel and
// antiscia orbs, matching the notes "± 15°" and "± 6".
constexpr long double kMaximumOrb = 15;
constexpr long double kMaximumExtraOrb = 6;

// Geometry of the rows and of the three set columns.
constexpr int kFirstRowTop = 34;
// Row n's edit top is 34 + 22n, so row 13 starts at 320 and ends at 340 with kEditHeight.
constexpr int kRowPitch = 22;
constexpr int kEditHeight = 20;
constexpr int kColumnWidth = 66;
constexpr std::array<int, 3> kColumnLeft = {180, 250, 320};
constexpr int kSideLeft = 398;

// Internal kinds 0–4 (Cong to Oppo) are the principal aspects, whose names BuildRows sets in bold.
bool IsPrincipal(int kind) {
    return kind <= Oppo;
}

int RowTop(int row) {
    return kFirstRowTop + row * kRowPitch;
}

// An orb edit: aqua until a value is refused.
QLineEdit* MakeEdit(QWidget* parent, const QString& name, QRect geometry) {
    QLineEdit* edit = AddEdit(parent, name, geometry);
    edit->setAutoFillBackground(true);
    SetColour(edit, QPalette::Base, kFormAqua);
    return edit;
}

// The frame spans 30 to 344, enclosing all 14 rows of one column; it ignores mouse events so
// clicks inside it reach the column's edits.
QFrame* MakeBevel(QWidget* parent, const QString& name, int left) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Plain);
    bevel->setLineWidth(2);
    bevel->setGeometry(left, kFirstRowTop - 4, kColumnWidth, kAspectKinds * kRowPitch + 6);
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bevel;
}

// Checks one edit as the idle handler does: blanks around the text go, a decimal point
// or comma is accepted and shown as a comma (the caret stays where it was), and the edit
// turns aqua when it holds a number from 0 to `maximum`. Not a number: red. Out of range:
// red and emptied. Returns false when the edit is wrong.
bool ValidateOrbEdit(QLineEdit* edit, long double maximum) {
    QString text = edit->text().trimmed();
    // Both separators become points for ParseReal; a text that fails to parse stays as typed so
    // the user can correct it.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    long double value = 0;
    if (!ParseReal(Cp1252FromQString(text), value)) {
        SetColour(edit, QPalette::Base, kFormRed);
        return false;
    }
    // Example: " 1.5" trims to "1.5", parses as 1.5 and is shown as "1,5"; a caret at 4 is clamped
    // to the new length 3.
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    if (text != edit->text()) {
        const int caret = edit->cursorPosition();
        edit->setText(text);
        edit->setCursorPosition(std::min<int>(caret, static_cast<int>(text.size())));
    }
    // Aqua first clears an earlier red; the range check below may turn it red again.
    SetColour(edit, QPalette::Base, kFormAqua);
    // A value such as 16 in a set column, 7 in an extra, or any negative number is refused and the
    // text removed, so the user must type again.
    if (value < 0 || value > maximum) {
        SetColour(edit, QPalette::Base, kFormRed);
        edit->clear();
        return false;
    }
    return true;
}

void ShowBadOrbsMessage(QWidget* parent) {
    ShowMessage(parent, QStringLiteral("Mala Configuración de las Órbitas"));
}

bool IsSetLetter(char letter) {
    return letter == 'A' || letter == 'B' || letter == 'C';
}

} // namespace

TFoOrbSpa::TFoOrbSpa(QWidget* parent, OrbSettings& settings, ChartState& chart)
    : QDialog(parent, kFormWindowFlags), settings_(settings), chart_(chart) {
    setObjectName(QStringLiteral("FoOrbSpa"));
    setWindowTitle(QStringLiteral("Variación Aspecto de las Órbitas"));
    setFixedSize(kClientWidth, kClientHeight);

    BevelA = MakeBevel(this, QStringLiteral("BevelA"), kColumnLeft[0]);
    BevelB = MakeBevel(this, QStringLiteral("BevelB"), kColumnLeft[1]);
    BevelC = MakeBevel(this, QStringLiteral("BevelC"), kColumnLeft[2]);
    BuildRows();
    BuildSidePanel();
    BuildExtrasPanel();

    idleTimer_ = new QTimer(this);
    idleTimer_->setObjectName(QStringLiteral("IdleTimer"));
    // Single-shot with interval 0, the timer fires once control returns to the event loop, so a
    // burst of edits leads to one validation pass.
    idleTimer_->setSingleShot(true);
    idleTimer_->setInterval(0);
    connect(idleTimer_, &QTimer::timeout, this, &TFoOrbSpa::MyIdleHandler);
}

void TFoOrbSpa::BuildRows() {
    const std::array<QString, 3> headers = {QStringFromCp1252(OrbSetItem('A')),
                                            QStringFromCp1252(OrbSetItem('B')),
                                            QStringFromCp1252(OrbSetItem('C'))};
    for (int column = 0; column < 3; ++column) {
        auto* header = AddLabel(this, QStringLiteral("Label%1").arg(36 + column), headers[column],
                                QRect(kColumnLeft[column], 2, kColumnWidth, kFirstRowTop - 6));
        header->setAlignment(Qt::AlignCenter);
        header->setWordWrap(true);
    }
    const auto& setA = SetATexts();
    // Each row shows aspect kFormOrder[row], so row order differs from internal order: row 1 is
    // SmSt, internal 5.
    for (int row = 0; row < kAspectKinds; ++row) {
        const int kind = kFormOrder[row];
        const int top = RowTop(row);
        images_[row] = AddLabel(this, QStringLiteral("Image%1").arg(row + 1), QString(),
                                QRect(6, top, 18, 18));
        names_[row] =
            AddLabel(this, QStringLiteral("Label%1").arg(row + 1),
                     QStringFromCp1252(AspectLabel(kind)), QRect(28, top, 100, kEditHeight));
        if (IsPrincipal(kind)) {
            QFont bold = names_[row]->font();
            bold.setBold(true);
            names_[row]->setFont(bold);
        }
        angles_[row] =
            AddLabel(this, QStringLiteral("Label%1").arg(row + 15),
                     QString::fromUtf8(kRowAngles[row]), QRect(130, top, 46, kEditHeight));
        SetColour(angles_[row], QPalette::WindowText, kFormBlue);

        const QString name = QString::fromLatin1(kRowNames[row]);
        QLineEdit* edit = MakeEdit(this, QStringLiteral("Edit%1A").arg(name),
                                   QRect(kColumnLeft[0] + 4, top, kColumnWidth - 8, kEditHeight));
        // Set A is fixed: read-only, and ClickFocus keeps Tab from stopping in it; its texts come
        // from SetATexts and are never validated or written.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setText(QStringFromCp1252(setA[row]));
        SetColour(edit, QPalette::Base, kFormTeal);
        SetColour(edit, QPalette::Text, Qt::white);
        QFont bold = edit->font();
        bold.setBold(true);
        edit->setFont(bold);
        editsA_[row] = edit;
    }
    // Created column by column, so Tab walks down set B and then down set C.
    for (int column = 1; column < 3; ++column) {
        auto& edits = column == 1 ? editsB_ : editsC_;
        for (int row = 0; row < kAspectKinds; ++row) {
            const QString name = QStringLiteral("Edit%1%2")
                                     .arg(QString::fromLatin1(kRowNames[row]))
                                     .arg(QLatin1Char(column == 1 ? 'B' : 'C'));
            edits[row] = MakeEdit(
                this, name,
                QRect(kColumnLeft[column] + 4, RowTop(row), kColumnWidth - 8, kEditHeight));
            // textEdited fires only on user typing, not on setText, so ShowOrbSetTexts and
            // ValidateOrbEdit's own rewrites do not mark the entries invalid again.
            connect(edits[row], &QLineEdit::textEdited, this, &TFoOrbSpa::EditCongBChange);
        }
    }
}

void TFoOrbSpa::BuildSidePanel() {
    LabelOrbite =
        AddLabel(this, QStringLiteral("LabelOrbite"), QString(), QRect(kSideLeft, 2, 118, 34));
    LabelOrbite->setWordWrap(true);
    LabelOrbite->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Shows the set letter; FormClose reads it back through Edit1Letter to decide which set to
    // adopt.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(kSideLeft + 46, 36, 26, kEditHeight);
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignCenter);

    // Top to bottom: sets A, B and C.
    const auto adoptButton = [this](const char* name, int top, char letter) {
        QPushButton* button = AddButton(this, QString::fromLatin1(name), QStringLiteral("Adoptar"),
                                        QRect(kSideLeft, top, 118, 30));
        button->setToolTip(QStringFromCp1252(OrbSetItem(letter)));
        return button;
    };
    // Buttons are numbered from the bottom up: BitBtn3 adopts A, BitBtn2 B, BitBtn1 C.
    BitBtn3 = adoptButton("BitBtn3", 64, 'A');
    BitBtn2 = adoptButton("BitBtn2", 98, 'B');
    BitBtn1 = adoptButton("BitBtn1", 132, 'C');
    connect(BitBtn3, &QPushButton::clicked, this, &TFoOrbSpa::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFoOrbSpa::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFoOrbSpa::BitBtn1Click);

    const std::array<QString, 4> maximumNote = {
        QStringLiteral("Valor"), QStringLiteral("máximo de "), QStringLiteral("las órbitas"),
        QStringLiteral("± 15°")};
    for (int line = 0; line < 4; ++line) {
        auto* label = AddLabel(this, QStringLiteral("Label%1").arg(41 + line), maximumNote[line],
                               QRect(kSideLeft, 178 + 16 * line, 118, 16));
        label->setAlignment(Qt::AlignCenter);
    }
    AddLabel(this, QStringLiteral("Image15"), QString(), QRect(kSideLeft + 50, 246, 18, 18));

    BitBtnRitorna = AddButton(this, QStringLiteral("BitBtnRitorna"),
                              QStringLiteral("Volver al Menú"), QRect(kSideLeft, 306, 118, 40));
    connect(BitBtnRitorna, &QPushButton::clicked, this, &TFoOrbSpa::BitBtnRitornaClick);
}

void TFoOrbSpa::BuildExtrasPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The panel covers part of the side panel's area; it stays hidden, so the buttons and notes
    // beneath remain visible.
    Panel1->setGeometry(kSideLeft - 4, 52, 124, 250);
    Panel1->setAutoFillBackground(true);
    const auto note = [this](int number, const QString& text, int top) {
        AddLabel(Panel1, QStringLiteral("Label%1").arg(number), text, QRect(4, top, 116, 16));
    };
    note(29, QStringLiteral("Paralelos de declinación"), 4);
    note(30, QStringLiteral("y Contra-Paralelos"), 20);
    EditParal = MakeEdit(Panel1, QStringLiteral("EditParal"), QRect(4, 38, 58, kEditHeight));
    note(31, QStringLiteral("Antiscia"), 66);
    note(32, QStringLiteral("y Contrantiscia"), 82);
    EditAntis = MakeEdit(Panel1, QStringLiteral("EditAntis"), QRect(4, 100, 58, kEditHeight));
    note(33, QStringLiteral("Para estas órbita"), 136);
    note(34, QStringLiteral("no se aceptan valores"), 152);
    note(35, QStringLiteral("superiores a ± 6 °, 00"), 168);
    // Both extras share one slot, which also records that an extra changed.
    connect(EditParal, &QLineEdit::textEdited, this, &TFoOrbSpa::EditParalChange);
    connect(EditAntis, &QLineEdit::textEdited, this, &TFoOrbSpa::EditParalChange);
    // The extras stay in their files and are edited nowhere on screen.
    Panel1->hide();
}

void TFoOrbSpa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored by the window manager keeps what the user has typed.
    if (!event->spontaneous())
        FormActivate();
}

// Every accept and reject ends here; returning before QDialog::done keeps the dialog open when
// FormClose refuses, and stopping the timer keeps a pending validation from running after closing.
void TFoOrbSpa::done(int result) {
    if (!FormClose())
        return;
    idleTimer_->stop();
    QDialog::done(result);
}

void TFoOrbSpa::FormActivate() {
    // restoreOverrideCursor removes one cursor per call, so the loop pops every one pushed so far
    // and no busy cursor stays over the dialog.
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    OrbFilesLoaded = RunChecked([this] {
        ShowOrbSetTexts(LoadOrbSetFile(settings_));
        ShowSelectedSet();
        LoadOrbSettings(settings_, chart_);
    });
    // Without its files the dialog has nothing to edit or adopt and writes nothing.
    if (!OrbFilesLoaded)
        ShowOrbSetTexts(OrbSetTexts{});
    // Only the B and C edits and the adopt buttons depend on the files; set A and the return
    // button stay as they are.
    for (auto* edits : {&editsB_, &editsC_})
        for (QLineEdit* edit : *edits)
            edit->setEnabled(OrbFilesLoaded);
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3})
        button->setEnabled(OrbFilesLoaded);
    ArmIdleHandler();
    // Reset after arming is enough because the timer fires later; MyIdleHandler then skips
    // validation and only refreshes Edit1 and enables the return button.
    OrbEntriesValid = true;
    OrbExtrasUnchanged = true;
    Edit1->setText(QStringFromCp1252(settings_.OrbSetLetter));
}

void TFoOrbSpa::MyIdleHandler() {
    // Validation runs only after an edit, and every edit is checked without stopping at the first
    // failure, so each wrong one turns red.
    if (!OrbEntriesValid) {
        OrbEntriesValid = true;
        for (const auto* edits : {&editsB_, &editsC_})
            for (QLineEdit* edit : *edits)
                if (!ValidateOrbEdit(edit, kMaximumOrb))
                    OrbEntriesValid = false;
        for (QLineEdit* edit : {EditParal, EditAntis})
            if (!ValidateOrbEdit(edit, kMaximumExtraOrb))
                OrbEntriesValid = false;
    }
    // Rewritten on each pass, so a letter shown by AdoptClicked reverts to the stored one when the
    // adoption did not store it.
    Edit1->setText(QStringFromCp1252(settings_.OrbSetLetter));
    BitBtnRitorna->setEnabled(OrbEntriesValid);
}

// Slot for every B and C edit, whatever its name says.
void TFoOrbSpa::EditCongBChange() {
    OrbEntriesValid = false;
    ArmIdleHandler();
}

void TFoOrbSpa::EditParalChange() {
    OrbEntriesValid = false;
    // A changed extra is what makes FormClose adopt the Edit1 set on closing.
    OrbExtrasUnchanged = false;
    ArmIdleHandler();
}

// BitBtn1 is the lowest button and adopts set C.
void TFoOrbSpa::BitBtn1Click() {
    AdoptClicked('C');
}

void TFoOrbSpa::BitBtn2Click() {
    AdoptClicked('B');
}

void TFoOrbSpa::BitBtn3Click() {
    AdoptClicked('A');
}

void TFoOrbSpa::BitBtnRitornaClick() {
    // accept goes through done and FormClose, which validate again before anything is written.
    ValidatePendingEntries();
    if (OrbEntriesValid)
        accept();
}

bool TFoOrbSpa::FormClose() {
    // Without loaded files closing writes nothing.
    if (!OrbFilesLoaded)
        return true;
    ValidatePendingEntries();
    // Wrong entries would reach the files half converted: the dialog stays open instead.
    if (!OrbEntriesValid)
        return false;
    // A file that cannot be written is reported; the dialog still closes, so the user is
    // never held in it.
    RunChecked([this] {
        // Written with the letter of the visible bevel, the one MMVarOrb.dum recorded at load or
        // at the last adoption, which need not be Edit1's.
        WriteOrbSetFile(EnteredTexts(), VisibleFrameLetter());
        const char letter = Edit1Letter();
        // Edit1Letter gives '\0' for an empty or longer text, which IsSetLetter rejects, so no
        // adoption happens without a single recorded letter.
        if (!OrbExtrasUnchanged && IsSetLetter(letter)) {
            AdoptOrbSet(letter, EnteredTexts(), settings_, chart_);
            emit orbSetAdopted(letter);
        }
    });
    return true;
}

// A hidden dialog does not arm the timer; done also stops any pending run.
void TFoOrbSpa::ArmIdleHandler() {
    if (isVisible())
        idleTimer_->start();
}

// Validates at once when an edit is pending, instead of waiting for the timer, so the callers
// decide on the current texts.
void TFoOrbSpa::ValidatePendingEntries() {
    if (!OrbEntriesValid)
        MyIdleHandler();
}

void TFoOrbSpa::AdoptClicked(char letter) {
    ValidatePendingEntries();
    if (!OrbEntriesValid) {
        ShowBadOrbsMessage(this);
        return;
    }
    // Shown before adopting; the next idle pass resets Edit1 from settings_, so this letter stays
    // only if AdoptOrbSet stored it.
    Edit1->setText(QChar::fromLatin1(letter));
    const bool adopted = RunChecked([this, letter] {
        // The returned texts are the values read back from MMVarOrb.dum, so the edits show the
        // stored form, at most 7 characters each.
        ShowOrbSetTexts(AdoptOrbSet(letter, EnteredTexts(), settings_, chart_));
        ShowSelectedSet();
    });
    // Emitted only when RunChecked returns true.
    if (adopted)
        emit orbSetAdopted(letter);
    ArmIdleHandler();
}

void TFoOrbSpa::ShowOrbSetTexts(const OrbSetTexts& texts) {
    const auto show = [](QLineEdit* edit, const std::string& text) {
        edit->setText(QStringFromCp1252(text));
        // Clears any red from an earlier validation; setText here does not emit textEdited, so the
        // flags are left as they are.
        SetColour(edit, QPalette::Base, kFormAqua);
    };
    for (int row = 0; row < kAspectKinds; ++row) {
        show(editsB_[row], texts.B[row]);
        show(editsC_[row], texts.C[row]);
    }
    show(EditParal, texts.Parallel);
    show(EditAntis, texts.Antiscia);
}

void TFoOrbSpa::ShowSelectedSet() {
    LabelOrbite->setText(QStringLiteral("Órbita Actualmente Seleccionada = "));
    const QString letter = QStringFromCp1252(settings_.OrbSetLetter);
    Edit1->setText(letter);
    // A letter other than A, B or C hides all three bevels, which VisibleFrameLetter then reads as
    // set A.
    BevelA->setVisible(letter == QLatin1String("A"));
    BevelB->setVisible(letter == QLatin1String("B"));
    BevelC->setVisible(letter == QLatin1String("C"));
}

OrbSetTexts TFoOrbSpa::EnteredTexts() const {
    OrbSetTexts texts;
    for (int row = 0; row < kAspectKinds; ++row) {
        // After validation the texts use the decimal comma, which EditValue accepts as readily as
        // a point.
        texts.B[row] = Cp1252FromQString(editsB_[row]->text());
        texts.C[row] = Cp1252FromQString(editsC_[row]->text());
    }
    texts.Parallel = Cp1252FromQString(EditParal->text());
    texts.Antiscia = Cp1252FromQString(EditAntis->text());
    return texts;
}

char TFoOrbSpa::VisibleFrameLetter() const {
    // isHidden reflects the explicit setVisible call from ShowSelectedSet whether or not the
    // dialog itself is shown, unlike isVisible.
    if (!BevelB->isHidden())
        return 'B';
    if (!BevelC->isHidden())
        return 'C';
    // Set A also when the files named no set: the choice the main window makes then.
    return 'A';
}

char TFoOrbSpa::Edit1Letter() const {
    const QString text = Edit1->text();
    // toLatin1 yields 0 for a character outside Latin-1, which also fails IsSetLetter.
    return text.size() == 1 ? text.at(0).toLatin1() : '\0';
}

} // namespace exo
