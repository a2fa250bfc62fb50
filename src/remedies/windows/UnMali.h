#pragma once
// TFoMali, "DEBILITAMIENTO ASTROLÓGICO / PATOLOGÍAS": from a weakened planet and sign, the
// pathologies that the repertory treats with remedies of the corresponding signature (the
// sign searched is the opposite of the weakened one), then the remedies of a chosen
// pathology, those with the signature marked ">>> … <<<". Created at start and shown by the
// main window; the remedy database and the repertory stay open while it is shown.
#include "remedies/windows/BrowserBase.h"

namespace exo {

class TFoMali : public QDialog {
    Q_OBJECT
  public:
    explicit TFoMali(QWidget* parent = nullptr);

    // The keys of the last radio click, as the searches use them.
    const SignatureKeys& keys() const { return keys_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void FormActivate();
    void RBsolClick();
    void BBRicercaClick();
    void ListBox2Click(QListWidgetItem* item);
    void openTables();

    SignatureChoice choice_;
    QLineEdit* EdPianeta = nullptr;
    QLineEdit* EdSegno = nullptr;
    QLineEdit* EdTot = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    SignatureKeys keys_;
    RemedyTable remedies_;
    RepertoryTable therapies_;
    bool open_ = false;
};

} // namespace exo
