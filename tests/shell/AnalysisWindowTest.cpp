// The analysis window on the current subject of a furnished program folder: the first
// paint, the page kept in the canvas, the command buttons' cycles with the panels they
// show, the symbol clicks with the mouse, the plant panel's arrows, clicks ignored on the
// planetary-powers pages, and a missing message file reported while the window stays.
#include "CurrentSubject.h"
#include "ProgramFolderLinks.h"
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "analysis/OrbSettings.h"
#include "graphics/DrawingSurface.h"
#include "graphics/windows/UgrOrvex.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "shell/CurrentChart.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using exo::test::Child;
using exo::test::DrawnPixels;
using exo::test::ScratchFolder;

} // namespace

// Qt Test case. For each test, init gives a scratch folder with a current subject, a computed
// chart and a new window that is not yet shown. cleanup closes the window and drops it before it
// removes the folder.
class AnalysisWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> folder_;
    // Made new in init for each test and released in cleanup. Tests read the window's state
    // through session().
    std::unique_ptr<exo::TFgrOrvex> window_;
    // The texts the error presenter would show. init sends them here, so a test that asserts this
    // list is empty is checking that nothing was reported.
    QStringList errors_;

    // Looked up by object name on each call. show stops the timer, so the only ticks the window
    // gets are the tests' direct calls to Timer1Timer.
    QTimer* timer() { return Child<QTimer>(window_.get(), "Timer1"); }

    // Shown as the main window opens it, the timer left to the test.
    void show() {
        // fillScreenAndHide followed by show is the same order the main window uses to open this
        // window.
        window_->fillScreenAndHide();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Stopped only after the window is exposed, so no tick can fire between the test's own
        // calls.
        timer()->stop();
    }
    // Opens the window and makes sure a page is on the canvas before a test starts clicking.
    void openAndPaint() {
        show();
        // Two ticks are needed because the first activation paints only on its second tick, as the
        // first test shows.
        for (int tick = 0; tick < 2; ++tick)
            window_->Timer1Timer();
        // A pixel count above zero on the canvas is the sign that the page was drawn.
        QVERIFY(DrawnPixels(window_->canvas()) > 0);
    }
    // Maps a symbol's logical centre to device pixels through the global drawing surface, which
    // gives the point a mouse click on the window needs. The optional is dereferenced without a
    // check, so the caller must pass a point that is set.
    QPoint symbolAt(const std::optional<exo::LogicalPoint>& centre) {
        const exo::DevicePoint at = exo::GlobalDrawingSurface().ToDevice(centre->x, centre->y);
        return {at.x, at.y};
    }
    // Clicks the symbol stored at entry 1 of the session's click points. Each click moves that
    // symbol one step further through its cycle.
    void clickSun() {
        QTest::mouseClick(window_.get(), Qt::LeftButton, {},
                          symbolAt(window_->session().clicks().point[1]));
    }

  private slots:
    // The subject is written and the folder furnished before the chart is cleared, loaded with orb
    // settings and computed. That way the window is built on top of a computed chart.
    void init() {
        folder_ = std::make_unique<ScratchFolder>();
        exo::test::WriteCurrentSubject(*folder_, exo::test::kRossiMilano);
        exo::test::FurnishFromBuiltProgram(folder_->path());
        errors_.clear();
        // Errors are collected into errors_ instead of appearing in the error box.
        exo::SetErrorPresenter([this](const QString& text) { errors_ << text; });
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // The scale comes from the primary screen's size, so the logical-to-device mapping used by
        // symbolAt matches the screen the window fills.
        exo::SetScreenScale(screen.width(), screen.height());
        exo::ChartState& chart = exo::GlobalChart();
        exo::ClearChartState(chart);
        exo::LoadOrbSettings(exo::GlobalOrbSettings(), chart);
        exo::ComputeCurrentChartQuiet(chart);
        window_ = std::make_unique<exo::TFgrOrvex>();
        // When the window recomputes, it uses the same quiet computation that init ran.
        window_->session().setChartRecompute(
            [](exo::ChartState& c) { exo::ComputeCurrentChartQuiet(c); });
    }
    void cleanup() {
        // Guarded because window_ stays null if init did not reach the line that creates it.
        if (window_)
            window_->close();
        window_.reset();
        folder_.reset();
    }

    // On the first activation one tick leaves both the canvas and the EdNome box empty, and the
    // second tick fills them. After a close and a new show, the box starts empty again and a
    // single tick fills it.
    void firstActivationPaintsOnTheSecondTickLaterOnesOnTheFirst() {
        show();
        auto* name = Child<QLineEdit>(window_.get(), "EdNome");
        window_->Timer1Timer();
        QCOMPARE(DrawnPixels(window_->canvas()), 0);
        QVERIFY(name->text().isEmpty());
        window_->Timer1Timer();
        QVERIFY(DrawnPixels(window_->canvas()) > 0);
        QVERIFY(name->text().contains(QStringLiteral("ROSSI MARIO")));
        window_->close();
        // Showing the window again counts as a later activation, so one tick is enough from here
        // on.
        show();
        QVERIFY(name->text().isEmpty());
        window_->Timer1Timer();
        QVERIFY(name->text().contains(QStringLiteral("ROSSI MARIO")));
        QVERIFY(errors_.isEmpty());
    }

    // The window paints from its canvas, so whatever covered it the page comes back.
    void aPaintShowsThePageOfTheCanvas() {
        openAndPaint();
        window_->PressCommandButton(exo::AnalysisButton::Aspects);
        // Only the left half of the grabbed window is compared with the same-sized region at the
        // top left of the canvas.
        const QImage shown = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage page = window_->canvas().copy(0, 0, shown.width() / 2, shown.height());
        QCOMPARE(shown.copy(0, 0, page.width(), page.height()), page);
    }

    // Each press moves the page one step: lines, bands, grid, spherical distances, then back to
    // lines, so the cycle has four steps. Panel3 is visible only on the two aspect-list pages.
    void aspectButtonFiveTimesWithItsListing() {
        openAndPaint();
        auto* button = Child<QPushButton>(window_.get(), "BBaspetti");
        auto* listing = Child<QWidget>(window_.get(), "Panel3");
        const struct {
            exo::AnalysisPage page;
            bool listed;
        } presses[] = {{exo::AnalysisPage::AspectLines, true},
                       {exo::AnalysisPage::AspectBands, true},
                       {exo::AnalysisPage::AspectGrid, false},
                       {exo::AnalysisPage::SphericalDistances, false},
                       {exo::AnalysisPage::AspectLines, true}};
        for (const auto& press : presses) {
            button->click();
            QCOMPARE(window_->session().page(), press.page);
            QCOMPARE(listing->isVisible(), press.listed);
        }
        // After the presses, MemoAspetti holds the aspect listing, which starts with its heading.
        QVERIFY(Child<QPlainTextEdit>(window_.get(), "MemoAspetti")
                    ->toPlainText()
                    .startsWith(QStringLiteral("ASPECTOS PLANETARIOS")));
        QVERIFY(errors_.isEmpty());
    }

    // Attribution texts, the remedies of the Sun, the panel closed, the Sun's antiscia,
    // and again the texts.
    void theSunClickedFiveTimes() {
        openAndPaint();
        auto* memoL1 = Child<QPlainTextEdit>(window_.get(), "MemoL1");
        auto* links = Child<QWidget>(window_.get(), "PanelMirel");
        auto* combo = Child<QComboBox>(window_.get(), "ComboBoxPiante");
        clickSun();
        QVERIFY(!memoL1->toPlainText().isEmpty());
        QVERIFY(!links->isVisible());
        QVERIFY(Child<QWidget>(window_.get(), "Image2")->isVisible());
        clickSun();
        QVERIFY(links->isVisible());
        QVERIFY(combo->count() > 0);
        QCOMPARE(Child<QLabel>(window_.get(), "LabPianta")->text(),
                 QStringLiteral("Remedies in association con SOL"));
        clickSun();
        QVERIFY(!links->isVisible());
        // Snapshot taken before the fourth click (the antiscia), which must change the canvas.
        const QImage before = window_->canvas();
        clickSun();
        QVERIFY(window_->canvas() != before);
        // After the fourth click the step for point 1 is back at zero, so the fifth click starts
        // the cycle again with the texts.
        QCOMPARE(window_->session().steps().point[1], std::uint8_t{0});
        clickSun();
        QVERIFY(!memoL1->toPlainText().isEmpty());
        QVERIFY(errors_.isEmpty());
    }

    // Two Sun clicks open the plant panel. Pressing up from the start leaves the linked index at
    // -1. Pressing down then selects entry 0 and fills Memo3 with the heading and that entry's
    // name. The last steps run only when the combo has a second entry.
    void thePlantPanelArrowsWalkTheEntries() {
        openAndPaint();
        clickSun();
        clickSun();
        auto* combo = Child<QComboBox>(window_.get(), "ComboBoxPiante");
        auto* down = Child<QToolButton>(window_.get(), "SpinButton1Down");
        auto* up = Child<QToolButton>(window_.get(), "SpinButton1Up");
        auto* symptoms = Child<QPlainTextEdit>(window_.get(), "Memo3");
        up->click();
        QCOMPARE(window_->session().linkedItemIndex(), -1);
        down->click();
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(symptoms->toPlainText().startsWith(QStringLiteral("SÍNTOMAS TRATABLES con ")));
        QVERIFY(symptoms->toPlainText().contains(combo->itemText(0)));
        if (combo->count() > 1) {
            down->click();
            QCOMPARE(combo->currentIndex(), 1);
            up->click();
            QCOMPARE(combo->currentIndex(), 0);
        }
        QVERIFY(errors_.isEmpty());
    }

    void clicksDoNothingOnThePowersPages() {
        openAndPaint();
        // BBzevururi switches the session into powers mode. After that, a Sun click selects no
        // point and leaves the canvas identical, and the house system is CASE_MEDIE.
        Child<QPushButton>(window_.get(), "BBzevururi")->click();
        QVERIFY(window_->session().powersMode());
        const QImage page = window_->canvas();
        clickSun();
        QCOMPARE(window_->session().selectedPoint(), 0);
        QCOMPARE(window_->canvas(), page);
        QCOMPARE(exo::GlobalChart().HouseSystemName.str(), std::string("CASE_MEDIE"));
        QVERIFY(errors_.isEmpty());
    }

    // On a screen narrower than the page's 279 units the column of panels keeps to the
    // window's edge.
    void thePanelsStayOnANarrowScreen() {
        openAndPaint();
        const auto* buttons = Child<QWidget>(window_.get(), "PanelPulsanti");
        const int fullRight = buttons->geometry().right();
        // The window is resized to nine tenths of the button panel's right edge; for example, a
        // right edge at 1000 gives a 900-wide window. QTRY_VERIFY waits until the relayout pulls
        // the panel inside the window.
        window_->resize(fullRight * 9 / 10, window_->height());
        QTRY_VERIFY(buttons->geometry().right() < window_->width());
        // The button column keeps PanelBase's width and PanelDati's left edge.
        QCOMPARE(buttons->width(), Child<QWidget>(window_.get(), "PanelBase")->width());
        QCOMPARE(buttons->x(), Child<QWidget>(window_.get(), "PanelDati")->x());
    }

    void aMissingMessageFileIsReportedAndTheWindowStays() {
        openAndPaint();
        // The scratch folder's Appoggio is a link to the built one: it becomes a folder of
        // its own without the message file.
        const fs::path support = folder_->path() / "Appoggio";
        // read_symlink throws if Appoggio is not a link, so this step needs the folder to have
        // been furnished with a link.
        const fs::path built = fs::read_symlink(support);
        fs::remove(support);
        fs::create_directory(support);
        // Only GoverAnno.txt is put back, so no other file of the built support folder is present.
        fs::copy_file(built / "GoverAnno.txt", support / "GoverAnno.txt");
        Child<QPushButton>(window_.get(), "BBcoordi")->click();
        // Exactly one report is expected. It is cleared afterwards because the report was
        // expected.
        QCOMPARE(errors_.size(), 1);
        QVERIFY(window_->isVisible());
        errors_.clear();
    }
};

// Builds a main that creates the application and runs the private slots in order. The moc include
// supplies the Q_OBJECT code.
QTEST_MAIN(AnalysisWindowTest)
#include "AnalysisWindowTest.moc"
