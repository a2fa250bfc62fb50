#include "remedies/windows/UnPiante.h"

namespace exo {

TFoPiante::TFoPiante(QWidget* parent)
    : RemedyTextSearch(
          parent, {QStringLiteral("FoPiante"), QStringLiteral("PLANTAS y INGREDIENTES ACTIVOS"),
                   RemedyText::Composition, QStringLiteral("Composición del Remedio"),
                   QStringLiteral("Ingredients of "), QStringLiteral("Composición de "),
                   QStringLiteral("**NINGÚN RESULTADO**"), false,
                   QStringLiteral("Escriba el nombre de una planta o de un ingrediente activo "
                                  "(o parte de él) y pulse «Buscar» o Intro: la lista muestra "
                                  "los remedios cuya composición lo contiene. Clic en uno: su "
                                  "composición, con el término buscado en mayúsculas.")}) {}

} // namespace exo
