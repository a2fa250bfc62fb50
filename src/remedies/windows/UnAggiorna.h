#pragma once
// TFoAggiorna, "ACTUALIZACIONES DE SITUACIÓN": the date of the installed knowledge base, the
// update disks found on the mounted volumes (up to three, each dated in aqua when it is at
// least as new as the installation and in red when it is older), a help text, and the
// install of the chosen one with its progress; the edition it replaces can be put back. An
// install or undo that is made but fails in a step after its exchange ends as done, with the
// warning of what the next start removes.
// Created at start and shown by the main window, which tells it where to look for volumes.
#include "remedies/KnowledgeUpdate.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace exo {

class TFoAggiorna : public QDialog {
    Q_OBJECT
  public:
    explicit TFoAggiorna(QWidget* parent = nullptr);

    static constexpr int kClientWidth = 560;
    static constexpr int kClientHeight = 420;
    static constexpr int kRows = 3;

    // The root folders of the mounted volumes, in the order they are looked at; tests and
    // the screenshots give their own.
    using VolumeLister = std::function<std::vector<std::string>()>;
    void setVolumeLister(VolumeLister lister) { lister_ = std::move(lister); }

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void FormActivate();
    void BBokClick(int row);
    void BBannullaClick();
    // The installed edition's date, the rows' colours against it and the undo button.
    void showInstalledEdition();

    QLineEdit* EdUltAgg = nullptr;
    std::array<QLineEdit*, kRows> EdDisp{};
    std::array<QLineEdit*, kRows> EdNuoAgg{};
    std::array<QPushButton*, kRows> BBok{};
    QProgressBar* PBcopia = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BBannulla = nullptr;
    QPushButton* BitBtnRitorna = nullptr;

    VolumeLister lister_;
    std::vector<UpdateSource> sources_;
    QString programFolder_;
};

} // namespace exo
