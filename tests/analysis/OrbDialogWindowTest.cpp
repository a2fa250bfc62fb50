// Window tests of the orb-set dialog, driven headless with Qt Test in a scratch program
// folder holding the two installed settings files.
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "analysis/OrbSettings.h"
#include "analysis/windows/UnOrbSpa.h"
#include "platform/ErrorBox.h"
#include "platform/NumberText.h"
#include "platform/ProgramPaths.h"
#include "platform/TextFile.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace exo;

namespace {

// The background colours the dialog gives an edit: aqua for an accepted entry and red for a
// rejected one. Tests compare them against the edit's Base palette role.
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

// The installed files with `letter` as the selected set in both.
void WriteSettingsFiles(char letter) {
    MakeFolder("FileSet");
    MakeFolder("FileDum");
    std::vector<std::string> settings = DefaultOrbSettingsLines();
    settings[18] = std::string(1, letter);
    std::vector<std::string> sets = DefaultOrbSetLines();
    sets[48] = std::string(1, letter);
    WriteTextLines(kOrbSettingsFile, settings);
    WriteTextLines(kOrbSetFile, sets);
}

// Reads the whole file as raw bytes. Tests compare a before copy with an after copy to prove the
// dialog wrote nothing, down to line endings.
std::string FileBytes(const char* name) {
    std::ifstream in(ResolveProgramPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes a 1-based line number, so LineValue(sets, 17) parses sets[16]. at() throws for a line past
// the end. The -1 start is what comes back if ParseLeadingReal leaves x untouched.
long double LineValue(const std::vector<std::string>& lines, int lineNumber) {
    long double x = -1;
    ParseLeadingReal(lines.at(static_cast<std::size_t>(lineNumber - 1)), x);
    return x;
}

// The dialog marks validity through the Base role, the fill behind the text, so that is the role
// read here.
QColor Background(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Base);
}

// Replaces the whole text of an edit by typing, as the user would.
void Type(QLineEdit* edit, const QString& text) {
    // Focus and select-all make the keystrokes replace the old text rather than append to it. For
    // empty text nothing would be typed, so Delete removes the selection instead.
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Runs `action` and closes the message box it opens with its "OK" button, returning the
// box's text (empty when no box came).
QString AnswerMessage(const std::function<void()>& action) {
    // Answered reports the message box it dismissed. Only its text matters here, and an empty text
    // means no box appeared.
    return test::Answered(action).text;
}

} // namespace

// Each test slot runs between init and cleanup. So every test gets a fresh scratch folder, fresh
// settings and an empty error list, and writes its own settings files before showing the dialog.
class OrbDialogWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    // Collects every text sent to the error presenter instead of showing a box. Tests can then
    // count the reported errors.
    QStringList errors_;
    // Handed to each dialog. The adoption test reads it back afterwards and expects the adopted
    // letter and orbs in it.
    OrbSettings settings_;

    // A dialog shown over the files in the scratch folder, as the main window shows it.
    std::unique_ptr<TFoOrbSpa> ShowDialog() {
        // The dialog has no parent, so it is a top-level window. A null result means it was never
        // exposed, and every caller checks this with QVERIFY. WaitIdle lets the dialog finish its
        // first idle pass before the test looks at it.
        auto dialog = std::make_unique<TFoOrbSpa>(nullptr, settings_);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return nullptr;
        WaitIdle(*dialog);
        return dialog;
    }

    // The dialog's IdleTimer child runs the entry checks. QTRY_VERIFY polls until the timer has
    // stopped, up to its default timeout. A failure here returns only from this helper, but Qt
    // Test still records it against the running test.
    static void WaitIdle(TFoOrbSpa& dialog) {
        auto* timer = dialog.findChild<QTimer*>(QStringLiteral("IdleTimer"));
        QVERIFY(timer != nullptr);
        QTRY_VERIFY(!timer->isActive());
    }

    // Many callers dereference the result directly. The warning names the missing widget, so a
    // crash that follows can be traced.
    template <class W> static W* Child(const TFoOrbSpa& dialog, const QString& name) {
        auto* widget = dialog.findChild<W*>(name);
        if (widget == nullptr)
            qWarning() << "no widget" << name;
        return widget;
    }

  private slots:
    void init() {
        folder_ = std::make_unique<test::ScratchFolder>();
        errors_.clear();
        settings_ = OrbSettings{};
        // Routes errors into errors_ rather than a modal box, which would block a headless run.
        SetErrorPresenter([this](const QString& text) { errors_ << text; });
    }

    void cleanup() {
        // Resets the presenter before the folder goes, so the lambda holding this is not called
        // after the test.
        SetErrorPresenter({});
        folder_.reset();
    }

    void captionSizeAndComponents() {
        WriteSettingsFiles('A');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Variación Aspecto de las Órbitas"));
        // Minimum equal to maximum means the dialog cannot be resized.
        QCOMPARE(dialog->size(), QSize(523, 357));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

        // The 14 aspect rows in form order. Column A is read-only and bold, columns B and C are
        // editable, and Image1 to Image14 follow the same row order.
        const QStringList rows = {"Cong", "SmSt", "Deci", "Novi", "SmQd", "Sett", "Sest",
                                  "Quin", "Quad", "Trig", "SsQd", "BiQn", "Qunc", "Oppo"};
        for (int row = 0; row < rows.size(); ++row) {
            auto* a = Child<QLineEdit>(*dialog, "Edit" + rows[row] + "A");
            QVERIFY(a && a->isReadOnly() && a->font().bold());
            QVERIFY(Child<QLineEdit>(*dialog, "Edit" + rows[row] + "B"));
            QVERIFY(Child<QLineEdit>(*dialog, "Edit" + rows[row] + "C"));
            QVERIFY(Child<QLabel>(*dialog, QStringLiteral("Image%1").arg(row + 1)));
        }
        // Column A shows fixed orbs with a ± prefix. They are the same values that adopting set A
        // writes: 10, 4 and 9.
        QCOMPARE(Child<QLineEdit>(*dialog, "EditCongA")->text(), QStringLiteral("± 10"));
        QCOMPARE(Child<QLineEdit>(*dialog, "EditSestA")->text(), QStringLiteral("± 4"));
        QCOMPARE(Child<QLineEdit>(*dialog, "EditOppoA")->text(), QStringLiteral("± 9"));

        // Rows in form order; the principal aspects in bold.
        const QList<std::pair<QString, bool>> labels = {
            {"Conjunción", true},  {"SemiSextil", false}, {"Sextil", true},
            {"Quintil", false},    {"Cuadrado", true},    {"Trígono", true},
            {"Quinconcio", false}, {"Oposición", true}};
        // The Label number of each of the eight named aspects. These are the form rows 1, 2, 7, 8,
        // 9, 10, 13 and 14.
        const QList<int> labelRows = {1, 2, 7, 8, 9, 10, 13, 14};
        for (int i = 0; i < labels.size(); ++i) {
            auto* label = Child<QLabel>(*dialog, QStringLiteral("Label%1").arg(labelRows[i]));
            QVERIFY(label);
            QCOMPARE(label->text(), labels[i].first);
            QCOMPARE(label->font().bold(), labels[i].second);
        }
        QCOMPARE(Child<QLabel>(*dialog, "Label20")->text(), QStringLiteral("360°:7"));
        QCOMPARE(Child<QLabel>(*dialog, "Label44")->text(), QStringLiteral("± 15°"));

        for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3"})
            QCOMPARE(Child<QPushButton>(*dialog, name)->text(), QStringLiteral("Adoptar"));
        QCOMPARE(Child<QPushButton>(*dialog, "BitBtnRitorna")->text(),
                 QStringLiteral("Volver al Menú"));
        // Panel1 holds the parallel and antiscia edits. It stays hidden, yet the edits must exist.
        QVERIFY(!Child<QWidget>(*dialog, "Panel1")->isVisible());
        QVERIFY(Child<QLineEdit>(*dialog, "EditParal"));
        QVERIFY(Child<QLineEdit>(*dialog, "EditAntis"));
        QVERIFY(errors_.isEmpty());
    }

    void activationShowsTheFiles() {
        WriteSettingsFiles('A');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        // Values from the files are shown with a decimal comma. For example, set B's third orb of
        // 0.5 appears as "0,5". Every loaded value starts aqua.
        const QList<std::pair<const char*, const char*>> shown = {
            {"EditCongB", "10"},  {"EditDeciB", "0,5"}, {"EditQuncB", "2"}, {"EditCongC", "5"},
            {"EditQuadC", "4,5"}, {"EditSsQdC", "0,8"}, {"EditParal", "1"}, {"EditAntis", "1"}};
        for (const auto& [name, text] : shown) {
            QCOMPARE(Child<QLineEdit>(*dialog, name)->text(), QString::fromLatin1(text));
            QCOMPARE(Background(Child<QLineEdit>(*dialog, name)), kAqua);
        }
        QCOMPARE(Child<QLabel>(*dialog, "LabelOrbite")->text(),
                 QStringLiteral("Órbita Actualmente Seleccionada = "));
        QVERIFY(Child<QPushButton>(*dialog, "BitBtnRitorna")->isEnabled());
    }

    void onlyTheSelectedFrameIsVisible_data() {
        QTest::addColumn<char>("letter");
        QTest::newRow("A") << 'A';
        QTest::newRow("B") << 'B';
        QTest::newRow("C") << 'C';
    }

    void onlyTheSelectedFrameIsVisible() {
        QFETCH(char, letter);
        WriteSettingsFiles(letter);
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        // Edit1 shows the selected letter. Of the three Bevel frames, only the one matching it is
        // visible.
        QCOMPARE(Child<QLineEdit>(*dialog, "Edit1")->text(), QString(QLatin1Char(letter)));
        for (const char frame : {'A', 'B', 'C'})
            QCOMPARE(Child<QFrame>(*dialog, QStringLiteral("Bevel%1").arg(frame))->isVisible(),
                     frame == letter);
    }

    // Values from 0 to 15 inclusive are accepted. Out-of-range numbers are emptied, while text
    // that does not parse is left as typed. Both are red. A decimal point is redisplayed as a
    // comma and surrounding blanks are dropped, so " 2.25 " becomes "2,25".
    void entriesAreCheckedAtIdle_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("valid");
        QTest::newRow("not a number") << "abc"
                                      << "abc" << false;
        QTest::newRow("above 15 is emptied") << "16"
                                             << "" << false;
        QTest::newRow("below 0 is emptied") << "-1"
                                            << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("two separators") << "1,5,3"
                                        << "1,5,3" << false;
        QTest::newRow("decimal comma") << "1,5"
                                       << "1,5" << true;
        QTest::newRow("decimal point") << "1.5"
                                       << "1,5" << true;
        QTest::newRow("blanks around") << " 2.25 "
                                       << "2,25" << true;
        QTest::newRow("upper bound") << "15"
                                     << "15" << true;
        QTest::newRow("lower bound") << "0"
                                     << "0" << true;
    }

    void entriesAreCheckedAtIdle() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, valid);
        WriteSettingsFiles('A');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        // Colour, text and the enabled state of BitBtnRitorna are all set together at idle. One
        // bad edit is enough to stop the dialog closing.
        auto* edit = Child<QLineEdit>(*dialog, "EditSmQdC");
        auto* ritorna = Child<QPushButton>(*dialog, "BitBtnRitorna");
        Type(edit, typed);
        WaitIdle(*dialog);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(Background(edit), valid ? kAqua : kRed);
        QCOMPARE(ritorna->isEnabled(), valid);

        // Correcting the entry lets the dialog close again.
        Type(edit, QStringLiteral("2"));
        WaitIdle(*dialog);
        QCOMPARE(Background(edit), kAqua);
        QVERIFY(ritorna->isEnabled());
    }

    void caretStaysWhereItWas() {
        WriteSettingsFiles('A');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        auto* edit = Child<QLineEdit>(*dialog, "EditTrigB");
        // "12.75" becomes "12,75", which keeps the same length. The caret placed after "12" must
        // stay at position 2 through the rewrite.
        Type(edit, QStringLiteral("12.75"));
        edit->setCursorPosition(2);
        WaitIdle(*dialog);
        QCOMPARE(edit->text(), QStringLiteral("12,75"));
        QCOMPARE(edit->cursorPosition(), 2);
    }

    void wrongEntriesKeepTheDialogOpen() {
        WriteSettingsFiles('A');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        const std::string before = FileBytes(kOrbSetFile);
        auto* edit = Child<QLineEdit>(*dialog, "EditCongB");
        // Closed at once, before the idle moment: the entry is checked all the same.
        Type(edit, QStringLiteral("abc"));
        QVERIFY(!dialog->close());
        QVERIFY(dialog->isVisible());
        QCOMPARE(Background(edit), kRed);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(Child<QPushButton>(*dialog, "BitBtnRitorna"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(FileBytes(kOrbSetFile), before);

        Type(edit, QStringLiteral("9"));
        WaitIdle(*dialog);
        QTest::mouseClick(Child<QPushButton>(*dialog, "BitBtnRitorna"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(LineValue(ReadTextLines(kOrbSetFile), 17), 9.0L);
        QVERIFY(errors_.isEmpty());
    }

    void adoptingWhileWrongIsRefused() {
        WriteSettingsFiles('A');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        QSignalSpy adopted(dialog.get(), &TFoOrbSpa::orbSetAdopted);
        const std::string settingsBefore = FileBytes(kOrbSettingsFile);
        const std::string setsBefore = FileBytes(kOrbSetFile);
        // No WaitIdle again. The wrong value in column C is caught when each adopt button is
        // clicked, even though set C is not being adopted.
        Type(Child<QLineEdit>(*dialog, "EditOppoC"), QStringLiteral("x"));
        for (const char* button : {"BitBtn1", "BitBtn2", "BitBtn3"}) {
            const QString message = AnswerMessage(
                [&] { QTest::mouseClick(Child<QPushButton>(*dialog, button), Qt::LeftButton); });
            QCOMPARE(message, QStringLiteral("Mala Configuración de las Órbitas"));
        }
        QCOMPARE(FileBytes(kOrbSettingsFile), settingsBefore);
        QCOMPARE(FileBytes(kOrbSetFile), setsBefore);
        QCOMPARE(adopted.count(), 0);
        QCOMPARE(Child<QLineEdit>(*dialog, "Edit1")->text(), QStringLiteral("A"));
    }

    void adoptingSetBRewritesBothFiles() {
        WriteSettingsFiles('A');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        QSignalSpy adopted(dialog.get(), &TFoOrbSpa::orbSetAdopted);
        Type(Child<QLineEdit>(*dialog, "EditCongB"), QStringLiteral("7.5"));
        Type(Child<QLineEdit>(*dialog, "EditOppoB"), QStringLiteral("6,25"));
        const QString message = AnswerMessage(
            [&] { QTest::mouseClick(Child<QPushButton>(*dialog, "BitBtn2"), Qt::LeftButton); });
        QCOMPARE(message, QString());
        QVERIFY(errors_.isEmpty());

        // Set B in form order, with the two typed values.
        const std::array<long double, kAspectKinds> setB = {7.5L, 1, 0.5L, 0.5L, 1, 0.5L, 3,
                                                            1,    4, 4,    1,    1, 2,    6.25L};
        const auto settings = ReadTextLines(kOrbSettingsFile);
        const auto sets = ReadTextLines(kOrbSetFile);
        QCOMPARE(settings.size(), std::size_t{20});
        QCOMPARE(sets.size(), std::size_t{49});
        for (int row = 0; row < kAspectKinds; ++row) {
            QVERIFY(std::fabs(LineValue(settings, row + 1) - setB[row]) < 1e-12L);
            QVERIFY(std::fabs(LineValue(sets, row + 17) - setB[row]) < 1e-12L);
        }
        QCOMPARE(settings[18], std::string("B"));
        QCOMPARE(settings[16], std::string("PLACIDO"));
        QCOMPARE(sets[48], std::string("B"));
        QCOMPARE(settings_.OrbSetLetter.str(), std::string("B"));
        QCOMPARE(settings_.ActiveOrbs[Cong], 7.5L);

        QCOMPARE(adopted.count(), 1);
        // The signal carries the adopted letter as a char. Afterwards the edits are redisplayed
        // with a comma and only BevelB is shown.
        QCOMPARE(adopted.at(0).at(0).value<char>(), 'B');
        QCOMPARE(Child<QLineEdit>(*dialog, "Edit1")->text(), QStringLiteral("B"));
        QCOMPARE(Child<QLineEdit>(*dialog, "EditCongB")->text(), QStringLiteral("7,5"));
        QVERIFY(!Child<QFrame>(*dialog, "BevelA")->isVisible());
        QVERIFY(Child<QFrame>(*dialog, "BevelB")->isVisible());
        QVERIFY(!Child<QFrame>(*dialog, "BevelC")->isVisible());
    }

    void adoptingSetATakesTheFixedOrbs() {
        WriteSettingsFiles('C');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        // BitBtn3 adopts set A, just as BitBtn2 adopts set B. Set A's orbs are whole numbers, so
        // they are compared exactly.
        QCOMPARE(AnswerMessage([&] {
                     QTest::mouseClick(Child<QPushButton>(*dialog, "BitBtn3"), Qt::LeftButton);
                 }),
                 QString());
        const auto settings = ReadTextLines(kOrbSettingsFile);
        const std::array<long double, kAspectKinds> setA = {10, 1, 1, 1, 1, 1, 4,
                                                            1,  6, 8, 1, 1, 1, 9};
        for (int row = 0; row < kAspectKinds; ++row)
            QCOMPARE(LineValue(settings, row + 1), setA[row]);
        QCOMPARE(settings[18], std::string("A"));
        QCOMPARE(ReadTextLines(kOrbSetFile)[48], std::string("A"));
        QVERIFY(Child<QFrame>(*dialog, "BevelA")->isVisible());
        QVERIFY(!Child<QFrame>(*dialog, "BevelC")->isVisible());
    }

    void closingStoresTheSetsUnderTheVisibleFrame() {
        WriteSettingsFiles('C');
        const std::string settingsBefore = FileBytes(kOrbSettingsFile);
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        QSignalSpy adopted(dialog.get(), &TFoOrbSpa::orbSetAdopted);
        Type(Child<QLineEdit>(*dialog, "EditCongB"), QStringLiteral("3"));
        Type(Child<QLineEdit>(*dialog, "EditCongC"), QStringLiteral("4,5"));
        WaitIdle(*dialog);
        QTest::mouseClick(Child<QPushButton>(*dialog, "BitBtnRitorna"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());

        const auto sets = ReadTextLines(kOrbSetFile);
        QCOMPARE(sets.size(), std::size_t{49});
        QCOMPARE(sets[48], std::string("C"));
        QCOMPARE(LineValue(sets, 17), 3.0L);
        QCOMPARE(LineValue(sets, 33), 4.5L);
        // Sets changed but not adopted leave the active settings alone.
        QCOMPARE(FileBytes(kOrbSettingsFile), settingsBefore);
        QCOMPARE(adopted.count(), 0);
        QVERIFY(errors_.isEmpty());
    }

    // The parallel and antiscia orbs sit in a panel that is never shown; their edits are
    // driven here directly, as nothing on screen reaches them.
    void changedExtrasReachTheActiveSettingsOnClose() {
        WriteSettingsFiles('B');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        QSignalSpy adopted(dialog.get(), &TFoOrbSpa::orbSetAdopted);
        auto* parallel = Child<QLineEdit>(*dialog, "EditParal");
        // A parallel of 7 is emptied and turned red like an out-of-range orb. This shows the
        // parallel edit accepts a narrower range than the aspect orbs.
        Type(parallel, QStringLiteral("7"));
        WaitIdle(*dialog);
        QCOMPARE(parallel->text(), QString());
        QCOMPARE(Background(parallel), kRed);
        QVERIFY(!Child<QPushButton>(*dialog, "BitBtnRitorna")->isEnabled());
        Type(parallel, QStringLiteral("2.5"));
        Type(Child<QLineEdit>(*dialog, "EditAntis"), QStringLiteral("6"));
        WaitIdle(*dialog);
        QCOMPARE(parallel->text(), QStringLiteral("2,5"));
        QTest::mouseClick(Child<QPushButton>(*dialog, "BitBtnRitorna"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());

        const auto settings = ReadTextLines(kOrbSettingsFile);
        QCOMPARE(LineValue(settings, 15), 2.5L);
        QCOMPARE(LineValue(settings, 16), 6.0L);
        QCOMPARE(settings[18], std::string("B"));
        const auto sets = ReadTextLines(kOrbSetFile);
        for (const int line : {15, 31, 47})
            QCOMPARE(LineValue(sets, line), 2.5L);
        QCOMPARE(adopted.count(), 1);
        QCOMPARE(adopted.at(0).at(0).value<char>(), 'B');
        QVERIFY(errors_.isEmpty());
    }

    void showingAgainDiscardsWhatWasNotStored() {
        WriteSettingsFiles('A');
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        auto* edit = Child<QLineEdit>(*dialog, "EditSettB");
        // "16" is emptied and turned red. Hiding and showing again reloads the files, bringing
        // back 0,5, the aqua colour and an enabled BitBtnRitorna.
        Type(edit, QStringLiteral("16"));
        WaitIdle(*dialog);
        dialog->hide();
        dialog->show();
        WaitIdle(*dialog);
        QCOMPARE(edit->text(), QStringLiteral("0,5"));
        QCOMPARE(Background(edit), kAqua);
        QVERIFY(Child<QPushButton>(*dialog, "BitBtnRitorna")->isEnabled());
    }

    void missingSetFileIsReportedAndNothingIsWritten() {
        WriteSettingsFiles('A');
        // Without the set file, showing the dialog reports exactly one error. The adopt buttons
        // and set edits are disabled, BitBtnRitorna still closes the dialog, and closing neither
        // recreates the file nor reports again.
        DeleteFile(kOrbSetFile);
        auto dialog = ShowDialog();
        QVERIFY(dialog);
        QCOMPARE(errors_.size(), 1);
        for (const char* button : {"BitBtn1", "BitBtn2", "BitBtn3"})
            QVERIFY(!Child<QPushButton>(*dialog, button)->isEnabled());
        QVERIFY(!Child<QLineEdit>(*dialog, "EditCongB")->isEnabled());
        QTest::mouseClick(Child<QPushButton>(*dialog, "BitBtnRitorna"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!FileExists(kOrbSetFile));
        QCOMPARE(errors_.size(), 1);
    }
};

// QTEST_MAIN builds the application object and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(OrbDialogWindowTest)
#include "OrbDialogWindowTest.moc"
