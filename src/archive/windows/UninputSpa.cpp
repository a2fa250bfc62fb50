/*
 * Takes a birth's name, date, time and locality, computes the birth results into a locked result
 * panel, and on Continuar collects the subject, enters it into the global chart and, when a store
 * form is set, hands it over to that form. Every change to an input calls markStale, which sets
 * resultsStale_ and starts a zero-interval single-shot timer. MyIdleHandler then checks the date
 * and, with a chosen locality and an open locality file, runs ComputeResults. The locality list
 * shows a window of the locality file around centre_; keys typed into EditLocal go through the
 * event filter into typed_, which searches the file and moves that window. A manual panel over the
 * locality area edits coordinates either in degrees or in time. FormActivate resets the fields,
 * the results, the locality choice and the list each time the program shows the form.
 */
#include "archive/windows/UninputSpa.h"
#include "archive/CollectedSubject.h"

#include "astro/Calendar.h"
#include "astro/TextHelpers.h"
#include "chart/ChartState.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberText.h"
#include "platform/PlacedWidgets.h"
#include "platform/TextPieces.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace exo {

namespace {

// Height in pixels of each locality row; the list and its scroll bar are this times
// kLocalityWindowLines, plus 4 pixels.
constexpr int kListRowHeight = 17;
// Height of every single-line edit and of the date picker.
constexpr int kEditHeight = 24;
// Locality names hold at most 31 characters; so does the typed text.
constexpr std::size_t kLocalityNameCapacity = 31;

// The locality file, the date check, the manual coordinates and the collected subject all take
// text as CP1252 bytes; this converts the text of a widget to that form.
std::string Bytes(const QString& text) {
    return Cp1252FromQString(text);
}

// True when the widget is the container or lies inside it; a null widget, such as no focus at all,
// is never within.
bool Within(const QWidget* widget, const QWidget* container) {
    return widget && (widget == container || container->isAncestorOf(widget));
}

// An edit of the form: white with black text, at most `maxLength` characters when given.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& where, int maxLength = 0) {
    QLineEdit* edit = AddEdit(parent, name, where);
    // A zero maxLength leaves the edit's default limit in place.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    SetEditColours(edit, kFormWhite, kFormBlack);
    return edit;
}

} // namespace

// The three kinds of message; ShowBox maps each onto a MessageKind and a title, and Plain gets an
// empty title.
enum class TFoInputSpa::BoxKind { Error, Warning, Plain };

// The results wait while a message is open, so that no second message comes over it.
void TFoInputSpa::ShowBox(BoxKind kind, const QString& text) {
    const MessageKind message = kind == BoxKind::Error     ? MessageKind::Error
                                : kind == BoxKind::Warning ? MessageKind::Warning
                                                           : MessageKind::Plain;
    const QString title = kind == BoxKind::Error     ? QStringLiteral("Error")
                          : kind == BoxKind::Warning ? QStringLiteral("Advertencia")
                                                     : QString();
    // MyIdleHandler returns at once while this count is above zero, so a results run cannot open a
    // message over one that is already open.
    ++openMessages_;
    ShowMessage(this, text, message, title);
    --openMessages_;
    // The form takes the focus back also where the window system leaves that to it.
    activateWindow();
    // A change marked while the message was open was skipped by MyIdleHandler; restarting the
    // timer here makes it run once the message closes.
    if (resultsStale_ && isVisible())
        idleTimer_->start();
}

// ---- Construction ----------------------------------------------------------------------

TFoInputSpa::TFoInputSpa(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoInputSpa"));
    setWindowTitle(QStringLiteral("Datos de Nacimiento de tipo"));
    setFixedSize(kClientWidth, kClientHeight);

    // The manual panel is built after the locality widgets and takes the same rectangle; when it
    // is shown and raised, it covers them.
    BuildNameAndDate();
    BuildLocality();
    BuildResultPanel();
    BuildManualPanel();
    BuildButtons();
    // The chain of the keyboard moves first, then the lists and buttons.
    QWidget* const order[] = {
        EditSogg,       EditGiorno,     EditMese,      EditAnno,   EditOra,         EditMinuti,
        EditLocal,      ListBox1,       BBItalia,      BBperson,   DateTimePicker1, BitBtnOggi,
        EditDataEstesa, EditJD,         EditLocEstesa, EditStato,  EditCoord,       EditFuso,
        EditCalend,     CheckBoxLocale, BBLock,        BBprosegui, BBRitorna};
    // Each widget is linked to the one after it: EditSogg to EditGiorno, EditGiorno to EditMese,
    // and so on down to BBRitorna.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The timer is single-shot with a zero interval, so the results run once control returns to
    // the event loop, and several changes made in one event, such as the five setText calls of
    // BitBtnOggiClick, lead to a single computation.
    idleTimer_ = new QTimer(this);
    idleTimer_->setObjectName(QStringLiteral("IdleTimer"));
    idleTimer_->setSingleShot(true);
    idleTimer_->setInterval(0);
    connect(idleTimer_, &QTimer::timeout, this, &TFoInputSpa::MyIdleHandler);
}

// The widgets are children of the form and are deleted with it.
TFoInputSpa::~TFoInputSpa() = default;

void TFoInputSpa::BuildNameAndDate() {
    LabNome = AddLabel(this, "LabNome", QStringLiteral("Especifique siempre el nombre"),
                       QRect(10, 8, 316, 16));
    // The filter turns a double-click on this label into showing ComboBox2.
    LabNome->installEventFilter(this);
    // The 38 characters of the name edit match the cut to 38 bytes in BBprosegui1Click.
    EditSogg = MakeEdit(this, "EditSogg", QRect(10, 26, 316, kEditHeight), 38);
    EditSogg->setText(QStringLiteral("HOY"));
    EditSogg->installEventFilter(this);
    // textEdited comes only from the user's typing, so the setText inside cannot call this again;
    // the caret is put back where it was before the text was replaced.
    connect(EditSogg, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = EditSogg->cursorPosition();
            EditSogg->setText(upper);
            EditSogg->setCursorPosition(caret);
        }
    });
    // Any change of the name, typed or set, marks the results; ComputeResults blocks this signal
    // when it rewrites the name.
    connect(EditSogg, &QLineEdit::textChanged, this, &TFoInputSpa::markStale);

    LabData = AddLabel(this, "LabData", QStringLiteral("Fecha y hora de Nacimiento"),
                       QRect(10, 58, 316, 16));
    // The filter switches back to the Italian localities when this label is clicked.
    LabData->installEventFilter(this);
    QFont bold = LabData->font();
    bold.setBold(true);
    LabData->setFont(bold);
    LabNome->setFont(bold);

    AddLabel(this, "LabGiorno", QStringLiteral("Día"), QRect(10, 76, 36, 16));
    AddLabel(this, "LabMese", QStringLiteral("Mes"), QRect(52, 76, 36, 16));
    AddLabel(this, "LabAnno", QStringLiteral("Año"), QRect(94, 76, 52, 16));
    // Day and month take two characters and the year four; DateEditTyped moves on to the next edit
    // as soon as one of them is full.
    EditGiorno = MakeEdit(this, "EditGiorno", QRect(10, 92, 36, kEditHeight), 2);
    EditMese = MakeEdit(this, "EditMese", QRect(52, 92, 36, kEditHeight), 2);
    EditAnno = MakeEdit(this, "EditAnno", QRect(94, 92, 52, kEditHeight), 4);
    AddLabel(this, "LabOra", QStringLiteral("Hora"), QRect(10, 120, 36, 16));
    AddLabel(this, "LabMinuti", QStringLiteral("Min."), QRect(52, 120, 36, 16));
    EditOra = MakeEdit(this, "EditOra", QRect(10, 136, 36, kEditHeight), 2);
    EditMinuti = MakeEdit(this, "EditMinuti", QRect(52, 136, 36, kEditHeight), 2);
    // textChanged fires on every change, typed or set, and trims, updates the picker and marks the
    // results; textEdited fires only on typing and records which edit is being typed in.
    for (QLineEdit* edit : dateEdits()) {
        edit->setAlignment(Qt::AlignCenter);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { DateEditChanged(edit); });
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { DateEditTyped(edit); });
    }

    // The range runs from 1 January of year 1 to 31 December 2080; ShowTypedDateInPicker shows a
    // typed date only when it falls inside this range.
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateTimePicker1->setMinimumDate(QDate(1, 1, 1));
    DateTimePicker1->setMaximumDate(QDate(2080, 12, 31));
    DateTimePicker1->setGeometry(156, 92, 110, kEditHeight);
    // The program's own setDate calls are wrapped in QSignalBlocker, so this slot runs only when
    // the user picks a date.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TFoInputSpa::DateTimePicker1Change);

    BitBtnOggi = AddButton(this, "BitBtnOggi", QStringLiteral("Hoy"), QRect(272, 91, 54, 26));
    connect(BitBtnOggi, &QPushButton::clicked, this, &TFoInputSpa::BitBtnOggiClick);

    // The note is red, bold and hidden; ComputeResults shows it when the results ask for it.
    LabNote = AddLabel(this, "LabNote", QStringLiteral("TIEMPOS DE REG. NO ACTUALIZADOS"),
                       QRect(100, 140, 226, 16));
    LabNote->setFont(bold);
    QPalette notePalette = LabNote->palette();
    notePalette.setColor(QPalette::WindowText, kFormRed);
    LabNote->setPalette(notePalette);
    LabNote->hide();
}

void TFoInputSpa::BuildLocality() {
    auto* title = AddLabel(this, "LabLocal", QStringLiteral("Localidad de Nacimiento"),
                           QRect(10, 168, 316, 16));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // With no context menu, drag or drop, text reaches the edit only through the keys that
    // EditLocalKey turns into typed_. Red marks a locality not yet chosen, and aqua marks one
    // taken from the list.
    EditLocal = MakeEdit(this, "EditLocal", QRect(10, 186, 316, kEditHeight));
    EditLocal->setContextMenuPolicy(Qt::NoContextMenu);
    EditLocal->setDragEnabled(false);
    EditLocal->setAcceptDrops(false);
    EditLocal->installEventFilter(this);
    SetEditColours(EditLocal, kFormRed, kFormBlack);

    // The list is as tall as its window of lines, plus 4 pixels for the frame.
    const int listHeight = kLocalityWindowLines * kListRowHeight + 4;
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(10, 214, 298, listHeight);
    // The list holds only the window of lines; ScrollBar1 scrolls through the whole file, so the
    // list's own bars are off.
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setToolTip(QStringLiteral("Doble clic para seleccionar"));
    ListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ChooseLine(ListBox1->row(item)); });

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(308, 214, 18, listHeight);
    // Steps of one line and one window; the real move is worked out by the Locality functions in
    // ScrollBar1Scroll.
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(kLocalityWindowLines);
    // actionTriggered carries the action itself (line, page or thumb), which ScrollBar1Scroll
    // needs to move the centre; the bar's position is then set from that centre.
    connect(ScrollBar1, &QScrollBar::actionTriggered, this, &TFoInputSpa::ScrollBar1Scroll);

    AddLabel(this, "LabDoppio", QStringLiteral("Doble clic para seleccionar"),
             QRect(10, 216 + listHeight, 316, 16));
    BBItalia = AddButton(this, "BBItalia", QStringLiteral("Localidades Italianas"),
                         QRect(10, 238 + listHeight, 155, 28));
    // Each source button clears the results and the choice, opens its own file, and marks the
    // results.
    connect(BBItalia, &QPushButton::clicked, this,
            [this] { SwitchLocalityFile(LocalitySource::Italian); });
    BBperson = AddButton(this, "BBperson", QStringLiteral("Localidades Extranjeras"),
                         QRect(171, 238 + listHeight, 155, 28));
    connect(BBperson, &QPushButton::clicked, this,
            [this] { SwitchLocalityFile(LocalitySource::Foreign); });
}

void TFoInputSpa::BuildResultPanel() {
    PanelResult = new QGroupBox(QStringLiteral("Resultados de los datos de nacimiento"), this);
    PanelResult->setObjectName(QStringLiteral("PanelResult"));
    PanelResult->setGeometry(340, 8, 314, 276);
    // Locked, the panel is disabled; its captions stay as readable as the rest of the form.
    QPalette captions = PanelResult->palette();
    // The disabled palette role takes the active text colour.
    captions.setColor(QPalette::Disabled, QPalette::WindowText,
                      captions.color(QPalette::Active, QPalette::WindowText));
    PanelResult->setPalette(captions);

    // One row of the panel: the names and caption of its label, where to store its edit, and its
    // length limit, where 0 means no limit.
    struct Row {
        const char* label;
        const char* labelText;
        QLineEdit** edit;
        const char* name;
        int maxLength;
    };
    // The correction edit takes the ten characters of a correction by the longitude.
    const Row rows[] = {
        {"LabDataEstesa", "Fecha y hora", &EditDataEstesa, "EditDataEstesa", 0},
        {"LabJD", "Día juliano (TU)", &EditJD, "EditJD", 0},
        {"LabLocEstesa", "Localidad", &EditLocEstesa, "EditLocEstesa", 0},
        {"LabStato", "País", &EditStato, "EditStato", 0},
        {"LabCoord", "Coordenadas", &EditCoord, "EditCoord", 0},
        {"LabFuso", "Corrección total (h)", &EditFuso, "EditFuso", kCorrectionTextWidth},
        {"LabCalend", "Calend (GIUL-GREG)", &EditCalend, "EditCalend", 4},
    };
    // The rows start 26 pixels down and step by 30, so the seven rows end at 236, where the check
    // box goes.
    int top = 26;
    for (const Row& row : rows) {
        // The captions are read as UTF-8 because several carry accented letters, such as "Día".
        AddLabel(PanelResult, row.label, QString::fromUtf8(row.labelText),
                 QRect(10, top + 4, 128, 16));
        *row.edit =
            MakeEdit(PanelResult, row.name, QRect(140, top, 164, kEditHeight), row.maxLength);
        top += 30;
    }
    // clicked comes only from the user, so the setChecked calls in ComputeResults and ClearResults
    // do not run CheckBoxLocaleClick.
    CheckBoxLocale = new QCheckBox(QStringLiteral("Usar hora local"), PanelResult);
    CheckBoxLocale->setObjectName(QStringLiteral("CheckBoxLocale"));
    CheckBoxLocale->setGeometry(140, top, 164, 22);
    connect(CheckBoxLocale, &QCheckBox::clicked, this, &TFoInputSpa::CheckBoxLocaleClick);

    // Typed letters are upper-cased with the caret kept, so "greg" typed by hand is read as
    // "GREG".
    connect(EditCalend, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int caret = EditCalend->cursorPosition();
            EditCalend->setText(text.toUpper());
            EditCalend->setCursorPosition(caret);
        }
    });
    // Any change of the calendar recomputes the Julian Day; ComputeResults blocks this when it
    // sets the calendar, because the results carry their own Julian Day.
    connect(EditCalend, &QLineEdit::textChanged, this, &TFoInputSpa::EditCalendChange);
    // The filter turns a double-click here into opening the manual panel on these coordinates.
    EditCoord->installEventFilter(this);

    // The lock button sits outside PanelResult, so it can still be clicked while the locked panel
    // is disabled.
    BBLock = new QToolButton(this);
    BBLock->setObjectName(QStringLiteral("BBLock"));
    BBLock->setIconSize(QSize(22, 22));
    BBLock->setGeometry(340, 292, 36, 32);
    connect(BBLock, &QToolButton::clicked, this, &TFoInputSpa::BBLockClick);

    // A hidden, read-only edit that ComputeResults fills with the locality's zone code.
    Edit1 = MakeEdit(this, "Edit1", QRect(386, 296, 100, kEditHeight));
    Edit1->setReadOnly(true);
    Edit1->hide();
    // A hidden list of the results' periods; a double-click on LabNome shows it.
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(340, 334, 314, kEditHeight + 2);
    ComboBox2->hide();

    // Beside the lock, outside the panel that locking disables: a clock time at a change of
    // the clocks and the choice of its correction.
    PanelCambioOra = new QWidget(this);
    PanelCambioOra->setObjectName(QStringLiteral("PanelCambioOra"));
    PanelCambioOra->setGeometry(386, 288, 268, 94);
    // ShowClockChange fills the text.
    LabCambioOra = AddLabel(PanelCambioOra, "LabCambioOra", QString(), QRect(0, 0, 268, 44));
    LabCambioOra->setWordWrap(true);
    SetTextColour(LabCambioOra, kFormRed);
    RBPrimaVolta = new QRadioButton(PanelCambioOra);
    RBPrimaVolta->setObjectName(QStringLiteral("RBPrimaVolta"));
    RBPrimaVolta->setGeometry(0, 46, 268, 22);
    connect(RBPrimaVolta, &QRadioButton::clicked, this, [this] {
        // results_ is checked because the choice only means something against computed results.
        if (results_)
            ChooseCorrection(results_->offsetBefore);
    });
    RBSecondaVolta = new QRadioButton(PanelCambioOra);
    RBSecondaVolta->setObjectName(QStringLiteral("RBSecondaVolta"));
    RBSecondaVolta->setGeometry(0, 70, 268, 22);
    connect(RBSecondaVolta, &QRadioButton::clicked, this, [this] {
        if (results_)
            ChooseCorrection(results_->offsetAfter);
    });
    // The keep button takes the place of the first radio button; ShowClockChange shows either the
    // two radio buttons or this button.
    BBMantieni = AddButton(PanelCambioOra, "BBMantieni", QString(), QRect(0, 46, 268, 28));
    connect(BBMantieni, &QPushButton::clicked, this, [this] {
        if (!results_)
            return;
        ChooseCorrection(results_->offsetAfter); // the correction computed
        // Disabled after use, so the computed correction is taken once per computation.
        BBMantieni->setEnabled(false);
    });
    PanelCambioOra->hide();
    // A correction typed by hand is the user's own choice.
    connect(EditFuso, &QLineEdit::textEdited, this, [this] { clockChoicePending_ = false; });
    // The panel starts locked; this runs last because ShowLock reads CheckBoxLocale and EditFuso,
    // which must exist by then.
    ShowLock(true);
}

void TFoInputSpa::BuildManualPanel() {
    PanelMan = new QGroupBox(QStringLiteral("Inserction Manual"), this);
    PanelMan->setObjectName(QStringLiteral("PanelMan"));
    PanelMan->setGeometry(10, 168, 316, 226);
    // The panel fills its own background, so the locality widgets underneath do not show through
    // it.
    PanelMan->setAutoFillBackground(true);

    // Each manual edit revalidates the whole panel on every keystroke and passes its keys to
    // ManualEditKey through the filter.
    const auto edit = [this](const char* name, int left, int top, int width, int maxLength) {
        QLineEdit* e = MakeEdit(PanelMan, name, QRect(left, top, width, kEditHeight), maxLength);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this] { ValidateManualPanel(); });
        return e;
    };
    const auto label = [this](const char* name, const QString& text, int left, int top, int width) {
        AddLabel(PanelMan, name, text, QRect(left, top, width, 16));
    };

    label("LabManLat", QStringLiteral("Latitud (grados, N/S, minutos)"), 10, 24, 296);
    // Two characters for latitude degrees, one for N or S and two for minutes; longitude degrees
    // take three.
    EditGrdLat = edit("EditGrdLat", 10, 42, 40, 2);
    EditNS = edit("EditNS", 56, 42, 30, 1);
    EditPriLat = edit("EditPriLat", 92, 42, 40, 2);
    label("LabManLon", QStringLiteral("Longitud (grados, E/W, minutos)"), 10, 72, 296);
    EditGrdLon = edit("EditGrdLon", 10, 90, 40, 3);
    EditEWgrd = edit("EditEWgrd", 56, 90, 30, 1);
    EditPriLon = edit("EditPriLon", 92, 90, 40, 2);
    label("LabManOre", QStringLiteral("Longitud en tiempo (h, m, s, E/W)"), 10, 120, 296);
    EditOreLon = edit("EditOreLon", 10, 138, 40, 2);
    EditMinLon = edit("EditMinLon", 56, 138, 40, 2);
    EditSecLon = edit("EditSecLon", 102, 138, 40, 2);
    EditEWore = edit("EditEWore", 148, 138, 30, 1);

    // The ampersand makes the following letter a keyboard shortcut.
    BitBtn1 = AddButton(PanelMan, "BitBtn1", QStringLiteral("&OK"), QRect(10, 184, 100, 30));
    connect(BitBtn1, &QPushButton::clicked, this, &TFoInputSpa::BitBtn1Click);
    BitBtn2 = AddButton(PanelMan, "BitBtn2", QStringLiteral("&Canc"), QRect(120, 184, 100, 30));
    connect(BitBtn2, &QPushButton::clicked, this, &TFoInputSpa::BitBtn2Click);
    PanelMan->hide();
}

void TFoInputSpa::BuildButtons() {
    // Both bottom buttons are placed from the client height, 46 pixels above the lower edge.
    BBprosegui = AddButton(this, "BBprosegui", QStringLiteral("Continuar"),
                           QRect(340, kClientHeight - 46, 152, 34));
    QFont bold = BBprosegui->font();
    bold.setBold(true);
    BBprosegui->setFont(bold);
    connect(BBprosegui, &QPushButton::clicked, this, &TFoInputSpa::BBprosegui1Click);
    BBRitorna = AddButton(this, "BBRitorna", QStringLiteral("Anular y Volver"),
                          QRect(502, kClientHeight - 46, 152, 34));
    connect(BBRitorna, &QPushButton::clicked, this, &TFoInputSpa::BBRitornaClick);
}

// ---- Showing, idle time, closing -------------------------------------------------------

void TFoInputSpa::showEvent(QShowEvent* event) {
    // A non-spontaneous show comes from the program calling show or exec, not from the window
    // system, so each such opening resets the form.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TFoInputSpa::FormActivate() {
    // No edit is being typed in at the start.
    typing_ = nullptr;
    for (QLineEdit* edit : dateEdits()) {
        // Blocking the signals keeps each clear from calling DateEditChanged and marking the
        // results; a single markStale follows at the end.
        const QSignalBlocker blocker(edit);
        edit->clear();
        SetEditColours(edit, kFormWhite, kFormBlack);
    }
    ClearResults();
    ForgetLocalityChoice();
    PanelMan->hide();
    ComboBox2->hide();
    // Every opening starts on the Italian localities.
    OpenLocalityFile(LocalitySource::Italian);
    {
        const QSignalBlocker blocker(DateTimePicker1);
        DateTimePicker1->setDate(QDate::currentDate());
    }
    // The country is set after ClearResults, which empties it.
    EditStato->setText(QStringLiteral("ITALIA"));
    ShowLock(true);
    BBprosegui->setEnabled(true);
    // The results are only computed once the date is valid and a locality is chosen, both of which
    // MyIdleHandler checks.
    markStale();
    EditSogg->setFocus();
}

void TFoInputSpa::markStale() {
    // While the form is hidden only the flag is set; FormActivate marks the results again once the
    // form is shown.
    resultsStale_ = true;
    if (isVisible())
        idleTimer_->start();
}

void TFoInputSpa::MyIdleHandler() {
    // The flag stays set while a message is open, so the timer that ShowBox restarts finds it.
    if (!resultsStale_ || !isVisible() || openMessages_ > 0)
        return;
    // The flag is cleared before the computation, so a change made during the computation marks
    // the results again.
    resultsStale_ = false;
    LabNote->hide();
    // An edit left for the picker and not picked from is judged at the next change.
    const QWidget* focus = QApplication::focusWidget();
    // The date check is told which edit is still being typed in, while the focus stays in it or in
    // the picker; in every other case no field is passed.
    const bool stillTyping = typing_ && (Within(focus, typing_) || Within(focus, DateTimePicker1));
    RunChecked([this, stillTyping] {
        // Failures are caught by RunChecked; the results run only when the date is valid, a
        // locality is chosen and a file is open.
        if (RunDateCheck(stillTyping ? typing_ : nullptr) && chosen_ && file_)
            ComputeResults();
    });
}

void TFoInputSpa::done(int result) {
    // Every way of closing comes through here; stopping the timer keeps a results run from
    // starting after the form has closed.
    idleTimer_->stop();
    CloseLocalityFile();
    PanelMan->hide();
    QDialog::done(result);
}

void TFoInputSpa::BBRitornaClick() {
    // The results are emptied before the rejection, so nothing computed is left behind.
    CloseLocalityFile();
    ClearResults();
    reject();
}

// ---- Name, date and time ---------------------------------------------------------------

std::array<QLineEdit*, 5> TFoInputSpa::dateEdits() const {
    // The order is day, month, year, hour, minute, and the index into it is the BirthDateField
    // value cast in RunDateCheck and RefuseDate.
    return {EditGiorno, EditMese, EditAnno, EditOra, EditMinuti};
}

void TFoInputSpa::DateEditChanged(QLineEdit* edit) {
    const QString trimmed = edit->text().trimmed();
    // Setting the trimmed text fires textChanged again; that second call passes this test and
    // marks the results.
    if (trimmed != edit->text()) {
        edit->setText(trimmed);
        return; // the change of the trimmed text marks the results
    }
    ShowTypedDateInPicker();
    markStale();
}

void TFoInputSpa::DateEditTyped(QLineEdit* edit) {
    // The edit is now being typed in, and the red left by a refusal is cleared.
    typing_ = edit;
    SetEditColours(edit, kFormWhite, kFormBlack);
    // The edit hears of the typing before the blanks go.
    if (edit->text().trimmed().size() >= edit->maxLength())
        DateEditKey(edit, Qt::Key_Return);
}

// Leaving an edit ends its typing: what it holds is judged now, however short. Going to the
// date picker is no leaving: the date picked replaces what was typed.
void TFoInputSpa::DateEditLeft(QLineEdit* edit) {
    // Only the edit being typed in ends its typing; moving the focus to the picker keeps the
    // typing going.
    if (typing_ != edit || Within(QApplication::focusWidget(), DateTimePicker1))
        return;
    typing_ = nullptr;
    markStale();
}

// The moves of Enter and the arrows: name, day, month, year, hour, minute, locality in a
// chain; up and down between the date row and the time row.
bool TFoInputSpa::DateEditKey(QLineEdit* edit, int key) {
    // The index of the edit in this chain gives the next and previous targets; for example, Enter
    // in EditAnno moves to EditOra.
    const std::array<QLineEdit*, 7> chain = {EditSogg, EditGiorno, EditMese, EditAnno,
                                             EditOra,  EditMinuti, EditLocal};
    const auto at = std::find(chain.begin(), chain.end(), edit) - chain.begin();
    const bool isName = edit == EditSogg;
    QLineEdit* target = nullptr;
    // Right and Left on the name edit are left to move the caret through the name.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Right && !isName))
        target = chain[static_cast<std::size_t>(at + 1)];
    else if (key == Qt::Key_Left && !isName)
        target = chain[static_cast<std::size_t>(at - 1)];
    else if (key == Qt::Key_Down && edit == EditGiorno)
        target = EditOra;
    else if (key == Qt::Key_Down && edit == EditMese)
        target = EditMinuti;
    else if (key == Qt::Key_Up && edit == EditOra)
        target = EditGiorno;
    else if (key == Qt::Key_Up && edit == EditMinuti)
        target = EditMese;
    if (!target)
        return false;
    // The tab reason makes a QLineEdit select its whole text on focus, so typing replaces what it
    // held.
    target->setFocus(Qt::TabFocusReason);
    return true;
}

// A picked date replaces the day, month and year; the typed time stays.
void TFoInputSpa::DateTimePicker1Change() {
    const QDate date = DateTimePicker1->date();
    // Day and month are padded to two digits, so 5 becomes "05"; the year is written without
    // padding.
    const std::pair<QLineEdit*, QString> parts[] = {
        {EditGiorno, QString::number(date.day()).rightJustified(2, QLatin1Char('0'))},
        {EditMese, QString::number(date.month()).rightJustified(2, QLatin1Char('0'))},
        {EditAnno, QString::number(date.year())}};
    // One edit after the other would show the picker half-changed dates on the way.
    for (const auto& [edit, text] : parts) {
        // The blockers keep the three edits from each updating the picker and marking the results;
        // a single markStale follows.
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    }
    // The picked date replaces what was typed, so the typing ends.
    typing_ = nullptr;
    markStale();
}

// The picker opens on the typed date when the day, month and year make one it can show.
void TFoInputSpa::ShowTypedDateInPicker() {
    // Text that is not a number counts as 0, which gives an invalid date, and the picker is left
    // as it was.
    const auto number = [](const QLineEdit* edit) {
        bool ok = false;
        const int n = edit->text().toInt(&ok);
        return ok ? n : 0;
    };
    const QDate typed(number(EditAnno), number(EditMese), number(EditGiorno));
    // Setting the same date again is skipped.
    if (!typed.isValid() || typed < DateTimePicker1->minimumDate() ||
        typed > DateTimePicker1->maximumDate() || typed == DateTimePicker1->date())
        return;
    // The blocker keeps DateTimePicker1Change from rewriting the edits the user is typing in.
    const QSignalBlocker blocker(DateTimePicker1);
    DateTimePicker1->setDate(typed);
}

void TFoInputSpa::BitBtnOggiClick() {
    const QDateTime now = QDateTime::currentDateTime();
    // Each setText fires textChanged and marks the results; the zero-interval timer turns these
    // into one computation.
    EditGiorno->setText(QString::number(now.date().day()).rightJustified(2, QLatin1Char('0')));
    EditMese->setText(QString::number(now.date().month()).rightJustified(2, QLatin1Char('0')));
    EditAnno->setText(QString::number(now.date().year()));
    EditOra->setText(QString::number(now.time().hour()).rightJustified(2, QLatin1Char('0')));
    EditMinuti->setText(QString::number(now.time().minute()).rightJustified(2, QLatin1Char('0')));
    markStale();
}

// With no typing edit given, every field is judged as complete.
bool TFoInputSpa::RunDateCheck(const QLineEdit* typing) {
    const auto edits = dateEdits();
    std::array<std::string, 5> fields;
    std::optional<BirthDateField> typingField;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        fields[i] = Bytes(edits[i]->text());
        if (edits[i] == typing)
            typingField = static_cast<BirthDateField>(i);
    }
    // Only Valid and Invalid are acted on; any other status fails quietly, with no message and no
    // red edit.
    const BirthDateCheck check = CheckBirthDate(fields, typingField);
    dateValid_ = check.status == BirthDateStatus::Valid;
    if (dateValid_) {
        date_ = check.value;
        return true;
    }
    if (check.status == BirthDateStatus::Invalid)
        RefuseDate(check.failing);
    return false;
}

void TFoInputSpa::RefuseDate(BirthDateField field) {
    dateValid_ = false;
    QLineEdit* failing = dateEdits()[static_cast<std::size_t>(field)];
    // The refused edit no longer counts as being typed in, so the next check judges it in full.
    if (typing_ == failing)
        typing_ = nullptr;
    SetEditColours(failing, kFormRed, kFormBlack);
    failing->clear();
    // The focus is set both before and after the message: the message takes the focus, and the
    // second call puts it back on the emptied edit.
    failing->setFocus();
    ShowBox(BoxKind::Error, QStringLiteral("Fecha Incorrectas"));
    failing->setFocus();
}

// ---- Locality file and list ------------------------------------------------------------

// A file that cannot be opened is reported; the list then stays empty.
void TFoInputSpa::OpenLocalityFile(LocalitySource source) {
    // The old file is closed first; when the new one cannot be opened, file_ stays empty, the list
    // is empty and the scroll bar is disabled.
    CloseLocalityFile();
    source_ = source;
    RunChecked([this, source] { file_ = std::make_unique<LocalityFile>(source); });
    // With no file, the count is taken as 0.
    centre_ = ClampLocalityCentre(kFirstLocalityCentre, file_ ? file_->count() : 0);
    foundLine_ = 3;
    RunChecked([this] { DrawLocalityList(); });
}

void TFoInputSpa::CloseLocalityFile() {
    file_.reset();
}

void TFoInputSpa::SwitchLocalityFile(LocalitySource source) {
    // A record of the old file means nothing in the new one, so the results and the choice go
    // before it opens.
    ClearResults();
    ForgetLocalityChoice();
    OpenLocalityFile(source);
    markStale();
}

void TFoInputSpa::DrawLocalityList() {
    ListBox1->clear();
    // Without a file the bar is disabled and the list stays empty.
    ScrollBar1->setEnabled(file_ != nullptr);
    if (!file_)
        return;
    for (const std::string& line : LocalityWindow(*file_, centre_)) {
        auto* item = new QListWidgetItem(QStringFromCp1252(line), ListBox1);
        item->setSizeHint(QSize(0, kListRowHeight));
    }
    const QSignalBlocker blocker(ScrollBar1);
    // The range is at least 1..1, so an empty file still gives a valid bar; the blocker keeps the
    // value from sending signals.
    ScrollBar1->setRange(1, static_cast<int>(std::max<std::int64_t>(file_->count(), 1)));
    ScrollBar1->setValue(static_cast<int>(centre_));
}

void TFoInputSpa::ScrollBar1Scroll(int action) {
    if (!file_)
        return;
    // Each action moves the centre through the Locality functions, which take the file's count
    // into account.
    const std::int64_t count = file_->count();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        centre_ = LocalityLineUp(centre_, count);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        centre_ = LocalityLineDown(centre_, count);
        break;
    case QAbstractSlider::SliderPageStepSub:
        centre_ = LocalityPageUp(centre_, count);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        centre_ = LocalityPageDown(centre_, count);
        break;
    default: // the thumb dragged, or moved to an end
        centre_ = LocalityThumb(ScrollBar1->sliderPosition(), count);
        break;
    }
    // The bar shows the centre, not the position the platform moved it to.
    ScrollBar1->setSliderPosition(static_cast<int>(centre_));
    foundLine_ = 3;
    RunChecked([this] { DrawLocalityList(); });
}

bool TFoInputSpa::ListBox1Key(int key) {
    const int row = ListBox1->currentRow();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ChooseLine(row);
        return true;
    }
    // The scrolling keys take effect only on a full window; otherwise the list moves its own
    // current row.
    if (!file_ || ListBox1->count() < kLocalityWindowLines)
        return false;
    const int last = kLocalityWindowLines - 1;
    const std::int64_t count = file_->count();
    std::int64_t centre = centre_;
    // Only a key pressed at an edge of the window scrolls the file: Down or PageDown on the last
    // row, Up or PageUp on the first. Any other key returns false and the list handles it.
    if (key == Qt::Key_Down && row == last)
        centre = LocalityListDown(centre_, count);
    else if (key == Qt::Key_Up && row == 0)
        centre = LocalityListUp(centre_, count);
    else if (key == Qt::Key_PageDown && row == last)
        centre = LocalityListPageDown(centre_, count);
    else if (key == Qt::Key_PageUp && row == 0)
        centre = LocalityListPageUp(centre_, count);
    else
        return false;
    centre_ = centre;
    foundLine_ = 3;
    RunChecked([this] { DrawLocalityList(); });
    // The same row stays current, so the highlight remains at the edge while the window moves.
    ListBox1->setCurrentRow(row);
    return true;
}

void TFoInputSpa::ChooseLine(int line) {
    if (!file_)
        return;
    // The window row is turned into a record of the file through the centre; a row with no record,
    // such as one past the end, does nothing.
    const auto record = LocalityOfLine(centre_, line, file_->count());
    if (!record)
        return;
    RunChecked([this, line, record] {
        const LocalityRecord locality = file_->read(*record);
        // The correction and calendar of the previous locality are cleared before the new one is
        // taken.
        EditFuso->clear();
        EditCalend->clear();
        EditLocal->setText(QStringFromCp1252(StripTrailingBlanks(locality.Name.view())));
        SetEditColours(EditLocal, kFormAqua, kFormBlack);
        // A chosen record, together with markStale, leads to ComputeResults at the next idle run.
        chosen_ = record;
        ListBox1->setCurrentRow(line);
        markStale();
    });
}

// The locality edit keeps the letters typed into it: each key is added (a-z upper-cased),
// Backspace takes the last one back, and the list follows the search of the typed text.
bool TFoInputSpa::EditLocalKey(int key, const QString& text) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        AcceptTypedLocality();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        // Backspace on an empty typed text changes nothing, but the edit is still redrawn and the
        // choice dropped.
        if (!typed_.empty())
            typed_.pop_back();
    } else if (key == Qt::Key_Delete) {
        // Delete is swallowed; letters come off only through Backspace.
        return true;
    } else if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) {
        return false; // to the next control, or out of the form
    } else if (!text.isEmpty()) {
        if (!text.at(0).isPrint())
            return true; // control keys (a paste among them) neither type nor edit here
        // Letters past the capacity are dropped.
        if (typed_.size() < kLocalityNameCapacity)
            typed_ += UpperAscii(Bytes(text));
    } else {
        return false; // moves of the caret
    }
    // The edit always shows typed_ in red; typing undoes a choice, which BBprosegui1Click reports
    // as LocalityUndone.
    EditLocal->setText(QStringFromCp1252(typed_));
    SetEditColours(EditLocal, kFormRed, kFormBlack);
    chosen_.reset();
    markStale();
    if (!typed_.empty() && file_) {
        // Each change of the typed text searches the file and moves the list to what it finds.
        RunChecked([this] { ShowTypedLocality(MatchTypedLocality(*file_, typed_)); });
    }
    return true;
}

void TFoInputSpa::EditLocalClick() {
    // A click on the edit starts over: the typed text and the choice go, and the list returns to
    // its first window.
    ForgetLocalityChoice();
    if (file_) {
        centre_ = ClampLocalityCentre(kFirstLocalityCentre, file_->count());
        foundLine_ = 3;
        RunChecked([this] { DrawLocalityList(); });
    }
    markStale();
}

// The list around what the typed text names, its found line selected.
void TFoInputSpa::ShowTypedLocality(const LocalityMatch& match) {
    centre_ = match.shown.centre;
    foundLine_ = match.shown.line;
    DrawLocalityList();
    // The current row is set after drawing, because DrawLocalityList clears the list and its
    // selection.
    ListBox1->setCurrentRow(foundLine_);
}

// Enter in the locality edit takes the locality of the whole name typed, even when the list
// was scrolled since; a name that several localities share is left for the user to pick.
// Otherwise it takes the found line when it begins with the typed text. Accents do not
// count: "SAO PAULO" takes "SÃO PAULO", as the search found it.
void TFoInputSpa::AcceptTypedLocality() {
    // A locality is taken only once all five date and time edits hold something.
    for (QLineEdit* edit : dateEdits()) {
        if (edit->text().trimmed().isEmpty()) {
            ShowBox(BoxKind::Plain, QStringLiteral("Introduzca las fechas de nacimiento"));
            return;
        }
    }
    LocalityMatch match;
    // With no file the match stays empty and the code falls through to the found line; a failed
    // search stops here.
    if (file_ && !RunChecked([&] { match = MatchTypedLocality(*file_, typed_); }))
        return;
    if (!match.named.empty()) {
        RunChecked([&] { ShowTypedLocality(match); });
        if (match.named.size() > 1) {
            ShowBox(BoxKind::Plain,
                    QStringLiteral("Varias localidades tienen este nombre: elija una de la lista"));
            return;
        }
        // ShowTypedLocality has just drawn the window with the named locality at foundLine_, so
        // that line is the one chosen.
        ChooseLine(foundLine_);
        return;
    }
    // The found line may not exist in a short list, and then a double-click is asked for.
    const QListWidgetItem* item = ListBox1->item(foundLine_);
    if (!item || !LocalityLineBegins(Bytes(item->text()), typed_)) {
        ShowBox(BoxKind::Plain, QStringLiteral("Haga doble clic en la Lista de la localidad"));
        return;
    }
    ChooseLine(foundLine_);
}

void TFoInputSpa::ForgetLocalityChoice() {
    typed_.clear();
    chosen_.reset();
    {
        // The blocker keeps the clear silent.
        const QSignalBlocker blocker(EditLocal);
        EditLocal->clear();
    }
    SetEditColours(EditLocal, kFormRed, kFormBlack);
}

// ---- Results ---------------------------------------------------------------------------

void TFoInputSpa::ComputeResults() {
    // Continuar is disabled during the computation, and its state is kept to be restored if the
    // day is refused.
    const bool continuarEnabled = BBprosegui->isEnabled();
    BBprosegui->setEnabled(false);
    LabNote->hide();
    // MyIdleHandler calls this only with a file and a chosen record.
    const LocalityRecord locality = file_->read(*chosen_);
    Edit1->setText(QString::number(locality.ZoneCode));
    BirthInput input;
    input.locality = locality;
    input.source = source_;
    input.when = date_;
    // The reform option is read at each computation, so a change made in TFoRiforma applies to the
    // next results.
    input.reformOption = ReadReformOption();
    BirthResults results;
    // Only a missing day is handled here; any other failure goes on to the RunChecked in
    // MyIdleHandler.
    try {
        results = ComputeBirthResults(input);
    } catch (const NoSuchBirthDay&) {
        // The calendar in force, known only now, lacks the day (29/02/1900 in Milano).
        BBprosegui->setEnabled(continuarEnabled);
        RefuseDate(BirthDateField::Day);
        return;
    }

    {
        // The blocker keeps EditCalendChange from replacing the Julian Day that the results carry.
        const QSignalBlocker blocker(EditCalend);
        EditCalend->setText(QStringFromCp1252(results.calendar));
    }
    ComboBox2->clear();
    for (const std::string& line : results.periodList)
        ComboBox2->addItem(QStringFromCp1252(line));
    CheckBoxLocale->setChecked(results.localMeanTime);
    // setText does not emit textEdited, so clockChoicePending_, which ShowClockChange sets next,
    // is not cleared by it.
    EditFuso->setText(QStringFromCp1252(results.correctionText));
    ShowClockChange(results);
    LabNote->setVisible(results.showNote);
    // Each computation locks the panel again.
    ShowLock(true);
    EditDataEstesa->setText(QStringFromCp1252(results.dateText));
    EditJD->setText(QStringFromCp1252(results.julianDayText));
    EditLocEstesa->setText(QStringFromCp1252(results.locality));
    EditStato->setText(QStringFromCp1252(results.country));
    EditCoord->setText(QStringFromCp1252(results.coordinatesText));
    {
        const QSignalBlocker blocker(EditSogg);
        // Trailing blanks are stripped from the name; the blocker keeps this from marking the
        // results again.
        EditSogg->setText(QStringFromCp1252(StripTrailingBlanks(Bytes(EditSogg->text()))));
    }
    BBprosegui->setEnabled(!EditSogg->text().isEmpty());
    // results_ is stored last, so it holds results only once all of them have been shown.
    results_ = results;
}

void TFoInputSpa::ClearResults() {
    for (QLineEdit* edit :
         {EditDataEstesa, EditJD, EditLocEstesa, EditStato, EditCoord, EditFuso, EditCalend}) {
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
    CheckBoxLocale->setChecked(false);
    ComboBox2->clear();
    Edit1->clear();
    LabNote->hide();
    PanelCambioOra->hide();
    clockChoicePending_ = false;
    results_.reset();
    // With the check box cleared, the correction edit becomes typeable again according to the
    // lock.
    ShowCorrectionEditState();
}

void TFoInputSpa::ShowLock(bool locked) {
    PanelResult->setEnabled(!locked);
    for (QLineEdit* edit :
         {EditDataEstesa, EditJD, EditLocEstesa, EditStato, EditCoord, EditFuso, EditCalend}) {
        if (locked)
            SetEditColours(edit, kFormTeal, kFormWhite);
        else
            SetEditColours(edit, kFormAqua, kFormBlack);
    }
    ShowCorrectionEditState();
    BBLock->setIcon(QIcon(locked ? QStringLiteral(":/LockShut") : QStringLiteral(":/LockOpen")));
    // Unlocking enables Continuar even without a name; BBprosegui1Click checks the name itself.
    if (!locked)
        BBprosegui->setEnabled(true);
}

void TFoInputSpa::BBLockClick() {
    // An enabled panel means unlocked, so a click locks it, and the other way round.
    ShowLock(PanelResult->isEnabled());
}

// While the local time is used the correction comes from the longitude and is not typed.
void TFoInputSpa::ShowCorrectionEditState() {
    const bool local = CheckBoxLocale->isChecked();
    EditFuso->setReadOnly(local);
    // The edit is shown read-only in teal with the local time in use or the panel locked, and
    // editable in aqua otherwise.
    if (local || !PanelResult->isEnabled())
        SetEditColours(EditFuso, kFormTeal, kFormWhite);
    else
        SetEditColours(EditFuso, kFormAqua, kFormBlack);
}

void TFoInputSpa::CheckBoxLocaleClick() {
    ShowCorrectionEditState();
    if (!CheckBoxLocale->isChecked()) {
        // Turning the local time off leaves the correction to be typed.
        EditFuso->clear();
        return;
    }
    clockChoicePending_ = false; // the correction now comes from the longitude
    // When the coordinates hold no longitude, the correction edit is left as it was.
    if (const auto longitude = CheckedLongitude(Bytes(EditCoord->text())))
        EditFuso->setText(QStringFromCp1252(LocalMeanTimeCorrectionText(*longitude)));
}

// The correction as the edit holds it; the computed one while the edit holds no number.
long double TFoInputSpa::EnteredCorrection() const {
    long double value = 0;
    // For example, "-2" gives -2, while empty or non-numeric text gives the results' correction,
    // or 0 with no results.
    if (ParseTypedReal(Bytes(EditFuso->text()), value))
        return value;
    return results_ ? results_->correctionHours : 0;
}

// The corrections are shown as the correction edit shows them ("-2"), so that the choice
// and the edit read alike.
void TFoInputSpa::ShowClockChange(const BirthResults& results) {
    // Any change of the clocks leaves a choice pending until the user settles it or types a
    // correction.
    clockChoicePending_ = results.clockChange != ClockChange::None;
    PanelCambioOra->setVisible(clockChoicePending_);
    if (!clockChoicePending_)
        return;
    LabCambioOra->setText(QStringFromCp1252(ClockChangeText(results)));
    const bool repeated = results.clockChange == ClockChange::Repeated;
    for (const auto& [button, first] : {std::pair{RBPrimaVolta, true}, {RBSecondaVolta, false}}) {
        // With exclusivity off, both buttons can be unchecked together; it is turned back on at
        // once.
        button->setAutoExclusive(false); // so that neither stays chosen
        button->setChecked(false);
        button->setAutoExclusive(true);
        button->setText(QStringFromCp1252(RepeatedHourChoiceText(results, first)));
        // The two radio buttons appear only for a repeated hour; any other change of the clocks
        // shows the keep button instead.
        button->setVisible(repeated);
    }
    BBMantieni->setText(QStringLiteral("Mantener esta hora (corrección %1)")
                            .arg(QStringFromCp1252(results.correctionText)));
    BBMantieni->setEnabled(true);
    BBMantieni->setVisible(!repeated);
}

// A choice sets the correction and the Julian Day, as typing them would.
void TFoInputSpa::ChooseCorrection(double offset) {
    clockChoicePending_ = false;
    EditFuso->setText(QStringFromCp1252(OffsetCorrectionText(offset)));
    // The correction edit has no textChanged link, so the Julian Day is recomputed here directly.
    EditCalendChange();
}

void TFoInputSpa::EditCalendChange() {
    const QString calendar = EditCalend->text();
    // Only "GIUL" or "GREG", together with a valid date, give a Julian Day; anything else empties
    // it.
    if ((calendar != QLatin1String("GIUL") && calendar != QLatin1String("GREG")) || !dateValid_) {
        EditJD->clear();
        return;
    }
    const long double day =
        UniversalJulianDay(calendar == QLatin1String("GREG"), date_, EnteredCorrection());
    EditJD->setText(QStringFromCp1252(JulianDayEditText(day)));
}

// ---- Manual coordinates ----------------------------------------------------------------

void TFoInputSpa::EditCoordDblClick() {
    std::string text = Bytes(EditCoord->text());
    // Padding to 12 characters keeps every substr below in range. For example, "45N28 009E11"
    // gives 45, N, 28 for the latitude and 009, E, 11 for the longitude, with character 5 skipped.
    text.resize(std::max<std::size_t>(text.size(), 12), ' ');
    const auto set = [](QLineEdit* edit, const std::string& part) {
        edit->setText(QStringFromCp1252(TrimBlanks(part)));
        SetEditColours(edit, kFormAqua, kFormBlack);
    };
    set(EditGrdLat, text.substr(0, 2));
    set(EditNS, text.substr(2, 1));
    set(EditPriLat, text.substr(3, 2));
    set(EditGrdLon, text.substr(6, 3));
    set(EditEWgrd, text.substr(9, 1));
    set(EditPriLon, text.substr(10, 2));
    // The time row is emptied and degrees become the row being entered.
    for (QLineEdit* edit : {EditOreLon, EditMinLon, EditSecLon, EditEWore})
        set(edit, {});
    longitudeEntry_ = LongitudeEntry::Degrees;
    // No coordinates text is held until the panel validates.
    manualCoordinates_.clear();
    PanelMan->show();
    PanelMan->raise();
    EditGrdLat->setFocus();
}

void TFoInputSpa::EnterLongitudeRow(LongitudeEntry entry) {
    longitudeEntry_ = entry;
    // Entering one longitude row empties the other, which a valid panel then fills from it.
    const auto others = entry == LongitudeEntry::Degrees
                            ? std::vector<QLineEdit*>{EditOreLon, EditMinLon, EditSecLon, EditEWore}
                            : std::vector<QLineEdit*>{EditGrdLon, EditEWgrd, EditPriLon};
    for (QLineEdit* edit : others)
        edit->clear();
    ValidateManualPanel();
}

// Checks the latitude and the longitude row being entered; failing edits turn red and are
// emptied. A valid panel fills the other longitude row and the coordinates text.
bool TFoInputSpa::ValidateManualPanel() {
    // Emptied first, so a failed validation leaves no text for BitBtn1Click to take.
    manualCoordinates_.clear();
    // A number outside low..high, or an empty edit, turns red and is emptied.
    const auto number = [](QLineEdit* edit, int low, int high, int& value) {
        if (const auto n = IntegerWithin(TrimBlanks(Bytes(edit->text())), low, high)) {
            value = *n;
            SetEditColours(edit, kFormAqua, kFormBlack);
            return true;
        }
        SetEditColours(edit, kFormRed, kFormBlack);
        edit->clear();
        return false;
    };
    // Only the two given letters are accepted, in either case; the edit is rewritten in upper
    // case.
    const auto letter = [](QLineEdit* edit, char a, char b, char& value) {
        const QString text = edit->text().trimmed().toUpper();
        if (text == QChar::fromLatin1(a) || text == QChar::fromLatin1(b)) {
            if (edit->text() != text)
                edit->setText(text);
            SetEditColours(edit, kFormAqua, kFormBlack);
            value = text.at(0).toLatin1();
            return true;
        }
        SetEditColours(edit, kFormRed, kFormBlack);
        edit->clear();
        return false;
    };

    ManualCoordinates panel;
    // Each check is called before the && with valid, so every edit is checked and coloured even
    // after an earlier one has failed.
    bool valid = number(EditGrdLat, 0, 90, panel.latitudeDegrees);
    valid = letter(EditNS, 'N', 'S', panel.northSouth) && valid;
    valid = number(EditPriLat, 0, 59, panel.latitudeMinutes) && valid;
    panel.longitudeInDegrees = longitudeEntry_ == LongitudeEntry::Degrees;
    if (panel.longitudeInDegrees) {
        valid = number(EditGrdLon, 0, 180, panel.longitudeDegrees) && valid;
        valid = letter(EditEWgrd, 'E', 'W', panel.eastWest) && valid;
        valid = number(EditPriLon, 0, 59, panel.longitudeMinutes) && valid;
    } else {
        valid = number(EditOreLon, 0, 12, panel.timeHours) && valid;
        valid = number(EditMinLon, 0, 59, panel.timeMinutes) && valid;
        valid = number(EditSecLon, 0, 59, panel.timeSeconds) && valid;
        valid = letter(EditEWore, 'E', 'W', panel.eastWest) && valid;
    }
    // ManualCoordinatesOf may still reject values that passed every edit's own range.
    const std::optional<ManualCoordinatesResult> result =
        valid ? ManualCoordinatesOf(panel) : std::nullopt;
    if (!result)
        return false;
    const QString ew = QChar::fromLatin1(panel.eastWest);
    if (panel.longitudeInDegrees) {
        // The row not being entered is filled from the result, so both longitude rows agree.
        EditOreLon->setText(QString::number(result->timeHours));
        EditMinLon->setText(QString::number(result->timeMinutes));
        EditSecLon->setText(QString::number(result->timeSeconds));
        EditEWore->setText(ew);
    } else {
        EditGrdLon->setText(QString::number(result->longitudeDegrees));
        EditPriLon->setText(QString::number(result->longitudeMinutes));
        EditEWgrd->setText(ew);
    }
    manualCoordinates_ = result->coordinatesText;
    return true;
}

// Right and left within a row, up and down between the latitude, the degree longitude and
// the time longitude rows.
bool TFoInputSpa::ManualEditKey(QLineEdit* edit, int key) {
    // Up or Down keeps the column, or takes the last column of the next row when it has fewer; for
    // example, Up from EditEWore (column 3) goes to EditPriLon (column 2).
    const std::array<std::vector<QLineEdit*>, 3> rows = {
        std::vector<QLineEdit*>{EditGrdLat, EditNS, EditPriLat},
        std::vector<QLineEdit*>{EditGrdLon, EditEWgrd, EditPriLon},
        std::vector<QLineEdit*>{EditOreLon, EditMinLon, EditSecLon, EditEWore}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto found = std::find(rows[r].begin(), rows[r].end(), edit);
        if (found == rows[r].end())
            continue;
        const std::size_t c = static_cast<std::size_t>(found - rows[r].begin());
        QLineEdit* target = nullptr;
        if (key == Qt::Key_Right && c + 1 < rows[r].size())
            target = rows[r][c + 1];
        else if (key == Qt::Key_Left && c > 0)
            target = rows[r][c - 1];
        else if (key == Qt::Key_Down && r + 1 < rows.size())
            target = rows[r + 1][std::min(c, rows[r + 1].size() - 1)];
        else if (key == Qt::Key_Up && r > 0)
            target = rows[r - 1][std::min(c, rows[r - 1].size() - 1)];
        // A key with no target in this row is left to the edit, which moves its caret.
        if (!target)
            return false;
        target->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void TFoInputSpa::BitBtn1Click() {
    // The coordinates change only on a valid panel; otherwise the panel stays open.
    if (!ValidateManualPanel()) {
        ShowBox(BoxKind::Error, QStringLiteral("Coordenadas Incorrectas"));
        return;
    }
    EditCoord->setText(QStringFromCp1252(manualCoordinates_));
    PanelMan->hide();
}

// The panel is closed without touching the coordinates: without this the only way out of
// it would be a valid entry.
void TFoInputSpa::BitBtn2Click() {
    PanelMan->hide();
}

// ---- Continuar -------------------------------------------------------------------------

void TFoInputSpa::BBprosegui1Click() {
    // Locking first restores the panel's read-only state before the checks below.
    ShowLock(true);
    // The name is trimmed and cut to 38 bytes.
    const std::string name = TrimBlanks(Bytes(EditSogg->text())).substr(0, 38);
    if (name.empty()) {
        ShowBox(BoxKind::Warning, QStringLiteral("Falta el nombre de la persona"));
        return;
    }
    const QString calendar = EditCalend->text();
    if (calendar != QLatin1String("GREG") && calendar != QLatin1String("GIUL")) {
        ShowBox(BoxKind::Warning, QStringLiteral("Falta indicación  Calendario (GREG / JUL)"));
        return;
    }
    // Here no field counts as still being typed, so the whole date is judged.
    if (!RunDateCheck())
        return;
    const bool gregorian = calendar == QLatin1String("GREG");
    // The calendar edit may have been changed by hand since the results were computed.
    if (!IsCalendarDay(gregorian, date_.year, date_.month, date_.day)) {
        RefuseDate(BirthDateField::Day);
        return;
    }
    TypedBirthData typed;
    // Results still shown while no locality is chosen belong to a choice that typing in the
    // locality edit has undone.
    typed.LocalityUndone = results_.has_value() && !chosen_;
    typed.Name = name;
    typed.Gregorian = gregorian;
    typed.Date = date_;
    typed.Locality = Bytes(EditLocEstesa->text());
    typed.Coordinates = Bytes(EditCoord->text());
    typed.Correction = Bytes(EditFuso->text());
    typed.Country = Bytes(EditStato->text());
    typed.JulianDayText = Bytes(EditJD->text());
    Collected collected;
    // A failure inside CollectSubject stops here; a missing subject comes with a warning text.
    if (!RunChecked([&] { collected = CollectSubject(typed); }))
        return;
    if (!collected.subject) {
        ShowBox(BoxKind::Warning, QString::fromUtf8(collected.warning));
        return;
    }
    // The correction of an hour that came twice or never is the user's to settle: an hour off
    // moves the Ascendant by some fifteen degrees.
    if (clockChoicePending_) {
        ShowBox(BoxKind::Warning, LabCambioOra->text());
        // For a skipped hour the focus goes to the hour edit, so another time can be typed.
        if (results_ && results_->clockChange == ClockChange::Skipped)
            EditOra->setFocus();
        return;
    }
    collected_ = *collected.subject;
    // The subject is entered into the global chart before any store form is opened.
    EnterCollectedSubject(collected_, GlobalChart());

    // Without a store form the form stays open after the subject has been entered.
    if (!openStoreForm_)
        return;
    const bool stored = openStoreForm_(collected_);
    // The form closes as accepted only when the store form registered the subject.
    done(stored ? QDialog::Accepted : QDialog::Rejected);
}

void TFoInputSpa::setStoreForm(TFormRegSpa* form) {
    // The lambda keeps the raw pointer, so the form passed in has to remain alive for as long as
    // this form can call it.
    openStoreForm_ = [this, form](const CollectedSubject& subject) {
        placeStoreForm(form);
        return form->RegisterSubject(subject);
    };
}

void TFoInputSpa::placeStoreForm(QWidget* dialog) const {
    // The dialog is placed inside the bottom-right corner of the parent's window. For example, a
    // window at x 100 and 800 wide with a dialog 300 wide gives x = 100 + 800 - 10 - 300 = 590.
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main)
        return;
    constexpr int kInside = 10;
    dialog->move(main->x() + main->width() - kInside - dialog->width(),
                 main->y() + main->height() - kInside - dialog->height());
}

// ---- Events ----------------------------------------------------------------------------

bool TFoInputSpa::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A true return consumes the key, so the edit never inserts the text itself; EditLocalKey
        // sets the text.
        if (watched == EditLocal)
            return EditLocalKey(key->key(), key->text());
        if (watched == ListBox1)
            return ListBox1Key(key->key());
        if (watched == EditSogg || watched == EditGiorno || watched == EditMese ||
            watched == EditAnno || watched == EditOra || watched == EditMinuti)
            return DateEditKey(static_cast<QLineEdit*>(watched), key->key());
        // Any edit whose parent is the manual panel gets its arrow keys from ManualEditKey.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->parent() == PanelMan)
            return ManualEditKey(edit, key->key());
    } else if (type == QEvent::MouseButtonPress) {
        // Mouse presses are acted on but not consumed, so the widget still gets its click.
        if (watched == EditLocal)
            EditLocalClick();
        else if (watched == LabData)
            SwitchLocalityFile(LocalitySource::Italian);
        else if (watched == EditSogg || watched == EditGiorno || watched == EditMese ||
                 watched == EditAnno || watched == EditOra || watched == EditMinuti)
            markStale();
    } else if (type == QEvent::MouseButtonDblClick) {
        if (watched == LabNome) {
            ComboBox2->show();
            ComboBox2->raise();
        } else if (watched == EditCoord) {
            EditCoordDblClick();
            // The double-click is consumed, so the edit does not also select a word.
            return true;
        }
    } else if (type == QEvent::FocusOut) {
        // A message or a popup over the form leaves the typing where it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const auto edits = dateEdits();
        // Leaving a date edit for a message or a popup does not end its typing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            std::find(edits.begin(), edits.end(), watched) != edits.end())
            DateEditLeft(static_cast<QLineEdit*>(watched));
    } else if (type == QEvent::FocusIn) {
        // Coming back to the window (after a message) enters no row.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that returns with the window or after a popup does not change the longitude row
        // being entered.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QDialog::eventFilter(watched, event);
        // Focusing either longitude row makes it the row being entered and empties the other.
        if (watched == EditGrdLon || watched == EditEWgrd || watched == EditPriLon)
            EnterLongitudeRow(LongitudeEntry::Degrees);
        else if (watched == EditOreLon || watched == EditMinLon || watched == EditSecLon ||
                 watched == EditEWore)
            EnterLongitudeRow(LongitudeEntry::Time);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace exo
