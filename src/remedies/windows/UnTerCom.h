#pragma once
// TFoTerCom, "TERAPIE COMPOSITE": up to fifteen pathologies of the repertory, its remedies
// ranked by how many of them each is given for. Opening it writes ProdotR.txt and TerCom.Rnd
// afresh from Repertorio.rnd. Made by the main window for each use.
#include "remedies/windows/CompoundSearch.h"

namespace exo {

class TFoTerCom : public CompoundSearchWindow {
    Q_OBJECT
  public:
    explicit TFoTerCom(QWidget* parent = nullptr);
};

} // namespace exo
