#include "remedies/windows/UnAggiorna.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/MessageBoxes.h"
#include "platform/PlacedWidgets.h"
#include "platform/ProgramPaths.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

namespace exo {

namespace {

const char* const kBackCaption = "Volver al Menú";
const char* const kWaitCaption = "Attendere...";
const char* const kDoneCaption = "Hecho, volver al Menú";
const char* const kNoUpdateDisk = "No se detectó ningún disco de actualización";

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

TFoAggiorna::TFoAggiorna(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoAggiorna"));
    setWindowTitle(QStringLiteral("ACTUALIZACIONES DE SITUACIÓN"));
    setFixedSize(kClientWidth, kClientHeight);

    AddLabel(this, "Label1", QStringLiteral("Última actualización del programa el"),
             QRect(10, 12, 260, 22));
    EdUltAgg = AddEdit(this, "EdUltAgg", QRect(280, 10, 150, 26), true);

    AddLabel(this, "Label2", QStringLiteral("Unidad"), QRect(10, 48, 200, 20));
    AddLabel(this, "Label3", QStringLiteral("Fecha de la actualización"), QRect(330, 48, 180, 20));
    for (int row = 0; row < kRows; ++row) {
        const int y = 70 + row * 34;
        const QString number = QString::number(row + 1);
        EdDisp[row] = AddEdit(this, QStringLiteral("EdDisp") + number, QRect(10, y, 310, 26), true);
        EdNuoAgg[row] =
            AddEdit(this, QStringLiteral("EdNuoAgg") + number, QRect(330, y, 140, 26), true);
        EdNuoAgg[row]->setAutoFillBackground(true);
        BBok[row] = AddButton(this, QStringLiteral("BBok") + number, QStringLiteral("Ok") + number,
                              QRect(480, y, 70, 26));
        connect(BBok[row], &QPushButton::clicked, this, [this, row] { BBokClick(row); });
    }

    PBcopia = new QProgressBar(this);
    PBcopia->setObjectName(QStringLiteral("PBcopia"));
    PBcopia->setGeometry(10, 176, 540, 20);
    PBcopia->setTextVisible(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(10, 204, 540, 160);
    Memo1->setReadOnly(true);

    BBannulla = AddButton(this, "BBannulla", QStringLiteral("Deshacer la última actualización"),
                          QRect(10, kClientHeight - 46, 260, 34));
    BitBtnRitorna = AddButton(this, "BitBtnRitorna", QString::fromUtf8(kBackCaption),
                              QRect(kClientWidth - 210, kClientHeight - 46, 200, 34));
    connect(BBannulla, &QPushButton::clicked, this, [this] { BBannullaClick(); });
    connect(BitBtnRitorna, &QPushButton::clicked, this, [this] { reject(); });
}

void TFoAggiorna::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TFoAggiorna::done(int result) {
    if (!programFolder_.isEmpty())
        QDir::setCurrent(programFolder_);
    QDialog::done(result);
}

void TFoAggiorna::FormActivate() {
    EdUltAgg->clear();
    for (int row = 0; row < kRows; ++row) {
        EdDisp[row]->clear();
        EdNuoAgg[row]->clear();
        SetColour(EdNuoAgg[row], QPalette::Base, kFormWhite);
        BBok[row]->setEnabled(false);
    }
    BBannulla->setEnabled(false);
    BitBtnRitorna->setText(QString::fromUtf8(kBackCaption));
    PBcopia->hide();
    programFolder_ = QDir::currentPath();
    sources_.clear();

    // A change cut short by a kill is ended before anything is shown.
    const bool opened = RunChecked([&] {
        FinishInterruptedUpdate();
        const char* help = FileExists(kAutoSetMarker) ? kEditedBaseUpdateHelp : kUpdateHelp;
        QStringList lines;
        for (const std::string& line : ReadTextLines(help))
            lines << QStringFromCp1252(line);
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    });
    if (!opened)
        return;

    RunChecked([&] {
        sources_ = FindUpdateSources(lister_ ? lister_() : std::vector<std::string>{}, kRows);
    });
    for (std::size_t row = 0; row < sources_.size(); ++row) {
        EdDisp[row]->setText(Text(sources_[row].root));
        EdNuoAgg[row]->setText(Text(EditionDateText(sources_[row].date)));
        BBok[row]->setEnabled(true);
    }
    showInstalledEdition();
    if (sources_.empty())
        ShowMessage(this, QString::fromUtf8(kNoUpdateDisk), MessageKind::Error);
}

void TFoAggiorna::showInstalledEdition() {
    EditionDate installed;
    RunChecked([&] { installed = InstalledEditionDate(); });
    EdUltAgg->setText(Text(EditionDateText(installed)));
    for (std::size_t row = 0; row < sources_.size(); ++row)
        SetColour(EdNuoAgg[row], QPalette::Base,
                  IsNewerOrSame(sources_[row].date, installed) ? kFormAqua : kFormRed);
    BBannulla->setEnabled(PreviousEditionKept());
}

void TFoAggiorna::BBokClick(int row) {
    if (row >= static_cast<int>(sources_.size()))
        return;
    QDir::setCurrent(programFolder_);
    BitBtnRitorna->setText(QString::fromUtf8(kWaitCaption));
    setEnabled(false);
    PBcopia->reset();
    PBcopia->setRange(0, 0);
    PBcopia->show();
    // The bar is drawn as each file is staged; what the user types meanwhile waits.
    const auto progress = [this](int done, int total) {
        PBcopia->setMaximum(total);
        PBcopia->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    UpdateOutcome outcome;
    const bool installed =
        RunChecked([&] { outcome = InstallKnowledgeUpdate(sources_[row].root, progress); });
    setEnabled(true);
    showInstalledEdition();
    BitBtnRitorna->setText(QString::fromUtf8(installed ? kDoneCaption : kBackCaption));
    if (!installed) {
        PBcopia->hide();
        return;
    }
    // Installed all the same: the warning says what the next start removes.
    if (!outcome.warning.empty())
        ShowMessage(this, Text(outcome.warning), MessageKind::Warning);
}

void TFoAggiorna::BBannullaClick() {
    QString date;
    RunChecked([&] { date = Text(EditionDateText(PreviousEditionDate())); });
    if (!AskQuestion(this, QString(),
                     QStringLiteral("¿Volver a la edición anterior de la base de conocimientos, "
                                    "del ") +
                         date + QStringLiteral("?")))
        return;
    QDir::setCurrent(programFolder_);
    UndoOutcome outcome;
    const bool undone = RunChecked([&] { outcome = UndoKnowledgeUpdate(); });
    showInstalledEdition();
    if (undone && !outcome.warning.empty())
        ShowMessage(this, Text(outcome.warning), MessageKind::Warning);
}

} // namespace exo
