#include "remedies/windows/UnPrinci.h"

#include "platform/Cp1252.h"
#include "platform/ErrorBox.h"
#include "platform/PlacedWidgets.h"
#include "remedies/CurativePrinciples.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace exo {

TFoPrinci::TFoPrinci(QWidget* parent) : QDialog(parent, kFormWindowFlags) {
    setObjectName(QStringLiteral("FoPrinci"));
    setWindowTitle(QStringLiteral("PRINCIPI CURATIVI"));
    setFixedSize(420, 520);
    AddLabel(this, "Label1",
             QStringLiteral("Genera Principi.sto (15 principi) dal testo Principi.txt"),
             QRect(8, 8, 404, 20));
    auto* generate =
        AddButton(this, "Button1", QStringLiteral("Genera archivio"), QRect(8, 34, 200, 28));
    MemoPrinci = new QPlainTextEdit(this);
    MemoPrinci->setObjectName(QStringLiteral("MemoPrinci"));
    MemoPrinci->setReadOnly(true);
    MemoPrinci->setGeometry(8, 70, 404, 406);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(9);
    MemoPrinci->setFont(fixed);
    auto* back = AddButton(this, "BitBtnRitorna", QStringLiteral("Volver al Menú"),
                           QRect(282, 484, 130, 28));
    connect(generate, &QPushButton::clicked, this, &TFoPrinci::Button1Click);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void TFoPrinci::Button1Click() {
    MemoPrinci->clear();
    RunChecked([this] {
        QStringList shown;
        for (const PrincipleRecord& record : WritePrinciples()) {
            for (const auto& line : record.Lines)
                shown << QStringFromCp1252(line.view());
            shown << QString();
        }
        MemoPrinci->setPlainText(shown.join(QLatin1Char('\n')));
    });
}

} // namespace exo
