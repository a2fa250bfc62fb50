#pragma once
// TFoSegnat, "SIGNATURAS ASTROLÓGICAS ": the signatures of chosen remedies, or every remedy
// whose signature holds a chosen planet and sign, page by page from FileDum\Segnat.dum.
// Created at start and shown by the main window.
#include "remedies/windows/BrowserBase.h"

namespace exo {

class TFoSegnat : public QDialog {
    Q_OBJECT
  public:
    explicit TFoSegnat(QWidget* parent = nullptr);

    // State shown to tests.
    int page() const { return page_; }
    int pageCount() const { return pages_; }
    SignatureKeys keys() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void RBsolClick();
    void ListBox2Click(QListWidgetItem* item);
    void BBRicercaClick();
    void BBseguitoClick();
    void BBAnticipoClick();
    void BBpulisciClick();
    void EditCercaKey(const QString& key);
    void EditCercaBackspace();
    void seek();
    void clearGrid();
    void showHitPage();

    SignatureChoice choice_;
    QLineEdit* EdPianeta = nullptr;
    QLineEdit* EdSegno = nullptr;
    QLineEdit* EdTot = nullptr;
    QLineEdit* EdPage = nullptr;
    QListWidget* ListBox2 = nullptr;
    SearchBox* EditCerca = nullptr;
    ResultGrid* grid_ = nullptr;

    RemedyNameList remedies_;
    std::array<bool, kResultRows> marks_{};
    bool searchShown_ = false;
    int page_ = 0;
    int pages_ = 0;
    std::string searchText_;
};

} // namespace exo
