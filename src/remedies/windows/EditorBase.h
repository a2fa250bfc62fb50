#pragma once
// What the two editors of the knowledge base share: the remedy database editor (TFoMainArc)
// and the repertory editor (TFoAggRep) are one window with a few differences. The fields of
// the record with their length warning, the sorted list of entries with its search box and
// its two orders, loading a record from the list, save / save as new / delete / clear,
// "trova", the list-edit mode that rearranges the records ("Modifica Elenco"), the index
// rebuild ("Ricostruisci File") and the panel that asks what to do with changes on leaving.
// The rules and the file operations are in remedies/EditorRules.h; these classes show them.
//
// Every write is one safe write: when it fails the error box names the file and the
// platform's reason, the file is as before and the typed texts stay in the window. Writes
// leave the browsers' indexes behind, so leaving after a write offers the rebuild.
//
// A save or a delete writes the record by its number, and checks first that the record still
// holds the pair loaded (EditorRules.h). When another process changed the file meanwhile the
// write is refused: the window says so, keeps every typed text and offers to load the record
// again by its pair. A text with a character that Windows-1252 cannot hold is never saved:
// the field turns red with the character selected, and the message names both.
#include "platform/ErrorBox.h"
#include "remedies/EditorRules.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace exo {

class SearchBox;

// ---- What the editors and the utility search share ----------------------------------------

// Checks a field's text (a QLineEdit or a QPlainTextEdit) before it is saved. A character
// that Windows-1252 cannot hold is selected, the field turns red and a message names the
// field (`caption`) and the character; false then, and nothing may be written.
bool CheckSavableText(QWidget* field, const QString& caption);
// The field back to its own colours, once changed.
void UnmarkField(QWidget* field);

// A write by record number, run as RunChecked runs an action. A refusal because the record
// changed under the edit is not shown in the error box but given back, for the window to
// offer the reload.
struct EditWrite {
    bool done = false;
    QString changed; // the refusal's text; empty when the record held what was loaded
};
template <class Write> EditWrite RunEditWrite(Write&& write) {
    EditWrite result;
    result.done = RunChecked([&] {
        try {
            write();
        } catch (const RecordChangedError& error) {
            result.changed = QString::fromUtf8(error.what());
        }
    });
    result.done = result.done && result.changed.isEmpty();
    return result;
}
// Shows the refusal and asks whether to load the record again; true for "Sí".
bool AskReload(QWidget* parent, const QString& refusal);

class EditorBase : public QDialog {
    Q_OBJECT
  public:
    // Whether the word typed in the main window's access box is the administrator word; only
    // then does leaving offer to save the changes. The main window sets it before each opening.
    void setAdministrator(bool administrator) { administrator_ = administrator; }

    // What each editor gives: a field's control and its label (an empty label text: none).
    struct FieldPlace {
        QRect box;
        QString label;
    };
    struct Layout {
        EditorKind kind;
        QString objectName;
        QString title;
        const char* searchBoxName;       // EdCerca / EditCerca
        const char* indicationOrderName; // RBindi / RBpato
        QString deleteCaption;
        QString productChangeText;    // LabProd
        QString indicationChangeText; // LabIndi
        ListOrder openingOrder;
        std::vector<FieldPlace> fields; // one per field of EditorFields(kind)
        QRect recordNumberBox;          // EdNumRec
    };

    // State shown to tests.
    std::int64_t currentRecord() const { return current_; }
    bool listEditMode() const { return listEdit_; }
    bool descriptionsChanged() const { return descriptionsChanged_; }
    // A write happened since the last rebuild of the indexes.
    bool indexesStale() const { return indexesStale_; }
    // Beeps of the length warning.
    int beeps() const { return beeps_; }
    const std::vector<std::string>& entries() const { return entries_; }

  protected:
    EditorBase(QWidget* parent, const Layout& layout);

    // What each editor adds to clearing the form, to loading a record (before the fields are
    // filled, and once the loaded remedy's name is known), to a key typed into a field, and
    // its rebuild.
    virtual void clearExtras() {}
    virtual void beforeLoad() {}
    virtual void afterLoad(const std::string& name) { (void)name; }
    virtual void fieldKeyTyped(std::size_t field) { (void)field; }
    virtual void rebuildIndexes() = 0;

    void showEvent(QShowEvent* event) override;
    // Escape and the title bar's close button leave as the back button does.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A field's text as the record keeps it (memo line breaks as CR LF), and back.
    std::string fieldText(std::size_t field) const;
    void setFieldText(std::size_t field, const std::string& text);
    QWidget* fieldControl(std::size_t field) const { return fields_.at(field); }
    // EdLimite at the top of a field, with a beep; or hidden.
    void warnLength(int top);
    void hideLengthWarning();
    void markDescriptionsChanged() { descriptionsChanged_ = true; }
    // Checks the order button and refills the list in that order.
    void showOrder(ListOrder order);
    void fillList();
    void clearForm();
    // Runs the rebuild with the hourglass; false when it failed (the error box said why).
    bool runRebuild();
    bool inListEditMode() const { return listEdit_; }
    // A write that the browsers' indexes do not know yet.
    void markWritten() { indexesStale_ = true; }

    const Layout layout_;
    const EditorKind kind_;
    std::vector<QWidget*> fields_;
    QLineEdit* EdLimite = nullptr;
    QListWidget* ListBox1 = nullptr;
    SearchBox* searchBox_ = nullptr;
    QRadioButton* RBprod = nullptr;
    QRadioButton* orderByIndication_ = nullptr; // RBindi / RBpato
    QLineEdit* EdNumRec = nullptr;
    QPlainTextEdit* MemoInfo = nullptr;
    QPlainTextEdit* MemoIstruz = nullptr;
    QPushButton* BBinfo = nullptr;
    QFrame* PanelSalva = nullptr;
    QLabel* LabProd = nullptr;
    QLabel* LabIndi = nullptr;
    QLabel* LabDesc = nullptr;
    QPushButton* BBsalva1 = nullptr;
    QPushButton* BBnuovo1 = nullptr;
    QPushButton* BBelimina1 = nullptr;
    QPushButton* BBignora1 = nullptr;
    QLineEdit* EdTrova = nullptr;
    QPushButton* BBtrova = nullptr;
    QPushButton* BBmodifEle = nullptr;
    QPushButton* BBannulla = nullptr;
    QPushButton* BBRico = nullptr;
    QPushButton* BBelimina = nullptr;
    QPushButton* BBsalva = nullptr;
    QPushButton* BBnuovo = nullptr;
    QPushButton* BBpulisci = nullptr;
    QPushButton* BitBtnRitorna = nullptr;

  private:
    void FormActivate();
    void ListBox1Click(QListWidgetItem* item);
    void ListBox1DblClick(QListWidgetItem* item);
    void SearchKey(const QString& key);
    void SearchBackspace();
    void SearchClick();
    void fieldKeyPress(std::size_t field, const QKeyEvent* event);
    void fieldChanged(std::size_t field);
    void BBsalvaClick() { save(); }
    void BBnuovoClick() { saveAsNew(); }
    void BBeliminaClick() { deleteCurrent(); }
    void BBinfoClick();
    void BBRicoClick();
    void BBmodifEleClick();
    void BBannullaClick() { leaveListEdit(); }
    void BBtrovaClick();
    void EdTrovaClick();
    void BitBtnRitornaClick();
    void BBsalva1Click();
    void BBnuovo1Click();
    void BBelimina1Click();
    void BBignora1Click();

    FieldTexts fieldTexts() const;
    EntryPair shownPair() const;
    // Every field can be saved as it stands (CheckSavableText).
    bool fieldsSavable();
    // Fills the fields with a record found by its pair (none: only the name), as a click on
    // its entry loads it.
    void showLoaded(LoadedRecord record, const std::string& name);
    // A write refused because its record changed: the reload offered, and done on "Sí".
    void offerReload(const QString& refusal);
    // The record loaded, found again by its pair wherever it stands now.
    void reload();
    // The record loaded is no longer in the file: said; the typed texts stay.
    void recordGone();
    bool save();
    bool saveAsNew();
    bool deleteCurrent();
    // The texts just written are the record as loaded.
    void wrote(const FieldTexts& texts);
    void enterListEdit();
    void leaveListEdit();
    // Refills the list and selects the entry of the record just written.
    void showWritten(const FieldTexts& texts);
    void selectEntry(const EntryPair& pair);
    void seekSearchText();
    void checkSearchLength();
    void showRecordNumber(std::int64_t n, std::int64_t count);
    void showTotal(std::int64_t count);
    void closeEditor();

    bool administrator_ = false;
    bool indexesStale_ = false;
    int beeps_ = 0;
    bool filling_ = false; // the window itself sets the fields: no change marks
    std::vector<std::string> entries_;
    ListOrder order_ = ListOrder::ByName;
    bool listEdit_ = false;
    std::optional<std::size_t> picked_;
    FindPosition find_;
    std::string searchText_;
    std::int64_t current_ = 0;
    // The pair record current_ holds, which a save or a delete checks before it writes.
    EntryPair identity_;
    // The name and indication as loaded or last typed into a save, for the leave decision.
    EntryPair loaded_;
    bool descriptionsChanged_ = false;
    bool recordLoaded_ = false;
};

} // namespace exo
