#pragma once
// TFoRimed, "Remedios y síntomas relacionados": a remedy of ProdotB.txt (or one of its alias
// lines) and every record of it, one per indication, with its signatures, warnings and
// texts. Made for each use by the main window and gone when it closes.
#include "remedies/windows/BrowserBase.h"

namespace exo {

class TFoRimed : public RemedyBrowser {
    Q_OBJECT
  public:
    explicit TFoRimed(QWidget* parent = nullptr);

  protected:
    std::vector<std::string> ListEntries() override;
    std::vector<std::int64_t> FindHits(const std::string& entry) override;
    std::vector<std::vector<std::string>>
    RowTexts(const std::vector<std::int64_t>& records) override;
    BrowserNote NoteOf(std::int64_t record, int state) override;
    void clearExtras() override;
    void hidePopups() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* EdAvve = nullptr;
    QLabel* LabSpeci = nullptr;
    QPlainTextEdit* MemoPare = nullptr;
    QPlainTextEdit* MemoAvveLarge = nullptr;
};

} // namespace exo
