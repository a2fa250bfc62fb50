#pragma once
// TFoSintesi, "SÍNTESIS PSÍQUICA ": the remedies whose psychic synthesis holds a word or a
// phrase. Created at start and shown by the main window.
#include "remedies/windows/BrowserBase.h"

namespace exo {

class TFoSintesi : public RemedyTextSearch {
    Q_OBJECT
  public:
    explicit TFoSintesi(QWidget* parent = nullptr);
};

} // namespace exo
