// Window tests of the remedy, symptom and therapy browsers, driven headless with Qt Test on
// small knowledge bases each test writes itself.
#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "WindowActions.h"
#include "WindowTestHelpers.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/TextFile.h"
#include "remedies/RemedyIndex.h"
#include "remedies/windows/UnRimed.h"
#include "remedies/windows/UnSintom1.h"
#include "remedies/windows/UnTerapi.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace exo;

namespace {

using test::BoxText;
using test::Child;
using test::ClickListEntry;
using test::Opened;
using test::Press;
using test::Remedy;

QString Q(const std::string& cp1252) {
    return QStringFromCp1252(cp1252);
}

std::string Numbered(const char* stem, int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %03d", stem, i);
    return text;
}

// `count` records of one remedy, each with its own indication and texts.
std::vector<RemedyRecord> RecordsOf(const std::string& name, int count) {
    std::vector<RemedyRecord> records;
    for (int i = 1; i <= count; ++i) {
        RemedyRecord record = Remedy(name, Numbered("Sintoma", i), "Sol", "Leo");
        record.setPosology(Numbered("Posologia", i));
        record.setSynthesis(Numbered("Sintesis", i));
        record.setNotes(Numbered("Nota", i));
        record.setExtraNotes(Numbered("Extra", i));
        records.push_back(record);
    }
    return records;
}

// The database and its indexes, as a rebuild writes them.
void WriteDatabase(const std::vector<RemedyRecord>& records) {
    test::MakeKnowledgeFolders();
    WriteAllRecords(kRemedyDatabase, test::Remedies(records));
    RemedyIndexRebuild();
}

} // namespace

class RemedyBrowsersWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    QStringList errors_;

    static QString note(QWidget* window) {
        return Child<QPlainTextEdit>(window, "MemoNote")->toPlainText();
    }
    static QColor colour(QWidget* window, const char* name) {
        return Child<QLineEdit>(window, name)->palette().color(QPalette::Base);
    }

  private slots:
    void init() { test::StartInScratchFolder(folder_, errors_); }
    void cleanup() { test::EndInScratchFolder(folder_); }

    // 15 records fill the 14 rows and turn the page box red; the 15th stands on page 2.
    // 14 records fit one page.
    void pagingThroughTheRecordsOfARemedy_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("row1AfterNext");
        QTest::newRow("15 records") << 15 << "1/2" << true << "2/2"
                                    << "Sintoma 015";
        QTest::newRow("14 records") << 14 << "1/1" << false << "1/1"
                                    << "Sintoma 001";
        QTest::newRow("28 records") << 28 << "1/2" << true << "2/2"
                                    << "Sintoma 015";
    }
    void pagingThroughTheRecordsOfARemedy() {
        QFETCH(int, records);
        QFETCH(QString, first);
        QFETCH(bool, red);
        QFETCH(QString, second);
        QFETCH(QString, row1AfterNext);
        WriteDatabase(RecordsOf("Ruda", records));
        const auto window = Opened<TFoRimed>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda"));
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Ruda"));
        QCOMPARE(BoxText(window.get(), "Edit1"), first);
        QCOMPARE(colour(window.get(), "Edit1"), red ? QColor(Qt::red) : QColor(Qt::cyan));
        QCOMPARE(BoxText(window.get(), "EdD14"), QStringLiteral("Sintoma 014"));
        QCOMPARE(BoxText(window.get(), "EdA1"), QStringLiteral("Sol "));
        QCOMPARE(BoxText(window.get(), "EdS1"), QStringLiteral("Leo"));
        Press(window.get(), "BBseguito");
        QCOMPARE(BoxText(window.get(), "Edit1"), second);
        QCOMPARE(BoxText(window.get(), "EdD1"), row1AfterNext);
        Press(window.get(), "BBseguito");
        QCOMPARE(BoxText(window.get(), "Edit1"), second);
        QCOMPARE(BoxText(window.get(), "EdD1"), row1AfterNext);
        Press(window.get(), "BBAnticipo");
        QCOMPARE(BoxText(window.get(), "Edit1"), first);
        QCOMPARE(BoxText(window.get(), "EdD1"), QStringLiteral("Sintoma 001"));
    }

    // Every one of 200 records of a remedy is reachable by paging (none dropped after the
    // 139th), each once.
    void twoHundredHitsAreAllReachable() {
        WriteDatabase(RecordsOf("Ruda", 200));
        const auto window = Opened<TFoRimed>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda"));
        QCOMPARE(window->hits().size(), std::size_t(200));
        std::set<QString> shown;
        for (int page = 1; page <= 15; ++page) {
            QCOMPARE(BoxText(window.get(), "Edit1"), QStringLiteral("%1/15").arg(page));
            for (int row = 1; row <= 14; ++row) {
                const QString symptom =
                    BoxText(window.get(), QStringLiteral("EdD%1").arg(row).toLatin1().constData());
                if (!symptom.isEmpty())
                    shown.insert(symptom);
            }
            Press(window.get(), "BBseguito");
        }
        QCOMPARE(shown.size(), std::size_t(200));
        QVERIFY(shown.count(QStringLiteral("Sintoma 200")));
        QVERIFY(shown.count(QStringLiteral("Sintoma 140")));
        QCOMPARE(BoxText(window.get(), "EdD4"), QStringLiteral("Sintoma 200"));
        QCOMPARE(BoxText(window.get(), "EdD5"), QString());
    }

    // SB3 shows posology, synthesis, notes, additional notes of row 3's record, then the
    // posology again; after paging it goes on from the state it had, on the new record.
    void rowButtonCyclesItsNotes() {
        WriteDatabase(RecordsOf("Ruda", 17));
        const auto window = Opened<TFoRimed>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda"));
        const QStringList expected{
            "Ruda - Posología", "Posologia 003", "Ruda - Síntesis psíquica", "Sintesis 003",
            "Ruda - Notas",     "Nota 003",      "Ruda - Notas adicionales", "Extra 003",
            "Ruda - Posología", "Posologia 003"};
        for (int press = 0; press < 5; ++press) {
            Press(window.get(), "SB3");
            QCOMPARE(Child<QLabel>(window.get(), "LabNote")->text(), expected[2 * press]);
            QCOMPARE(note(window.get()), expected[2 * press + 1]);
        }
        QCOMPARE(window->rowState(2), 1);
        Press(window.get(), "BBseguito");
        Press(window.get(), "SB3");
        QCOMPARE(note(window.get()), QStringLiteral("Sintesis 017"));
        // A row without a record does nothing.
        Press(window.get(), "SB4");
        QCOMPARE(note(window.get()), QStringLiteral("Sintesis 017"));
        QCOMPARE(window->rowState(3), 0);
        // A new selection starts every row again.
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda"));
        Press(window.get(), "SB3");
        QCOMPARE(note(window.get()), QStringLiteral("Posologia 003"));
    }

    // A 900-character posology: whole in the symptom browser's grid, its first 750
    // characters in the remedy browser's note area.
    void aLongPosology() {
        std::string posology;
        for (int i = 0; i < 900; ++i)
            posology += static_cast<char>('a' + i % 26);
        RemedyRecord record = Remedy("Ruda", "Tos seca");
        record.setPosology(posology);
        WriteDatabase({record, Remedy("Malva", "Tos seca")});

        const auto symptoms = Opened<TFoSintom1>();
        ClickListEntry(symptoms.get(), "ListBox1", QStringLiteral("Tos seca"));
        QCOMPARE(BoxText(symptoms.get(), "EdDist"), QStringLiteral("Tos seca"));
        QCOMPARE(BoxText(symptoms.get(), "EdP1"), QStringLiteral("Ruda"));
        QCOMPARE(BoxText(symptoms.get(), "EdD1"), Q(posology));
        QCOMPARE(BoxText(symptoms.get(), "EdP2"), QStringLiteral("Malva"));
        QCOMPARE(BoxText(symptoms.get(), "Edit1"), QStringLiteral("1/1"));
        Press(symptoms.get(), "SB2");
        QCOMPARE(note(symptoms.get()), QStringLiteral("No hay advertencias para este remedio"));

        const auto remedies = Opened<TFoRimed>();
        ClickListEntry(remedies.get(), "ListBox1", QStringLiteral("Ruda"));
        Press(remedies.get(), "SB1");
        QCOMPARE(note(remedies.get()), Q(posology.substr(0, 750)));
    }

    // The alias line of a typed remedy lists the records of its full name, with the
    // product type's long name; a remedy without warnings says so.
    void anAliasEntryAndTheSpecificUseNote() {
        RemedyRecord hypericum = Remedy("MZA Hypericum", "Heridas", "Sol", "Leo");
        hypericum.setSynthesis("Luz en la oscuridad");
        RemedyRecord specific = Remedy("Ruda (2)", "Tos");
        specific.setWarnings("No en el embarazo");
        WriteDatabase({hypericum, Remedy("MZA Hypericum", "Tristeza"), specific});
        const QString alias = QStringLiteral("Hypericum (MZA)") + QString(55, QLatin1Char(' ')) +
                              QStringLiteral("MZA Hypericum");
        const auto window = Opened<TFoRimed>();
        auto* pare = Child<QPlainTextEdit>(window.get(), "MemoPare");
        ClickListEntry(window.get(), "ListBox1", alias);
        QCOMPARE(window->hits().size(), std::size_t(2));
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("MZA Hypericum"));
        QCOMPARE(Child<QLabel>(window.get(), "LabSpeci")->text(),
                 QStringLiteral("(Alchemical-Orvexic Macerated of Verdanis)"));
        QCOMPARE(BoxText(window.get(), "EdAvve"),
                 QStringLiteral("No hay advertencias para este remedio"));
        QCOMPARE(BoxText(window.get(), "EdD2"), QStringLiteral("Tristeza"));
        QVERIFY(!pare->isVisible());

        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda (2)"));
        QVERIFY(pare->isVisible());
        QCOMPARE(Child<QLabel>(window.get(), "LabSpeci")->text(), QString());
        QCOMPARE(BoxText(window.get(), "EdAvve"), QStringLiteral("No en el embarazo"));
        // The warnings enlarged, and closed with a click.
        auto* large = Child<QPlainTextEdit>(window.get(), "MemoAvveLarge");
        QTest::mouseDClick(Child<QLineEdit>(window.get(), "EdAvve"), Qt::LeftButton);
        QVERIFY(large->isVisible());
        QCOMPARE(large->toPlainText(), QStringLiteral("No en el embarazo"));
        QTest::mouseClick(large->viewport(), Qt::LeftButton);
        QVERIFY(!large->isVisible());
    }

    void theWordListOfAPlanetAndASignBox() {
        RemedyRecord record = Remedy("Ruda", "Tos", "Sol-Marte", "Aries Leo");
        record.SignPlanetSecondary = "Luna";
        WriteDatabase({record});
        const auto window = Opened<TFoRimed>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda"));
        auto* planets = Child<QLineEdit>(window.get(), "EdA1");
        QCOMPARE(planets->text(), QStringLiteral("Sol-Marte Luna"));
        auto* words = Child<QListWidget>(window.get(), "list");
        QTest::mouseDClick(planets, Qt::LeftButton);
        QVERIFY(words->isVisible());
        QStringList listed;
        for (int i = 0; i < words->count(); ++i)
            listed << words->item(i)->text();
        QCOMPARE(listed, (QStringList{"§ Sol", "§ Marte", "Luna"}));
        QCOMPARE(words->pos(), planets->pos());
        QTest::mouseClick(planets, Qt::LeftButton);
        QVERIFY(!words->isVisible());
        QTest::mouseDClick(Child<QLineEdit>(window.get(), "EdS1"), Qt::LeftButton);
        QCOMPARE(words->count(), 2);
        QCOMPARE(words->item(0)->text(), QStringLiteral("Aries"));
    }

    // "Limpiar" clears what is shown but keeps the hits: the row buttons find empty rows,
    // paging shows the hits again.
    void clearingKeepsTheHits() {
        WriteDatabase(RecordsOf("Ruda", 15));
        const auto window = Opened<TFoRimed>();
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Ruda"));
        Press(window.get(), "SB1");
        Press(window.get(), "BitBtn1");
        QCOMPARE(BoxText(window.get(), "EdRime"), QString());
        QCOMPARE(BoxText(window.get(), "EdP1"), QString());
        QCOMPARE(BoxText(window.get(), "Edit1"), QString());
        QCOMPARE(note(window.get()), QString());
        QCOMPARE(Child<QLabel>(window.get(), "LabNote")->text(), QStringLiteral("Notes"));
        Press(window.get(), "SB1");
        QCOMPARE(note(window.get()), QString());
        Press(window.get(), "BBseguito");
        QCOMPARE(BoxText(window.get(), "EdD1"), QStringLiteral("Sintoma 015"));
        QCOMPARE(window->hits().size(), std::size_t(15));
    }

    // Typed letters go into the search text in capitals and place the list; Enter opens the
    // entry the list stands on; a click on the box starts the search again.
    void searchAsYouTypeAndEnter() {
        WriteDatabase({Remedy("Abedul", "Fiebre"), Remedy("Malva", "Tos"), Remedy("RUDA", "Tos"),
                       Remedy("Zarza", "Gota")});
        const auto window = Opened<TFoRimed>();
        auto* box = Child<QLineEdit>(window.get(), "EdCerca");
        auto* list = Child<QListWidget>(window.get(), "ListBox1");
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClicks(box, QStringLiteral("ru"));
        QCOMPARE(window->searchText(), std::string("RU"));
        QCOMPARE(box->text(), QStringLiteral("RU"));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("RUDA"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(window->searchText(), std::string("R"));
        QTest::keyClick(box, Qt::Key_U);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("RUDA"));
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(window->searchText(), std::string());
        QCOMPARE(box->text(), QString());
    }

    void anEntryWithoutRecordsAndAMissingList() {
        WriteDatabase({Remedy("Ruda", "Tos")});
        auto window = Opened<TFoRimed>();
        window->selectEntry("Saúco"_cp);
        QVERIFY(window->hits().empty());
        QCOMPARE(BoxText(window.get(), "EdP1"), QString());
        QCOMPARE(BoxText(window.get(), "Edit1"), QString());
        QVERIFY(errors_.isEmpty());
        window.reset();
        std::filesystem::remove(folder_->path() / "OpzioneH" / "ProdotB.txt");
        window = Opened<TFoRimed>();
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(Child<QListWidget>(window.get(), "ListBox1")->count(), 0);
    }

    // The therapy browser: the first press on a row shows the pair's repertory notes (or
    // that there are none), the second the remedy's warnings.
    void therapyRowsShowNotesThenWarnings() {
        RemedyRecord ruda = Remedy("Ruda", "Tos");
        ruda.setWarnings("No en el embarazo");
        WriteDatabase({ruda});
        RepertoryRecord noted = test::Therapy("Tos", "Malva", "5 g");
        noted.setNotes("Con miel");
        WriteAllRecords(kRepertory, test::Therapies({test::Therapy("Tos", "Ruda", "10 gotas"),
                                                     noted, test::Therapy("Gota", "Ruda")}));
        RepertoryIndexRebuild();
        const auto window = Opened<TFoTerapi>();
        auto* list = Child<QListWidget>(window.get(), "ListBox1");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Gota"));
        ClickListEntry(window.get(), "ListBox1", QStringLiteral("Tos"));
        QCOMPARE(BoxText(window.get(), "EdPato"), QStringLiteral("Tos"));
        QCOMPARE(BoxText(window.get(), "EdP1"), QStringLiteral("Ruda"));
        QCOMPARE(BoxText(window.get(), "EdD1"), QStringLiteral("10 gotas"));
        QCOMPARE(BoxText(window.get(), "EdP2"), QStringLiteral("Malva"));
        auto* label = Child<QLabel>(window.get(), "LabNote");
        const QString steps[][2] = {
            {"Notas sobre Ruda / Tos",
             "No hay notas grabadas para esta combinación Patología-Rimedy"},
            {"Ruda - Advertencias", "No en el embarazo"},
            {"Notas sobre Ruda / Tos",
             "No hay notas grabadas para esta combinación Patología-Rimedy"},
        };
        for (const auto& [caption, shown] : steps) {
            Press(window.get(), "SB1");
            QCOMPARE(label->text(), caption);
            QCOMPARE(note(window.get()), shown);
        }
        Press(window.get(), "SB2");
        QCOMPARE(note(window.get()), QStringLiteral("Con miel"));
        Press(window.get(), "SB2");
        QCOMPARE(label->text(),
                 QStringLiteral("Malva No se ha encontrado en la base de datos principal"));
        QCOMPARE(note(window.get()), QString());
        // The dosage enlarged at its box.
        auto* zoom = Child<QPlainTextEdit>(window.get(), "MemoZoom");
        auto* dosage = Child<QLineEdit>(window.get(), "EdD2");
        QTest::mouseDClick(dosage, Qt::LeftButton);
        QVERIFY(zoom->isVisible());
        QCOMPARE(zoom->pos(), dosage->pos());
        QCOMPARE(zoom->toPlainText(), QStringLiteral("5 g"));
        Press(window.get(), "BitBtn2");
        QVERIFY(!zoom->isVisible());
    }

    // Without Patolog.txt the therapy browser opens with an empty list and no error.
    void theTherapyBrowserWithoutItsIndex() {
        test::MakeKnowledgeFolders();
        const auto window = Opened<TFoTerapi>();
        QCOMPARE(Child<QListWidget>(window.get(), "ListBox1")->count(), 0);
        QVERIFY(errors_.isEmpty());
    }
};

QTEST_MAIN(RemedyBrowsersWindowTest)
#include "RemedyBrowsersWindowTest.moc"
