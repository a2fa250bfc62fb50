#include "remedies/windows/UnMainArc.h"

#include "remedies/RemedySearches.h"

#include <QListWidget>
#include <QPlainTextEdit>

namespace exo {

namespace {

EditorBase::Layout MainArcLayout() {
    EditorBase::Layout layout{
        EditorKind::Remedies,
        QStringLiteral("FoMainArc"),
        QStringLiteral("BASE DE DATOS PRINCIPAL"),
        "EdCerca",
        "RBindi",
        QStringLiteral("Elimina dal Database"),
        QStringLiteral("Cambiamento nel Nome del Prodotto"),
        QStringLiteral("Cambiamento nell'indicazione Terapeutica"),
        ListOrder::ByName,
        {},
        QRect(140, 14, 120, 24),
    };
    // Each field at the top its length warning stands at.
    layout.fields = {
        {QRect(140, 53, 500, 24), QStringLiteral("Producto")},
        {QRect(140, 87, 500, 50), QStringLiteral("Indicaciones")},
        {QRect(140, 142, 500, 50), QStringLiteral("Posología")},
        {QRect(140, 197, 500, 52), QStringLiteral("Advertencias")},
        {QRect(140, 254, 245, 24), QStringLiteral("Planetas (1ª / 2ª)")},
        {QRect(395, 254, 245, 24), QString()},
        {QRect(140, 285, 500, 24), QStringLiteral("Signos")},
        {QRect(140, 316, 500, 80), QStringLiteral("Síntesis Psíquica")},
        {QRect(140, 402, 500, 42), QStringLiteral("Notas")},
        {QRect(140, 449, 500, 60), QStringLiteral("Notas Adicionales")},
    };
    return layout;
}

} // namespace

TFoMainArc::TFoMainArc(QWidget* parent) : EditorBase(parent, MainArcLayout()) {
    MemoPare = new QPlainTextEdit(this);
    MemoPare->setObjectName(QStringLiteral("MemoPare"));
    MemoPare->setGeometry(270, 2, 578, 46);
    MemoPare->setReadOnly(true);
    MemoPare->setPlainText(
        QStringLiteral("Il numero tra parentesi si riferisce ad un impiego specifico\n"
                       "del Rimedio e NON ad una variante del Rimedio stesso"));
    MemoPare->hide();
}

void TFoMainArc::clearExtras() {
    MemoPare->hide();
}

void TFoMainArc::beforeLoad() {
    hideLengthWarning();
}

void TFoMainArc::afterLoad(const std::string& name) {
    MemoPare->setVisible(MarksSpecificUse(name));
}

// The rebuild runs with the list by indication, and leaves it so.
void TFoMainArc::rebuildIndexes() {
    showOrder(ListOrder::ByIndication);
    runRebuild();
    ListBox1->clear();
    showOrder(ListOrder::ByIndication);
}

} // namespace exo
