// Window tests of the plant classification: the maintenance list, the symptom and the plant
// windows with their builders "Crea Database" and "Crea Elenchi", driven headless with Qt
// Test on small classifications each test writes itself.
#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "WindowActions.h"
#include "WindowTestHelpers.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"
#include "remedies/Classification.h"
#include "remedies/windows/UnManut1.h"
#include "remedies/windows/UnSintom2.h"
#include "remedies/windows/UnSintom3.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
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
using test::ClickListRow;
using test::Opened;
using test::Press;

PlantSymptomRecord Plant(const std::string& plant, const std::string& symptom,
                         const std::string& authors = "Mattioli", const std::string& primary = "",
                         const std::string& zodiac = "") {
    PlantSymptomRecord record;
    record.Plant = plant;
    record.Code = plant.substr(0, 3);
    record.PrimarySig = primary;
    record.SecondarySig = "mercurio";
    record.ZodiacSig = zodiac;
    record.Synthesis = "sintesi di " + plant;
    record.Symptom = symptom;
    record.Authors = authors;
    record.Notes = "nota " + symptom;
    return record;
}

template <typename Record> std::vector<Record> NameRecords(const std::vector<std::string>& names) {
    std::vector<Record> records(names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        records[i + 1].Name = names[i];
    return records;
}

// DataStf.rnd with its header, and the symptom and plant lists the builders would write.
void WriteClassification(const std::vector<PlantSymptomRecord>& records) {
    test::MakeKnowledgeFolders();
    std::vector<PlantSymptomRecord> all{Plant(kPlantHeaderName, kHeaderText)};
    all.insert(all.end(), records.begin(), records.end());
    WriteAllRecords(kPlantDatabase, all);
    WriteAllRecords(kPlantSymptomList, NameRecords<SymptomNameRecord>(DeriveSymptomList(all)));
    WriteAllRecords(kPlantList, NameRecords<PlantNameRecord>(DerivePlantLists(all).plants));
}

// The eight lines of one DbTesto.Txt record.
std::vector<std::string> Group(const std::string& plant, const std::string& primary,
                               const std::string& zodiac, const std::string& symptom) {
    return {plant, "COD", primary, "", zodiac, "sintesi", symptom, "Fuchs (1542)"};
}

void WriteSource(const std::vector<std::vector<std::string>>& groups) {
    test::MakeKnowledgeFolders();
    std::vector<std::string> lines = PlantHeaderLines();
    for (const auto& group : groups)
        lines.insert(lines.end(), group.begin(), group.end());
    WriteTextLines(kPlantSource, lines);
}

QStringList Items(QWidget* window, const char* list) {
    QStringList items;
    auto* box = Child<QListWidget>(window, list);
    for (int i = 0; i < box->count(); ++i)
        items << box->item(i)->text();
    return items;
}

QString Padded(const QString& plant) {
    return plant.leftJustified(21, QLatin1Char(' '));
}

} // namespace

class ClassificationWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    QStringList errors_;

    // Every file of OpzioneS with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        const fs::path folder = folder_->path() / "OpzioneS";
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                all[entry.path().filename().string()] =
                    folder_->read("OpzioneS/" + entry.path().filename().string());
        return all;
    }

  private slots:
    void init() { test::StartInScratchFolder(folder_, errors_); }
    void cleanup() {
        fault_seam::SetReadOnlyVolume(false);
        test::EndInScratchFolder(folder_);
    }

    // Without the classification the three windows open on empty lists, quietly.
    void missingFilesGiveEmptyLists() {
        const auto maintenance = Opened<TFoManut1>();
        const auto symptoms = Opened<TFoSintom2>();
        const auto plants = Opened<TFoSintom3>();
        QCOMPARE(Child<QListWidget>(maintenance.get(), "ListBox1")->count(), 0);
        QCOMPARE(Child<QListWidget>(symptoms.get(), "ListBox1")->count(), 0);
        QCOMPARE(Child<QListWidget>(plants.get(), "ListBox1")->count(), 0);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // File order lists record 1 first; a record without a plant reads "XXXX". Sorted, each
    // entry still shows its own record, the "XXXX" one included, and two entries that read
    // alike show their two records.
    void maintenanceListInFileAndSortedOrder() {
        WriteClassification({
            Plant("Salvia", "tosse", "Dioscoride"),
            Plant("", "febbre", "Plinio"),
            Plant("Malva   ", "tosse   ", "Fuchs"),
            Plant("Salvia", "tosse", "Gerard"),
        });
        const auto window = Opened<TFoManut1>();
        QVERIFY(!window->sortedOrder());
        const QStringList inFile{Padded("Salvia") + "tosse", Padded("XXXX") + "febbre",
                                 Padded("Malva") + "tosse", Padded("Salvia") + "tosse"};
        QCOMPARE(Items(window.get(), "ListBox1"), inFile);
        ClickListRow(window.get(), "ListBox1", 2);
        QCOMPARE(BoxText(window.get(), "EdPianta"), QStringLiteral("Malva   "));
        QCOMPARE(BoxText(window.get(), "EdSintomo"), QStringLiteral("tosse   "));
        QCOMPARE(BoxText(window.get(), "EdAutori"), QStringLiteral("Fuchs"));
        QCOMPARE(BoxText(window.get(), "EdSigla"), QStringLiteral("Mal"));
        QCOMPARE(BoxText(window.get(), "EdSegSec"), QStringLiteral("mercurio"));
        QCOMPARE(BoxText(window.get(), "EdSintesi"), QStringLiteral("sintesi di Malva   "));
        QCOMPARE(BoxText(window.get(), "EdNote"), QStringLiteral("nota tosse   "));

        Press(window.get(), "BitBtn1");
        QVERIFY(window->sortedOrder());
        QCOMPARE(Items(window.get(), "ListBox1"),
                 (QStringList{Padded("Malva") + "tosse", Padded("Salvia") + "tosse",
                              Padded("Salvia") + "tosse", Padded("XXXX") + "febbre"}));
        const struct {
            int row;
            std::size_t record;
            const char* authors;
        } rows[] = {{3, 2, "Plinio"}, {1, 1, "Dioscoride"}, {2, 4, "Gerard"}, {0, 3, "Fuchs"}};
        for (const auto& r : rows) {
            ClickListRow(window.get(), "ListBox1", r.row);
            QCOMPARE(window->shownRecord(), r.record);
            QCOMPARE(BoxText(window.get(), "EdAutori"), QString::fromLatin1(r.authors));
        }
        QCOMPARE(BoxText(window.get(), "EdPianta"), QStringLiteral("Malva   "));

        // Back to file order, and file order again whenever the window opens.
        Press(window.get(), "BitBtn1");
        QCOMPARE(Items(window.get(), "ListBox1"), inFile);
        Press(window.get(), "BitBtn1");
        window->hide();
        window->show();
        QVERIFY(!window->sortedOrder());
        QCOMPARE(Items(window.get(), "ListBox1"), inFile);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // A symptom lists its plants with 40 hyphens, the synthesis and the record number; the
    // boxes show the last of them. One whose records name no plant shows the authors of the
    // last of them instead. An entry that no record has shows nothing.
    void symptomLookup_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("plants");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("plantBox");
        QTest::addColumn<QString>("authorsBox");
        QTest::addColumn<QString>("alternative"); // empty: hidden
        const QString rule(40, QLatin1Char('-'));
        QTest::newRow("two plants") << "tosse" << QStringList{"Salvia" + rule, "Malva" + rule}
                                    << QStringList{"0001", "0003"} << "Malva"
                                    << "Fuchs"
                                    << "";
        QTest::newRow("no plant") << "febbre" << QStringList{} << QStringList{} << ""
                                  << ""
                                  << "Plinio";
        QTest::newRow("one plant and one without")
            << "ansia" << QStringList{"Melissa" + rule} << QStringList{"0006"} << "Melissa"
            << "Hildegard"
            << "";
        QTest::newRow("no record") << "mal di testa" << QStringList{} << QStringList{} << ""
                                   << ""
                                   << "";
    }
    void symptomLookup() {
        QFETCH(QString, entry);
        QFETCH(QStringList, plants);
        QFETCH(QStringList, numbers);
        QFETCH(QString, plantBox);
        QFETCH(QString, authorsBox);
        QFETCH(QString, alternative);
        WriteClassification({
            Plant("Salvia", "tosse", "Dioscoride", "giove"), // 1
            Plant("", "febbre", "Dioscoride"),               // 2
            Plant("Malva", "tosse   ", "Fuchs", "venere"),   // 3
            Plant("", "febbre", "Plinio"),                   // 4
            Plant("", "ansia", "Galeno"),                    // 5
            Plant("Melissa", "ansia", "Hildegard"),          // 6
        });
        // A symptom list that names one symptom more than the database holds.
        std::vector<std::string> listed = ReadSymptomList();
        listed.push_back("mal di testa");
        WriteAllRecords(kPlantSymptomList, NameRecords<SymptomNameRecord>(listed));

        const auto window = Opened<TFoSintom2>();
        ClickListEntry(window.get(), "ListBox1", entry);
        QCOMPARE(BoxText(window.get(), "EdSintomo"), entry);
        QCOMPARE(Items(window.get(), "ListBoxPiante"), plants);
        QCOMPARE(Items(window.get(), "ListBoxNum"), numbers);
        QCOMPARE(Items(window.get(), "ListBoxSintesi").size(), plants.size());
        QCOMPARE(BoxText(window.get(), "EdPianta"), plantBox);
        QCOMPARE(BoxText(window.get(), "EdAutori"), authorsBox);
        auto* other = Child<QLineEdit>(window.get(), "EdAlternativa");
        QCOMPARE(other->isVisible(), !alternative.isEmpty());
        QCOMPARE(other->text(), alternative);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // A click on a plant shows its own record; the next symptom clears what the last showed.
    void plantOfASymptomAndTheNextSymptom() {
        WriteClassification({
            Plant("Salvia", "tosse", "Dioscoride", "giove", "sagittario"),
            Plant("", "febbre", "Plinio"),
            Plant("Malva", "tosse", "Fuchs", "venere", "toro"),
        });
        const auto window = Opened<TFoSintom2>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("tosse"));
        ClickListRow(window.get(), "ListBoxPiante", 0);
        QCOMPARE(BoxText(window.get(), "EdPianta"), QStringLiteral("Salvia"));
        QCOMPARE(BoxText(window.get(), "EdSegPri"), QStringLiteral("giove"));
        QCOMPARE(BoxText(window.get(), "EdSegZod"), QStringLiteral("sagittario"));
        QCOMPARE(BoxText(window.get(), "EdAutori"), QStringLiteral("Dioscoride"));
        QCOMPARE(Child<QListWidget>(window.get(), "ListBoxNum")->currentRow(), 0);
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("febbre"));
        QCOMPARE(BoxText(window.get(), "EdPianta"), QString());
        QCOMPARE(BoxText(window.get(), "EdSegPri"), QString());
        QCOMPARE(Items(window.get(), "ListBoxPiante"), QStringList());
        QCOMPARE(BoxText(window.get(), "EdAlternativa"), QStringLiteral("Plinio"));
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("tosse"));
        QVERIFY(!Child<QLineEdit>(window.get(), "EdAlternativa")->isVisible());
    }

    // The search box: the first key in capitals, Backspace drops a key, Enter looks up the
    // entry reached and leaves the typed text as it was, a click empties the box.
    void typingFindsASymptom() {
        WriteClassification({Plant("Salvia", "ansia"), Plant("Malva", "febbre"),
                             Plant("Ruta", "tosse"), Plant("Aglio", "tosse secca")});
        const auto window = Opened<TFoSintom2>();
        auto* box = Child<QLineEdit>(window.get(), "EditCerca");
        auto* list = Child<QListWidget>(window.get(), "ListBox1");
        QTest::keyClicks(box, QStringLiteral("fx"));
        QCOMPARE(window->searchText(), std::string("Fx"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("F"));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("febbre"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(BoxText(window.get(), "EdSintomo"), QStringLiteral("febbre"));
        QCOMPARE(Items(window.get(), "ListBoxPiante").size(), 1);
        QCOMPARE(window->searchText(), std::string("F"));
        QTest::keyClicks(box, QStringLiteral("x"));
        QCOMPARE(window->searchText(), std::string("Fx"));
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QTest::keyClicks(box, QStringLiteral("tosse s"));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("tosse secca"));
    }

    // 30 records of a plant: 26 on page 1, 4 on page 2, "Pagina 1/2"; the arrows stay within
    // the pages and one pair of lists shows at a time. A plant of one page hides the arrows.
    void plantLookupPages() {
        std::vector<PlantSymptomRecord> records{Plant("Malva", "tosse", "Fuchs", "venere")};
        for (int i = 1; i <= 30; ++i)
            records.push_back(Plant(i % 2 ? "Ruta" : "Ruta   ", "sintomo " + std::to_string(i),
                                    "autore " + std::to_string(i), "marte", "ariete"));
        records.back().PrimarySig = "saturno";
        WriteClassification(records);
        const auto window = Opened<TFoSintom3>();
        auto* label = Child<QLabel>(window.get(), "LabPagine");
        auto* spin = Child(window.get(), "SpinButton1");
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruta"));
        QCOMPARE(BoxText(window.get(), "EdPianta"), QStringLiteral("Ruta"));
        QCOMPARE(BoxText(window.get(), "EdSegPri"), QStringLiteral("saturno")); // the last record
        QCOMPARE(BoxText(window.get(), "EdSegZod"), QStringLiteral("ariete"));
        const QString rule(120, QLatin1Char('-'));
        const QStringList page1 = Items(window.get(), "ListBoxSintomi");
        QCOMPARE(page1.size(), 26);
        QCOMPARE(page1.front(), "sintomo 1" + rule);
        QCOMPARE(Items(window.get(), "ListBoxAutori").size(), 26);
        QCOMPARE(Items(window.get(), "ListBoxSintomiBis").size(), 4);
        QCOMPARE(Items(window.get(), "ListBoxAutoriBis").back(), "autore 30" + rule);
        QVERIFY(Items(window.get(), "ListBoxSintomiTer").isEmpty());
        QVERIFY(spin->isVisible());
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Pagina 1/2"));

        const auto shownPair = [&] {
            QStringList shown;
            for (const char* name :
                 {"ListBoxSintomi", "ListBoxAutori", "ListBoxSintomiBis", "ListBoxAutoriBis",
                  "ListBoxSintomiTer", "ListBoxAutoriTer", "ListBoxSintomiQua", "ListBoxAutoriQua"})
                if (Child(window.get(), name)->isVisible())
                    shown << QString::fromLatin1(name);
            return shown;
        };
        QCOMPARE(shownPair(), (QStringList{"ListBoxSintomi", "ListBoxAutori"}));
        const struct {
            const char* arrow;
            const char* label;
            QStringList pair;
        } steps[] = {
            {"SpinButton1Down", "Pagina 2/2", {"ListBoxSintomiBis", "ListBoxAutoriBis"}},
            {"SpinButton1Down", "Pagina 2/2", {"ListBoxSintomiBis", "ListBoxAutoriBis"}},
            {"SpinButton1Up", "Pagina 1/2", {"ListBoxSintomi", "ListBoxAutori"}},
            {"SpinButton1Up", "Pagina 1/2", {"ListBoxSintomi", "ListBoxAutori"}},
        };
        for (const auto& step : steps) {
            Press(window.get(), step.arrow);
            QCOMPARE(label->text(), QString::fromLatin1(step.label));
            QCOMPARE(shownPair(), step.pair);
        }

        Press(window.get(), "SpinButton1Down");
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Malva"));
        QCOMPARE(window->page(), 1);
        QCOMPARE(window->pageCount(), 1);
        QCOMPARE(shownPair(), (QStringList{"ListBoxSintomi", "ListBoxAutori"}));
        QCOMPARE(Items(window.get(), "ListBoxSintomi"), QStringList{"tosse" + rule});
        QVERIFY(Items(window.get(), "ListBoxSintomiBis").isEmpty());
        QVERIFY(!spin->isVisible());
        QVERIFY(!label->isVisible());
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // A plant with a serious hazard shows its "ATTENZIONE" line in red under its synthesis;
    // the next plant, without one, clears it; the notice of the sample stays in view.
    void plantWarningLine() {
        WriteClassification({Plant("Ruta", "tosse", "Dioscoride", "sole"),
                             Plant("Malva", "tosse", "Fuchs", "venere")});
        WriteTextLines(kPlantWarnings, {"Ruta", "ATTENZIONE: tossica ad alte dosi."});
        const auto window = Opened<TFoSintom3>();
        auto* warning = Child<QLabel>(window.get(), "LabAttenzione");
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruta"));
        QCOMPARE(warning->text(), QStringLiteral("ATTENZIONE: tossica ad alte dosi."));
        QVERIFY(warning->isVisible());
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Malva"));
        QVERIFY(warning->text().isEmpty());
        QVERIFY(Child<QLabel>(window.get(), "LabCampione")->text().contains("non è un consiglio"));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // "Crea Database" from the window: DataStf.rnd and Sintomi.rnd written from DbTesto.Txt,
    // the list refilled and the count reported; the new symptoms can be looked up at once.
    void creaDatabaseFromTheWindow() {
        WriteSource({Group("Ruta", "marte", "ariete", "tosse"),
                     Group("Malva", "venere", "toro", "tosse   "),
                     Group("Salvia", "giove", "sagittario", "ansia")});
        const auto window = Opened<TFoSintom2>();
        QCOMPARE(Child<QListWidget>(window.get(), "ListBox1")->count(), 0);
        Press(window.get(), "Button1");
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(Items(window.get(), "ListBox1"), (QStringList{"ansia", "tosse"}));
        QCOMPARE(Child<QLabel>(window.get(), "LabEsito")->text(),
                 QStringLiteral("Crea Database: 3 registros en DataStf.rnd y 2 síntomas en "
                                "Sintomi.rnd."));
        QCOMPARE(ReadAllRecords<PlantSymptomRecord>(kPlantDatabase).size(), std::size_t(4));
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("tosse"));
        QCOMPARE(Items(window.get(), "ListBoxNum"), (QStringList{"0001", "0002"}));
    }

    // "Crea Elenchi" from the window: a zodiacal signature "leone, sagittario" puts the plant
    // into both sign lists; "sole" with trailing blanks counts for the Sun, "sole e luna" for
    // neither. The window lists every plant afterwards, whatever list was written last.
    void creaElenchiFromTheWindow() {
        WriteClassification({
            Plant("Iperico", "tristezza", "Gerard", "sole     ", "leone, sagittario"),
            Plant("Calendula", "ferite", "Fuchs", "sole e luna", "leone"),
            Plant("Malva", "tosse", "Dioscoride", "venere", "toro"),
            Plant("", "febbre", "Plinio", "luna", "pesci"),
        });
        fs::remove(folder_->path() / "OpzioneS" / "Piante.rnd");
        const auto window = Opened<TFoSintom3>();
        QCOMPARE(Child<QListWidget>(window.get(), "ListBox1")->count(), 0);
        Press(window.get(), "Button1");
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(Items(window.get(), "ListBox1"), (QStringList{"Calendula", "Iperico", "Malva"}));
        QCOMPARE(Child<QLabel>(window.get(), "LabEsito")->text(),
                 QStringLiteral("Crea Elenchi: 20 listas escritas, 3 plantas en Piante.rnd, 7 "
                                "listas de planetas y 12 de signos."));
        using Names = std::vector<std::string>;
        const struct {
            const char* file;
            Names plants;
        } lists[] = {
            {"OpzioneS\\Leone.Rnd", {"Calendula", "Iperico"}},
            {"OpzioneS\\Sagittario.Rnd", {"Iperico"}},
            {"OpzioneS\\Toro.Rnd", {"Malva"}},
            {"OpzioneS\\Pesci.Rnd", {}},
            {"OpzioneS\\SolePri.Rnd", {"Iperico"}},
            {"OpzioneS\\LunaPri.Rnd", {}},
            {"OpzioneS\\VenePri.Rnd", {"Malva"}},
            {"OpzioneS\\Piante.rnd", {"Calendula", "Iperico", "Malva"}},
        };
        for (const auto& list : lists)
            QCOMPARE(ReadPlantList(list.file), list.plants);
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Iperico"));
        QCOMPARE(BoxText(window.get(), "EdSegZod"), QStringLiteral("leone, sagittario"));
    }

    // A builder that fails reports it in the error box, says nothing of success and leaves
    // every file and the list as they were: a missing source, a read-only volume, a write
    // that fails half way through.
    void failuresAreReportedAndWriteNothing_data() {
        QTest::addColumn<bool>("database"); // "Crea Database", else "Crea Elenchi"
        QTest::addColumn<QString>("fault");
        for (const bool database : {true, false}) {
            const char* name = database ? "crea database, " : "crea elenchi, ";
            QTest::newRow((std::string(name) + "missing source").c_str()) << database << "missing";
            QTest::newRow((std::string(name) + "read-only").c_str()) << database << "read-only";
            QTest::newRow((std::string(name) + "write half way").c_str()) << database << "half way";
        }
    }
    void failuresAreReportedAndWriteNothing() {
        QFETCH(bool, database);
        QFETCH(QString, fault);
        WriteSource({Group("Ruta", "marte", "ariete", "tosse"),
                     Group("Malva", "venere", "toro", "febbre")});
        ImportPlantDatabase();
        BuildPlantLists();
        // A source that no longer agrees with what was built from it.
        WriteSource({Group("Salvia", "giove", "sagittario", "ansia")});
        std::unique_ptr<QDialog> window;
        if (database)
            window = Opened<TFoSintom2>();
        else
            window = Opened<TFoSintom3>();
        const QStringList listed = Items(window.get(), "ListBox1");

        if (fault == QLatin1String("missing"))
            fs::remove(folder_->path() / "OpzioneS" / (database ? "DbTesto.Txt" : "DataStf.rnd"));
        std::int64_t steps = 0;
        if (fault == QLatin1String("half way")) {
            // The steps of a whole run, counted on a copy of the folder.
            const auto before = files();
            fault_seam::Reset();
            database ? (void)ImportPlantDatabase() : (void)BuildPlantLists();
            steps = fault_seam::StepsTaken();
            QVERIFY(steps > 2);
            for (const auto& [name, bytes] : files())
                if (!before.count(name))
                    fs::remove(folder_->path() / "OpzioneS" / name);
            for (const auto& [name, bytes] : before)
                folder_->write("OpzioneS/" + name, bytes);
            fault_seam::Reset();
            fault_seam::Arm(steps / 2, fault_seam::Action::Fail);
        }
        const auto before = files();
        fault_seam::SetReadOnlyVolume(fault == QLatin1String("read-only"));
        Press(window.get(), "Button1");
        fault_seam::SetReadOnlyVolume(false);
        if (steps > 0)
            QVERIFY(fault_seam::Triggered());
        fault_seam::Reset();

        QCOMPARE(errors_.size(), 1);
        QCOMPARE(Child<QLabel>(window.get(), "LabEsito")->text(), QString());
        QCOMPARE(Items(window.get(), "ListBox1"), listed);
        const auto after = files();
        QCOMPARE(after.size(), before.size());
        for (const auto& [name, bytes] : before)
            QVERIFY2(after.count(name) && after.at(name) == bytes, name.c_str());
    }
};

QTEST_MAIN(ClassificationWindowTest)
#include "ClassificationWindowTest.moc"
