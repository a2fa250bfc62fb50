#include "remedies/windows/UnSintesi.h"

namespace exo {

TFoSintesi::TFoSintesi(QWidget* parent)
    : RemedyTextSearch(
          parent,
          {QStringLiteral("FoSintesi"), QStringLiteral("SÍNTESIS PSÍQUICA "), RemedyText::Synthesis,
           QStringLiteral("Síntesis Psíquica del Remedio"), QStringLiteral("Síntesis Psíquica de "),
           QStringLiteral("Síntesis Psíquica de "), QStringLiteral("**NINGUN RESULTADO**"), true,
           QStringLiteral("Escriba una palabra o una frase y pulse «Buscar» o Intro: la "
                          "lista muestra los remedios cuya síntesis psíquica la "
                          "contiene. Clic en uno: su síntesis, con el término buscado "
                          "en mayúsculas.")}) {}

} // namespace exo
