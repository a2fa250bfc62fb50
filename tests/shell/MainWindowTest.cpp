// Window tests of the main window, driven headless with Qt Test in a scratch program folder.
#include "ProgramFolderLinks.h"
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "analysis/OrbSettings.h"
#include "chart/ChartState.h"
#include "graphics/ChartSheets.h"
#include "graphics/DisplaySettings.h"
#include "platform/Cp1252.h"
#include "platform/DocumentOpener.h"
#include "platform/ErrorBox.h"
#include "platform/TextFile.h"
#include "remedies/windows/UnAggRep.h"
#include "remedies/windows/UnMainArc.h"
#include "shell/Personalisation.h"
#include "shell/windows/ProgramWindows.h"
#include "shell/windows/UnOrvex.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using exo::test::ScratchFolder;

// The current subject, the correction tables and the chart settings of the built program
// folder, in a folder of the test's own.
void PrepareProgramFolder(const ScratchFolder& folder) {
    // The built program's FilePosi folder is linked rather than copied, so the scratch folder
    // reads the same files and anything written through the link lands in the built folder.
    const fs::path built(EXORVEX_PROGRAM_DIR);
    fs::create_directory_symlink(built / "FilePosi", folder.path() / "FilePosi");
    // The two TMPR files are copied, not linked, so what the tests write into them stays in the
    // scratch folder.
    for (const char* name : {"TMPR.ST1", "TMPR.ST2"})
        fs::copy_file(built / name, folder.path() / name);
    // create_directories does nothing when a folder already exists, so these calls cannot fail on
    // that account.
    fs::create_directories(folder.path() / "FileDum");
    fs::create_directories(folder.path() / "FileSet");
    fs::create_directories(folder.path() / "FileTmp");
    for (const char* name : {"Annotaz.dum", "MMordina.dum"})
        fs::copy_file(built / "FileDum" / name, folder.path() / "FileDum" / name);
    // The default orb settings and orb sets are written before they are loaded, so every test
    // starts from the same orb files. ClearChartState then LoadOrbSettings reset the global chart
    // and read the settings just written.
    exo::WriteTextLines(exo::kOrbSettingsFile, exo::DefaultOrbSettingsLines());
    exo::WriteTextLines(exo::kOrbSetFile, exo::DefaultOrbSetLines());
    exo::ClearChartState();
    exo::LoadOrbSettings();
}

// Lines are counted from 1, as the tests name them. at() throws std::out_of_range for a number
// past the end of the file, and for 0 the unsigned subtraction wraps to a huge index, which at()
// rejects as well.
std::string Line(const char* file, std::size_t number) {
    return exo::ReadTextLines(file).at(number - 1);
}

using exo::test::Child;
using exo::test::WhenModal;

// Closes the next modal dialog when it appears.
void CloseNextModal(bool* closed) {
    // The handler rejects the dialog, and the flag lets the caller check that a modal did appear.
    // A test can check the flag right after its click because the dialog's modal run returns only
    // once the dialog is closed.
    WhenModal([closed](QWidget* modal) {
        qobject_cast<QDialog*>(modal)->reject();
        *closed = true;
    });
}

} // namespace

// init gives every test slot a fresh scratch folder, and each test calls showMain itself. Tests
// that must place files first do so before the windows exist, and cleanup destroys the main window
// before the folder.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> folder_;
    // Filled by showMain. creationOrder is searched by name in window(), but some tests also index
    // it directly (1 for FoNomUte, 3 for FgrNaSpa, 22 for FoReMaiH). Those indexes depend on the
    // order that windowsAreCreatedInTheirOrder checks.
    exo::ProgramWindows windows_;
    // Owns the main window only; cleanup destroys it through reset.
    std::unique_ptr<exo::TFoOrvex> main_;
    // Filled by the presenter installed in init. Several tests end by requiring it to be empty.
    QStringList errors_; // what the standard error box would have shown

    // Creates the program windows and waits until the main window is active, since the tests read
    // what its activation fills in and writes.
    void showMain() {
        windows_ = exo::CreateProgramWindows();
        main_.reset(windows_.FoOrvex);
        main_->show();
        QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    }

    // A linear search by object name. qFatal aborts the whole test run when no window has the
    // name, so the function never returns without a widget.
    QWidget* window(const char* name) const {
        for (QWidget* w : windows_.creationOrder)
            if (w->objectName() == QLatin1String(name))
                return w;
        qFatal("no window %s", name);
    }

    // The object name of the modal window a main-window button opens (then closed), or an
    // empty name when none opens.
    QString modalOpenedBy(const char* button) {
        // The handler records the modal's name and rejects it. If no modal appears, qWaitFor gives
        // up after its default timeout and an empty name comes back. A modal with an empty object
        // name cannot be told apart from no modal at all.
        QString opened;
        WhenModal([&](QWidget* modal) {
            opened = modal->objectName();
            qobject_cast<QDialog*>(modal)->reject();
        });
        Child<QPushButton>(main_.get(), button)->click();
        if (!QTest::qWaitFor([&] { return !opened.isEmpty(); }))
            return {};
        return opened;
    }

  private slots:
    // Runs before each test with a fresh scratch folder.
    void init() {
        folder_ = std::make_unique<ScratchFolder>();
        PrepareProgramFolder(*folder_);
        // The document opener reports success without opening anything.
        exo::SetDocumentOpener([](const QString&) { return true; });
        errors_.clear();
        // The error presenter collects texts in errors_ instead of showing a box. The lambda keeps
        // this, which lives for the whole run.
        exo::SetErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    // The main window is destroyed first, while the scratch folder it was working in still exists.
    void cleanup() {
        main_.reset();
        folder_.reset();
    }

    // Each named picture label must carry a pixmap.
    void captionAndFixedClientSize() {
        showMain();
        for (const char* picture : {"Image1", "Image3", "Image9"})
            QVERIFY2(!Child<QLabel>(main_.get(), picture)->pixmap().isNull(), picture);
        QCOMPARE(main_->windowTitle(), QStringLiteral("Calyxa Esp Professional LUMENTA"));
        QCOMPARE(main_->size(), QSize(636, 453));
        // A single border: the window cannot be resized.
        QCOMPARE(main_->minimumSize(), main_->maximumSize());
    }

    // The expected names follow the order CreateProgramWindows creates the windows in; the fixed
    // indexes used elsewhere rely on it.
    void windowsAreCreatedInTheirOrder() {
        showMain();
        QStringList names;
        for (QWidget* window : windows_.creationOrder)
            names << window->objectName();
        QCOMPARE(names.join(QLatin1Char(' ')),
                 QStringLiteral(
                     "FoOrvex FoNomUte FormRich FgrNaSpa FoMetGra FoPrint FoOrbSpa FoInputSpa "
                     "FormRegSpa FoCancel FoReMai1 FgrTxtSpa FoSpeLin FoStampa FoTerapi "
                     "FoSintom2 FoSintom3 FoModifi FoManut1 FoMainArc FoAggRep FoAggiorna "
                     "FoReMaiH FoSegnat FoUtilit FoPrinci FoPiante FoMali FoSintesi FgrOrvex "
                     "FoIstDef"));
        // The full-screen windows are laid over the screen and hidden.
        QVERIFY(!windows_.creationOrder[3]->isVisible());
    }

    // The subject panel has six lines. A Julian day above 2400000 shows that the chart was
    // computed, as opposed to the 0 another test writes to force a recomputation.
    void activationShowsTheCurrentSubject() {
        showMain();
        const QString panel = Child<QPlainTextEdit>(main_.get(), "MemoDati")->toPlainText();
        QCOMPARE(panel.split(QLatin1Char('\n')).size(), 6);
        QVERIFY(exo::GlobalChart().JulianDay > 2400000);
        // A first start creates the personalisation and the display settings; the button
        // keeps its caption until a name is read.
        QCOMPARE(Child<QPushButton>(main_.get(), "BitBtnNomeCognome")->text(),
                 QStringLiteral("Nombre y Apellidos"));
        QCOMPARE(exo::ReadTextLines(exo::kPersonalFile),
                 (std::vector<std::string>{"Nome", "Cognome"}));
        // The first start's display settings have eight lines, the same count
        // oldBackupFolderIsReplaced writes.
        QCOMPARE(exo::ReadTextLines("FileSet\\MMVarLas.stt").size(), std::size_t(8));
    }

    // The orb and node combos start locked, and BBlk unlocks them and changes its icon. The main
    // window then loses focus to a modal dialog; on regaining it, it rereads the personalisation,
    // recomputes the chart and locks the combos again.
    void activationAfterAModalDialogRecomputesAndLocks() {
        showMain();
        auto* lock = Child<QToolButton>(main_.get(), "BBlk");
        auto* orb = Child<QComboBox>(main_.get(), "ComboOrb");
        auto* node = Child<QComboBox>(main_.get(), "ComboNodo");
        QVERIFY(!orb->isEnabled() && !node->isEnabled());
        // Icons are compared through images rendered at 22 pixels.
        const QImage shut = lock->icon().pixmap(22).toImage();
        QVERIFY(!shut.isNull());
        lock->click();
        QVERIFY(orb->isEnabled() && node->isEnabled());
        QVERIFY(lock->icon().pixmap(22).toImage() != shut);

        // A new name and a zero Julian day are written beforehand, so the checks below can only
        // pass if activation read and recomputed them.
        exo::WriteTextLines(exo::kPersonalFile, {"Ana", "Ruiz"});
        exo::GlobalChart().JulianDay = 0;
        bool closed = false;
        CloseNextModal(&closed);
        Child<QPushButton>(main_.get(), "BBistruz")->click();
        QVERIFY(closed);
        // Polled, because the activation that recomputes can come after the click has returned.
        QTRY_VERIFY(exo::GlobalChart().JulianDay > 2400000);
        QCOMPARE(Child<QPushButton>(main_.get(), "BitBtnNomeCognome")->text(),
                 QStringLiteral("Ana Ruiz"));
        QVERIFY(!orb->isEnabled() && !node->isEnabled());
    }

    // The caption rules: both parts joined by one space, the first name alone when there is no
    // surname, and the default caption when both are empty or hold the first start's words.
    void personalisationCaption_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("caption");
        QTest::newRow("both") << "José"
                              << "Núñez"
                              << "José Núñez";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Nombre y Apellidos";
        QTest::newRow("no surname") << "Ana"
                                    << ""
                                    << "Ana";
        // The words a first start writes are no name.
        QTest::newRow("first start's words") << "Nome"
                                             << "Cognome"
                                             << "Nombre y Apellidos";
    }
    // The dialog's fields are filled and confirmed from inside its modal run. The personalisation
    // file must then hold exactly the two typed texts in CP1252, empty ones included.
    void personalisationCaption() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, caption);
        showMain();
        // Index 1 of creationOrder is FoNomUte, the name dialog.
        auto* dialog = qobject_cast<QDialog*>(windows_.creationOrder[1]);
        WhenModal([&](QWidget*) {
            Child<QLineEdit>(dialog, "EditNome")->setText(first);
            Child<QLineEdit>(dialog, "EditCognome")->setText(last);
            Child<QPushButton>(dialog, "BitBtnOk")->click();
        });
        Child<QPushButton>(main_.get(), "BitBtnNomeCognome")->click();
        QCOMPARE(Child<QPushButton>(main_.get(), "BitBtnNomeCognome")->text(), caption);
        QCOMPARE(exo::ReadTextLines(exo::kPersonalFile),
                 (std::vector<std::string>{exo::Cp1252FromQString(first),
                                           exo::Cp1252FromQString(last)}));
    }

    // BASE.ST1 holds one 44-byte record. Byte 0 is the key text's length and the text follows from
    // byte 1; any byte not covered stays zero.
    void missingBaseArchiveIsCreatedWithItsPlaceholders() {
        showMain();
        std::string key(44, '\0');
        const std::string keyText = "0 Registro vuoto......................00000";
        key[0] = static_cast<char>(keyText.size());
        key.replace(1, keyText.size(), keyText);
        QCOMPARE(folder_->read("BASE.ST1"), key);

        // BASE.ST2 is a 385-byte record of length-prefixed fields. Each listed offset holds a
        // length of 1 and one space, and the others stay zero. The last field starts at 379 with
        // length 5 and five spaces, ending at byte 384 (379 + 1 + 5 = 385).
        std::string subject(385, '\0');
        for (int offset : {0, 21, 61, 64, 85, 158, 219, 344, 366}) {
            subject[offset] = 1;
            subject[offset + 1] = ' ';
        }
        subject[379] = 5;
        subject.replace(380, 5, "     ");
        QCOMPARE(folder_->read("BASE.ST2"), subject);

        // BASE.ST3 is 284 bytes, four fields 71 bytes apart (4 × 71 = 284), each starting with a
        // length of 1 and one space.
        std::string notes(284, '\0');
        for (int offset : {0, 71, 142, 213}) {
            notes[offset] = 1;
            notes[offset + 1] = ' ';
        }
        QCOMPARE(folder_->read("BASE.ST3"), notes);
    }

    void oldBackupFolderIsReplaced_data() {
        QTest::addColumn<QString>("line6");
        QTest::addColumn<QString>("after");
        QTest::newRow("as last folder") << "/media/usb/Ex6Backup"
                                        << "Da definire";
        QTest::newRow("alone") << "Ex6Backup"
                               << "Da definire";
        QTest::newRow("other folder") << "/media/usb/ExorvexBck"
                                      << "/media/usb/ExorvexBck";
    }
    void oldBackupFolderIsReplaced() {
        QFETCH(QString, line6);
        QFETCH(QString, after);
        // Written before showMain, so the first activation reads these eight lines.
        exo::WriteTextLines("FileSet\\MMVarLas.stt",
                            {"1", "0", "0", "1", " 1.00000000000000E+0000", line6.toStdString(),
                             " 1.00000000000000E+0000", " 1.00000000000000E+0000"});
        showMain();
        QCOMPARE(QString::fromStdString(Line("FileSet\\MMVarLas.stt", 6)), after);
        QCOMPARE(exo::ReadTextLines("FileSet\\MMVarLas.stt").size(), std::size_t(8));
    }

    // Only the exact upper-case words VERO and MEDIO are kept. Any other text, lower case
    // included, falls back to MEDIO.
    void nodeKindTypedIsCheckedWhenIdle_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("true node") << "VERO"
                                   << "VERO";
        QTest::newRow("mean node") << "MEDIO"
                                   << "MEDIO";
        QTest::newRow("neither") << "VER"
                                 << "MEDIO";
        QTest::newRow("lower case") << "vero"
                                    << "MEDIO";
    }
    void nodeKindTypedIsCheckedWhenIdle() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        showMain();
        Child<QToolButton>(main_.get(), "BBlk")->click();
        auto* node = Child<QComboBox>(main_.get(), "ComboNodo");
        // keyClicks types one character at a time, so partial texts such as "V" pass through the
        // combo. The polled checks let the idle check run once typing stops.
        node->lineEdit()->clear();
        QTest::keyClicks(node->lineEdit(), typed);
        QTRY_COMPARE(node->currentText(), kept);
        QTRY_COMPARE(QString::fromStdString(Line(exo::kOrbSettingsFile, 18)), kept);
        QCOMPARE(QString::fromStdString(exo::GlobalChart().NodeKind.str()), kept);
    }

    // The double click reads the global chart's node kind, which the test sets directly, and not
    // the combo text. MEDIO goes to VERO, VERO to MEDIO, and an unknown word such as XX to VERO.
    void doubleClickCyclesTheNodeKind() {
        showMain();
        Child<QToolButton>(main_.get(), "BBlk")->click();
        auto* node = Child<QComboBox>(main_.get(), "ComboNodo");
        const struct {
            const char* before;
            const char* after;
        } cases[] = {{"MEDIO", "VERO"}, {"VERO", "MEDIO"}, {"XX", "VERO"}};
        for (const auto& c : cases) {
            exo::GlobalChart().NodeKind = c.before;
            QTest::mouseDClick(node->lineEdit(), Qt::LeftButton);
            QCOMPARE(node->currentText(), QString::fromLatin1(c.after));
            QTRY_COMPARE(Line(exo::kOrbSettingsFile, 18), std::string(c.after));
        }
    }

    void choosingAnOrbSetRewritesBothFiles() {
        showMain();
        Child<QToolButton>(main_.get(), "BBlk")->click();
        auto* orb = Child<QComboBox>(main_.get(), "ComboOrb");
        orb->setCurrentIndex(1); // "B (personali)"
        QTRY_COMPARE(Line(exo::kOrbSettingsFile, 19), std::string("B"));
        QCOMPARE(Line(exo::kOrbSetFile, 49), std::string("B"));
        const std::vector<std::string> set = exo::ReadTextLines(exo::kOrbSetFile);
        const std::vector<std::string> active = exo::ReadTextLines(exo::kOrbSettingsFile);
        for (int line = 0; line < 16; ++line)
            QCOMPARE(active[line], set[16 + line]);
        QCOMPARE(exo::GlobalOrbSettings().ActiveOrbs[exo::Cong], 10.0L);
        QCOMPARE(exo::GlobalOrbSettings().ActiveOrbs[exo::Oppo], 8.0L);
        QCOMPARE(orb->currentText(), QStringLiteral("B (personali)"));

        // A text that names no set selects set A.
        orb->lineEdit()->selectAll();
        // The typed "D" replaces the selected text, names no set, and so brings back set A.
        QTest::keyClicks(orb->lineEdit(), QStringLiteral("D"));
        QTRY_COMPARE(Line(exo::kOrbSettingsFile, 19), std::string("A"));
        QCOMPARE(orb->currentText(), QStringLiteral("A (normali)"));
    }

    // With MMVarOrb.dum removed, choosing another set shows a message naming the file and leaves
    // OrbiDomi.stt byte for byte as before.
    void missingOrbSetFileAbandonsTheChange() {
        showMain();
        // Read before the change for the final comparison.
        const std::string before = folder_->read("FileSet/OrbiDomi.stt");
        fs::remove(folder_->path() / "FileDum" / "MMVarOrb.dum");
        Child<QToolButton>(main_.get(), "BBlk")->click();
        auto text = std::make_shared<QString>();
        // The handler reaches the string through a shared pointer, so it does not refer to the
        // test's stack frame.
        WhenModal([text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            *text = box->text();
            box->accept();
        });
        Child<QComboBox>(main_.get(), "ComboOrb")->setCurrentIndex(2);
        QTRY_COMPARE(*text, QStringLiteral("Manca File \"MMVarOrb.dum\""));
        QCOMPARE(folder_->read("FileSet/OrbiDomi.stt"), before);
    }

    // The access box stays hidden until SBpass is pressed and shows asterisks instead of the keys.
    // A key that does not fit blocks the word until a double click clears the keys. The
    // administrator word is accepted in its lower-case form.
    void accessBoxWords() {
        showMain();
        auto* box = Child<exo::AccessBox>(main_.get(), "EdPass");
        auto* pass = Child<QToolButton>(main_.get(), "SBpass");
        auto* utility = Child(main_.get(), "BButility");
        auto* mirelo = Child(main_.get(), "Bmirel1");
        QWidget* mainArc = windows_.FoMainArc;
        QVERIFY(!box->isVisible());
        pass->click();
        QVERIFY(box->isVisible());

        // A wrong key in between blocks the word until the box is cleared.
        QTest::keyClicks(box, QStringLiteral("X") + exo::TFoOrvex::kAdministratorWord.toLower());
        // The keys are shown as asterisks, never as text.
        QCOMPARE(box->text(), QString(10, QLatin1Char('*')));
        QVERIFY(!main_->adminMode());
        // The double click empties the keys the box has gathered, so the next word starts clean.
        QTest::mouseDClick(box, Qt::LeftButton);
        QCOMPARE(box->keys(), QString());
        pass->click();
        QTest::keyClicks(box, exo::TFoOrvex::kAdministratorWord.toLower());
        // On the word the box hides and reads OK. Administrator mode shows BButility on the main
        // window, BBsalva on FoMainArc and EdTrova on FoAggRep.
        QVERIFY(main_->adminMode());
        QVERIFY(!box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("OK"));
        // isVisibleTo asks whether a control would show together with its parent, which works for
        // windows that are not on screen.
        QVERIFY(utility->isVisibleTo(utility->parentWidget()));
        QVERIFY(Child(mainArc, "BBsalva")->isVisibleTo(mainArc));
        QVERIFY(Child(windows_.FoAggRep, "EdTrova")->isVisibleTo(windows_.FoAggRep));

        // A single click hides and clears the box and some of the editing controls.
        pass->click();
        // A single click hides and clears the box and hides BBsalva, while BBtrova stays and
        // administrator mode persists.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->text(), QString());
        QVERIFY(!Child(mainArc, "BBsalva")->isVisibleTo(mainArc));
        QVERIFY(Child(mainArc, "BBtrova")->isVisibleTo(mainArc));
        QVERIFY(main_->adminMode());

        QVERIFY(!mirelo->isVisibleTo(mirelo->parentWidget()));
        pass->click();
        // The expert word, typed into the box the single click cleared, turns on expert mode and
        // shows Bmirel1.
        QTest::keyClicks(box, exo::TFoOrvex::kExpertWord);
        QVERIFY(main_->expertMode());
        QVERIFY(mirelo->isVisibleTo(mirelo->parentWidget()));
        QVERIFY(!box->isVisible());
    }

    // The plant classification is for experts: "Mirelo-1", "Mirelo-2" and "Manutenzione"
    // stay hidden, also in administrator mode, until the expert word is typed; then each
    // opens its window.
    void expertModeShowsTheClassificationWindows() {
        // Each button is checked hidden before any word and again after the administrator word.
        showMain();
        auto* box = Child<exo::AccessBox>(main_.get(), "EdPass");
        const struct {
            const char* button;
            const char* window;
        } openers[] = {{"Bmirel1", "FoSintom3"}, {"Bmirel2", "FoSintom2"}, {"Button1", "FoManut1"}};
        const auto shown = [&](const char* name) {
            QWidget* button = Child(main_.get(), name);
            return button->isVisibleTo(button->parentWidget());
        };
        for (const auto& o : openers)
            QVERIFY2(!shown(o.button), o.button);
        Child<QToolButton>(main_.get(), "SBpass")->click();
        QTest::keyClicks(box, exo::TFoOrvex::kAdministratorWord);
        QVERIFY(main_->adminMode());
        for (const auto& o : openers)
            QVERIFY2(!shown(o.button), o.button);

        // The double click clears the keys left by the administrator word before the expert word
        // is typed.
        QTest::mouseDClick(box, Qt::LeftButton);
        Child<QToolButton>(main_.get(), "SBpass")->click();
        QTest::keyClicks(box, exo::TFoOrvex::kExpertWord);
        QVERIFY(main_->expertMode());
        // Once visible, each button must open its own window, which modalOpenedBy then rejects.
        for (const auto& o : openers) {
            QVERIFY2(shown(o.button), o.button);
            QCOMPARE(modalOpenedBy(o.button), QString::fromLatin1(o.window));
        }
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    // The editors and the compound searches open for every user; "Utility Ricerca" shows
    // once the administrator word is typed.
    void knowledgeBaseEditorsAndCompoundSearchesOpen() {
        // The scratch folder is furnished from the built program before the windows are created.
        exo::test::FurnishFromBuiltProgram(folder_->path());
        showMain();
        const struct {
            const char* button;
            const char* window;
        } openers[] = {{"BitBtn4", "FoMainArc"},
                       {"BBaggRep", "FoAggRep"},
                       {"BBriceCompo", "FoRicCom"},
                       {"BitBtn10", "FoTerCom"},
                       {"BButility", "FoUtilit"}};
        auto* utility = Child(main_.get(), "BButility");
        // The administrator word is typed only when the loop reaches BButility, the last entry.
        // The first four buttons are therefore checked as an ordinary user.
        for (const auto& o : openers) {
            QWidget* button = Child(main_.get(), o.button);
            if (button == utility) {
                QVERIFY(!utility->isVisibleTo(utility->parentWidget()));
                Child<QToolButton>(main_.get(), "SBpass")->click();
                QTest::keyClicks(Child<exo::AccessBox>(main_.get(), "EdPass"),
                                 exo::TFoOrvex::kAdministratorWord);
            }
            QVERIFY2(button->isVisibleTo(button->parentWidget()), o.button);
            QCOMPARE(modalOpenedBy(o.button), QString::fromLatin1(o.window));
        }
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    // Clicks go to the viewports because a plain text edit receives its mouse events there. A
    // click on the data shows the notes, and a click on the notes hides them.
    void notesMemoIsShownAndHiddenByClicks() {
        showMain();
        auto* data = Child<QPlainTextEdit>(main_.get(), "MemoDati");
        auto* notes = Child<QPlainTextEdit>(main_.get(), "MemoAnnotaz");
        QVERIFY(!notes->isVisible());
        QTest::mouseClick(data->viewport(), Qt::LeftButton);
        QVERIFY(notes->isVisible());
        QTest::mouseClick(notes->viewport(), Qt::LeftButton);
        QVERIFY(!notes->isVisible());
    }

    // Every listed control must be enabled right after start.
    void everyFunctionIsEnabled() {
        showMain();
        for (const char* name :
             {"BitBtnVarOrbAsp", "BitBtnNomeCognome", "BBistruz", "BBdispensa",  "BitBtnInputA",
              "BitBtnDati",      "BitBtnCancel",      "BitBtn1",  "BBSalva",     "BBRiforma",
              "BBOriz",          "BBoriz2",           "BBVert",   "BBvert2",     "BBCerchio",
              "BitBtn22",        "SBtipoStamp",       "BBProped", "BBSintomi",   "BitBtn2",
              "BitBtn3",         "BitBtn5",           "BitBtn6",  "BitBtn7",     "BitBtn9",
              "EdAggiorna",      "BitBtn4",           "BBaggRep", "BBriceCompo", "BitBtn10"})
            QVERIFY2(Child(main_.get(), name)->isEnabled(), name);
    }

    // Each sheet button recomputes the chart and shows the natal chart window with its
    // layout, orientation and the natal wheel; the latitudes are kept for the window.
    void sheetButtonsOpenTheNatalChartWindow() {
        // Each case has its own layout number and orientation: BBOriz 16 L, BBoriz2 17 L, BBVert 5
        // P, BBvert2 18 P.
        exo::test::FurnishFromBuiltProgram(folder_->path());
        showMain();
        const struct {
            const char* button;
            std::int32_t layout;
            const char* orientation;
        } cases[] = {
            {"BBOriz", 16, "L"}, {"BBoriz2", 17, "L"}, {"BBVert", 5, "P"}, {"BBvert2", 18, "P"}};
        for (const auto& c : cases) {
            // CentreX is set to 1 and the saved latitudes cleared before each click. The checks
            // then pass only if the click itself restored the natal wheel geometry and saved the
            // latitudes.
            exo::GlobalNatalSheet().Geometry.CentreX = 1;
            exo::GlobalChart().SavedLatitude = {};
            Child<QPushButton>(main_.get(), c.button)->click();
            QWidget* chartWindow = window("FgrNaSpa");
            QVERIFY2(chartWindow->isVisible(), c.button);
            QCOMPARE(exo::GlobalNatalSheet().SummaryLayout, c.layout);
            QCOMPARE(exo::GlobalNatalSheet().SummaryOrientation, std::string(c.orientation));
            QCOMPARE(exo::GlobalNatalSheet().Geometry.CentreX, exo::kNatalWheelGeometry.CentreX);
            QVERIFY(exo::GlobalChart().SavedLatitude == exo::GlobalChart().ChartLatitude);
            QVERIFY(exo::GlobalChart().ChartLatitude[2] != 0); // the Moon's latitude
            // Closed, so the next case's visibility check reflects its own click.
            chartWindow->close();
        }
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    // "Chiudi" closes the metafile viewer only: the chart window it was opened from stays
    // shown and takes the keys again, not the main window behind it.
    void closingTheMetafileViewerLeavesTheChartWindow() {
        // The chart window is opened and exported first; the viewer is then opened from it with
        // BBEMFin.
        exo::test::FurnishFromBuiltProgram(folder_->path());
        showMain();
        Child<QPushButton>(main_.get(), "BBVert")->click();
        QWidget* chartWindow = window("FgrNaSpa");
        QVERIFY(QTest::qWaitForWindowExposed(chartWindow));
        // The metafile name the export writes, typed into the chart window's combo.
        Child<QComboBox>(chartWindow, "ComboEMF")->setEditText(QStringLiteral("GRAF03.EMF"));
        {
            // The answerer is scoped to the export click alone and is gone before the viewer
            // opens.
            exo::test::MessageAnswerer savedWhere;
            Child<QPushButton>(chartWindow, "BBEMFout")->click();
        }
        bool shown = false;
        bool overTheChart = false;
        // The handler records the viewer's name and whether its window stands over the chart
        // window, then closes it with BBClose.
        WhenModal([&](QWidget* modal) {
            shown = modal->objectName() == QLatin1String("FoMetGra");
            // The window system gives the keys back to the window a dialog stands over.
            overTheChart = modal->windowHandle()->transientParent() == chartWindow->windowHandle();
            QTest::mouseClick(Child<QPushButton>(modal, "BBClose"), Qt::LeftButton);
        });
        Child<QPushButton>(chartWindow, "BBEMFin")->click();
        QVERIFY(shown);
        QVERIFY(overTheChart);
        QVERIFY(chartWindow->isVisible());
        chartWindow->close();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    // The calibration window opens on layout 0; the printer labels open the printer dialog.
    void accessoryButtonsOpenTheirWindows() {
        // BBCerchio sets summary layout 0 and shows FgrTxtSpa.
        exo::test::FurnishFromBuiltProgram(folder_->path());
        showMain();
        Child<QPushButton>(main_.get(), "BBCerchio")->click();
        QCOMPARE(exo::GlobalNatalSheet().SummaryLayout, 0);
        QWidget* calibration = window("FgrTxtSpa");
        QVERIFY(calibration->isVisible());
        calibration->close();
        // BitBtn22 opens FoSpeLin, and the other three controls open FoStampa.
        for (const char* opener : {"BitBtn22", "SBtipoStamp", "Label34", "Label35"}) {
            QString shown;
            WhenModal([&](QWidget* modal) {
                shown = modal->objectName();
                qobject_cast<QDialog*>(modal)->reject();
            });
            QWidget* control = Child(main_.get(), opener);
            // Labels have no click slot and get a mouse click. The buttons' click slot is called
            // by name through the meta-object, without a cast.
            if (qobject_cast<QLabel*>(control))
                QTest::mouseClick(control, Qt::LeftButton);
            else
                QMetaObject::invokeMethod(control, "click");
            // Polled, as the dialog can open after the click has been delivered.
            QTRY_VERIFY2(!shown.isEmpty(), opener);
            QCOMPARE(shown, QString::fromLatin1(
                                std::string_view(opener) == "BitBtn22" ? "FoSpeLin" : "FoStampa"));
        }
    }

    // A first start writes each country's adoption date as the reform option. The reform
    // dialog is made for its use and shows the option in force; what is chosen there is
    // written, and the main window's copy of the settings follows, so that the next settings
    // dialog does not write the old option back.
    void reformButtonOpensTheReformDialog() {
        showMain();
        QCOMPARE(Line("FileSet\\MMVarLas.stt", 4), std::string("0"));
        QString shown;
        bool adoptionShown = false;
        WhenModal([&](QWidget* modal) {
            shown = modal->objectName();
            adoptionShown = Child<QAbstractButton>(modal, "RB1")->isChecked();
            Child<QAbstractButton>(modal, "RB2")->click();
            Child<QPushButton>(modal, "BitBtnOk")->click();
        });
        Child<QPushButton>(main_.get(), "BBRiforma")->click();
        QCOMPARE(shown, QStringLiteral("FoRiforma"));
        QVERIFY(adoptionShown);
        QCOMPARE(Line("FileSet\\MMVarLas.stt", 4), std::string("1"));
        QTRY_COMPARE(int(exo::GlobalDisplaySettings().CalendarReformOption), 1);
        // No FoRiforma dialog remains as a child of the main window once it is closed.
        QCOMPARE(main_->findChildren<QDialog*>(QStringLiteral("FoRiforma")).size(), 0);
    }

    // A new subject entered through "Int. Datos Nacimiento" and stored into BASE becomes the
    // current subject the main window shows.
    void newSubjectIsStoredAndShown() {
        // The locality and calendar folders are linked in before showMain so the input dialog can
        // list localities.
        const fs::path built(EXORVEX_PROGRAM_DIR);
        for (const char* folder : {"Localita", "Calendar"})
            fs::create_directory_symlink(built / folder, folder_->path() / folder);
        showMain();
        bool stored = false;
        // Fills the input form: typing MIL narrows the locality list to entries such as MILANO
        // *MI* ITALIA, and a click then a double click on it selects and takes it.
        WhenModal([&](QWidget* input) {
            Child<QLineEdit>(input, "EditSogg")->setText(QStringLiteral("ROSSI MARIO"));
            Child<QLineEdit>(input, "EditGiorno")->setText(QStringLiteral("01"));
            Child<QLineEdit>(input, "EditMese")->setText(QStringLiteral("01"));
            Child<QLineEdit>(input, "EditAnno")->setText(QStringLiteral("1960"));
            Child<QLineEdit>(input, "EditOra")->setText(QStringLiteral("10"));
            Child<QLineEdit>(input, "EditMinuti")->setText(QStringLiteral("30"));
            auto* locality = Child<QLineEdit>(input, "EditLocal");
            QTest::mouseClick(locality, Qt::LeftButton);
            QTest::keyClicks(locality, QStringLiteral("MIL"));
            auto* list = Child<QListWidget>(input, "ListBox1");
            const auto lines =
                list->findItems(QStringLiteral("MILANO *MI* ITALIA"), Qt::MatchExactly);
            // A missing locality rejects the dialog, so the test fails at the checks below instead
            // of waiting on an open modal.
            if (lines.isEmpty()) {
                qobject_cast<QDialog*>(input)->reject();
                return;
            }
            const QPoint at = list->visualItemRect(lines.first()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            auto* correction = Child<QLineEdit>(input, "EditFuso");
            // The taken locality fills the correction field with -1. If it never does, the dialog
            // is rejected for the same reason as above.
            if (!QTest::qWaitFor([&] { return correction->text() == QLatin1String("-1"); })) {
                qobject_cast<QDialog*>(input)->reject();
                return;
            }
            // Registered before BBprosegui, so it meets the store dialog that BBprosegui opens,
            // and confirms it with BitBtnRegistra.
            WhenModal([&](QWidget* store) {
                Child<QPushButton>(store, "BitBtnRegistra")->click();
                stored = true;
            });
            Child<QPushButton>(input, "BBprosegui")->click();
        });
        Child<QPushButton>(main_.get(), "BitBtnInputA")->click();
        // No error was reported and the store dialog was confirmed.
        QCOMPARE(errors_, QStringList());
        QVERIFY(stored);
        const auto* data = Child<QPlainTextEdit>(main_.get(), "MemoDati");
        // The name fills its 38 characters, as the archive key holds it.
        QTRY_VERIFY2(data->toPlainText().startsWith(QStringLiteral("ROSSI MARIO ")),
                     qPrintable(data->toPlainText()));
        const QStringList lines = data->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 6);
        QVERIFY2(lines[1].contains(QStringLiteral("01/01/1960 10:30")), qPrintable(lines[1]));
        QCOMPARE(lines[2], QStringLiteral("Località: MILANO (MI)"));
        QVERIFY2(lines[4].contains(QStringLiteral("45N28-009E11")), qPrintable(lines[4]));
        // TMPR.ST1 starts with a length byte too, so the name is read from byte 1.
        QCOMPARE(folder_->read("TMPR.ST1").substr(1, 11), std::string("ROSSI MARIO"));
        // Two 44-byte records: the placeholder and the new subject.
        QCOMPARE(folder_->read("BASE.ST1").size(), std::size_t(2 * 44));
    }

    // The stored subject's text, created from the modify form, is written in the report
    // editor and saved there; deleting the subject removes it again.
    void subjectTextIsWrittenInTheEditor() {
        // Runs the whole previous test as its setup, its showMain included, so this test does not
        // call showMain again.
        newSubjectIsStoredAndShown();
        bool saved = false;
        // The modify form's list is polled until filled. Its first entry is chosen, BBtesto opens
        // the editor, the text is appended and saved with FileSaveCmd, and the form is then
        // rejected.
        WhenModal([&](QWidget* modify) {
            auto* list = Child<QListWidget>(modify, "ListaNomi");
            QTRY_VERIFY(list->count() > 0);
            const QPoint at = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            WhenModal([&](QWidget* editor) {
                auto* text = Child<QTextEdit>(editor, "Editor");
                text->moveCursor(QTextCursor::End);
                QTest::keyClicks(text, QStringLiteral(" nacido en Milano"));
                editor->findChild<QAction*>(QStringLiteral("FileSaveCmd"))->trigger();
                saved = true;
                editor->close();
            });
            Child<QPushButton>(modify, "BBtesto")->click();
            qobject_cast<QDialog*>(modify)->reject();
        });
        Child<QPushButton>(main_.get(), "BitBtn1")->click();
        QVERIFY(saved);
        QCOMPARE(errors_, QStringList());
        // The subject was stored as record 00001, so its text file is BASEtxt/00001.txt.
        QVERIFY(folder_->read("BASEtxt/00001.txt").find("naci") != std::string::npos);
    }

    // Without a PDF viewer, or without the file, the button says so instead of doing nothing.
    void aDocumentThatCannotBeOpenedIsReported() {
        // An opener that always fails. Without the file the message reports it missing; with the
        // file, it points to the PDF viewer. Both messages name Dispensa.pdf.
        exo::SetDocumentOpener([](const QString&) { return false; });
        showMain();
        const struct {
            bool written;
            const char* says;
        } cases[] = {{false, "No se encuentra el documento"}, {true, "visor de PDF"}};
        for (const auto& c : cases) {
            // The file is written in the second case only, and it stays for later cases, so the
            // case order matters.
            if (c.written)
                folder_->write("Dispensa.pdf", "%PDF-1.4\n");
            // A new answerer for each click, so exactly one message is counted per case.
            exo::test::MessageAnswerer answerer;
            Child<QPushButton>(main_.get(), "BBdispensa")->click();
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.front().contains(QLatin1String(c.says)),
                     qPrintable(answerer.texts.front()));
            QVERIFY(answerer.texts.front().contains(QLatin1String("Dispensa.pdf")));
        }
    }

    // The opener records each name it is given, so the order of calls can be compared.
    void documentsAreOpenedByName() {
        QStringList opened;
        exo::SetDocumentOpener([&opened](const QString& name) {
            opened << name;
            return true;
        });
        for (const char* document : {"Dispensa.pdf", "Istruzioni_J.pdf", "Istruzioni.pdf"})
            folder_->write(document, "%PDF-1.4\n");
        showMain();
        Child<QPushButton>(main_.get(), "BBdispensa")->click();
        // The instructions: the short ones unless the extended ones are chosen.
        for (const char* choice : {"", "RB2"}) {
            WhenModal([&](QWidget* dialog) {
                // The empty choice leaves the dialog's default; RB2 picks the extended
                // instructions, Istruzioni.pdf.
                if (*choice)
                    Child<QAbstractButton>(dialog, choice)->click();
                Child<QPushButton>(dialog, "BitBtn1")->click();
            });
            Child<QPushButton>(main_.get(), "BBistruz")->click();
        }
        QCOMPARE(opened,
                 (QStringList{QStringLiteral("Dispensa.pdf"), QStringLiteral("Istruzioni_J.pdf"),
                              QStringLiteral("Istruzioni.pdf")}));

        // The subject's text, named for the editor in FileDum\DatModif.dum.
        opened.clear();
        // StrText.dum names archive BASE and record 00007, whose text file is written next.
        exo::WriteTextLines("FileDum\\StrText.dum", {"BASE", "00007"});
        folder_->write("BASEtxt/00007.txt", "ROSSI\r\n");
        // Waiting for activation first makes the hide and show below produce a fresh activation,
        // which reads StrText.dum and shows BBApriTesto.
        QVERIFY(QTest::qWaitForWindowActive(main_.get()));
        auto* text = Child<QPushButton>(main_.get(), "BBApriTesto");
        main_->hide();
        main_->show();
        QTRY_VERIFY(text->isVisible());
        // The click writes the text file's path into DatModif.dum and opens the program's editor
        // instead of the document opener.
        text->click();
        QCOMPARE(exo::ReadTextLines("FileDum\\DatModif.dum"),
                 (std::vector<std::string>{"BASEtxt/00007.txt"}));
        // The text opens in the program's own editor.
        QVERIFY(opened.isEmpty());
        // Index 22 of creationOrder is FoReMaiH.
        QWidget* editor = windows_.creationOrder[22];
        QCOMPARE(editor->objectName(), QStringLiteral("FoReMaiH"));
        QTRY_VERIFY(editor->isVisible());
        QVERIFY(
            Child<QTextEdit>(editor, "Editor")->toPlainText().startsWith(QStringLiteral("ROSSI")));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs each slot. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
