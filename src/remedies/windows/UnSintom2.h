#pragma once
// TFoSintom2: the symptoms of the plant classification and the plants reported for each.
// "Crea Database" imports OpzioneS\DataStf.rnd and the symptom list Sintomi.rnd from
// OpzioneS\DbTesto.Txt; a click on a symptom lists its plants with their synthesis and
// record number, or the authors when none of its records names a plant. Created at start and
// shown by the main window's "Mirelo-2" in expert mode.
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

class SearchBox;

class TFoSintom2 : public QDialog {
    Q_OBJECT
  public:
    explicit TFoSintom2(QWidget* parent = nullptr);

    // State shown to tests.
    const std::string& searchText() const { return searchText_; }
    // The records listed for the chosen symptom, line for line.
    const std::vector<std::size_t>& listedRecords() const { return records_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void Button1Click();
    void ListBox1Click(QListWidgetItem* item);
    void ListBoxPianteClick(QListWidgetItem* item);
    void EditCercaKey(const QString& key);
    void EditCercaBackspace();
    void EditCercaClick();
    void fillSymptoms();
    void clearLookup();
    void showRecord(const PlantTable& records, std::size_t n);
    void seek();

    SearchBox* EditCerca = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* LabEsito = nullptr;
    QLineEdit* EdSintomo = nullptr;
    QLineEdit* EdAlternativa = nullptr;
    QListWidget* ListBoxPiante = nullptr;
    QListWidget* ListBoxNum = nullptr;
    QListWidget* ListBoxSintesi = nullptr;
    QLineEdit* EdPianta = nullptr;
    QLineEdit* EdSegPri = nullptr;
    QLineEdit* EdSegSec = nullptr;
    QLineEdit* EdSegZod = nullptr;
    QLineEdit* EdAutori = nullptr;
    QPushButton* BitBtnRitorna = nullptr;

    std::vector<std::string> entries_;
    std::vector<std::size_t> records_;
    std::string searchText_;
};

} // namespace exo
