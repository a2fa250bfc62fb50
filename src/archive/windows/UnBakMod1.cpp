#include "archive/windows/UnBakMod1.h"

#include "archive/Backup.h"
#include "archive/windows/SubjectSearch.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/FileDialogs.h"
#include "platform/PlacedWidgets.h"
#include "platform/ProgramPaths.h"
#include "platform/TextFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace exo {

namespace {

// A relative settings path of at least eight lines, whose sixth line (counted from 1) holds the
// backup folder.
constexpr const char* kDisplaySettingsFile = "FileSet\\MMVarLas.stt";
constexpr std::size_t kDisplaySettingsLines = 8;
constexpr std::size_t kBackupFolderLine = 6;

// The chosen destination becomes line 6 of the display settings, the others kept as they are.
void RecordBackupFolder(const QString& folder) {
    std::vector<std::string> lines = ReadTextLines(kDisplaySettingsFile);
    // A file shorter than eight lines throws before anything is written, so it is left as it was.
    if (lines.size() < kDisplaySettingsLines)
        throw InOutError(ResolveProgramPath(kDisplaySettingsFile), "read",
                         "faltan líneas de ajustes");
    // Lines past the eighth are dropped when the file is written back.
    lines.resize(kDisplaySettingsLines);
    lines[kBackupFolderLine - 1] = Cp1252FromQString(folder);
    WriteTextLines(kDisplaySettingsFile, lines);
}

// The volume list shows each root with its name in upper case.
QString VolumeEntry(const BackupVolume& volume) {
    const QString root = QString::fromStdString(volume.root);
    const QString name = QString::fromStdString(volume.name).toUpper();
    return name.isEmpty() || name == root.toUpper() ? root
                                                    : root + QStringLiteral("  [") + name + ']';
}

// The list entry that opens the folder dialog; no root is named so.
const char* const kOtherFolder = "\x01other";

const char* const kExplanation =
    "La copia de seguridad guarda el archivo personal BASE (BASE.ST1, BASE.ST2, BASE.ST3) y "
    "sus textos (BASEtxt) en la carpeta ExorvexBck de la unidad elegida. Restablecer los "
    "vuelve a copiar en el programa y sustituye los datos actuales. Cada archivo copiado se "
    "comprueba; OK aparece sólo cuando todos se han copiado.";

} // namespace

TFoBakMod1::TFoBakMod1(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoBakMod1"));
    setWindowTitle(QStringLiteral("Copia de seguridad / Restaurar Archivo BASE"));
    setFixedSize(kClientWidth, kClientHeight);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(10, 10, 440, 78);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QString::fromUtf8(kExplanation));

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::StyledPanel);
    Panel4->setGeometry(10, 96, 440, 46);
    LabDef1 = AddLabel(Panel4, "LabDef1", QStringLiteral("Seleccione la unidad en la cual"),
                       QRect(10, 4, 420, 18));
    LabDef2 = AddLabel(Panel4, "LabDef2", QStringLiteral("copiar / adquirir los datos"),
                       QRect(10, 23, 420, 18));

    LabDest = AddLabel(this, "LabDest", QStringLiteral("Unidad:"), QRect(10, 154, 80, 22));
    EditDest = AddEdit(this, "EditDest", QRect(95, 152, 355, 26), true);
    EditDest->setAutoFillBackground(true);
    AddLabel(this, "LabData", QStringLiteral("Última copia:"), QRect(10, 190, 85, 22));
    EditData = AddEdit(this, "EditData", QRect(95, 188, 110, 26), true);
    LabOkDati = AddLabel(this, "LabOkDati", QStringLiteral("OK"), QRect(220, 190, 60, 22));
    QFont bold = LabOkDati->font();
    bold.setBold(true);
    LabOkDati->setFont(bold);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(10, 228, 440, 36);
    BBCambiaDest = AddButton(Panel1, "BBCambiaDest", QStringLiteral("Elegir unidad Backup"),
                             QRect(0, 2, 190, 32));
    BBbackup = AddButton(Panel1, "BBbackup", QStringLiteral("Backup"), QRect(200, 2, 115, 32));
    BBRestore =
        AddButton(Panel1, "BBRestore", QStringLiteral("Restablecer"), QRect(325, 2, 115, 32));

    // The combo and its X button sit in Panel1's strip; only one of the two is visible at a time,
    // switched by BBCambiaDestClick and BBchiudiSceltaClick.
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(10, 232, 395, 28);
    BBchiudiScelta =
        AddButton(this, "BBchiudiScelta", QStringLiteral("X"), QRect(415, 232, 35, 28));

    BitBtnRitorna = AddButton(this, "BitBtnRitorna", QStringLiteral("Atrás"),
                              QRect(350, kClientHeight - 44, 100, 32));

    connect(BBCambiaDest, &QPushButton::clicked, this, [this] { BBCambiaDestClick(); });
    connect(BBchiudiScelta, &QPushButton::clicked, this, [this] { BBchiudiSceltaClick(); });
    // activated fires only on a user choice, even when the same entry is picked again. The
    // setCurrentIndex(-1) in BBCambiaDestClick does not fire it.
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int index) { DriveComboBox1Change(index); });
    connect(BBbackup, &QPushButton::clicked, this, [this] { BBbackupClick(); });
    connect(BBRestore, &QPushButton::clicked, this, [this] { BBRestoreClick(); });
    connect(BitBtnRitorna, &QPushButton::clicked, this, [this] { reject(); });
}

void TFoBakMod1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show asked for by the program resets the form; a spontaneous one, from the window
    // system, keeps the chosen destination.
    if (!event->spontaneous())
        FormActivate();
}

void TFoBakMod1::done(int result) {
    // Empty when the form was never activated. Otherwise the directory noted by FormActivate is
    // made current again, whatever changed it in the meantime.
    if (!programFolder_.isEmpty())
        QDir::setCurrent(programFolder_);
    QDialog::done(result);
}

// Aqua marks a chosen folder and red the placeholder, but BBRestoreClick tells them apart by the
// text alone.
void TFoBakMod1::setDestination(const QString& text, bool chosen) {
    EditDest->setText(text);
    SetColour(EditDest, QPalette::Base, chosen ? kFormAqua : kFormRed);
}

void TFoBakMod1::FormActivate() {
    // Noted for done(), which makes it current again on closing.
    programFolder_ = QDir::currentPath();
    root_.clear();
    // An empty root_ is what BBbackupClick tests, and the placeholder text is what BBRestoreClick
    // tests; both mean nothing chosen since activation.
    backupFolder_ = QString::fromLatin1(kUnchosenBackupFolder);
    setDestination(backupFolder_, false);
    LabDest->setText(QStringLiteral("Unidad:"));
    SetTextColour(LabDest, kFormBlue);
    EditData->setText(QStringFromCp1252(LastBackupDate()));
    LabOkDati->hide();
    SetTextColour(LabOkDati, kFormBlue);
    Panel4->show();
    Panel1->show();
    DriveComboBox1->hide();
    BBchiudiScelta->hide();
}

void TFoBakMod1::BBCambiaDestClick() {
    // Each item's data holds the root passed on, and its text only the display from VolumeEntry.
    DriveComboBox1->clear();
    for (const BackupVolume& volume : BackupVolumes())
        DriveComboBox1->addItem(VolumeEntry(volume), QString::fromStdString(volume.root));
    // Any folder the user can write to, where the list does not show the one wanted.
    DriveComboBox1->addItem(QStringLiteral("Otra carpeta…"), QString::fromLatin1(kOtherFolder));
    // No entry is preselected, so a choice only ever comes from the user activating one.
    DriveComboBox1->setCurrentIndex(-1);
    Panel1->hide();
    DriveComboBox1->show();
    BBchiudiScelta->show();
    DriveComboBox1->setFocus();
}

void TFoBakMod1::BBchiudiSceltaClick() {
    DriveComboBox1->hide();
    BBchiudiScelta->hide();
    Panel1->show();
}

void TFoBakMod1::DriveComboBox1Change(int index) {
    QString root = DriveComboBox1->itemData(index).toString();
    if (root == QLatin1String(kOtherFolder)) {
        QFileDialog* dialog = FileDialog(this, QStringLiteral("Carpeta de la copia de seguridad"),
                                         QDir::homePath(), QString(), QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setObjectName(QStringLiteral("FolderDialog"));
        root = ChosenFile(dialog);
    }
    // An empty root (no item data, or nothing taken from the folder dialog) changes nothing, and
    // the combo stays open.
    if (root.isEmpty())
        return;
    // The edit shows the folder derived from the root, while root_ keeps the root itself for the
    // transfers.
    const QString folder = QString::fromStdString(BackupFolderOn(root.toStdString()));
    setDestination(folder, true);
    Panel4->hide();
    // root_ and backupFolder_ are set after this whether or not the settings file could be
    // written; RunChecked only reports the failure.
    RunChecked([&] { RecordBackupFolder(folder); });
    root_ = root;
    backupFolder_ = folder;
    BBchiudiSceltaClick();
}

void TFoBakMod1::BBbackupClick() {
    LabDest->setText(QStringLiteral("Destinat.:"));
    SetTextColour(LabDest, kFormBlue);
    // An empty root_ means no destination chosen since activation.
    if (root_.isEmpty()) {
        ShowMessage(this, QStringLiteral("Definir la unidad de copia de seguridad"));
        return;
    }
    // The root may be a removable volume that has gone since it was chosen.
    if (!QFileInfo(root_).isDir()) {
        ShowMessage(this,
                    QStringLiteral("Unidad ") + root_ + QStringLiteral(" no está disponible"));
        return;
    }
    // The copy runs on the GUI thread under a wait cursor, which is put back before any message is
    // shown.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TransferResult result = BackupPersonalArchive(root_.toStdString(), TodayText());
    QGuiApplication::restoreOverrideCursor();
    // When ok() is false, failure holds the text shown to the user.
    if (!result.ok()) {
        ShowMessage(this, QStringLiteral("La copia de seguridad no se ha completado:\n") +
                              QString::fromStdString(*result.failure));
        return;
    }
    LabOkDati->show();
}

// The label reads "Source:" in red while restoring; every path after the first check ends with it
// blue.
void TFoBakMod1::BBRestoreClick() {
    LabDest->setText(QStringLiteral("Source:"));
    SetTextColour(LabDest, kFormRed);
    if (EditDest->text() == QLatin1String(kUnchosenBackupFolder)) {
        ShowMessage(this, QStringLiteral("Definir la unidad de copia de seguridad"));
        LabDest->setText(QStringLiteral("Unidad:"));
        SetTextColour(LabDest, kFormBlue);
        return;
    }
    const QString folder = EditDest->text();
    // Availability is checked on the folder shown in the edit, while the restore itself reads from
    // root_.
    if (!QFileInfo(folder).isDir()) {
        ShowMessage(this,
                    QStringLiteral("El origin ") + folder + QStringLiteral(" no está disponible"));
    } else {
        // A previous OK is hidden and turned red before asking, so it cannot be taken for the
        // result of this restore.
        LabOkDati->hide();
        SetTextColour(LabOkDati, kFormRed);
        // Declining leaves the current data untouched.
        if (!AskQuestion(this, QString(),
                         QStringLiteral("¿SUSTITUIR los datos actual con una COPIA?"),
                         MessageKind::Warning)) {
            LabDest->setText(QStringLiteral("Origine:"));
        } else {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            const TransferResult result = RestorePersonalArchive(root_.toStdString());
            QGuiApplication::restoreOverrideCursor();
            if (result.ok()) {
                LabOkDati->show();
                LabDest->setText(QStringLiteral("Unidad:"));
            } else {
                ShowMessage(this, QStringLiteral("No se han restablecido los datos:\n") +
                                      QString::fromStdString(*result.failure));
            }
        }
    }
    SetTextColour(LabDest, kFormBlue);
}

} // namespace exo
