#pragma once
// What the browsers and search windows of the knowledge base share: the search box in which
// the first letters of an entry are typed, the result grid of 14 rows, the paging browser
// that the remedy, symptom and therapy browsers are made of, and the text search that the
// plant and synthesis windows are made of. The files are read and searched by the
// computations (remedies/); these classes show what they find.
#include "remedies/BrowserRules.h"
#include "remedies/ListHelpers.h"
#include "remedies/RemedyIndex.h"
#include "remedies/RemedySearches.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace exo {

// The hourglass while a search or a file read runs.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// EdCerca / EditCerca: every key goes to the window, which keeps the search text itself.
class SearchBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit SearchBox(QWidget* parent);

  signals:
    void keyTyped(const QString& key);
    void backspaceTyped();
    void enterTyped();
    void downTyped();
    void clicked();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// One column of a result grid: the boxes are named prefix + row number ("EdP1").
struct GridColumn {
    const char* prefix;
    QString caption;
    int width;
};

// The 14 rows of read-only boxes under their column captions, with a numbered button
// ("1°" …, named "SB1" …) in front of each row when asked for.
class ResultGrid {
  public:
    ResultGrid(QWidget* parent, int x, int y, const std::vector<GridColumn>& columns,
               bool rowButtons);
    static constexpr int kRowHeight = 24;

    QLineEdit* box(const char* prefix, int row) const;
    QPushButton* rowButton(int row) const { return buttons_.at(static_cast<std::size_t>(row)); }
    void clear();
    // Fills a row (0 … 13) with Windows-1252 texts, one per column.
    void fill(int row, const std::vector<std::string>& texts);
    bool filled(int row) const { return filled_.at(static_cast<std::size_t>(row)); }
    // The row a box belongs to, or −1.
    int rowOf(const QObject* box) const;
    bool inColumn(const QObject* box, const char* prefix) const;
    int bottom() const { return bottom_; }

  private:
    std::vector<GridColumn> columns_;
    std::vector<std::vector<QLineEdit*>> boxes_; // per column, per row
    std::vector<QPushButton*> buttons_;
    std::array<bool, kResultRows> filled_{};
    int bottom_ = 0;
};

// A read-only memo of instructions on the help colour, holding the text.
QPlainTextEdit* AddHelpMemo(QWidget* parent, const char* name, const QRect& geometry,
                            const QString& text);
// A list of single rows, named and placed.
QListWidget* AddList(QWidget* parent, const QString& name, const QRect& geometry);
// A Windows-1252 text in a one-line box, shown from its beginning.
void ShowFieldText(QLineEdit* box, std::string_view text);
// Fills a list with Windows-1252 entries.
void FillList(QListWidget* list, const std::vector<std::string>& entries);
// A list entry's Windows-1252 text.
std::string EntryText(const QListWidgetItem* item);
// A memo's text as typed, in Windows-1252 with its line breaks as the records keep them (CR
// LF). The raw text keeps non-breaking spaces, which the plain text would turn into blanks.
std::string MemoText(const QPlainTextEdit* memo);
// An edit's background colour.
void SetBoxColour(QLineEdit* box, PageBoxColour colour);
// Lists whose rows belong together, line for line: they scroll together, and a row chosen
// in one is chosen in the others.
void LinkListRows(const std::vector<QListWidget*>& lists);

// The remedy, symptom and therapy browsers: a searchable list on the right, a header box
// with the chosen entry, the result grid with paging and row buttons that cycle a note,
// and a help memo. A window gives its own files and texts through the hooks.
class RemedyBrowser : public QDialog {
    Q_OBJECT
  public:
    // State shown to tests.
    const std::vector<std::int64_t>& hits() const { return hits_; }
    int page() const { return page_; }
    int pageCount() const { return PageCount(hits_.size()); }
    int rowState(int row) const { return rowStates_.at(static_cast<std::size_t>(row)); }
    const std::string& searchText() const { return searchText_; }
    // Runs the selection of an entry, as a click on it does.
    void selectEntry(const std::string& entry);

  protected:
    struct Layout {
        QString objectName;
        QString title;
        const char* searchBoxName;
        const char* headerBoxName;
        QString headerCaption;
        int headerWidth;
        std::vector<GridColumn> columns;
        SeekVariant seek;
        TypedCase typed;
        bool sortedList;
        bool clearsSearchOnActivate;
        int noteStates;
        QString help;
    };
    RemedyBrowser(QWidget* parent, const Layout& layout);

    // The entries of the list, from its file; raises InOutError.
    virtual std::vector<std::string> ListEntries() = 0;
    // The hits of an entry, records in file order; shows the window's extras.
    virtual std::vector<std::int64_t> FindHits(const std::string& entry) = 0;
    // The texts of the grid rows of these records, one text per column.
    virtual std::vector<std::vector<std::string>>
    RowTexts(const std::vector<std::int64_t>& records) = 0;
    // The note of a record in a state of the row button's cycle.
    virtual BrowserNote NoteOf(std::int64_t record, int state) = 0;
    // What "Limpiar" clears besides the shared controls.
    virtual void clearExtras() {}
    // Hides the window's own pop-ups.
    virtual void hidePopups() {}
    // The entry another name of which begins with the typed text, for a list whose entries
    // have other names; nothing by default.
    virtual std::optional<std::string> otherNameOf(const std::string& /*typed*/) {
        return std::nullopt;
    }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void setHeader(const std::string& text);
    void showNote(const std::string& text);
    // The word list of a planet or sign box, at the box's place.
    void showWordList(QLineEdit* box, bool planets);

    const Layout layout_;
    QListWidget* ListBox1 = nullptr;
    SearchBox* searchBox_ = nullptr;
    QLineEdit* headerBox_ = nullptr;
    ResultGrid* grid_ = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* LabNote = nullptr;
    QPlainTextEdit* MemoNote = nullptr;
    QPlainTextEdit* MemoInfo = nullptr;
    QListWidget* list = nullptr;
    int headerBottom_ = 0;

  private:
    void FormActivate();
    void SearchKey(const QString& key);
    void SearchBackspace();
    void SearchClick();
    void ChooseCurrentEntry();
    void showPage();
    void RowButtonClick(int row);
    void BBAnticipoClick();
    void BBseguitoClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void seek();

    std::vector<std::string> entries_;
    std::vector<std::int64_t> hits_;
    int page_ = 1;
    std::array<int, kResultRows> rowStates_{};
    std::string searchText_;
};

// The plant and synthesis windows: the remedy list, a search text, the remedies whose text
// holds it, and the text of a chosen remedy with the searched term in capitals.
class RemedyTextSearch : public QDialog {
    Q_OBJECT
  public:
    std::string searchedText() const { return searched_; }

  protected:
    struct Texts {
        QString objectName;
        QString title;
        RemedyText which;
        QString defaultLabel;
        QString listedLabel; // before the name of a remedy chosen in the remedy list
        QString foundLabel;  // before the name of a remedy chosen among the found ones
        QString noResult;
        bool shortTextMessage; // a text under 5 characters shows the unconfirmed-synthesis note
        QString help;
    };
    RemedyTextSearch(QWidget* parent, const Texts& texts);

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void FormActivate();
    void ListBox2Click(QListWidgetItem* item);
    void BBcercaClick();
    void ListBox3Click(QListWidgetItem* item);
    bool tableReady();
    std::int64_t firstRecordOf(const std::string& name) const;

    const Texts texts_;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QLineEdit* EditCerca = nullptr;
    QLabel* LabelMemo = nullptr;
    QPlainTextEdit* MemoNote = nullptr;
    RemedyTable table_;
    bool tableOpen_ = false;
    RemedyNameList remedies_;
    std::string searched_;
};

// The planet and sign choices of the signature and weakness windows: ten planet buttons
// and thirteen sign buttons, "Cualquier" checked in each group.
struct SignatureChoice {
    std::vector<QRadioButton*> planets; // RBsol … RBnos, RBNoPia
    std::vector<QRadioButton*> signs;   // RBari … RBpes, RBNoSeg
    // The keys of the checked buttons: the planet key, and the sign of the button (1 … 12)
    // or 0 for "Cualquier".
    std::string planetKey() const;
    int sign() const;
};
// Builds the two groups at (x, y); sign captions from `signCaption` (1 … 12).
SignatureChoice AddSignatureChoice(QWidget* parent, int x, int y,
                                   const std::function<QString(int)>& signCaption);

} // namespace exo
