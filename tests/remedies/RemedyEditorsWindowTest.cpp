// Window tests of the two knowledge-base editors, "BASE DE DATOS PRINCIPAL" and "REPERTORIO  DE
// LAS TERAPIAS", driven headless with Qt Test on small knowledge bases each test writes:
// loading, the length warning, saving, deleting, a save or delete after another process
// changed the file, characters the files cannot hold, "trova", list-edit mode, the remedy
// information beside a therapy, the panel on leaving and the rebuild it offers.
#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "WindowActions.h"
#include "WindowTestHelpers.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"
#include "remedies/RemedyIndex.h"
#include "remedies/windows/UnAggRep.h"
#include "remedies/windows/UnMainArc.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace exo;

namespace {

using test::BoxText;
using test::Child;
using test::ClickListEntry;
using test::ClickListRow;
using test::MessageAnswerer;
using test::Press;
using test::Remedy;
using test::Therapy;

// The controls the main window's access box shows in the administrator mode.
constexpr const char* kAdministratorControls[] = {"MemoInfo",   "BBRico",  "BBinfo",
                                                  "BBelimina",  "BBsalva", "BBnuovo",
                                                  "BBmodifEle", "BBtrova", "EdTrova"};

// An editor opened as the main window opens it, in the administrator mode or not.
template <typename Editor> std::unique_ptr<Editor> OpenEditor(bool administrator = true) {
    auto window = std::make_unique<Editor>();
    window->setAdministrator(administrator);
    if (administrator) {
        for (const char* name : kAdministratorControls)
            Child(window.get(), name)->show();
    }
    window->show();
    return window;
}

QStringList Items(QWidget* window) {
    auto* list = Child<QListWidget>(window, "ListBox1");
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

QString CurrentEntry(QWidget* window) {
    QListWidgetItem* item = Child<QListWidget>(window, "ListBox1")->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// A double click on a list row, as the mouse gives it: press and release, then the double
// click and its release.
void DoubleClickRow(QWidget* window, int row) {
    auto* list = Child<QListWidget>(window, "ListBox1");
    QListWidgetItem* item = list->item(row);
    QVERIFY(item);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

QString MemoText(QWidget* window, const char* name) {
    return Child<QPlainTextEdit>(window, name)->toPlainText();
}

bool Enabled(QWidget* window, const char* name) {
    return Child(window, name)->isEnabled();
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const RemedyRecord& record : ReadAllRecords<RemedyRecord>(kRemedyDatabase))
        names.push_back(record.Name.str());
    return names;
}

// Every file below the program folder with its bytes.
std::map<std::string, std::string> Files(const test::ScratchFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (entry.is_regular_file()) {
            const std::string name = std::filesystem::relative(entry.path(), folder.path());
            files[name] = folder.read(name);
        }
    }
    return files;
}

void WriteDatabase(const std::vector<RemedyRecord>& records) {
    test::MakeKnowledgeFolders();
    WriteAllRecords(kRemedyDatabase, test::Remedies(records));
}

void WriteRepertory(const std::vector<RepertoryRecord>& records) {
    test::MakeKnowledgeFolders();
    WriteAllRecords(kRepertory, test::Therapies(records));
}

// A character typed as the keyboard gives it (Qt Test types ASCII keys only).
void TypeCharacter(QWidget* field, const QString& character) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(field, &release);
}

QString FieldText(QWidget* window, const char* name) {
    QWidget* field = Child(window, name);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

QString SelectedText(QWidget* window, const char* name) {
    QWidget* field = Child(window, name);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->selectedText();
    return static_cast<QPlainTextEdit*>(field)->textCursor().selectedText();
}

bool MarkedRed(QWidget* window, const char* name) {
    return Child(window, name)->palette().color(QPalette::Base) == kFormRed;
}

RemedyRecord Described(const std::string& name, const std::string& indication) {
    RemedyRecord record = Remedy(name, indication, "Sol", "Leo");
    record.setPosology("5 gotas");
    record.setWarnings("No en el embarazo");
    return record;
}

} // namespace

class RemedyEditorsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    QStringList errors_;

  private slots:
    void init() { test::StartInScratchFolder(folder_, errors_); }
    void cleanup() { test::EndInScratchFolder(folder_); }

    // ---- Loading and leaving -------------------------------------------------------------

    void aClickLoadsEveryFieldOfTheRecord() {
        RemedyRecord ruda = Described("Ruda (2)", "Tos\r\nnocturna");
        ruda.SignPlanetSecondary = "Marte";
        ruda.setExtraNotes("Extra");
        WriteDatabase({Described("Malva", "Tos"), ruda});
        const auto window = OpenEditor<TFoMainArc>(false);
        QCOMPARE(window->windowTitle(), QStringLiteral("BASE DE DATOS PRINCIPAL"));
        QCOMPARE(Items(window.get()),
                 (QStringList{"Malva**Tos", QStringLiteral("Ruda (2)**Tos\r\nnocturna")}));
        // Without the administrator mode the editing controls stay hidden.
        for (const char* name : kAdministratorControls)
            QVERIFY2(!Child(window.get(), name)->isVisible(), name);
        QVERIFY(!Child(window.get(), "MemoPare")->isVisible());
        ClickListRow(window.get(), "ListBox1", 1);
        QCOMPARE(window->currentRecord(), 2);
        QCOMPARE(BoxText(window.get(), "EdProd"), QStringLiteral("Ruda (2)"));
        QCOMPARE(MemoText(window.get(), "MemoIndi"), QStringLiteral("Tos\nnocturna"));
        QCOMPARE(MemoText(window.get(), "MemoPoso"), QStringLiteral("5 gotas"));
        QCOMPARE(BoxText(window.get(), "EdSeco"), QStringLiteral("Marte"));
        QCOMPARE(BoxText(window.get(), "EdZodi"), QStringLiteral("Leo"));
        QCOMPARE(MemoText(window.get(), "MemoNoteSupp"), QStringLiteral("Extra"));
        QCOMPARE(BoxText(window.get(), "EdNumRec"), QStringLiteral("2 / 2"));
        QVERIFY(Child(window.get(), "MemoPare")->isVisible());
        QVERIFY(Enabled(window.get(), "BBelimina"));
        QVERIFY(!Enabled(window.get(), "BBsalva"));
        // Ordered by indication, the entries turn round.
        Child<QRadioButton>(window.get(), "RBindi")->click();
        QVERIFY(Items(window.get()).contains(QStringLiteral("Tos**Malva")));
        QVERIFY(Items(window.get()).contains(QStringLiteral("Tos\r\nnocturna**Ruda (2)")));
        // The search box places the list on the typed name.
        Child<QRadioButton>(window.get(), "RBprod")->click();
        QTest::keyClicks(Child(window.get(), "EdCerca"), "rud");
        QCOMPARE(BoxText(window.get(), "EdCerca"), QStringLiteral("RUD"));
        QCOMPARE(CurrentEntry(window.get()), Items(window.get()).at(1));
        // Not the administrator: leaving closes without asking.
        QTest::keyClicks(Child(window.get(), "EdProd"), "x");
        Press(window.get(), "BitBtnRitorna");
        QVERIFY(!window->isVisible());
    }

    // A record saved as it was loaded stays byte for byte: the memos give back non-breaking
    // spaces and CR LF line breaks as the record holds them.
    void savingAnUnchangedRecordKeepsEveryByte() {
        RemedyRecord ruda = Described("Ruda", "Tos\r\nnocturna");
        ruda.setPosology("5\xA0gotas\r\n2 veces");
        ruda.setNotes("Hojas\xA0secas");
        WriteDatabase({ruda});
        const std::string before = folder_->read("OpzioneH/DBmain.rnd");
        const auto window = OpenEditor<TFoMainArc>();
        ClickListRow(window.get(), "ListBox1", 0);
        QTest::keyClicks(Child(window.get(), "MemoPoso"), "x");
        QTest::keyClick(Child(window.get(), "MemoPoso"), Qt::Key_Backspace);
        Press(window.get(), "BBsalva");
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), before);
    }

    void leavingAtOnceClosesWithoutThePanel() {
        WriteDatabase({Described("Ruda", "Tos")});
        const auto window = OpenEditor<TFoMainArc>();
        const MessageAnswerer answers;
        Press(window.get(), "BitBtnRitorna");
        QVERIFY(!window->isVisible());
        QVERIFY(!Child(window.get(), "PanelSalva")->isVisibleTo(window.get()));
        QVERIFY(answers.texts.isEmpty());
    }

    // Only the dosage changed: the panel says so and offers no "Salva come Nuovo"; saving
    // from it writes the dosage into the same record and closes.
    void onlyTheDosageChangedAsksAboutTheDescriptions() {
        WriteDatabase({Described("Malva", "Tos"), Described("Ruda", "Tos")});
        const auto window = OpenEditor<TFoMainArc>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda**Tos"));
        QTest::keyClicks(Child(window.get(), "MemoPoso"), "Dos ");
        QVERIFY(window->descriptionsChanged());
        Press(window.get(), "BitBtnRitorna");
        QVERIFY(window->isVisible());
        QVERIFY(Child(window.get(), "PanelSalva")->isVisible());
        QVERIFY(Enabled(window.get(), "LabDesc"));
        QVERIFY(!Enabled(window.get(), "LabProd"));
        QVERIFY(!Enabled(window.get(), "LabIndi"));
        QVERIFY(Enabled(window.get(), "BBsalva1"));
        QVERIFY(!Enabled(window.get(), "BBnuovo1"));
        QVERIFY(Enabled(window.get(), "BBelimina1"));
        const MessageAnswerer answers({QStringLiteral("No")}); // the rebuild offer
        Press(window.get(), "BBsalva1");
        QVERIFY(!window->isVisible());
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 2).posology(), "Dos 5 gotas");
        QCOMPARE(Names(), (std::vector<std::string>{kHeaderName, "Malva", "Ruda"}));
        QCOMPARE(answers.texts.size(), 1);
    }

    void aChangedNameAndIndicationOfferEveryChoice() {
        WriteRepertory({Therapy("Tos", "Ruda")});
        const auto window = OpenEditor<TFoAggRep>();
        ClickListRow(window.get(), "ListBox1", 0);
        QTest::keyClicks(Child(window.get(), "EdPato"), "x");
        QTest::keyClicks(Child(window.get(), "EdProd"), "y");
        Press(window.get(), "BitBtnRitorna");
        for (const char* name : {"LabProd", "LabIndi", "BBsalva1", "BBnuovo1", "BBelimina1"})
            QVERIFY2(Enabled(window.get(), name), name);
        QVERIFY(!Enabled(window.get(), "LabDesc"));
        QCOMPARE(Child<QLabel>(window.get(), "LabIndi")->text(),
                 QStringLiteral("Cambiamento nell nome della Patologia"));
        // "Ignora" writes nothing and closes.
        const std::string before = folder_->read("OpzioneH/Repertorio.rnd");
        const MessageAnswerer answers;
        Press(window.get(), "BBignora1");
        QVERIFY(!window->isVisible());
        QVERIFY(answers.texts.isEmpty());
        QCOMPARE(folder_->read("OpzioneH/Repertorio.rnd"), before);
    }

    // ---- Length warning -------------------------------------------------------------------

    // Each field counts its own text against its own limit, whatever the others hold; the
    // box stands at the field's warning top.
    void eachFieldWarnsPastItsOwnLimit_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("top");
        QTest::newRow("name") << "EdProd" << 50 << 53;
        QTest::newRow("indication") << "MemoIndi" << 300 << 87;
        QTest::newRow("primary planets") << "EdPlane" << 30 << 254;
        QTest::newRow("secondary planets") << "EdSeco" << 40 << 254;
        QTest::newRow("zodiac") << "EdZodi" << 70 << 285;
    }
    void eachFieldWarnsPastItsOwnLimit() {
        QFETCH(QString, field);
        QFETCH(int, limit);
        QFETCH(int, top);
        WriteDatabase({Described("Ruda", "Tos")});
        const auto window = OpenEditor<TFoMainArc>();
        ClickListRow(window.get(), "ListBox1", 0);
        // Every other field well past its limit.
        for (const char* other : {"EdProd", "EdPlane", "EdSeco", "EdZodi"})
            Child<QLineEdit>(window.get(), other)->setText(QString(90, 'o'));
        Child<QPlainTextEdit>(window.get(), "MemoIndi")->setPlainText(QString(400, 'o'));
        QWidget* box = Child(window.get(), field.toLatin1().constData());
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->clear();
        else
            static_cast<QPlainTextEdit*>(box)->clear();
        auto* warning = Child<QLineEdit>(window.get(), "EdLimite");
        QTest::keyClicks(box, QString(limit, 'a'));
        QVERIFY(!warning->isVisible());
        QCOMPARE(window->beeps(), 0);
        QTest::keyClicks(box, "b");
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->y(), top);
        QCOMPARE(warning->text(), QStringLiteral("Superato Limite Lunghezza"));
        QCOMPARE(window->beeps(), 1);
        QTest::keyClick(box, Qt::Key_Backspace);
        QVERIFY(!warning->isVisible());
    }

    void aFiftyFirstCharacterIsCutOnSaving() {
        WriteDatabase({Described("Ruda", "Tos")});
        const auto window = OpenEditor<TFoMainArc>();
        ClickListRow(window.get(), "ListBox1", 0);
        auto* name = Child<QLineEdit>(window.get(), "EdProd");
        name->clear();
        const QString typed = QString(50, 'r') + "X";
        QTest::keyClicks(name, typed);
        QCOMPARE(name->text(), typed);
        QCOMPARE(Child(window.get(), "EdLimite")->y(), 53);
        QVERIFY(Child(window.get(), "EdLimite")->isVisible());
        QCOMPARE(window->beeps(), 1);
        Press(window.get(), "BBsalva");
        QVERIFY(errors_.isEmpty());
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 1).Name.str(), std::string(50, 'r'));
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 1).posology(), "5 gotas");
        // The list shows the saved entry, as the record keeps it.
        QCOMPARE(CurrentEntry(window.get()), QString(50, 'r') + QStringLiteral("**Tos"));
    }

    // The repertory notes warn past 750 characters (and the search box past 50).
    void theRepertoryNotesAndSearchBoxWarn() {
        WriteRepertory({Therapy("Tos", "Ruda")});
        const auto window = OpenEditor<TFoAggRep>();
        auto* notes = Child<QPlainTextEdit>(window.get(), "MemoNote");
        auto* warning = Child(window.get(), "EdLimite");
        // Any key typed into the notes counts as a change of the descriptions.
        QTest::keyClicks(notes, "n");
        QVERIFY(window->descriptionsChanged());
        notes->setPlainText(QString(750, 'n'));
        QVERIFY(!warning->isVisible());
        notes->setPlainText(QString(751, 'n'));
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->y(), 253);
        notes->clear();
        QVERIFY(!warning->isVisible());
        QTest::keyClicks(Child(window.get(), "EditCerca"), QString(51, 't'));
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->y(), 0);
    }

    // ---- Saving and deleting --------------------------------------------------------------

    void savingNeedsALoadedRecord() {
        WriteDatabase({Described("Ruda", "Tos")});
        const auto window = OpenEditor<TFoMainArc>();
        QTest::keyClicks(Child(window.get(), "EdProd"), "Endrino");
        QVERIFY(Enabled(window.get(), "BBsalva"));
        const std::string before = folder_->read("OpzioneH/DBmain.rnd");
        const MessageAnswerer answers;
        Press(window.get(), "BBsalva");
        QCOMPARE(answers.texts,
                 QStringList{QStringLiteral("Sólo es posible [Guardar como Nuevo]")});
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), before);
        Press(window.get(), "BBnuovo");
        QCOMPARE(BoxText(window.get(), "EdNumRec"), QStringLiteral("Tot=2"));
        QCOMPARE(Names(), (std::vector<std::string>{kHeaderName, "Ruda", "Endrino"}));
        QVERIFY(Items(window.get()).contains(QStringLiteral("Endrino**")));
    }

    // The delete asks first: "No" changes nothing, "Sí" deletes.
    void deletingAsksFirst() {
        WriteDatabase(
            {Described("Malva", "Tos"), Described("Ruda", "Tos"), Described("Saúco"_cp, "Gripe")});
        const auto window = OpenEditor<TFoMainArc>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda**Tos"));
        const std::string before = folder_->read("OpzioneH/DBmain.rnd");
        {
            const MessageAnswerer answers({QStringLiteral("No")});
            Press(window.get(), "BBelimina");
            QCOMPARE(answers.texts.size(), 1);
            QVERIFY2(answers.texts[0].contains(QStringLiteral("Ruda")),
                     qPrintable(answers.texts[0]));
            QVERIFY(answers.texts[0].contains(QStringLiteral("registro 2")));
        }
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), before);
        QCOMPARE(window->currentRecord(), 2);
        QCOMPARE(BoxText(window.get(), "EdProd"), QStringLiteral("Ruda"));
        QVERIFY(!window->indexesStale());
        {
            const MessageAnswerer answers({QStringLiteral("Sí")});
            Press(window.get(), "BBelimina");
        }
        QCOMPARE(Names(), (std::vector<std::string>{kHeaderName, "Malva", "Saúco"_cp}));
        QCOMPARE(window->currentRecord(), 0);
        QCOMPARE(BoxText(window.get(), "EdProd"), QString());
        QCOMPARE(BoxText(window.get(), "EdNumRec"), QStringLiteral("Tot=2"));
        QVERIFY(!Items(window.get()).contains(QStringLiteral("Ruda**Tos")));
        QVERIFY(!Enabled(window.get(), "BBelimina"));
    }

    // The leave panel's delete asks too; "No" keeps the panel and the record.
    void thePanelDeleteAsksToo() {
        WriteRepertory({Therapy("Tos", "Ruda"), Therapy("Asma", "Malva")});
        const auto window = OpenEditor<TFoAggRep>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Tos**Ruda"));
        QTest::keyClicks(Child(window.get(), "EdPoso"), "3 ");
        Press(window.get(), "BitBtnRitorna");
        const std::string before = folder_->read("OpzioneH/Repertorio.rnd");
        {
            const MessageAnswerer answers({QStringLiteral("No")});
            Press(window.get(), "BBelimina1");
            QCOMPARE(answers.texts.size(), 1);
        }
        QCOMPARE(folder_->read("OpzioneH/Repertorio.rnd"), before);
        QVERIFY(window->isVisible());
        QVERIFY(Child(window.get(), "PanelSalva")->isVisible());
        {
            const MessageAnswerer answers({QStringLiteral("Sí"), QStringLiteral("No")});
            Press(window.get(), "BBelimina1");
            QCOMPARE(answers.texts.size(), 2); // the question, then the rebuild offer
        }
        QVERIFY(!window->isVisible());
        QCOMPARE(ReadAllRecords<RepertoryRecord>(kRepertory).size(), 2u);
        QCOMPARE(ReadRecordAt<RepertoryRecord>(kRepertory, 1).Remedy.str(), "Malva");
    }

    // A save that fails reports the platform's error, leaves the file whole and keeps what was
    // typed, still changed.
    void aFailedSaveKeepsTheFileAndTheTypedText() {
        WriteDatabase({Described("Ruda", "Tos")});
        const auto window = OpenEditor<TFoMainArc>();
        ClickListRow(window.get(), "ListBox1", 0);
        QTest::keyClicks(Child(window.get(), "MemoPoso"), "Nueva ");
        const std::string before = folder_->read("OpzioneH/DBmain.rnd");
        fault_seam::Arm(1, fault_seam::Action::Fail);
        Press(window.get(), "BBsalva");
        QVERIFY(fault_seam::Triggered());
        fault_seam::Reset();
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(QStringLiteral("entrada/salida")), qPrintable(errors_[0]));
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), before);
        QCOMPARE(MemoText(window.get(), "MemoPoso"), QStringLiteral("Nueva 5 gotas"));
        QVERIFY(window->descriptionsChanged());
        QVERIFY(!window->indexesStale());
        // Leaving still offers to save it; the panel's save fails the same way and stays.
        Press(window.get(), "BitBtnRitorna");
        fault_seam::Arm(1, fault_seam::Action::Fail);
        Press(window.get(), "BBsalva1");
        fault_seam::Reset();
        QCOMPARE(errors_.size(), 2);
        QVERIFY(window->isVisible());
        QVERIFY(Child(window.get(), "PanelSalva")->isVisible());
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), before);
    }

    // Every write of the window fails whole: the error box gives the platform's reason, the
    // files stay as they were, the typed texts and the arranged list stay in the window, and
    // nothing says it was done.
    void everyFailedWriteLeavesFilesAndWindowAsTheyWere_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("save") << "BBsalva";
        QTest::newRow("save as new") << "BBnuovo";
        QTest::newRow("delete") << "BBelimina";
        QTest::newRow("definitivo") << "BBmodifEle";
        QTest::newRow("rebuild") << "BBRico";
    }
    void everyFailedWriteLeavesFilesAndWindowAsTheyWere() {
        QFETCH(QString, action);
        WriteDatabase(
            {Described("Malva", "Tos"), Described("Ruda", "Tos"), Described("Zarza", "Gota")});
        const auto window = OpenEditor<TFoMainArc>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda**Tos"));
        QTest::keyClicks(Child(window.get(), "MemoPoso"), "Nueva ");
        if (action == QLatin1String("BBRico")) {
            Press(window.get(), "BBsalva"); // the rebuild has something to catch up with
            QVERIFY(window->indexesStale());
        }
        QStringList arranged;
        if (action == QLatin1String("BBmodifEle")) {
            Press(window.get(), "BBmodifEle");
            DoubleClickRow(window.get(), 0);
            DoubleClickRow(window.get(), 2);
            arranged = Items(window.get());
        }
        const bool stale = window->indexesStale();
        const auto before = Files(*folder_);
        const MessageAnswerer answers({QStringLiteral("Sí")}); // the delete's question
        fault_seam::Arm(1, fault_seam::Action::Fail);
        Press(window.get(), action.toLatin1().constData());
        QVERIFY(fault_seam::Triggered());
        fault_seam::Reset();
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(QStringLiteral("entrada/salida")), qPrintable(errors_[0]));
        QVERIFY(Files(*folder_) == before);
        QCOMPARE(window->indexesStale(), stale);
        QCOMPARE(window->currentRecord(), 2);
        QCOMPARE(BoxText(window.get(), "EdProd"), QStringLiteral("Ruda"));
        QCOMPARE(MemoText(window.get(), "MemoPoso"), QStringLiteral("Nueva 5 gotas"));
        if (action == QLatin1String("BBmodifEle")) {
            QVERIFY(window->listEditMode());
            QCOMPARE(Child<QPushButton>(window.get(), "BBmodifEle")->text(),
                     QStringLiteral("Definitivo"));
            QCOMPARE(Items(window.get()), arranged);
        }
        if (action == QLatin1String("BBnuovo"))
            QCOMPARE(BoxText(window.get(), "EdNumRec"), QStringLiteral("2 / 3"));
    }

    // ---- The file changed under the editor --------------------------------------------------

    // Another process (the exorvex tool, an update) reorders the file while Achillea is loaded
    // as record 2: "Salva" and "Elimina" would write over Eruca sativa, which now stands there.
    // Both are refused with the file untouched and the reload offered: "No" keeps every typed
    // text; "Sí" loads Achillea again at its new place, where the same action then goes through.
    void aWriteAfterTheFileChangedIsRefused_data() {
        QTest::addColumn<bool>("repertory");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        for (const bool repertory : {false, true}) {
            for (const char* action : {"BBsalva", "BBelimina"}) {
                for (const char* answer : {"No", "Sí"}) {
                    const QString row = QStringLiteral("%1, %2, %3")
                                            .arg(repertory ? "repertory" : "database", action,
                                                 QString::fromUtf8(answer));
                    QTest::newRow(row.toUtf8().constData())
                        << repertory << QString::fromLatin1(action) << QString::fromUtf8(answer);
                }
            }
        }
    }
    void aWriteAfterTheFileChangedIsRefused() {
        QFETCH(bool, repertory);
        QFETCH(QString, action);
        QFETCH(QString, answer);
        std::unique_ptr<EditorBase> window;
        const char* file = repertory ? "OpzioneH/Repertorio.rnd" : "OpzioneH/DBmain.rnd";
        const char* dosage = repertory ? "EdPoso" : "MemoPoso";
        if (repertory) {
            WriteRepertory({Therapy("Tos", "Malva"), Therapy("Heridas", "Achillea millefolium"),
                            Therapy("Tos", "MZA Eruca sativa")});
            window = OpenEditor<TFoAggRep>();
            ClickListEntry(window.get(), "ListBox1",
                           QStringLiteral("Heridas**Achillea millefolium"));
        } else {
            WriteDatabase({Described("Malva", "Tos"), Described("Achillea millefolium", "Heridas"),
                           Described("MZA Eruca sativa", "Tos")});
            window = OpenEditor<TFoMainArc>();
            ClickListEntry(window.get(), "ListBox1",
                           QStringLiteral("Achillea millefolium**Heridas"));
        }
        QCOMPARE(window->currentRecord(), 2);
        QTest::keyClicks(Child(window.get(), dosage), "Nueva ");
        const QString typed = FieldText(window.get(), dosage);
        if (repertory)
            WriteAllRecords(
                kRepertory,
                test::Therapies({Therapy("Tos", "Malva"), Therapy("Tos", "MZA Eruca sativa"),
                                 Therapy("Heridas", "Achillea millefolium")}));
        else
            WriteAllRecords(
                kRemedyDatabase,
                test::Remedies({Described("Malva", "Tos"), Described("MZA Eruca sativa", "Tos"),
                                Described("Achillea millefolium", "Heridas")}));
        const std::string changed = folder_->read(file);
        const bool deleting = action == QLatin1String("BBelimina");
        {
            const MessageAnswerer answers(deleting ? QStringList{QStringLiteral("Sí"), answer}
                                                   : QStringList{answer});
            Press(window.get(), action.toLatin1().constData());
            QCOMPARE(answers.texts.size(), deleting ? 2 : 1);
            const QString refusal = answers.texts.last();
            for (const QString& part :
                 {QStringLiteral("ha cambiado"), QStringLiteral("registro 2"),
                  QStringLiteral("«Achillea millefolium»"), QStringLiteral("«MZA Eruca sativa»"),
                  QStringLiteral("No se ha escrito nada"), QStringLiteral("¿Cargar de nuevo")})
                QVERIFY2(refusal.contains(part), qPrintable(refusal));
        }
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
        QCOMPARE(folder_->read(file), changed);
        QVERIFY(!window->indexesStale());
        if (answer == QLatin1String("No")) {
            QCOMPARE(window->currentRecord(), 2);
            QCOMPARE(FieldText(window.get(), dosage), typed);
            QCOMPARE(BoxText(window.get(), "EdProd"), QStringLiteral("Achillea millefolium"));
            QVERIFY(window->descriptionsChanged());
            QVERIFY(Enabled(window.get(), "BBsalva"));
            return;
        }
        QCOMPARE(window->currentRecord(), 3);
        QCOMPARE(BoxText(window.get(), "EdNumRec"), QStringLiteral("3 / 3"));
        QCOMPARE(FieldText(window.get(), dosage),
                 repertory ? QStringLiteral("10 gotas") : QStringLiteral("5 gotas"));
        QVERIFY(!window->descriptionsChanged());
        QCOMPARE(CurrentEntry(window.get()), repertory
                                                 ? QStringLiteral("Heridas**Achillea millefolium")
                                                 : QStringLiteral("Achillea millefolium**Heridas"));
        // The same action now writes Achillea, in its new place, and leaves Eruca sativa alone.
        QTest::keyClicks(Child(window.get(), dosage), "Nueva ");
        const MessageAnswerer answers({QStringLiteral("Sí")});
        Press(window.get(), action.toLatin1().constData());
        QVERIFY(errors_.isEmpty());
        if (repertory) {
            const auto records = ReadAllRecords<RepertoryRecord>(kRepertory);
            QCOMPARE(records.at(2).Remedy.str(), std::string("MZA Eruca sativa"));
            QCOMPARE(records.at(2).Posology.str(), std::string("10 gotas"));
            if (deleting)
                QCOMPARE(records.size(), 3u);
            else
                QCOMPARE(records.at(3).Posology.str(), std::string("Nueva 10 gotas"));
        } else {
            QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 2).posology(), "5 gotas");
            if (deleting)
                QCOMPARE(Names(),
                         (std::vector<std::string>{kHeaderName, "Malva", "MZA Eruca sativa"}));
            else
                QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 3).posology(),
                         "Nueva 5 gotas");
        }
    }

    // Achillea deleted by another process: the reload says it is gone, keeps the typed texts
    // and offers nothing but saving them as a new record.
    void aRecordGoneKeepsTheTypedTexts() {
        WriteDatabase({Described("Malva", "Tos"), Described("Achillea millefolium", "Heridas")});
        const auto window = OpenEditor<TFoMainArc>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Achillea millefolium**Heridas"));
        QTest::keyClicks(Child(window.get(), "MemoPoso"), "Nueva ");
        WriteAllRecords(kRemedyDatabase, test::Remedies({Described("Malva", "Tos")}));
        {
            const MessageAnswerer answers({QStringLiteral("Sí")});
            Press(window.get(), "BBsalva");
            QCOMPARE(answers.texts.size(), 2);
            QVERIFY2(answers.texts[1].contains(QStringLiteral("ya no está")),
                     qPrintable(answers.texts[1]));
        }
        QVERIFY(errors_.isEmpty());
        QCOMPARE(window->currentRecord(), 0);
        QCOMPARE(MemoText(window.get(), "MemoPoso"), QStringLiteral("Nueva 5 gotas"));
        QCOMPARE(BoxText(window.get(), "EdProd"), QStringLiteral("Achillea millefolium"));
        QVERIFY(!Enabled(window.get(), "BBelimina"));
        QCOMPARE(Items(window.get()), QStringList{QStringLiteral("Malva**Tos")});
        // Leaving offers to save it as new; that puts it back.
        Press(window.get(), "BitBtnRitorna");
        QVERIFY(Enabled(window.get(), "BBnuovo1"));
        const MessageAnswerer rebuild({QStringLiteral("No")});
        Press(window.get(), "BBnuovo1");
        QVERIFY(!window->isVisible());
        QCOMPARE(Names(), (std::vector<std::string>{kHeaderName, "Malva", "Achillea millefolium"}));
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 2).posology(), "Nueva 5 gotas");
    }

    // ---- Characters the files cannot hold ---------------------------------------------------

    // A character outside Windows-1252 is never saved as "?": nothing is written, the field
    // turns red with the character selected, and the message names the field and the
    // character. Taking it out clears the mark, and the save goes through.
    void aCharacterTheFilesCannotHoldIsRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unheld");
        QTest::addColumn<QString>("action");
        QTest::newRow("name, save")
            << "EdProd"
            << "Producto" << QStringLiteral("ā") << QStringLiteral("ā") << "BBsalva";
        QTest::newRow("dosage, save as new")
            << "MemoPoso" << QStringLiteral("Posología") << QStringLiteral("€ ā")
            << QStringLiteral("ā") << "BBnuovo";
        QTest::newRow("notes, beyond the first plane")
            << "MemoNote"
            << "Notas" << QStringLiteral("😀") << QStringLiteral("😀") << "BBsalva";
    }
    void aCharacterTheFilesCannotHoldIsRefused() {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(QString, unheld);
        QFETCH(QString, action);
        WriteDatabase({Described("Ruda", "Tos")});
        const auto window = OpenEditor<TFoMainArc>();
        ClickListRow(window.get(), "ListBox1", 0);
        const QByteArray name = field.toLatin1();
        QWidget* box = Child(window.get(), name.constData());
        // Typed as the keyboard types it; a surrogate pair pasted, as no key types it.
        for (const QChar c : typed) {
            if (!c.isSurrogate()) {
                TypeCharacter(box, QString(c));
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(box);
                       memo && c.isHighSurrogate()) {
                memo->insertPlainText(typed);
                break;
            }
        }
        const QString shown = FieldText(window.get(), name.constData());
        QVERIFY2(shown.contains(typed), qPrintable(shown));
        const std::string before = folder_->read("OpzioneH/DBmain.rnd");
        {
            const MessageAnswerer answers;
            Press(window.get(), action.toLatin1().constData());
            QCOMPARE(answers.texts.size(), 1);
            for (const QString& part : {QStringLiteral("«") + caption + QStringLiteral("»"),
                                        QStringLiteral("«") + unheld + QStringLiteral("»"),
                                        QStringLiteral("no se ha escrito nada")})
                QVERIFY2(answers.texts[0].contains(part), qPrintable(answers.texts[0]));
        }
        QCOMPARE(SelectedText(window.get(), name.constData()), unheld);
        QVERIFY(errors_.isEmpty());
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), before);
        QCOMPARE(FieldText(window.get(), name.constData()), shown);
        QVERIFY(MarkedRed(window.get(), name.constData()));
        QVERIFY(!window->indexesStale());
        // The selected character typed over with a letter the files hold.
        QTest::keyClick(box, 'x');
        QVERIFY(!MarkedRed(window.get(), name.constData()));
        const QString fixed = FieldText(window.get(), name.constData());
        QCOMPARE(fixed, QString(shown).replace(unheld, QStringLiteral("x")));
        Press(window.get(), action.toLatin1().constData());
        QVERIFY(errors_.isEmpty());
        QVERIFY(window->indexesStale());
        const std::vector<RemedyRecord> records = ReadAllRecords<RemedyRecord>(kRemedyDatabase);
        const RemedyRecord& saved =
            action == QLatin1String("BBnuovo") ? records.back() : records.at(1);
        const std::vector<EditorField>& fields = EditorFields(EditorKind::Remedies);
        const auto at = std::find_if(fields.begin(), fields.end(), [&](const EditorField& f) {
            return field == QLatin1String(f.component);
        });
        QVERIFY(at != fields.end());
        QCOMPARE(TextsOf(saved).at(static_cast<std::size_t>(at - fields.begin())),
                 Cp1252FromQString(fixed));
    }

    // ---- Find and list-edit mode ----------------------------------------------------------

    void trovaFindsOnwardAndStartsOverAfterAMiss() {
        WriteDatabase({Described("Rosmarino", "Tos"), Described("Rosa canina", "Gripe")});
        const auto window = OpenEditor<TFoMainArc>();
        Child<QLineEdit>(window.get(), "EdTrova")->setText(QStringLiteral("rosa"));
        QTest::mouseClick(Child(window.get(), "EdTrova"), Qt::LeftButton);
        QVERIFY(Child<QPushButton>(window.get(), "BBtrova")->isDefault());
        Press(window.get(), "BBtrova");
        QCOMPARE(CurrentEntry(window.get()), QStringLiteral("Rosa canina**Gripe"));
        Press(window.get(), "BBtrova");
        QCOMPARE(CurrentEntry(window.get()), QString());
        Press(window.get(), "BBtrova");
        QCOMPARE(CurrentEntry(window.get()), QStringLiteral("Rosa canina**Gripe"));
        // Selecting is not loading.
        QCOMPARE(window->currentRecord(), 0);
    }

    // Record 2's entry moved onto record 5's: "Definitivo" writes header, 1, 3, 4, 5, 2, 6, 7
    // and keeps every record; the loaded record is followed to its new number.
    void movingAnEntryRewritesTheFileInListOrder() {
        std::vector<RemedyRecord> records;
        for (int i = 1; i <= 7; ++i)
            records.push_back(Described("Remedio " + std::to_string(i), "Tos"));
        records[1].setNotes("la nota del registro 2");
        WriteDatabase(records);
        const auto window = OpenEditor<TFoMainArc>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Remedio 2**Tos"));
        QCOMPARE(window->currentRecord(), 2);
        Press(window.get(), "BBmodifEle");
        QVERIFY(window->listEditMode());
        QCOMPARE(Child<QPushButton>(window.get(), "BBmodifEle")->text(),
                 QStringLiteral("Definitivo"));
        QVERIFY(Child(window.get(), "BBannulla")->isVisible());
        QVERIFY(!Child(window.get(), "RBprod")->isVisible());
        QVERIFY(!Enabled(window.get(), "EdCerca"));
        DoubleClickRow(window.get(), 1);
        QCOMPARE(BoxText(window.get(), "EdCerca"), QStringLiteral("Remedio 2**Tos"));
        DoubleClickRow(window.get(), 4);
        QCOMPARE(BoxText(window.get(), "EdCerca"), QString());
        QCOMPARE(
            Items(window.get()),
            (QStringList{"Remedio 1**Tos", "Remedio 3**Tos", "Remedio 4**Tos", "Remedio 5**Tos",
                         "Remedio 2**Tos", "Remedio 6**Tos", "Remedio 7**Tos"}));
        const std::vector<RemedyRecord> before = ReadAllRecords<RemedyRecord>(kRemedyDatabase);
        Press(window.get(), "BBmodifEle");
        QVERIFY(errors_.isEmpty());
        QVERIFY(!window->listEditMode());
        QCOMPARE(Child<QPushButton>(window.get(), "BBmodifEle")->text(),
                 QStringLiteral("Modifica Elenco"));
        QVERIFY(!Child(window.get(), "BBannulla")->isVisible());
        QVERIFY(Child<QRadioButton>(window.get(), "RBprod")->isChecked());
        const std::vector<RemedyRecord> after = ReadAllRecords<RemedyRecord>(kRemedyDatabase);
        QCOMPARE(Names(),
                 (std::vector<std::string>{kHeaderName, "Remedio 1", "Remedio 3", "Remedio 4",
                                           "Remedio 5", "Remedio 2", "Remedio 6", "Remedio 7"}));
        QCOMPARE(after.size(), before.size());
        // Where each record went, whole.
        const std::size_t moved[] = {0, 1, 5, 2, 3, 4, 6, 7};
        for (std::size_t n = 0; n < before.size(); ++n)
            QVERIFY(BytesOf(after[moved[n]]) == BytesOf(before[n]));
        QCOMPARE(window->currentRecord(), 5);
        QCOMPARE(BoxText(window.get(), "EdNumRec"), QStringLiteral("5 / 7"));
        // Saving now writes the same remedy in its new place.
        QTest::keyClicks(Child(window.get(), "MemoPoso"), "Mas ");
        Press(window.get(), "BBsalva");
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 5).notes(), "la nota del registro 2");
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 5).posology(), "Mas 5 gotas");
        QVERIFY(window->indexesStale());
    }

    void doubleClickingAnEntryTwiceLeavesTheListUnchanged() {
        WriteDatabase(
            {Described("Ajo", "Tos"), Described("Malva", "Tos"), Described("Ruda", "Tos")});
        const auto window = OpenEditor<TFoMainArc>();
        Press(window.get(), "BBmodifEle");
        const QStringList before = Items(window.get());
        DoubleClickRow(window.get(), 1);
        DoubleClickRow(window.get(), 1);
        QCOMPARE(Items(window.get()), before);
        QCOMPARE(BoxText(window.get(), "EdCerca"), QString());
        // "Annulla Modifiche" writes nothing.
        const std::string file = folder_->read("OpzioneH/DBmain.rnd");
        DoubleClickRow(window.get(), 0);
        DoubleClickRow(window.get(), 2);
        Press(window.get(), "BBannulla");
        QVERIFY(!window->listEditMode());
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), file);
        QCOMPARE(Items(window.get()), before);
        QVERIFY(!window->indexesStale());
    }

    void aRepertoryEntryClickedInEditModeChangesNothing() {
        WriteDatabase({Described("Ruda", "Tos")});
        WriteRepertory({Therapy("Tos", "Ruda"), Therapy("Asma", "Malva")});
        const auto window = OpenEditor<TFoAggRep>();
        QCOMPARE(window->windowTitle(), QStringLiteral("REPERTORIO  DE LAS TERAPIAS"));
        QVERIFY(Child<QRadioButton>(window.get(), "RBpato")->isChecked());
        Press(window.get(), "BBmodifEle");
        // In file order, by remedy.
        QCOMPARE(Items(window.get()), (QStringList{"Ruda**Tos", "Malva**Asma"}));
        ClickListRow(window.get(), "ListBox1", 0);
        QCOMPARE(window->currentRecord(), 0);
        QCOMPARE(BoxText(window.get(), "EdProd"), QString());
        QCOMPARE(BoxText(window.get(), "EdPato"), QString());
        QCOMPARE(MemoText(window.get(), "MemoPrim"), QString());
        QVERIFY(!Enabled(window.get(), "BBelimina"));
    }

    // The hidden "Crea" imports Repertorio.txt; the import is a write like the others.
    void theHiddenCreaImportsTheRepertory() {
        WriteRepertory({Therapy("Tos", "Ruda")});
        folder_->write("OpzioneH/Repertorio.txt",
                       "Cabecera\r\n-\r\n-\r\nAsma.\r\nMalva\r\n5 g\r\nGota\r\nZarza\r\n1 g\r\n");
        const auto window = OpenEditor<TFoAggRep>();
        QVERIFY(!Child(window.get(), "BBCrea")->isVisible());
        Press(window.get(), "BBCrea");
        QVERIFY(errors_.isEmpty());
        QCOMPARE(Items(window.get()), (QStringList{"Asma**Malva", "Gota**Zarza"}));
        QCOMPARE(ReadTextLines(kPathologyIndex), (std::vector<std::string>{"Asma", "Gota"}));
        QVERIFY(window->indexesStale());
    }

    // ---- The remedy information beside a therapy ------------------------------------------

    void theTherapysRemedyIsLookedUpInAnyLetterCase() {
        RemedyRecord ruda = Described("Ruda", "Tos");
        ruda.SignPlanetSecondary = "Marte";
        WriteDatabase({Described("Malva", "Tos"), ruda});
        WriteRepertory({Therapy("Tos", "RUDA"), Therapy("Asma", "Endrino")});
        const auto window = OpenEditor<TFoAggRep>(false);
        auto* primary = Child<QPlainTextEdit>(window.get(), "MemoPrim");
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Tos**RUDA"));
        QCOMPARE(window->remedyRecord(), 2);
        QCOMPARE(BoxText(window.get(), "EdProd"), QStringLiteral("RUDA"));
        QCOMPARE(BoxText(window.get(), "EdPoso"), QStringLiteral("10 gotas"));
        QVERIFY(Enabled(window.get(), "BBaltro"));
        QCOMPARE(primary->palette().color(QPalette::Text), kFormBlack);
        Press(window.get(), "BBaltro");
        QCOMPARE(primary->toPlainText(), QStringLiteral("No en el embarazo"));
        Press(window.get(), "BBsegna");
        QCOMPARE(primary->toPlainText(), QStringLiteral("Sol\nMarte\nLeo"));
        Press(window.get(), "BBsinte");
        QCOMPARE(primary->toPlainText(), QStringLiteral("Ninguna síntesis psíquica grabada"));
        // A double click copies the information into the notes, another empties them.
        QTest::mouseDClick(primary->viewport(), Qt::LeftButton);
        QCOMPARE(MemoText(window.get(), "MemoNote"),
                 QStringLiteral("Ninguna síntesis psíquica grabada"));
        QVERIFY(window->descriptionsChanged());
        QTest::mouseDClick(Child<QPlainTextEdit>(window.get(), "MemoNote")->viewport(),
                           Qt::LeftButton);
        QCOMPARE(MemoText(window.get(), "MemoNote"), QString());

        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Asma**Endrino"));
        QCOMPARE(window->remedyRecord(), 0);
        QCOMPARE(primary->toPlainText(),
                 QStringLiteral("Endrino No lo se encuentra en la Base de Datos primaria."));
        QCOMPARE(primary->palette().color(QPalette::Text), kFormRed);
        for (const char* name : {"BBaltro", "BBsegna", "BBsinte"})
            QVERIFY2(!Enabled(window.get(), name), name);
    }

    // ---- The rebuild offered on leaving ----------------------------------------------------

    void leavingAfterAWriteOffersTheRebuild_data() {
        QTest::addColumn<bool>("repertory");
        QTest::addColumn<QString>("answer");
        QTest::newRow("database, yes") << false << "Sí";
        QTest::newRow("database, no") << false << "No";
        QTest::newRow("repertory, yes") << true << "Sí";
        QTest::newRow("repertory, no") << true << "No";
    }
    void leavingAfterAWriteOffersTheRebuild() {
        QFETCH(bool, repertory);
        QFETCH(QString, answer);
        WriteDatabase({Described("Ruda", "Tos")});
        WriteRepertory({Therapy("Tos", "Ruda")});
        RemedyIndexRebuild();
        RebuildRepertoryIndexes();
        std::unique_ptr<EditorBase> window;
        if (repertory)
            window = OpenEditor<TFoAggRep>();
        else
            window = OpenEditor<TFoMainArc>();
        ClickListRow(window.get(), "ListBox1", 0);
        auto* name = Child<QLineEdit>(window.get(), "EdProd");
        name->clear();
        QTest::keyClicks(name, "Endrino");
        Press(window.get(), "BBnuovo");
        QVERIFY(window->indexesStale());
        const MessageAnswerer answers({answer});
        Press(window.get(), "BitBtnRitorna");
        QVERIFY(!window->isVisible());
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY2(answers.texts[0].contains(QStringLiteral("Ricostruisci File")),
                 qPrintable(answers.texts[0]));
        const bool rebuilt = answer == QStringLiteral("Sí");
        QCOMPARE(window->indexesStale(), !rebuilt);
        const std::vector<std::string> names =
            ReadTextLines(repertory ? kRepertoryRemedyNames : kRemedyNames);
        QCOMPARE(std::count(names.begin(), names.end(), "Endrino"), rebuilt ? 1 : 0);
        if (repertory)
            QCOMPARE(RecordCount<NameCounterRecord>(kTherapyCounters), rebuilt ? 2 : 1);
    }

    // After "Ricostruisci File" nothing is offered; the database editor shows its list by
    // indication then.
    void noOfferAfterARebuild() {
        WriteDatabase({Described("Ruda", "Tos")});
        const auto window = OpenEditor<TFoMainArc>();
        ClickListRow(window.get(), "ListBox1", 0);
        QTest::keyClicks(Child(window.get(), "MemoAvve"), "Nada ");
        Press(window.get(), "BBsalva");
        QVERIFY(window->indexesStale());
        Press(window.get(), "BBRico");
        QVERIFY(errors_.isEmpty());
        QVERIFY(!window->indexesStale());
        QVERIFY(Child<QRadioButton>(window.get(), "RBindi")->isChecked());
        QCOMPARE(Items(window.get()), QStringList{"Tos**Ruda"});
        QCOMPARE(ReadTextLines(kSymptomIndex), std::vector<std::string>{"Tos"});
        const MessageAnswerer answers;
        Press(window.get(), "BitBtnRitorna");
        QVERIFY(!window->isVisible());
        QVERIFY(answers.texts.isEmpty());
    }
};

QTEST_MAIN(RemedyEditorsWindowTest)
#include "RemedyEditorsWindowTest.moc"
