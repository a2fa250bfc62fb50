// Window tests of the reform option dialog, driven headless with Qt Test in a scratch
// program folder.
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "archive/windows/UnRiforma.h"
#include "platform/ErrorBox.h"
#include "platform/SafeFiles.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>
#include <string>

using namespace exo;

namespace {

using test::Child;

const char* const kSettingsPath = "FileSet/MMVarLas.stt";

// The display settings with `line4` as the reform option.
std::string Settings(const char* line4) {
    return std::string("1\r\n0\r\n0\r\n") + line4 +
           "\r\n 1.00000000000000E+0000\r\n/media/usb/ExorvexBck\r\n 9.0E-0001\r\n 1.0\r\n";
}

} // namespace

// Qt Test runs init before and cleanup after each private slot. Every test therefore gets its own
// scratch folder, an empty error list and a fresh dialog made by open.
class ReformWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    // Made by open only after the settings are written, since the tests check the shown choice
    // right after showing it.
    std::unique_ptr<TFoRiforma> dialog_;
    QStringList errors_; // what the standard error box would have shown

    // Child finds a widget of the dialog by object name; RB1, RB2, BitBtnOk and BitBtnAnnulla are
    // the names the tests look up.
    QRadioButton* choice(const char* name) { return Child<QRadioButton>(dialog_.get(), name); }
    void click(const char* name) { Child<QPushButton>(dialog_.get(), name)->click(); }

    void open(const std::string& settings) {
        folder_->write(kSettingsPath, settings);
        dialog_ = std::make_unique<TFoRiforma>();
        dialog_->show();
    }

  private slots:
    void init() {
        folder_ = std::make_unique<test::ScratchFolder>();
        errors_.clear();
        // The error presenter is replaced by one that records each text. No box waits for a click
        // in the headless run, and the tests can count and read the messages.
        SetErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    // The dialog goes first, while the folder it works in still exists. The seam is reset so an
    // armed failure does not reach the next test, and the presenter is cleared because its lambda
    // captures this.
    void cleanup() {
        dialog_.reset();
        fault_seam::Reset();
        SetErrorPresenter({});
        folder_.reset();
    }

    void textsAndButtons() {
        open(Settings("0"));
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Reforma Gregoriana del Calendario"));
        QCOMPARE(choice("RB1")->text(),
                 QStringLiteral("Calendario gregoriano desde la fecha de adopción de cada país"));
        QCOMPARE(choice("RB2")->text(),
                 QStringLiteral(
                     "Calendario gregoriano desde el 15 de octubre de 1582 en todos los países"));
        QCOMPARE(Child<QPushButton>(dialog_.get(), "BitBtnOk")->text(), QStringLiteral("OK"));
        QCOMPARE(Child<QPushButton>(dialog_.get(), "BitBtnAnnulla")->text(),
                 QStringLiteral("Anular"));
    }

    // The choice shown is the one the results computation would follow; OK writes line 4
    // only when the choice changed, and every other line stays as it was.
    void choosingWritesTheFourthLineOnly_data() {
        QTest::addColumn<QString>("line4");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("after");
        QTest::newRow("to 1582") << "0"
                                 << "RB1"
                                 << "RB2"
                                 << "BitBtnOk"
                                 << "1";
        QTest::newRow("to the adoption dates") << "1"
                                               << "RB2"
                                               << "RB1"
                                               << "BitBtnOk"
                                               << "0";
        QTest::newRow("unchanged keeps a value of the same meaning") << " 2"
                                                                     << "RB1"
                                                                     << "RB1"
                                                                     << "BitBtnOk"
                                                                     << " 2";
        // As the results read it: the installed rule, each country's own date.
        QTest::newRow("a number that does not read counts as the adoption dates") << "uno"
                                                                                  << "RB1"
                                                                                  << "RB2"
                                                                                  << "BitBtnOk"
                                                                                  << "1";
        QTest::newRow("Anular writes nothing") << "1"
                                               << "RB2"
                                               << "RB1"
                                               << "BitBtnAnnulla"
                                               << "1";
    }
    void choosingWritesTheFourthLineOnly() {
        QFETCH(QString, line4);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(QString, button);
        QFETCH(QString, after);
        // qPrintable turns each column into the char pointer that Settings, choice and click take.
        open(Settings(qPrintable(line4)));
        QVERIFY(choice(qPrintable(shown))->isChecked());
        choice(qPrintable(chosen))->click();
        click(qPrintable(button));
        // Both OK and Anular must close the dialog when nothing fails.
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(folder_->read(kSettingsPath), Settings(qPrintable(after)));
        QVERIFY(errors_.isEmpty());
    }

    // Each step of the rewrite fails in turn: the error box names the file, the old file is
    // whole and the dialog stays open for another try.
    void aFailedWriteKeepsTheFileAndTheDialog() {
        open(Settings("1"));
        fault_seam::Reset();
        // Steps 1 to 3 each fail one step of the rewrite, each try starting with a fresh count of
        // steps.
        for (std::int64_t step = 1; step <= 3; ++step) {
            fault_seam::Reset();
            fault_seam::Arm(step, fault_seam::Action::Fail);
            choice("RB1")->click();
            click("BitBtnOk");
            // Messages pile up: after step n, n have been shown, one per failed OK.
            QCOMPARE(errors_.size(), int(step));
            QVERIFY2(errors_.last().contains(QStringLiteral("MMVarLas.stt")),
                     qPrintable(errors_.last()));
            QVERIFY(dialog_->isVisible());
            QCOMPARE(folder_->read(kSettingsPath), Settings("1"));
        }
        // With the seam reset, the same OK, RB1 still chosen, now writes 0 and closes the dialog.
        fault_seam::Reset();
        click("BitBtnOk");
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(folder_->read(kSettingsPath), Settings("0"));
    }

    void aFileWithoutTheLineIsReported() {
        open("1\r\n0\r\n0\r\n");
        QVERIFY(choice("RB1")->isChecked());
        choice("RB2")->click();
        click("BitBtnOk");
        QCOMPARE(errors_.size(), 1);
        QVERIFY(dialog_->isVisible());
        QCOMPARE(folder_->read(kSettingsPath), std::string("1\r\n0\r\n0\r\n"));
    }
};

QTEST_MAIN(ReformWindowTest)
#include "ReformWindowTest.moc"
