#pragma once
// TFoTerapi, "Terapias": a pathology of the therapy repertory and every remedy listed for
// it with its dosage; the row buttons show the repertory notes of the pair, then the
// remedy's warnings. Created at start and shown by the main window.
#include "remedies/windows/BrowserBase.h"

namespace exo {

class TFoTerapi : public RemedyBrowser {
    Q_OBJECT
  public:
    explicit TFoTerapi(QWidget* parent = nullptr);

  protected:
    std::vector<std::string> ListEntries() override;
    std::vector<std::int64_t> FindHits(const std::string& entry) override;
    std::vector<std::vector<std::string>>
    RowTexts(const std::vector<std::int64_t>& records) override;
    BrowserNote NoteOf(std::int64_t record, int state) override;
    void hidePopups() override;
    std::optional<std::string> otherNameOf(const std::string& typed) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPlainTextEdit* MemoZoom = nullptr;
};

} // namespace exo
