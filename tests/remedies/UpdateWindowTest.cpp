// Window tests of "ACTUALIZACIONES DE SITUACIÓN": the update disks found on the volumes the
// test offers (folders of its scratch folder), their dates and colours, the help text, and
// the install with its progress, driven headless with Qt Test.
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "platform/SafeFiles.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/windows/UnAggiorna.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace exo;

namespace {

namespace fs = std::filesystem;
using test::Child;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kInstalled = 1700000000;

void SetTime(const fs::path& file, std::int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// A knowledge-base folder below `root` with a database and a repertory of whole records,
// each dated as given, and a text file.
void WriteEdition(const test::ScratchFolder& folder, const std::string& root, char fill,
                  std::int64_t database, std::int64_t repertory) {
    const std::string base = root.empty() ? "OpzioneH/" : root + "/OpzioneH/";
    folder.write(base + "DBmain.rnd", std::string(RemedyRecord::kSize * 2, fill));
    folder.write(base + "Repertorio.rnd", std::string(RepertoryRecord::kSize, fill));
    folder.write(base + "Patolog.txt", std::string("Tos\r\n"));
    SetTime(folder.path() / (base + "DBmain.rnd"), database);
    SetTime(folder.path() / (base + "Repertorio.rnd"), repertory);
}

QString DateText(std::int64_t seconds) {
    return QString::fromStdString(EditionDateText(WriteTime{seconds, 0}));
}

class UpdateWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    std::unique_ptr<TFoAggiorna> window_;
    std::vector<std::string> volumes_;
    QStringList errors_;

    QLineEdit* edit(const char* name) { return Child<QLineEdit>(window_.get(), name); }
    QPushButton* button(const char* name) { return Child<QPushButton>(window_.get(), name); }
    QColor base(const char* name) { return edit(name)->palette().color(QPalette::Base); }

    // Opens the window on the volumes; the texts of the message boxes it shows are returned.
    QStringList open(const std::vector<std::string>& volumes) {
        for (const std::string& volume : volumes)
            volumes_.push_back((folder_->path() / volume).string());
        const test::MessageAnswerer answers;
        window_->show();
        QCoreApplication::processEvents();
        return answers.texts;
    }

  private slots:
    void init() {
        folder_ = std::make_unique<test::ScratchFolder>();
        WriteEdition(*folder_, "", 'a', kInstalled, kInstalled);
        folder_->write("Appoggio/Aggiorna1.txt",
                       Cp1252FromUtf8("Ayuda para actualizar\r\nsegunda línea\r\n"));
        folder_->write("Appoggio/Aggiorna2.txt", Cp1252FromUtf8("Base editada aquí\r\n"));
        volumes_.clear();
        errors_.clear();
        SetErrorPresenter([this](const QString& text) { errors_ << text; });
        window_ = std::make_unique<TFoAggiorna>();
        window_->setVolumeLister([this] { return volumes_; });
    }
    void cleanup() {
        window_.reset();
        SetErrorPresenter({});
        folder_.reset();
    }

    void sourcesOnTwoVolumesLeaveTheThirdRowEmpty() {
        folder_->write("a/Otra/x.txt", "");
        WriteEdition(*folder_, "d", 'd', kInstalled + kDay, kInstalled);
        WriteEdition(*folder_, "e", 'e', kInstalled, kInstalled + 2 * kDay);
        QVERIFY(open({"a", "d", "e"}).isEmpty());
        QCOMPARE(window_->windowTitle(), QStringLiteral("ACTUALIZACIONES DE SITUACIÓN"));
        QCOMPARE(edit("EdUltAgg")->text(), DateText(kInstalled));
        QCOMPARE(edit("EdDisp1")->text(), QString::fromStdString(volumes_[1]));
        QCOMPARE(edit("EdDisp2")->text(), QString::fromStdString(volumes_[2]));
        QCOMPARE(edit("EdNuoAgg1")->text(), DateText(kInstalled + kDay));
        QCOMPARE(edit("EdNuoAgg2")->text(), DateText(kInstalled + 2 * kDay));
        QCOMPARE(base("EdNuoAgg1"), kFormAqua);
        QCOMPARE(base("EdNuoAgg2"), kFormAqua);
        QVERIFY(button("BBok1")->isEnabled());
        QVERIFY(button("BBok2")->isEnabled());
        QVERIFY(edit("EdDisp3")->text().isEmpty());
        QVERIFY(edit("EdNuoAgg3")->text().isEmpty());
        QVERIFY(!button("BBok3")->isEnabled());
        QCOMPARE(button("BBok3")->text(), QStringLiteral("Ok3"));
        QVERIFY(!button("BBannulla")->isEnabled());
        QCOMPARE(Child<QPlainTextEdit>(window_.get(), "Memo1")->toPlainText(),
                 QStringLiteral("Ayuda para actualizar\nsegunda línea"));
    }

    void noUpdateDiskIsSaid() {
        folder_->write("a/nada.txt", "");
        const QStringList shown = open({"a", "no-esta"});
        QCOMPARE(shown, QStringList{QStringLiteral("No se detectó ningún disco de actualización")});
        for (const char* name : {"BBok1", "BBok2", "BBok3"})
            QVERIFY2(!button(name)->isEnabled(), name);
    }

    void anEditedBaseShowsTheSecondHelpText() {
        folder_->write("OpzioneH/AutoSet", "");
        WriteEdition(*folder_, "d", 'd', kInstalled, kInstalled);
        open({"d"});
        QCOMPARE(Child<QPlainTextEdit>(window_.get(), "Memo1")->toPlainText(),
                 QStringLiteral("Base editada aquí"));
    }

    void aMissingHelpTextStopsTheOpening() {
        fs::remove(folder_->path() / "Appoggio/Aggiorna1.txt");
        WriteEdition(*folder_, "d", 'd', kInstalled, kInstalled);
        open({"d"});
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(QStringLiteral("Aggiorna1.txt")), qPrintable(errors_[0]));
        QVERIFY(!button("BBok1")->isEnabled());
    }

    // An older update is shown in red and is still installed when chosen.
    void anOlderUpdateInRedIsStillInstallable() {
        WriteEdition(*folder_, "d", 'd', kInstalled - 3 * kDay, kInstalled - 4 * kDay);
        open({"d"});
        QCOMPARE(edit("EdNuoAgg1")->text(), DateText(kInstalled - 3 * kDay));
        QCOMPARE(base("EdNuoAgg1"), kFormRed);
        QVERIFY(button("BBok1")->isEnabled());
        button("BBok1")->click();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(edit("EdUltAgg")->text(), DateText(kInstalled - 3 * kDay));
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), std::string(RemedyRecord::kSize * 2, 'd'));
        QCOMPARE(button("BitBtnRitorna")->text(), QStringLiteral("Hecho, volver al Menú"));
        // The installation is now as new as the disk: its date turns aqua.
        QCOMPARE(base("EdNuoAgg1"), kFormAqua);
        QVERIFY(button("BBannulla")->isEnabled());
    }

    // With only the repertory newer, the update is dated by its repertory, and so is the
    // installation after it.
    void onlyTheRepertoryNewer() {
        WriteEdition(*folder_, "d", 'd', kInstalled - kDay, kInstalled + 5 * kDay);
        open({"d"});
        QCOMPARE(edit("EdNuoAgg1")->text(), DateText(kInstalled + 5 * kDay));
        QCOMPARE(base("EdNuoAgg1"), kFormAqua);
        button("BBok1")->click();
        QCOMPARE(edit("EdUltAgg")->text(), DateText(kInstalled + 5 * kDay));
        QCOMPARE(edit("EdUltAgg")->text(), QString::fromStdString(FileDateText(kRepertory)));
    }

    // The bar counts the files as they are staged while the back button says to wait; the
    // installed files the disk does not carry are kept.
    void theInstallShowsItsProgress() {
        WriteEdition(*folder_, "d", 'd', kInstalled + kDay, kInstalled + kDay);
        fs::remove(folder_->path() / "d/OpzioneH/Patolog.txt");
        folder_->write("d/OpzioneH/SolePri.rnd", std::string(51 * 3, 's'));
        open({"d"});
        auto* bar = Child<QProgressBar>(window_.get(), "PBcopia");
        QVERIFY(!bar->isVisible());
        QList<int> values;
        QStringList captions;
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            values << value;
            captions << button("BitBtnRitorna")->text();
        });
        button("BBok1")->click();
        QCOMPARE(values, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(bar->maximum(), 4);
        QVERIFY(bar->isVisible());
        for (const QString& caption : captions)
            QCOMPARE(caption, QStringLiteral("Attendere..."));
        QCOMPARE(button("BitBtnRitorna")->text(), QStringLiteral("Hecho, volver al Menú"));
        QCOMPARE(folder_->read("OpzioneH/Patolog.txt"), std::string("Tos\r\n"));
        QCOMPARE(folder_->read("OpzioneH/SolePri.rnd"), std::string(51 * 3, 's'));
    }

    // A damaged disk is refused with its reason; the installation stays as it was.
    void aDamagedDiskIsRefusedWithItsReason() {
        WriteEdition(*folder_, "d", 'd', kInstalled + kDay, kInstalled + kDay);
        fs::resize_file(folder_->path() / "d/OpzioneH/Repertorio.rnd", 1000);
        open({"d"});
        button("BBok1")->click();
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(QStringLiteral("no son registros completos de 1206 bytes")),
                 qPrintable(errors_[0]));
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), std::string(RemedyRecord::kSize * 2, 'a'));
        QCOMPARE(edit("EdUltAgg")->text(), DateText(kInstalled));
        QCOMPARE(button("BitBtnRitorna")->text(), QStringLiteral("Volver al Menú"));
        QVERIFY(!fs::exists(folder_->path() / kPreviousEdition));
    }

    // A failure after the folders changed places is no failed install: the window ends as
    // done and says in a warning what is left for the next start.
    void aFailureAfterTheExchangeIsAWarning() {
        WriteEdition(*folder_, "d", 'd', kInstalled + kDay, kInstalled + kDay);
        // The steps of the same install, counted on a twin of this folder: the last but one
        // removes the journal.
        WriteEdition(*folder_, "gemelo", 'a', kInstalled, kInstalled);
        WriteEdition(*folder_, "gemelo/d", 'd', kInstalled + kDay, kInstalled + kDay);
        fs::current_path(folder_->path() / "gemelo");
        fault_seam::Reset();
        QVERIFY(InstallKnowledgeUpdate("d").warning.empty());
        const std::int64_t steps = fault_seam::StepsTaken();
        fs::current_path(folder_->path());
        fs::remove_all(folder_->path() / "gemelo");

        open({"d"});
        fault_seam::Reset();
        fault_seam::Arm(steps - 1, fault_seam::Action::Fail);
        const test::MessageAnswerer answers;
        button("BBok1")->click();
        const bool reached = fault_seam::Triggered();
        fault_seam::Reset();
        QVERIFY(reached);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(answers.texts.size(), 1);
        QCOMPARE(answers.icons[0], QMessageBox::Warning);
        QVERIFY2(answers.texts[0].contains(QStringLiteral("está instalada")),
                 qPrintable(answers.texts[0]));
        QVERIFY2(answers.texts[0].contains(QString::fromUtf8(kUpdateJournal)),
                 qPrintable(answers.texts[0]));
        QCOMPARE(button("BitBtnRitorna")->text(), QStringLiteral("Hecho, volver al Menú"));
        QCOMPARE(edit("EdUltAgg")->text(), DateText(kInstalled + kDay));
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), std::string(RemedyRecord::kSize * 2, 'd'));
        // The next start removes what is left.
        QVERIFY(fs::exists(folder_->path() / kUpdateJournal));
        FinishInterruptedUpdate();
        QVERIFY(!fs::exists(folder_->path() / kUpdateJournal));
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), std::string(RemedyRecord::kSize * 2, 'd'));
    }

    void undoPutsThePreviousEditionBack() {
        WriteEdition(*folder_, "d", 'd', kInstalled + kDay, kInstalled + kDay);
        open({"d"});
        button("BBok1")->click();
        QCOMPARE(edit("EdUltAgg")->text(), DateText(kInstalled + kDay));
        const test::MessageAnswerer answers({QStringLiteral("Sí")});
        button("BBannulla")->click();
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts[0].contains(DateText(kInstalled)));
        QCOMPARE(edit("EdUltAgg")->text(), DateText(kInstalled));
        QCOMPARE(folder_->read("OpzioneH/DBmain.rnd"), std::string(RemedyRecord::kSize * 2, 'a'));
        QCOMPARE(base("EdNuoAgg1"), kFormAqua);
    }
};

} // namespace

QTEST_MAIN(UpdateWindowTest)
#include "UpdateWindowTest.moc"
