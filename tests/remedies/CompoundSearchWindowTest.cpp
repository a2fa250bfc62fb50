// Window tests of the two compound searches, "SINTOMI MULTIPLI" and "TERAPIE COMPOSITE",
// driven headless with Qt Test on small knowledge bases each test writes.
#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "WindowActions.h"
#include "WindowTestHelpers.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"
#include "remedies/RemedyIndex.h"
#include "remedies/windows/UnRicCom.h"
#include "remedies/windows/UnTerCom.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace exo;

namespace {

namespace fs = std::filesystem;
using test::BoxText;
using test::Child;
using test::ClickListEntry;
using test::Opened;
using test::Press;
using test::Remedy;
using test::Therapy;

// The base colour of a box that is not highlighted.
const QColor kSilver(192, 192, 192);
// The base colour of a box that a selected result meets.
const QColor kHighlight(254, 226, 186);

// Builds a remedy record with a posology, for the detail lines.
RemedyRecord Dosed(const std::string& name, const std::string& indication,
                   const std::string& posology) {
    RemedyRecord record = Remedy(name, indication);
    record.setPosology(posology);
    return record;
}

// Gives the box's object name zero-padded to two digits: box 3 is "Ed03" and box 12 is "Ed12".
QString BoxName(int box) {
    return QStringLiteral("Ed%1").arg(box, 2, 10, QLatin1Char('0'));
}

QLineEdit* Box(QWidget* window, int box) {
    // The name is converted to Latin-1 because Child takes a C string.
    return Child<QLineEdit>(window, BoxName(box).toLatin1().constData());
}

// Collects the item texts in row order.
QStringList Items(QWidget* window, const char* list) {
    auto* entries = Child<QListWidget>(window, list);
    QStringList items;
    for (int i = 0; i < entries->count(); ++i)
        items << entries->item(i)->text();
    return items;
}

// The boxes, from 1, that show the highlight; every other box must be silver.
QList<int> Highlighted(QWidget* window) {
    QList<int> boxes;
    // A box in neither colour is added as its negative number, so any comparison also fails on a
    // third colour. A box with colour {2, -5} would show box 5 as stray.
    for (int box = 1; box <= 15; ++box) {
        const QColor colour = Box(window, box)->palette().color(QPalette::Base);
        if (colour == kHighlight)
            boxes << box;
        else if (colour != kSilver)
            boxes << -box;
    }
    return boxes;
}

QStringList MemoLines(QWidget* window) {
    const QString text = Child<QPlainTextEdit>(window, "Memo1")->toPlainText();
    // An empty text would split into one empty line, so it gives an empty list instead.
    return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

// The separator in UTF-8, as the memo shows it.
const QString kSeparator = QString::fromUtf8("            =======§§§§§§§=======");

// Every file of OpzioneH with its bytes.
std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    // "OpzioneH" is relative to the current directory. Each file is read whole in binary and keyed
    // by its file name.
    for (const auto& entry : fs::directory_iterator("OpzioneH")) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()};
    }
    return files;
}

// Lists with a leading space the files of a that are missing from b or differ there, and with " +"
// the files only b has. For example, " RicCom.Rnd +x" means RicCom.Rnd changed and x was added.
QString Difference(const std::map<std::string, std::string>& a,
                   const std::map<std::string, std::string>& b) {
    QString names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            names += QString::fromStdString(" " + name);
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            names += QString::fromStdString(" +" + name);
    return names;
}

void PutBack(const std::map<std::string, std::string>& files) {
    // Files that were not in the snapshot are removed first. Then every saved file is rewritten
    // byte for byte, so the folder matches the snapshot.
    for (const auto& entry : fs::directory_iterator("OpzioneH"))
        if (!files.count(entry.path().filename().string()))
            fs::remove(entry.path());
    for (const auto& [name, bytes] : files)
        std::ofstream(fs::path("OpzioneH") / name, std::ios::binary) << bytes;
}

} // namespace

// Each private slot runs as a test, and init and cleanup run around each one. The slots with _data
// add rows, and each row runs the test of that name once.
class CompoundSearchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    // Passed to StartInScratchFolder. The tests read its size as the number of errors shown.
    QStringList errors_;

    // Sintomi.txt: "Dolor de garganta", "Fiebre", "Gota", "Tos seca", "Tos".
    static void WriteRemedies() {
        test::MakeKnowledgeFolders();
        // Ruda meets Tos, Fiebre and Gota. Salvia's "gárgaras" checks that accented posologies
        // reach the memo.
        WriteAllRecords(
            kRemedyDatabase,
            test::Remedies({Dosed("Ruda", "Tos", "10 gotas"), Dosed("Ruda", "Fiebre", "5 g"),
                            Dosed("Ruda", "Gota", "1 g"), Dosed("Malva", "Tos", "2 tazas"),
                            Dosed("Malva", "Fiebre", "1 taza"), Dosed("Abedul", "Gota", "20 gotas"),
                            Dosed("Abedul", "Fiebre", "30 gotas"), Dosed("Espino", "Gota", "3 g"),
                            Dosed("Ortiga", "Tos seca", "4 g"),
                            Dosed("Salvia", "Dolor de garganta", "gárgaras"_cp)}));
        // The index is rebuilt after the records are written, so Sintomi.txt lists these
        // indications.
        RemedyIndexRebuild();
        WriteSymptomCounters();
    }

    // Patolog.txt as a list written elsewhere, not sorted; ProdotR.txt not yet written.
    static void WriteRepertory() {
        test::MakeKnowledgeFolders();
        // "gota" is lowercase and "Tos" has two remedies, as in the unit tests.
        WriteAllRecords(kRepertory, test::Therapies({Therapy("Tos", "Sauce", "2 tazas"),
                                                     Therapy("gota", "Sauce", "1 taza"),
                                                     Therapy("Tos", "Malva", "3 tazas"),
                                                     Therapy("Acné"_cp, "Ají"_cp, "1 g")}));
        // Written in this order so the window's sorting can be seen.
        WriteTextLines(kPathologyIndex, {"Tos", "gota", "Acné"_cp});
    }

    // Clicks the entries of ListBox1 in turn.
    static void Choose(QWidget* window, const QStringList& criteria) {
        // Each click puts the entry into the first empty box.
        for (const QString& criterion : criteria)
            ClickListEntry(window, "ListBox1", criterion);
    }

  private slots:
    void init() { test::StartInScratchFolder(folder_, errors_); }
    void cleanup() { test::EndInScratchFolder(folder_); }

    void controlsOfBothWindows_data() {
        QTest::addColumn<bool>("therapies");
        QTest::newRow("TFoRicCom") << false;
        QTest::newRow("TFoTerCom") << true;
    }
    void controlsOfBothWindows() {
        QFETCH(bool, therapies);
        WriteRemedies();
        // Overwrites the rebuilt index with an unsorted list, so the symptom window can be seen
        // keeping the file's order.
        WriteTextLines(kSymptomIndex, {"Tos", "Gota", "Fiebre"});
        WriteRepertory();
        std::unique_ptr<QDialog> window;
        if (therapies)
            window = Opened<TFoTerCom>();
        else
            window = Opened<TFoRicCom>();
        QCOMPARE(window->objectName(),
                 therapies ? QStringLiteral("FoTerCom") : QStringLiteral("FoRicCom"));
        QCOMPARE(window->windowTitle(), therapies ? QStringLiteral("TERAPIE COMPOSITE")
                                                  : QStringLiteral("SINTOMI MULTIPLI"));
        // Checks each numbered row: label "NN)", clear button "X" and an empty box.
        for (int box = 1; box <= 15; ++box) {
            const QString number = QStringLiteral("%1").arg(box, 2, 10, QLatin1Char('0'));
            QCOMPARE(Child<QLabel>(window.get(), ("Lab" + number).toLatin1().constData())->text(),
                     number + ')');
            QCOMPARE(
                Child<QPushButton>(window.get(), ("BB" + number).toLatin1().constData())->text(),
                QStringLiteral("X"));
            QCOMPARE(Box(window.get(), box)->text(), QString());
        }
        // No box is highlighted at the start, and all of them are silver.
        QCOMPARE(Highlighted(window.get()), QList<int>{});
        for (const auto& [name, caption] :
             {std::pair{"BBTrova", "Trova"}, std::pair{"BBricerca", "Avvia Ricerca"},
              std::pair{"BBpuliTutto", "Pulisci Tutto"}, std::pair{"BBpuliMemo", "Pulisci"}})
            QCOMPARE(Child<QPushButton>(window.get(), name)->text(), QString::fromLatin1(caption));
        // The count stays disabled while every box is empty.
        QVERIFY(!Child(window.get(), "BBricerca")->isEnabled());
        QVERIFY(!Child(window.get(), "ListBox2")->isVisible());
        QVERIFY(Child(window.get(), "ListBox3")->isVisible());
        QVERIFY(Child<QPlainTextEdit>(window.get(), "Memo2")->isReadOnly());
        QVERIFY(!Child<QPlainTextEdit>(window.get(), "Memo2")->toPlainText().isEmpty());
        // These lookups only check that the controls exist.
        Child(window.get(), "EdCerca");
        Child(window.get(), "BitBtnRitorna");
        // Sintomi.txt in its own order, Patolog.txt sorted.
        QCOMPARE(Items(window.get(), "ListBox1"), therapies
                                                      ? (QStringList{"Acné", "gota", "Tos"})
                                                      : (QStringList{"Tos", "Gota", "Fiebre"}));
        QVERIFY(errors_.isEmpty());
    }

    // Three criteria met by three records of one remedy rank it first with "03"; the hidden
    // list holds the ranking the other way round; RicCom.Rnd the final counts.
    void threeCriteriaRankFirst() {
        WriteRemedies();
        const auto window = Opened<TFoRicCom>();
        Choose(window.get(), {"Tos", "Fiebre", "Gota"});
        // The third chosen criterion lands in the third box.
        QCOMPARE(Box(window.get(), 3)->text(), QStringLiteral("Gota"));
        QVERIFY(Child(window.get(), "BBricerca")->isEnabled());
        Press(window.get(), "BBricerca");
        QCOMPARE(Items(window.get(), "ListBox3"),
                 (QStringList{"03 Ruda", "02 Malva", "02 Abedul", "01 Espino"}));
        // The hidden list holds the ranking from lowest to highest.
        QCOMPARE(Items(window.get(), "ListBox2"),
                 (QStringList{"01 Espino", "02 Abedul", "02 Malva", "03 Ruda"}));
        std::map<std::string, int> counts;
        // RicCom.Rnd keeps every remedy, including Ortiga and Salvia, which meet nothing.
        for (const NameCounterRecord& record : ReadAllRecords<NameCounterRecord>(kSymptomCounters))
            counts[record.Name.str()] = record.Count;
        QCOMPARE(counts, (std::map<std::string, int>{{"Abedul", 2},
                                                     {"Espino", 1},
                                                     {"Malva", 2},
                                                     {"Ortiga", 0},
                                                     {"Ruda", 3},
                                                     {"Salvia", 0}}));
        QVERIFY(errors_.isEmpty());
    }

    // A criterion typed into box 12 or box 13 (or any) counts the same.
    void everyBoxCounts_data() {
        QTest::addColumn<int>("box");
        // The rows cover the first box, the two middle ones and the last.
        for (int box : {1, 12, 13, 15})
            QTest::newRow(qPrintable(BoxName(box))) << box;
    }
    void everyBoxCounts() {
        QFETCH(int, box);
        WriteRemedies();
        const auto window = Opened<TFoRicCom>();
        // Typing, without choosing from the list, is enough to enable the count.
        QTest::keyClicks(Box(window.get(), box), QStringLiteral("Gota"));
        QVERIFY(Child(window.get(), "BBricerca")->isEnabled());
        Press(window.get(), "BBricerca");
        // Gota is met by Ruda, Espino and Abedul once each.
        QCOMPARE(Items(window.get(), "ListBox3"),
                 (QStringList{"01 Ruda", "01 Espino", "01 Abedul"}));
        // Espino's detail highlights only the box the text was typed into.
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("01 Espino"));
        QCOMPARE(Highlighted(window.get()), QList<int>{box});
    }

    // A result's detail: two lines per criterion it meets, then the separator, and those
    // boxes highlighted; another result clears the colours first and adds its detail.
    void detailsAndHighlights() {
        WriteRemedies();
        const auto window = Opened<TFoRicCom>();
        // The criteria go into boxes 1 to 4: Tos, Dolor de garganta, Fiebre, Gota.
        Choose(window.get(), {"Tos", "Dolor de garganta", "Fiebre", "Gota"});
        Press(window.get(), "BBricerca");
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("02 Malva"));
        // Malva meets Tos in box 1 and Fiebre in box 3. Each gives two lines, and the separator
        // closes the detail.
        QCOMPARE(MemoLines(window.get()),
                 (QStringList{"= Tos", "- 2 tazas", "= Fiebre", "- 1 taza", kSeparator}));
        QCOMPARE(Highlighted(window.get()), (QList<int>{1, 3}));
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("01 Salvia"));
        QCOMPARE(Highlighted(window.get()), QList<int>{2});
        // mid(5) skips Malva's five lines, showing that Salvia's detail is appended after them.
        QCOMPARE(MemoLines(window.get()).mid(5),
                 (QStringList{"= Dolor de garganta", "- gárgaras", kSeparator}));
        Press(window.get(), "BBpuliMemo");
        QCOMPARE(MemoLines(window.get()), QStringList{});
        // A new count empties the details.
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("03 Ruda"));
        // Ruda meets three criteria, giving 3 × 2 lines plus the separator, which makes 7.
        QCOMPARE(MemoLines(window.get()).size(), 7);
        Press(window.get(), "BBricerca");
        QCOMPARE(MemoLines(window.get()), QStringList{});
    }

    // "X" empties its box; once the last filled one is emptied the count is disabled and
    // the results, details and colours go.
    void emptyingTheLastBox() {
        WriteRemedies();
        const auto window = Opened<TFoRicCom>();
        Choose(window.get(), {"Tos", "Gota"});
        Press(window.get(), "BBricerca");
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("02 Ruda"));
        // Box 2 is still filled, so the count stays enabled and the four results and the detail
        // remain.
        Press(window.get(), "BB01");
        QCOMPARE(Box(window.get(), 1)->text(), QString());
        QVERIFY(Child(window.get(), "BBricerca")->isEnabled());
        QCOMPARE(Items(window.get(), "ListBox3").size(), 4);
        QVERIFY(!MemoLines(window.get()).isEmpty());
        // Emptying the last filled box disables the count and clears the results, the memo and the
        // colours.
        Press(window.get(), "BB02");
        QVERIFY(!Child(window.get(), "BBricerca")->isEnabled());
        QCOMPARE(Items(window.get(), "ListBox3"), QStringList{});
        QCOMPARE(MemoLines(window.get()), QStringList{});
        QCOMPARE(Highlighted(window.get()), QList<int>{});

        Choose(window.get(), {"Tos"});
        Press(window.get(), "BBricerca");
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("01 Ruda"));
        // Pulisci Tutto does in one press what emptying every box does.
        Press(window.get(), "BBpuliTutto");
        QCOMPARE(Box(window.get(), 1)->text(), QString());
        QVERIFY(!Child(window.get(), "BBricerca")->isEnabled());
        QCOMPARE(Items(window.get(), "ListBox3"), QStringList{});
        QCOMPARE(MemoLines(window.get()), QStringList{});
        QCOMPARE(Highlighted(window.get()), QList<int>{});
    }

    // A chosen criterion fills the first empty box; with all fifteen filled it goes nowhere.
    void aChosenCriterionFillsTheFirstEmptyBox() {
        WriteRemedies();
        const auto window = Opened<TFoRicCom>();
        Choose(window.get(), {"Tos", "Fiebre", "Gota"});
        // Box 2 is emptied, so the next chosen criterion goes there and not to box 4.
        Press(window.get(), "BB02");
        Choose(window.get(), {"Tos seca"});
        QCOMPARE(Box(window.get(), 2)->text(), QStringLiteral("Tos seca"));
        // Boxes 1 to 3 are already filled, so after this all fifteen are.
        for (int box = 4; box <= 15; ++box)
            Box(window.get(), box)->setText(QStringLiteral("x"));
        Choose(window.get(), {"Dolor de garganta"});
        for (int box = 1; box <= 15; ++box)
            QVERIFY(Box(window.get(), box)->text() != QStringLiteral("Dolor de garganta"));
    }

    // Typing places the list: RicCom puts only the first key of an empty text in capitals,
    // TerCom every key; Enter does nothing.
    void typingPlacesTheList_data() {
        QTest::addColumn<bool>("therapies");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("searched");
        QTest::addColumn<QString>("selected");
        // "toS s" only gains a capital on its first key because the text was empty then. The entry
        // starting with "Tos s" is "Tos seca".
        QTest::newRow("RicCom") << false << "toS s"
                                << "ToS s"
                                << "Tos seca";
        QTest::newRow("RicCom, first key") << false << "g"
                                           << "G"
                                           << "Gota";
        // TerCom puts every key in capitals, and "GO" places the list on the lowercase "gota".
        QTest::newRow("TerCom") << true << "go"
                                << "GO"
                                << "gota";
    }
    void typingPlacesTheList() {
        QFETCH(bool, therapies);
        QFETCH(QString, keys);
        QFETCH(QString, searched);
        QFETCH(QString, selected);
        WriteRemedies();
        WriteRepertory();
        std::unique_ptr<CompoundSearchWindow> window;
        if (therapies)
            window = Opened<TFoTerCom>();
        else
            window = Opened<TFoRicCom>();
        auto* search = Child<QLineEdit>(window.get(), "EdCerca");
        QTest::keyClicks(search, keys);
        QCOMPARE(search->text(), searched);
        // searchText holds the text in CP1252.
        QCOMPARE(window->searchText(), Cp1252FromQString(searched));
        QCOMPARE(Child<QListWidget>(window.get(), "ListBox1")->currentItem()->text(), selected);
        // Return neither closes the window nor puts the entry into a box.
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(window->isVisible());
        QCOMPARE(search->text(), searched);
        QCOMPARE(Box(window.get(), 1)->text(), QString());
        QTest::keyClick(search, Qt::Key_Backspace);
        // Backspace removes one character and nothing else.
        QCOMPARE(search->text(), searched.chopped(1));
    }

    // "Trova" finds from the find position on and moves it past the find; when nothing more
    // is found the first entry is selected and the position stays until EdCerca is clicked.
    void trovaFindsInTurn() {
        WriteRemedies();
        const auto window = Opened<TFoRicCom>();
        auto* search = Child<QLineEdit>(window.get(), "EdCerca");
        auto* list = Child<QListWidget>(window.get(), "ListBox1");
        // Sintomi.txt rows: 0 Dolor de garganta, 1 Fiebre, 2 Gota, 3 Tos seca, 4 Tos.
        QTest::keyClicks(search, QStringLiteral("os"));
        QCOMPARE(search->text(), QStringLiteral("Os"));
        const struct {
            int row;
            std::size_t position;
        } steps[] = {{3, 4}, {4, 5}, {0, 5}, {0, 5}};
        for (const auto& step : steps) {
            Press(window.get(), "BBTrova");
            QCOMPARE(list->currentRow(), step.row);
            QCOMPARE(window->findPosition(), step.position);
        }
        // The click empties the text and sets the position back to 0.
        QTest::mouseClick(search, Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QCOMPARE(window->searchText(), std::string());
        QCOMPARE(window->findPosition(), std::size_t(0));
        QTest::keyClicks(search, QStringLiteral("garg"));
        // "GARG" is found at row 0, giving position 1. The next press finds nothing, selects row 0
        // and keeps 1.
        Press(window.get(), "BBTrova");
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(window->findPosition(), std::size_t(1));
        Press(window.get(), "BBTrova");
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(window->findPosition(), std::size_t(1));
    }

    // TerCom on a repertory: the opening writes ProdotR.txt and TerCom.Rnd; the count ranks
    // the repertory's remedies; the detail shows pathology and posology.
    void therapiesOnTheRepertory() {
        WriteRepertory();
        const auto window = Opened<TFoTerCom>();
        // The opening itself has written ProdotR.txt, sorted, with each remedy once.
        QCOMPARE(ReadTextLines(kRepertoryRemedyNames),
                 (std::vector<std::string>{"Ají"_cp, "Malva", "Sauce"}));
        const std::vector<NameCounterRecord> initial =
            ReadAllRecords<NameCounterRecord>(kTherapyCounters);
        QCOMPARE(initial.size(), std::size_t(3));
        for (const NameCounterRecord& record : initial)
            QCOMPARE(int(record.Count), 0);
        Choose(window.get(), {"Tos", "gota", "Acné"});
        Press(window.get(), "BBricerca");
        QCOMPARE(Items(window.get(), "ListBox3"), (QStringList{"02 Sauce", "01 Malva", "01 Ají"}));
        // In the sorted order Ají, Malva, Sauce, record 2 is Sauce, which meets two criteria.
        QCOMPARE(int(ReadRecordAt<NameCounterRecord>(kTherapyCounters, 2).Count), 2);
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("02 Sauce"));
        QCOMPARE(MemoLines(window.get()),
                 (QStringList{"= Tos", "- 2 tazas", "= gota", "- 1 taza", kSeparator}));
        // Sauce meets Tos in box 1 and gota in box 2. Ají meets only Acné in box 3.
        QCOMPARE(Highlighted(window.get()), (QList<int>{1, 2}));
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("01 Ají"));
        QCOMPARE(Highlighted(window.get()), QList<int>{3});
        QVERIFY(errors_.isEmpty());
    }

    // A count that fails at any of its steps shows the error and no result; the counter file
    // is whole, as before (or as after, when only the folder's sync after the rename failed).
    void aFailedCountShowsNothing() {
        WriteRemedies();
        const auto window = Opened<TFoRicCom>();
        Choose(window.get(), {"Tos", "Gota"});
        // A first, unfailed count gives the number of fault steps and the folder as a successful
        // count leaves it.
        const auto before = Files();
        fault_seam::Reset();
        Press(window.get(), "BBricerca");
        const std::int64_t steps = fault_seam::StepsTaken();
        QVERIFY(steps > 0);
        const auto after = Files();
        QVERIFY(after != before);
        for (std::int64_t step = 1; step <= steps; ++step) {
            // Each step starts from the folder before the count.
            PutBack(before);
            // Selecting a result first puts lines in the memo, so a failed count can be seen
            // clearing them.
            ClickListEntry(window.get(), "ListBox3", QStringLiteral("02 Ruda"));
            errors_.clear();
            fault_seam::Reset();
            fault_seam::Arm(step, fault_seam::Action::Fail);
            Press(window.get(), "BBricerca");
            QVERIFY(fault_seam::Triggered());
            fault_seam::Reset();
            QCOMPARE(errors_.size(), 1);
            // Only the states before and after are allowed. The message lists the files that
            // differ.
            QVERIFY2(
                Files() == before || Files() == after,
                qPrintable(QStringLiteral("step %1:").arg(step) + Difference(before, Files())));
            QCOMPARE(Items(window.get(), "ListBox3"), QStringList{});
            QCOMPARE(MemoLines(window.get()), QStringList{});
            // A plain count right after the failure works again, with four results.
            Press(window.get(), "BBricerca");
            QCOMPARE(Items(window.get(), "ListBox3").size(), 4);
        }
        // Without ProdotA.txt the count shows one error and no results.
        fs::remove(fs::path("OpzioneH") / "ProdotA.txt");
        errors_.clear();
        Press(window.get(), "BBricerca");
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(Items(window.get(), "ListBox3"), QStringList{});
    }

    // TerCom's opening, failing at any of its writes, leaves ProdotR.txt and TerCom.Rnd both
    // as before or both as after, never one of each, shows the error and lists nothing; so
    // does a missing criteria list.
    void aFailedOpeningShowsNothing() {
        // ProdotR.txt is written for the first repertory, and then the repertory changes to a
        // single Ortiga therapy, so the opening must rewrite the names.
        WriteRepertory();
        WriteRepertoryRemedyNames();
        WriteAllRecords(kRepertory, test::Therapies({Therapy("Tos", "Ortiga")}));
        const auto before = Files();
        // The steps of the writes, which the opening takes first.
        fault_seam::Reset();
        // The same writes the opening makes are counted here, giving the step range and the state
        // after.
        WriteRepertoryRemedyNames();
        const std::int64_t steps = fault_seam::StepsTaken();
        QVERIFY(steps > 0);
        const auto after = Files();
        QVERIFY(after != before);
        for (std::int64_t step = 1; step <= steps; ++step) {
            PutBack(before);
            errors_.clear();
            fault_seam::Reset();
            fault_seam::Arm(step, fault_seam::Action::Fail);
            // Opened with the fault armed, the window must report one error and list nothing.
            const auto window = Opened<TFoTerCom>();
            QVERIFY(fault_seam::Triggered());
            fault_seam::Reset();
            QCOMPARE(errors_.size(), 1);
            QVERIFY2(
                Files() == before || Files() == after,
                qPrintable(QStringLiteral("step %1:").arg(step) + Difference(before, Files())));
            QCOMPARE(Items(window.get(), "ListBox1"), QStringList{});
        }
        PutBack(before);
        // Without Patolog.txt the therapy window shows one error and an empty list.
        fs::remove(fs::path("OpzioneH") / "Patolog.txt");
        errors_.clear();
        const auto therapies = Opened<TFoTerCom>();
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(Items(therapies.get(), "ListBox1"), QStringList{});
        errors_.clear();
        // The symptom window, opened in this same folder, also shows one error and an empty list.
        const auto symptoms = Opened<TFoRicCom>();
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(Items(symptoms.get(), "ListBox1"), QStringList{});
    }
};

// Creates the Qt application and runs every slot of the test object.
QTEST_MAIN(CompoundSearchWindowTest)
#include "CompoundSearchWindowTest.moc"
