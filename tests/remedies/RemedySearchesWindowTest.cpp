// Window tests of the signature, weakness, plant and synthesis searches and of the curative
// principles, driven headless with Qt Test on small knowledge bases each test writes.
#include "RemedyFixtures.h"
#include "TestFolder.h"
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

using test::Child;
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

    template <typename Window> std::unique_ptr<Window> open() {
        auto window = std::make_unique<Window>();
        window->show();
        return window;
    }
    static QString text(QWidget* window, const QString& name) {
        return Child<QLineEdit>(window, name.toLatin1().constData())->text();
    }
    static void click(QWidget* window, const char* name) {
        Child<QAbstractButton>(window, name)->click();
    }
    static void clickEntry(QWidget* window, const char* listName, const QString& entry) {
        auto* list = Child<QListWidget>(window, listName);
        const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(entry));
        list->scrollToItem(items.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
    }
    // The remedy names of the signature grid's rows, up to the first empty row.
    static QStringList GridNames(QWidget* window) {
        QStringList names;
        for (int row = 1; row <= 14; ++row) {
            const QString name = text(window, QStringLiteral("EdP%1").arg(row));
            if (name.isEmpty())
                break;
            names << name;
        }
        return names;
    }

  private slots:
    void init() {
        folder_ = std::make_unique<test::ScratchFolder>();
        errors_.clear();
        SetErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    void cleanup() {
        SetErrorPresenter({});
        folder_.reset();
    }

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
        const auto window = open<TFoSegnat>();
        QCOMPARE(Entries(Child<QListWidget>(window.get(), "ListBox2")),
                 (QStringList{"Abedul", "malva", "Ortiga", "Ruda"}));
        click(window.get(), planet.toLatin1().constData());
        click(window.get(), sign.toLatin1().constData());
        click(window.get(), "BBRicerca");
        QCOMPARE(GridNames(window.get()), found);
        QCOMPARE(text(window.get(), "EdTot"), QString::number(found.size()));
        QCOMPARE(text(window.get(), "EdPage"), QStringLiteral("1/1"));
        const std::vector<std::string> lines = ReadTextLines(kSignatureHits);
        QCOMPARE(lines.size(), std::size_t(4 * found.size()));
        if (!found.isEmpty())
            QCOMPARE(QStringFromCp1252(lines[0]), found.front());
        QVERIFY(errors_.isEmpty());
    }

    void signatureKeysShown() {
        WriteDatabase({Signed("Ruda", "Sol", "", "Leo")});
        const auto window = open<TFoSegnat>();
        QCOMPARE(text(window.get(), "EdPianeta"), QStringLiteral("Cualquier"));
        click(window.get(), "RBnos");
        click(window.get(), "RBcan");
        QCOMPARE(text(window.get(), "EdPianeta"), QStringLiteral("NodoSur"));
        QCOMPARE(text(window.get(), "EdSegno"), QStringLiteral("Cáncer"));
        QCOMPARE(window->keys().sign, "Cáncer"_cp);
        click(window.get(), "RBgio");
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
        const auto window = open<TFoSegnat>();
        click(window.get(), "BBRicerca");
        QCOMPARE(text(window.get(), "EdTot"), QStringLiteral("30"));
        QCOMPARE(text(window.get(), "EdPage"), QStringLiteral("1/3"));
        auto* page = Child<QLineEdit>(window.get(), "EdPage");
        QCOMPARE(page->palette().color(QPalette::Base), QColor(Qt::red));
        QCOMPARE(GridNames(window.get()).size(), 14);
        click(window.get(), "BBseguito");
        QCOMPARE(page->palette().color(QPalette::Base), QColor(Qt::white));
        click(window.get(), "BBseguito");
        QCOMPARE(text(window.get(), "EdPage"), QStringLiteral("3/3"));
        QCOMPARE(GridNames(window.get()), (QStringList{"R29", "R30"}));
        QCOMPARE(text(window.get(), "EdF1"), QStringLiteral("Leo"));
        click(window.get(), "BBseguito");
        QCOMPARE(text(window.get(), "EdPage"), QStringLiteral("3/3"));
        click(window.get(), "BBAnticipo");
        QCOMPARE(text(window.get(), "EdPage"), QStringLiteral("2/3"));
        QCOMPARE(text(window.get(), "EdP1"), QStringLiteral("R15"));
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
        const auto window = open<TFoSegnat>();
        click(window.get(), "BBRicerca");
        QCOMPARE(text(window.get(), "EdTot"), QStringLiteral("16"));
        for (int i = 1; i <= 14; ++i)
            clickEntry(window.get(), "ListBox2", QStringLiteral("R%1").arg(i, 2, 10, QChar('0')));
        QCOMPARE(text(window.get(), "EdTot"), QString());
        QCOMPARE(text(window.get(), "EdPage"), QString());
        QCOMPARE(GridNames(window.get()).size(), 14);
        QCOMPARE(text(window.get(), "EdP4"), QStringLiteral("R04"));
        QCOMPARE(text(window.get(), "EdE4"), QStringLiteral("Luna"));
        clickEntry(window.get(), "ListBox2", QStringLiteral("R15"));
        QCOMPARE(GridNames(window.get()), (QStringList{"R15"}));
        click(window.get(), "BBpulisci");
        QCOMPARE(GridNames(window.get()), QStringList{});
        clickEntry(window.get(), "ListBox2", QStringLiteral("R16"));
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
        const auto window = open<TFoMali>();
        auto* weakenedLibra = Child<QRadioButton>(window.get(), "RBari");
        QCOMPARE(weakenedLibra->text(), QStringLiteral("Libra"));
        QCOMPARE(Child<QRadioButton>(window.get(), "RBcan")->text(), QStringLiteral("Capricornio"));
        weakenedLibra->click();
        QCOMPARE(text(window.get(), "EdSegno"), QStringLiteral("Libra"));
        QCOMPARE(window->keys().sign, std::string("Aries"));
        click(window.get(), "BBRicerca");
        auto* pathologies = Child<QListWidget>(window.get(), "ListBox2");
        QCOMPARE(Entries(pathologies), (QStringList{"Gota", "Tos"}));
        QCOMPARE(text(window.get(), "EdTot"), QStringLiteral("2"));
        clickEntry(window.get(), "ListBox2", QStringLiteral("Tos"));
        QCOMPARE(Entries(Child<QListWidget>(window.get(), "ListBox3")),
                 (QStringList{"Malva", ">>> Ruda <<<"}));

        click(window.get(), "RBsat");
        click(window.get(), "BBRicerca");
        QCOMPARE(pathologies->count(), 0);
        QCOMPARE(text(window.get(), "EdTot"), QStringLiteral("0"));
        QVERIFY(errors_.isEmpty());
    }

    void weaknessSearchWithoutTheRepertory() {
        WriteDatabase({Signed("Ruda", "Marte", "", "Aries")});
        const auto window = open<TFoMali>();
        QCOMPARE(errors_.size(), 1);
        click(window.get(), "BBRicerca");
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
        const auto window = open<TFoPiante>();
        auto* label = Child<QLabel>(window.get(), "LabelMemo");
        auto* memo = Child<QPlainTextEdit>(window.get(), "MemoNote");
        QCOMPARE(label->text(), QStringLiteral("Composición del Remedio"));
        QVERIFY(folder_->read("FileDum/Prdts.dum") == "1\r\n2\r\n");
        auto* box = Child<QLineEdit>(window.get(), "EditCerca");
        QTest::keyClicks(box, QStringLiteral("hyper"));
        click(window.get(), "BBcerca");
        auto* found = Child<QListWidget>(window.get(), "ListBox3");
        QCOMPARE(Entries(found), (QStringList{"MZA Hypericum"}));
        clickEntry(window.get(), "ListBox3", QStringLiteral("MZA Hypericum"));
        QCOMPARE(label->text(), QStringLiteral("Composición de MZA Hypericum"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Flores de HYPERicum perforatum en aceite"));

        clickEntry(window.get(), "ListBox2", QStringLiteral("Malva"));
        QCOMPARE(label->text(), QStringLiteral("Ingredients of Malva"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Hojas de malva"));

        box->clear();
        QTest::keyClicks(box, QStringLiteral("ortiga"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(Entries(found), (QStringList{"**NINGÚN RESULTADO**"}));
        QCOMPARE(label->text(), QStringLiteral("Composición del Remedio"));
        clickEntry(window.get(), "ListBox3", QStringLiteral("**NINGÚN RESULTADO**"));
        QCOMPARE(label->text(), QStringLiteral("Composición del Remedio"));
        QCOMPARE(memo->toPlainText(), QString());

        box->clear();
        click(window.get(), "BBcerca");
        QCOMPARE(Entries(found), (QStringList{"**NINGÚN RESULTADO**"}));
    }

    void synthesisSearch() {
        RemedyRecord calm = Remedy("Tilo", "Nervios");
        calm.setSynthesis("Serenidad ante el miedo");
        RemedyRecord bare = Remedy("Ruda", "Tos");
        bare.setSynthesis("Ok");
        WriteDatabase({calm, bare});
        const auto window = open<TFoSintesi>();
        auto* label = Child<QLabel>(window.get(), "LabelMemo");
        auto* memo = Child<QPlainTextEdit>(window.get(), "MemoNote");
        clickEntry(window.get(), "ListBox2", QStringLiteral("Ruda"));
        QCOMPARE(label->text(), QStringLiteral("Síntesis Psíquica de Ruda"));
        QCOMPARE(memo->toPlainText(),
                 QStringLiteral("Todavía no se ha confirmado una síntesis psíquica"));
        auto* box = Child<QLineEdit>(window.get(), "EditCerca");
        QTest::keyClicks(box, QStringLiteral("miedo"));
        click(window.get(), "BBcerca");
        clickEntry(window.get(), "ListBox3", QStringLiteral("Tilo"));
        QCOMPARE(label->text(), QStringLiteral("Síntesis Psíquica de Tilo"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Serenidad ante el MIEDO"));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("alegria"));
        click(window.get(), "BBcerca");
        QCOMPARE(Entries(Child<QListWidget>(window.get(), "ListBox3")),
                 (QStringList{"**NINGUN RESULTADO**"}));
    }

    void curativePrinciples() {
        const auto window = open<TFoPrinci>();
        click(window.get(), "Button1");
        QCOMPARE(errors_.size(), 1);
        QVERIFY(!std::filesystem::exists(folder_->path() / kPrinciplesFile));
        WriteTextLines(kPrinciplesSource, {"Vis medicatrix naturae", "La naturaleza cura"});
        click(window.get(), "Button1");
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
