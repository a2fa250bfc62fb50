#include "archive/windows/UnRiforma.h"

#include "archive/BirthResults.h"
#include "archive/ReformOption.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace exo {

TFoRiforma::TFoRiforma(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FoRiforma"));
    setWindowTitle(QStringLiteral("Reforma Gregoriana del Calendario"));
    // A dialog border without the title bar's buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(540, 206);

    QLabel* title = AddLabel(this, "Label1", QStringLiteral("Calendario de los nacimientos"),
                             QRect(16, 10, 508, 24));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);

    RB1 = new QRadioButton(
        QStringLiteral("Calendario gregoriano desde la fecha de adopción de cada país"), this);
    RB1->setObjectName(QStringLiteral("RB1"));
    RB1->setGeometry(16, 42, 508, 24);
    RB2 = new QRadioButton(
        QStringLiteral("Calendario gregoriano desde el 15 de octubre de 1582 en todos los países"),
        this);
    RB2->setObjectName(QStringLiteral("RB2"));
    RB2->setGeometry(16, 70, 508, 24);

    QLabel* note = AddLabel(this, "Label2",
                            QStringLiteral("Vale para los nacimientos que se introducen desde "
                                           "ahora; los sujetos ya archivados conservan su "
                                           "calendario."),
                            QRect(16, 102, 508, 40));
    note->setWordWrap(true);

    QPushButton* ok = AddButton(this, "BitBtnOk", QStringLiteral("OK"), QRect(330, 160, 90, 30));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TFoRiforma::BitBtnOkClick);
    QPushButton* cancel =
        AddButton(this, "BitBtnAnnulla", QStringLiteral("Anular"), QRect(434, 160, 90, 30));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFoRiforma::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// The choice in force, as the results computation reads it.
void TFoRiforma::FormActivate() {
    shownFrom1582_ = ReadReformOption() == kReformFrom1582;
    (shownFrom1582_ ? RB2 : RB1)->setChecked(true);
}

// Only a change is written, so that a value the file holds and the window does not offer is
// kept while it means the same. A failed write leaves the file as it was and the window open.
void TFoRiforma::BitBtnOkClick() {
    const bool from1582 = RB2->isChecked();
    if (from1582 != shownFrom1582_ && !RunChecked([from1582] {
            WriteReformOption(from1582 ? kReformFrom1582 : kReformByCountry);
        }))
        return;
    accept();
}

} // namespace exo
