// The natal chart window on the current subject of a furnished program folder: its opening
// views, zoom and pan, colour and aspect switches, metafile export and viewer, printing.
#include "CurrentSubject.h"
#include "ProgramFolderLinks.h"
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "graphics/ChartSheets.h"
#include "graphics/DrawingSurface.h"
#include "graphics/EmfPlayer.h"
#include "graphics/windows/UgrNaSpa.h"
#include "graphics/windows/UnMetGra.h"
#include "graphics/windows/UnPrint.h"
#include "platform/ErrorBox.h"
#include "platform/TextFile.h"
#include "shell/SheetChart.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;
using exo::test::ScratchFolder;

using exo::test::Child;
using exo::test::DrawnPixels;
using exo::test::WhenModal;

} // namespace

// Qt Test fixture. Every private slot runs between init and cleanup, so each test gets a new
// scratch folder, a new chart window with its companions, and an empty error list. The drawing
// surface and the natal sheet are process-wide, so they carry over between tests unless the
// window's close puts them back.
class NatalChartWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> folder_;
    // The window under test. It is destroyed first in cleanup, since it is handed raw pointers to
    // the two companions below.
    std::unique_ptr<exo::TFgrNaSpa> window_;
    // Passed to the window as its metafile viewer. The export test recognises the modal dialog by
    // comparing its address with this one.
    std::unique_ptr<exo::TFoMetGra> viewer_;
    // Passed to the window only as its print companion; no test drives it directly.
    std::unique_ptr<exo::TFoPrint> dummy_;
    // Filled by the error presenter installed in init; any text left here fails the test in
    // cleanup.
    QStringList errors_;

    // Zoom, offsets, page scale and the mode flags are all read and set on this one global
    // surface, which the window also changes. init does not recreate it; it only sets the printer
    // flag.
    exo::DrawingSurface& surface() { return exo::GlobalDrawingSurface(); }

    // The sheet chosen as the main window's button does it, and the window shown.
    void open(std::int32_t layout) {
        // The layout goes into the global sheet before the window is shown, so the opening zoom
        // and offsets the tests check belong to this layout.
        exo::GlobalNatalSheet() = exo::PrepareSheetChart(layout);
        // The offset expectations are computed from the primary screen's size, so the window is
        // first sized to the screen.
        window_->fillScreenAndHide();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Polls until the canvas holds drawn pixels, so no test reads the surface before the first
        // drawing has set its zoom and offsets.
        QTRY_VERIFY(DrawnPixels(window_->canvas()) > 0);
    }
    // Every expectation derived from this size (centre, portrait offset, viewer size) depends on
    // the display the tests run on.
    QSize screen() const { return QGuiApplication::primaryScreen()->geometry().size(); }

  private slots:
    // The subject and program files are put in the folder, and the presenter and screen scale are
    // set, before any widget is built. The companions are wired only once all three widgets exist.
    void init() {
        folder_ = std::make_unique<ScratchFolder>();
        exo::test::WriteCurrentSubject(*folder_, exo::test::kRossiMilano);
        exo::test::FurnishFromBuiltProgram(folder_->path());
        errors_.clear();
        // Collects messages instead of showing them, so no dialog blocks a test and cleanup can
        // list every one.
        exo::SetErrorPresenter([this](const QString& text) { errors_ << text; });
        exo::SetScreenScale(screen().width(), screen().height());
        // Set again in every test, because the global surface outlives each window and an earlier
        // test may have changed it.
        surface().PrinterPresent = true;
        window_ = std::make_unique<exo::TFgrNaSpa>();
        viewer_ = std::make_unique<exo::TFoMetGra>();
        dummy_ = std::make_unique<exo::TFoPrint>();
        window_->setCompanions(viewer_.get(), dummy_.get());
    }
    // Closing before destroying matters. The close is what returns black mode, aspect style, zoom
    // and the active-window pointer to their defaults (see the black-mode test), so the next test
    // starts from them.
    void cleanup() {
        if (window_)
            window_->close();
        window_.reset();
        viewer_.reset();
        dummy_.reset();
        folder_.reset();
        // Checked after teardown, so messages reported while the window closes also fail the test;
        // all texts are joined one per line in the failure.
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    // With a 1920-pixel-wide screen, the expected OffsetX is 1920 / 2 / 2 = 480 in integer
    // division, a quarter of the width. The button named BitBtnFoglio must keep its icon and be
    // disabled.
    void portraitSheetOpensAtHalfSizeShiftedRight() {
        open(exo::SheetLayout::Vertical1);
        QCOMPARE(double(surface().Zoom), 0.5);
        QCOMPARE(surface().OffsetX, screen().width() / 2 / 2);
        QCOMPARE(surface().OffsetY, 0);
        QVERIFY(!Child<QPushButton>(window_.get(), "BitBtnFoglio")->icon().isNull());
        QVERIFY(!Child<QPushButton>(window_.get(), "BitBtnFoglio")->isEnabled());
    }

    // A landscape layout opens at zoom 1 with no horizontal shift. OffsetY is moved to 33 only so
    // that the button's reset to 0 can be seen.
    void landscapeSheetOpensAtFullWidth() {
        open(exo::SheetLayout::Horizontal1);
        QCOMPARE(double(surface().Zoom), 1.0);
        QCOMPARE(surface().OffsetX, 0);
        // "Atura" on a landscape printer keeps the full width; "Ancho" resets.
        surface().OffsetY = 33;
        Child<QPushButton>(window_.get(), "BBaltezza")->click();
        QCOMPARE(surface().OffsetY, 0);
    }

    // ResetView brings the zoom back to 1, so one ZoomIn gives exactly one step, and the offset
    // keeps the screen's horizontal centre still.
    void zoomStopsAtItsLimitsAndKeepsTheCentre() {
        open(exo::SheetLayout::Horizontal2);
        const int cx = screen().width() / 2;
        window_->ResetView();
        window_->ZoomIn();
        QCOMPARE(double(surface().Zoom), double(1.0L * exo::TFgrNaSpa::kZoomStep));
        // From zoom 1 with cx = 960, zoom z puts the offset at 960 − 960·z, rounded half to even;
        // for example, −240 at z = 1.25.
        QCOMPARE(surface().OffsetX, exo::RoundHalfEven(cx - surface().Zoom * cx));
        surface().Zoom = 3.9L;
        window_->ZoomIn();
        // ZoomIn from 3.9 must end exactly at 4, the upper limit, not beyond it.
        QCOMPARE(double(surface().Zoom), 4.0);
        surface().Zoom = 0.45L;
        window_->ZoomOut();
        // ZoomOut from 0.45 ends at the lower limit, held as the float 0.4. The expectation
        // therefore converts that float rather than using the double 0.4, which differs in its
        // last digits.
        QCOMPARE(double(surface().Zoom), double(0.4F));
    }

    // A drag below the threshold must leave both offsets at 0; ResetView first makes both start at
    // 0.
    void dragOfTwoPixelsLeavesThePictureAndMoreMovesIt() {
        open(exo::SheetLayout::Horizontal2);
        window_->ResetView();
        const QPoint start(300, 200);
        QTest::mousePress(window_.get(), Qt::LeftButton, {}, start);
        QTest::mouseMove(window_.get(), start + QPoint(2, -2));
        QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, start + QPoint(2, -2));
        QCOMPARE(surface().OffsetX, 0);
        QCOMPARE(surface().OffsetY, 0);
        QTest::mousePress(window_.get(), Qt::LeftButton, {}, start);
        QTest::mouseMove(window_.get(), start + QPoint(40, 2));
        QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, start + QPoint(40, 2));
        // The 40-pixel horizontal part is applied in full, while the 2-pixel vertical part of the
        // same drag is dropped, so the threshold is taken per axis.
        QCOMPARE(surface().OffsetX, 40);
        QCOMPARE(surface().OffsetY, 0);
    }

    // One notch is 120 units of angle delta. −120 (down) adds 20 to OffsetY, taking it from 0 to
    // 20; +240 (two notches up) subtracts 40, taking it from 20 to −20.
    void wheelMovesTwentyPixelsANotch() {
        open(exo::SheetLayout::Horizontal2);
        window_->ResetView();
        QWheelEvent down(QPointF(100, 100), window_->mapToGlobal(QPointF(100, 100)), QPoint(),
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window_.get(), &down);
        QCOMPARE(surface().OffsetY, 20);
        QWheelEvent up(QPointF(100, 100), window_->mapToGlobal(QPointF(100, 100)), QPoint(),
                       QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window_.get(), &up);
        QCOMPARE(surface().OffsetY, -20);
    }

    // The black mode and aspect style changed here are global. The checks after close show that
    // closing restores black mode off, aspect style 1, zoom 1 and no active chart window.
    void blackModeAndSpindlesRedrawAndCloseTakesThemBack() {
        open(exo::SheetLayout::Horizontal1);
        const QImage colour = window_->canvas();
        Child<QPushButton>(window_.get(), "BitBtnColNer")->click();
        QVERIFY(surface().BlackMode);
        // Compared with the image taken before the click, which proves a redraw with different
        // pixels.
        QVERIFY(window_->canvas() != colour);
        Child<QPushButton>(window_.get(), "BBFlagRiga")->click();
        QCOMPARE(int(exo::GlobalNatalSheet().AspectStyle), 0);
        surface().Zoom = 2;
        window_->close();
        QVERIFY(!surface().BlackMode);
        QCOMPARE(int(exo::GlobalNatalSheet().AspectStyle), 1);
        QCOMPARE(double(surface().Zoom), 1.0);
        QCOMPARE(surface().ActiveChartWindow, nullptr);
    }

    // The two metafile buttons say which way they go, keep their hints and show their
    // whole captions.
    void metafileButtonsAreToldApart() {
        // Each caption must fit with 8 pixels to spare, measured in the button's own font, and
        // must contain EMF. The tooltip is compared exactly.
        const struct {
            const char* name;
            QString hint;
        } buttons[] = {
            {"BBEMFout", QStringLiteral("Copiar a archivo")},
            {"BBEMFin", QStringLiteral("Llame desde Archivo")},
        };
        QStringList captions;
        for (const auto& b : buttons) {
            const QPushButton* button = Child<QPushButton>(window_.get(), b.name);
            QCOMPARE(button->toolTip(), b.hint);
            QVERIFY2(button->text().contains(QStringLiteral("EMF")), b.name);
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(),
                     b.name);
            captions << button->text();
        }
        // The two buttons must differ in caption as well as in tooltip.
        QVERIFY(captions.at(0) != captions.at(1));
    }

    // A portrait layout, so the orientation recorded at export is "P". The name is typed in
    // capitals, since a lower-case .emf name is refused.
    void exportRecordsThePortraitOrientationAndTheViewerSize() {
        open(exo::SheetLayout::Vertical1);
        Child<QComboBox>(window_.get(), "ComboEMF")->setEditText(QStringLiteral("GRAF03.EMF"));
        {
            // The user is told where the file went, in full.
            exo::test::MessageAnswerer answerer;
            // The answerer records the texts and icons of message boxes while in scope, so the
            // click does not wait on the dialog.
            Child<QPushButton>(window_.get(), "BBEMFout")->click();
            QCOMPARE(
                answerer.texts,
                QStringList{QStringLiteral("Gráfico guardado en:\n") +
                            QDir::current().absoluteFilePath(QStringLiteral("Emf/GRAF03.EMF")) +
                            QStringLiteral("\n(copiado también al portapapeles)")});
            QCOMPARE(answerer.icons.value(0), QMessageBox::Information);
        }
        // The orientation is the third line (index 2) of the settings file written next to the
        // metafile.
        QCOMPARE(QString::fromStdString(exo::ReadTextLines("Emf\\TipGraf.Set").at(2)),
                 QStringLiteral("P"));
        QVERIFY(fs::exists("Emf/GRAF03.EMF"));
        const exo::EmfPlayer player = exo::EmfPlayer::fromFile("Emf/GRAF03.EMF");
        // More than 100 records shows that the chart itself went into the metafile, not only a
        // header.
        QVERIFY(player.header().records > 100);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/x-emf")));
        // Metafile output is switched off again after the export, so later drawing goes back to
        // the screen.
        QVERIFY(!surface().MetafileOutput);

        bool shown = false;
        QSize viewerSize;
        // The viewer opens modally, so its checks run in the callback WhenModal installs; closing
        // it there lets the click return.
        WhenModal([&](QWidget* modal) {
            shown = modal == viewer_.get();
            viewerSize = modal->size();
            modal->close();
        });
        Child<QPushButton>(window_.get(), "BBEMFin")->click();
        QVERIFY(shown);
        const double ratio = double(screen().height()) / screen().width();
        // A 1280 × 800 screen has a ratio of 0.625, giving a 525 × 680 viewer; a 1920 × 1080
        // screen has 0.5625, giving 450 × 680.
        QCOMPARE(viewerSize, QSize(ratio > 0.62 && ratio < 0.63 ? 525 : 450, 680));
    }

    // The extension check is case-sensitive. ".emf" is refused with a warning, which the callback
    // must accept, and no file is created.
    void lowerCaseNameIsRefusedAndNothingIsWritten() {
        open(exo::SheetLayout::Horizontal2);
        Child<QComboBox>(window_.get(), "ComboEMF")->setEditText(QStringLiteral("graf03.emf"));
        QString warning;
        WhenModal([&](QWidget* modal) {
            warning = qobject_cast<QMessageBox*>(modal)->text();
            qobject_cast<QMessageBox*>(modal)->accept();
        });
        Child<QPushButton>(window_.get(), "BBEMFout")->click();
        QCOMPARE(warning, QStringLiteral("El archivo debe ser .EMF"));
        QVERIFY(!fs::exists("Emf/graf03.emf"));
    }

    // setPrintFileForTests sends the print to a PDF. Zoom is set to 2 first, so the checks show
    // that printing leaves zoom 1 and the screen page scale behind and clears the printing flag.
    void printingWritesOneSheetAndComesBackToTheScreen() {
        open(exo::SheetLayout::Horizontal1);
        const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("sheet.pdf"));
        window_->setPrintFileForTests(pdf);
        surface().Zoom = 2;
        const long double screenScale = surface().PageScale;
        Child<QPushButton>(window_.get(), "BitBtnStampa")->click();
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(4) == "%PDF");
        // A size above 10 000 bytes is taken as a drawn sheet rather than an empty page.
        QVERIFY(file.size() > 10000);
        QCOMPARE(double(surface().Zoom), 1.0);
        QCOMPARE(double(surface().PageScale), double(screenScale));
        QVERIFY(!surface().Printing);
    }
};

// QTEST_MAIN builds the QApplication and runs each private slot between init and cleanup. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(NatalChartWindowTest)
#include "NatalChartWindowTest.moc"
