#pragma once
// TFoRicCom, "SINTOMI MULTIPLI": up to fifteen present symptoms from Sintomi.txt, the
// remedies of the database ranked by how many of them each is indicated for. Made by the
// main window for each use.
#include "remedies/windows/CompoundSearch.h"

namespace exo {

class TFoRicCom : public CompoundSearchWindow {
    Q_OBJECT
  public:
    explicit TFoRicCom(QWidget* parent = nullptr);
};

} // namespace exo
