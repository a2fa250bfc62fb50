#pragma once
// TFoPrinci, "PRINCIPI CURATIVI": turns Principi.txt into Principi.sto and shows what it
// stored. Created at start; the main window's hidden "Principi" button shows it.
#include <QDialog>

class QPlainTextEdit;

namespace exo {

class TFoPrinci : public QDialog {
    Q_OBJECT
  public:
    explicit TFoPrinci(QWidget* parent = nullptr);

  private:
    void Button1Click();

    QPlainTextEdit* MemoPrinci = nullptr;
};

} // namespace exo
