#include "remedies/windows/UnTerCom.h"

namespace exo {

TFoTerCom::TFoTerCom(QWidget* parent)
    : CompoundSearchWindow(
          parent,
          {QStringLiteral("FoTerCom"), QStringLiteral("TERAPIE COMPOSITE"), CompoundKind::Therapies,
           TypedCase::Capitals,
           QStringLiteral(
               "Scrivere in alto le prime lettere della patologia, oppure una parola e premere "
               "«Trova» (di nuovo per la seguente).\n\n"
               "Clic su una patologia dell'elenco: va nella prima casella libera (fino a 15). "
               "«X» svuota la casella.\n\n"
               "«Avvia Ricerca»: i rimedi del repertorio dati per più patologie stanno in "
               "cima; il numero dice quante.\n\n"
               "Clic su un rimedio: le patologie che cura con la posologia, e le loro caselle "
               "si colorano.")}) {}

} // namespace exo
