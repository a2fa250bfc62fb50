#include "remedies/windows/UnMali.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "remedies/KnowledgeFiles.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace exo {

TFoMali::TFoMali(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoMali"));
    setWindowTitle(QStringLiteral("DEBILITAMIENTO ASTROLÓGICO / PATOLOGÍAS"));
    setFixedSize(1000, 560);

    // Each sign button names the weakened sign; the search takes the opposite one.
    choice_ = AddSignatureChoice(
        this, 8, 8, [](int sign) { return QStringFromCp1252(SearchSignKey(OppositeSign(sign))); });
    AddLabel(this, "LabPianeta", QStringLiteral("Planeta debilitado"), QRect(8, 348, 120, 18));
    EdPianeta = AddEdit(this, "EdPianeta", QRect(8, 366, 118, 24), true);
    AddLabel(this, "LabSegno", QStringLiteral("Signo debilitado"), QRect(134, 348, 120, 18));
    EdSegno = AddEdit(this, "EdSegno", QRect(134, 366, 120, 24), true);
    EdPianeta->setText(QString::fromLatin1(kAnyKey));
    EdSegno->setText(QString::fromLatin1(kAnyKey));
    auto* search =
        AddButton(this, "BBRicerca", QStringLiteral("Buscar Patologías"), QRect(8, 400, 246, 30));
    AddHelpMemo(
        this, "MemoInfo", QRect(8, 438, 246, 114),
        QString::fromUtf8(
            "Elija el planeta y el signo debilitados y pulse «Buscar Patologías». Clic en una "
            "patología: sus remedios; los marcados >>> … <<< llevan la signatura que compensa "
            "la debilidad."));

    AddLabel(this, "LabPato", QStringLiteral("Patologías"), QRect(262, 8, 360, 18));
    ListBox2 = AddList(this, QStringLiteral("ListBox2"), QRect(262, 28, 360, 490));
    AddLabel(this, "LabTot", QStringLiteral("Patologías encontradas"), QRect(262, 527, 150, 20));
    EdTot = AddEdit(this, "EdTot", QRect(414, 524, 60, 24), true);
    EdTot->setText(QStringLiteral("0"));
    AddLabel(this, "LabRime", QStringLiteral("Remedios"), QRect(630, 8, 362, 18));
    ListBox3 = AddList(this, QStringLiteral("ListBox3"), QRect(630, 28, 362, 490));
    auto* back = AddButton(this, "BitBtnRitorna", QStringLiteral("Volver al Menú"),
                           QRect(862, 524, 130, 26));

    for (QRadioButton* button : choice_.planets)
        connect(button, &QRadioButton::clicked, this, &TFoMali::RBsolClick);
    for (QRadioButton* button : choice_.signs)
        connect(button, &QRadioButton::clicked, this, &TFoMali::RBsolClick);
    connect(search, &QPushButton::clicked, this, &TFoMali::BBRicercaClick);
    connect(ListBox2, &QListWidget::itemClicked, this, &TFoMali::ListBox2Click);
    connect(ListBox2, &QListWidget::itemActivated, this, &TFoMali::ListBox2Click);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void TFoMali::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFoMali::done(int result) {
    remedies_ = RemedyTable();
    therapies_ = RepertoryTable();
    open_ = false;
    QDialog::done(result);
}

void TFoMali::openTables() {
    if (open_)
        return;
    remedies_ = RemedyTable::Read(kRemedyDatabase);
    therapies_ = RepertoryTable::Read(kRepertory);
    open_ = true;
}

void TFoMali::FormActivate() {
    RunChecked([this] { openTables(); });
    if (auto* search = findChild<QPushButton*>(QStringLiteral("BBRicerca")))
        search->setFocus();
}

void TFoMali::RBsolClick() {
    keys_.planet = choice_.planetKey();
    const int weakened = choice_.sign();
    keys_.sign = weakened == 0 ? std::string(kAnyKey) : SearchSignKey(weakened);
    EdPianeta->setText(QStringFromCp1252(keys_.planet));
    // The box names the weakened sign, the caption of the button.
    EdSegno->setText(weakened == 0 ? QString::fromLatin1(kAnyKey)
                                   : QStringFromCp1252(SearchSignKey(OppositeSign(weakened))));
}

void TFoMali::BBRicercaClick() {
    RBsolClick();
    ListBox2->clear();
    ListBox3->clear();
    EdTot->setText(QStringLiteral("0"));
    RunChecked([this] {
        WaitCursor wait;
        openTables();
        const std::vector<std::string> pathologies =
            WeaknessPathologies(remedies_, therapies_, keys_);
        FillList(ListBox2, pathologies);
        EdTot->setText(QString::number(pathologies.size()));
    });
}

void TFoMali::ListBox2Click(QListWidgetItem* item) {
    if (!item)
        return;
    const std::string pathology = EntryText(item);
    RunChecked([&] {
        WaitCursor wait;
        openTables();
        FillList(ListBox3, PathologyRemedies(remedies_, therapies_, pathology, keys_));
    });
}

} // namespace exo
