#pragma once
// TFoMainArc, "BASE DE DATOS PRINCIPAL": the editor of the remedy database
// OpzioneH\DBmain.rnd, one record per remedy and indication. Created at start with the other
// long-lived windows and reset at every opening; its editing controls are hidden until the
// main window's access box switches on the administrator mode.
#include "remedies/windows/EditorBase.h"

class QPlainTextEdit;

namespace exo {

class TFoMainArc : public EditorBase {
    Q_OBJECT
  public:
    explicit TFoMainArc(QWidget* parent = nullptr);

  protected:
    void clearExtras() override;
    void beforeLoad() override;
    void afterLoad(const std::string& name) override;
    void rebuildIndexes() override;

  private:
    QPlainTextEdit* MemoPare = nullptr;
};

} // namespace exo
