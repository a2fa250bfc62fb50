// Window tests of the signature, weakness, plant and synthesis searches and of the curative
// principles, driven headless with Qt Test on small knowledge bases each test writes.
#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "WindowActions.h"
#include "WindowTestHelpers.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/TextFile.h"
#include "remedies/CurativePrinciples.h"
#include "remedies/windows/UnMali.h"
#include "remedies/windows/UnPiante.h"
#include "remedies/windows/UnPrinci.h"
#include "remedies/windows/UnSegnat.h"
#include "remedies/windows/UnSintesi.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>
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
using test::Therapy;

RemedyRecord Signed(const std::string& name, const std::string& primary,
                    const std::string& secondary, const std::string& zodiac) {
    RemedyRecord record = Remedy(name, "Tos " + name, primary, zodiac);
    record.SignPlanetSecondary = secondary;
    return record;
}

void WriteDatabase(const std::vector<RemedyRecord>& records) {
    test::MakeKnowledgeFolders();
    WriteAllRecords(kRemedyDatabase, test::Remedies(records));
}

QStringList Entries(QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

} // namespace

class RemedySearchesWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    QStringList errors_;

    // The remedy names of the signature grid's rows, up to the first empty row.
    static QStringList GridNames(QWidget* window) {
        QStringList names;
        for (int row = 1; row <= 14; ++row) {
            const QString name = BoxText(window, QStringLiteral("EdP%1").arg(row));
            if (name.isEmpty())
                break;
            names << name;
        }
        return names;
    }

  private slots:
    void init() { test::StartInScratchFolder(folder_, errors_); }
    void cleanup() { test::EndInScratchFolder(folder_); }

    // The signature search for a planet and a sign: planet in either planetary signature,
    // sign in the zodiacal one, "Cualquier" for any; each remedy once, in list order.
    void signatureSearch_data() {
        QTest::addColumn<QString>("planet");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("any planet, any sign")
            << "RBNoPia"
            << "RBNoSeg" << QStringList{"Abedul", "malva", "Ortiga", "Ruda"};
        QTest::newRow("Marte, secondary only") << "RBmar"
                                               << "RBNoSeg" << QStringList{"malva", "Ruda"};
        QTest::newRow("Marte in Aries") << "RBmar"
                                        << "RBari" << QStringList{"Ruda"};
        QTest::newRow("north node") << "RBnon"
                                    << "RBNoSeg" << QStringList{"Ortiga"};
        QTest::newRow("Géminis") << "RBNoPia"
                                 << "RBgem" << QStringList{"Abedul"};
        QTest::newRow("nothing") << "RBsat"
                                 << "RBpes" << QStringList{};
    }
    void signatureSearch() {
        QFETCH(QString, planet);
        QFETCH(QString, sign);
        QFETCH(QStringList, found);
        WriteDatabase(
            {Signed("Ruda", "Marte-Sol", "", "Aries Leo"), Signed("Ruda", "Venus", "", "Libra"),
             Signed("malva", "Venus", "Marte", "Libra"), Signed("Abedul", "Luna", "", "Géminis"_cp),
             Signed("Ortiga", "NodoNorte", "", "Leo")});
        const auto window = Opened<TFoSegnat>();
        QCOMPARE(Entries(Child<QListWidget>(window.get(), "ListBox2")),
                 (QStringList{"Abedul", "malva", "Ortiga", "Ruda"}));
        Press(window.get(), planet.toLatin1().constData());
        Press(window.get(), sign.toLatin1().constData());
        Press(window.get(), "BBRicerca");
        QCOMPARE(GridNames(window.get()), found);
        QCOMPARE(BoxText(window.get(), "EdTot"), QString::number(found.size()));
        QCOMPARE(BoxText(window.get(), "EdPage"), QStringLiteral("1/1"));
        const std::vector<std::string> lines = ReadTextLines(kSignatureHits);
        QCOMPARE(lines.size(), std::size_t(4 * found.size()));
        if (!found.isEmpty())
            QCOMPARE(QStringFromCp1252(lines[0]), found.front());
        QVERIFY(errors_.isEmpty());
    }

    void signatureKeysShown() {
        WriteDatabase({Signed("Ruda", "Sol", "", "Leo")});
        const auto window = Opened<TFoSegnat>();
        QCOMPARE(BoxText(window.get(), "EdPianeta"), QStringLiteral("Cualquier"));
        Press(window.get(), "RBnos");
        Press(window.get(), "RBcan");
        QCOMPARE(BoxText(window.get(), "EdPianeta"), QStringLiteral("NodoSur"));
        QCOMPARE(BoxText(window.get(), "EdSegno"), QStringLiteral("Cáncer"));
        QCOMPARE(window->keys().sign, "Cáncer"_cp);
        Press(window.get(), "RBgio");
        QCOMPARE(window->keys().planet, "Júpiter"_cp);
    }

    // 30 hits: page 1 of 3 with a red page box; "next" twice shows hits 29 and 30.
    void thirtyHitsOnThreePages() {
        std::vector<RemedyRecord> records;
        for (int i = 1; i <= 30; ++i)
            records.push_back(
                Signed(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), "Sol",
                       "", "Leo"));
        WriteDatabase(records);
        const auto window = Opened<TFoSegnat>();
        Press(window.get(), "BBRicerca");
        QCOMPARE(BoxText(window.get(), "EdTot"), QStringLiteral("30"));
        QCOMPARE(BoxText(window.get(), "EdPage"), QStringLiteral("1/3"));
        auto* page = Child<QLineEdit>(window.get(), "EdPage");
        QCOMPARE(page->palette().color(QPalette::Base), QColor(Qt::red));
        QCOMPARE(GridNames(window.get()).size(), 14);
        Press(window.get(), "BBseguito");
        QCOMPARE(page->palette().color(QPalette::Base), QColor(Qt::white));
        Press(window.get(), "BBseguito");
        QCOMPARE(BoxText(window.get(), "EdPage"), QStringLiteral("3/3"));
        QCOMPARE(GridNames(window.get()), (QStringList{"R29", "R30"}));
        QCOMPARE(BoxText(window.get(), "EdF1"), QStringLiteral("Leo"));
        Press(window.get(), "BBseguito");
        QCOMPARE(BoxText(window.get(), "EdPage"), QStringLiteral("3/3"));
        Press(window.get(), "BBAnticipo");
        QCOMPARE(BoxText(window.get(), "EdPage"), QStringLiteral("2/3"));
        QCOMPARE(BoxText(window.get(), "EdP1"), QStringLiteral("R15"));
    }

    // Remedies clicked in the list fill rows 1 to 14; the fifteenth clears the grid and
    // takes row 1. A click after a search first clears the search.
    void clickedRemediesFillTheGrid() {
        std::vector<RemedyRecord> records;
        for (int i = 1; i <= 16; ++i)
            records.push_back(
                Signed(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), "Sol",
                       "Luna", "Leo"));
        WriteDatabase(records);
        const auto window = Opened<TFoSegnat>();
        Press(window.get(), "BBRicerca");
        QCOMPARE(BoxText(window.get(), "EdTot"), QStringLiteral("16"));
        for (int i = 1; i <= 14; ++i)
            ClickListEntry(window.get(), "ListBox2",
                           QStringLiteral("R%1").arg(i, 2, 10, QChar('0')));
        QCOMPARE(BoxText(window.get(), "EdTot"), QString());
        QCOMPARE(BoxText(window.get(), "EdPage"), QString());
        QCOMPARE(GridNames(window.get()).size(), 14);
        QCOMPARE(BoxText(window.get(), "EdP4"), QStringLiteral("R04"));
        QCOMPARE(BoxText(window.get(), "EdE4"), QStringLiteral("Luna"));
        ClickListEntry(window.get(), "ListBox2", QStringLiteral("R15"));
        QCOMPARE(GridNames(window.get()), (QStringList{"R15"}));
        Press(window.get(), "BBpulisci");
        QCOMPARE(GridNames(window.get()), QStringList{});
        ClickListEntry(window.get(), "ListBox2", QStringLiteral("R16"));
        QCOMPARE(GridNames(window.get()), (QStringList{"R16"}));
    }

    // The weakness search: the sign buttons name the weakened sign and the search takes the
    // opposite one; the remedies of a pathology that carry the signature are marked.
    void weaknessSearch() {
        WriteDatabase({Signed("Ruda", "Marte", "", "Aries"), Signed("Malva", "Venus", "", "Libra"),
                       Signed("Ortiga", "Marte", "", "Leo")});
        WriteAllRecords(kRepertory,
                        test::Therapies({Therapy("Tos", "Ruda"), Therapy("Tos", "Malva"),
                                         Therapy("Gota", "Ruda"), Therapy("Fiebre", "Malva"),
                                         Therapy("Acné", "Ortiga")}));
        const auto window = Opened<TFoMali>();
        auto* weakenedLibra = Child<QRadioButton>(window.get(), "RBari");
        QCOMPARE(weakenedLibra->text(), QStringLiteral("Libra"));
        QCOMPARE(Child<QRadioButton>(window.get(), "RBcan")->text(), QStringLiteral("Capricornio"));
        weakenedLibra->click();
        QCOMPARE(BoxText(window.get(), "EdSegno"), QStringLiteral("Libra"));
        QCOMPARE(window->keys().sign, std::string("Aries"));
        Press(window.get(), "BBRicerca");
        auto* pathologies = Child<QListWidget>(window.get(), "ListBox2");
        QCOMPARE(Entries(pathologies), (QStringList{"Gota", "Tos"}));
        QCOMPARE(BoxText(window.get(), "EdTot"), QStringLiteral("2"));
        ClickListEntry(window.get(), "ListBox2", QStringLiteral("Tos"));
        QCOMPARE(Entries(Child<QListWidget>(window.get(), "ListBox3")),
                 (QStringList{"Malva", ">>> Ruda <<<"}));

        Press(window.get(), "RBsat");
        Press(window.get(), "BBRicerca");
        QCOMPARE(pathologies->count(), 0);
        QCOMPARE(BoxText(window.get(), "EdTot"), QStringLiteral("0"));
        QVERIFY(errors_.isEmpty());
    }

    void weaknessSearchWithoutTheRepertory() {
        WriteDatabase({Signed("Ruda", "Marte", "", "Aries")});
        const auto window = Opened<TFoMali>();
        QCOMPARE(errors_.size(), 1);
        Press(window.get(), "BBRicerca");
        QCOMPARE(errors_.size(), 2);
    }

    // "hyper" finds the composition that holds "Hypericum" and shows "HYPER" in its place;
    // nothing found gives the no-result line, whose click changes nothing.
    void plantSearch() {
        RemedyRecord oil = Remedy("MZA Hypericum", "Heridas");
        oil.setNotes("Flores de Hypericum perforatum en aceite");
        RemedyRecord tea = Remedy("Malva", "Tos");
        tea.setNotes("Hojas de malva");
        WriteDatabase({tea, oil});
        const auto window = Opened<TFoPiante>();
        auto* label = Child<QLabel>(window.get(), "LabelMemo");
        auto* memo = Child<QPlainTextEdit>(window.get(), "MemoNote");
        QCOMPARE(label->text(), QStringLiteral("Composición del Remedio"));
        QVERIFY(folder_->read("FileDum/Prdts.dum") == "1\r\n2\r\n");
        auto* box = Child<QLineEdit>(window.get(), "EditCerca");
        QTest::keyClicks(box, QStringLiteral("hyper"));
        Press(window.get(), "BBcerca");
        auto* found = Child<QListWidget>(window.get(), "ListBox3");
        QCOMPARE(Entries(found), (QStringList{"MZA Hypericum"}));
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("MZA Hypericum"));
        QCOMPARE(label->text(), QStringLiteral("Composición de MZA Hypericum"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Flores de HYPERicum perforatum en aceite"));

        ClickListEntry(window.get(), "ListBox2", QStringLiteral("Malva"));
        QCOMPARE(label->text(), QStringLiteral("Ingredients of Malva"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Hojas de malva"));

        box->clear();
        QTest::keyClicks(box, QStringLiteral("ortiga"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(Entries(found), (QStringList{"**NINGÚN RESULTADO**"}));
        QCOMPARE(label->text(), QStringLiteral("Composición del Remedio"));
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("**NINGÚN RESULTADO**"));
        QCOMPARE(label->text(), QStringLiteral("Composición del Remedio"));
        QCOMPARE(memo->toPlainText(), QString());

        box->clear();
        Press(window.get(), "BBcerca");
        QCOMPARE(Entries(found), (QStringList{"**NINGÚN RESULTADO**"}));
    }

    void synthesisSearch() {
        RemedyRecord calm = Remedy("Tilo", "Nervios");
        calm.setSynthesis("Serenidad ante el miedo");
        RemedyRecord bare = Remedy("Ruda", "Tos");
        bare.setSynthesis("Ok");
        WriteDatabase({calm, bare});
        const auto window = Opened<TFoSintesi>();
        auto* label = Child<QLabel>(window.get(), "LabelMemo");
        auto* memo = Child<QPlainTextEdit>(window.get(), "MemoNote");
        ClickListEntry(window.get(), "ListBox2", QStringLiteral("Ruda"));
        QCOMPARE(label->text(), QStringLiteral("Síntesis Psíquica de Ruda"));
        QCOMPARE(memo->toPlainText(),
                 QStringLiteral("Todavía no se ha confirmado una síntesis psíquica"));
        auto* box = Child<QLineEdit>(window.get(), "EditCerca");
        QTest::keyClicks(box, QStringLiteral("miedo"));
        Press(window.get(), "BBcerca");
        ClickListEntry(window.get(), "ListBox3", QStringLiteral("Tilo"));
        QCOMPARE(label->text(), QStringLiteral("Síntesis Psíquica de Tilo"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Serenidad ante el MIEDO"));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("alegria"));
        Press(window.get(), "BBcerca");
        QCOMPARE(Entries(Child<QListWidget>(window.get(), "ListBox3")),
                 (QStringList{"**NINGUN RESULTADO**"}));
    }

    void curativePrinciples() {
        const auto window = Opened<TFoPrinci>();
        Press(window.get(), "Button1");
        QCOMPARE(errors_.size(), 1);
        QVERIFY(!std::filesystem::exists(folder_->path() / kPrinciplesFile));
        WriteTextLines(kPrinciplesSource, {"Vis medicatrix naturae", "La naturaleza cura"});
        Press(window.get(), "Button1");
        QCOMPARE(errors_.size(), 1);
        const std::string bytes = folder_->read(kPrinciplesFile);
        QCOMPARE(bytes.size(), kPrincipleCount * PrincipleRecord::kSize);
        QCOMPARE(PrincipleRecord::decode(bytes.data()).Lines[1].str(),
                 std::string("LA NATURALEZA CURA"));
        QVERIFY(Child<QPlainTextEdit>(window.get(), "MemoPrinci")
                    ->toPlainText()
                    .startsWith(QStringLiteral("VIS MEDICATRIX NATURAE\nLA NATURALEZA CURA\n")));
    }
};

QTEST_MAIN(RemedySearchesWindowTest)
#include "RemedySearchesWindowTest.moc"
