#pragma once
// TFoRiforma: the reform option (line 4 of FileSet\MMVarLas.stt), which decides whether a
// birth's calendar follows each country's adoption of the Gregorian calendar or 15 October
// 1582 everywhere. Created for each use.
#include <QDialog>

class QRadioButton;

namespace exo {

class TFoRiforma : public QDialog {
    Q_OBJECT
  public:
    explicit TFoRiforma(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void BitBtnOkClick();

    QRadioButton* RB1; // each country's adoption date
    QRadioButton* RB2; // 15 October 1582 everywhere
    bool shownFrom1582_ = false;
};

} // namespace exo
