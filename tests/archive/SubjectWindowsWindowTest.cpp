// Window tests of the store, retrieve, delete and modify forms, driven headless with Qt Test
// in a scratch program folder holding a fresh BASE, the current subject, the archive list
// and the correction tables of the built program folder.
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "archive/SubjectArchive.h"
#include "archive/SubjectEntry.h"
#include "archive/SubjectExchange.h"
#include "archive/windows/SubjectSearch.h"
#include "archive/windows/UnCancel.h"
#include "archive/windows/UnModifi.h"
#include "archive/windows/UnitRegSpa.h"
#include "archive/windows/UnitRich.h"
#include "astro/Calendar.h"
#include "astro/CorrectionFiles.h"
#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace exo;
namespace fs = std::filesystem;

namespace {

using test::Answer;
using test::Answered;
using test::Child;

// Reads every key of an archive by position, from 1 to count. The key file is in name order, not
// record order: modifyRenamesAndTheKeyMoves finds ABATE MARIO's key first, though it names record
// 3.
std::vector<std::string> Keys(const std::string& archive) {
    const SubjectArchive open(archive);
    std::vector<std::string> keys;
    for (std::int64_t p = 1; p <= open.count(); ++p)
        keys.push_back(open.readKey(p).Key.str());
    return keys;
}

// A Milan subject with the given correction in hours. The correction text is the stored form (−1
// gives "-1"). The Julian day is the local day plus correction/24, the relation EntryOfRecord is
// checked against. The country has no leading blank, as records keep it.
SubjectEntry Milanese(const std::string& name, long double correction = -1) {
    SubjectEntry entry;
    entry.Name = name;
    entry.BirthDateText = "01/01/1960 10:30";
    entry.Correction = correction;
    entry.CorrectionText = StoredCorrectionText(correction);
    entry.CoordinatesText = "45N28-009E11";
    entry.Locality = "MILANO*MI*";
    entry.Country = "ITALIA";
    entry.JulianDay = JulianDayOf(1, 30, 10, 1960, 1, 1) + correction / 24;
    return entry;
}

// ROSSI MARIO as the birth-data form hands him over. GmtText carries the opposite sign of the
// stored correction: "+1" here is stored as "-1". The Julian day already has the −1 hour applied.
CollectedSubject Rossi() {
    CollectedSubject s;
    s.Name = "ROSSI MARIO";
    s.Year = 1960;
    s.Month = 1;
    s.Day = 1;
    s.Hour = 10;
    s.Minute = 30;
    s.BirthDateText = "01/01/1960 10:30";
    s.Locality = "MILANO";
    s.CoordinatesText = "45N28-009E11";
    s.GmtText = "+1"; // correction −1
    s.Country = "ITALIA";
    s.Gregorian = true;
    s.JulianDay = JulianDayOf(1, 30, 10, 1960, 1, 1) - 1.0L / 24;
    return s;
}

QString Text(const QLineEdit* edit) {
    return edit->text();
}

// Sets the whole text at once, without key events, unlike QTest::keyClicks.
void Type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
}

// "AAA", "BBB", … : `count` names that sort in the order they are stored.
std::vector<std::string> LetterNames(int count) {
    // Names come from incrementing a char from 'A', so they stay single letters only up to 26; the
    // tests use at most 14.
    std::vector<std::string> names;
    for (char c = 'A'; c < 'A' + count; ++c)
        names.push_back(std::string(3, c));
    return names;
}

// Clicks a form's button; the first message box it opens is answered with `answer`.
Answer Press(QWidget* form, const char* button, const QString& answer = "OK") {
    // The lambda clicks the button found by object name. Answered catches the first message box
    // and reports whether one came, with its caption and text.
    return Answered([&] { Child<QPushButton>(form, button)->click(); }, answer);
}

// An edit of a form and the text it should show.
struct Shown {
    const char* edit;
    QString text;
};

// The edits that do not show their text, each with what it shows instead; empty when all do.
QString WrongTexts(QWidget* form, std::initializer_list<Shown> expected) {
    // Gathers every mismatch into one string, so a single QCOMPARE against an empty string names
    // all wrong edits at once instead of stopping at the first.
    QStringList wrong;
    for (const Shown& shown : expected) {
        const QString text = Text(Child<QLineEdit>(form, shown.edit));
        if (text != shown.text)
            wrong << QString("%1 shows \"%2\", not \"%3\"").arg(shown.edit, text, shown.text);
    }
    return wrong.join("; ");
}

// A move of a name window's scroll bar: `action` taken `times` times or, without an action,
// the thumb put at `thumb`; and the centre line the window then has.
struct Scroll {
    // With SliderNoAction the move is a thumb placement at `thumb`; `times` only counts for a real
    // action.
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    int times = 1;
    int thumb = 0;
    int centre = 0;
};

// One string per window state, so comparing two lists shows which move went wrong.
QString WindowText(std::int64_t centre, int thumb, const QString& bottomLine) {
    return QString("centre %1, thumb %2, bottom line %3").arg(centre).arg(thumb).arg(bottomLine);
}

} // namespace

class SubjectWindowsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    // Texts sent to the error presenter instead of a box. cleanup fails the test if any are left,
    // so a test that expects an error must clear it.
    QStringList errors_;
    // Counts the calls to the text editor hook, which init sets up in place of a real editor.
    int editorShown_ = 0;

    // A form shown as the program shows it: modal over everything else.
    template <class Form> std::unique_ptr<Form> Show() {
        // Modal like the program's forms. If the window is never exposed, the whole run stops with
        // qFatal.
        auto form = std::make_unique<Form>();
        form->setModal(true);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("form not shown");
        return form;
    }

    // The store form showing a collected subject, as the birth-data form opens it.
    static std::unique_ptr<TFormRegSpa> ShowStore(const CollectedSubject& subject) {
        // Unlike Show, this does not make the form modal, and it sets the collected subject before
        // showing the form.
        auto form = std::make_unique<TFormRegSpa>();
        form->setCollectedSubject(subject);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("form not shown");
        return form;
    }

    // The retrieve or the delete form.
    std::unique_ptr<SubjectSearchForm> ShowSearch(const QString& form) {
        // Both forms share SubjectSearchForm, so one test can run over either; any other name ends
        // the run.
        if (form == "retrieve")
            return Show<TFormRich>();
        if (form == "delete")
            return Show<TFoCancel>();
        qFatal("no form %s", qPrintable(form));
    }

    std::string Bytes(const char* file) const { return folder_->read(file); }

    // An archive's key, subject and notes files, one after the other.
    std::string ArchiveBytes(const std::string& archive) const {
        // The three files are concatenated, so one comparison before and after an action catches a
        // change to any of them.
        std::string bytes;
        for (const char* extension : {".ST1", ".ST2", ".ST3"})
            bytes += folder_->read(archive + extension);
        return bytes;
    }

    // Stores the names in the given order, so the record numbers follow that order whatever the
    // key order.
    static void StoreNames(const std::string& archive, const std::vector<std::string>& names) {
        std::vector<SubjectEntry> entries;
        for (const std::string& name : names)
            entries.push_back(Milanese(name));
        StoreSubjects(archive, entries);
    }

    // Double-clicks the list line of a key.
    static void DoubleClickLine(QWidget* form, int line) {
        // Gives a single click before the double click, as a mouse would.
        auto* list = Child<QListWidget>(form, "ListaNomi");
        QListWidgetItem* item = list->item(line);
        QVERIFY(item != nullptr);
        const QRect box = list->visualItemRect(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }

    static QStringList Lines(QListWidget* list) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    // The key as the list shows it: Windows-1252 bytes converted to a QString.
    static QString KeyText(const std::string& name, int number) {
        return QStringFromCp1252(KeyOf(name, number));
    }

    // What a name window shows after each move of its scroll bar.
    static QStringList Scrolled(SubjectSearchForm* form, const std::vector<Scroll>& moves) {
        // A move either places the thumb or triggers its action `times` times. After each move,
        // the form's centre, the bar value and the bottom list line are recorded; the line is
        // empty when the list is.
        auto* bar = Child<QScrollBar>(form, "ScrollBar1");
        auto* list = Child<QListWidget>(form, "ListaNomi");
        QStringList windows;
        for (const Scroll& move : moves) {
            if (move.action == QAbstractSlider::SliderNoAction)
                bar->setSliderPosition(move.thumb);
            else
                for (int i = 0; i < move.times; ++i)
                    bar->triggerAction(move.action);
            QListWidgetItem* bottom = list->item(list->count() - 1);
            windows << WindowText(form->windowCentre(), bar->value(),
                                  bottom ? bottom->text() : QString());
        }
        return windows;
    }

    // What a window of nine lines over `names`, keyed in the order they were stored, should
    // show after each move: the thumb on the centre line, four keys below it.
    static QStringList WindowsAfter(const std::vector<std::string>& names,
                                    const std::vector<Scroll>& moves) {
        QStringList windows;
        for (const Scroll& move : moves) {
            // The bottom line is four below the centre. names is 0-based while positions start at
            // 1, hence names.at(bottom − 1): centre 8 gives bottom 12 and the key of names[11]
            // with number 12. The thumb is expected to equal the centre.
            const std::size_t bottom = static_cast<std::size_t>(move.centre) + 4;
            windows << WindowText(move.centre, move.centre,
                                  KeyText(names.at(bottom - 1), static_cast<int>(bottom)));
        }
        return windows;
    }

    // The modify form with ROSSI MARIO chosen and shown in the data panel.
    std::unique_ptr<TFoModifi> ModifyRossi() {
        StoreSubject("BASE", Milanese("ROSSI MARIO"));
        auto form = Show<TFoModifi>();
        DoubleClickLine(form.get(), 0);
        if (!Child<QWidget>(form.get(), "GroupBoxDati")->isVisible())
            qFatal("data panel not shown");
        return form;
    }

  private slots:
    void init() {
        // Each test gets a new scratch folder. The built program's correction tables are linked
        // into it, not copied, and the test is skipped when they are missing.
        folder_ = std::make_unique<test::ScratchFolder>();
        const fs::path tables = fs::path(EXORVEX_PROGRAM_DIR) / "FilePosi";
        if (!fs::exists(tables / "DSEL.rnd"))
            QSKIP("the correction tables of the built program folder are missing");
        fs::create_directory_symlink(tables, folder_->path() / "FilePosi");
        ForgetCorrectionFiles();
        // An empty ordering file, so storeRossiIntoBase can check that a store writes "BASE" into
        // it.
        folder_->write("FileDum/MMordina.dum", "");
        // TMPR is the temporary archive whose key and subject files hold the current subject; the
        // store and retrieve tests read it back from TMPR.ST1 and TMPR.ST2.
        CreateArchive("TMPR");
        EnsureBaseArchive();
        errors_.clear();
        // Errors go into errors_ instead of a box, and the editor hook only counts, so no window
        // waits for a person.
        SetErrorPresenter([this](const QString& text) { errors_ << text; });
        editorShown_ = 0;
        SetSubjectTextEditor([this](QWidget*) { ++editorShown_; });
    }

    void cleanup() {
        // Any error its test did not clear fails it here. The hooks are then emptied before the
        // folder goes.
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(" | ")));
        SetErrorPresenter({});
        SetSubjectTextEditor({});
        folder_.reset();
    }

    // ---- Store form ------------------------------------------------------------------

    void storeFormShowsAndStoresTheCollectedSubject_data() {
        QTest::addColumn<QString>("gmt");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stamp");
        // Each row holds the GMT text as collected, what EditGmt shows, and the birth stamp
        // stored. "+1" shows as "+1" and is stored as "-1". A bare "-" shows as "-0" and is stored
        // as "+0": the sign is turned and the missing hours are read as zero.
        QTest::newRow("an hour east") << "+1"
                                      << "+1"
                                      << "196001011030-1";
        QTest::newRow("a bare sign is zero hours") << "-"
                                                   << "-0"
                                                   << "196001011030+0";
    }

    void storeFormShowsAndStoresTheCollectedSubject() {
        QFETCH(QString, gmt);
        QFETCH(QString, shown);
        QFETCH(QString, stamp);
        CollectedSubject rossi = Rossi();
        rossi.GmtText = gmt.toStdString();
        auto form = ShowStore(rossi);
        // The Julian Day is the local day, the correction left out, cut to 12 characters.
        const QString localDay =
            QString::fromStdString(GeneralText(JulianDayOf(1, 30, 10, 1960, 1, 1))).left(12);
        // All nine edits are checked at once; the archive edit starts on BASE.
        QCOMPARE(WrongTexts(form.get(), {{"EditNomeSogg", "ROSSI MARIO"},
                                         {"EditDataNasc", "01/01/1960 10:30"},
                                         {"EditGmt", shown},
                                         {"EditCalend", "GREGORIANO"},
                                         {"EditCoord", "45N28-009E11"},
                                         {"EditLocalita", "MILANO"},
                                         {"EditStato", "ITALIA"},
                                         {"EditJd", localDay},
                                         {"EditArchi", "BASE"}}),
                 QString());
        // The store form lists the temporary archive too, under its label.
        QCOMPARE(Lines(Child<QListWidget>(form.get(), "ListBox1")),
                 QStringList({"BASE (personale)", "TMPR (temporaneo)"}));
        // Registering without changes stores the subject as record 1 of BASE.
        Child<QPushButton>(form.get(), "BitBtnRegistra")->click();
        QCOMPARE(SubjectArchive("BASE").readSubject(1).Record.BirthStamp.str(),
                 stamp.toStdString());
    }

    void storeRossiIntoBase() {
        // RegisterSubject runs the form and returns only once it closes, so the typing and the
        // click are queued with a zero timer to run inside it. It returns true after a store and
        // leaves the form hidden.
        TFormRegSpa form;
        bool stored = false;
        QTimer::singleShot(0, [&] {
            QTest::keyClicks(Child<QLineEdit>(&form, "EditMemo1"), "nato a milano");
            QTest::keyClicks(Child<QLineEdit>(&form, "EditMemo2"), "secondo");
            Child<QPushButton>(&form, "BitBtnRegistra")->click();
        });
        stored = form.RegisterSubject(Rossi());
        QVERIFY(stored);
        QVERIFY(!form.isVisible());

        QCOMPARE(Keys("BASE"), std::vector<std::string>{KeyOf("ROSSI MARIO", 1)});
        const SubjectArchive base("BASE");
        const SubjectArchive::Read read = base.readSubject(1);
        QCOMPARE(read.Record.BirthStamp.str(), std::string("196001011030-1"));
        QCOMPARE(read.Record.Place.str(), std::string("45N28-009E11MILANO"));
        QCOMPARE(read.Record.Calendar.str(), std::string("GR"));
        QVERIFY(read.Notes.has_value());
        // Notes are stored upper-cased: "nato a milano" is typed and "NATO A MILANO" stored.
        QCOMPARE(read.Notes->Lines[0].str(), std::string("NATO A MILANO"));
        QCOMPARE(read.Notes->Lines[1].str(), std::string("SECONDO"));
        // The subject is the current one, and the main window's notes are its own.
        QCOMPARE(SubjectKey::decode(Bytes("TMPR.ST1").data()).Key.str(), KeyOf("ROSSI MARIO", 1));
        QCOMPARE(ReadTextLines("FileDum\\Annotaz.dum").at(0).substr(0, 23),
                 std::string("NATO A MILANO SECONDO  "));
        // MMDatArc.dum lists the archive, the full key, the record number and the name of the
        // current subject.
        QCOMPARE(ReadTextLines("FileDum\\MMDatArc.dum"),
                 (std::vector<std::string>{"BASE", KeyOf("ROSSI MARIO", 1), "1", "ROSSI MARIO"}));
        QCOMPARE(ReadTextLines("FileDum\\MMordina.dum"), std::vector<std::string>{"BASE"});
    }

    void noteLinesMoveWithTheKeys() {
        auto form = ShowStore(Rossi());
        // Skipped where the window system cannot activate a window, since the focus checks need
        // it.
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            QSKIP("the window system gives no activation");
        QTRY_COMPARE(QApplication::focusWidget(), Child<QWidget>(form.get(), "EditMemo1"));
        // Each key typed in the line that has the focus, and where the focus goes.
        const std::vector<std::pair<Qt::Key, QString>> keys{
            {Qt::Key_Down, "EditMemo2"}, {Qt::Key_Return, "EditMemo3"},
            {Qt::Key_Up, "EditMemo2"},   {Qt::Key_Down, "EditMemo3"},
            {Qt::Key_Down, "EditMemo4"}, {Qt::Key_Return, "BitBtnRegistra"}};
        QString at = "EditMemo1";
        QStringList reached;
        QStringList expected;
        for (const auto& [key, next] : keys) {
            QTest::keyClick(Child<QWidget>(form.get(), qPrintable(at)), key);
            const QWidget* focus = QApplication::focusWidget();
            reached << (focus ? focus->objectName() : QString("no focus"));
            expected << next;
            at = next;
        }
        QCOMPARE(reached, expected);
        QVERIFY(!form->stored());
    }

    void storeWithATextFile() {
        auto form = ShowStore(Rossi());
        // The text button both stores the subject and creates its text. That means 00001.txt
        // holding the name, FlagTxt.set with "2", DatModif.dum naming the file, StrText.dum with
        // archive and number, and one call to the editor hook. The stored notes carry 00001 as
        // their text number.
        Child<QPushButton>(form.get(), "BBregText")->click();
        QVERIFY(form->stored());
        QCOMPARE(editorShown_, 1);
        QCOMPARE(ReadTextLines("BASEtxt\\00001.txt"), std::vector<std::string>{"ROSSI MARIO"});
        QCOMPARE(ReadTextLines("BASEtxt\\FlagTxt.set"), std::vector<std::string>{"2"});
        QCOMPARE(ReadTextLines("FileDum\\DatModif.dum"),
                 std::vector<std::string>{"BASEtxt\\00001.txt"});
        QCOMPARE(ReadTextLines("FileDum\\StrText.dum"),
                 (std::vector<std::string>{"BASE", "00001"}));
        const SubjectArchive::Read read = SubjectArchive("BASE").readSubject(1);
        QVERIFY(read.Notes.has_value());
        QCOMPARE(TextNumberOf(&*read.Notes), std::string("00001"));
    }

    void cancellingTheStoreFormStoresNothing() {
        // The key files and the current subject's record are compared byte for byte, and
        // MMDatArc.dum must not even be created.
        const std::string before = Bytes("BASE.ST1") + Bytes("TMPR.ST1") + Bytes("TMPR.ST2");
        TFormRegSpa form;
        QTimer::singleShot(0, [&] { Child<QPushButton>(&form, "BBannulla")->click(); });
        QVERIFY(!form.RegisterSubject(Rossi()));
        QCOMPARE(Bytes("BASE.ST1") + Bytes("TMPR.ST1") + Bytes("TMPR.ST2"), before);
        QVERIFY(!fs::exists(folder_->path() / "FileDum" / "MMDatArc.dum"));
    }

    void storeIntoAChosenArchive() {
        // A new archive is labelled "(speciale)" in the list. Clicking its line puts the bare name
        // into EditArchi, and the store goes there, leaving BASE empty.
        CreateArchive("RICE");
        auto form = ShowStore(Rossi());
        auto* list = Child<QListWidget>(form.get(), "ListBox1");
        QListWidgetItem* rice = list->findItems("RICE (speciale)", Qt::MatchExactly).value(0);
        QVERIFY(rice != nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(rice).center());
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditArchi")), QString("RICE"));
        Child<QPushButton>(form.get(), "BitBtnRegistra")->click();
        QCOMPARE(Keys("RICE").size(), std::size_t(1));
        QVERIFY(Keys("BASE").empty());
    }

    // ---- Retrieve form ---------------------------------------------------------------

    void retrieveRossiByTypingRos() {
        SubjectEntry rossi = Milanese("ROSSI MARIO");
        rossi.NoteLines = {"  NOTA UNO  ", "", "NOTA TRE", ""};
        StoreSubjects("BASE", {Milanese("BIANCHI ANNA"), rossi, Milanese("VERDI LUCA")});
        auto form = Show<TFormRich>();
        auto* box = Child<QLineEdit>(form.get(), "EditSoggetto");
        // Typed letters are upper-cased in the name box; aqua means a key begins with them.
        QTest::keyClicks(box, "ros");
        QCOMPARE(box->text(), QString("ROS"));
        QCOMPARE(EditColour(box), kFormAqua);
        // Three subjects: the list holds all of them; Enter takes the line that begins with
        // the letters, not a centre line that is not there.
        const Answer answer = Answered([&] { QTest::keyClick(box, Qt::Key_Return); });
        QVERIFY2(!answer.came, qPrintable(answer.text));
        QCOMPARE(WrongTexts(form.get(), {{"EditNome", "ROSSI MARIO"},
                                         {"EditData", "01/01/1960 10:30"},
                                         {"EditCorr", "-1"},
                                         {"EditCoord", "45N28-009E11"},
                                         {"EditLocal", "MILANO(MI)"},
                                         {"EditNaz", "ITALIA"},
                                         {"EditCal", "GREG"}}),
                 QString());
        // The four note lines show as one line in the memo.
        QCOMPARE(Child<QPlainTextEdit>(form.get(), "MemoAnnotaz")->toPlainText(),
                 QString(" NOTA UNO  NOTA TRE "));
        // After the choice the name box is emptied and stays aqua.
        QVERIFY(box->text().isEmpty());
        QCOMPARE(EditColour(box), kFormAqua);
        // PointGlo.dum holds the chosen record number in five digits, then the archive.
        QCOMPARE(ReadTextLines("FileDum\\PointGlo.dum"),
                 (std::vector<std::string>{"00002", "BASE"}));

        // OK closes the form and makes Rossi the current subject.
        Child<QPushButton>(form.get(), "BitBtnOK")->click();
        QVERIFY(!form->isVisible());
        const std::string current = Bytes("TMPR.ST1");
        // TMPR.ST1 holds exactly one key: the padded name without a record number. TMPR.ST2 keeps
        // the displayed locality "MILANO(MI)" rather than the stored asterisks.
        QCOMPARE(current.size(), SubjectKey::kSize);
        QCOMPARE(SubjectKey::decode(current.data()).Key.str(), PaddedName("ROSSI MARIO"));
        const SubjectRecord record = SubjectRecord::decode(Bytes("TMPR.ST2").data());
        QCOMPARE(record.Place.str(), std::string("45N28-009E11MILANO(MI)"));
        QCOMPARE(record.BirthStamp.str(), std::string("196001011030-1"));
        QCOMPARE(ReadTextLines("FileDum\\Annotaz.dum"),
                 std::vector<std::string>{" NOTA UNO  NOTA TRE "});
        // Rossi has no text, so StrText.dum gets the archive and an empty number. MMDatArc.dum
        // still records the key with number and the position 2.
        QCOMPARE(ReadTextLines("FileDum\\StrText.dum"), (std::vector<std::string>{"BASE", ""}));
        QCOMPARE(ReadTextLines("FileDum\\MMDatArc.dum").at(1), KeyOf("ROSSI MARIO", 2));
        QCOMPARE(ReadTextLines("FileDum\\MMDatArc.dum").at(2), std::string("2"));
    }

    void enterInTheNameBoxOfASmallArchive_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        // With fewer than nine subjects, Enter takes the line whose key begins with the letters,
        // first or last. Letters that match no key, or that fall between two keys, draw the
        // double-click message and choose nothing.
        QTest::newRow("first line") << "BIA"
                                    << ""
                                    << "BIANCHI ANNA";
        QTest::newRow("last line") << "VER"
                                   << ""
                                   << "VERDI LUCA";
        QTest::newRow("no such name") << "ZZ"
                                      << "Haga doble clic en la lista Nombre"
                                      << "";
        QTest::newRow("between names") << "C"
                                       << "Haga doble clic en la lista Nombre"
                                       << "";
    }

    void enterInTheNameBoxOfASmallArchive() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, name);
        // Stored in reverse name order, so list line and record number differ: BIANCHI ANNA is the
        // first line but record 2.
        StoreNames("BASE", {"VERDI LUCA", "BIANCHI ANNA"});
        auto form = Show<TFormRich>();
        auto* box = Child<QLineEdit>(form.get(), "EditSoggetto");
        QTest::keyClicks(box, typed);
        const Answer answer = Answered([&] { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(answer.text, message);
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditNome")), name);
        // A message leaves the form open.
        QVERIFY(form->isVisible());
    }

    void typingANameNoKeyBeginsWith() {
        StoreNames("BASE", {"BIANCHI ANNA", "ROMANO PIA", "VERDI LUCA"});
        auto form = Show<TFormRich>();
        auto* box = Child<QLineEdit>(form.get(), "EditSoggetto");
        QTest::keyClicks(box, "ROS");
        // No key begins with ROS, so the box turns red.
        QCOMPARE(EditColour(box), kFormRed);
        // The search ends on the last key below ROS.
        QCOMPARE(form->windowCentre(), 2);
        // Back to RO, which ROMANO PIA begins, so the box is aqua again; an empty box is aqua too.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("RO"));
        QCOMPARE(EditColour(box), kFormAqua);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        QVERIFY(box->text().isEmpty());
        QCOMPARE(EditColour(box), kFormAqua);
    }

    void theFirstLettersFindTheKeyThatContinuesThem() {
        std::vector<std::string> names = LetterNames(11);
        names.push_back("ROSSI MARIO");
        StoreNames("BASE", names);
        auto form = Show<TFormRich>();
        auto* box = Child<QLineEdit>(form.get(), "EditSoggetto");
        QTest::keyClicks(box, "ROS");
        QCOMPARE(EditColour(box), kFormAqua);
        QCOMPARE(form->windowCentre(), 8); // ROSSI is the twelfth key, kept within 5 … 8
        // "ROSSI " with its blank still begins the key, since the name in a key is padded with
        // blanks. "ROSSI X" begins no key.
        QTest::keyClicks(box, "SI ");
        QCOMPARE(EditColour(box), kFormAqua);
        QTest::keyClicks(box, "X");
        QCOMPARE(EditColour(box), kFormRed);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("ROSS"));
        // More than nine subjects: Enter takes the centre line when it begins with the letters.
        const Answer refused = Answered([&] { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(refused.text, QString("Haga doble clic en la lista Nombre"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        QVERIFY(box->text().isEmpty());
        QTest::keyClicks(box, "HH");
        // The search for HH ends on HHH, the eighth key, so the centre stays 8 and Enter takes it.
        QCOMPARE(form->windowCentre(), 8);
        const Answer taken = Answered([&] { QTest::keyClick(box, Qt::Key_Return); });
        QVERIFY(!taken.came);
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditNome")), QString("HHH"));
    }

    void theWindowOverTwelveSubjects() {
        const std::vector<std::string> names = LetterNames(12);
        StoreNames("BASE", names);
        auto form = Show<TFormRich>();
        auto* list = Child<QListWidget>(form.get(), "ListaNomi");
        auto* bar = Child<QScrollBar>(form.get(), "ScrollBar1");
        // Centre 5 puts AAA on the top line, since the window shows four keys above the centre and
        // four below. The bar runs over all twelve positions.
        QCOMPARE(form->windowCentre(), 5);
        QCOMPARE(list->count(), 9);
        QCOMPARE(list->item(0)->text(), KeyText("AAA", 1));
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 12);

        using enum QAbstractSlider::SliderAction;
        const std::vector<Scroll> moves{
            // Line down stops at centre 8, where the last key is on the bottom line.
            {.action = SliderSingleStepAdd, .times = 6, .centre = 8},
            {.action = SliderSingleStepSub, .times = 6, .centre = 5},
            // Pages need more room than twelve subjects give.
            {.action = SliderPageStepAdd, .centre = 5},
            // The thumb is kept within 5 … count − 4.
            {.thumb = 12, .centre = 8},
            {.thumb = 1, .centre = 5},
        };
        QCOMPARE(Scrolled(form.get(), moves), WindowsAfter(names, moves));

        // A name that sorts last centres the window at 8 as well.
        QTest::keyClicks(Child<QLineEdit>(form.get(), "EditSoggetto"), "LLL");
        QCOMPARE(form->windowCentre(), 8);
        QCOMPARE(list->item(8)->text(), KeyText("LLL", 12));
    }

    void pagesOverThirtySubjects() {
        std::vector<std::string> names;
        for (int i = 0; i < 30; ++i)
            names.push_back("N" + PadLeftZeros(i + 1, 2));
        StoreNames("BASE", names);
        auto form = Show<TFormRich>();
        using enum QAbstractSlider::SliderAction;
        // Each page moves the centre by nine lines, and only while there is room: 5 to 14 to 23,
        // then back to 14.
        const std::vector<Scroll> moves{
            {.action = SliderPageStepAdd, .centre = 14},
            {.action = SliderPageStepAdd, .centre = 23},
            {.action = SliderPageStepAdd, .centre = 23}, // 23 is not below 30 − 13
            {.action = SliderPageStepSub, .centre = 14},
            {.action = SliderPageStepSub, .centre = 14}, // 14 is not above 14
        };
        QCOMPARE(Scrolled(form.get(), moves), WindowsAfter(names, moves));
    }

    void keysInTheList() {
        StoreNames("BASE", LetterNames(12));
        auto form = Show<TFormRich>();
        auto* list = Child<QListWidget>(form.get(), "ListaNomi");
        auto* box = Child<QLineEdit>(form.get(), "EditSoggetto");
        list->setFocus();
        // Row 8 is the bottom line of the window.
        list->setCurrentRow(8);
        QTest::keyClick(list, Qt::Key_Down);
        // Down on the last line moves the window and keeps the selection on that line.
        QCOMPARE(form->windowCentre(), 6);
        QCOMPARE(list->currentRow(), 8);
        QCOMPARE(box->text(), KeyText("JJJ", 10));
        // Enter with the line shown in the name box takes it.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditNome")), QString("JJJ"));

        // Up leaves the name box as it is: Enter then refuses the line.
        list->setFocus();
        list->setCurrentRow(3);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 2);
        // "AAA" is not the key of the selected line, so Enter refuses it.
        box->setText("AAA");
        const Answer answer = Answered([&] { QTest::keyClick(list, Qt::Key_Return); });
        QCOMPARE(answer.text, QString("Haga doble clic en la lista Nombre"));
        QVERIFY(form->isVisible());
    }

    void clickingALineChoosesItsKey() {
        StoreNames("BASE", {"BIANCHI ANNA", "ROSSI MARIO"});
        auto form = Show<TFormRich>();
        auto* list = Child<QListWidget>(form.get(), "ListaNomi");
        // A single click puts the line's key into the name box and records its position, here 2.
        // OK stays disabled until a double click shows the subject.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        auto* box = Child<QLineEdit>(form.get(), "EditSoggetto");
        QCOMPARE(box->text(), KeyText("ROSSI MARIO", 2));
        QCOMPARE(EditColour(box), kFormAqua);
        QCOMPARE(form->chosenPosition(), 2);
        QVERIFY(!Child<QPushButton>(form.get(), "BitBtnOK")->isEnabled());
        DoubleClickLine(form.get(), 1);
        QVERIFY(Child<QPushButton>(form.get(), "BitBtnOK")->isEnabled());
        // Clicking the name box clears it, turns it red and forgets the subject.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->text().isEmpty());
        QCOMPARE(EditColour(box), kFormRed);
        QVERIFY(!Child<QPushButton>(form.get(), "BitBtnOK")->isEnabled());
    }

    void turningTheNameRound_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("presses");
        // Each press turns the name one step. Two words swap. Three words run through all six
        // orders before repeating. A place in parentheses is dropped first. A single word stays as
        // it is.
        QTest::newRow("two parts")
            << "MARIO ROSSI" << QStringList{"ROSSI MARIO", "MARIO ROSSI", "ROSSI MARIO"};
        QTest::newRow("three parts")
            << "ANNA MARIA ROSSI"
            << QStringList{"MARIA ROSSI ANNA", "ANNA ROSSI MARIA", "MARIA ANNA ROSSI",
                           "ROSSI ANNA MARIA", "ROSSI MARIA ANNA", "ANNA MARIA ROSSI",
                           "MARIA ROSSI ANNA"};
        QTest::newRow("place after the name")
            << "ROSSI MARIO (MILANO)" << QStringList{"MARIO ROSSI", "ROSSI MARIO"};
        QTest::newRow("one word") << "ROSSI" << QStringList{"ROSSI"};
    }

    void turningTheNameRound() {
        QFETCH(QString, key);
        QFETCH(QStringList, presses);
        StoreNames("BASE", {Cp1252FromQString(key)});
        auto form = Show<TFormRich>();
        DoubleClickLine(form.get(), 0);
        auto* name = Child<QLineEdit>(form.get(), "EditNome");
        // The name edit shows the key up to '(', trimmed. Without '(' indexOf gives −1, and
        // left(−1) returns the whole text.
        QCOMPARE(name->text(), key.left(key.indexOf('(')).trimmed());
        for (const QString& expected : presses) {
            Child<QPushButton>(form.get(), "BitBtnInverti")->click();
            QCOMPARE(name->text(), expected);
        }
        // The turned name becomes the current subject's.
        Child<QPushButton>(form.get(), "BitBtnOK")->click();
        QCOMPARE(SubjectKey::decode(Bytes("TMPR.ST1").data()).Key.str(),
                 PaddedName(Cp1252FromQString(presses.back())));
    }

    // A subject looked at and left, in the retrieve form or in the delete form, stays where it
    // is and leaves the current subject's notes and text alone.
    void leavingAFormLeavesTheCurrentNotes_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("leave");
        QTest::newRow("retrieve") << "retrieve"
                                  << "BitBtnAnnulla";
        QTest::newRow("delete") << "delete"
                                << "BitBtnRitorna";
    }

    void leavingAFormLeavesTheCurrentNotes() {
        QFETCH(QString, form);
        QFETCH(QString, leave);
        // Rossi gets a note, and the current notes and text pointer name 00007, a number Rossi
        // does not have, so any overwrite would show.
        SubjectEntry rossi = Milanese("ROSSI MARIO");
        rossi.NoteLines[0] = "NOTA";
        StoreSubject("BASE", rossi);
        WriteNotesLine("NOTE DEL SOGGETTO ATTUALE");
        WriteTextPointer("BASE", "00007");
        auto shown = ShowSearch(form);
        DoubleClickLine(shown.get(), 0);
        Child<QPushButton>(shown.get(), qPrintable(leave))->click();
        QCOMPARE(ReadTextLines("FileDum\\Annotaz.dum"),
                 std::vector<std::string>{"NOTE DEL SOGGETTO ATTUALE"});
        QCOMPARE(ReadTextLines("FileDum\\StrText.dum"),
                 (std::vector<std::string>{"BASE", "00007"}));
        QCOMPARE(Keys("BASE").size(), std::size_t(1));
    }

    void aKeyThatNamesNoRecordShowsNothing() {
        // A key file written by hand with two keys, neither ending in five digits, so
        // SubjectNumberOf finds no record for either. Choosing a line must show nothing, leave the
        // box red and keep OK disabled.
        std::string keys(2 * SubjectKey::kSize, '\0');
        SubjectKey{ShortString<43>("0 Registro vuoto")}.encode(keys.data());
        SubjectKey{ShortString<43>(PaddedName("ROSSI MARIO") + "ABCDE")}.encode(keys.data() +
                                                                                SubjectKey::kSize);
        folder_->write("BASE.ST1", keys);
        auto form = Show<TFormRich>();
        DoubleClickLine(form.get(), 0);
        auto* box = Child<QLineEdit>(form.get(), "EditSoggetto");
        QVERIFY(box->text().isEmpty());
        QCOMPARE(EditColour(box), kFormRed);
        QVERIFY(Text(Child<QLineEdit>(form.get(), "EditNome")).isEmpty());
        QVERIFY(!Child<QPushButton>(form.get(), "BitBtnOK")->isEnabled());
    }

    void archivesOfTheRetrieveForm() {
        // RICE and ZZ01 are created empty. BASE and RICE get labels in the list, ZZ01 none, and
        // the archive edit starts on BASE.
        CreateArchive("RICE");
        CreateArchive("ZZ01");
        StoreNames("BASE", {"ROSSI MARIO"});
        auto form = Show<TFormRich>();
        auto* archives = Child<QListWidget>(form.get(), "ListaArchivi");
        QCOMPARE(Lines(archives), QStringList({"BASE (personale)", "RICE (speciale)", "ZZ01"}));
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditArchi")), QString("BASE"));
        // An archive with nothing but its placeholder.
        QTest::mouseClick(archives->viewport(), Qt::LeftButton, {},
                          archives->visualItemRect(archives->item(1)).center());
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditArchi")), QString("RICE"));
        auto* list = Child<QListWidget>(form.get(), "ListaNomi");
        // An archive holding only its placeholder shows "ARCHIVIO VUOTO", with the list, the name
        // box and the scroll bar disabled.
        QCOMPARE(Lines(list), QStringList{"ARCHIVIO VUOTO"});
        QVERIFY(!list->isEnabled());
        QVERIFY(!Child<QLineEdit>(form.get(), "EditSoggetto")->isEnabled());
        QVERIFY(!Child<QScrollBar>(form.get(), "ScrollBar1")->isEnabled());
    }

    void losingTheFocusClosesTheRetrieveForm() {
        StoreNames("BASE", {"ROSSI MARIO"});
        auto form = Show<TFormRich>();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            QSKIP("the window system gives no activation");
        // Activating another window is enough; QTRY_VERIFY waits for the form to hide.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!form->isVisible());
    }

    // ---- Modify form -----------------------------------------------------------------

    void modifyShowsTheChosenSubject() {
        auto form = ModifyRossi();
        // The modify form splits date and time into two edits and shows the locality as stored,
        // with asterisks, unlike the parentheses of the retrieve form.
        QCOMPARE(WrongTexts(form.get(), {{"EditNomeSogg", "ROSSI MARIO"},
                                         {"EditDataNasc", "01/01/1960"},
                                         {"EditOraNasc", "10:30"},
                                         {"EditGmt", "-1"},
                                         {"EditLocalita", "MILANO*MI*"},
                                         {"EditCoordi", "45N28-009E11"},
                                         {"EditCalend", "GREGORIANO"}}),
                 QString());
        // With a subject chosen, the list panel hides, the notes panel shows and the archive list
        // is disabled.
        QVERIFY(!Child<QWidget>(form.get(), "GroupBoxElenco")->isVisible());
        QVERIFY(Child<QWidget>(form.get(), "GroupBoxAnnot")->isVisible());
        QVERIFY(!Child<QWidget>(form.get(), "ListBox1")->isEnabled());
        QVERIFY(Child<QPushButton>(form.get(), "BitBtnRegistra")->isEnabled());
    }

    void modifyRefusesWrongData_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString date = "Fecha de nacimiento incorrecta o incomplete";
        const QString time = "Hora nacimiento incorrecta o incompleta";
        const QString place = "Coordenadas incorrecta o incomplete";
        const QString corr = "Error en la entrada \"Corr.\" (corrección total)";
        const QString impossible = "Corr\" muestra un valor imposible";
        QTest::newRow("day 0") << "EditDataNasc"
                               << "00/01/1990" << date;
        QTest::newRow("month 13") << "EditDataNasc"
                                  << "01/13/1990" << date;
        // Years from 2081 on are refused. The one-digit day and three-digit year rows show that
        // each part of the date needs its full number of digits.
        QTest::newRow("year 2081") << "EditDataNasc"
                                   << "01/01/2081" << date;
        QTest::newRow("one-digit day") << "EditDataNasc"
                                       << "1/01/1990" << date;
        QTest::newRow("three-digit year") << "EditDataNasc"
                                          << "01/01/196" << date;
        // Days the subject's Gregorian calendar lacks.
        QTest::newRow("31 February") << "EditDataNasc"
                                     << "31/02/1990" << date;
        QTest::newRow("31 April") << "EditDataNasc"
                                  << "31/04/2001" << date;
        QTest::newRow("29 February 1900") << "EditDataNasc"
                                          << "29/02/1900" << date;
        QTest::newRow("in the reform's gap") << "EditDataNasc"
                                             << "10/10/1582" << date;
        QTest::newRow("hour 24") << "EditOraNasc"
                                 << "24:00" << time;
        QTest::newRow("minute 60") << "EditOraNasc"
                                   << "10:60" << time;
        QTest::newRow("one-digit minute") << "EditOraNasc"
                                          << "10:5" << time;
        QTest::newRow("latitude 90") << "EditCoordi"
                                     << "90N00-009E11" << place;
        QTest::newRow("longitude 180") << "EditCoordi"
                                       << "45N28-180E00" << place;
        QTest::newRow("letter X") << "EditCoordi"
                                  << "45N28-009X11" << place;
        QTest::newRow("short") << "EditCoordi"
                               << "45N28-009E1" << place;
        // The calendar edit needs the full name; "GREG" is refused.
        QTest::newRow("calendar") << "EditCalend"
                                  << "GREG"
                                  << "Error definición Calendar";
        QTest::newRow("no number") << "EditGmt"
                                   << "uno" << corr;
        // 13 and −12,5 hours are refused as impossible here, a narrower range than
        // SubjectEntryFault's, which accepts −24.
        QTest::newRow("13 hours") << "EditGmt"
                                  << "13" << impossible;
        QTest::newRow("-12,5 hours") << "EditGmt"
                                     << "-12,5" << impossible;
    }

    void modifyRefusesWrongData() {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        auto form = ModifyRossi();
        // The archive is unchanged after a refusal, and the register button stays enabled for
        // another try.
        const std::string before = ArchiveBytes("BASE");
        Type(Child<QLineEdit>(form.get(), qPrintable(edit)), text);
        QCOMPARE(Press(form.get(), "BitBtnRegistra").text, message);
        QCOMPARE(ArchiveBytes("BASE"), before);
        QVERIFY(Child<QPushButton>(form.get(), "BitBtnRegistra")->isEnabled());
    }

    // Data the modify form stores. A correction more than two hours off the longitude's is
    // asked about first: each "No" keeps the form as it was, "Sí" stores the value.
    void modifyStoresTheTypedData_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<double>("correction");
        // 1.5 hours west of the clock for a place 9° east.
        QTest::newRow("+1,5 hours, confirmed") << "EditGmt"
                                               << " +1,5 " << QStringList{"Sí"} << "+1,5"
                                               << "196001011030+1,5" << 1.5;
        QTest::newRow("-5 hours, declined, then confirmed")
            << "EditGmt"
            << "-5" << QStringList{"No", "Sí"} << "-5"
            << "196001011030-5" << -5.0;
        QTest::newRow("29 February 2000") << "EditDataNasc"
                                          << "29/02/2000" << QStringList{} << "29/02/2000"
                                          << "200002291030-1" << -1.0;
    }

    void modifyStoresTheTypedData() {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(QString, shown);
        QFETCH(QString, stamp);
        QFETCH(double, correction);
        auto form = ModifyRossi();
        const std::string before = ArchiveBytes("BASE");
        Type(Child<QLineEdit>(form.get(), qPrintable(edit)), typed);
        // Without answers, no box may come at all.
        if (answers.isEmpty()) {
            const Answer answer = Press(form.get(), "BitBtnRegistra");
            QVERIFY2(!answer.came, qPrintable(answer.text));
        }
        for (const QString& button : answers) {
            const Answer answer = Press(form.get(), "BitBtnRegistra", button);
            QCOMPARE(answer.caption, QString("Explorer"));
            // Each question has the caption "Explorer" and this text. A "No" leaves the archive as
            // it was and the form ready to register again.
            QCOMPARE(
                answer.text,
                QString("Possibile Incongruenza tra Longitudine e \"Corr\", Confermi i Dati?"));
            if (button == "No") {
                QCOMPARE(ArchiveBytes("BASE"), before);
                QVERIFY(Child<QPushButton>(form.get(), "BitBtnRegistra")->isEnabled());
            }
        }
        // The edit shows the typed text trimmed: " +1,5 " becomes "+1,5".
        QCOMPARE(Text(Child<QLineEdit>(form.get(), qPrintable(edit))), shown);
        const SubjectArchive::Read read = SubjectArchive("BASE").readSubject(1);
        QCOMPARE(read.Record.BirthStamp.str(), stamp.toStdString());
        const SubjectEntry entry = EntryOfRecord(read.Record);
        QCOMPARE(static_cast<double>(entry.Correction), correction);
        // After a store the data panel is disabled, register is disabled, and BitBtnAncora is
        // enabled.
        QVERIFY(Child<QPushButton>(form.get(), "BitBtnAncora")->isEnabled());
        QVERIFY(!Child<QPushButton>(form.get(), "BitBtnRegistra")->isEnabled());
        QVERIFY(!Child<QWidget>(form.get(), "GroupBoxDati")->isEnabled());
    }

    // The day must be one of the calendar the calendar edit names; a text that names none is
    // the calendar check's to refuse.
    void modifyJudgesTheDayInTheCalendarOfItsField_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("message"); // empty when stored
        const QString date = "Fecha de nacimiento incorrecta o incomplete";
        // 29/02/1900 and 10/10/1582 exist only in the Julian calendar, and 31/04/1500 in neither.
        // With "GREG" the calendar check refuses before the day is judged.
        QTest::newRow("Julian 29/02/1900") << "29/02/1900"
                                           << "GIULIANO" << QString();
        QTest::newRow("Gregorian 29/02/1900") << "29/02/1900"
                                              << "GREGORIANO" << date;
        QTest::newRow("Julian 10/10/1582") << "10/10/1582"
                                           << "GIULIANO" << QString();
        QTest::newRow("Gregorian 10/10/1582") << "10/10/1582"
                                              << "GREGORIANO" << date;
        QTest::newRow("Julian 31/04/1500") << "31/04/1500"
                                           << "GIULIANO" << date;
        QTest::newRow("no calendar named") << "29/02/1900"
                                           << "GREG"
                                           << "Error definición Calendar";
    }

    void modifyJudgesTheDayInTheCalendarOfItsField() {
        QFETCH(QString, date);
        QFETCH(QString, calendar);
        QFETCH(QString, message);
        auto form = ModifyRossi();
        const std::string before = ArchiveBytes("BASE");
        Type(Child<QLineEdit>(form.get(), "EditDataNasc"), date);
        Type(Child<QLineEdit>(form.get(), "EditCalend"), calendar);
        const Answer answer = Press(form.get(), "BitBtnRegistra");
        if (!message.isEmpty()) {
            QCOMPARE(answer.text, message);
            QCOMPARE(ArchiveBytes("BASE"), before);
            return;
        }
        QVERIFY2(!answer.came, qPrintable(answer.text));
        const SubjectEntry stored = EntryOfRecord(SubjectArchive("BASE").readSubject(1).Record);
        // The time is untouched, so the stored date keeps 10:30, and the subject is now Julian.
        QCOMPARE(QString::fromStdString(stored.BirthDateText), date + " 10:30");
        QVERIFY(!stored.Gregorian);
    }

    void plausibleCorrections_data() {
        QTest::addColumn<QString>("coordinates");
        QTest::addColumn<double>("correction");
        QTest::addColumn<bool>("plausible");
        // As the rows bear out, the correction is expected near minus the longitude in hours, east
        // positive. Milano at 9°11' E gives about −0.61; New York at 74° W gives about +4.93. A
        // correction up to two hours away passes: at 30° E the expected −2 accepts −4.
        QTest::newRow("Milano -1") << "45N28-009E11" << -1.0 << true;
        QTest::newRow("Milano -5") << "45N28-009E11" << -5.0 << false;
        QTest::newRow("Milano +1,5") << "45N28-009E11" << 1.5 << false;
        QTest::newRow("New York +5") << "40N43-074W00" << 5.0 << true;
        QTest::newRow("New York -5") << "40N43-074W00" << -5.0 << false;
        QTest::newRow("exactly two hours") << "00N00-030E00" << -4.0 << true;
    }

    void plausibleCorrections() {
        QFETCH(QString, coordinates);
        QFETCH(double, correction);
        QFETCH(bool, plausible);
        QCOMPARE(CorrectionPlausible(coordinates.toStdString(), correction), plausible);
    }

    void modifyRenamesAndTheKeyMoves() {
        StoreNames("BASE", {"BIANCHI ANNA", "VERDI LUCA"});
        auto form = ModifyRossi();           // ROSSI MARIO, record 3, last in order
        QCOMPARE(form->chosenPosition(), 1); // the first line of the list
        // The first line is BIANCHI ANNA: go back and take ROSSI instead.
        Child<QPushButton>(form.get(), "BitBtnElenco")->click();
        QVERIFY(Child<QWidget>(form.get(), "GroupBoxElenco")->isVisible());
        DoubleClickLine(form.get(), 1);
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditNomeSogg")), QString("ROSSI MARIO"));
        auto* name = Child<QLineEdit>(form.get(), "EditNomeSogg");
        name->clear();
        // Typed lowercase letters appear upper-cased.
        QTest::keyClicks(name, "abate mario");
        QCOMPARE(name->text(), QString("ABATE MARIO"));
        Child<QPushButton>(form.get(), "BitBtnRegistra")->click();
        // The renamed key moves to first place in name order and keeps its record number 3; the
        // other keys keep theirs.
        QCOMPARE(Keys("BASE"),
                 (std::vector<std::string>{KeyOf("ABATE MARIO", 3), KeyOf("BIANCHI ANNA", 1),
                                           KeyOf("VERDI LUCA", 2)}));
        // BitBtnAncora goes back to the list, with the archive list enabled again.
        Child<QPushButton>(form.get(), "BitBtnAncora")->click();
        QVERIFY(Child<QWidget>(form.get(), "GroupBoxElenco")->isVisible());
        QVERIFY(!Child<QWidget>(form.get(), "GroupBoxDati")->isVisible());
        QVERIFY(Child<QWidget>(form.get(), "ListBox1")->isEnabled());
        QCOMPARE(Child<QListWidget>(form.get(), "ListaNomi")->item(0)->text(),
                 KeyText("ABATE MARIO", 3));
    }

    void modifyCreatesAndReopensTheText() {
        auto form = ModifyRossi();
        Type(Child<QLineEdit>(form.get(), "EditMemo1"), "PRIMA NOTA");
        // BBtesto stores the data and creates text 00001 with the name as its first line, and
        // stores that number with the notes.
        Child<QPushButton>(form.get(), "BBtesto")->click();
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditNfile")), QString("00001"));
        QCOMPARE(ReadTextLines("BASEtxt\\00001.txt"), std::vector<std::string>{"ROSSI MARIO"});
        QCOMPARE(ReadTextLines("FileDum\\DatModif.dum"),
                 std::vector<std::string>{"BASEtxt\\00001.txt"});
        QCOMPARE(editorShown_, 1);
        const SubjectArchive::Read read = SubjectArchive("BASE").readSubject(1);
        QVERIFY(read.Notes.has_value());
        QCOMPARE(read.Notes->Lines[0].str(), std::string("PRIMA NOTA"));
        QCOMPARE(TextNumberOf(&*read.Notes), std::string("00001"));

        // Once more for the same subject: its text is used as it is.
        WriteTextLines("BASEtxt\\00001.txt", {"ROSSI MARIO", "testo scritto"});
        Child<QPushButton>(form.get(), "BitBtnAncora")->click();
        DoubleClickLine(form.get(), 0);
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditNfile")), QString("00001"));
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditMemo1")), QString("PRIMA NOTA"));
        Child<QPushButton>(form.get(), "BBtesto")->click();
        QCOMPARE(ReadTextLines("BASEtxt\\00001.txt"),
                 (std::vector<std::string>{"ROSSI MARIO", "testo scritto"}));
        QCOMPARE(ReadTextLines("BASEtxt\\FlagTxt.set"), std::vector<std::string>{"2"});
        QCOMPARE(editorShown_, 2);
    }

    void aRefusedSaveReservesNoText() {
        auto form = ModifyRossi();
        // A correction of 13 fails the checks, so BBtesto stops before any text folder is made or
        // the editor is shown.
        Type(Child<QLineEdit>(form.get(), "EditGmt"), "13");
        const Answer answer = Press(form.get(), "BBtesto");
        QCOMPARE(answer.text, QString("Corr\" muestra un valor imposible"));
        QVERIFY(!fs::exists(folder_->path() / "BASEtxt"));
        QCOMPARE(editorShown_, 0);
    }

    void aSubjectWithoutNotesShowsNone() {
        SubjectEntry noted = Milanese("BIANCHI ANNA");
        noted.NoteLines[0] = "NOTA DI ANNA";
        // BIANCHI has notes and ROSSI none, so opening ROSSI after BIANCHI must clear the memo
        // lines. Storing ROSSI then writes no notes record.
        StoreSubjects("BASE", {noted, Milanese("ROSSI MARIO")});
        auto form = Show<TFoModifi>();
        DoubleClickLine(form.get(), 0);
        QCOMPARE(Text(Child<QLineEdit>(form.get(), "EditMemo1")), QString("NOTA DI ANNA"));
        Child<QPushButton>(form.get(), "BitBtnElenco")->click();
        DoubleClickLine(form.get(), 1);
        QVERIFY(Text(Child<QLineEdit>(form.get(), "EditMemo1")).isEmpty());
        Child<QPushButton>(form.get(), "BitBtnRegistra")->click();
        QVERIFY(!SubjectArchive("BASE").readSubject(2).Notes.has_value());
    }

    // ---- Delete form -----------------------------------------------------------------

    void deleteRossi() {
        // Rossi gets a note, text number 00003, and that text file on disk, so the delete can be
        // seen to remove both.
        SubjectEntry rossi = Milanese("ROSSI MARIO");
        rossi.NoteLines[0] = "DA CANCELLARE";
        rossi.TextNumber = "00003";
        StoreSubject("BASE", rossi);
        fs::create_directories(folder_->path() / "BASEtxt");
        WriteTextLines("BASEtxt\\00003.txt", {"ROSSI MARIO"});
        auto form = Show<TFoCancel>();
        // Before a subject is chosen, pressing the delete button brings no box.
        const Answer early = Press(form.get(), "BitBtnElimina");
        QVERIFY(!early.came); // the button waits for a subject
        DoubleClickLine(form.get(), 0);
        // The subject memo lists name, birth and correction, locality, nationality, coordinates
        // and calendar, ending with an empty line. The text number shows in Label10.
        QCOMPARE(Child<QPlainTextEdit>(form.get(), "MemoSogg")->toPlainText().split('\n'),
                 QStringList({QString::fromStdString(PaddedName("ROSSI MARIO")),
                              "Nascita 01/01/1960 10:30  Correz. -1", "Località: MILANO*MI*",
                              "Nazionalità: ITALIA", "Coordinate: 45N28-009E11",
                              "Calendario: GREGORIANO", ""}));
        QCOMPARE(Child<QPlainTextEdit>(form.get(), "MemoAnnotaz")->toPlainText(),
                 QString(" DA CANCELLARE   00003"));
        auto* label = Child<QLabel>(form.get(), "Label10");
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QString("00003"));

        // The delete asks nothing. Afterwards the key and the text file are gone, the list is
        // empty, the button disabled and the label hidden, yet the form stays open until
        // BitBtnRitorna.
        const Answer answer = Press(form.get(), "BitBtnElimina");
        QVERIFY2(!answer.came, qPrintable(answer.text));
        QVERIFY(Keys("BASE").empty());
        QVERIFY(!fs::exists(folder_->path() / "BASEtxt" / "00003.txt"));
        QCOMPARE(Child<QListWidget>(form.get(), "ListaNomi")->count(), 0);
        QVERIFY(!Child<QPushButton>(form.get(), "BitBtnElimina")->isEnabled());
        QVERIFY(!label->isVisible());
        QVERIFY(form->isVisible());
        Child<QPushButton>(form.get(), "BitBtnRitorna")->click();
        QVERIFY(!form->isVisible());

        // The next opening finds the archive empty.
        auto again = Show<TFoCancel>();
        QCOMPARE(Lines(Child<QListWidget>(again.get(), "ListaNomi")),
                 QStringList{"ARCHIVIO VUOTO"});
    }

    // An archive left with a partial record (a full disk under an earlier version) is
    // offered for repair when a form opens it; declined, it stays as it is.
    void aDamagedArchiveIsOfferedForRepair() {
        StoreNames("BASE", {"ROSSI MARIO", "VERDI LUCA"});
        // Appends 100 bytes of the first record to the subject file, so it no longer holds a whole
        // number of records.
        const std::string subjects = folder_->read("BASE.ST2");
        folder_->write("BASE.ST2", subjects + subjects.substr(0, 100));
        std::unique_ptr<TFoCancel> form;
        // Opening with "No": the question comes, the damage is reported once through the error
        // presenter, and the file keeps its extra 100 bytes. errors_ is cleared so cleanup passes.
        const Answer declined = Answered([&] { form = Show<TFoCancel>(); }, "No");
        QVERIFY(declined.came);
        QVERIFY2(declined.text.contains("¿Repararlo?"), qPrintable(declined.text));
        QCOMPARE(errors_.size(), 1); // the damage itself, in the standard error box
        errors_.clear();
        QCOMPARE(folder_->read("BASE.ST2").size(), subjects.size() + 100);
        form.reset();

        // With "Sí" the file is cut back to its two whole records, and the form lists both
        // subjects.
        const Answer accepted = Answered([&] { form = Show<TFoCancel>(); }, "Sí");
        QVERIFY(accepted.came);
        QCOMPARE(folder_->read("BASE.ST2"), subjects);
        QCOMPARE(Child<QListWidget>(form.get(), "ListaNomi")->count(), 2);
    }

    void deleteWithoutAChoice() {
        StoreNames("BASE", {"ROSSI MARIO"});
        auto form = Show<TFoCancel>();
        auto* button = Child<QPushButton>(form.get(), "BitBtnElimina");
        button->setEnabled(true); // the only way to press it before a subject is shown
        // Pressing without a chosen subject only draws the message; nothing is deleted.
        const Answer answer = Answered([&] { button->click(); });
        QCOMPARE(answer.text, QString("Haga doble clic en la lista"));
        QCOMPARE(Keys("BASE").size(), std::size_t(1));
    }

    void deleteRefusesARedNameBox() {
        StoreNames("BASE", LetterNames(12));
        auto form = Show<TFoCancel>();
        auto* box = Child<QLineEdit>(form.get(), "EditSoggetto");
        // No key begins with CCX, so the box is red. With more than nine subjects Enter still
        // shows a subject: the centre key EEE at position 5, where the window stops since the
        // centre is kept at 5 or more.
        QTest::keyClicks(box, "CCX");
        QCOMPARE(EditColour(box), kFormRed);
        // More than nine subjects: Enter shows the centre key even though it does not match …
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(form->subjectShown());
        QCOMPARE(form->chosenKey(), KeyOf("EEE", 5));
        // … and the red box keeps it from being deleted.
        const Answer answer = Press(form.get(), "BitBtnElimina");
        // The delete is refused, and the box turns aqua.
        QCOMPARE(answer.text, QString("Selección Inválida"));
        QCOMPARE(EditColour(box), kFormAqua);
        QCOMPARE(Keys("BASE").size(), std::size_t(12));
    }

    void deletingInsideALongList() {
        StoreNames("BASE", LetterNames(14));
        auto form = Show<TFoCancel>();
        auto* box = Child<QLineEdit>(form.get(), "EditSoggetto");
        // NNN is the last of fourteen keys, so the centre goes to 14 − 4 = 10, and Enter takes JJJ
        // on the centre line.
        QTest::keyClicks(box, "NNN");
        QCOMPARE(form->windowCentre(), 10);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(form->chosenKey(), KeyOf("JJJ", 10));
        Child<QPushButton>(form.get(), "BitBtnElimina")->click();
        // After the delete 13 keys remain and the centre drops to 13 − 4 = 9. NNN stays on the
        // bottom line with its record number 14, so the remaining keys keep their numbers.
        QCOMPARE(Keys("BASE").size(), std::size_t(13));
        QCOMPARE(form->subjectCount(), 13);
        QCOMPARE(form->windowCentre(), 9);
        auto* list = Child<QListWidget>(form.get(), "ListaNomi");
        QCOMPARE(list->count(), 9);
        QCOMPARE(list->item(8)->text(), KeyText("NNN", 14));
    }

    // ---- The whole round ---------------------------------------------------------------

    void storeRetrieveModifyTextDelete() {
        {
            // Each step runs in its own scope, so each form is destroyed before the next one
            // opens.
            TFormRegSpa store;
            QTimer::singleShot(0, [&] { Child<QPushButton>(&store, "BitBtnRegistra")->click(); });
            QVERIFY(store.RegisterSubject(Rossi()));
        }
        {
            auto retrieve = Show<TFormRich>();
            auto* box = Child<QLineEdit>(retrieve.get(), "EditSoggetto");
            QTest::keyClicks(box, "ROS");
            QTest::keyClick(box, Qt::Key_Return);
            Child<QPushButton>(retrieve.get(), "BitBtnOK")->click();
            QCOMPARE(SubjectKey::decode(Bytes("TMPR.ST1").data()).Key.str(),
                     PaddedName("ROSSI MARIO"));
        }
        {
            auto modify = Show<TFoModifi>();
            DoubleClickLine(modify.get(), 0);
            auto* gmt = Child<QLineEdit>(modify.get(), "EditGmt");
            // 13 is refused outright and −5 is asked about and declined. Then +1,5 goes through
            // BBtesto with "Sí" to the same question, storing the correction and creating text
            // 00001.
            Type(gmt, "13");
            QCOMPARE(Press(modify.get(), "BitBtnRegistra").text,
                     QString("Corr\" muestra un valor imposible"));
            Type(gmt, "-5");
            QCOMPARE(Press(modify.get(), "BitBtnRegistra", "No").caption, QString("Explorer"));
            Type(gmt, "+1,5");
            Press(modify.get(), "BBtesto", "Sí");
            QCOMPARE(ReadTextLines("BASEtxt\\00001.txt"), std::vector<std::string>{"ROSSI MARIO"});
            QCOMPARE(SubjectArchive("BASE").readSubject(1).Record.BirthStamp.str(),
                     std::string("196001011030+1,5"));
        }
        {
            // Deleting removes both the key and the text created in the modify step.
            auto remove = Show<TFoCancel>();
            DoubleClickLine(remove.get(), 0);
            Child<QPushButton>(remove.get(), "BitBtnElimina")->click();
            QVERIFY(Keys("BASE").empty());
            QVERIFY(!fs::exists(folder_->path() / "BASEtxt" / "00001.txt"));
        }
    }
};

// QTEST_MAIN builds the application object and runs every private slot, with init before each test
// and cleanup after it.
QTEST_MAIN(SubjectWindowsWindowTest)
#include "SubjectWindowsWindowTest.moc"
