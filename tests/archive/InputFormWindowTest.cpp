// Window tests of the birth-data form, driven headless with Qt Test in a scratch program
// folder holding small locality and zone files written here.
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "archive/BirthResults.h"
#include "archive/PlaceRecords.h"
#include "archive/windows/UninputSpa.h"
#include "astro/Calendar.h"
#include "chart/ChartState.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

using namespace exo;

namespace {

namespace fs = std::filesystem;

// The colours the form's edits are compared against. Red marks a locality not yet chosen or a date
// field that was refused, aqua a chosen locality or an unlocked result, teal a locked result,
// white the text on teal and the base of a date field typed into again, and black the text of an
// unlocked result.
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0x00, 0x00, 0x00);

// Zone codes written into the locality records. The form shows the chosen locality's code in the
// hidden Edit1 edit, so a test can compare that edit with these constants.
constexpr std::int32_t kItaly = 100390000;
constexpr std::int32_t kFrance = 100330000;
constexpr std::int32_t kBrazil = 100550000;
constexpr std::int32_t kPakistan = 100920000;

// The day number of a local date and time, with the arguments reordered for JulianDayOf and the
// first argument kept at 1. The hour and minute default to midnight, so Jd(1893, 11, 1) starts a
// period at the start of that day.
long double Jd(int year, int month, int day, int hour = 0, int minute = 0) {
    return JulianDayOf(1, minute, hour, year, month, day);
}

// Builds one locality record. The name and country are converted from the UTF-8 of this source to
// Cp1252, the encoding the record holds, so accented names such as SÃO PAULO reach the file as
// single bytes. The countries keep their leading space, which EditStato later shows as " ITALIA".
LocalityRecord Place(const std::string& name, long double latitude, long double longitude,
                     std::int32_t zone, const std::string& country) {
    LocalityRecord r;
    r.Name = Cp1252FromUtf8(name);
    r.Latitude = latitude;
    r.Longitude = longitude;
    r.ZoneCode = zone;
    r.Country = Cp1252FromUtf8(country);
    return r;
}

// Writes the records back to back, each kSize bytes long, after one blank record. The first place
// is therefore record 1, and the scroll bar over the 30 Italian places runs from 1 to 30.
std::string LocalityBytes(const std::vector<LocalityRecord>& places) {
    std::string bytes(LocalityRecord::kSize, '\0'); // record 0 is no locality
    for (const LocalityRecord& place : places) {
        std::string one(LocalityRecord::kSize, '\0');
        place.encode(one.data());
        bytes += one;
    }
    return bytes;
}

// One period of a zone file. The start day is stored with kZoneStartOffset added, the type is a
// four-character tag ("GREG", "LMT ", "STD ", "DST ", or "****" as the end mark), and the offset
// is in hours, negative east of Greenwich: -1 for Italy, -5.5 for Karachi before 1951.
ZonePeriodRecord Period(long double startDay, const char* type, double offset) {
    ZonePeriodRecord r;
    r.StartValue = startDay + kZoneStartOffset;
    r.Type = type;
    r.Offset = offset;
    return r;
}

// Milano's longitude is exactly 9° 11′. It yields the coordinates text 009E11 and the
// local-mean-time correction 9.18333 / 15 = 0.6122222 hours, which the form shows as -0,6122222.
constexpr long double kMilanoLongitude = 9 + 11 / 60.0L; // 9° 11′ east

// Thirty Italian localities, Milano among them and ZUNGRI last; eight foreign ones with
// accented names; the zones of Italy, France, Brazil and Pakistan.
void WriteFixtures(const test::ScratchFolder& folder) {
    // The three named places come first, so the CITTA fillers sort after BRESCIA and before COMO
    // and the file stays in alphabetical order. The scroll tests rely on the record numbers this
    // gives: ABANO 1, BRESCIA 3, MIGNANO 24, MILANO 25, ROMA 28, TORINO 29, ZUNGRI 30.
    std::vector<LocalityRecord> italian = {
        Place("ABANO TERME *PD*", 45.36, 11.79, kItaly, " ITALIA"),
        Place("BERGAMO *BG*", 45.69, 9.67, kItaly, " ITALIA"),
        Place("BRESCIA *BS*", 45.54, 10.21, kItaly, " ITALIA"),
    };
    // Eighteen fillers, records 4 to 21, named CITTA 01 to CITTA 18 with two digits.
    // scrollBarMovesTheList rebuilds the expected first line from the record number: record r
    // shows CITTA r−3.
    for (int i = 1; i <= 18; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "CITTA %02d *AA*", i);
        italian.push_back(Place(name, 44, 10, kItaly, " ITALIA"));
    }
    // Nine more places follow the fillers, bringing the file to 3 + 18 + 9 = 30 records after the
    // blank one.
    for (const LocalityRecord& place : {
             Place("COMO *CO*", 45.81, 9.08, kItaly, " ITALIA"),
             Place("GENOVA *GE*", 44.41, 8.93, kItaly, " ITALIA"),
             Place("MIGNANO MONTE LUNGO *CE*", 41.41, 13.98, kItaly, " ITALIA"),
             Place("MILANO *MI*", 45.4642, kMilanoLongitude, kItaly, " ITALIA"),
             Place("MILAZZO *ME*", 38.22, 15.24, kItaly, " ITALIA"),
             Place("NAPOLI *NA*", 40.85, 14.27, kItaly, " ITALIA"),
             Place("ROMA *RM*", 41.89, 12.48, kItaly, " ITALIA"),
             Place("TORINO *TO*", 45.07, 7.69, kItaly, " ITALIA"),
             Place("ZUNGRI *VV*", 38.66, 16.0, kItaly, " ITALIA"),
         })
        italian.push_back(place);
    // Both locality files go under Localita in the scratch folder, and the form reads them from
    // there. The foreign file begins with BERLIN, so its first list line is "BERLIN GERMANIA".
    // Most foreign places share the France zone code so that they need only one zone.
    folder.write("Localita/ITALIA.LOC", LocalityBytes(italian));
    folder.write("Localita/ESTERO.LOC", LocalityBytes({
                                            Place("BERLIN", 52.52, 13.40, kFrance, " GERMANIA"),
                                            Place("KARACHI", 24.86, 67.01, kPakistan, " PAKISTAN"),
                                            Place("LONDON", 51.51, -0.13, kFrance, " REINO UNIDO"),
                                            Place("PARIS", 48.85, 2.35, kFrance, " FRANCIA"),
                                            Place("SÃO PAULO", -23.55, -46.63, kBrazil, " BRASIL"),
                                            Place("SEVILLA", 37.39, -5.99, kFrance, " ESPAÑA"),
                                            Place("TOKYO", 35.69, 139.69, kFrance, " JAPÓN"),
                                            Place("ZÜRICH", 47.37, 8.55, kFrance, " SUIZA"),
                                        }));

    // Italy's zone is a file of its own, unlike the foreign zones. The period starting at 02:00 on
    // 29/03/2020 makes 02:30 that day an hour that never was. The one starting at 03:00 on
    // 25/10/2020 makes 02:30 that day come twice. A date before 01/11/1893 falls in the Gregorian
    // period alone, where the form uses local mean time. The last period starts in 2020, so the
    // note shows from 2021 on.
    folder.write(
        "Calendar/00390000.CAL",
        BytesOf({Period(2299161.5L, "GREG", 0), Period(Jd(1893, 11, 1), "LMT ", -1),
                 Period(Jd(1893, 11, 1), "STD ", -1), Period(Jd(1916, 6, 4), "DST ", -2),
                 Period(Jd(1916, 10, 1), "STD ", -1), Period(Jd(2020, 3, 29, 2), "DST ", -2),
                 Period(Jd(2020, 10, 25, 3), "STD ", -1)}));
    // The value is used unexplained as the first period's start for the zones the tests treat as
    // Gregorian at every date they use. Brazil's Gregorian period instead starts on 15/10/1582.
    constexpr long double kAlways = 1721423.5L;
    const std::vector<std::pair<std::string, std::vector<ZonePeriodRecord>>> foreign = {
        {"00330000.CAL", {Period(kAlways, "GREG", 0), Period(Jd(1911, 3, 11), "STD ", -1)}},
        {"00550000.CAL", {Period(Jd(1582, 10, 15), "GREG", 0), Period(Jd(1914, 1, 1), "STD ", 3)}},
        {"00920000.CAL",
         {Period(kAlways, "GREG", 0), Period(Jd(1907, 1, 1), "STD ", -5.5),
          Period(Jd(1951, 10, 15), "STD ", -6)}},
    };
    // The foreign zones share one database file, with their period blocks back to back. The index
    // gives each zone file name and the record where its block starts. missingFilesAreReported
    // removes the index, and the Paris zone then can no longer be found.
    std::string database, index;
    std::size_t records = 0;
    for (const auto& [name, periods] : foreign) {
        char line[40];
        // The name is padded to 12 characters, followed by two spaces and the first record number
        // right-aligned in 6, then CR LF: 22 characters in all, within the 40-character buffer.
        // The three lines carry 0, 3 and 6.
        std::snprintf(line, sizeof line, "%-12s  %6zu\r\n", name.c_str(), records);
        index += line;
        std::vector<ZonePeriodRecord> ended = periods;
        // Each block ends with a "****" record, and the running count includes it. France has 2
        // periods + 1 end mark = 3, so Brazil starts at 3; Brazil has 2 + 1, so Pakistan starts at
        // 6.
        ended.push_back(Period(0, "****", 0));
        database += BytesOf(ended);
        records += ended.size();
    }
    folder.write("Calendar/Database.cll", database);
    folder.write("Calendar/Elencal.002", index);
}

// Whole names that begin longer ones (TORINO and TORINO DI SANGRO, BARI and BARI SARDO,
// BERLIN and BERLIN TREPTOW) and names that two localities share (CASTRO, VIENNA), over the
// zone files of WriteFixtures.
void WriteSharedNames(const test::ScratchFolder& folder) {
    // Both locality files are overwritten and the zone files of WriteFixtures are kept. Castro,
    // Vienna and the longer Torino, Bari and Berlin names can then be tested on the same zones.
    folder.write("Localita/ITALIA.LOC",
                 LocalityBytes({
                     Place("BARI *BA*", 41.12, 16.87, kItaly, " ITALIA"),
                     Place("BARI SARDO *NU*", 39.84, 9.65, kItaly, " ITALIA"),
                     Place("CASTRO *BG*", 45.80, 10.07, kItaly, " ITALIA"),
                     Place("CASTRO *LE*", 40.01, 18.43, kItaly, " ITALIA"),
                     Place("MILANO *MI*", 45.4642, kMilanoLongitude, kItaly, " ITALIA"),
                     Place("TORINO *TO*", 45.07, 7.69, kItaly, " ITALIA"),
                     Place("TORINO DI SANGRO *CH*", 42.23, 14.54, kItaly, " ITALIA"),
                     Place("TORITTO *BA*", 40.99, 16.68, kItaly, " ITALIA"),
                 }));
    folder.write("Localita/ESTERO.LOC",
                 LocalityBytes({
                     Place("BERLIN", 52.52, 13.40, kFrance, " ALEMANIA"),
                     Place("BERLIN TREPTOW", 52.49, 13.47, kFrance, " ALEMANIA"),
                     Place("PARIS", 48.85, 2.35, kFrance, " FRANCIA"),
                     Place("VIENNA", 48.21, 16.37, kFrance, " AUSTRIA"),
                     Place("VIENNA", 38.90, -77.27, kFrance, " ESTADOS UNIDOS"),
                     Place("VIENNE", 45.52, 4.87, kFrance, " FRANCIA"),
                 }));
}

// The warning the form gives when the typed whole name belongs to more than one locality. Enter
// then takes none of them.
const QString kSharedName =
    QStringLiteral("Varias localidades tienen este nombre: elija una de la lista");

using test::MessageAnswerer;

// Reads the colour from the edit's palette, not from the screen, so the colour checks do not
// depend on how the style paints.
QColor Base(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Base);
}
QColor TextColour(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Text);
}

// Renders an icon at 22 × 22 and compares the images. Two QIcon objects cannot be compared for
// equal content directly.
QImage Glyph(const QIcon& icon) {
    return icon.pixmap(QSize(22, 22)).toImage();
}

} // namespace

// Headless window tests of TFoInputSpa. init gives each test slot a fresh scratch folder, and
// cleanup destroys the form before the folder. Every check that something was stored looks at
// handed_, which the store-form opener fills instead of opening a real store form.
class InputFormWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    // Created on the first ShowForm of a slot and reused by later calls in the same slot.
    // anularYVolverClosesAndTheNextOpeningStartsAfresh relies on that reuse to reopen the same
    // form.
    std::unique_ptr<TFoInputSpa> form_;
    // Answers the form's message boxes and records each text and icon in order. Tests compare
    // texts for the wording and icons for Critical or Warning.
    std::unique_ptr<MessageAnswerer> messages_;
    // Texts given to the error presenter that init installs, such as a missing locality file or
    // zone index.
    QStringList errors_;
    // Every subject the form hands to the store-form opener, in order. An empty vector means
    // Continuar refused.
    std::vector<CollectedSubject> handed_;

    // Finds a control by object name. qFatal stops the whole run when the name is wrong, instead
    // of letting a null pointer crash a later line. The default type is QLineEdit because most
    // controls looked up are edits.
    template <class W = QLineEdit> W* Child(const char* name) {
        auto* widget = form_->findChild<W*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    // The form shown and active, as the main window shows it; "Continuar" hands the subject
    // to a recorder that says it was stored.
    void ShowForm() {
        // The opener returns true, which the form takes as stored, so Continuar closes the form
        // with Accepted. storeFormCancelledClosesThisFormToo replaces it with one returning false.
        if (!form_) {
            form_ = std::make_unique<TFoInputSpa>();
            form_->setStoreFormOpener([this](const CollectedSubject& subject) {
                handed_.push_back(subject);
                return true;
            });
        }
        form_->show();
        // Focus and key checks need the window active, because QApplication::focusWidget is only
        // set in the active window.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        WaitIdle();
    }

    // The form runs its deferred work through a QTimer named IdleTimer. QTRY_VERIFY processes
    // events until the timer stops, so results, colours and messages are in place before a test
    // reads them; it fails after its default timeout.
    void WaitIdle() {
        auto* timer = form_->findChild<QTimer*>(QStringLiteral("IdleTimer"));
        QVERIFY(timer);
        QTRY_VERIFY(!timer->isActive());
    }

    // Each key goes where the focus is when it is typed.
    static void TypeIntoFocus(const QString& keys) {
        // The focus widget is looked up again for each key, so the keys follow the form's own
        // focus moves. "0101" typed in the day edit puts 01 in the day and, after the day is full,
        // 01 in the month.
        for (const QChar key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }

    // Clears the edit with a Delete key and types the text as key events. The form's key handlers,
    // which move focus when a field is full and upper-case letters, run just as they would for a
    // user; setText would give a text change only.
    static void Retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Uses setText, with no key events, so the focus stays where it was. The form sees only the
    // changed texts and judges them once it is idle.
    void SetDate(const QString& day, const QString& month, const QString& year, const QString& hour,
                 const QString& minute) {
        Child("EditGiorno")->setText(day);
        Child("EditMese")->setText(month);
        Child("EditAnno")->setText(year);
        Child("EditOra")->setText(hour);
        Child("EditMinuti")->setText(minute);
    }

    // Types a locality and accepts it with Enter, then waits for the results.
    void TypeLocality(const QString& typed) {
        // The click comes first because clicking the locality edit empties it and takes the list
        // back to its start, as clickingTheLocalityEditStartsAgain shows. The typed text is
        // therefore never added to an earlier one.
        QLineEdit* local = Child("EditLocal");
        QTest::mouseClick(local, Qt::LeftButton);
        QTest::keyClicks(local, typed);
        QTest::keyClick(local, Qt::Key_Return);
        WaitIdle();
    }

    // ROSSI MARIO born in Milano on the date given, results shown.
    void EnterMilano(const QString& year = QStringLiteral("1960")) {
        ShowForm();
        Child("EditSogg")->setText(QStringLiteral("ROSSI MARIO"));
        SetDate(QStringLiteral("01"), QStringLiteral("01"), year, QStringLiteral("10"),
                QStringLiteral("30"));
        TypeLocality(QStringLiteral("MILANO"));
        // Checked here so that a test built on Milano fails at once if the locality was not
        // chosen.
        QCOMPARE(Child("EditLocal")->text(), QStringLiteral("MILANO *MI*"));
    }

    // The visible lines of the list, seven in every test, each holding a name followed by its
    // country.
    QStringList ListLines() {
        QStringList lines;
        auto* list = Child<QListWidget>("ListBox1");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    void DoubleClickLine(int line) {
        auto* list = Child<QListWidget>("ListBox1");
        // The centre of the line's rectangle, in viewport coordinates, which is where the mouse
        // events must go.
        const QPoint at = list->visualItemRect(list->item(line)).center();
        // The first press of a double click lands on the line as a click of its own.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        WaitIdle();
    }

  private slots:
    // Runs before every test slot. The folder and its fixtures are new, the collected errors and
    // subjects are empty, and the chart state is cleared. Continuar writes the current subject
    // into GlobalChart, as typicalUseHandsTheSubjectOver checks, so the clearing keeps one test's
    // subject out of the next.
    void init() {
        folder_ = std::make_unique<test::ScratchFolder>();
        WriteFixtures(*folder_);
        errors_.clear();
        handed_.clear();
        SetErrorPresenter([this](const QString& text) { errors_ << text; });
        messages_ = std::make_unique<MessageAnswerer>();
        ClearChartState();
    }

    // The form goes first, while the message answerer, the error presenter and the folder it read
    // from still exist. The presenter is reset so that nothing reports into this object's lists
    // after the slot, and the folder is removed last.
    void cleanup() {
        form_.reset();
        messages_.reset();
        SetErrorPresenter({});
        folder_.reset();
    }

    // The form's fixed size shows as minimum equal to maximum. A new form shows "HOY" as the name
    // and ITALIA without a leading space; a chosen locality later shows " ITALIA". The Italian
    // list starts at ABANO with the locality edit red, and the result panel starts locked: teal
    // with white text and the shut lock icon.
    void captionComponentsAndOpening() {
        ShowForm();
        QCOMPARE(form_->windowTitle(), QStringLiteral("Datos de Nacimiento de tipo"));
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        QCOMPARE(Child("EditSogg")->text(), QStringLiteral("HOY"));
        QCOMPARE(Child("EditSogg")->maxLength(), 38);
        QCOMPARE(Child("EditAnno")->maxLength(), 4);
        QCOMPARE(Child("EditCalend")->maxLength(), 4);
        QVERIFY(Child("EditFuso")->maxLength() >= 10);
        QCOMPARE(Child("EditStato")->text(), QStringLiteral("ITALIA"));
        QVERIFY(Child("EditSogg")->hasFocus());
        for (const char* hidden : {"LabNote", "PanelMan", "ComboBox2", "Edit1"})
            QVERIFY2(!Child<QWidget>(hidden)->isVisible(), hidden);
        QCOMPARE(Child<QLabel>("LabNote")->text(),
                 QStringLiteral("TIEMPOS DE REG. NO ACTUALIZADOS"));
        QCOMPARE(Child<QGroupBox>("PanelResult")->title(),
                 QStringLiteral("Resultados de los datos de nacimiento"));
        QCOMPARE(Child<QGroupBox>("PanelMan")->title(), QStringLiteral("Inserction Manual"));
        QCOMPARE(Child<QPushButton>("BBprosegui")->text(), QStringLiteral("Continuar"));
        QCOMPARE(Child<QPushButton>("BBRitorna")->text(), QStringLiteral("Anular y Volver"));
        QCOMPARE(Child<QPushButton>("BBItalia")->text(), QStringLiteral("Localidades Italianas"));
        QCOMPARE(Child<QPushButton>("BBperson")->text(), QStringLiteral("Localidades Extranjeras"));
        QCOMPARE(Child<QPushButton>("BitBtnOggi")->text(), QStringLiteral("Hoy"));
        QCOMPARE(Child<QCheckBox>("CheckBoxLocale")->text(), QStringLiteral("Usar hora local"));
        QCOMPARE(Child<QDateEdit>("DateTimePicker1")->date(), QDate::currentDate());

        // The Italian list from its start, the locality edit red, the results locked.
        const QStringList lines = ListLines();
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first(), QStringLiteral("ABANO TERME *PD* ITALIA"));
        QCOMPARE(Base(Child("EditLocal")), kRed);
        QVERIFY(!Child<QGroupBox>("PanelResult")->isEnabled());
        QCOMPARE(Base(Child("EditCoord")), kTeal);
        QCOMPARE(TextColour(Child("EditCoord")), kWhite);
        QCOMPARE(Glyph(Child<QToolButton>("BBLock")->icon()),
                 Glyph(QIcon(QStringLiteral(":/LockShut"))));
        QVERIFY(messages_->texts.isEmpty());
    }

    // The typical use: the name typed, the date and time typed edit after edit, Milano found
    // by typing MIL and chosen by a double click; "Continuar" hands the subject over.
    void typicalUseHandsTheSubjectOver() {
        // The name typed in lower case shows in upper case, and Return moves to the day edit. Each
        // date field then passes the focus on once it is full, so "0101", "1960" and "1030" end
        // with the focus in the locality edit.
        ShowForm();
        QLineEdit* name = Child("EditSogg");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("rossi mario"));
        QCOMPARE(name->text(), QStringLiteral("ROSSI MARIO"));
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(Child("EditGiorno")->hasFocus());
        TypeIntoFocus(QStringLiteral("0101"));
        QVERIFY(Child("EditAnno")->hasFocus());
        TypeIntoFocus(QStringLiteral("1960"));
        QVERIFY(Child("EditOra")->hasFocus());
        TypeIntoFocus(QStringLiteral("1030"));
        QCOMPARE(Child("EditGiorno")->text() + Child("EditMese")->text() +
                     Child("EditAnno")->text() + Child("EditOra")->text() +
                     Child("EditMinuti")->text(),
                 QStringLiteral("010119601030"));
        QLineEdit* local = Child("EditLocal");
        QVERIFY(local->hasFocus());

        QTest::keyClicks(local, QStringLiteral("mil"));
        QCOMPARE(local->text(), QStringLiteral("MIL"));
        QCOMPARE(Base(local), kRed);
        const QStringList lines = ListLines();
        QCOMPARE(lines.at(3), QStringLiteral("MIGNANO MONTE LUNGO *CE* ITALIA"));
        QCOMPARE(lines.at(4), QStringLiteral("MILANO *MI* ITALIA"));
        DoubleClickLine(4);
        QCOMPARE(local->text(), QStringLiteral("MILANO *MI*"));
        QCOMPARE(Base(local), kAqua);

        QCOMPARE(Child("EditFuso")->text(), QStringLiteral("-1"));
        QCOMPARE(Child("EditCalend")->text(), QStringLiteral("GREG"));
        QCOMPARE(Child("EditDataEstesa")->text(), QStringLiteral("01/01/1960 10:30"));
        // The expected day number comes from the same library function with the correction -1 and
        // is formatted by JulianDayEditText. The test therefore needs no digits of its own, only
        // the agreement between the form and the library.
        const long double universal = UniversalJulianDay(true, {1, 1, 1960, 10, 30}, -1);
        QCOMPARE(Child("EditJD")->text(), QStringFromCp1252(JulianDayEditText(universal)));
        QCOMPARE(Child("EditLocEstesa")->text(), QStringLiteral("MILANO *MI*"));
        QCOMPARE(Child("EditStato")->text(), QStringLiteral(" ITALIA"));
        // Milano at 45.4642° N and 9° 11′ E: 0.4642 × 60 = 27.85 minutes, shown rounded as 28, so
        // the text reads 45N28-009E11.
        QCOMPARE(Child("EditCoord")->text(), QStringLiteral("45N28-009E11"));
        QCOMPARE(Child("Edit1")->text(), QString::number(kItaly));
        QVERIFY(!Child<QCheckBox>("CheckBoxLocale")->isChecked());
        QVERIFY(!Child<QLabel>("LabNote")->isVisible());
        QVERIFY(!Child<QGroupBox>("PanelResult")->isEnabled());
        QVERIFY(Child<QPushButton>("BBprosegui")->isEnabled());

        QSignalSpy finished(form_.get(), &QDialog::finished);
        Child<QPushButton>("BBprosegui")->click();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(handed_.size(), std::size_t{1});
        const CollectedSubject& s = handed_.front();
        QCOMPARE(s.Name, std::string("ROSSI MARIO"));
        QCOMPARE(s.BirthDateText, std::string("01/01/1960 10:30"));
        QCOMPARE(s.Locality, std::string("MILANO *MI*"));
        QCOMPARE(s.CoordinatesText, std::string("45N28-009E11"));
        // The handed text has the opposite sign of the correction edit: -1 there becomes "+1"
        // here.
        QCOMPARE(s.GmtText, std::string("+1"));
        QCOMPARE(s.Country, std::string(" ITALIA"));
        QVERIFY(s.Gregorian);
        QCOMPARE(static_cast<double>(s.Year), 1960.0);
        QCOMPARE(static_cast<double>(s.Month), 1.0);
        QCOMPARE(static_cast<double>(s.Day), 1.0);
        QCOMPARE(static_cast<double>(s.Hour), 10.0);
        QCOMPARE(static_cast<double>(s.Minute), 30.0);
        // 0.001 of a day is about 86 seconds, enough to absorb rounding in the day number the form
        // keeps.
        QVERIFY(std::fabs(s.JulianDay - universal) < 0.001L);
        // The same values are the current subject's until the store form writes it.
        QCOMPARE(GlobalChart().ZoneText.str(), std::string("+1"));
        QCOMPARE(GlobalChart().SubjectName.str(), std::string("ROSSI MARIO"));
        // The store form stored it: this form has closed.
        QVERIFY(!form_->isVisible());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    }

    // One row per key in one edit. Left and Right move along the fields, Return goes to the next
    // field, and Up and Down switch between the date row (day, month) and the time row (hour,
    // minute). The year has no field under it, so Down leaves the focus there, and Right in the
    // name edit stays in that edit.
    void keyboardMoves_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        const auto row = [](const char* from, int key, const char* to) {
            // The row name is the source edit and the key's number, since several rows share an
            // edit.
            QTest::addRow("%s %d", from, key)
                << QString::fromLatin1(from) << key << QString::fromLatin1(to);
        };
        row("EditSogg", Qt::Key_Return, "EditGiorno");
        row("EditSogg", Qt::Key_Right, "EditSogg");
        row("EditGiorno", Qt::Key_Return, "EditMese");
        row("EditGiorno", Qt::Key_Right, "EditMese");
        row("EditGiorno", Qt::Key_Left, "EditSogg");
        row("EditMese", Qt::Key_Left, "EditGiorno");
        row("EditAnno", Qt::Key_Return, "EditOra");
        row("EditOra", Qt::Key_Left, "EditAnno");
        row("EditMinuti", Qt::Key_Right, "EditLocal");
        row("EditGiorno", Qt::Key_Down, "EditOra");
        row("EditMese", Qt::Key_Down, "EditMinuti");
        row("EditOra", Qt::Key_Up, "EditGiorno");
        row("EditMinuti", Qt::Key_Up, "EditMese");
        row("EditAnno", Qt::Key_Down, "EditAnno");
        row("EditLocal", Qt::Key_Tab, "ListBox1");
    }
    // The edit is focused directly, not clicked, so that a click handler, such as the locality
    // edit's, does not run first.
    void keyboardMoves() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        ShowForm();
        QLineEdit* edit = Child(from.toLatin1().constData());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
    }

    // The blanks around the 7 are dropped as they are typed, and one digit keeps the focus. The
    // second digit fills the two-character day, and the focus moves to the month without the value
    // being judged here.
    void dateEditsTrimBlanksAndMoveOnWhenFull() {
        ShowForm();
        QLineEdit* day = Child("EditGiorno");
        day->setFocus();
        QTest::keyClicks(day, QStringLiteral(" 7 "));
        QCOMPARE(day->text(), QStringLiteral("7"));
        QVERIFY(day->hasFocus());
        QTest::keyClick(day, Qt::Key_1);
        QCOMPARE(day->text(), QStringLiteral("71"));
        QVERIFY(Child("EditMese")->hasFocus());
    }

    // Each row puts one value out of range into one field of an otherwise valid date: day 0 or 32,
    // letters, month 13, year 2081, hour 24 or minute 60.
    void invalidDateTurnsTheEditRed_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::newRow("day 32") << "EditGiorno"
                                << "32";
        QTest::newRow("day 0") << "EditGiorno"
                               << "0";
        QTest::newRow("day letters") << "EditGiorno"
                                     << "ab";
        QTest::newRow("month 13") << "EditMese"
                                  << "13";
        QTest::newRow("year 2081") << "EditAnno"
                                   << "2081";
        QTest::newRow("hour 24") << "EditOra"
                                 << "24";
        QTest::newRow("minute 60") << "EditMinuti"
                                   << "60";
    }
    // The date is first set valid and left to settle, so the single message that follows belongs
    // to the failing value alone. The form empties the field, paints it red and gives it the focus
    // back, which can come a little later, hence QTRY_VERIFY.
    void invalidDateTurnsTheEditRed() {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        ShowForm();
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1960"),
                QStringLiteral("10"), QStringLiteral("30"));
        WaitIdle();
        QVERIFY(messages_->texts.isEmpty());
        QLineEdit* failing = Child(edit.toLatin1().constData());
        failing->setText(text);
        WaitIdle();
        QCOMPARE(messages_->texts, QStringList{QStringLiteral("Fecha Incorrectas")});
        QCOMPARE(messages_->icons.first(), QMessageBox::Critical);
        QCOMPARE(failing->text(), QString());
        QCOMPARE(Base(failing), kRed);
        QTRY_VERIFY(failing->hasFocus());
        // Typing into it again gives it back its colour; an incomplete date says nothing.
        QTest::keyClick(failing, Qt::Key_1);
        QCOMPARE(Base(failing), kWhite);
    }

    // A field is judged once it is full or left, not at each key: "0" on the way to "06"
    // says nothing.
    void aLeadingZeroWaitsUntilTheEditIsFull_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("day") << "EditGiorno"
                             << "06"
                             << "06/01/1960 10:30";
        QTest::newRow("month") << "EditMese"
                               << "06"
                               << "01/06/1960 10:30";
        QTest::newRow("year") << "EditAnno"
                              << "0960"
                              << "01/01/0960 10:30";
        QTest::newRow("hour") << "EditOra"
                              << "06"
                              << "01/01/1960 06:30";
        QTest::newRow("minute") << "EditMinuti"
                                << "06"
                                << "01/01/1960 10:06";
    }
    // Only the first character is retyped, then the form is left to settle: no message, and the
    // focus stays. The rest completes the field, which moves the focus on and recomputes the
    // extended date text.
    void aLeadingZeroWaitsUntilTheEditIsFull() {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, dateText);
        EnterMilano();
        QLineEdit* field = Child(edit.toLatin1().constData());
        Retype(field, typed.left(1));
        WaitIdle();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(field->text(), typed.left(1));
        QVERIFY(field->hasFocus());
        TypeIntoFocus(typed.mid(1));
        WaitIdle();
        QCOMPARE(messages_->texts, QStringList());
        QCOMPARE(field->text(), typed);
        QVERIFY(!field->hasFocus()); // full, it moved on
        QCOMPARE(Child("EditDataEstesa")->text(), dateText);
    }

    // Leaving a field that is not full judges what it holds; going to the date picker is no
    // leaving, the date picked replaces it.
    void aShortFieldIsJudgedWhenLeft_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");    // Enter, Tab, Continuar or picker
        QTest::addColumn<QString>("dateText"); // empty when refused
        QTest::newRow("0, Enter") << "0"
                                  << "Enter" << QString();
        QTest::newRow("0, Tab") << "0"
                                << "Tab" << QString();
        QTest::newRow("0, Continuar") << "0"
                                      << "Continuar" << QString();
        QTest::newRow("6, Enter") << "6"
                                  << "Enter"
                                  << "06/01/1960 10:30";
        QTest::newRow("0, then a date picked") << "0"
                                               << "picker"
                                               << "04/05/1970 10:30";
    }
    // EnterMilano comes first so that the dateText of the accepted rows can be read from the
    // recomputed results.
    void aShortFieldIsJudgedWhenLeft() {
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(QString, dateText);
        EnterMilano();
        QLineEdit* day = Child("EditGiorno");
        Retype(day, typed);
        WaitIdle();
        QVERIFY(messages_->texts.isEmpty());
        if (leave == QLatin1String("Continuar")) {
            Child<QPushButton>("BBprosegui")->click();
        } else if (leave == QLatin1String("picker")) {
            auto* picker = Child<QDateEdit>("DateTimePicker1");
            // MouseFocusReason imitates a click on the picker. The form must treat that change of
            // focus differently from leaving by key, and the second WaitIdle shows that it gives
            // no message.
            picker->setFocus(Qt::MouseFocusReason);
            WaitIdle();
            QVERIFY(messages_->texts.isEmpty());
            picker->setDate(QDate(1970, 5, 4));
        } else {
            QTest::keyClick(day, leave == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Return);
        }
        WaitIdle();
        if (!dateText.isEmpty()) {
            QCOMPARE(messages_->texts, QStringList());
            QCOMPARE(Child("EditDataEstesa")->text(), dateText);
            return;
        }
        QCOMPARE(messages_->texts, QStringList{QStringLiteral("Fecha Incorrectas")});
        QCOMPARE(day->text(), QString());
        QCOMPARE(Base(day), kRed);
        QTRY_VERIFY(day->hasFocus());
        // In the Continuar row the refused day also stops the hand-over.
        QVERIFY(handed_.empty());
    }

    // Whether a day exists depends on the calendar in force at the place and date, which the
    // results find: Milano took the Gregorian calendar in 1582, the test's Paris always had it.
    void resultsRefuseADayTheCalendarInForceLacks_data() {
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QStringList>("date");
        QTest::addColumn<int>("reform");
        QTest::addColumn<QString>("calendar"); // empty when refused
        QTest::newRow("31/04, any calendar")
            << "MILANO" << QStringList{"31", "04", "2001"} << 1 << QString();
        QTest::newRow("31/02/2020")
            << "MILANO" << QStringList{"31", "02", "2020"} << 1 << QString();
        QTest::newRow("Gregorian 29/02/1900")
            << "MILANO" << QStringList{"29", "02", "1900"} << 1 << QString();
        QTest::newRow("Julian 29/02/1500")
            << "MILANO" << QStringList{"29", "02", "1500"} << 1 << QStringLiteral("GIUL");
        QTest::newRow("10/10/1582, still Julian in Milano")
            << "MILANO" << QStringList{"10", "10", "1582"} << 1 << QStringLiteral("GIUL");
        QTest::newRow("10/10/1582 where the calendar is Gregorian")
            << "PARIS" << QStringList{"10", "10", "1582"} << 0 << QString();
        QTest::newRow("Gregorian 29/02/2000")
            << "PARIS" << QStringList{"29", "02", "2000"} << 0 << QStringLiteral("GREG");
    }
    // The settings file is written before the form is created. Its fourth line carries the row's
    // value; the other lines are the same in every row.
    void resultsRefuseADayTheCalendarInForceLacks() {
        QFETCH(QString, locality);
        QFETCH(QStringList, date);
        QFETCH(int, reform);
        QFETCH(QString, calendar);
        folder_->write("FileSet/MMVarLas.stt", "1\r\n0\r\n0\r\n" + std::to_string(reform) +
                                                   "\r\n1.0\r\n\r\n1.0\r\n1.0\r\n");
        ShowForm();
        Child("EditSogg")->setText(QStringLiteral("ROSSI MARIO"));
        // Paris is in the foreign file, so that file is loaded before the name is typed.
        if (locality == QLatin1String("PARIS"))
            Child<QPushButton>("BBperson")->click();
        // A valid date goes in first so that choosing the locality gives results and no message.
        // The row's date is then set, and the calendar in force at that place and date decides
        // whether the day exists.
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1960"),
                QStringLiteral("10"), QStringLiteral("30"));
        TypeLocality(locality);
        QVERIFY(messages_->texts.isEmpty());
        SetDate(date[0], date[1], date[2], QStringLiteral("10"), QStringLiteral("30"));
        WaitIdle();
        QLineEdit* day = Child("EditGiorno");
        if (calendar.isEmpty()) {
            QCOMPARE(messages_->texts, QStringList{QStringLiteral("Fecha Incorrectas")});
            QCOMPARE(messages_->icons.first(), QMessageBox::Critical);
            QCOMPARE(day->text(), QString());
            QCOMPARE(Base(day), kRed);
            QTRY_VERIFY(day->hasFocus());
            // Continuar with the refused day hands nothing over.
            Child<QPushButton>("BBprosegui")->click();
            QVERIFY(handed_.empty());
            return;
        }
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(Child("EditCalend")->text(), calendar);
        QCOMPARE(Child("EditDataEstesa")->text(), date.join('/') + QStringLiteral(" 10:30"));
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(handed_.size(), std::size_t{1});
        QCOMPARE(handed_.front().BirthDateText, (date.join('/') + " 10:30").toStdString());
    }

    // Clearing the minutes leaves the date incomplete, so choosing ROMA afterwards gives the
    // message and computes nothing. The locality edit goes red while the results of Milano stay.
    // Continuar adds no second message and hands nothing over, and the form stays open.
    void incompleteDateComputesNothing() {
        ShowForm();
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1960"),
                QStringLiteral("10"), QStringLiteral("30"));
        TypeLocality(QStringLiteral("MILANO"));
        Child("EditMinuti")->clear();
        QLineEdit* local = Child("EditLocal");
        QTest::mouseClick(local, Qt::LeftButton);
        QTest::keyClicks(local, QStringLiteral("ROMA"));
        QTest::keyClick(local, Qt::Key_Return);
        WaitIdle();
        QCOMPARE(messages_->texts,
                 QStringList{QStringLiteral("Introduzca las fechas de nacimiento")});
        QCOMPARE(Base(local), kRed);
        // Milano's results stay; nothing was computed for the incomplete date.
        QCOMPARE(Child("EditLocEstesa")->text(), QStringLiteral("MILANO *MI*"));
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(messages_->texts.size(), 1);
        QVERIFY(handed_.empty());
        QVERIFY(form_->isVisible());
    }

    // Enter takes a locality only for a whole name, typed in any case, with or without its
    // province. Nothing typed, a beginning such as MIL or ROM, or AAA, which sorts before every
    // record, asks for a double click instead. ZUNGRI *VV*, the last record, is taken like any
    // other.
    void enterInTheLocalityEdit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("chosen");
        const QString doubleClick = QStringLiteral("Haga doble clic en la Lista de la localidad");
        QTest::newRow("nothing typed") << "" << doubleClick << "";
        QTest::newRow("no locality begins so") << "MIL" << doubleClick << "";
        QTest::newRow("whole name") << "MILANO"
                                    << ""
                                    << "MILANO *MI*";
        QTest::newRow("lower case typed") << "milano *mi*"
                                          << ""
                                          << "MILANO *MI*";
        QTest::newRow("first letters") << "ROM" << doubleClick << "";
        QTest::newRow("the last locality") << "ZUNGRI *VV*"
                                           << ""
                                           << "ZUNGRI *VV*";
        QTest::newRow("before every locality") << "AAA" << doubleClick << "";
    }
    void enterInTheLocalityEdit() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, chosen);
        ShowForm();
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1960"),
                QStringLiteral("10"), QStringLiteral("30"));
        TypeLocality(typed);
        // One message at most, or none for the rows that choose a locality.
        QCOMPARE(messages_->texts, message.isEmpty() ? QStringList() : QStringList{message});
        QLineEdit* local = Child("EditLocal");
        if (chosen.isEmpty()) {
            QCOMPARE(Base(local), kRed);
            QCOMPARE(Child("EditLocEstesa")->text(), QString());
        } else {
            QCOMPARE(local->text(), chosen);
            QCOMPARE(Base(local), kAqua);
            QCOMPARE(Child("EditLocEstesa")->text(), chosen);
        }
    }

    // The whole name typed marks its locality in the list and Enter takes it, not a longer
    // name that begins with it; a name two localities share is left for the user to pick.
    void enterTakesTheWholeName_data() {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("coordinates");
        const QString doubleClick = QStringLiteral("Haga doble clic en la Lista de la localidad");
        const auto row = [](const char* name, bool foreign, const char* typed, const char* marked,
                            const QString& message, const char* chosen, const char* coordinates) {
            QTest::newRow(name) << foreign << QString::fromUtf8(typed) << QString::fromUtf8(marked)
                                << message << QString::fromUtf8(chosen)
                                << QString::fromUtf8(coordinates);
        };
        row("torino", false, "torino", "TORINO *TO* ITALIA", "", "TORINO *TO*", "45N04-007E41");
        row("torino with its province", false, "TORINO *TO*", "TORINO *TO* ITALIA", "",
            "TORINO *TO*", "45N04-007E41");
        row("bari", false, "BARI", "BARI *BA* ITALIA", "", "BARI *BA*", "41N07-016E52");
        row("first letters of the longer name", false, "TORINO DI", "TORINO DI SANGRO *CH* ITALIA",
            "", "TORINO DI SANGRO *CH*", "42N14-014E32");
        row("first letters of no name", false, "TORIN", "MILANO *MI* ITALIA", doubleClick, "", "");
        row("castro of two provinces", false, "CASTRO", "CASTRO *BG* ITALIA", kSharedName, "", "");
        row("castro with its province", false, "CASTRO *LE*", "CASTRO *LE* ITALIA", "",
            "CASTRO *LE*", "40N01-018E26");
        row("berlin", true, "berlin", "BERLIN ALEMANIA", "", "BERLIN", "52N31-013E24");
        row("vienna of two countries", true, "VIENNA", "VIENNA AUSTRIA", kSharedName, "", "");
    }
    void enterTakesTheWholeName() {
        QFETCH(bool, foreign);
        QFETCH(QString, typed);
        QFETCH(QString, marked);
        QFETCH(QString, message);
        QFETCH(QString, chosen);
        QFETCH(QString, coordinates);
        // The shared-name files replace the fixtures before the form opens and reads them.
        WriteSharedNames(*folder_);
        ShowForm();
        if (foreign)
            Child<QPushButton>("BBperson")->click();
        // 1890 is before Italy's first timed period, and that is the date for every row, Italian
        // or foreign.
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1890"),
                QStringLiteral("10"), QStringLiteral("30"));
        QLineEdit* local = Child("EditLocal");
        QTest::mouseClick(local, Qt::LeftButton);
        QTest::keyClicks(local, typed);
        auto* list = Child<QListWidget>("ListBox1");
        QCOMPARE(list->currentItem()->text(), marked);
        QTest::keyClick(local, Qt::Key_Return);
        WaitIdle();
        QCOMPARE(messages_->texts, message.isEmpty() ? QStringList() : QStringList{message});
        if (chosen.isEmpty()) {
            QCOMPARE(Base(local), kRed);
            QCOMPARE(Child("EditLocEstesa")->text(), QString());
        } else {
            QCOMPARE(local->text(), chosen);
            QCOMPARE(Base(local), kAqua);
            QCOMPARE(Child("EditLocEstesa")->text(), chosen);
            QCOMPARE(Child("EditCoord")->text(), coordinates);
        }
    }

    // Both localities of the shared name stand in the list; Enter takes neither, a double
    // click takes the one the user means.
    void aSharedNameIsPickedFromTheList() {
        // Both Vienna lines stand next to each other with the Austrian one current. Enter gives
        // only the shared-name warning, and a double click on the next line takes the one in the
        // United States with its own country and coordinates.
        WriteSharedNames(*folder_);
        ShowForm();
        Child<QPushButton>("BBperson")->click();
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1960"),
                QStringLiteral("10"), QStringLiteral("30"));
        TypeLocality(QStringLiteral("vienna"));
        QCOMPARE(messages_->texts, QStringList{kSharedName});
        const QStringList lines = ListLines();
        const int austria = lines.indexOf(QStringLiteral("VIENNA AUSTRIA"));
        const int states = lines.indexOf(QStringLiteral("VIENNA ESTADOS UNIDOS"));
        QVERIFY(austria >= 0);
        QCOMPARE(states, austria + 1);
        QCOMPARE(Child<QListWidget>("ListBox1")->currentRow(), austria);
        DoubleClickLine(states);
        QCOMPARE(Child("EditLocal")->text(), QStringLiteral("VIENNA"));
        QCOMPARE(Base(Child("EditLocal")), kAqua);
        QCOMPARE(Child("EditStato")->text(), QStringLiteral(" ESTADOS UNIDOS"));
        QCOMPARE(Child("EditCoord")->text(), QStringLiteral("38N54-077W16"));
    }

    // The list moved away from the whole name typed: Enter still takes that name's locality.
    void enterTakesTheWholeNameAfterTheListMoved() {
        // MILANO is typed but not accepted, then a page up of the scroll bar takes its line out of
        // view. Enter still finds the whole name, chooses it, and moves the list back so that its
        // line is current.
        ShowForm();
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1960"),
                QStringLiteral("10"), QStringLiteral("30"));
        QLineEdit* local = Child("EditLocal");
        QTest::mouseClick(local, Qt::LeftButton);
        QTest::keyClicks(local, QStringLiteral("MILANO"));
        auto* bar = Child<QScrollBar>("ScrollBar1");
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QVERIFY(!ListLines().contains(QStringLiteral("MILANO *MI* ITALIA")));
        QTest::keyClick(local, Qt::Key_Return);
        WaitIdle();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(local->text(), QStringLiteral("MILANO *MI*"));
        QCOMPARE(Child<QListWidget>("ListBox1")->currentItem()->text(),
                 QStringLiteral("MILANO *MI* ITALIA"));
    }

    // ZUNGRI is record 30. The centre cannot pass 27 (30 − 3), so the list shows records 24 to 30
    // and ZUNGRI sits on the last line, row 6.
    void theLastLocalityShowsOnTheLastLine() {
        ShowForm();
        QLineEdit* local = Child("EditLocal");
        QTest::mouseClick(local, Qt::LeftButton);
        QTest::keyClicks(local, QStringLiteral("ZUNGRI"));
        const QStringList lines = ListLines();
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.last(), QStringLiteral("ZUNGRI *VV* ITALIA"));
        QCOMPARE(Child<QListWidget>("ListBox1")->currentRow(), 6);
        QCOMPARE(Child<QScrollBar>("ScrollBar1")->value(), 27);
    }

    // After Backspace the text is TO, and ROMA, record 28, is the last record sorting below it.
    // The centre is clamped to 27, so records 24 to 30 show and ROMA is on row 4.
    void backspaceTakesBackTheLastLetter() {
        ShowForm();
        QLineEdit* local = Child("EditLocal");
        QTest::mouseClick(local, Qt::LeftButton);
        QTest::keyClicks(local, QStringLiteral("TOX"));
        QTest::keyClick(local, Qt::Key_Backspace);
        QCOMPARE(local->text(), QStringLiteral("TO"));
        // ROMA, the last locality below "TO", is near the end: below the clamped centre.
        QCOMPARE(Child<QListWidget>("ListBox1")->currentRow(), 4);
        QCOMPARE(ListLines().at(4), QStringLiteral("ROMA *RM* ITALIA"));
    }

    // The foreign file is sorted and searched without accents, and so is the line that Enter
    // accepts: SAO PAULO takes SÃO PAULO.
    void foreignLocalitiesAreFoundWithoutAccents_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<QString>("country");
        QTest::newRow("sao paulo") << "SAO PAULO"
                                   << "1960"
                                   << "SÃO PAULO"
                                   << "+3"
                                   << " BRASIL";
        QTest::newRow("zurich") << "ZURICH"
                                << "1960"
                                << "ZÜRICH"
                                << "-1"
                                << " SUIZA";
        QTest::newRow("karachi before 1951") << "KARACHI"
                                             << "1950"
                                             << "KARACHI"
                                             << "-5,5"
                                             << " PAKISTAN";
        QTest::newRow("karachi special zone") << "KARACHI"
                                              << "1960"
                                              << "KARACHI"
                                              << "-5"
                                              << " PAKISTAN";
    }
    void foreignLocalitiesAreFoundWithoutAccents() {
        QFETCH(QString, typed);
        QFETCH(QString, year);
        QFETCH(QString, locality);
        QFETCH(QString, correction);
        QFETCH(QString, country);
        ShowForm();
        Child<QPushButton>("BBperson")->click();
        // The button loads the foreign file, whose first line is BERLIN.
        QCOMPARE(ListLines().first(), QStringLiteral("BERLIN GERMANIA"));
        SetDate(QStringLiteral("01"), QStringLiteral("01"), year, QStringLiteral("10"),
                QStringLiteral("30"));
        TypeLocality(typed);
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(Child("EditLocal")->text(), locality);
        QCOMPARE(Child("EditFuso")->text(), correction);
        QCOMPARE(Child("EditStato")->text(), country);
        QVERIFY(!Child<QLabel>("LabNote")->isVisible());
    }

    // The scroll bar's value is the record at the middle of the seven lines. It is held between 4
    // and 27 so the list is always full: a line step from 4 gives 5, a page step gives 11, and a
    // thumb at 1 or 30 is clamped to 4 or 27.
    void scrollBarMovesTheList_data() {
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<int>("centre");
        using A = QAbstractSlider;
        QTest::newRow("line down") << QList<int>{A::SliderSingleStepAdd} << 0 << 5;
        QTest::newRow("line up at the start") << QList<int>{A::SliderSingleStepSub} << 0 << 4;
        QTest::newRow("page down") << QList<int>{A::SliderPageStepAdd} << 0 << 11;
        QTest::newRow("page down twice, up once")
            << QList<int>{A::SliderPageStepAdd, A::SliderPageStepAdd, A::SliderPageStepSub} << 0
            << 11;
        QTest::newRow("page up near the start")
            << QList<int>{A::SliderPageStepAdd, A::SliderPageStepSub} << 0 << 11;
        QTest::newRow("thumb beyond the end") << QList<int>{A::SliderMove} << 30 << 27;
        QTest::newRow("thumb at the first record") << QList<int>{A::SliderMove} << 1 << 4;
        QTest::newRow("thumb in the middle") << QList<int>{A::SliderMove} << 15 << 15;
        QTest::newRow("line down at the end")
            << QList<int>{A::SliderMove, A::SliderSingleStepAdd} << 30 << 27;
    }
    // SliderMove rows set the thumb position directly; other rows trigger the action as the arrows
    // and the track would.
    void scrollBarMovesTheList() {
        QFETCH(QList<int>, actions);
        QFETCH(int, thumb);
        QFETCH(int, centre);
        ShowForm();
        auto* bar = Child<QScrollBar>("ScrollBar1");
        // The range runs over the record numbers 1 to 30, not over list rows.
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 30);
        for (int action : actions) {
            if (action == QAbstractSlider::SliderMove)
                bar->setSliderPosition(thumb);
            else
                bar->triggerAction(QAbstractSlider::SliderAction(action));
        }
        QCOMPARE(bar->value(), centre);
        // Record centre − 3 heads the list: ABANO, BERGAMO, BRESCIA, then CITTA 01 …
        const QStringList lines = ListLines();
        QCOMPARE(lines.size(), 7);
        // The first line is record centre − 3. Records 1 to 3 are the named places, 4 to 21 CITTA
        // (record − 3), and past 21 only the last line is checked, at centre 27.
        const int first = centre - 3;
        const QString expected =
            first <= 3 ? QStringList{"ABANO TERME *PD* ITALIA", "BERGAMO *BG* ITALIA",
                                     "BRESCIA *BS* ITALIA"}
                             .at(first - 1)
            : first <= 21
                ? QStringLiteral("CITTA %1 *AA* ITALIA").arg(first - 3, 2, 10, QLatin1Char('0'))
                : QString();
        if (!expected.isEmpty())
            QCOMPARE(lines.first(), expected);
        if (centre == 27)
            QCOMPARE(lines.last(), QStringLiteral("ZUNGRI *VV* ITALIA"));
    }

    // Keys move the current row inside the seven lines and scroll only at an edge. Down on the
    // last line moves the centre by one and keeps the row. A page key on an edge moves it by six,
    // 4 to 10 or 20 to 14, within the 4 to 27 clamp: 25 goes to 27, 7 to 4.
    void listKeysAtItsEdges_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("startCentre");
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("rowAfter");
        QTest::newRow("down on the last line") << 6 << int(Qt::Key_Down) << 4 << 5 << 6;
        QTest::newRow("down on another line") << 2 << int(Qt::Key_Down) << 4 << 4 << 3;
        QTest::newRow("up on the first line") << 0 << int(Qt::Key_Up) << 10 << 9 << 0;
        QTest::newRow("up on the first line at the start") << 0 << int(Qt::Key_Up) << 4 << 4 << 0;
        QTest::newRow("page down on the last line") << 6 << int(Qt::Key_PageDown) << 4 << 10 << 6;
        QTest::newRow("page down near the end") << 6 << int(Qt::Key_PageDown) << 25 << 27 << 6;
        QTest::newRow("page up on the first line") << 0 << int(Qt::Key_PageUp) << 20 << 14 << 0;
        QTest::newRow("page up near the start") << 0 << int(Qt::Key_PageUp) << 7 << 4 << 0;
        QTest::newRow("down at the end") << 6 << int(Qt::Key_Down) << 27 << 27 << 6;
    }
    void listKeysAtItsEdges() {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, startCentre);
        QFETCH(int, centre);
        QFETCH(int, rowAfter);
        ShowForm();
        auto* bar = Child<QScrollBar>("ScrollBar1");
        // The slider position sets the centre before the key, so that a row's start can be away
        // from the start of the file.
        bar->setSliderPosition(startCentre);
        QCOMPARE(bar->value(), startCentre);
        auto* list = Child<QListWidget>("ListBox1");
        list->setFocus();
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(bar->value(), centre);
        QCOMPARE(list->currentRow(), rowAfter);
    }

    // Return in the list chooses its current line, here BERGAMO on row 1, as a double click does.
    void enterInTheListChoosesTheLine() {
        ShowForm();
        auto* list = Child<QListWidget>("ListBox1");
        list->setFocus();
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(Child("EditLocal")->text(), QStringLiteral("BERGAMO *BG*"));
        QCOMPARE(Base(Child("EditLocal")), kAqua);
    }

    // The click empties the locality edit, turns it red and takes the list back to ABANO. A later
    // change of name with the correction cleared shows that nothing is recomputed while no
    // locality is chosen.
    void clickingTheLocalityEditStartsAgain() {
        EnterMilano();
        QLineEdit* local = Child("EditLocal");
        QTest::mouseClick(local, Qt::LeftButton);
        QCOMPARE(local->text(), QString());
        QCOMPARE(Base(local), kRed);
        QCOMPARE(ListLines().first(), QStringLiteral("ABANO TERME *PD* ITALIA"));
        // A new name does not compute results without a locality.
        Child("EditSogg")->setText(QStringLiteral("ROSSI MARIA"));
        Child("EditFuso")->clear();
        WaitIdle();
        QCOMPARE(Child("EditFuso")->text(), QString());
    }

    void choosingAnotherLineClearsCorrectionAndCalendar() {
        EnterMilano();
        // A locality chosen while the date is incomplete leaves correction and calendar empty.
        Child("EditOra")->clear();
        DoubleClickLine(0);
        QCOMPARE(Child("EditFuso")->text(), QString());
        QCOMPARE(Child("EditCalend")->text(), QString());
    }

    // Loading the foreign file empties every result and the locality, and turns the edit red. A
    // click on LabData loads the Italian file again, and MILANO can then be chosen with its -1.
    void switchingFilesClearsTheResults() {
        EnterMilano();
        Child<QPushButton>("BBperson")->click();
        QCOMPARE(ListLines().first(), QStringLiteral("BERLIN GERMANIA"));
        QCOMPARE(ListLines().size(), 7);
        for (const char* name :
             {"EditFuso", "EditCalend", "EditCoord", "EditLocEstesa", "EditJD", "EditLocal"})
            QVERIFY2(Child(name)->text().isEmpty(), name);
        QCOMPARE(Base(Child("EditLocal")), kRed);
        // The label over the date takes the Italian file back, as its button does.
        QTest::mouseClick(Child<QLabel>("LabData"), Qt::LeftButton);
        QCOMPARE(ListLines().first(), QStringLiteral("ABANO TERME *PD* ITALIA"));
        TypeLocality(QStringLiteral("MILANO"));
        QCOMPARE(Child("EditFuso")->text(), QStringLiteral("-1"));
    }

    // 1880 is before Italy's first timed period, so the form ticks local time and derives the
    // correction from Milano's longitude. -0,6122222 is exactly ten characters, and the handed
    // text has the opposite sign with two decimals: "+0,61".
    void localMeanTimeCorrectionIsCutToTenCharacters() {
        EnterMilano(QStringLiteral("1880"));
        QVERIFY(Child<QCheckBox>("CheckBoxLocale")->isChecked());
        QCOMPARE(Child("EditFuso")->text(), QStringLiteral("-0,6122222"));
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(handed_.size(), std::size_t{1});
        QCOMPARE(handed_.front().GmtText, std::string("+0,61"));
    }

    // The Italian zone's periods run to October 2020: the note shows from 2021 on only.
    void noteOnlyPastTheYearOfTheZonesLastPeriod() {
        EnterMilano(QStringLiteral("2021"));
        QVERIFY(Child<QLabel>("LabNote")->isVisible());
        Child("EditAnno")->setText(QStringLiteral("2020"));
        WaitIdle();
        QVERIFY(!Child<QLabel>("LabNote")->isVisible());
        Child("EditAnno")->setText(QStringLiteral("2011"));
        WaitIdle();
        QVERIFY(!Child<QLabel>("LabNote")->isVisible());
    }

    // A double click on LabNome shows the hidden list of the zone's periods. The first period,
    // which has no offset, is shown as 15/10/1582 with its tag. The others show the offset with
    // three decimals and the four-character tag, trailing space kept.
    void diagnosticListAndZoneCode() {
        EnterMilano();
        auto* list = Child<QComboBox>("ComboBox2");
        QVERIFY(!list->isVisible());
        QTest::mouseDClick(Child<QLabel>("LabNome"), Qt::LeftButton);
        QVERIFY(list->isVisible());
        QCOMPARE(list->itemText(0), QStringLiteral("15/10/1582 00:00 GREG"));
        QCOMPARE(list->itemText(1), QStringLiteral("01/11/1893 00:00 -1.000 LMT "));
        QCOMPARE(Child("Edit1")->text(), QStringLiteral("100390000"));
    }

    // The lock switches the result panel: unlocked it is enabled, aqua with black text and the
    // open icon; locked again it is teal with the shut icon.
    void lockButtonUnlocksThePanel() {
        EnterMilano();
        auto* lock = Child<QToolButton>("BBLock");
        lock->click();
        QVERIFY(Child<QGroupBox>("PanelResult")->isEnabled());
        QCOMPARE(Base(Child("EditJD")), kAqua);
        QCOMPARE(TextColour(Child("EditJD")), kBlack);
        QCOMPARE(Glyph(lock->icon()), Glyph(QIcon(QStringLiteral(":/LockOpen"))));
        lock->click();
        QVERIFY(!Child<QGroupBox>("PanelResult")->isEnabled());
        QCOMPARE(Base(Child("EditJD")), kTeal);
        QCOMPARE(Glyph(lock->icon()), Glyph(QIcon(QStringLiteral(":/LockShut"))));
    }

    // A correction typed by hand without a sign counts as positive: the store form gets -1.
    void unsignedCorrectionTypedByHand() {
        EnterMilano();
        Child<QToolButton>("BBLock")->click();
        Retype(Child("EditFuso"), QStringLiteral("1"));
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(handed_.size(), std::size_t{1});
        QCOMPARE(handed_.front().GmtText, std::string("-1"));
    }

    // Continuar checks in a fixed order: name, calendar, date, locality, coordinates, correction.
    // A row that spoils several fields gets only the message of the earliest check. The
    // coordinates must be the 12-character form, with latitude under 90 and longitude under 180;
    // minutes of 60 pass and 61 fail. The calendar must read GREG or GIUL.
    void continuarChecksInOrder_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        const QString coordinates = QStringLiteral("Coordenadas incorrectass o faltantes");
        const QString correction = QStringLiteral("Falta corrección Coordenadas total");
        const auto row = [](const char* name, QStringList edits, QStringList texts,
                            const QString& message) {
            QTest::newRow(name) << edits << texts << message;
        };
        row("no name", {"EditSogg"}, {""}, "Falta el nombre de la persona");
        row("blank name", {"EditSogg"}, {"   "}, "Falta el nombre de la persona");
        row("name before everything", {"EditSogg", "EditCalend", "EditLocEstesa"}, {"", "", ""},
            "Falta el nombre de la persona");
        row("no calendar", {"EditCalend"}, {""}, "Falta indicación  Calendario (GREG / JUL)");
        row("calendar GIU", {"EditCalend"}, {"GIU"}, "Falta indicación  Calendario (GREG / JUL)");
        row("calendar before date", {"EditCalend", "EditGiorno"}, {"XX", "32"},
            "Falta indicación  Calendario (GREG / JUL)");
        row("invalid date", {"EditGiorno"}, {"32"}, "Fecha Incorrectas");
        // An emptied minute field is refused without a message; handedOver below counts on this
        // empty text.
        row("incomplete date", {"EditMinuti"}, {""}, "");
        row("date before locality", {"EditGiorno", "EditLocEstesa"}, {"32", ""},
            "Fecha Incorrectas");
        row("no locality", {"EditLocEstesa"}, {""}, "Falta el nombre de la localidad");
        row("locality before coordinates", {"EditLocEstesa", "EditCoord"}, {"", ""},
            "Falta el nombre de la localidad");
        row("no coordinates", {"EditCoord"}, {""}, coordinates);
        row("short coordinates", {"EditCoord"}, {"45N28-009E1"}, coordinates);
        row("latitude 90", {"EditCoord"}, {"90N00-009E11"}, coordinates);
        row("letter X for the longitude", {"EditCoord"}, {"45N28-009X11"}, coordinates);
        row("latitude minutes 61", {"EditCoord"}, {"45N61-009E11"}, coordinates);
        row("longitude 180", {"EditCoord"}, {"45N28-180E00"}, coordinates);
        row("coordinates before correction", {"EditCoord", "EditFuso"}, {"", ""}, coordinates);
        row("no correction", {"EditFuso"}, {""}, correction);
        row("a sign alone", {"EditFuso"}, {"+"}, correction);
        row("no number", {"EditFuso"}, {"-abc"}, correction);
        row("minutes of 60 pass", {"EditCoord"}, {"45N60-009E60"}, "");
        row("Julian calendar", {"EditCalend"}, {"GIUL"}, "");
        // The day must be one of the calendar the calendar edit names, also after a change by
        // hand.
        const QStringList dateAndCalendar = {"EditGiorno", "EditMese", "EditAnno", "EditCalend"};
        row("31 April", {"EditGiorno", "EditMese"}, {"31", "04"}, "Fecha Incorrectas");
        row("Julian 29/02/1900", dateAndCalendar, {"29", "02", "1900", "GIUL"}, "");
        row("Gregorian 29/02/1900", dateAndCalendar, {"29", "02", "1900", "GREG"},
            "Fecha Incorrectas");
        row("Julian 10/10/1582", dateAndCalendar, {"10", "10", "1582", "GIUL"}, "");
        row("Gregorian 10/10/1582", dateAndCalendar, {"10", "10", "1582", "GREG"},
            "Fecha Incorrectas");
    }
    void continuarChecksInOrder() {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        EnterMilano();
        for (int i = 0; i < edits.size(); ++i)
            Child(edits[i].toLatin1().constData())->setText(texts[i]);
        Child<QPushButton>("BBprosegui")->click();
        // A row is handed over when it expects no message and sets no field empty. The
        // incomplete-date row gives no message but hands nothing over.
        const bool handedOver = message.isEmpty() && !texts.contains(QString());
        if (message.isEmpty()) {
            QVERIFY(messages_->texts.isEmpty());
        } else {
            QCOMPARE(messages_->texts, QStringList{message});
            // Only the date message comes with the critical icon; the others are warnings.
            QCOMPARE(messages_->icons.first(), message == QStringLiteral("Fecha Incorrectas")
                                                   ? QMessageBox::Critical
                                                   : QMessageBox::Warning);
        }
        QCOMPARE(handed_.size(), handedOver ? std::size_t{1} : std::size_t{0});
        QCOMPARE(form_->isVisible(), !handedOver);
        // "Continuar" locks the panel first, whatever it finds.
        QVERIFY(!Child<QGroupBox>("PanelResult")->isEnabled());
    }

    // Typing in the locality edit undoes the choice; the results of the locality chosen before
    // stay in view but are not handed over until a locality is chosen again.
    void continuarRefusesAnUndoneLocalityChoice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QStringList>("messages");
        const QString refused = QStringLiteral("Elija la localidad de la lista");
        QTest::newRow("retyped") << "ROM" << false << QStringList{refused};
        QTest::newRow("retyped, Enter refused")
            << "ROM" << true
            << QStringList{QStringLiteral("Haga doble clic en la Lista de la localidad"), refused};
        QTest::newRow("clicked and left empty") << "" << false << QStringList{refused};
    }
    void continuarRefusesAnUndoneLocalityChoice() {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QStringList, messages);
        EnterMilano();
        QLineEdit* local = Child("EditLocal");
        QTest::mouseClick(local, Qt::LeftButton);
        QTest::keyClicks(local, typed);
        if (enter)
            QTest::keyClick(local, Qt::Key_Return);
        WaitIdle();
        QCOMPARE(Base(local), kRed);
        QCOMPARE(Child("EditLocEstesa")->text(), QStringLiteral("MILANO *MI*"));
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(messages_->texts, messages);
        QCOMPARE(messages_->icons.last(), QMessageBox::Warning);
        QVERIFY(handed_.empty());
        QVERIFY(form_->isVisible());

        TypeLocality(QStringLiteral("ROMA"));
        Child<QPushButton>("BBprosegui")->click();
        // Choosing ROMA adds no message, and the subject handed over carries ROMA.
        QCOMPARE(messages_->texts, messages);
        QCOMPARE(handed_.size(), std::size_t{1});
        QCOMPARE(handed_.front().Locality, std::string("ROMA *RM*"));
    }

    // Results typed by hand into the unlocked panel, no locality ever chosen, are handed over.
    void resultsTypedByHandWithoutALocality() {
        ShowForm();
        Child("EditSogg")->setText(QStringLiteral("ROSSI MARIO"));
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1960"),
                QStringLiteral("10"), QStringLiteral("30"));
        WaitIdle();
        Child<QToolButton>("BBLock")->click();
        Child("EditLocEstesa")->setText(QStringLiteral("CASCINA BIANCA"));
        Child("EditCoord")->setText(QStringLiteral("45N28-009E11"));
        Child("EditFuso")->setText(QStringLiteral("-1"));
        Child("EditCalend")->setText(QStringLiteral("GREG"));
        Child<QPushButton>("BBprosegui")->click();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(handed_.size(), std::size_t{1});
        QCOMPARE(handed_.front().Locality, std::string("CASCINA BIANCA"));
    }

    // The year 1560 is before Milano's Gregorian period, so the calendar reads GIUL. Unlocked, a
    // calendar typed in lower case is upper-cased and the day number is recomputed for it. GRE
    // names no calendar and empties the day number.
    void julianCalendarChangesTheDateAndTheDay() {
        EnterMilano(QStringLiteral("1560"));
        QCOMPARE(Child("EditCalend")->text(), QStringLiteral("GIUL"));
        Child<QToolButton>("BBLock")->click();
        QLineEdit* calendar = Child("EditCalend");
        QLineEdit* day = Child("EditJD");
        const BirthDateTime when{1, 1, 1560, 10, 30};
        Retype(calendar, QStringLiteral("greg"));
        QCOMPARE(calendar->text(), QStringLiteral("GREG"));
        // The correction is read back from the edit because the test does not state the value for
        // 1560.
        QCOMPARE(day->text(), QStringFromCp1252(JulianDayEditText(
                                  UniversalJulianDay(true, when, ShownCorrection()))));
        Retype(calendar, QStringLiteral("GRE"));
        QCOMPARE(day->text(), QString());
        Retype(calendar, QStringLiteral("GIUL"));
        QCOMPARE(day->text(), QStringFromCp1252(JulianDayEditText(
                                  UniversalJulianDay(false, when, ShownCorrection()))));
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(handed_.size(), std::size_t{1});
        QVERIFY(!handed_.front().Gregorian);
        QCOMPARE(handed_.front().BirthDateText, std::string("01/01/1560 10:30"));
    }

    // The correction comes from the longitude: east gives minus and west plus, 9° 11′ giving
    // 0,6122222. Greenwich gives "-0". Coordinates that cannot be read leave Milano's -1.
    void localTimeCheckBoxTakesTheLongitude_data() {
        QTest::addColumn<QString>("coordinates");
        QTest::addColumn<QString>("correction");
        QTest::newRow("east") << "45N28-009E11"
                              << "-0,6122222";
        QTest::newRow("west") << "45N28-009W11"
                              << "+0,6122222";
        QTest::newRow("Greenwich") << "51N30-000E00"
                                   << "-0";
        QTest::newRow("invalid coordinates") << "45N28-009X11"
                                             << "-1";
    }
    // Ticking local time makes the correction read-only and teal and fills it from the
    // coordinates. Unticking makes it editable and aqua again, and empties it.
    void localTimeCheckBoxTakesTheLongitude() {
        QFETCH(QString, coordinates);
        QFETCH(QString, correction);
        EnterMilano();
        Child<QToolButton>("BBLock")->click();
        Child("EditCoord")->setText(coordinates);
        auto* local = Child<QCheckBox>("CheckBoxLocale");
        QLineEdit* edit = Child("EditFuso");
        local->click();
        QVERIFY(local->isChecked());
        QVERIFY(edit->isReadOnly());
        QCOMPARE(Base(edit), kTeal);
        QCOMPARE(edit->text(), correction);
        local->click();
        QVERIFY(!local->isChecked());
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(Base(edit), kAqua);
        QCOMPARE(edit->text(), QString());
    }

    // A double click on the unlocked coordinates opens the manual panel filled from 45N28-009E11.
    // The time row stays empty until a degree field is retyped: 30′ then gives 9° 30′ = 38 minutes
    // of time. A typed "s" is upper-cased, and BitBtn1 writes the new text and closes the panel.
    void manualCoordinatesByDegrees() {
        EnterMilano();
        Child<QToolButton>("BBLock")->click();
        QTest::mouseDClick(Child("EditCoord"), Qt::LeftButton);
        QVERIFY(Child<QGroupBox>("PanelMan")->isVisible());
        QCOMPARE(Child("EditGrdLat")->text(), QStringLiteral("45"));
        QCOMPARE(Child("EditNS")->text(), QStringLiteral("N"));
        QCOMPARE(Child("EditPriLat")->text(), QStringLiteral("28"));
        QCOMPARE(Child("EditGrdLon")->text(), QStringLiteral("009"));
        QCOMPARE(Child("EditEWgrd")->text(), QStringLiteral("E"));
        QCOMPARE(Child("EditPriLon")->text(), QStringLiteral("11"));
        QCOMPARE(Child("EditOreLon")->text(), QString());

        Retype(Child("EditPriLon"), QStringLiteral("30"));
        // 9° 30′ is 38 minutes of time.
        QCOMPARE(Child("EditOreLon")->text(), QStringLiteral("0"));
        QCOMPARE(Child("EditMinLon")->text(), QStringLiteral("38"));
        QCOMPARE(Child("EditSecLon")->text(), QStringLiteral("0"));
        QCOMPARE(Child("EditEWore")->text(), QStringLiteral("E"));
        Retype(Child("EditNS"), QStringLiteral("s"));
        QCOMPARE(Child("EditNS")->text(), QStringLiteral("S"));
        Child<QPushButton>("BitBtn1")->click();
        QVERIFY(!Child<QGroupBox>("PanelMan")->isVisible());
        QCOMPARE(Child("EditCoord")->text(), QStringLiteral("45S28-009E30"));
        QVERIFY(messages_->texts.isEmpty());
    }

    // 0 h 36 m 44 s is 2204 seconds, times 15 = 33060 seconds of arc = 9° 11′, so the degree row
    // reads 9 and 11. A W in the time row sets it in the degree row too.
    void manualCoordinatesByTime() {
        EnterMilano();
        Child<QToolButton>("BBLock")->click();
        QTest::mouseDClick(Child("EditCoord"), Qt::LeftButton);
        // Entering the time row clears the degree row, which then follows the time.
        Retype(Child("EditOreLon"), QStringLiteral("0"));
        QCOMPARE(Child("EditGrdLon")->text(), QString());
        Retype(Child("EditMinLon"), QStringLiteral("36"));
        Retype(Child("EditSecLon"), QStringLiteral("44"));
        Retype(Child("EditEWore"), QStringLiteral("W"));
        QCOMPARE(Child("EditGrdLon")->text(), QStringLiteral("9"));
        QCOMPARE(Child("EditPriLon")->text(), QStringLiteral("11"));
        QCOMPARE(Child("EditEWgrd")->text(), QStringLiteral("W"));
        // 0 h 59 m 59 s is 14° 59.75′: the minutes round to 60, as the text keeps them.
        Retype(Child("EditMinLon"), QStringLiteral("59"));
        Retype(Child("EditSecLon"), QStringLiteral("59"));
        Child<QPushButton>("BitBtn1")->click();
        QCOMPARE(Child("EditCoord")->text(), QStringLiteral("45N28-014W60"));
    }

    // cleared tells whether the field is emptied at once. Latitude 90 with 30 minutes is kept as
    // typed, since each value alone is in range, and is refused only when applied.
    void manualCoordinatesRefuseBadEntries_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("latitude 91") << "EditGrdLat"
                                     << "91" << true;
        QTest::newRow("latitude 90 30'") << "EditPriLat"
                                         << "30" << false;
        QTest::newRow("letter X") << "EditNS"
                                  << "X" << true;
        QTest::newRow("longitude 181") << "EditGrdLon"
                                       << "181" << true;
        QTest::newRow("minutes 60") << "EditPriLon"
                                    << "60" << true;
        QTest::newRow("east or west") << "EditEWgrd"
                                      << "N" << true;
    }
    // Each bad entry makes BitBtn1 give the critical message and keep the panel open. The
    // coordinates edit keeps 45N28-009E11.
    void manualCoordinatesRefuseBadEntries() {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(bool, cleared);
        EnterMilano();
        Child<QToolButton>("BBLock")->click();
        QTest::mouseDClick(Child("EditCoord"), Qt::LeftButton);
        if (edit == QStringLiteral("EditPriLat"))
            Retype(Child("EditGrdLat"), QStringLiteral("90"));
        QLineEdit* wrong = Child(edit.toLatin1().constData());
        Retype(wrong, text);
        if (cleared) {
            QCOMPARE(wrong->text(), QString());
            QCOMPARE(Base(wrong), kRed);
        }
        Child<QPushButton>("BitBtn1")->click();
        QCOMPARE(messages_->texts, QStringList{QStringLiteral("Coordenadas Incorrectas")});
        QCOMPARE(messages_->icons.first(), QMessageBox::Critical);
        QVERIFY(Child<QGroupBox>("PanelMan")->isVisible());
        QCOMPARE(Child("EditCoord")->text(), QStringLiteral("45N28-009E11"));
        // "&Canc" leaves the coordinates as they were and closes the panel.
        Child<QPushButton>("BitBtn2")->click();
        QVERIFY(!Child<QGroupBox>("PanelMan")->isVisible());
        QCOMPARE(Child("EditCoord")->text(), QStringLiteral("45N28-009E11"));
    }

    // The manual fields form a grid with the degree row above the time row. The arrows move along
    // and between the rows as they do in the date fields, and the panel opens with the focus on
    // the latitude degrees.
    void manualPanelKeyboardMoves() {
        EnterMilano();
        Child<QToolButton>("BBLock")->click();
        QTest::mouseDClick(Child("EditCoord"), Qt::LeftButton);
        QVERIFY(Child("EditGrdLat")->hasFocus());
        const auto press = [](int key) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        };
        press(Qt::Key_Right);
        QVERIFY(Child("EditNS")->hasFocus());
        press(Qt::Key_Down);
        QVERIFY(Child("EditEWgrd")->hasFocus());
        press(Qt::Key_Right);
        press(Qt::Key_Down);
        QVERIFY(Child("EditSecLon")->hasFocus());
        press(Qt::Key_Right);
        QVERIFY(Child("EditEWore")->hasFocus());
        press(Qt::Key_Up);
        QVERIFY(Child("EditPriLon")->hasFocus());
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        press(Qt::Key_Up);
        QVERIFY(Child("EditGrdLat")->hasFocus());
    }

    // "Hoy" fills the date and the time; the picker starts from the typed date and a picked
    // date changes only the day, month and year.
    void hoyAndTheDatePicker() {
        ShowForm();
        Child<QPushButton>("BitBtnOggi")->click();
        const QDate today = QDate::currentDate();
        QCOMPARE(Child("EditGiorno")->text().toInt(), today.day());
        QCOMPARE(Child("EditMese")->text().toInt(), today.month());
        QCOMPARE(Child("EditAnno")->text().toInt(), today.year());
        QVERIFY(!Child("EditOra")->text().isEmpty());
        QVERIFY(!Child("EditMinuti")->text().isEmpty());

        auto* picker = Child<QDateEdit>("DateTimePicker1");
        // The picker rejects year 0 and keeps 15/08/1975.
        SetDate({}, {}, {}, {}, {});
        Child("EditGiorno")->setFocus();
        TypeIntoFocus(QStringLiteral("150819750745"));
        QCOMPARE(picker->date(), QDate(1975, 8, 15));
        // A date the picker cannot show leaves it where it was.
        SetDate(QStringLiteral("15"), QStringLiteral("08"), QStringLiteral("0"),
                QStringLiteral("07"), QStringLiteral("45"));
        QCOMPARE(picker->date(), QDate(1975, 8, 15));

        // A picked date writes the day, month and year and keeps the hour and minute; an empty
        // hour stays empty. After the hour is restored, choosing Milano gives 03/02/1961 07:45 in
        // the Gregorian calendar.
        picker->setDate(QDate(1960, 1, 1));
        QCOMPARE(Child("EditGiorno")->text(), QStringLiteral("01"));
        QCOMPARE(Child("EditMese")->text(), QStringLiteral("01"));
        QCOMPARE(Child("EditAnno")->text(), QStringLiteral("1960"));
        QCOMPARE(Child("EditOra")->text(), QStringLiteral("07"));
        QCOMPARE(Child("EditMinuti")->text(), QStringLiteral("45"));
        // An empty time stays empty.
        Child("EditOra")->clear();
        picker->setDate(QDate(1961, 2, 3));
        QCOMPARE(Child("EditOra")->text(), QString());
        QCOMPARE(Child("EditAnno")->text(), QStringLiteral("1961"));
        Child("EditOra")->setText(QStringLiteral("07"));
        TypeLocality(QStringLiteral("MILANO"));
        QCOMPARE(Child("EditDataEstesa")->text(), QStringLiteral("03/02/1961 07:45"));
        QCOMPARE(Child("EditCalend")->text(), QStringLiteral("GREG"));
        QVERIFY(messages_->texts.isEmpty());
    }

    // Anular closes with Rejected, hands nothing over and empties the correction. Showing the same
    // form again keeps the name but empties the date, the locality and the results, and the
    // Italian file is back at its start.
    void anularYVolverClosesAndTheNextOpeningStartsAfresh() {
        EnterMilano();
        QSignalSpy finished(form_.get(), &QDialog::finished);
        Child<QPushButton>("BBRitorna")->click();
        QVERIFY(!form_->isVisible());
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
        QVERIFY(handed_.empty());
        QCOMPARE(Child("EditFuso")->text(), QString());

        ShowForm();
        QCOMPARE(Child("EditSogg")->text(), QStringLiteral("ROSSI MARIO"));
        for (const char* name : {"EditGiorno", "EditMese", "EditAnno", "EditOra", "EditMinuti",
                                 "EditLocal", "EditCoord", "EditCalend"})
            QVERIFY2(Child(name)->text().isEmpty(), name);
        QCOMPARE(Child("EditStato")->text(), QStringLiteral("ITALIA"));
        QCOMPARE(Base(Child("EditLocal")), kRed);
        QCOMPARE(ListLines().first(), QStringLiteral("ABANO TERME *PD* ITALIA"));
    }

    // A missing Italian file is reported once on opening and leaves the list empty, while the
    // foreign file still loads. Without the zone index, choosing Paris is the second error, leaves
    // the correction empty and disables Continuar.
    void missingFilesAreReported() {
        fs::remove(folder_->path() / "Localita" / "ITALIA.LOC");
        ShowForm();
        QCOMPARE(errors_.size(), 1);
        QVERIFY(ListLines().isEmpty());
        Child<QPushButton>("BBperson")->click();
        QCOMPARE(ListLines().size(), 7);

        // A zone that the index does not list stops the computation with the error box.
        fs::remove(folder_->path() / "Calendar" / "Elencal.002");
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1960"),
                QStringLiteral("10"), QStringLiteral("30"));
        TypeLocality(QStringLiteral("PARIS"));
        QCOMPARE(errors_.size(), 2);
        QCOMPARE(Child("EditFuso")->text(), QString());
        QVERIFY(!Child<QPushButton>("BBprosegui")->isEnabled());
    }

    // The store form goes 10 pixels inside the bottom-right corner of the main window: x = 100 +
    // 636 − 10 − 560 = 166 and y = 80 + 453 − 10 − 400 = 123.
    void storeFormIsPlacedInsideTheMainWindow() {
        QWidget main;
        main.setGeometry(100, 80, 636, 453);
        TFoInputSpa form(&main);
        QDialog store;
        store.resize(560, 400);
        form.placeStoreForm(&store);
        QCOMPARE(store.pos(), QPoint(main.x() + 636 - 10 - 560, main.y() + 453 - 10 - 400));
    }

    // The typical use on the installed program folder, when the build has prepared it.
    void typicalUseOnTheInstalledData() {
        const fs::path built(EXORVEX_PROGRAM_DIR);
        if (!fs::exists(built / "Localita" / "ITALIA.LOC"))
            QSKIP("the program folder is not prepared in this build");
        fs::remove_all(folder_->path() / "Localita");
        fs::remove_all(folder_->path() / "Calendar");
        fs::create_directory_symlink(built / "Localita", folder_->path() / "Localita");
        fs::create_directory_symlink(built / "Calendar", folder_->path() / "Calendar");
        ShowForm();
        Child("EditSogg")->setText(QStringLiteral("ROSSI MARIO"));
        SetDate(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1960"),
                QStringLiteral("10"), QStringLiteral("30"));
        QLineEdit* local = Child("EditLocal");
        QTest::mouseClick(local, Qt::LeftButton);
        QTest::keyClicks(local, QStringLiteral("MIL"));
        const int line = ListLines().indexOf(QStringLiteral("MILANO *MI* ITALIA"));
        QVERIFY(line >= 0);
        DoubleClickLine(line);
        QCOMPARE(Child("EditFuso")->text(), QStringLiteral("-1"));
        QCOMPARE(Child("EditCalend")->text(), QStringLiteral("GREG"));
        QCOMPARE(Child("EditCoord")->text(), QStringLiteral("45N28-009E11"));
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(handed_.size(), std::size_t{1});
        QCOMPARE(handed_.front().GmtText, std::string("+1"));
        QVERIFY(handed_.front().Gregorian);
    }

    // An opener that returns false still receives the subject, but this form then closes with
    // Rejected.
    void storeFormCancelledClosesThisFormToo() {
        EnterMilano();
        form_->setStoreFormOpener([this](const CollectedSubject& subject) {
            handed_.push_back(subject);
            return false;
        });
        QSignalSpy finished(form_.get(), &QDialog::finished);
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(handed_.size(), std::size_t{1});
        QVERIFY(!form_->isVisible());
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    }

    // An empty name disables Continuar once the form is idle; unlocking the panel enables it
    // anyway, and Continuar then names the missing name. The trailing blanks of a name are dropped
    // after the idle wait, which enables Continuar again.
    void continuarWaitsForAName() {
        EnterMilano();
        Child("EditSogg")->clear();
        WaitIdle();
        QVERIFY(!Child<QPushButton>("BBprosegui")->isEnabled());
        // Unlocking the results enables it in any case; it then says what is missing.
        Child<QToolButton>("BBLock")->click();
        QVERIFY(Child<QPushButton>("BBprosegui")->isEnabled());
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(messages_->texts, QStringList{QStringLiteral("Falta el nombre de la persona")});
        Child("EditSogg")->setText(QStringLiteral("ROSSI MARIO   "));
        WaitIdle();
        QCOMPARE(Child("EditSogg")->text(), QStringLiteral("ROSSI MARIO"));
        QVERIFY(Child<QPushButton>("BBprosegui")->isEnabled());
    }

    // 25/10/2020 02:30 in Milano came twice, when the clocks went back at 03:00: the form
    // says so, offers both corrections and hands over the one chosen.
    void repeatedHourOffersBothCorrections_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<QString>("gmt");
        QTest::newRow("first time") << "RBPrimaVolta"
                                    << "-2"
                                    << "+2";
        QTest::newRow("second time") << "RBSecondaVolta"
                                     << "-1"
                                     << "+1";
    }
    // The panel shows both choices, neither checked, and no keep button. Until one is chosen,
    // Continuar repeats the panel's line as a warning. The choice sets the correction and
    // recomputes the day number, and the second Continuar hands over without a new message.
    void repeatedHourOffersBothCorrections() {
        QFETCH(QString, choice);
        QFETCH(QString, correction);
        QFETCH(QString, gmt);
        EnterMilanoAt(QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("2020"),
                      QStringLiteral("02"), QStringLiteral("30"));
        QVERIFY(Child<QWidget>("PanelCambioOra")->isVisible());
        const QString line = QStringLiteral(
            "Esta hora se repitió en esta localidad (cambio a hora solar): elija la primera o la "
            "segunda vez");
        QCOMPARE(Child<QLabel>("LabCambioOra")->text(), line);
        auto* first = Child<QRadioButton>("RBPrimaVolta");
        auto* second = Child<QRadioButton>("RBSecondaVolta");
        QCOMPARE(first->text(), QStringLiteral("primera vez (hora de verano, -2)"));
        QCOMPARE(second->text(), QStringLiteral("segunda vez (hora solar, -1)"));
        QVERIFY(!first->isChecked() && !second->isChecked());
        QVERIFY(!Child<QPushButton>("BBMantieni")->isVisible());

        // Nothing is handed over before the choice.
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(messages_->texts, QStringList{line});
        QCOMPARE(messages_->icons.first(), QMessageBox::Warning);
        QVERIFY(handed_.empty());

        Child<QRadioButton>(choice.toLatin1().constData())->click();
        QCOMPARE(Child("EditFuso")->text(), correction);
        const long double universal =
            UniversalJulianDay(true, {25, 10, 2020, 2, 30}, correction.toDouble());
        QCOMPARE(Child("EditJD")->text(), QStringFromCp1252(JulianDayEditText(universal)));
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(messages_->texts.size(), 1);
        QCOMPARE(handed_.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(handed_.front().GmtText), gmt);
        QVERIFY(std::fabs(handed_.front().JulianDay - universal) < 0.001L);
    }

    // 29/03/2020 02:30 in Milano never was, when the clocks went forward at 02:00: the form
    // asks to check the hour and hands over nothing until the hour is retyped or kept.
    void skippedHourAsksToCheckTheHour_data() {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("gmt");
        QTest::newRow("kept") << true << "02"
                              << "+2";
        QTest::newRow("retyped before the change") << false << "01"
                                                   << "+1";
        QTest::newRow("retyped after the change") << false << "03"
                                                  << "+2";
    }
    // The correction shown is already -2. Continuar refuses with the panel's line and moves the
    // focus to the hour. Either way ends it: the keep button disables itself, or a new hour hides
    // the panel.
    void skippedHourAsksToCheckTheHour() {
        QFETCH(bool, keep);
        QFETCH(QString, hour);
        QFETCH(QString, gmt);
        EnterMilanoAt(QStringLiteral("29"), QStringLiteral("03"), QStringLiteral("2020"),
                      QStringLiteral("02"), QStringLiteral("30"));
        const QString line = QStringLiteral(
            "Esta hora no existió en esta localidad (cambio a hora de verano): compruebe la hora");
        QVERIFY(Child<QWidget>("PanelCambioOra")->isVisible());
        QCOMPARE(Child<QLabel>("LabCambioOra")->text(), line);
        QVERIFY(!Child<QRadioButton>("RBPrimaVolta")->isVisible());
        auto* mantieni = Child<QPushButton>("BBMantieni");
        QCOMPARE(mantieni->text(), QStringLiteral("Mantener esta hora (corrección -2)"));
        QCOMPARE(Child("EditFuso")->text(), QStringLiteral("-2"));

        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(messages_->texts, QStringList{line});
        QVERIFY(handed_.empty());
        QTRY_VERIFY(Child("EditOra")->hasFocus());

        if (keep) {
            mantieni->click();
            QVERIFY(!mantieni->isEnabled());
        } else {
            Retype(Child("EditOra"), hour);
            WaitIdle();
            QVERIFY(!Child<QWidget>("PanelCambioOra")->isVisible());
        }
        Child<QPushButton>("BBprosegui")->click();
        QCOMPARE(messages_->texts.size(), 1);
        QCOMPARE(handed_.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(handed_.front().GmtText), gmt);
    }

    // A correction typed by hand settles the hour too, and an ordinary hour says nothing.
    void aCorrectionTypedByHandSettlesTheHour() {
        EnterMilanoAt(QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("2020"),
                      QStringLiteral("02"), QStringLiteral("30"));
        Child<QToolButton>("BBLock")->click();
        Retype(Child("EditFuso"), QStringLiteral("-1"));
        Child<QPushButton>("BBprosegui")->click();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(handed_.size(), std::size_t{1});
        QCOMPARE(handed_.front().GmtText, std::string("+1"));

        EnterMilano();
        QVERIFY(!Child<QWidget>("PanelCambioOra")->isVisible());
    }

  private:
    // ROSSI MARIO born in Milano at the date and time given, results shown.
    void EnterMilanoAt(const QString& day, const QString& month, const QString& year,
                       const QString& hour, const QString& minute) {
        // The same as EnterMilano, with the whole date and time given by the caller.
        ShowForm();
        Child("EditSogg")->setText(QStringLiteral("ROSSI MARIO"));
        SetDate(day, month, year, hour, minute);
        TypeLocality(QStringLiteral("MILANO"));
        QCOMPARE(Child("EditLocal")->text(), QStringLiteral("MILANO *MI*"));
    }

    // The correction the edit shows, with its decimal comma.
    long double ShownCorrection() {
        return Child("EditFuso")->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
};

QTEST_MAIN(InputFormWindowTest)
#include "InputFormWindowTest.moc"
