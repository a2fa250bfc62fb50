#pragma once
// TFoAggRep, "REPERTORIO  DE LAS TERAPIAS": the editor of the therapy repertory
// OpzioneH\Repertorio.rnd, one record per pathology and remedy, with a side panel that shows
// what the remedy database holds about the therapy's remedy. Created at start with the other
// long-lived windows and reset at every opening; its editing controls are hidden until the
// main window's access box switches on the administrator mode.
#include "remedies/windows/EditorBase.h"

class QPlainTextEdit;
class QPushButton;

namespace exo {

class TFoAggRep : public EditorBase {
    Q_OBJECT
  public:
    explicit TFoAggRep(QWidget* parent = nullptr);

    // The remedy database record of the shown remedy (0: not found).
    std::int64_t remedyRecord() const { return remedy_.record; }

  protected:
    void clearExtras() override;
    void beforeLoad() override;
    void afterLoad(const std::string& name) override;
    void fieldKeyTyped(std::size_t field) override;
    void rebuildIndexes() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BBaltroClick();
    void BBsegnaClick();
    void BBsinteClick();
    void BBnoteClick();
    void BBCreaClick();
    void MemoPrimDblClick();
    void MemoNoteDblClick();
    // MemoPrim shows a text of the remedy database record.
    void showInformation(std::string (*text)(const RemedyTable&, std::int64_t));
    void showPrimary(const std::string& text);

    QPlainTextEdit* MemoPrim = nullptr;
    QPlainTextEdit* MemoNote = nullptr;
    QPushButton* BBaltro = nullptr;
    QPushButton* BBsegna = nullptr;
    QPushButton* BBsinte = nullptr;
    QPushButton* BBnote = nullptr;
    QPushButton* BBCrea = nullptr;
    RemedyInformation remedy_;
};

} // namespace exo
