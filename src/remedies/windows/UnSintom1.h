#pragma once
// TFoSintom1, "Síntomas y Remedios Relacionados": a symptom of Sintomi.txt and every remedy
// indicated for it, with signatures and the whole posology. Made for each use by the main
// window and gone when it closes.
#include "remedies/windows/BrowserBase.h"

namespace exo {

class TFoSintom1 : public RemedyBrowser {
    Q_OBJECT
  public:
    explicit TFoSintom1(QWidget* parent = nullptr);

  protected:
    std::vector<std::string> ListEntries() override;
    std::vector<std::int64_t> FindHits(const std::string& entry) override;
    std::vector<std::vector<std::string>>
    RowTexts(const std::vector<std::int64_t>& records) override;
    BrowserNote NoteOf(std::int64_t record, int state) override;
};

} // namespace exo
