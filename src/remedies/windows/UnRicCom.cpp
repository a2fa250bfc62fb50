#include "remedies/windows/UnRicCom.h"

namespace exo {

TFoRicCom::TFoRicCom(QWidget* parent)
    : CompoundSearchWindow(
          parent,
          {QStringLiteral("FoRicCom"), QStringLiteral("SINTOMI MULTIPLI"), CompoundKind::Symptoms,
           TypedCase::FirstCapital,
           QStringLiteral(
               "Scrivere in alto le prime lettere del sintomo, oppure una parola e premere "
               "«Trova» (di nuovo per il seguente).\n\n"
               "Clic su un sintomo dell'elenco: va nella prima casella libera (fino a 15). "
               "«X» svuota la casella.\n\n"
               "«Avvia Ricerca»: i rimedi indicati per più sintomi stanno in cima; il numero "
               "dice quanti.\n\n"
               "Clic su un rimedio: le sue indicazioni e la posologia, e le caselle dei sintomi "
               "che copre si colorano.")}) {}

} // namespace exo
