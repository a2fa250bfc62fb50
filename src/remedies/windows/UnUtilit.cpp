#include "remedies/windows/UnUtilit.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/MessageBoxes.h"
#include "platform/PlacedWidgets.h"
#include "remedies/windows/BrowserBase.h"
#include "remedies/windows/EditorBase.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include <algorithm>

namespace exo {

namespace {

const QString kEndOfArchive = QStringLiteral("FINE ARCHIVIO");
const QString kFirstCaption = QStringLiteral("Cerca "); // as the window first opens
const QString kSearchCaption = QStringLiteral("Cerca");
const QString kContinueCaption = QStringLiteral("Continua");
const QString kSaveQuestion = QStringLiteral("¿Guardar los cambios hecho?");

void ShowMemoText(QPlainTextEdit* memo, std::string_view text) {
    memo->setPlainText(QStringFromCp1252(ShownLineBreaks(text)));
}

} // namespace

TFoUtilit::TFoUtilit(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoUtilit"));
    setWindowTitle(QStringLiteral("Utility Ricerca"));
    setFixedSize(820, 560);

    RadioButton5 = new QRadioButton(QStringLiteral("Database Primario"), this);
    RadioButton5->setObjectName(QStringLiteral("RadioButton5"));
    RadioButton5->setGeometry(8, 8, 200, 22);
    RadioButton5->setChecked(true);
    RadioButton6 = new QRadioButton(QStringLiteral("Repertorio Terapie"), this);
    RadioButton6->setObjectName(QStringLiteral("RadioButton6"));
    RadioButton6->setGeometry(8, 32, 200, 22);

    // The two field panels lie on one another; the archive's choice shows one of them.
    const QRect panel(8, 62, 200, 30 + 10 * 24);
    PanelPrima = new QGroupBox(QStringLiteral("Campo da esaminare"), this);
    PanelPrima->setObjectName(QStringLiteral("PanelPrima"));
    PanelPrima->setGeometry(panel);
    PanelTerap = new QGroupBox(QStringLiteral("Campo da esaminare"), this);
    PanelTerap->setObjectName(QStringLiteral("PanelTerap"));
    PanelTerap->setGeometry(panel);
    int rows[2] = {0, 0};
    for (const UtilityField& field : UtilityFields()) {
        const bool remedies = field.archive == UtilityArchive::Remedies;
        int& row = rows[remedies ? 0 : 1];
        auto* button =
            new QRadioButton(QString::fromUtf8(field.caption), remedies ? PanelPrima : PanelTerap);
        button->setObjectName(QString::fromLatin1(field.button));
        button->setGeometry(8, 22 + row * 24, 184, 22);
        button->setChecked(row == 0);
        ++row;
        fieldButtons_.emplace_back(button, &field);
        connect(button, &QRadioButton::clicked, this, [this, &field] { FieldClick(field); });
    }
    PanelTerap->hide();

    const int right = 220;
    const int width = 820 - right - 8;
    AddLabel(this, "LabCerca", QStringLiteral("Frase da cercare"), QRect(right, 8, 300, 18));
    EditCerca = AddEdit(this, "EditCerca", QRect(right, 28, width - 118, 24));
    BBcerca = AddButton(this, "BBcerca", kFirstCaption, QRect(820 - 118, 27, 110, 26));
    EdRime = AddEdit(this, "EdRime", QRect(right, 62, width, 24), true);
    Memo1 = AddMemo(this, "Memo1", QRect(right, 92, width, 190));
    Memo2 = AddMemo(this, "Memo2", QRect(right, 288, width, 190));
    AddLabel(this, "LabPosizione", QStringLiteral("posizione"), QRect(right, 491, 70, 20));
    Edit1 = AddEdit(this, "Edit1", QRect(right + 70, 488, 80, 24), true);
    AddLabel(this, "LabTotali", QStringLiteral("Caratteri Totali:"),
             QRect(right + 166, 491, 110, 20));
    Edit2 = AddEdit(this, "Edit2", QRect(right + 276, 488, 100, 24), true);
    BBsalva = AddButton(this, "BBsalva", QStringLiteral("Salva"), QRect(right + 392, 487, 100, 26));
    BBsalva->setEnabled(false);
    auto* back = AddButton(this, "BitBtnRitorna", QStringLiteral("Volver al Menú"),
                           QRect(820 - 138, 524, 130, 26));

    for (QPlainTextEdit* memo : {Memo1, Memo2}) {
        memo->installEventFilter(this);
        memo->viewport()->installEventFilter(this);
        connect(memo, &QPlainTextEdit::textChanged, this, &TFoUtilit::MemoChange);
    }
    connect(RadioButton5, &QRadioButton::clicked, this,
            [this] { ArchiveClick(UtilityArchive::Remedies); });
    connect(RadioButton6, &QRadioButton::clicked, this,
            [this] { ArchiveClick(UtilityArchive::Repertory); });
    connect(EditCerca, &QLineEdit::textChanged, this, &TFoUtilit::EditCercaChange);
    connect(BBcerca, &QPushButton::clicked, this, &TFoUtilit::BBcercaClick);
    connect(BBsalva, &QPushButton::clicked, this, &TFoUtilit::BBsalvaClick);
    connect(back, &QPushButton::clicked, this, &TFoUtilit::BitBtnRitornaClick);
}

void TFoUtilit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

bool TFoUtilit::eventFilter(QObject* watched, QEvent* event) {
    // Going into a memo, by the mouse or by Tab, marks what is typed next as an edit.
    const bool memo = watched == Memo1 || watched == Memo2;
    const bool area = watched == Memo1->viewport() || watched == Memo2->viewport();
    if (area && event->type() == QEvent::MouseButtonPress)
        editMark_ = true;
    if (memo && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason)
            editMark_ = true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFoUtilit::FormActivate() {
    RadioButton5->setChecked(true);
    showPanel(UtilityArchive::Remedies);
    search_.choose(checkedField(UtilityArchive::Remedies));
    // A window shown again starts afresh: a search left running is not continued.
    if (BBcerca->text() != kFirstCaption)
        BBcerca->setText(kSearchCaption);
    resetShown();
    EditCerca->setFocus();
}

void TFoUtilit::showPanel(UtilityArchive archive) {
    const bool remedies = archive == UtilityArchive::Remedies;
    PanelPrima->setVisible(remedies);
    PanelTerap->setVisible(!remedies);
}

const UtilityField& TFoUtilit::checkedField(UtilityArchive archive) const {
    for (const auto& [button, field] : fieldButtons_) {
        if (field->archive == archive && button->isChecked())
            return *field;
    }
    return FirstUtilityField(archive);
}

void TFoUtilit::resetShown() {
    // The mark goes first, so emptying the memos is no edit.
    editMark_ = false;
    BBsalva->setEnabled(false);
    Memo1->clear();
    Memo2->clear();
    Edit1->clear();
    Edit2->clear();
    EdRime->clear();
}

void TFoUtilit::ArchiveClick(UtilityArchive archive) {
    if (!settleEdit()) {
        showChosenField();
        return;
    }
    showPanel(archive);
    // The other archive's field is now the chosen one: what was shown belongs to neither.
    chooseField(checkedField(archive));
}

void TFoUtilit::FieldClick(const UtilityField& field) {
    if (!settleEdit()) {
        showChosenField();
        return;
    }
    chooseField(field);
}

void TFoUtilit::chooseField(const UtilityField& field) {
    search_.choose(field);
    BBcerca->setText(kSearchCaption);
    resetShown();
}

void TFoUtilit::showChosenField() {
    const UtilityField& chosen = search_.field();
    (chosen.archive == UtilityArchive::Remedies ? RadioButton5 : RadioButton6)->setChecked(true);
    showPanel(chosen.archive);
    for (const auto& [button, field] : fieldButtons_) {
        if (field == &chosen)
            button->setChecked(true);
    }
}

void TFoUtilit::BitBtnRitornaClick() {
    if (settleEdit())
        accept();
}

void TFoUtilit::reject() {
    BitBtnRitornaClick();
}

// "Salva" enabled says the user typed into a memo; the leave decision says whether the memos
// now differ from the field as loaded.
bool TFoUtilit::editPending() const {
    return BBsalva->isEnabled() && !search_.leaveChoice(editedText()).closeNow;
}

bool TFoUtilit::settleEdit() {
    if (!editPending())
        return true;
    switch (AskYesNoCancel(this, kSaveQuestion)) {
    case YesNoCancel::Yes:
        return saveEdit();
    case YesNoCancel::No:
        return true;
    case YesNoCancel::Cancel:
        break;
    }
    return false;
}

void TFoUtilit::EditCercaChange() {
    search_.restart();
    editMark_ = false;
    BBcerca->setText(kSearchCaption);
}

void TFoUtilit::MemoChange() {
    UnmarkField(Memo1);
    UnmarkField(Memo2);
    // Only a record on show can take the edit.
    if (!editMark_ || search_.shownRecord() < 0)
        return;
    BBsalva->setEnabled(true);
    // The length as it will be saved, so a text beyond the capacity shows before it is cut.
    ShowFieldText(Edit2, LengthText(editedText().size(), search_.field().capacity));
}

std::string TFoUtilit::editedText() const {
    return MemoText(Memo1) + MemoText(Memo2);
}

void TFoUtilit::BBcercaClick() {
    if (editPending()) {
        switch (AskYesNoCancel(this, kSaveQuestion)) {
        case YesNoCancel::Yes:
            // The search stays where it is: the next press continues after this record.
            saveEdit();
            return;
        case YesNoCancel::Cancel:
            return;
        case YesNoCancel::No:
            break;
        }
    }
    BBsalva->setEnabled(false);
    editMark_ = false;
    RunChecked([this] {
        WaitCursor wait;
        showStep(search_.next(Cp1252FromQString(EditCerca->text())));
    });
}

void TFoUtilit::showStep(const UtilitySearch::Step& step) {
    if (!step.match) {
        EdRime->setText(kEndOfArchive);
        Memo1->setPlainText(kEndOfArchive);
        Memo2->setPlainText(kEndOfArchive);
        Edit2->clear();
        Edit1->setText(QString::number(step.endPosition));
        BBcerca->setText(kSearchCaption);
        return;
    }
    showMatch(*step.match);
    Edit1->setText(QString::number(search_.position()));
    BBcerca->setText(kContinueCaption);
}

void TFoUtilit::showMatch(const UtilityMatch& match) {
    ShowFieldText(EdRime, match.name);
    ShowMemoText(Memo1, match.before);
    ShowMemoText(Memo2, match.rest);
    ShowFieldText(Edit2, LengthText(match.length(), search_.field().capacity));
}

bool TFoUtilit::saveEdit() {
    if (EdRime->text() == kEndOfArchive)
        return false;
    const QString caption = QString::fromUtf8(search_.field().caption);
    if (!CheckSavableText(Memo1, caption) || !CheckSavableText(Memo2, caption))
        return false;
    const std::string text = editedText();
    const std::size_t split = MemoText(Memo1).size();
    std::optional<std::string> stored;
    // A failure or a refusal leaves "Salva" enabled and the memos as typed, so nothing is lost.
    const EditWrite write = RunEditWrite([&] { stored = search_.save(text); });
    if (!write.changed.isEmpty()) {
        if (AskReload(this, write.changed))
            reload();
        return false;
    }
    if (!write.done || !stored)
        return false;
    editMark_ = false;
    BBsalva->setEnabled(false);
    // A text beyond the capacity was cut: the memos show what the record now keeps.
    if (*stored != text) {
        const std::size_t at = std::min(split, stored->size());
        ShowMemoText(Memo1, std::string_view(*stored).substr(0, at));
        ShowMemoText(Memo2, std::string_view(*stored).substr(at));
    }
    ShowFieldText(Edit2, LengthText(stored->size(), search_.field().capacity));
    return true;
}

void TFoUtilit::reload() {
    const std::optional<UtilityIdentity> loaded = search_.loaded();
    std::optional<UtilityMatch> match;
    if (!loaded || !RunChecked([&] {
            WaitCursor wait;
            match = search_.reload();
        }))
        return;
    // The window's own texts are no edit.
    editMark_ = false;
    BBsalva->setEnabled(false);
    if (!match) {
        // The memos keep what was typed, to be copied; there is no record to save it into.
        const EditorKind kind = search_.field().archive == UtilityArchive::Remedies
                                    ? EditorKind::Remedies
                                    : EditorKind::Repertory;
        ShowMessage(this, QString::fromStdString(RecordGoneMessage(kind, loaded->pair)),
                    MessageKind::Warning);
        EdRime->clear();
        Edit1->clear();
        return;
    }
    showMatch(*match);
    Edit1->setText(QString::number(match->record + 1));
}

} // namespace exo
