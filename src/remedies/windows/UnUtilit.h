#pragma once
// TFoUtilit, "Utility Ricerca": steps through the remedy database or the therapy repertory to
// each record whose chosen field holds a phrase, shows the field split where the phrase
// begins (Memo1 before it, Memo2 from it on), and writes an edited field back into its
// record. Created at start and shown by the main window in administrator mode. The search
// and the save are UtilitySearch's; the window shows what it finds.
//
// An edit not saved yet is never dropped unasked: "Continua", another field or archive and
// "Volver" (Escape, the close button) ask "¿Guardar los cambios hecho?" first, as the editors'
// leave decision rules. A save refused because another process changed the record keeps the
// edit and offers to load the record again; a character that Windows-1252 cannot hold is
// marked and never saved.
#include "remedies/UtilitySearch.h"

#include <QDialog>

#include <utility>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace exo {

class TFoUtilit : public QDialog {
    Q_OBJECT
  public:
    explicit TFoUtilit(QWidget* parent = nullptr);

    // The state between presses, shown to tests.
    const UtilitySearch& search() const { return search_; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape and the title bar's close button leave as "Volver" does.
    void reject() override;

  private:
    void FormActivate();
    void ArchiveClick(UtilityArchive archive);
    void FieldClick(const UtilityField& field);
    void EditCercaChange();
    void MemoChange();
    void BBcercaClick();
    void BBsalvaClick() { saveEdit(); }
    void BitBtnRitornaClick();

    // Whether the memos hold an edit of the record shown that is not saved yet.
    bool editPending() const;
    // Before the record shown goes: an edit pending is asked about. "Sí" saves it, "No" drops
    // it, "Cancelar" stays; true when the window may go on.
    bool settleEdit();
    // Writes the edit; false when nothing was written (a failure, a refusal, no record shown).
    bool saveEdit();
    // The record shown found again after a refused save, or said to be gone.
    void reload();
    // Another field chosen: no search, nothing shown.
    void chooseField(const UtilityField& field);
    // The buttons back on the field still chosen, after a change of field was cancelled.
    void showChosenField();

    // The chosen archive's panel shown, the other hidden.
    void showPanel(UtilityArchive archive);
    // The field of the checked button of an archive's panel.
    const UtilityField& checkedField(UtilityArchive archive) const;
    // No search, position 0, nothing shown and nothing to save.
    void resetShown();
    void showStep(const UtilitySearch::Step& step);
    void showMatch(const UtilityMatch& match);
    // What Memo1 and Memo2 hold together, as the record stores it.
    std::string editedText() const;

    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QGroupBox* PanelPrima = nullptr;
    QGroupBox* PanelTerap = nullptr;
    std::vector<std::pair<QRadioButton*, const UtilityField*>> fieldButtons_;
    QLineEdit* EditCerca = nullptr;
    QPushButton* BBcerca = nullptr;
    QLineEdit* EdRime = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BBsalva = nullptr;

    UtilitySearch search_;
    // Set when the user goes into a memo: only then does a change of its text count as an
    // edit to save (the window's own texts do not).
    bool editMark_ = false;
};

} // namespace exo
