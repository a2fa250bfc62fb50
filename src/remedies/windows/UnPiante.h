#pragma once
// TFoPiante, "PLANTAS y INGREDIENTES ACTIVOS": the remedies whose composition (their notes)
// holds a plant or an active ingredient. Created at start and shown by the main window.
#include "remedies/windows/BrowserBase.h"

namespace exo {

class TFoPiante : public RemedyTextSearch {
    Q_OBJECT
  public:
    explicit TFoPiante(QWidget* parent = nullptr);
};

} // namespace exo
