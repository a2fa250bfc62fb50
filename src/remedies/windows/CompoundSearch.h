#pragma once
// The window both compound searches are made of: fifteen criteria boxes filled from the
// candidate list, a search box with "Trova", the ranking ("Avvia Ricerca") and the detail
// of a clicked remedy, which colours the boxes it answers. What is counted and shown comes
// from remedies/CompoundSearch.h; a window gives its kind, captions and instructions.
#include "remedies/BrowserRules.h"
#include "remedies/CompoundSearch.h"
#include "remedies/windows/BrowserBase.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace exo {

class CompoundSearchWindow : public QDialog {
    Q_OBJECT
  public:
    // State shown to tests.
    const std::string& searchText() const { return searchText_; }
    std::size_t findPosition() const { return findPosition_; }

  protected:
    // What one compound window differs in.
    struct Design {
        QString objectName;
        QString title;
        CompoundKind kind;
        TypedCase typed; // how a key typed into EdCerca joins the search text
        QString instructions;
    };
    CompoundSearchWindow(QWidget* parent, const Design& design);

    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void ListBox1Click(QListWidgetItem* item);
    void Ed01Change();
    void BB01Click(std::size_t box);
    void BBricercaClick();
    void ListBox3Click(QListWidgetItem* item);
    void BBpuliTuttoClick();
    void BBpuliMemoClick();
    void EdCercaKey(const QString& key);
    void EdCercaBackspace();
    void EdCercaClick();
    void BBTrovaClick();

    CriteriaBoxes boxTexts() const;
    void resetBoxColours();
    void seek();
    void addDetail(const std::vector<std::string>& lines);

    const Design design_;
    std::array<QLineEdit*, kCriteriaBoxes> boxes_{};
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    SearchBox* EdCerca = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BBricerca = nullptr;

    std::vector<std::string> criteria_; // the entries of ListBox1
    std::array<bool, kCriteriaBoxes> filled_{};
    std::string searchText_;
    std::size_t findPosition_ = 0;
};

} // namespace exo
