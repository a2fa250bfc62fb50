/*
 * The program's main window: a fixed 636 × 453 client area with a logo strip, three tabs of
 * function buttons and a bottom bar holding the lunar node and orb combos, the printer button and
 * the exit picture. Buttons reach the long-lived windows through the set handed over by setWindows
 * after construction, so every handler reads windows_ when clicked and does nothing when its
 * pointer is null. Each WindowActivate event runs FormActivate, which reloads settings and
 * recomputes the subject panel, and the main window is reactivated after each dialog it opens
 * here, so this also happens when such a dialog closes. Combo changes are applied later by a
 * zero-delay single-shot timer, and the access box switches on administrator or expert mode.
 */
#include "shell/windows/UnOrvex.h"

#include "analysis/OrbSettings.h"
#include "analysis/windows/UnOrbSpa.h"
#include "archive/Backup.h"
#include "archive/SubjectArchive.h"
#include "archive/SubjectExchange.h"
#include "archive/windows/UnBakMod1.h"
#include "archive/windows/UnRiforma.h"
#include "editor/windows/UnRemaiH.h"
#include "graphics/ChartSheets.h"
#include "graphics/DisplaySettings.h"
#include "graphics/windows/UgrNaSpa.h"
#include "graphics/windows/UgrOrvex.h"
#include "graphics/windows/UgrTxtSpa.h"
#include "graphics/windows/UnSpeLin.h"
#include "graphics/windows/Unstampa.h"
#include "platform/Cp1252.h"
#include "platform/DocumentOpener.h"
#include "platform/ErrorBox.h"
#include "platform/MessageBoxes.h"
#include "platform/PlacedWidgets.h"
#include "platform/TextFile.h"
#include "remedies/windows/UnAggRep.h"
#include "remedies/windows/UnAggiorna.h"
#include "remedies/windows/UnMainArc.h"
#include "remedies/windows/UnMali.h"
#include "remedies/windows/UnManut1.h"
#include "remedies/windows/UnPiante.h"
#include "remedies/windows/UnPrinci.h"
#include "remedies/windows/UnRicCom.h"
#include "remedies/windows/UnRimed.h"
#include "remedies/windows/UnSegnat.h"
#include "remedies/windows/UnSintesi.h"
#include "remedies/windows/UnSintom1.h"
#include "remedies/windows/UnSintom2.h"
#include "remedies/windows/UnSintom3.h"
#include "remedies/windows/UnTerCom.h"
#include "remedies/windows/UnTerapi.h"
#include "remedies/windows/UnUtilit.h"
#include "shell/ConsistencyCheck.h"
#include "shell/CurrentChart.h"
#include "shell/Personalisation.h"
#include "shell/windows/UnIstDef.h"
#include "shell/windows/UnNomUte.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace exo {

// The typed keys are stored upper-cased, so these words match whatever case they are typed in.
const QString TFoOrvex::kAdministratorWord = QStringLiteral("ALQUIMIAS");
const QString TFoOrvex::kExpertWord = QStringLiteral("ESPAGIRIA");

// ---- Access box ------------------------------------------------------------------------

AccessBox::AccessBox(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("EdPass"));
    // The keys themselves are never shown: only one blue star per key.
    setStyleSheet(QStringLiteral("QLineEdit { color: #0000ff; background: #ffffff; }"));
}

void AccessBox::clearKeys() {
    keys_.clear();
}

void AccessBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty())
        return QLineEdit::keyPressEvent(event);
    // Keys that produce no text, such as arrows or a modifier alone, keep the line edit's own
    // handling; every other key is appended upper-cased and never reaches QLineEdit, so the box
    // shows only stars. Example: typing a, b, c gives keys_ "ABC" and the text "***".
    keys_ += text.toUpper();
    setText(QString(keys_.size(), QLatin1Char('*')));
    // Emitted after every key, so the owner can compare the whole sequence typed so far.
    emit keyTyped();
}

void AccessBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // Emitted after the base handling, so the click has already placed the cursor when the owner
    // reacts.
    emit clicked();
}

void AccessBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    // A double-click starts the key sequence over.
    keys_.clear();
}

// ---- Layout ------------------------------------------------------------------------------

namespace {

// The fixed client size; every control below is placed at absolute pixel positions within it.
constexpr int kClientWidth = 636;
constexpr int kClientHeight = 453;
constexpr int kLogoHeight = 92;

// Styles for both combos: grey while locked, cyan while they can be edited.
const char* const kLockedCombo = "QComboBox { background: #808080; color: #ffffff; }";
const char* const kUnlockedCombo = "QComboBox { background: #00ffff; color: #000000; }";

} // namespace

TFoOrvex::TFoOrvex(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FoOrvex"));
    setWindowTitle(QStringLiteral("Calyxa Esp Professional LUMENTA"));
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    // A single border: the window keeps its client size of 636 × 453 pixels.
    setFixedSize(kClientWidth, kClientHeight);
    // Centred on the primary screen's available area; without a screen the window keeps its
    // default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));

    buildLogoArea();
    buildTabs();
    buildBottomBar();

    // A zero-interval single-shot timer runs MyIdleHandler once the pending events are handled,
    // and restarting it before it fires merges several combo changes into one run.
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, &TFoOrvex::MyIdleHandler);
}

// Creates an absolutely placed button with the given object name; the name is what findChild looks
// up for some of these buttons later.
QPushButton* TFoOrvex::addButton(QWidget* parent, const char* name, const QString& caption,
                                 const QRect& geometry, bool enabled) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // A function whose window is not part of the program yet cannot be started.
    button->setEnabled(enabled);
    return button;
}

void TFoOrvex::buildLogoArea() {
    QWidget* client = centralWidget();
    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kClientWidth, kLogoHeight);
    Image1->setPixmap(QPixmap(QStringLiteral(":/logo.jpg")));
    Image1->setScaledContents(true);

    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setGeometry(14, 14, 64, 64);
    Image3 = new QLabel(Panel1);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(2, 2, 60, 60);
    Image3->setPixmap(QPixmap(QStringLiteral(":/corner.png")));
    Image3->setScaledContents(true);

    // A 9-pixel-wide flat button along the logo's left edge, the only control that shows or hides
    // the access box.
    SBpass = new QToolButton(client);
    SBpass->setObjectName(QStringLiteral("SBpass"));
    SBpass->setAutoRaise(true);
    SBpass->setGeometry(0, 0, 9, kLogoHeight);
    connect(SBpass, &QToolButton::clicked, this, &TFoOrvex::SBpassClick);

    // Hidden until SBpass is clicked; its key and click signals drive the switches between modes.
    EdPass = new AccessBox(client);
    EdPass->setGeometry(12, 62, 96, 22);
    EdPass->hide();
    connect(EdPass, &AccessBox::keyTyped, this, &TFoOrvex::EdPassKeyTyped);
    connect(EdPass, &AccessBox::clicked, this, &TFoOrvex::EdPassClick);

    // The personalisation row sits 4 pixels under the 92-pixel logo, at y = 96.
    const int row = kLogoHeight + 4;
    BitBtnNomeCognome = addButton(client, "BitBtnNomeCognome", QStringLiteral("Nombre y Apellidos"),
                                  QRect(6, row, 246, 26), true);
    connect(BitBtnNomeCognome, &QPushButton::clicked, this, &TFoOrvex::BitBtnNomeCognomeClick);
    auto* istruz = addButton(client, "BBistruz", QStringLiteral("Instrucciones"),
                             QRect(258, row, 120, 26), true);
    connect(istruz, &QPushButton::clicked, this, &TFoOrvex::BBistruzClick);
    auto* dispensa =
        addButton(client, "BBdispensa", QStringLiteral("Libreto"), QRect(384, row, 120, 26), true);
    connect(dispensa, &QPushButton::clicked, this,
            [this] { OpenDocument(this, QStringLiteral("Dispensa.pdf")); });
    auto* aggiorna = addButton(client, "EdAggiorna", QStringLiteral("Actualización"),
                               QRect(510, row, 120, 26), true);
    // The lister is set again on each click; the lambda collects the roots of BackupVolumes every
    // time it is called, so it sees the volumes present at that moment.
    connect(aggiorna, &QPushButton::clicked, this, [this] {
        if (!windows_.FoAggiorna)
            return;
        // Update disks are looked for on the volumes a backup can go to.
        windows_.FoAggiorna->setVolumeLister([] {
            std::vector<std::string> roots;
            for (const BackupVolume& volume : BackupVolumes())
                roots.push_back(volume.root);
            return roots;
        });
        showModal(windows_.FoAggiorna, 10);
    });
}

void TFoOrvex::buildTabs() {
    PageControl1 = new QTabWidget(centralWidget());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tabs start 34 pixels under the logo, below the personalisation row, and leave 4 pixels
    // on each side: 4 + 628 + 4 = 636.
    PageControl1->setGeometry(4, kLogoHeight + 34, kClientWidth - 8, 262);

    // Astrological functions: the subject, the chart sheets, the analysis window.
    auto* astro = new QWidget;
    astro->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(astro, QStringLiteral("Funciones Astrológica"));
    const int w = 204;
    // The subject: enter, retrieve, delete, modify. Each dialog closes back into the main
    // window, whose activation recomputes the chart.
    const auto subjectButton = [&](const char* name, const char* caption, int y,
                                   QDialog* ProgramWindows::*dialogOf, int margin) {
        auto* button = addButton(astro, name, QString::fromUtf8(caption), QRect(8, y, w, 28), true);
        connect(button, &QPushButton::clicked, this, [this, dialogOf, margin] {
            // The dialog is read through the member pointer when clicked, because the window set
            // is still empty while the constructor runs; a null slot makes the click do nothing.
            if (QDialog* dialog = windows_.*dialogOf)
                showModal(dialog, margin);
        });
    };
    subjectButton("BitBtnInputA", "Int. Datos Nacimiento", 8, &ProgramWindows::InputDialog, 10);
    // Retrieval opens with margin 0, so its bottom-right corner meets the main window's; the other
    // three stand out by 10 pixels.
    subjectButton("BitBtnDati", "Recuperar Sujeto", 40, &ProgramWindows::RetrieveDialog, 0);
    subjectButton("BitBtnCancel", "Eliminar datos Nacimiento", 72, &ProgramWindows::DeleteDialog,
                  10);
    subjectButton("BitBtn1", "Modi. Datos Nacim./Crear texto", 104, &ProgramWindows::ModifyDialog,
                  10);
    AddLabel(astro, "Label1", QStringLiteral("Sujeso actualmente seleccionado"),
             QRect(220, 4, 392, 18));
    MemoDati = new QPlainTextEdit(astro);
    MemoDati->setObjectName(QStringLiteral("MemoDati"));
    MemoDati->setReadOnly(true);
    MemoDati->setGeometry(220, 22, 392, 110);
    MemoDati->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoDati->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoDati->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoDati->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: #008080; color: #ffffff; }"));
    // Clicks on the data memo show the annotation memo laid over it; see eventFilter.
    MemoDati->viewport()->installEventFilter(this);
    MemoAnnotaz = new QPlainTextEdit(astro);
    MemoAnnotaz->setObjectName(QStringLiteral("MemoAnnotaz"));
    MemoAnnotaz->setReadOnly(true);
    // Same geometry as the data memo, so showing it covers the data exactly.
    MemoAnnotaz->setGeometry(MemoDati->geometry());
    MemoAnnotaz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoAnnotaz->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: #c0c0c0; color: #000000; }"));
    MemoAnnotaz->viewport()->installEventFilter(this);
    MemoAnnotaz->hide();

    // The chart sheets: the chart recomputed, then the natal chart window, not modal.
    const int sheets = 146;
    // Each sheet button is 146 pixels wide, at x 8, 158, 308 and 458: a step of 150, leaving 4
    // pixels between buttons.
    const auto sheetButton = [&](const char* name, const char* caption, int x,
                                 std::int32_t layout) {
        auto* button =
            addButton(astro, name, QString::fromLatin1(caption), QRect(x, 144, sheets, 30), true);
        // The layout value is copied into the handler, one value per button.
        connect(button, &QPushButton::clicked, this, [this, layout] { OpenChartSheet(layout); });
    };
    sheetButton("BBOriz", "Horizontal 1", 8, SheetLayout::Horizontal1);
    sheetButton("BBoriz2", "Horizontal 2", 158, SheetLayout::Horizontal2);
    sheetButton("BBVert", "Vertical 1", 308, SheetLayout::Vertical1);
    sheetButton("BBvert2", "Vertical 2", 458, SheetLayout::Vertical2);
    auto* analysis = addButton(astro, "BBProped", QStringLiteral("Modelo propedéutico interactivo"),
                               QRect(8, 182, 596, 30), true);
    connect(analysis, &QPushButton::clicked, this, &TFoOrvex::OpenAnalysisWindow);

    // Remedies: browsers and searches of the knowledge base.
    auto* remedies = new QWidget;
    remedies->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(remedies, QStringLiteral("Consulta de Remedios"));
    // The symptom and remedy browsers are made for each use and gone when they close; the
    // others live as long as the program. Each keeps its own place on the screen.
    const auto showInPlace = [this](QDialog* dialog) {
        if (!dialog)
            return;
        dialog->exec();
        activateWindow();
    };
    // Each entry gives a button's object name, caption and handler; the array order is the order
    // the loop below places them in.
    const struct {
        const char* name;
        const char* caption;
        std::function<void()> open; // empty: the function comes later
    } remedyButtons[] = {
        {"BBSintomi", "Síntomas",
         [this, showInPlace] {
             // A local object: it is destroyed when the lambda returns, after exec has ended.
             TFoSintom1 dialog(this);
             showInPlace(&dialog);
         }},
        {"BitBtn2", "Remedios",
         [this, showInPlace] {
             TFoRimed dialog(this);
             showInPlace(&dialog);
         }},
        {"BitBtn3", "Terapias", [this, showInPlace] { showInPlace(windows_.FoTerapi); }},
        {"BitBtn4", "Base de Datos Principal",
         [this, showInPlace] {
             // Administrator rights are set on each opening from the keys typed so far, so once
             // the access box is cleared the next opening is without them.
             if (windows_.FoMainArc)
                 windows_.FoMainArc->setAdministrator(EdPass->keys() == kAdministratorWord);
             showInPlace(windows_.FoMainArc);
         }},
        {"BBaggRep", "Repertorio de Terapias",
         [this, showInPlace] {
             if (windows_.FoAggRep)
                 windows_.FoAggRep->setAdministrator(EdPass->keys() == kAdministratorWord);
             showInPlace(windows_.FoAggRep);
         }},
        {"BitBtn5", "Signaturas Astrológicas / S",
         [this, showInPlace] { showInPlace(windows_.FoSegnat); }},
        {"BitBtn6", "Debilitación Astrológica / T",
         [this, showInPlace] { showInPlace(windows_.FoMali); }},
        {"BitBtn7", "Plantas y Ingredientes activos",
         [this, showInPlace] { showInPlace(windows_.FoPiante); }},
        {"BitBtn9", "Síntesis Psíquica", [this, showInPlace] { showInPlace(windows_.FoSintesi); }},
    };
    int index = 0;
    for (const auto& b : remedyButtons) {
        const int column = index < 5 ? 0 : 1;
        const int line = index < 5 ? index : index - 5;
        auto* button = addButton(remedies, b.name, QString::fromUtf8(b.caption),
                                 QRect(8 + column * 304, 8 + line * 34, 292, 28), bool(b.open));
        if (b.open)
            connect(button, &QPushButton::clicked, this, b.open);
        ++index;
    }
    // The plant classification, shown in expert mode: the plants with their symptoms and the
    // symptoms with their plants.
    Bmirel1 =
        addButton(remedies, "Bmirel1", QStringLiteral("Mirelo-1"), QRect(312, 144, 142, 28), true);
    Bmirel2 =
        addButton(remedies, "Bmirel2", QStringLiteral("Mirelo-2"), QRect(462, 144, 142, 28), true);
    // Both stay hidden until the expert word is typed in the access box.
    Bmirel1->hide();
    Bmirel2->hide();
    connect(Bmirel1, &QPushButton::clicked, this,
            [this, showInPlace] { showInPlace(windows_.FoSintom3); });
    connect(Bmirel2, &QPushButton::clicked, this,
            [this, showInPlace] { showInPlace(windows_.FoSintom2); });
    BButility = addButton(remedies, "BButility", QStringLiteral("Utility Ricerca"),
                          QRect(312, 178, 292, 28), true);
    // Shown only when the administrator word is typed.
    BButility->hide();
    connect(BButility, &QPushButton::clicked, this,
            [this, showInPlace] { showInPlace(windows_.FoUtilit); });
    // The compound searches, how a case of several symptoms is worked: shown to every user,
    // each window made for its use and gone when it closes.
    auto* severalSymptoms = addButton(remedies, "BBriceCompo", QStringLiteral("Sintomi Multipli"),
                                      QRect(8, 178, 142, 28), true);
    connect(severalSymptoms, &QPushButton::clicked, this, [this, showInPlace] {
        TFoRicCom dialog(this);
        showInPlace(&dialog);
    });
    auto* compoundTherapies = addButton(remedies, "BitBtn10", QStringLiteral("Terapie Composite"),
                                        QRect(158, 178, 142, 28), true);
    connect(compoundTherapies, &QPushButton::clicked, this, [this, showInPlace] {
        TFoTerCom dialog(this);
        showInPlace(&dialog);
    });

    // Accessory functions: settings, calibration, backup, and the maintenance controls that
    // nothing shows but "Manutenzione", which expert mode shows.
    auto* accessory = new QWidget;
    accessory->setObjectName(QStringLiteral("TabSheet5"));
    PageControl1->addTab(accessory, QStringLiteral("Funciones Accesorias"));
    auto* orbs =
        addButton(accessory, "BitBtnVarOrbAsp", QStringLiteral("Variación Aspectos Órbitas"),
                  QRect(8, 8, 596, 30), true);
    connect(orbs, &QPushButton::clicked, this, &TFoOrvex::BitBtnVarOrbAspClick);
    auto* circles = addButton(accessory, "BBCerchio",
                              QStringLiteral("Redondez círculos y redimensionamiento del cuadro"),
                              QRect(8, 44, 596, 30), true);
    connect(circles, &QPushButton::clicked, this, &TFoOrvex::BBCerchioClick);
    auto* lines = addButton(accessory, "BitBtn22", QStringLiteral("Grosor de líneas"),
                            QRect(8, 80, 596, 30), true);
    connect(lines, &QPushButton::clicked, this, [this] {
        if (windows_.FoSpeLin)
            showModal(windows_.FoSpeLin, 10);
    });
    auto* backup = addButton(accessory, "BBSalva",
                             QStringLiteral("Copia de Seguridad/Restauración de los datos de "
                                            "Nacimiento y Textos"),
                             QRect(8, 116, 596, 30), true);
    connect(backup, &QPushButton::clicked, this, [this] {
        // Made for each use and gone when it closes.
        TFoBakMod1 dialog(this);
        showModal(&dialog, 10);
    });
    auto* reform =
        addButton(accessory, "BBRiforma", QStringLiteral("Reforma Gregoriana del Calendario"),
                  QRect(8, 152, 596, 30), true);
    connect(reform, &QPushButton::clicked, this, [this] {
        TFoRiforma dialog(this);
        showModal(&dialog, 10);
    });
    // Both buttons are created disabled and hidden at the same place; the lines below look them up
    // by name to give them a place, enable them and connect them.
    for (const auto& [name, caption] :
         {std::pair{"Button1", "Manutenzione"}, std::pair{"BitBtn8", "Principi"}})
        addButton(accessory, name, QString::fromLatin1(caption), QRect(8, 152, 140, 26), false)
            ->hide();
    // The records of the plant classification: shown in expert mode with the Mirelo buttons,
    // in a place of its own below the other accessory functions.
    Button1 = findChild<QPushButton*>(QStringLiteral("Button1"));
    Button1->setGeometry(8, 188, 292, 28);
    Button1->setEnabled(true);
    connect(Button1, &QPushButton::clicked, this,
            [this, showInPlace] { showInPlace(windows_.FoManut1); });
    // The curative principles: its button stays hidden, as the maintenance buttons do.
    auto* principles = findChild<QPushButton*>(QStringLiteral("BitBtn8"));
    principles->setEnabled(true);
    connect(principles, &QPushButton::clicked, this,
            [this, showInPlace] { showInPlace(windows_.FoPrinci); });
    // Its click fills the hidden list box beside it; see Button2Click.
    auto* check =
        addButton(accessory, "Button2", QStringLiteral("Button2"), QRect(8, 152, 140, 26), true);
    check->hide();
    connect(check, &QPushButton::clicked, this, &TFoOrvex::Button2Click);
    ListBox1 = new QListWidget(accessory);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSortingEnabled(false);
    ListBox1->setGeometry(156, 152, 200, 60);
    ListBox1->hide();
}

void TFoOrvex::buildBottomBar() {
    Panel9 = new QFrame(centralWidget());
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setFrameShape(QFrame::Panel);
    Panel9->setFrameShadow(QFrame::Raised);
    // The bar takes the bottom 58 pixels of the client area: y = 453 − 58 = 395.
    Panel9->setGeometry(0, kClientHeight - 58, kClientWidth, 58);

    AddLabel(Panel9, "Label2", QStringLiteral("Nodo Lunar"), QRect(8, 4, 100, 16));
    ComboNodo = new QComboBox(Panel9);
    ComboNodo->setObjectName(QStringLiteral("ComboNodo"));
    ComboNodo->setEditable(true);
    ComboNodo->addItems({QStringLiteral("VERO"), QStringLiteral("MEDIO")});
    ComboNodo->setGeometry(8, 22, 100, 26);
    // The filter sits on the combo's line edit, where a double-click arrives, not on the combo
    // itself.
    ComboNodo->lineEdit()->installEventFilter(this);
    connect(ComboNodo, &QComboBox::currentTextChanged, this, &TFoOrvex::ComboNodoChange);

    AddLabel(Panel9, "Label3", QStringLiteral("Órbi. de los Asp."), QRect(118, 4, 140, 16));
    ComboOrb = new QComboBox(Panel9);
    ComboOrb->setObjectName(QStringLiteral("ComboOrb"));
    ComboOrb->setEditable(true);
    ComboOrb->addItems({QStringLiteral("A (normali)"), QStringLiteral("B (personali)"),
                        QStringLiteral("C (personali)")});
    ComboOrb->setGeometry(118, 22, 140, 26);
    connect(ComboOrb, &QComboBox::currentTextChanged, this, &TFoOrvex::ComboOrbChange);

    BBlk = new QToolButton(Panel9);
    BBlk->setObjectName(QStringLiteral("BBlk"));
    BBlk->setToolTip(QStringLiteral("Sblocca/Blocca"));
    BBlk->setIconSize(QSize(22, 22));
    BBlk->setGeometry(264, 20, 32, 30);
    connect(BBlk, &QToolButton::clicked, this, &TFoOrvex::BBlkClick);
    // The combos start locked, and FormActivate locks them again on every activation.
    setComboLock(true);

    auto* printer = new QToolButton(Panel9);
    printer->setObjectName(QStringLiteral("SBtipoStamp"));
    printer->setGeometry(312, 14, 34, 34);
    printer->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(printer, &QToolButton::clicked, this, &TFoOrvex::ShowPrinterDialog);
    // The labels beside the button open the printer dialog as well.
    Label34 = AddLabel(Panel9, "Label34", QStringLiteral("Tipo de "), QRect(350, 14, 80, 16));
    Label35 = AddLabel(Panel9, "Label35", QStringLiteral("Impresora"), QRect(350, 30, 80, 16));
    Label34->installEventFilter(this);
    Label35->installEventFilter(this);

    BBApriTesto = addButton(Panel9, "BBApriTesto", QStringLiteral("Abrir texto"),
                            QRect(446, 16, 110, 28), true);
    // Shown only when the computed subject panel asks for it; see showSubjectPanel.
    BBApriTesto->hide();
    connect(BBApriTesto, &QPushButton::clicked, this, &TFoOrvex::BBApriTestoClick);

    Image9 = new QLabel(Panel9);
    Image9->setObjectName(QStringLiteral("Image9"));
    Image9->setToolTip(QStringLiteral("Chiudi il Programma"));
    Image9->setGeometry(kClientWidth - 54, 5, 48, 48);
    Image9->setScaledContents(true);
    Image9->setPixmap(QPixmap(QStringLiteral(":/FineProg.bmp")));
    // The picture acts as the exit button through eventFilter.
    Image9->installEventFilter(this);
}

// ---- Activation ------------------------------------------------------------------------

bool TFoOrvex::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

// Runs on every activation, including each return from a dialog through showModal or showInPlace:
// it checks the archive, reloads the personalisation and display settings, resets the combos and
// recomputes the subject panel.
void TFoOrvex::FormActivate() {
    ReplaceOldBackupFolder();
    try {
        EnsureBaseArchive();
        ArchiveFaultShown.clear();
    } catch (const InOutError& error) {
        // The last reported archive fault is remembered: showing the box and closing it
        // reactivates this window, and without the check the same fault would be shown again on
        // every activation. A success clears it, so a later fault is reported even if its text
        // repeats.
        if (ArchiveFaultShown != error.what()) {
            ArchiveFaultShown = error.what();
            ShowStandardError(StandardErrorText(error));
        }
    }
    // The size recorded here is what placeDialog uses for the dialogs opened next.
    MainWindowWidth = width();
    MainWindowHeight = height();

    Personalisation& personal = GlobalPersonalisation();
    ReadPersonalisation(personal);
    showDisplayName();

    DisplaySettings& display = GlobalDisplaySettings();
    // The settings are reloaded from the current backup folder and replace the global ones as a
    // whole before being applied.
    display = LoadOrCreateDisplaySettings(display.BackupFolder);
    ApplyDisplaySettings(display);

    {
        // Blocked so that showing the stored node kind does not run ComboNodoChange and mark a
        // change that did not happen.
        const QSignalBlocker blocker(ComboNodo);
        ComboNodo->setEditText(QStringFromCp1252(GlobalChart().NodeKind.view()));
    }
    if (windows_.FgrOrvex)
        windows_.FgrOrvex->fillScreenAndHide();
    if (windows_.FgrNaSpa)
        windows_.FgrNaSpa->fillScreenAndHide();
    if (windows_.FgrTxtSpa)
        windows_.FgrTxtSpa->fillScreenAndHide();

    showSubjectPanel();

    setComboLock(true);
    const std::string letter = GlobalOrbSettings().OrbSetLetter.str();
    // An empty stored letter is passed on as 0.
    showOrbSetLetter(letter.empty() ? 0 : letter[0]);
}

void TFoOrvex::showDisplayName() {
    // Without a name the button keeps its own caption rather than none.
    const Personalisation& personal = GlobalPersonalisation();
    BitBtnNomeCognome->setText(personal.UserDisplayName.empty()
                                   ? QStringLiteral("Nombre y Apellidos")
                                   : QStringFromCp1252(personal.UserDisplayName.view()));
}

// Fields the computed panel leaves unset keep their current state: without data lines the data
// memo keeps its text, without a visibility value the text button keeps its visibility. Data lines
// are converted from code page 1252 and joined with newlines.
void TFoOrvex::showSubjectPanel() {
    const SubjectPanel panel = ComputeCurrentChart();
    if (panel.MemoDati) {
        QStringList lines;
        for (const std::string& line : *panel.MemoDati)
            lines << QStringFromCp1252(line);
        MemoDati->setPlainText(lines.join(QLatin1Char('\n')));
    }
    MemoAnnotaz->setPlainText(QStringFromCp1252(panel.MemoAnnotaz));
    if (panel.BBApriTestoVisible)
        BBApriTesto->setVisible(*panel.BBApriTestoVisible);
}

void TFoOrvex::OpenChartSheet(std::int32_t layout) {
    // The subject panel is refreshed before the sheet is prepared and the chart window is brought
    // forward; without a chart window the sheet is prepared but nothing is shown.
    showSubjectPanel();
    PrepareSheet(GlobalNatalSheet(), layout, GlobalChart(),
                 GlobalPersonalisation().UserDisplayName.str());
    if (TFgrNaSpa* window = windows_.FgrNaSpa) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void TFoOrvex::OpenAnalysisWindow() {
    TFgrOrvex* window = windows_.FgrOrvex;
    if (!window)
        return;
    // If the chart cannot be computed, RunChecked reports it and the analysis window stays closed.
    if (!RunChecked([] { ComputeCurrentChartQuiet(GlobalChart()); }))
        return;
    // Expert mode is passed on each opening, so it takes effect the next time the window is opened
    // after the expert word was typed.
    window->setExpertMode(ExpertMode);
    // The window is given a callback that recomputes a chart state with the same quiet computation
    // used just above.
    window->session().setChartRecompute([](ChartState& chart) { ComputeCurrentChartQuiet(chart); });
    window->show();
    window->raise();
    window->activateWindow();
}

void TFoOrvex::BBCerchioClick() {
    // The summary layout is switched to calibration before the text window is shown.
    GlobalNatalSheet().SummaryLayout = SheetLayout::Calibration;
    if (TFgrTxtSpa* window = windows_.FgrTxtSpa) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void TFoOrvex::ShowPrinterDialog() {
    if (windows_.FoStampa)
        showModal(windows_.FoStampa, 10);
}

void TFoOrvex::placeDialog(QWidget* dialog, int margin) {
    // Pending events are handled first, so x() and y() give the window's current position.
    QCoreApplication::processEvents();
    MainWindowTop = y();
    MainWindowLeft = x();
    // The dialog's bottom-right corner is put margin pixels beyond the main window's. Example:
    // main window at (100, 50), size 636 × 453, margin 10 and a 380 × 130 dialog give x = 100 +
    // 636 + 10 − 380 = 366 and y = 50 + 453 + 10 − 130 = 383.
    dialog->move(MainWindowLeft + MainWindowWidth + margin - dialog->width(),
                 MainWindowTop + MainWindowHeight + margin - dialog->height());
}

void TFoOrvex::showModal(QDialog* dialog, int margin) {
    placeDialog(dialog, margin);
    dialog->exec();
    // The main window becomes active again, and with it the chart is recomputed, on every
    // window system, also on those that leave the activation to the program.
    activateWindow();
}

// ---- The lock and the two settings combos -------------------------------------------

void TFoOrvex::setComboLock(bool locked) {
    // Lock and unlock act on both combos together, and the lock icon follows.
    for (QComboBox* combo : {ComboOrb, ComboNodo}) {
        combo->setEnabled(!locked);
        combo->setStyleSheet(QString::fromLatin1(locked ? kLockedCombo : kUnlockedCombo));
    }
    BBlk->setIcon(QIcon(locked ? QStringLiteral(":/LockShut") : QStringLiteral(":/LockOpen")));
}

void TFoOrvex::BBlkClick() {
    // An enabled orb combo means unlocked, so a click then locks, and the other way round.
    setComboLock(ComboOrb->isEnabled());
}

void TFoOrvex::showOrbSetLetter(char letter) {
    const std::string item = OrbSetItem(letter);
    if (item.empty())
        return;
    // Blocked so that showing the letter does not run ComboOrbChange.
    const QSignalBlocker blocker(ComboOrb);
    ComboOrb->setEditText(QString::fromStdString(item));
}

void TFoOrvex::ComboOrbChange() {
    // A text that names no set gives 0 and leaves the stored letter as it was; the idle handler
    // then sets the combo back to set A.
    const char letter = OrbSetLetterOfItem(ComboOrb->currentText().toStdString());
    if (letter != 0)
        GlobalOrbSettings().OrbSetLetter = std::string(1, letter);
    OrbChangePending = true;
    installIdleHandler();
}

void TFoOrvex::ComboNodoChange() {
    GlobalChart().NodeKind = Cp1252FromQString(ComboNodo->currentText());
    // The node kind is stored both in the chart and in the orb settings; the file is written
    // later, in MyIdleHandler.
    GlobalOrbSettings().NodeKind = GlobalChart().NodeKind.view();
    NodeChangePending = true;
    installIdleHandler();
}

void TFoOrvex::ComboNodoDblClick() {
    NodeChangePending = true;
    // Any kind other than VERO, including MEDIO or typed text, becomes VERO, and VERO becomes
    // MEDIO.
    const std::string next = GlobalChart().NodeKind == "VERO" ? "MEDIO" : "VERO";
    GlobalChart().NodeKind = next;
    GlobalOrbSettings().NodeKind = next;
    {
        const QSignalBlocker blocker(ComboNodo);
        ComboNodo->setEditText(QString::fromLatin1(next.c_str()));
    }
    installIdleHandler();
}

void TFoOrvex::installIdleHandler() {
    // start() restarts a running timer, so several changes before the next idle moment lead to a
    // single run.
    idleTimer_.start();
}

// Runs once the events that started the timer are handled. Node text other than MEDIO or VERO is
// replaced by MEDIO before it is written; an orb text naming no set is replaced by set A. If the
// set cannot be selected, an error box is shown and the combo keeps its text.
void TFoOrvex::MyIdleHandler() {
    if (NodeChangePending) {
        const QString text = ComboNodo->currentText();
        if (text != QLatin1String("MEDIO") && text != QLatin1String("VERO")) {
            const QSignalBlocker blocker(ComboNodo);
            ComboNodo->setEditText(QStringLiteral("MEDIO"));
            GlobalChart().NodeKind = "MEDIO";
        }
        NodeChangePending = false;
        // Only this run writes the node kind to the settings file, once for any number of changes
        // before it.
        ReplaceOrbSettingsLine(18, GlobalChart().NodeKind.view());
    }
    if (OrbChangePending) {
        OrbChangePending = false;
        if (OrbSetLetterOfItem(ComboOrb->currentText().toStdString()) == 0) {
            const QSignalBlocker blocker(ComboOrb);
            ComboOrb->setEditText(QStringLiteral("A (normali)"));
            GlobalOrbSettings().OrbSetLetter = "A";
        }
        const std::string letter = GlobalOrbSettings().OrbSetLetter.str();
        // An empty stored letter falls back to A.
        if (!SelectOrbSet(letter.empty() ? 'A' : letter[0])) {
            ShowMessage(this, QStringLiteral("Manca File \"MMVarOrb.dum\""), MessageKind::Error,
                        QStringLiteral(""));
            return;
        }
        showOrbSetLetter(GlobalOrbSettings().OrbSetLetter.str()[0]);
    }
}

// ---- Access box ------------------------------------------------------------------------

void TFoOrvex::SBpassClick() {
    // SBpass toggles the box; opening raises it above the logo and gives it the keyboard.
    if (EdPass->isVisible()) {
        EdPass->hide();
        return;
    }
    EdPass->show();
    EdPass->raise();
    EdPass->setFocus();
}

void TFoOrvex::EdPassKeyTyped() {
    // The whole sequence typed so far must equal a word exactly; after a wrong key nothing matches
    // until the sequence is cleared, by a double-click or by a click on the box.
    if (EdPass->keys() == kAdministratorWord) {
        AdminMode = true;
        BButility->show();
        // Administrator controls are shown in both knowledge-base windows; a name a window does
        // not have is skipped.
        for (QWidget* window : {static_cast<QWidget*>(windows_.FoMainArc),
                                static_cast<QWidget*>(windows_.FoAggRep)}) {
            if (!window)
                continue;
            for (const char* name : {"MemoInfo", "BBRico", "BBinfo", "BBelimina", "BBsalva",
                                     "BBnuovo", "BBmodifEle", "BBtrova", "EdTrova"})
                if (auto* control = window->findChild<QWidget*>(QString::fromLatin1(name)))
                    control->show();
        }
        EdPass->hide();
        // The stars are replaced by OK, but the keys stay, so the administrator check made when
        // those windows open keeps matching.
        EdPass->setText(QStringLiteral("OK"));
    } else if (EdPass->keys() == kExpertWord) {
        ExpertMode = true;
        Bmirel1->show();
        Bmirel2->show();
        Button1->show();
        EdPass->hide();
    }
}

// A click on the box ends the session: keys and stars are cleared, the box hides, and the listed
// administrator controls of the main knowledge-base window are hidden again.
void TFoOrvex::EdPassClick() {
    EdPass->hide();
    EdPass->clear();
    EdPass->clearKeys();
    if (!windows_.FoMainArc)
        return;
    for (const char* name : {"MemoInfo", "BBRico", "BBelimina", "BBsalva", "BBnuovo"})
        if (auto* control = windows_.FoMainArc->findChild<QWidget*>(QString::fromLatin1(name)))
            control->hide();
}

// ---- Dialogs and documents ---------------------------------------------------------

void TFoOrvex::BitBtnNomeCognomeClick() {
    if (!windows_.FoNomUte)
        return;
    showModal(windows_.FoNomUte, 10);
    // The button's caption is refreshed after the dialog closes, since the name may have been
    // written there.
    showDisplayName();
}

void TFoOrvex::BBistruzClick() {
    if (!windows_.FoIstDef)
        return;
    showModal(windows_.FoIstDef, 10);
}

void TFoOrvex::BitBtnVarOrbAspClick() {
    if (!windows_.FoOrbSpa)
        return;
    showModal(windows_.FoOrbSpa, 10);
}

void TFoOrvex::BBApriTestoClick() {
    // The text is named by the first two lines of StrText.dum, the archive folder and the text
    // number; missing lines count as empty. Example: lines "Arc/" and "12" give "Arc/txt/12.txt".
    const std::vector<std::string> lines = ReadTextLines("FileDum\\StrText.dum");
    const std::string archive = lines.size() > 0 ? lines[0] : std::string();
    const std::string number = lines.size() > 1 ? lines[1] : std::string();
    const std::string path = archive + "txt" + "/" + number + ".txt";
    WriteTextToEdit(path);
    if (windows_.FoReMaiH)
        windows_.FoReMaiH->openFile(QStringFromCp1252(path));
}

void TFoOrvex::Button2Click() {
    // The wait cursor is restored both on success and when the search throws; the exception is
    // passed on unchanged.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const std::vector<std::string> missing = RemediesWithoutTherapy();
        ListBox1->clear();
        for (const std::string& name : missing)
            ListBox1->addItem(QStringFromCp1252(name));
        // The list box is filled before the report is written.
        WriteMissingTherapiesReport(missing);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// ---- Clicks on the memos, the node combo and the exit picture --------------------------

void TFoOrvex::Image9MouseDown() {
    // A pressed look while the mouse button is down; release restores the picture and closes the
    // window.
    Image9->setPixmap(QPixmap(QStringLiteral(":/FineProgClic.bmp")));
}

void TFoOrvex::Image9MouseUp() {
    Image9->setPixmap(QPixmap(QStringLiteral(":/FineProg.bmp")));
    close();
}

// Clicks on the memos still reach them after the swap; the node double-click and the label presses
// are consumed and go no further.
bool TFoOrvex::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == MemoDati->viewport() && type == QEvent::MouseButtonPress) {
        MemoAnnotaz->show();
        MemoAnnotaz->raise();
    } else if (watched == MemoAnnotaz->viewport() && type == QEvent::MouseButtonPress) {
        MemoAnnotaz->hide();
    } else if (watched == ComboNodo->lineEdit() && type == QEvent::MouseButtonDblClick) {
        // Returning true keeps the line edit from handling the double-click itself.
        ComboNodoDblClick();
        return true;
    } else if (watched == Image9 && type == QEvent::MouseButtonPress) {
        Image9MouseDown();
    } else if (watched == Image9 && type == QEvent::MouseButtonRelease) {
        Image9MouseUp();
    } else if ((watched == Label34 || watched == Label35) && type == QEvent::MouseButtonPress) {
        ShowPrinterDialog();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace exo
