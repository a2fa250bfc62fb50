// Window tests of "Utility Ricerca", driven headless with Qt Test on small knowledge bases
// each test writes: the search through both archives, the edit of a field and its save, the
// question before going on or leaving, the end of the archive, a save whose writes fail, a
// save after another process changed the record, and characters the files cannot hold.
#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "WindowActions.h"
#include "WindowTestHelpers.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/FileJournal.h"
#include "platform/PlacedWidgets.h"
#include "platform/SafeFiles.h"
#include "remedies/UtilitySearch.h"
#include "remedies/windows/UnUtilit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace exo;

namespace {

using test::BoxText;
using test::Child;
using test::Opened;
using test::Press;
using test::Remedy;
using test::Therapy;

void WriteDatabase(const std::vector<RemedyRecord>& records) {
    test::MakeKnowledgeFolders();
    WriteAllRecords(kRemedyDatabase, test::Remedies(records));
}

QString MemoText(QWidget* window, const char* memo) {
    return Child<QPlainTextEdit>(window, memo)->toPlainText();
}

bool Enabled(QWidget* window, const char* name) {
    return Child<QWidget>(window, name)->isEnabled();
}

QString Caption(QWidget* window, const char* name) {
    return Child<QAbstractButton>(window, name)->text();
}

// A new phrase typed into the search box, as the user types it.
void TypePhrase(QWidget* window, const QString& phrase) {
    auto* box = Child<QLineEdit>(window, "EditCerca");
    box->clear();
    QTest::keyClicks(box, phrase);
}

// A click into the memo, then text typed at its end.
void TypeIntoMemo(QWidget* window, const char* memo, const QString& text) {
    auto* edit = Child<QPlainTextEdit>(window, memo);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    edit->moveCursor(QTextCursor::End);
    // Qt Test types ASCII keys only; an accented letter comes as the keyboard's input would.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insertPlainText(QString(c));
    }
}

// A click into the memo, then its whole text replaced, as a paste over a selection does.
void PasteIntoMemo(QWidget* window, const char* memo, const QString& text) {
    auto* edit = Child<QPlainTextEdit>(window, memo);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    edit->selectAll();
    edit->insertPlainText(text);
}

// The byte offsets at which two files differ.
std::vector<std::size_t> Changed(const std::string& before, const std::string& after) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            at.push_back(i);
    }
    return at;
}

// A text in which every character tells its place.
std::string Numbered(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return text;
}

const QString kQuestion = QStringLiteral("¿Guardar los cambios hecho?");
const QString kEnd = QStringLiteral("FINE ARCHIVIO");

} // namespace

class UtilityWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    QStringList errors_;

    std::string database() const { return folder_->read("OpzioneH/DBmain.rnd"); }

  private slots:
    void init() { test::StartInScratchFolder(folder_, errors_); }
    void cleanup() { test::EndInScratchFolder(folder_); }

    void opensOnTheRemedyDatabase() {
        const auto window = Opened<TFoUtilit>();
        QCOMPARE(window->objectName(), QStringLiteral("FoUtilit"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Utility Ricerca"));
        QCOMPARE(Caption(window.get(), "BBcerca"), QStringLiteral("Cerca "));
        QCOMPARE(Caption(window.get(), "RadioButton5"), QStringLiteral("Database Primario"));
        QCOMPARE(Caption(window.get(), "RadioButton6"), QStringLiteral("Repertorio Terapie"));
        QVERIFY(Child<QRadioButton>(window.get(), "RadioButton5")->isChecked());
        auto* prima = Child<QGroupBox>(window.get(), "PanelPrima");
        auto* terap = Child<QGroupBox>(window.get(), "PanelTerap");
        QVERIFY(prima->isVisible());
        QVERIFY(!terap->isVisible());
        QCOMPARE(prima->title(), QStringLiteral("Campo da esaminare"));
        QCOMPARE(terap->title(), QStringLiteral("Campo da esaminare"));
        for (const UtilityField& field : UtilityFields()) {
            auto* button = Child<QRadioButton>(window.get(), field.button);
            QCOMPARE(button->text(), QString::fromUtf8(field.caption));
            QVERIFY(button->parent() ==
                    (field.archive == UtilityArchive::Remedies ? prima : terap));
        }
        QVERIFY(Child<QRadioButton>(window.get(), "RbRime")->isChecked());
        QVERIFY(Child<QRadioButton>(window.get(), "RBrimed")->isChecked());
        QCOMPARE(Caption(window.get(), "BBsalva"), QStringLiteral("Salva"));
        QVERIFY(!Enabled(window.get(), "BBsalva"));
        QCOMPARE(Child<QLabel>(window.get(), "LabCerca")->text(),
                 QStringLiteral("Frase da cercare"));
        QCOMPARE(Child<QLabel>(window.get(), "LabPosizione")->text(), QStringLiteral("posizione"));
        QCOMPARE(Child<QLabel>(window.get(), "LabTotali")->text(),
                 QStringLiteral("Caratteri Totali:"));
    }

    void primarySignatureSplitWhereThePhraseBegins() {
        WriteDatabase({Remedy("Ruda", "Tos", "Marte"), Remedy("Tilo", "Nervios", "Luna-Sol")});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBSpri");
        TypePhrase(window.get(), QStringLiteral("sol"));
        Press(window.get(), "BBcerca");
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Tilo"));
        QCOMPARE(MemoText(window.get(), "Memo1"), QStringLiteral("Luna-"));
        QCOMPARE(MemoText(window.get(), "Memo2"), QStringLiteral("Sol"));
        QCOMPARE(BoxText(window.get(), "Edit2"), QStringLiteral("8/30"));
        QCOMPARE(BoxText(window.get(), "Edit1"), QStringLiteral("3"));
        QCOMPARE(Caption(window.get(), "BBcerca"), QStringLiteral("Continua"));
        // The window's own texts are no edit.
        QVERIFY(!Enabled(window.get(), "BBsalva"));
        QVERIFY(errors_.isEmpty());
    }

    // An edit pending when "Continua" is pressed: Yes saves it and the search stays on the
    // record; No drops it and goes on; Cancel changes nothing.
    void pendingEditAsksBeforeGoingOn_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("yes") << QStringLiteral("Sí");
        QTest::newRow("no") << QStringLiteral("No");
        QTest::newRow("cancel") << QStringLiteral("Cancelar");
    }
    void pendingEditAsksBeforeGoingOn() {
        QFETCH(QString, answer);
        WriteDatabase({Remedy("Ruda", "Tos", "Sol", "Leo"), Remedy("Tilo", "Nervios", "Luna-Sol"),
                       Remedy("Malva", "Tos", "Venus")});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBSpri");
        TypePhrase(window.get(), QStringLiteral("sol"));
        Press(window.get(), "BBcerca");
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Ruda"));
        TypeIntoMemo(window.get(), "Memo2", QStringLiteral("e, Marte"));
        QVERIFY(Enabled(window.get(), "BBsalva"));
        QCOMPARE(BoxText(window.get(), "Edit2"), QStringLiteral("11/30"));
        const std::string before = database();

        const test::Answer asked = test::Answered([&] { Press(window.get(), "BBcerca"); }, answer);
        QVERIFY(asked.came);
        QCOMPARE(asked.text, kQuestion);
        QVERIFY(errors_.isEmpty());

        if (answer == QStringLiteral("Sí")) {
            const std::vector<std::size_t> changed = Changed(before, database());
            QVERIFY(!changed.empty());
            const std::size_t record = RemedyRecord::kSize;
            QVERIFY(changed.front() >= record + 2763 && changed.back() < record + 2794);
            QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 1).SignPlanetPrimary.str(),
                     std::string("Sole, Marte"));
            QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Ruda"));
            QCOMPARE(BoxText(window.get(), "Edit1"), QStringLiteral("2"));
            QCOMPARE(window->search().position(), 2);
            QVERIFY(!Enabled(window.get(), "BBsalva"));
            // The next press goes on after the record saved, without asking.
            const test::Answer next = test::Answered([&] { Press(window.get(), "BBcerca"); });
            QVERIFY(!next.came);
            QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Tilo"));
        } else if (answer == QStringLiteral("No")) {
            QCOMPARE(database(), before);
            QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Tilo"));
            QCOMPARE(BoxText(window.get(), "Edit1"), QStringLiteral("3"));
            QVERIFY(!Enabled(window.get(), "BBsalva"));
        } else {
            QCOMPARE(database(), before);
            QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Ruda"));
            QCOMPARE(MemoText(window.get(), "Memo2"), QStringLiteral("Sole, Marte"));
            QCOMPARE(BoxText(window.get(), "Edit1"), QStringLiteral("2"));
            QVERIFY(Enabled(window.get(), "BBsalva"));
        }
    }

    // An edit pending when the window is left or another field or archive is chosen: "Sí"
    // saves it and goes, "No" drops it and goes, "Cancelar" stays with the edit and the
    // choice as they were.
    void leavingWithAnEditAsks_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        for (const char* way : {"BitBtnRitorna", "Escape", "RBSZod", "RadioButton6"}) {
            for (const char* answer : {"Sí", "No", "Cancelar"}) {
                const QString row = QString::fromLatin1(way) + ", " + QString::fromUtf8(answer);
                QTest::newRow(row.toUtf8().constData())
                    << QString::fromLatin1(way) << QString::fromUtf8(answer);
            }
        }
    }
    void leavingWithAnEditAsks() {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        WriteDatabase({Remedy("Ruda", "Tos", "Sol", "Leo"), Remedy("Tilo", "Nervios", "Luna-Sol")});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBSpri");
        TypePhrase(window.get(), QStringLiteral("sol"));
        Press(window.get(), "BBcerca");
        TypeIntoMemo(window.get(), "Memo2", QStringLiteral("e, Marte"));
        const std::string before = database();
        const test::Answer asked = test::Answered(
            [&] {
                if (way == QLatin1String("Escape"))
                    QTest::keyClick(window.get(), Qt::Key_Escape);
                else
                    Press(window.get(), way.toLatin1().constData());
            },
            answer);
        QVERIFY(asked.came);
        QCOMPARE(asked.text, kQuestion);
        QVERIFY(errors_.isEmpty());
        const bool leaving =
            way == QLatin1String("BitBtnRitorna") || way == QLatin1String("Escape");
        if (answer == QStringLiteral("Cancelar")) {
            QVERIFY(window->isVisible());
            QCOMPARE(database(), before);
            QCOMPARE(MemoText(window.get(), "Memo2"), QStringLiteral("Sole, Marte"));
            QVERIFY(Enabled(window.get(), "BBsalva"));
            QVERIFY(Child<QRadioButton>(window.get(), "RBSpri")->isChecked());
            QVERIFY(Child<QRadioButton>(window.get(), "RadioButton5")->isChecked());
            QVERIFY(Child<QGroupBox>(window.get(), "PanelPrima")->isVisible());
            QCOMPARE(window->search().field().text, UtilityText::PrimarySignature);
            // The search goes on from the record shown.
            QCOMPARE(window->search().shownRecord(), 1);
            return;
        }
        const std::string signature =
            ReadRecordAt<RemedyRecord>(kRemedyDatabase, 1).SignPlanetPrimary.str();
        QCOMPARE(signature, std::string(answer == QStringLiteral("Sí") ? "Sole, Marte" : "Sol"));
        if (answer == QStringLiteral("No"))
            QCOMPARE(database(), before);
        QCOMPARE(window->isVisible(), !leaving);
        if (leaving)
            return;
        QCOMPARE(window->search().shownRecord(), -1);
        QCOMPARE(MemoText(window.get(), "Memo2"), QString());
        const bool archive = way == QLatin1String("RadioButton6");
        QVERIFY(
            Child<QRadioButton>(window.get(), archive ? "RadioButton6" : "RBSZod")->isChecked());
        QCOMPARE(window->search().field().archive,
                 archive ? UtilityArchive::Repertory : UtilityArchive::Remedies);
    }

    // Nothing asked when the memos hold the field as found, whatever was typed and undone.
    void leavingWithoutAChangeAsksNothing() {
        WriteDatabase({Remedy("Ruda", "Tos", "Sol")});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBSpri");
        TypePhrase(window.get(), QStringLiteral("sol"));
        Press(window.get(), "BBcerca");
        TypeIntoMemo(window.get(), "Memo2", QStringLiteral("x"));
        QTest::keyClick(Child(window.get(), "Memo2"), Qt::Key_Backspace);
        const test::Answer asked = test::Answered([&] { Press(window.get(), "BitBtnRitorna"); },
                                                  QStringLiteral("Cancelar"));
        QVERIFY(!asked.came);
        QVERIFY(!window->isVisible());
    }

    // Another process reorders the database while Achillea is shown as record 2: "Salva"
    // would write into Eruca sativa. It is refused with the file untouched and the reload
    // offered: "No" keeps the edit; "Sí" shows Achillea again at 3, where the edit then goes.
    void aSaveAfterTheRecordMovedIsRefused_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no") << QStringLiteral("No");
        QTest::newRow("yes") << QStringLiteral("Sí");
    }
    void aSaveAfterTheRecordMovedIsRefused() {
        QFETCH(QString, answer);
        WriteDatabase({Remedy("MZA Eruca sativa", "Tos", "Marte"),
                       Remedy("Achillea millefolium", "Heridas", "Venus"),
                       Remedy("Malva", "Tos", "Venus")});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBSpri");
        TypePhrase(window.get(), QStringLiteral("venus"));
        Press(window.get(), "BBcerca");
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Achillea millefolium"));
        TypeIntoMemo(window.get(), "Memo2", QStringLiteral(", Luna"));
        WriteAllRecords(kRemedyDatabase,
                        test::Remedies({Remedy("Malva", "Tos", "Venus"),
                                        Remedy("MZA Eruca sativa", "Tos", "Marte"),
                                        Remedy("Achillea millefolium", "Heridas", "Venus")}));
        const std::string changed = database();
        const test::Answer asked = test::Answered([&] { Press(window.get(), "BBsalva"); }, answer);
        QVERIFY(asked.came);
        for (const QString& part :
             {QStringLiteral("ha cambiado"), QStringLiteral("«Achillea millefolium»"),
              QStringLiteral("«MZA Eruca sativa»"), QStringLiteral("¿Cargar de nuevo")})
            QVERIFY2(asked.text.contains(part), qPrintable(asked.text));
        QVERIFY(errors_.isEmpty());
        QCOMPARE(database(), changed);
        if (answer == QStringLiteral("No")) {
            QCOMPARE(MemoText(window.get(), "Memo2"), QStringLiteral("Venus, Luna"));
            QVERIFY(Enabled(window.get(), "BBsalva"));
            QCOMPARE(window->search().shownRecord(), 2);
            return;
        }
        QCOMPARE(window->search().shownRecord(), 3);
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Achillea millefolium"));
        QCOMPARE(MemoText(window.get(), "Memo2"), QStringLiteral("Venus"));
        QCOMPARE(BoxText(window.get(), "Edit1"), QStringLiteral("4"));
        QVERIFY(!Enabled(window.get(), "BBsalva"));
        TypeIntoMemo(window.get(), "Memo2", QStringLiteral(", Luna"));
        Press(window.get(), "BBsalva");
        QVERIFY(errors_.isEmpty());
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 3).SignPlanetPrimary.str(),
                 std::string("Venus, Luna"));
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 2).SignPlanetPrimary.str(),
                 std::string("Marte"));
    }

    // A character outside Windows-1252 is never saved as "?": the save is refused and the
    // memo marked, also when leaving asks and "Sí" tries the save, which keeps the window open.
    void aCharacterTheFilesCannotHoldIsRefused() {
        WriteDatabase({Remedy("Ruda", "Tos", "Sol")});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBSpri");
        TypePhrase(window.get(), QStringLiteral("sol"));
        Press(window.get(), "BBcerca");
        TypeIntoMemo(window.get(), "Memo2", QStringLiteral(" ā"));
        const std::string before = database();
        for (const char* button : {"BBsalva", "BitBtnRitorna"}) {
            test::MessageAnswerer answers({QStringLiteral("Sí")});
            Press(window.get(), button);
            QVERIFY(!answers.texts.isEmpty());
            const QString& refusal = answers.texts.last();
            for (const QString& part :
                 {QStringLiteral("«Segnat. Primaria»"), QStringLiteral("«ā»")})
                QVERIFY2(refusal.contains(part), qPrintable(refusal));
            QVERIFY(window->isVisible());
            QCOMPARE(database(), before);
            QCOMPARE(MemoText(window.get(), "Memo2"), QStringLiteral("Sol ā"));
            auto* memo = Child<QPlainTextEdit>(window.get(), "Memo2");
            QCOMPARE(memo->palette().color(QPalette::Base), kFormRed);
            QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("ā"));
            QVERIFY(Enabled(window.get(), "BBsalva"));
        }
        QVERIFY(errors_.isEmpty());
        QTest::keyClick(Child(window.get(), "Memo2"), 'a');
        QVERIFY(Child(window.get(), "Memo2")->palette().color(QPalette::Base) != kFormRed);
        Press(window.get(), "BBsalva");
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 1).SignPlanetPrimary.str(),
                 std::string("Sol a"));
    }

    // Matches in the last three records are each shown; the press after the last one shows
    // the end with N − 1; then a new search starts from the top.
    void lastThreeRecordsThenTheEnd() {
        WriteDatabase({Remedy("Ruda", "Tos"), Remedy("Malva", "Tos"), Remedy("Abedul", "Tos"),
                       Remedy("Tilo", "Fiebre alta"), Remedy("Salvia", "Fiebre"),
                       Remedy("Zarza", "fiebre")});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBindi");
        TypePhrase(window.get(), QStringLiteral("FIEBRE"));
        for (const char* name : {"Tilo", "Salvia", "Zarza"}) {
            Press(window.get(), "BBcerca");
            QCOMPARE(BoxText(window.get(), "EdRime"), QString::fromLatin1(name));
            QCOMPARE(Caption(window.get(), "BBcerca"), QStringLiteral("Continua"));
        }
        QCOMPARE(BoxText(window.get(), "Edit1"), QStringLiteral("7"));
        Press(window.get(), "BBcerca");
        QCOMPARE(BoxText(window.get(), "EdRime"), kEnd);
        QCOMPARE(MemoText(window.get(), "Memo1"), kEnd);
        QCOMPARE(MemoText(window.get(), "Memo2"), kEnd);
        QCOMPARE(BoxText(window.get(), "Edit1"), QStringLiteral("6"));
        QCOMPARE(BoxText(window.get(), "Edit2"), QString());
        QCOMPARE(Caption(window.get(), "BBcerca"), QStringLiteral("Cerca"));
        // Nothing to save while the end is shown, whatever is typed.
        TypeIntoMemo(window.get(), "Memo1", QStringLiteral("x"));
        QVERIFY(!Enabled(window.get(), "BBsalva"));

        Press(window.get(), "BBcerca");
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Tilo"));
        QVERIFY(errors_.isEmpty());
    }

    void repertoryArchive() {
        WriteDatabase({Remedy("Ruda", "Tos")});
        WriteAllRecords(kRepertory, test::Therapies({Therapy("Tos", "Ruda", "5 g"),
                                                     Therapy("Gota", "MZA Ortiga", "20 gotas")}));
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RadioButton6");
        QVERIFY(Child<QGroupBox>(window.get(), "PanelTerap")->isVisible());
        QVERIFY(!Child<QGroupBox>(window.get(), "PanelPrima")->isVisible());
        TypePhrase(window.get(), QStringLiteral("ortiga"));
        Press(window.get(), "BBcerca");
        QCOMPARE(MemoText(window.get(), "Memo1"), QStringLiteral("MZA "));
        QCOMPARE(BoxText(window.get(), "Edit2"), QStringLiteral("10/100"));
        Press(window.get(), "RBposol");
        QCOMPARE(MemoText(window.get(), "Memo2"), QString());
        QCOMPARE(BoxText(window.get(), "EdRime"), QString());
        TypePhrase(window.get(), QStringLiteral("GOTAS"));
        Press(window.get(), "BBcerca");
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("MZA Ortiga"));
        QCOMPARE(MemoText(window.get(), "Memo1"), QStringLiteral("20 "));
        QCOMPARE(BoxText(window.get(), "Edit2"), QStringLiteral("8/250"));
        TypeIntoMemo(window.get(), "Memo2", QStringLiteral(" al día"));
        Press(window.get(), "BBsalva");
        QCOMPARE(ReadRecordAt<RepertoryRecord>(kRepertory, 2).Posology.str(), "20 gotas al día"_cp);

        // Back to the remedy database: what was shown belongs to the other archive.
        Press(window.get(), "RadioButton5");
        QVERIFY(Child<QGroupBox>(window.get(), "PanelPrima")->isVisible());
        QCOMPARE(BoxText(window.get(), "EdRime"), QString());
        QCOMPARE(Caption(window.get(), "BBcerca"), QStringLiteral("Cerca"));
        // Shown again, the window starts on the remedy database.
        Press(window.get(), "RadioButton6");
        window->hide();
        window->show();
        QVERIFY(Child<QRadioButton>(window.get(), "RadioButton5")->isChecked());
        QVERIFY(Child<QGroupBox>(window.get(), "PanelPrima")->isVisible());
        QVERIFY(errors_.isEmpty());
    }

    // The posology is kept in four parts: a match in the third, line breaks kept as stored,
    // and a longer text saved across every part, cut to 900.
    void longPosologyAcrossItsParts() {
        RemedyRecord ruda = Remedy("Ruda", "Tos");
        const std::string head = Numbered(300) + "\r\n" + Numbered(218);
        ruda.setPosology(head + "Ortiga" + Numbered(74));
        WriteDatabase({Remedy("Malva", "Tos"), ruda});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBposo");
        TypePhrase(window.get(), QStringLiteral("ortiga"));
        Press(window.get(), "BBcerca");
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Ruda"));
        QCOMPARE(MemoText(window.get(), "Memo1"),
                 QString::fromStdString(Numbered(300) + "\n" + Numbered(218)));
        QCOMPARE(BoxText(window.get(), "Edit2"), QStringLiteral("600/900"));

        const std::string tail = Numbered(430);
        PasteIntoMemo(window.get(), "Memo2", QString::fromStdString(tail));
        QCOMPARE(BoxText(window.get(), "Edit2"), QStringLiteral("950/900"));
        const std::string before = database();
        Press(window.get(), "BBsalva");
        QVERIFY(errors_.isEmpty());
        const std::string stored = (head + tail).substr(0, 900);
        const RemedyRecord saved = ReadRecordAt<RemedyRecord>(kRemedyDatabase, 2);
        QCOMPARE(saved.posology(), stored);
        QCOMPARE(saved.Posology3.str(), stored.substr(500, 250));
        QCOMPARE(saved.Posology4.str(), stored.substr(750, 150));
        const std::vector<std::size_t> changed = Changed(before, database());
        QVERIFY(changed.front() >= 2 * RemedyRecord::kSize + 51 &&
                changed.back() < 2 * RemedyRecord::kSize + 955);
        // The memos show what the record now keeps.
        QCOMPARE(BoxText(window.get(), "Edit2"), QStringLiteral("900/900"));
        QCOMPARE(Cp1252FromQString(MemoText(window.get(), "Memo2")), stored.substr(head.size()));
        QVERIFY(!Enabled(window.get(), "BBsalva"));
    }

    // A field button starts over with nothing shown; a new phrase starts over and keeps the
    // record shown, which "Salva" still writes into.
    void fieldAndPhraseStartOver() {
        WriteDatabase({Remedy("Ruda", "Tos", "Marte"), Remedy("Tilo", "Nervios", "Luna-Sol"),
                       Remedy("Malva", "Tos", "Sol")});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBSpri");
        TypePhrase(window.get(), QStringLiteral("sol"));
        Press(window.get(), "BBcerca");
        Press(window.get(), "BBcerca");
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Malva"));
        Press(window.get(), "RBSZod");
        for (const char* box : {"EdRime", "Edit1", "Edit2"})
            QCOMPARE(BoxText(window.get(), box), QString());
        QCOMPARE(MemoText(window.get(), "Memo1"), QString());
        QCOMPARE(MemoText(window.get(), "Memo2"), QString());
        QCOMPARE(Caption(window.get(), "BBcerca"), QStringLiteral("Cerca"));

        Press(window.get(), "RBSpri");
        Press(window.get(), "BBcerca");
        TypeIntoMemo(window.get(), "Memo1", QStringLiteral("Nueva "));
        TypePhrase(window.get(), QStringLiteral("marte"));
        QCOMPARE(Caption(window.get(), "BBcerca"), QStringLiteral("Cerca"));
        QVERIFY(Enabled(window.get(), "BBsalva"));
        Press(window.get(), "BBsalva");
        QVERIFY(errors_.isEmpty());
        QCOMPARE(ReadRecordAt<RemedyRecord>(kRemedyDatabase, 2).SignPlanetPrimary.str(),
                 std::string("Luna-Nueva Sol"));
        Press(window.get(), "BBcerca");
        QCOMPARE(BoxText(window.get(), "EdRime"), QStringLiteral("Ruda"));
    }

    // Each step of the save failing in turn: the error is shown, the file is whole, and the
    // edit stays to be saved again; then the save goes through.
    void failedSaveLosesNothing() {
        WriteDatabase({Remedy("Ruda", "Tos", "Sol"), Remedy("Tilo", "Nervios", "Luna")});
        const auto window = Opened<TFoUtilit>();
        Press(window.get(), "RBSpri");
        TypePhrase(window.get(), QStringLiteral("sol"));
        Press(window.get(), "BBcerca");
        TypeIntoMemo(window.get(), "Memo2", QStringLiteral("-Marte"));
        const std::string before = database();
        // The file with the save done: record 1 with the new signature.
        std::string after = before;
        RemedyRecord saved = RemedyRecord::decode(before.data() + RemedyRecord::kSize);
        saved.SignPlanetPrimary = "Sol-Marte";
        saved.encode(after.data() + RemedyRecord::kSize);
        int step = 1;
        for (;; ++step) {
            fault_seam::Reset();
            fault_seam::Arm(step, fault_seam::Action::Fail);
            Press(window.get(), "BBsalva");
            const bool failed = fault_seam::Triggered();
            fault_seam::Reset();
            if (!failed)
                break;
            QCOMPARE(errors_.size(), step);
            // As before; or as after, when only the folder's sync after the commit failed.
            QVERIFY(database() == before || database() == after);
            QVERIFY(!std::filesystem::exists(folder_->path() / kJournalName));
            QVERIFY(Enabled(window.get(), "BBsalva"));
            QCOMPARE(MemoText(window.get(), "Memo2"), QStringLiteral("Sol-Marte"));
        }
        QVERIFY(step > 2);
        QCOMPARE(errors_.size(), step - 1);
        QCOMPARE(database(), after);
        QVERIFY(!Enabled(window.get(), "BBsalva"));
    }

    void missingDatabaseShowsTheError() {
        test::MakeKnowledgeFolders();
        const auto window = Opened<TFoUtilit>();
        TypePhrase(window.get(), QStringLiteral("ruda"));
        Press(window.get(), "BBcerca");
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(BoxText(window.get(), "EdRime"), QString());
        QCOMPARE(Caption(window.get(), "BBcerca"), QStringLiteral("Cerca"));
        QVERIFY(!window->search().searching());
    }
};

QTEST_MAIN(UtilityWindowTest)
#include "UtilityWindowTest.moc"
