#pragma once
// TFoSintom3: the plants of the classification and, for a plant, its signatures, its
// synthesis and every symptom reported for it with the authors, 26 a page on up to four
// pages. "Crea Elenchi" writes the plant list Piante.rnd and the plant lists of the seven
// planets and the twelve signs from OpzioneS\DataStf.rnd. Created at start and shown by the
// main window's "Mirelo-1" in expert mode.
#include "remedies/Classification.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace exo {

class TFoSintom3 : public QDialog {
    Q_OBJECT
  public:
    explicit TFoSintom3(QWidget* parent = nullptr);

    // State shown to tests.
    int page() const { return page_; }
    int pageCount() const { return pages_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void Button1Click();
    void ListBox1Click(QListWidgetItem* item);
    void SpinButton1DownClick();
    void SpinButton1UpClick();
    void fillPlants();
    void showPage();

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* LabEsito = nullptr;
    QLineEdit* EdPianta = nullptr;
    QLineEdit* EdSegPri = nullptr;
    QLineEdit* EdSegSec = nullptr;
    QLineEdit* EdSegZod = nullptr;
    QLineEdit* EdSintesi = nullptr;
    // Page by page: ListBoxSintomi and ListBoxAutori, then their Bis, Ter and Qua pages.
    std::array<QListWidget*, kPlantPages> symptomLists_{};
    std::array<QListWidget*, kPlantPages> authorLists_{};
    QWidget* SpinButton1 = nullptr;
    QToolButton* SpinButton1Up = nullptr;
    QToolButton* SpinButton1Down = nullptr;
    QLabel* LabPagine = nullptr;
    QLabel* LabAttenzione = nullptr; // the plant's serious hazard, "ATTENZIONE: …"
    QLabel* LabCampione = nullptr;   // the notice of the study sample
    QPushButton* BitBtnRitorna = nullptr;

    int page_ = 1;
    int pages_ = 1;
};

} // namespace exo
