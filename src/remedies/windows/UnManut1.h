#pragma once
// TFoManut1, "AGGIORNAMENTI / MODIFICHE DATABASE": the records of OpzioneS\DataStf.rnd, one
// list entry each (plant, then symptom), in file order or sorted; a click shows every field
// of the record. Created at start and shown by the main window in expert mode.
#include "remedies/Classification.h"

#include <QDialog>

#include <cstddef>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace exo {

class TFoManut1 : public QDialog {
    Q_OBJECT
  public:
    explicit TFoManut1(QWidget* parent = nullptr);

    // State shown to tests.
    bool sortedOrder() const { return sorted_; }
    // The record the boxes show, or 0 before any.
    std::size_t shownRecord() const { return shown_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void BitBtn1Click();
    void ListBox1Click(QListWidgetItem* item);
    void fillList();

    QLabel* LabTitolo = nullptr;
    QLabel* LabOrdine = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* EdSintomo = nullptr;
    QLineEdit* EdPianta = nullptr;
    QLineEdit* EdSigla = nullptr;
    QLineEdit* EdSintesi = nullptr;
    QLineEdit* EdSegPri = nullptr;
    QLineEdit* EdSegSec = nullptr;
    QLineEdit* EdSegZod = nullptr;
    QLineEdit* EdAutori = nullptr;
    QLineEdit* EdNote = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtnRitorna = nullptr;

    bool sorted_ = false;
    MaintenanceList list_;
    std::size_t shown_ = 0;
};

} // namespace exo
