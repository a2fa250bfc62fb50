#include "remedies/windows/EditorBase.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/MessageBoxes.h"
#include "platform/PlacedWidgets.h"
#include "remedies/windows/BrowserBase.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextCursor>

#include <algorithm>

namespace exo {

namespace {

constexpr int kWindowWidth = 1180;
constexpr int kWindowHeight = 620;
constexpr int kLimitLeft = 648;
constexpr int kRight = 860; // the list column
constexpr int kRightWidth = kWindowWidth - kRight - 8;

// The editors' memos wrap their lines: no horizontal scroll bar.
QPlainTextEdit* AddWrappingMemo(QWidget* parent, const char* name, const QRect& geometry,
                                bool readOnly) {
    QPlainTextEdit* memo = AddMemo(parent, name, geometry, readOnly);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

bool IsMemo(const QWidget* control) {
    return qobject_cast<const QPlainTextEdit*>(control) != nullptr;
}

// The key a key press types into a field, as the length warning counts it: Backspace, Enter
// in a memo (a line break), or a printable character. Other keys type nothing.
std::optional<std::string> TypedKeyOf(const QKeyEvent* event, bool memo) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        return std::string(kBackspaceKey);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return memo ? std::optional<std::string>("\r\n") : std::nullopt;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.front().isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return std::nullopt;
    return Cp1252FromQString(text);
}

QString AdministratorNotice() {
    return QStringLiteral(
        "Modo administrador: \"Salva\", \"Salva come Nuovo\", \"Elimina\" y \"Definitivo\" "
        "escriben en el archivo. Después de una serie de cambios pulse \"Ricostruisci File\" "
        "para que los buscadores los encuentren.");
}

// Where the first character that Windows-1252 cannot hold stands, and how many QChars it
// takes (a surrogate pair: 2); a length of 0 when every character can be held.
struct Unheld {
    qsizetype at = 0;
    qsizetype length = 0;
};

Unheld FirstUnheld(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return {i, 2}; // beyond the first plane: never in Windows-1252
        unsigned char byte = 0;
        if (c.isSurrogate() || !Cp1252OfCodePoint(c.unicode(), byte))
            return {i, 1};
    }
    return {};
}

const char* const kUnsavableMark = "unsavableMark";

} // namespace

bool CheckSavableText(QWidget* field, const QString& caption) {
    auto* memo = qobject_cast<QPlainTextEdit*>(field);
    auto* edit = qobject_cast<QLineEdit*>(field);
    // The plain text counts a line break as one character, as the cursor's positions do.
    const QString text = memo ? memo->toPlainText() : edit ? edit->text() : QString();
    const Unheld unheld = FirstUnheld(text);
    if (unheld.length == 0)
        return true;
    SetColour(field, QPalette::Base, kFormRed);
    SetColour(field, QPalette::Text, kFormWhite);
    field->setProperty(kUnsavableMark, true);
    const QString character = text.mid(unheld.at, unheld.length);
    ShowMessage(field->window(),
                QString::fromStdString(UnheldCharacterMessage(
                    caption.toStdString(), character.toStdString(), character.toUcs4().front())),
                MessageKind::Error);
    // Selected once the message is closed: a line edit drops its selection when the message
    // takes the focus.
    field->setFocus();
    if (memo) {
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(static_cast<int>(unheld.at));
        cursor.setPosition(static_cast<int>(unheld.at + unheld.length), QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    } else if (edit) {
        edit->setSelection(static_cast<int>(unheld.at), static_cast<int>(unheld.length));
    }
    return false;
}

void UnmarkField(QWidget* field) {
    if (!field->property(kUnsavableMark).toBool())
        return;
    field->setProperty(kUnsavableMark, false);
    field->setPalette(QPalette()); // inherited again: the field's own colours
}

bool AskReload(QWidget* parent, const QString& refusal) {
    return AskQuestion(parent, parent->windowTitle(),
                       refusal + QStringLiteral("\n\n") + QString::fromUtf8(kReloadQuestion),
                       MessageKind::Warning);
}

EditorBase::EditorBase(QWidget* parent, const Layout& layout)
    : QDialog(parent, kFormWindowFlags), layout_(layout), kind_(layout.kind) {
    setObjectName(layout_.objectName);
    setWindowTitle(layout_.title);
    setFixedSize(kWindowWidth, kWindowHeight);

    // The fields of the record, each with its label to the left.
    const std::vector<EditorField>& fields = EditorFields(kind_);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const EditorField& field = fields[i];
        const FieldPlace& place = layout_.fields.at(i);
        const QString name = QString::fromLatin1(field.component);
        QWidget* control = nullptr;
        if (name.startsWith(QLatin1String("Memo"))) {
            QPlainTextEdit* memo = AddWrappingMemo(this, field.component, place.box, false);
            memo->setPlaceholderText(QString::fromUtf8(field.placeholder));
            connect(memo, &QPlainTextEdit::textChanged, this, [this, i] { fieldChanged(i); });
            control = memo;
        } else {
            QLineEdit* edit = AddEdit(this, name, place.box);
            connect(edit, &QLineEdit::textChanged, this, [this, i] { fieldChanged(i); });
            control = edit;
        }
        control->setToolTip(QString::fromUtf8(field.caption));
        control->installEventFilter(this);
        fields_.push_back(control);
        if (!place.label.isEmpty())
            AddLabel(this, QStringLiteral("Lab") + name, place.label,
                     QRect(8, place.box.y() + 3, place.box.x() - 14, 18));
    }
    EdNumRec = AddEdit(this, "EdNumRec", layout_.recordNumberBox, true);
    EdNumRec->setToolTip(QStringLiteral("Numero del record"));

    EdLimite = AddEdit(this, "EdLimite", QRect(kLimitLeft, 0, 200, 24), true);
    EdLimite->setText(QStringLiteral("Superato Limite Lunghezza"));
    EdLimite->setAutoFillBackground(true);
    SetEditColours(EdLimite, kFormRed, kFormWhite);
    EdLimite->setFocusPolicy(Qt::NoFocus);
    EdLimite->hide();

    // The record buttons and the administrator's notice.
    BBsalva = AddButton(this, "BBsalva", QStringLiteral("Salva"), QRect(8, 520, 150, 28));
    BBnuovo =
        AddButton(this, "BBnuovo", QStringLiteral("Salva come Nuovo"), QRect(164, 520, 150, 28));
    BBelimina = AddButton(this, "BBelimina", layout_.deleteCaption, QRect(320, 520, 170, 28));
    BBpulisci = AddButton(this, "BBpulisci", QStringLiteral("Limpiar"), QRect(496, 520, 100, 28));
    MemoInfo = AddWrappingMemo(this, "MemoInfo", QRect(8, 556, 840, 56), true);
    MemoInfo->setPlainText(AdministratorNotice());

    // The list column.
    RBprod = new QRadioButton(QStringLiteral("Ordenar por remedio"), this);
    RBprod->setObjectName(QStringLiteral("RBprod"));
    RBprod->setGeometry(kRight, 8, 150, 22);
    orderByIndication_ = new QRadioButton(QStringLiteral("Ordenar por Patología"), this);
    orderByIndication_->setObjectName(QString::fromLatin1(layout_.indicationOrderName));
    orderByIndication_->setGeometry(kRight + 152, 8, kRightWidth - 152, 22);
    searchBox_ = new SearchBox(this);
    searchBox_->setObjectName(QString::fromLatin1(layout_.searchBoxName));
    searchBox_->setGeometry(kRight, 34, kRightWidth, 24);
    ListBox1 = AddList(this, QStringLiteral("ListBox1"), QRect(kRight, 62, kRightWidth, 380));
    EdTrova = AddEdit(this, "EdTrova", QRect(kRight, 450, 200, 24));
    EdTrova->installEventFilter(this);
    BBtrova = AddButton(this, "BBtrova", QStringLiteral("trova"),
                        QRect(kRight + 206, 449, kRightWidth - 206, 26));
    BBmodifEle = AddButton(this, "BBmodifEle", QStringLiteral("Modifica Elenco"),
                           QRect(kRight, 482, 150, 28));
    BBannulla = AddButton(this, "BBannulla", QStringLiteral("Annulla Modifiche"),
                          QRect(kRight + 162, 482, 150, 28));
    BBannulla->hide();
    BBRico =
        AddButton(this, "BBRico", QStringLiteral("Ricostruisci File"), QRect(kRight, 516, 150, 28));
    BBinfo =
        AddButton(this, "BBinfo", QStringLiteral("Info On/Off"), QRect(kRight + 162, 516, 150, 28));
    BitBtnRitorna = AddButton(this, "BitBtnRitorna", QStringLiteral("Volver al Menú"),
                              QRect(kRight + 162, 580, 150, 30));

    MemoIstruz = AddHelpMemo(this, "MemoIstruz", QRect(8, 50, 840, 460),
                             QStringFromCp1252(ShownLineBreaks(InstructionsText(kind_))));
    MemoIstruz->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoIstruz->hide();

    // The panel that asks what to do with the changes on leaving.
    PanelSalva = new QFrame(this);
    PanelSalva->setObjectName(QStringLiteral("PanelSalva"));
    PanelSalva->setGeometry(220, 160, 420, 230);
    PanelSalva->setFrameShape(QFrame::Panel);
    PanelSalva->setFrameShadow(QFrame::Raised);
    PanelSalva->setLineWidth(2);
    PanelSalva->setAutoFillBackground(true);
    QLabel* attention = AddLabel(PanelSalva, "LabAttenzione", QStringLiteral("ATTENZIONE:"),
                                 QRect(16, 10, 390, 20));
    QFont bold = attention->font();
    bold.setBold(true);
    attention->setFont(bold);
    SetTextColour(attention, kFormRed);
    AddLabel(PanelSalva, "LabCosa", QStringLiteral("Che cosa vuoi fare?"), QRect(16, 32, 390, 20));
    LabProd = AddLabel(PanelSalva, "LabProd", layout_.productChangeText, QRect(16, 60, 390, 20));
    LabIndi = AddLabel(PanelSalva, "LabIndi", layout_.indicationChangeText, QRect(16, 82, 390, 20));
    LabDesc = AddLabel(PanelSalva, "LabDesc", QStringLiteral("Cambiamento nelle Descrizioni"),
                       QRect(16, 104, 390, 20));
    BBsalva1 = AddButton(PanelSalva, "BBsalva1", QStringLiteral("Salva"), QRect(16, 140, 188, 30));
    BBnuovo1 = AddButton(PanelSalva, "BBnuovo1", QStringLiteral("Salva come Nuovo"),
                         QRect(216, 140, 188, 30));
    BBelimina1 =
        AddButton(PanelSalva, "BBelimina1", QStringLiteral("Elimina"), QRect(16, 180, 188, 30));
    BBignora1 =
        AddButton(PanelSalva, "BBignora1", QStringLiteral("Ignora"), QRect(216, 180, 188, 30));
    PanelSalva->hide();

    // Hidden until the main window's access box switches on the administrator mode.
    for (QWidget* control : std::initializer_list<QWidget*>{
             MemoInfo, BBRico, BBinfo, BBelimina, BBsalva, BBnuovo, BBmodifEle, BBtrova, EdTrova})
        control->hide();
    for (QPushButton* button : {BBsalva, BBnuovo, BBelimina})
        button->setEnabled(false);

    connect(ListBox1, &QListWidget::itemClicked, this, &EditorBase::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &EditorBase::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &EditorBase::ListBox1DblClick);
    connect(searchBox_, &SearchBox::keyTyped, this, &EditorBase::SearchKey);
    connect(searchBox_, &SearchBox::backspaceTyped, this, &EditorBase::SearchBackspace);
    connect(searchBox_, &SearchBox::clicked, this, &EditorBase::SearchClick);
    connect(searchBox_, &SearchBox::downTyped, this, [this] { ListBox1->setFocus(); });
    connect(RBprod, &QRadioButton::clicked, this, [this] { showOrder(ListOrder::ByName); });
    connect(orderByIndication_, &QRadioButton::clicked, this,
            [this] { showOrder(ListOrder::ByIndication); });
    connect(BBsalva, &QPushButton::clicked, this, &EditorBase::BBsalvaClick);
    connect(BBnuovo, &QPushButton::clicked, this, &EditorBase::BBnuovoClick);
    connect(BBelimina, &QPushButton::clicked, this, &EditorBase::BBeliminaClick);
    connect(BBpulisci, &QPushButton::clicked, this, &EditorBase::clearForm);
    connect(BBinfo, &QPushButton::clicked, this, &EditorBase::BBinfoClick);
    connect(BBRico, &QPushButton::clicked, this, &EditorBase::BBRicoClick);
    connect(BBmodifEle, &QPushButton::clicked, this, &EditorBase::BBmodifEleClick);
    connect(BBannulla, &QPushButton::clicked, this, &EditorBase::BBannullaClick);
    connect(BBtrova, &QPushButton::clicked, this, &EditorBase::BBtrovaClick);
    connect(BitBtnRitorna, &QPushButton::clicked, this, &EditorBase::BitBtnRitornaClick);
    connect(BBsalva1, &QPushButton::clicked, this, &EditorBase::BBsalva1Click);
    connect(BBnuovo1, &QPushButton::clicked, this, &EditorBase::BBnuovo1Click);
    connect(BBelimina1, &QPushButton::clicked, this, &EditorBase::BBelimina1Click);
    connect(BBignora1, &QPushButton::clicked, this, &EditorBase::BBignora1Click);
}

// ---- Fields -------------------------------------------------------------------------------

std::string EditorBase::fieldText(std::size_t field) const {
    const QWidget* control = fields_.at(field);
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return MemoText(memo);
    return Cp1252FromQString(static_cast<const QLineEdit*>(control)->text());
}

void EditorBase::setFieldText(std::size_t field, const std::string& text) {
    const bool filling = filling_;
    filling_ = true;
    QWidget* control = fields_.at(field);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(QStringFromCp1252(ShownLineBreaks(text)));
    else
        ShowFieldText(static_cast<QLineEdit*>(control), text);
    filling_ = filling;
}

FieldTexts EditorBase::fieldTexts() const {
    FieldTexts texts;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        texts.push_back(fieldText(i));
    return texts;
}

EntryPair EditorBase::shownPair() const {
    return {fieldText(NameField(kind_)), fieldText(IndicationField(kind_))};
}

void EditorBase::warnLength(int top) {
    EdLimite->move(kLimitLeft, top);
    EdLimite->show();
    EdLimite->raise();
    QApplication::beep();
    ++beeps_;
}

void EditorBase::hideLengthWarning() {
    EdLimite->hide();
}

bool EditorBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (watched == fields_[i])
                fieldKeyPress(i, static_cast<QKeyEvent*>(event));
        }
    }
    if (watched == EdTrova && event->type() == QEvent::MouseButtonPress)
        EdTrovaClick();
    return QDialog::eventFilter(watched, event);
}

// The key is never refused: the warning only says that saving will cut the text.
void EditorBase::fieldKeyPress(std::size_t field, const QKeyEvent* event) {
    const std::optional<std::string> key = TypedKeyOf(event, IsMemo(fields_[field]));
    if (!key)
        return;
    const EditorField& rule = EditorFields(kind_)[field];
    const std::string before = fieldText(field);
    if (PassesLimit(TextAfterKey(before, *key), rule.typingLimit))
        warnLength(rule.warningTop);
    else
        hideLengthWarning();
    if (field == SeekField(kind_) && !listEdit_) {
        searchText_ = TextAfterKey(before, UpperAscii(*key));
        seekSearchText();
    }
    fieldKeyTyped(field);
}

void EditorBase::fieldChanged(std::size_t field) {
    UnmarkField(fields_[field]);
    if (filling_)
        return;
    const EditorField& rule = EditorFields(kind_)[field];
    if (rule.changeLimit > 0) {
        if (PassesLimit(fieldText(field), rule.changeLimit))
            warnLength(rule.warningTop);
        else
            hideLengthWarning();
    }
    if (field == NameField(kind_) || field == IndicationField(kind_)) {
        BBsalva->setEnabled(true);
        BBnuovo->setEnabled(true);
        return;
    }
    if (recordLoaded_) {
        descriptionsChanged_ = true;
        BBsalva->setEnabled(true);
        BBnuovo->setEnabled(true);
    }
}

// ---- Opening, the list and its order ------------------------------------------------------

void EditorBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void EditorBase::FormActivate() {
    PanelSalva->hide();
    MemoIstruz->hide();
    hideLengthWarning();
    listEdit_ = false;
    picked_.reset();
    RBprod->show();
    orderByIndication_->show();
    searchBox_->setEnabled(true);
    BBmodifEle->setText(QStringLiteral("Modifica Elenco"));
    BBannulla->hide();
    searchText_.clear();
    searchBox_->clear();
    clearForm();
    showOrder(layout_.openingOrder);
    searchBox_->setFocus();
}

void EditorBase::showOrder(ListOrder order) {
    order_ = order;
    (order == ListOrder::ByName ? RBprod : orderByIndication_)->setChecked(true);
    fillList();
}

// In normal mode the list is sorted in the chosen order; in list-edit mode it holds the
// entries by name in file order, record 1 first.
void EditorBase::fillList() {
    entries_.clear();
    RunChecked([this] {
        WaitCursor wait;
        entries_ = ReadEditorEntries(kind_, listEdit_ ? ListOrder::ByName : order_, !listEdit_);
    });
    FillList(ListBox1, entries_);
    // The entry "trova" noted belongs to the list that was there before.
    find_ = {};
}

void EditorBase::showWritten(const FieldTexts& texts) {
    fillList();
    selectEntry(StoredPair(kind_, texts));
}

void EditorBase::selectEntry(const EntryPair& pair) {
    const std::string entry = EditorEntry(pair, order_);
    const auto at = std::find(entries_.begin(), entries_.end(), entry);
    if (at == entries_.end())
        return;
    ListBox1->setCurrentRow(static_cast<int>(at - entries_.begin()));
    ListBox1->scrollToItem(ListBox1->currentItem());
}

void EditorBase::seekSearchText() {
    const std::optional<std::size_t> at = PrefixSeek(entries_, searchText_);
    if (!at || static_cast<int>(*at) >= ListBox1->count())
        return;
    ListBox1->setCurrentRow(static_cast<int>(*at));
    ListBox1->scrollToItem(ListBox1->currentItem(), QAbstractItemView::PositionAtTop);
}

void EditorBase::checkSearchLength() {
    const std::optional<EditorField> rule = SearchBoxField(kind_);
    if (!rule)
        return;
    if (PassesLimit(searchText_, rule->typingLimit))
        warnLength(rule->warningTop);
    else
        hideLengthWarning();
}

void EditorBase::SearchKey(const QString& key) {
    if (listEdit_)
        return;
    searchText_ = WithTypedKey(searchText_, Cp1252FromQString(key),
                               SearchCase(kind_, order_ == ListOrder::ByIndication));
    checkSearchLength();
    searchBox_->setText(QStringFromCp1252(searchText_));
    seekSearchText();
}

void EditorBase::SearchBackspace() {
    if (listEdit_)
        return;
    searchText_ = WithoutLastKey(searchText_);
    checkSearchLength();
    searchBox_->setText(QStringFromCp1252(searchText_));
    seekSearchText();
}

void EditorBase::SearchClick() {
    searchText_.clear();
    searchBox_->clear();
}

// ---- The record ---------------------------------------------------------------------------

void EditorBase::clearForm() {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        setFieldText(i, {});
    current_ = 0;
    EdNumRec->clear();
    identity_ = {};
    loaded_ = {};
    descriptionsChanged_ = false;
    recordLoaded_ = false;
    BBelimina->setEnabled(false);
    BBsalva->setEnabled(false);
    BBnuovo->setEnabled(false);
    clearExtras();
}

void EditorBase::showRecordNumber(std::int64_t n, std::int64_t count) {
    if (n > 0)
        EdNumRec->setText(QString::number(n) + QStringLiteral(" / ") + QString::number(count));
    else
        EdNumRec->clear();
}

void EditorBase::showTotal(std::int64_t count) {
    EdNumRec->setText(QStringLiteral("Tot=") + QString::number(count));
}

void EditorBase::ListBox1Click(QListWidgetItem* item) {
    if (listEdit_ || !item)
        return;
    MemoIstruz->hide();
    beforeLoad();
    const EntryPair pair = PairOfEntry(EntryText(item), order_);
    LoadedRecord record;
    RunChecked([&] {
        WaitCursor wait;
        record = LoadEditorRecord(kind_, pair);
    });
    showLoaded(std::move(record), pair.name);
}

void EditorBase::showLoaded(LoadedRecord record, const std::string& name) {
    // An entry whose record is gone (or that splits wrongly) leaves only its name.
    record.texts.resize(fields_.size());
    record.texts[NameField(kind_)] = name;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        setFieldText(i, record.texts[i]);
    loaded_ = {name, {}};
    identity_ = {};
    if (record.number > 0) {
        loaded_.indication = record.texts[IndicationField(kind_)];
        identity_ = loaded_;
    }
    current_ = record.number;
    showRecordNumber(current_, record.count);
    BBelimina->setEnabled(true);
    BBsalva->setEnabled(false);
    BBnuovo->setEnabled(false);
    descriptionsChanged_ = false;
    recordLoaded_ = true;
    afterLoad(name);
}

void EditorBase::offerReload(const QString& refusal) {
    if (AskReload(this, refusal))
        reload();
}

void EditorBase::reload() {
    LoadedRecord record;
    if (!RunChecked([&] {
            WaitCursor wait;
            record = LoadEditorRecord(kind_, identity_);
        }))
        return;
    // What the leave panel said belongs to the texts that were there.
    PanelSalva->hide();
    // In list-edit mode the list keeps the order being arranged.
    if (!listEdit_)
        fillList();
    if (record.number == 0) {
        recordGone();
        return;
    }
    const EntryPair pair = identity_;
    beforeLoad();
    showLoaded(std::move(record), pair.name);
    if (!listEdit_)
        selectEntry(pair);
}

// The texts stay to be saved as a new record; nothing is loaded, so the leave panel offers that.
void EditorBase::recordGone() {
    ShowMessage(this,
                QString::fromStdString(RecordGoneMessage(kind_, identity_)) +
                    QStringLiteral(" Puede guardarlo como registro nuevo con «Salva come Nuovo»."),
                MessageKind::Warning);
    current_ = 0;
    identity_ = {};
    loaded_ = {};
    EdNumRec->clear();
    BBelimina->setEnabled(false);
    BBsalva->setEnabled(true);
    BBnuovo->setEnabled(true);
}

void EditorBase::wrote(const FieldTexts& texts) {
    markWritten();
    loaded_ = {texts[NameField(kind_)], texts[IndicationField(kind_)]};
    descriptionsChanged_ = false;
}

bool EditorBase::fieldsSavable() {
    const std::vector<EditorField>& rules = EditorFields(kind_);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!CheckSavableText(fields_[i], QString::fromUtf8(rules[i].caption)))
            return false;
    }
    return true;
}

bool EditorBase::save() {
    if (current_ == 0) {
        ShowMessage(this, QStringLiteral("Sólo es posible [Guardar como Nuevo]"),
                    MessageKind::Error);
        return false;
    }
    if (!fieldsSavable())
        return false;
    const FieldTexts texts = fieldTexts();
    const EditWrite write =
        RunEditWrite([&] { SaveEditorRecord(kind_, current_, identity_, texts); });
    if (!write.changed.isEmpty())
        offerReload(write.changed);
    if (!write.done)
        return false;
    // The record now holds the texts as its fields keep them.
    identity_ = StoredPair(kind_, texts);
    wrote(texts);
    // In list-edit mode the list keeps the order being arranged.
    if (!listEdit_)
        showWritten(texts);
    return true;
}

bool EditorBase::saveAsNew() {
    if (!fieldsSavable())
        return false;
    const FieldTexts texts = fieldTexts();
    std::int64_t count = 0;
    if (!RunChecked([&] { count = AppendEditorRecord(kind_, texts); }))
        return false;
    wrote(texts);
    showTotal(count);
    if (!listEdit_)
        showWritten(texts);
    return true;
}

bool EditorBase::deleteCurrent() {
    std::int64_t count = 0;
    if (current_ > 0) {
        // Asked first: a deletion cannot be undone.
        if (!AskQuestion(
                this, windowTitle(),
                QStringFromCp1252(ShownLineBreaks(DeleteQuestion(kind_, current_, identity_))),
                MessageKind::Warning))
            return false;
        const EditWrite write =
            RunEditWrite([&] { count = DeleteEditorRecord(kind_, current_, identity_); });
        if (!write.changed.isEmpty())
            offerReload(write.changed);
        if (!write.done)
            return false;
        markWritten();
        clearForm();
    } else {
        clearForm();
        RunChecked([&] { count = EditorEntryCount(kind_); });
    }
    showTotal(count);
    if (!listEdit_)
        fillList();
    return true;
}

void EditorBase::BBinfoClick() {
    MemoIstruz->setVisible(!MemoIstruz->isVisible());
    if (MemoIstruz->isVisible())
        MemoIstruz->raise();
}

bool EditorBase::runRebuild() {
    const bool done = RunChecked([this] {
        WaitCursor wait;
        RebuildEditorIndexes(kind_);
    });
    if (done)
        indexesStale_ = false;
    return done;
}

void EditorBase::BBRicoClick() {
    // The rebuild refills the list, which in list-edit mode holds the order being arranged.
    if (listEdit_)
        return;
    rebuildIndexes();
}

// ---- Find and list-edit mode --------------------------------------------------------------

void EditorBase::BBtrovaClick() {
    const std::optional<std::size_t> at =
        FindNext(entries_, Cp1252FromQString(EdTrova->text()), find_);
    if (!at || static_cast<int>(*at) >= ListBox1->count()) {
        ListBox1->setCurrentRow(-1);
        return;
    }
    ListBox1->setCurrentRow(static_cast<int>(*at));
    ListBox1->scrollToItem(ListBox1->currentItem());
}

void EditorBase::EdTrovaClick() {
    find_ = {};
    BBtrova->setDefault(true);
}

void EditorBase::enterListEdit() {
    WaitCursor wait;
    listEdit_ = true;
    picked_.reset();
    RBprod->hide();
    orderByIndication_->hide();
    searchText_.clear();
    searchBox_->clear();
    searchBox_->setEnabled(false);
    BBmodifEle->setText(QStringLiteral("Definitivo"));
    BBannulla->show();
    fillList();
}

void EditorBase::leaveListEdit() {
    WaitCursor wait;
    listEdit_ = false;
    picked_.reset();
    RBprod->show();
    orderByIndication_->show();
    searchBox_->clear();
    searchBox_->setEnabled(true);
    BBmodifEle->setText(QStringLiteral("Modifica Elenco"));
    BBannulla->hide();
    showOrder(ListOrder::ByName);
}

void EditorBase::BBmodifEleClick() {
    if (!listEdit_) {
        enterListEdit();
        return;
    }
    OrderRewrite rewrite;
    // A failed rewrite leaves the file whole and the arranged list as it is, to try again.
    if (!RunChecked([&] {
            WaitCursor wait;
            rewrite = RewriteEditorOrder(kind_, entries_, current_, identity_);
        }))
        return;
    BBmodifEle->setText(QString::number(rewrite.written));
    BBmodifEle->repaint();
    markWritten();
    // The loaded record has a new number: saving it later must write the same record.
    if (current_ > 0) {
        current_ = rewrite.current;
        std::int64_t count = 0;
        RunChecked([&] { count = EditorEntryCount(kind_); });
        showRecordNumber(current_, count);
        // Another process took it out of the file before the rewrite.
        if (current_ == 0)
            recordGone();
    }
    leaveListEdit();
}

void EditorBase::ListBox1DblClick(QListWidgetItem* item) {
    if (!listEdit_ || !item)
        return;
    const int row = ListBox1->row(item);
    const std::string text = EntryText(item);
    switch (PickOrDrop(entries_, picked_, static_cast<std::size_t>(row))) {
    case ListEditStep::Picked:
        searchBox_->setText(QStringFromCp1252(text));
        break;
    case ListEditStep::Moved:
        FillList(ListBox1, entries_);
        ListBox1->setCurrentRow(row);
        searchBox_->clear();
        break;
    case ListEditStep::Cancelled:
        searchBox_->clear();
        break;
    case ListEditStep::Nothing:
        break;
    }
}

// ---- Leaving ------------------------------------------------------------------------------

void EditorBase::reject() {
    BitBtnRitornaClick();
}

void EditorBase::BitBtnRitornaClick() {
    MemoIstruz->hide();
    const LeaveChoice choice = LeaveDecision(
        kind_, {administrator_, shownPair(), loaded_, descriptionsChanged_, current_ > 0});
    if (choice.closeNow) {
        closeEditor();
        return;
    }
    LabProd->setEnabled(choice.productChanged);
    LabIndi->setEnabled(choice.indicationChanged);
    LabDesc->setEnabled(choice.descriptionsChanged);
    BBsalva1->setEnabled(choice.save);
    BBnuovo1->setEnabled(choice.saveAsNew);
    BBelimina1->setEnabled(choice.remove);
    PanelSalva->show();
    PanelSalva->raise();
}

// What a write changed is not in the browsers' indexes until they are rebuilt.
void EditorBase::closeEditor() {
    PanelSalva->hide();
    if (indexesStale_ &&
        AskQuestion(this, windowTitle(), QStringFromCp1252(ShownLineBreaks(RebuildOffer(kind_)))))
        runRebuild();
    QDialog::accept();
}

// Each panel button closes the window only once its write is done; a failed or declined one
// keeps the panel and the typed texts.
void EditorBase::BBsalva1Click() {
    if (save())
        closeEditor();
}

void EditorBase::BBnuovo1Click() {
    if (saveAsNew())
        closeEditor();
}

void EditorBase::BBelimina1Click() {
    if (current_ > 0 && deleteCurrent())
        closeEditor();
}

void EditorBase::BBignora1Click() {
    clearForm();
    closeEditor();
}

} // namespace exo
