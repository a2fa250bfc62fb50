// Window tests of the backup dialog, driven headless with Qt Test in a scratch program
// folder; a folder of it is offered as the only volume.
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "archive/Backup.h"
#include "archive/SubjectArchive.h"
#include "archive/SubjectExchange.h"
#include "archive/windows/UnBakMod1.h"
#include "platform/Errors.h"
#include "platform/ProgramPaths.h"
#include "platform/TextFile.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>

using namespace exo;
namespace fs = std::filesystem;

namespace {

// Colours the tests compare palettes against: red is the edit's background while no destination is
// set, aqua once one is chosen, and blue is the text colour the LabDest label takes after a button
// asks for a volume or for confirmation.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kBlue(0x00, 0x00, 0xFF);

using test::Child;

// The WindowText role is the label's text colour, and the tests compare it against kBlue or kRed.
QColor TextColour(QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

// The Base role is the background of an edit, which marks whether EditDest holds a destination.
QColor BaseColour(QWidget* widget) {
    return widget->palette().color(QPalette::Base);
}

} // namespace

// Qt Test runs init before each slot and cleanup after it, so every test starts with a new scratch
// folder, a new settings file and a newly shown dialog.
class BackupWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScratchFolder> folder_;
    // Held by unique_ptr so that cleanup can destroy the dialog before the scratch folder it works
    // in is removed.
    std::unique_ptr<TFoBakMod1> dialog_;
    // volume_ is the only volume the replaced lister offers, and backup_ is the destination
    // expected from it: the volume plus "/ExorvexBck".
    QString volume_;
    QString backup_;

    // Each of these helpers looks a widget up by its object name inside the dialog.
    QPushButton* button(const char* name) { return Child<QPushButton>(dialog_.get(), name); }
    QLineEdit* edit(const char* name) { return Child<QLineEdit>(dialog_.get(), name); }
    QLabel* label(const char* name) { return Child<QLabel>(dialog_.get(), name); }

    // Hiding and showing again runs the dialog's opening as a new use would. The tests use this to
    // see what it reads back, such as the last backup date, and that the edit returns to the "?:"
    // placeholder.
    void open() {
        dialog_->hide();
        dialog_->show();
    }

    // Emitting activated is needed because QComboBox emits it only on a user's choice, not on
    // setCurrentIndex. Index 0 is the scratch volume.
    void chooseVolume() {
        button("BBCambiaDest")->click();
        auto* drives = Child<QComboBox>(dialog_.get(), "DriveComboBox1");
        drives->setCurrentIndex(0);
        emit drives->activated(0);
    }

    // Clicks the button and returns the text of the message box it shows, answered with
    // `answer`.
    QString clickAnswering(const char* name, const QString& answer = QStringLiteral("OK")) {
        // The answerer is built before the click because the message box is modal and would block
        // inside click(). texts.value(0) gives an empty string when no box appeared.
        const test::MessageAnswerer answers({answer});
        button(name)->click();
        return answers.texts.value(0);
    }

  private slots:
    // The archive, the settings file and a text record are written before the dialog is built and
    // shown.
    void init() {
        folder_ = std::make_unique<test::ScratchFolder>();
        EnsureBaseArchive();
        MakeFolder("FileSet");
        // Eight settings lines. choosingAVolumeSetsAndRecordsTheDestination expects index 5, here
        // "Da definire", to receive the destination and index 4 to stay " 1.0".
        WriteTextLines("FileSet\\MMVarLas.stt",
                       {"1", "0", "0", "1", " 1.0", "Da definire", " 1.0", " 1.0"});
        // A record in the BASEtxt subfolder, so that backup and restore can be checked on more
        // than the base files.
        folder_->write("BASEtxt/00001.txt", "ROSSI MARIO\r\n");
        volume_ = QString::fromStdString((folder_->path() / "volume").string());
        backup_ = volume_ + QStringLiteral("/ExorvexBck");
        fs::create_directories(volume_.toStdString());
        const std::string root = volume_.toStdString();
        // The lister returns only the scratch volume, labelled "prueba", which the combo shows
        // upper-cased as "[PRUEBA]".
        SetBackupVolumeLister([root] { return std::vector<BackupVolume>{{root, "prueba"}}; });
        dialog_ = std::make_unique<TFoBakMod1>();
        dialog_->show();
    }
    // Tear-down order: the dialog first, then the lister and copy hooks reset to empty so that no
    // test leaks its replacement, and the folder last.
    void cleanup() {
        dialog_.reset();
        SetBackupVolumeLister({});
        SetBackupFileCopy({});
        folder_.reset();
    }

    // First use: no backup date ("Mai"), the "?:" placeholder on red, the hint panel Panel4 shown
    // and the volume list hidden.
    void firstUseShowsMaiAndNoDestination() {
        QCOMPARE(dialog_->windowTitle(),
                 QStringLiteral("Copia de seguridad / Restaurar Archivo BASE"));
        QCOMPARE(edit("EditData")->text(), QStringLiteral("Mai"));
        QCOMPARE(edit("EditDest")->text(), QStringLiteral("?:\\ExorvexBck"));
        QCOMPARE(BaseColour(edit("EditDest")), kRed);
        QCOMPARE(label("LabDest")->text(), QStringLiteral("Unidad:"));
        QVERIFY(!label("LabOkDati")->isVisible());
        QVERIFY(Child<QFrame>(dialog_.get(), "Panel4")->isVisible());
        QCOMPARE(label("LabDef1")->text(), QStringLiteral("Seleccione la unidad en la cual"));
        QCOMPARE(label("LabDef2")->text(), QStringLiteral("copiar / adquirir los datos"));
        QCOMPARE(button("BBCambiaDest")->text(), QStringLiteral("Elegir unidad Backup"));
        QCOMPARE(button("BBRestore")->text(), QStringLiteral("Restablecer"));
        QCOMPARE(button("BitBtnRitorna")->text(), QStringLiteral("Atrás"));
        QVERIFY(!Child<QComboBox>(dialog_.get(), "DriveComboBox1")->isVisible());
    }

    // With no destination, both buttons give the same message, and the label becomes "Destinat.:"
    // for backup or "Unidad:" for restore. No folder is created under the volume.
    void withoutAVolumeBothAskForOne() {
        QCOMPARE(clickAnswering("BBbackup"),
                 QStringLiteral("Definir la unidad de copia de seguridad"));
        QCOMPARE(label("LabDest")->text(), QStringLiteral("Destinat.:"));
        QCOMPARE(TextColour(label("LabDest")), kBlue);
        QCOMPARE(clickAnswering("BBRestore"),
                 QStringLiteral("Definir la unidad de copia de seguridad"));
        QCOMPARE(label("LabDest")->text(), QStringLiteral("Unidad:"));
        QCOMPARE(TextColour(label("LabDest")), kBlue);
        QVERIFY(!fs::exists(backup_.toStdString()));
    }

    void choosingAVolumeSetsAndRecordsTheDestination() {
        button("BBCambiaDest")->click();
        auto* drives = Child<QComboBox>(dialog_.get(), "DriveComboBox1");
        QVERIFY(drives->isVisible());
        QVERIFY(!Child<QFrame>(dialog_.get(), "Panel1")->isVisible());
        QCOMPARE(drives->count(), 2);
        QCOMPARE(drives->itemText(0), volume_ + QStringLiteral("  [PRUEBA]"));
        QCOMPARE(drives->itemText(1), QStringLiteral("Otra carpeta…"));
        drives->setCurrentIndex(0);
        emit drives->activated(0);
        QCOMPARE(edit("EditDest")->text(), backup_);
        QCOMPARE(BaseColour(edit("EditDest")), kAqua);
        QVERIFY(!Child<QFrame>(dialog_.get(), "Panel4")->isVisible());
        QVERIFY(Child<QFrame>(dialog_.get(), "Panel1")->isVisible());
        QVERIFY(!drives->isVisible());
        const std::vector<std::string> settings = ReadTextLines("FileSet\\MMVarLas.stt");
        QCOMPARE(settings.size(), std::size_t(8));
        QCOMPARE(QString::fromStdString(settings[5]), backup_);
        QCOMPARE(settings[4], std::string(" 1.0"));

        open();
        QCOMPARE(edit("EditDest")->text(), QStringLiteral("?:\\ExorvexBck"));
        QCOMPARE(BaseColour(edit("EditDest")), kRed);
    }

    // A folder of the user's choice, past the volumes the list shows.
    void anyFolderCanBeChosen() {
        // The folder is created first, so that the file dialog can select an existing directory.
        const QString chosen = QString::fromStdString((folder_->path() / "copias").string());
        fs::create_directories(chosen.toStdString());
        button("BBCambiaDest")->click();
        auto* drives = Child<QComboBox>(dialog_.get(), "DriveComboBox1");
        QString caption;
        // The handler is registered before the activation that opens the modal file dialog. It
        // checks that the dialog is in directory mode, records its caption, selects the folder and
        // accepts through the QDialog interface.
        test::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
            dialog->selectFile(chosen);
            static_cast<QDialog*>(dialog)->accept();
        });
        // The last entry is always the "other folder" one, whatever number of volumes precedes it.
        drives->setCurrentIndex(drives->count() - 1);
        emit drives->activated(drives->count() - 1);
        QCOMPARE(caption, QStringLiteral("Carpeta de la copia de seguridad"));
        // A chosen folder gets "/ExorvexBck" appended, the same as a volume does.
        QCOMPARE(edit("EditDest")->text(), chosen + QStringLiteral("/ExorvexBck"));
        button("BBbackup")->click();
        QVERIFY(label("LabOkDati")->isVisible());
        QCOMPARE(folder_->read("copias/ExorvexBck/DatiBase/BASE.ST1"), folder_->read("BASE.ST1"));
    }

    // Closing the volume list with BBchiudiScelta brings Panel1 back and leaves the placeholder in
    // place.
    void closingTheVolumeListKeepsTheDestination() {
        button("BBCambiaDest")->click();
        button("BBchiudiScelta")->click();
        QVERIFY(Child<QFrame>(dialog_.get(), "Panel1")->isVisible());
        QCOMPARE(edit("EditDest")->text(), QStringLiteral("?:\\ExorvexBck"));
    }

    // The copy holds BASE.ST1 under DatiBase and BASEtxt with its records. The date field keeps
    // "Mai" until the dialog is reopened, and then it shows today's date as dd/MM/yyyy.
    void backupCopiesAndShowsTheDateNextTime() {
        chooseVolume();
        button("BBbackup")->click();
        QVERIFY(label("LabOkDati")->isVisible());
        QCOMPARE(folder_->read("volume/ExorvexBck/DatiBase/BASE.ST1"), folder_->read("BASE.ST1"));
        QCOMPARE(folder_->read("volume/ExorvexBck/BASEtxt/00001.txt"),
                 std::string("ROSSI MARIO\r\n"));
        QCOMPARE(edit("EditData")->text(), QStringLiteral("Mai"));
        open();
        QCOMPARE(edit("EditData")->text(),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(!label("LabOkDati")->isVisible());
    }

    // After the backup, BASE.ST2 grows by 385 zero bytes, one record changes and one is added.
    // "No" leaves everything as it is. "Sí" restores ST2 and the changed record but keeps
    // 00002.txt, a file the copy lacks.
    void restoreAsksFirst() {
        chooseVolume();
        button("BBbackup")->click();
        const std::string saved = folder_->read("BASE.ST2");
        folder_->write("BASE.ST2", saved + std::string(385, '\0'));
        folder_->write("BASEtxt/00001.txt", "cambiado\r\n");
        folder_->write("BASEtxt/00002.txt", "solo aqui\r\n");

        QCOMPARE(clickAnswering("BBRestore", QStringLiteral("No")),
                 QStringLiteral("¿SUSTITUIR los datos actual con una COPIA?"));
        QCOMPARE(label("LabDest")->text(), QStringLiteral("Origine:"));
        QCOMPARE(TextColour(label("LabDest")), kBlue);
        QVERIFY(!label("LabOkDati")->isVisible());
        QCOMPARE(folder_->read("BASEtxt/00001.txt"), std::string("cambiado\r\n"));

        QCOMPARE(clickAnswering("BBRestore", QStringLiteral("Sí")),
                 QStringLiteral("¿SUSTITUIR los datos actual con una COPIA?"));
        QVERIFY(label("LabOkDati")->isVisible());
        QCOMPARE(TextColour(label("LabOkDati")), kRed);
        QCOMPARE(label("LabDest")->text(), QStringLiteral("Unidad:"));
        QCOMPARE(folder_->read("BASE.ST2"), saved);
        QCOMPARE(folder_->read("BASEtxt/00001.txt"), std::string("ROSSI MARIO\r\n"));
        QCOMPARE(folder_->read("BASEtxt/00002.txt"), std::string("solo aqui\r\n"));
    }

    void aFailedBackupIsReportedAndNotDated() {
        chooseVolume();
        // The counter sits in a shared_ptr so that every copy of the stored lambda counts the same
        // calls. The second file copied throws a write error.
        auto calls = std::make_shared<int>(0);
        SetBackupFileCopy([calls](const std::string& from, const std::string& to) {
            if (++*calls == 2)
                throw InOutError(to, "write", "disco lleno");
            CopyFileBytes(from, to);
        });
        // The message starts with the fixed prefix and carries the error's own text. Afterwards no
        // BASE.ST1 exists in the destination, and on reopening the date is still "Mai".
        const QString text = clickAnswering("BBbackup");
        QVERIFY2(text.startsWith(QStringLiteral("La copia de seguridad no se ha completado:\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("disco lleno")), qPrintable(text));
        QVERIFY(!label("LabOkDati")->isVisible());
        QVERIFY(!fs::exists(backup_.toStdString() + "/DatiBase/BASE.ST1"));
        open();
        QCOMPARE(edit("EditData")->text(), QStringLiteral("Mai"));
    }

    // The volume is removed after it was chosen. The backup message names volume_, the restore
    // message names backup_, and the label afterwards reads "Source:".
    void aVolumeThatWentAwayIsReported() {
        chooseVolume();
        fs::remove_all(volume_.toStdString());
        QCOMPARE(clickAnswering("BBbackup"),
                 QStringLiteral("Unidad ") + volume_ + QStringLiteral(" no está disponible"));
        QCOMPARE(clickAnswering("BBRestore"),
                 QStringLiteral("El origin ") + backup_ + QStringLiteral(" no está disponible"));
        QCOMPARE(label("LabDest")->text(), QStringLiteral("Source:"));
        QCOMPARE(TextColour(label("LabDest")), kBlue);
    }

    // The copy's BASE.ST1 is overwritten with 45 'x' bytes. Restore asks first, then reports the
    // copy as damaged, and it leaves the local BASE.ST1 and the changed record untouched.
    void aDamagedBackupIsRefused() {
        chooseVolume();
        button("BBbackup")->click();
        folder_->write("volume/ExorvexBck/DatiBase/BASE.ST1", std::string(45, 'x'));
        folder_->write("BASEtxt/00001.txt", "cambiado\r\n");
        const std::string keys = folder_->read("BASE.ST1");
        const test::MessageAnswerer answers({QStringLiteral("Sí"), QStringLiteral("OK")});
        button("BBRestore")->click();
        const QStringList& texts = answers.texts;
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0), QStringLiteral("¿SUSTITUIR los datos actual con una COPIA?"));
        QVERIFY2(texts.at(1).startsWith(QStringLiteral("No se han restablecido los datos:\n")),
                 qPrintable(texts.at(1)));
        QVERIFY2(texts.at(1).contains(QStringLiteral("está dañada")), qPrintable(texts.at(1)));
        QVERIFY(!label("LabOkDati")->isVisible());
        QCOMPARE(folder_->read("BASE.ST1"), keys);
        QCOMPARE(folder_->read("BASEtxt/00001.txt"), std::string("cambiado\r\n"));
    }
};

QTEST_MAIN(BackupWindowTest)
#include "BackupWindowTest.moc"
