#include "graphics/windows/UgrOrvex.h"

#include "graphics/AnalysisPages.h"
#include "graphics/DrawingSurface.h"
#include "graphics/EmfPlayer.h"
#include "graphics/PainterTarget.h"
#include "graphics/windows/ButtonPictures.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "platform/ProgramPaths.h"
#include "platform/SafeFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace exo {

namespace {

constexpr long double kPanelWidth = 82;
constexpr long double kPanelLeft = kPageWidthUnits - kPanelWidth;
constexpr long double kTallPanel = 92;
constexpr long double kEnlargedPanel = 167;

const char* const kButtonNames[10] = {"",           "BBcoordi", "BBstoffa",  "BBarchetip",
                                      "BBaspetti",  "BBEnergi", "BBantisce", "BBdodecate",
                                      "BBzevururi", "BBmaestri"};
const char* const kButtonCaptions[10] = {"",
                                         "Coordenadas Planetarias",
                                         "Constitución (Tela)",
                                         "Estructura Arquetípica",
                                         "Aspectos Planetarios",
                                         "Afinidades Energéticas",
                                         "Antiscia y Contrantiscia",
                                         "Dodecatemorias",
                                         "Dominantes Zevururi",
                                         "Maestros"};

QString Lines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text << QStringFromCp1252(line);
    return text.join(QLatin1Char('\n'));
}

QFrame* AddPanel(QWidget* parent, const char* name, const QColor& colour) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    SetColour(panel, QPalette::Window, colour);
    return panel;
}

QPlainTextEdit* AddMemo(QWidget* parent, const char* name, const QColor& colour, int points) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; color: black; }").arg(colour.name()));
    QFont font = memo->font();
    font.setPointSize(points);
    memo->setFont(font);
    return memo;
}

void SetPointSize(QWidget* widget, int points) {
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

} // namespace

TFgrOrvex::TFgrOrvex(QWidget* parent)
    : FullScreenWindow(parent, false),
      session_(GlobalDrawingSurface(), GlobalChart(), AnalysisSession::ChartRecompute{}) {
    setObjectName(QStringLiteral("FgrOrvex"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetColour(this, QPalette::Window, Qt::black);
    BuildPanels();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TFgrOrvex::Timer1Timer);
}

int TFgrOrvex::px(long double units) const {
    const DrawingSurface& s = GlobalDrawingSurface();
    return RoundHalfEven(units * s.PageScale / s.StretchH);
}

int TFgrOrvex::py(long double units) const {
    const DrawingSurface& s = GlobalDrawingSurface();
    return RoundHalfEven(units * s.PageScale / s.StretchV);
}

QRect TFgrOrvex::Units(long double left, long double top, long double width,
                       long double height) const {
    return {px(left), py(top), px(width), py(height)};
}

void TFgrOrvex::BuildPanels() {
    const QColor silver(0xC0, 0xC0, 0xC0);
    const QColor grey(0x80, 0x80, 0x80);
    const QColor cream(0xFE, 0xE2, 0xBA);

    PanelBase = AddPanel(this, "PanelBase", grey);
    LabSpecific =
        AddLabel(PanelBase, "LabSpecific", QStringLiteral("ATRIBUCIONES ESPECÍFICAS"), {});
    LabGeneral = AddLabel(PanelBase, "LabGeneral", QStringLiteral("ATRIBUCIONES GENERALES"), {});
    for (QLabel* label : {LabSpecific, LabGeneral}) {
        SetTextColour(label, kFormWhite);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    MemoL1 = AddMemo(PanelBase, "MemoL1", silver, 8);
    MemoL2 = AddMemo(PanelBase, "MemoL2", silver, 8);
    Image2 = AddLabel(PanelBase, "Image2", QString(), {});

    Panel3 = AddPanel(this, "Panel3", grey);
    MemoAspetti = AddMemo(Panel3, "MemoAspetti", silver, 8);
    BBchiudiAsp = AddButton(Panel3, "BBchiudiAsp", QStringLiteral("Cerrar"), {});
    BBFont = AddButton(Panel3, "BBFont", QStringLiteral("Font +"), {});
    Panel3->hide();

    PanelMirel = AddPanel(this, "PanelMirel", grey);
    LabPianta = AddLabel(PanelMirel, "LabPianta", QStringLiteral("PLANTA relacionados"), {});
    SetTextColour(LabPianta, kFormWhite);
    ComboBoxPiante = new QComboBox(PanelMirel);
    ComboBoxPiante->setObjectName(QStringLiteral("ComboBoxPiante"));
    ComboBoxPiante->setMaxVisibleItems(30);
    SpinUp = new QToolButton(PanelMirel);
    SpinUp->setObjectName(QStringLiteral("SpinButton1Up"));
    SpinUp->setArrowType(Qt::UpArrow);
    SpinUp->setToolTip(QStringLiteral("Anterior"));
    SpinDown = new QToolButton(PanelMirel);
    SpinDown->setObjectName(QStringLiteral("SpinButton1Down"));
    SpinDown->setArrowType(Qt::DownArrow);
    SpinDown->setToolTip(QStringLiteral("Siguiente"));
    Memo4 = AddMemo(PanelMirel, "Memo4", silver, 8);
    Memo3 = AddMemo(PanelMirel, "Memo3", silver, 8);
    Image1 = AddLabel(PanelMirel, "Image1", QString(), {});
    BBchiudiMirel = AddButton(PanelMirel, "BBchiudiMirel", QStringLiteral("Cerrar"), {});
    BBFontMirel = AddButton(PanelMirel, "BBFontMirel", QStringLiteral("Font +"), {});
    BBsuGiu = AddButton(PanelMirel, "BBsuGiu", QStringLiteral("Ensancha"), {});
    BBsuGiu->setIcon(ChartButtonPicture(QStringLiteral("FrecciaGiu")));
    BBextraOk = AddButton(PanelMirel, "BBextraOk", QStringLiteral("Buscar"), {});
    BBextraOk->setToolTip(
        QStringLiteral("Remedios y patologías con la signatura del planeta y del signo elegidos"));
    PanelMirel->hide();

    PanelSegnaPato = AddPanel(this, "PanelSegnaPato", grey);
    LabExtra1 = AddLabel(PanelSegnaPato, "LabExtra1", QString(), {});
    LabExtra2 = AddLabel(PanelSegnaPato, "LabExtra2", QString(), {});
    for (QLabel* label : {LabExtra1, LabExtra2})
        SetTextColour(label, kFormWhite);
    ListExtra1 = new QListWidget(PanelSegnaPato);
    ListExtra1->setObjectName(QStringLiteral("ListExtra1"));
    ListExtra2 = new QListWidget(PanelSegnaPato);
    ListExtra2->setObjectName(QStringLiteral("ListExtra2"));
    MemoExtra = AddMemo(PanelSegnaPato, "MemoExtra", cream, 8);
    BBchiudiExtra = AddButton(PanelSegnaPato, "BBchiudiExtra", QStringLiteral("Cerrar"), {});
    PanelSegnaPato->hide();

    PanelDati = AddPanel(this, "PanelDati", grey);
    static const char* const kEdits[7] = {"EdNome",  "EdData", "EdLocal", "EdCoordi",
                                          "EdDomif", "EdNodo", "EdJd"};
    static const char* const kLabels[7] = {"LabNome",  "LabData", "LabLocal", "LabCoordi",
                                           "LabDomif", "LabNodo", "LabJd"};
    static const char* const kCaptions[7] = {"Nombre",      "Fecha Nac.",   "Localidad",
                                             "Coordenadas", "Domificación", "Nodo Lunar",
                                             "Día julian"};
    for (std::size_t k = 0; k < 7; ++k) {
        SubjectLabels[k] = AddLabel(PanelDati, kLabels[k], QString::fromUtf8(kCaptions[k]), {});
        SubjectEdits[k] = AddEdit(PanelDati, kEdits[k], {});
        SubjectEdits[k]->setReadOnly(true);
        SubjectEdits[k]->setFocusPolicy(Qt::NoFocus);
        SetEditColours(SubjectEdits[k], k == 0 ? kFormTeal : silver,
                       k == 0 ? kFormWhite : kFormBlack);
    }
    QFont bold = SubjectEdits[0]->font();
    bold.setBold(true);
    SubjectEdits[0]->setFont(bold);

    PanelInfo = AddPanel(this, "PanelInfo", grey);
    Memo1 = AddMemo(PanelInfo, "Memo1", cream, 8);
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Memo1->setPlainText(QStringLiteral("INFORMACIÓNES:\nLa parte interior de los símbolos\n"
                                       "astrológica (círculo rojo)\nes sensible a los clics del "
                                       "ratón (mouse)"));

    PanelPulsanti = AddPanel(this, "PanelPulsanti", kFormTeal);
    for (int n = 1; n <= kAnalysisButtons; ++n) {
        CommandButtons[static_cast<std::size_t>(n)] =
            AddButton(PanelPulsanti, kButtonNames[n], QString::fromUtf8(kButtonCaptions[n]), {});
        CommandButtons[static_cast<std::size_t>(n)]->setFocusPolicy(Qt::NoFocus);
        connect(CommandButtons[static_cast<std::size_t>(n)], &QPushButton::clicked, this,
                [this, n] { PressCommandButton(n); });
    }
    BBsizeFont = AddButton(PanelPulsanti, "BBsizeFont", QString(), {});
    BBsizeFont->setToolTip(QStringLiteral("Ingrandisci/Riduci Caratteri"));
    BBsizeFont->setIcon(ChartButtonPicture(QStringLiteral("AumentaFont")));
    BBprivato = AddButton(PanelPulsanti, "BBprivato", QStringLiteral("Volver"), {});
    BBprivato->setToolTip(QStringLiteral("Ritorna ad Orvexia"));
    SetTextColour(BBprivato, kFormBlue);
    QFont privato = BBprivato->font();
    privato.setBold(true);
    BBprivato->setFont(privato);
    BBprivato->setDefault(true);
    BBprivato->setShortcut(Qt::Key_Escape);

    connect(BBprivato, &QPushButton::clicked, this, &QWidget::close);
    connect(BBchiudiAsp, &QPushButton::clicked, this, [this] {
        session_.CloseListing();
        ShowPanels();
    });
    connect(BBchiudiMirel, &QPushButton::clicked, this, [this] {
        session_.CloseLinks();
        ShowPanels();
    });
    connect(BBFont, &QPushButton::clicked, this, &TFgrOrvex::BBFontClick);
    connect(BBFontMirel, &QPushButton::clicked, this, &TFgrOrvex::BBFontMirelClick);
    connect(BBsuGiu, &QPushButton::clicked, this, &TFgrOrvex::BBsuGiuClick);
    connect(BBsizeFont, &QPushButton::clicked, this, &TFgrOrvex::BBsizeFontClick);
    connect(ComboBoxPiante, &QComboBox::activated, this, [this](int index) {
        RunOnCanvas([&](DrawingTarget&) { session_.ChooseLinkedItem(index); });
    });
    connect(SpinDown, &QToolButton::clicked, this,
            [this] { RunOnCanvas([&](DrawingTarget&) { session_.NextLinkedItem(); }); });
    connect(SpinUp, &QToolButton::clicked, this,
            [this] { RunOnCanvas([&](DrawingTarget&) { session_.PreviousLinkedItem(); }); });
    connect(BBextraOk, &QPushButton::clicked, this,
            [this] { RunOnCanvas([&](DrawingTarget&) { session_.SearchSignature(); }); });
    connect(BBchiudiExtra, &QPushButton::clicked, this,
            [this] { RunOnCanvas([&](DrawingTarget& dc) { session_.CloseSearch(dc); }); });
    for (QPlainTextEdit* memo : {Memo1, MemoExtra, MemoAspetti, Memo3})
        memo->viewport()->installEventFilter(this);
}

void TFgrOrvex::PlaceControls() {
    // The column stands right-aligned at 279 units; on a screen narrower than that (5:4) it
    // keeps to the window's right edge, so that no button is out of reach.
    const int columnLeft = std::min(px(kPanelLeft), width() - px(kPanelWidth));
    const auto right = [&](QWidget* panel, long double top, long double height) {
        QRect place = Units(kPanelLeft, top, kPanelWidth, height);
        place.moveLeft(columnLeft);
        panel->setGeometry(place);
    };
    right(PanelBase, 1.3L, kTallPanel);
    LabSpecific->setGeometry(Units(2, 5, 78, 5));
    LabGeneral->setGeometry(Units(2, 49.5L, 78, 5));
    MemoL1->setGeometry(Units(1, 12, 80, 36));
    MemoL2->setGeometry(Units(1, 54, 80, 37));
    Image2->setGeometry(Units(70, 2, 9, 9));

    right(Panel3, 1.3L, ListingEnlarged ? kEnlargedPanel : kTallPanel);
    MemoAspetti->setGeometry(Units(1, 1, 80, ListingEnlarged ? 156 : 82));
    const long double listingButtons = ListingEnlarged ? kEnlargedPanel - 7 : 1 + 82 + 3.5L;
    BBchiudiAsp->setGeometry(Units(2, listingButtons, 17, 5));
    BBFont->setGeometry(Units(20, listingButtons, 17, 5));

    const bool mirelEnlarged = BBsuGiu->text() != QStringLiteral("Ensancha");
    right(PanelMirel, 1.3L, mirelEnlarged ? kEnlargedPanel : kTallPanel);
    LabPianta->setGeometry(Units(1, 2, 68, 4));
    ComboBoxPiante->setGeometry(Units(1, 6, 55, 5));
    SpinUp->setGeometry(Units(56, 6, 6, 5));
    SpinDown->setGeometry(Units(62, 6, 6, 5));
    Memo4->setGeometry(Units(1, 12, 80, 21));
    Memo3->setGeometry(Units(1, 38, 80, mirelEnlarged ? 120 : 45));
    Image1->setGeometry(Units(70, 2, 9, 9));
    PlaceMirelButtons();

    right(PanelSegnaPato, 1.3L, kTallPanel);
    LabExtra1->setGeometry(Units(2, 1, 78, 4));
    LabExtra2->setGeometry(Units(2, 1, 78, 4));
    ListExtra1->setGeometry(Units(1, 6, 80, 34));
    ListExtra2->setGeometry(Units(1, 41, 80, 24));
    MemoExtra->setGeometry(Units(1, 66, 80, 18));
    BBchiudiExtra->setGeometry(Units(2, 85, 17, 5));

    right(PanelDati, 94, 38.7L);
    static const long double kEdit[7][4] = {
        {17, 2.5L, 64, 6},  {20, 9, 61, 5},     {26, 13.8L, 55, 5}, {26, 18.6L, 55, 5},
        {26, 23.4L, 55, 5}, {26, 28.2L, 55, 5}, {39, 33, 42, 5}};
    static const long double kLabelTop[7] = {3.5L, 9.5L, 14.3L, 19.1L, 23.9L, 28.7L, 33.5L};
    for (std::size_t k = 0; k < 7; ++k) {
        SubjectEdits[k]->setGeometry(Units(kEdit[k][0], kEdit[k][1], kEdit[k][2], kEdit[k][3]));
        SubjectLabels[k]->setGeometry(Units(2, kLabelTop[k], kEdit[k][0] - 2, 4.5L));
    }

    right(PanelInfo, InfoEnlarged ? 51 : 134, InfoEnlarged ? 118 : 35);
    Memo1->setGeometry(Units(1, 1, 80, InfoEnlarged ? 116 : 33));
    if (InfoEnlarged)
        PanelInfo->raise();

    right(PanelPulsanti, 170, 32);
    static const long double kTops[5] = {3, 8.5L, 14, 19.5L, 25};
    static const int kLeftColumn[5] = {1, 3, 5, 7, 9};
    static const int kRightColumn[4] = {2, 4, 6, 8};
    for (int k = 0; k < 5; ++k)
        CommandButtons[static_cast<std::size_t>(kLeftColumn[k])]->setGeometry(
            Units(3, kTops[k], 35, 5));
    for (int k = 0; k < 4; ++k)
        CommandButtons[static_cast<std::size_t>(kRightColumn[k])]->setGeometry(
            Units(kPanelWidth - 3 - 35, kTops[k], 35, 5));
    BBsizeFont->setGeometry(Units(kPanelWidth - 3 - 35, 25, 9, 6));
    BBprivato->setGeometry(Units(54, 25, 25, 6));
}

void TFgrOrvex::PlaceMirelButtons() {
    const bool enlarged = BBsuGiu->text() != QStringLiteral("Ensancha");
    const long double top = (enlarged ? kEnlargedPanel : kTallPanel) - 7;
    BBchiudiMirel->setGeometry(Units(2, top, 17, 5));
    BBFontMirel->setGeometry(Units(20, top, 17, 5));
    BBsuGiu->setGeometry(Units(38, top, 17, 5));
    BBextraOk->setGeometry(Units(60, top, 20, 5));
}

void TFgrOrvex::showEvent(QShowEvent* event) {
    FullScreenWindow::showEvent(event);
    FormActivate();
}

void TFgrOrvex::FormActivate() {
    if (canvas_.size() != size()) {
        canvas_ = QImage(size(), QImage::Format_RGB32);
        canvas_.fill(Qt::black);
    }
    InfoEnlarged = ListingEnlarged = false;
    PlaceControls();
    shownNames_.clear();
    ComboBoxPiante->clear();
    RunChecked([&] { session_.Activate(); });
    ShowPanels();
    Timer1->start();
}

void TFgrOrvex::Timer1Timer() {
    if (!session_.FirstPaintTick())
        return;
    Timer1->stop();
    canvas_.fill(Qt::black);
    RunOnCanvas([&](DrawingTarget& dc) { session_.DrawFirstPage(dc); });
}

template <class Step> void TFgrOrvex::RunOnCanvas(Step&& step) {
    {
        QPainter painter(&canvas_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PainterTarget target(painter);
        target.setVisible(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunChecked([&] { step(target); });
        QApplication::restoreOverrideCursor();
    }
    ShowPanels();
    update();
}

void TFgrOrvex::PressCommandButton(int button) {
    RunOnCanvas([&](DrawingTarget& dc) { session_.PressButton(dc, button); });
}

void TFgrOrvex::ShowGlyph(const std::string& file) {
    if (file == shownGlyph_)
        return;
    shownGlyph_ = file;
    QPixmap picture(px(9), py(9));
    picture.fill(Qt::black);
    {
        try {
            const std::string bytes = ReadFileBytes(ResolveProgramPath(file));
            const EmfPlayer player(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), file);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            player.play(painter, QRectF(QPointF(0, 0), QSizeF(picture.size())));
        } catch (const InOutError&) {
            // An unreadable picture leaves the square black.
        }
    }
    Image1->setPixmap(picture);
    Image2->setPixmap(picture);
}

void TFgrOrvex::ShowPanels() {
    const AnalysisPanels& p = session_.panels();
    PanelBase->setVisible(p.attributionShown);
    Panel3->setVisible(p.listingShown);
    PanelMirel->setVisible(p.linksShown);
    PanelSegnaPato->setVisible(p.searchShown);
    if (p.listingShown)
        Panel3->raise();
    if (p.linksShown)
        PanelMirel->raise();
    if (p.searchShown)
        PanelSegnaPato->raise();
    LabSpecific->setText(QStringFromCp1252(p.labSpecific));
    LabGeneral->setText(QStringFromCp1252(p.labGeneral));
    MemoL1->setPlainText(Lines(p.memoL1));
    MemoL2->setPlainText(Lines(p.memoL2));
    MemoAspetti->setPlainText(Lines(p.listing));
    Memo1->setPlainText(Lines(p.information));
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));

    Image1->setVisible(p.glyphShown);
    Image2->setVisible(p.glyphShown);
    if (p.glyphShown)
        ShowGlyph(p.glyphFile);

    LabPianta->setText(QStringFromCp1252(p.linksLabel));
    if (p.linkedNames != shownNames_) {
        shownNames_ = p.linkedNames;
        ComboBoxPiante->clear();
        for (const std::string& name : p.linkedNames)
            ComboBoxPiante->addItem(QStringFromCp1252(name));
    }
    const int index = session_.linkedItemIndex();
    if (index >= 0 && index < ComboBoxPiante->count() &&
        p.linksPrompt == p.linkedNames[static_cast<std::size_t>(index)])
        ComboBoxPiante->setCurrentIndex(index);
    else
        ComboBoxPiante->setCurrentIndex(-1);
    ComboBoxPiante->setPlaceholderText(QStringFromCp1252(p.linksPrompt));
    Memo3->setPlainText(Lines(p.symptoms));
    Memo4->setPlainText(Lines(p.details));

    LabExtra1->clear();
    LabExtra2->setText(QStringFromCp1252("REMEDIOS y PATOLOG\xCD"
                                         "AS " +
                                         p.searchHeading));
    ListExtra1->clear();
    for (const std::string& name : p.searchRemedies)
        ListExtra1->addItem(QStringFromCp1252(name));
    ListExtra2->clear();
    for (const std::string& name : p.searchPathologies)
        ListExtra2->addItem(QStringFromCp1252(name));
    MemoExtra->setPlainText(Lines(p.searchInformation));

    for (std::size_t k = 0; k < p.subject.size(); ++k)
        SubjectEdits[k]->setText(QStringFromCp1252(p.subject[k]));
}

void TFgrOrvex::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    session_.Close();
    GlobalDrawingSurface().ActiveChartWindow = nullptr;
    FullScreenWindow::closeEvent(event);
}

void TFgrOrvex::resizeEvent(QResizeEvent* event) {
    FullScreenWindow::resizeEvent(event);
    if (canvas_.size() == size())
        return;
    QImage larger(size(), QImage::Format_RGB32);
    larger.fill(Qt::black);
    QPainter painter(&larger);
    painter.drawImage(0, 0, canvas_);
    painter.end();
    canvas_ = larger;
    PlaceControls();
}

void TFgrOrvex::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void TFgrOrvex::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    RunOnCanvas([&](DrawingTarget& dc) { session_.MouseDown(dc, at.x(), at.y()); });
}

void TFgrOrvex::mouseReleaseEvent(QMouseEvent*) {
    RunOnCanvas([&](DrawingTarget& dc) { session_.MouseUp(dc); });
}

bool TFgrOrvex::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Memo1->viewport() || watched == MemoExtra->viewport()) {
            ToggleInfoEnlarged();
            return true;
        }
        if (watched == MemoAspetti->viewport()) {
            ToggleListingEnlarged();
            return true;
        }
        if (watched == Memo3->viewport()) {
            BBsuGiuClick();
            return true;
        }
    }
    return FullScreenWindow::eventFilter(watched, event);
}

void TFgrOrvex::ToggleInfoEnlarged() {
    InfoEnlarged = !InfoEnlarged;
    PlaceControls();
}

void TFgrOrvex::ToggleListingEnlarged() {
    ListingEnlarged = !ListingEnlarged;
    PlaceControls();
    if (ListingEnlarged)
        Panel3->raise();
}

void TFgrOrvex::BBsuGiuClick() {
    if (BBsuGiu->text() == QStringLiteral("Ensancha")) {
        BBsuGiu->setText(QStringLiteral("Anterior"));
        BBsuGiu->setIcon(ChartButtonPicture(QStringLiteral("FrecciaSu")));
        InfoEnlarged = false;
        PlaceControls();
        PanelInfo->lower();
        PanelMirel->raise();
    } else {
        BBsuGiu->setText(QStringLiteral("Ensancha"));
        BBsuGiu->setIcon(ChartButtonPicture(QStringLiteral("FrecciaGiu")));
        PlaceControls();
    }
}

void TFgrOrvex::BBFontClick() {
    const bool larger = MemoAspetti->font().pointSize() < 10;
    SetPointSize(MemoAspetti, larger ? 10 : 8);
    BBFont->setText(larger ? QStringLiteral("Font -") : QStringLiteral("Font +"));
}

void TFgrOrvex::BBFontMirelClick() {
    const bool larger = Memo3->font().pointSize() < 10;
    SetPointSize(Memo3, larger ? 10 : 8);
    SetPointSize(Memo4, larger ? 10 : 8);
    BBFontMirel->setText(larger ? QStringLiteral("Font -") : QStringLiteral("Font +"));
    BBFontMirel->setIcon(
        ChartButtonPicture(larger ? QStringLiteral("RiduciFont") : QStringLiteral("AumentaFont")));
}

void TFgrOrvex::BBsizeFontClick() {
    ButtonFontsLarge = !ButtonFontsLarge;
    const int size = ButtonFontsLarge ? 10 : 8;
    for (int n = 1; n <= kAnalysisButtons; ++n)
        SetPointSize(CommandButtons[static_cast<std::size_t>(n)], size);
    for (QLabel* label : SubjectLabels)
        SetPointSize(label, size);
    for (std::size_t k = 1; k < SubjectEdits.size(); ++k)
        SetPointSize(SubjectEdits[k], ButtonFontsLarge ? 10 : 8);
    SetPointSize(SubjectEdits[0], ButtonFontsLarge ? 12 : 10);
    BBsizeFont->setIcon(ChartButtonPicture(ButtonFontsLarge ? QStringLiteral("RiduciFont")
                                                            : QStringLiteral("AumentaFont")));
}

} // namespace exo
