#pragma once
// TFgrOrvex: the analysis window, the interactive teaching model of the current subject's
// chart. Full screen on black: the page on the left, drawn one at a time into the window's
// canvas (an image the size of the window, so a covered page shows again when uncovered),
// and the column of panels on the right: attribution texts, the listing, the plant panel,
// the subject, the information memo and the nine command buttons. What the panels show
// and the navigation live in AnalysisSession; this class places the controls and shows it.
#include "graphics/AnalysisSession.h"
#include "graphics/windows/FullScreenWindow.h"

#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QFrame;

namespace exo {

class TFgrOrvex : public FullScreenWindow {
    Q_OBJECT
  public:
    explicit TFgrOrvex(QWidget* parent = nullptr);

    // The main window's expert password: plants instead of remedies in the plant panel.
    void setExpertMode(bool expert) { session_.setExpertMode(expert); }

    // What the window shows now (for its tests and screenshots).
    const QImage& canvas() const { return canvas_; }
    AnalysisSession& session() { return session_; }

    // The command buttons 1 … 9 and the timer's tick (public for the tests).
    void PressCommandButton(int button);
    void Timer1Timer();
    // The panels as the session holds them.
    void ShowPanels();
    bool InfoEnlarged = false;
    bool ListingEnlarged = false;
    bool ButtonFontsLarge = false;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildPanels();
    void FormActivate();
    void PlaceControls();
    // Runs a step of the session on the canvas, reports a failure in the error box, and
    // shows what the panels hold afterwards.
    template <class Step> void RunOnCanvas(Step&& step);
    void ShowGlyph(const std::string& file);
    void ToggleInfoEnlarged();
    void ToggleListingEnlarged();
    void BBsuGiuClick();
    void BBFontClick();
    void BBFontMirelClick();
    void BBsizeFontClick();
    void PlaceMirelButtons();
    int px(long double units) const;
    int py(long double units) const;
    QRect Units(long double left, long double top, long double width, long double height) const;

    AnalysisSession session_;
    QImage canvas_;
    std::vector<std::string> shownNames_;
    std::string shownGlyph_;

  public:
    QFrame* PanelBase = nullptr;
    QLabel* LabSpecific = nullptr;
    QLabel* LabGeneral = nullptr;
    QPlainTextEdit* MemoL1 = nullptr;
    QPlainTextEdit* MemoL2 = nullptr;
    QLabel* Image2 = nullptr;
    QFrame* Panel3 = nullptr;
    QPlainTextEdit* MemoAspetti = nullptr;
    QPushButton* BBchiudiAsp = nullptr;
    QPushButton* BBFont = nullptr;
    QFrame* PanelMirel = nullptr;
    QLabel* LabPianta = nullptr;
    QComboBox* ComboBoxPiante = nullptr;
    QToolButton* SpinUp = nullptr;
    QToolButton* SpinDown = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* BBchiudiMirel = nullptr;
    QPushButton* BBFontMirel = nullptr;
    QPushButton* BBsuGiu = nullptr;
    QPushButton* BBextraOk = nullptr;
    QFrame* PanelSegnaPato = nullptr;
    QLabel* LabExtra1 = nullptr;
    QLabel* LabExtra2 = nullptr;
    QListWidget* ListExtra1 = nullptr;
    QListWidget* ListExtra2 = nullptr;
    QPlainTextEdit* MemoExtra = nullptr;
    QPushButton* BBchiudiExtra = nullptr;
    QFrame* PanelDati = nullptr;
    std::array<QLineEdit*, 7> SubjectEdits{};
    std::array<QLabel*, 7> SubjectLabels{};
    QFrame* PanelInfo = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFrame* PanelPulsanti = nullptr;
    std::array<QPushButton*, 10> CommandButtons{}; // [1 … 9]
    QPushButton* BBsizeFont = nullptr;
    QPushButton* BBprivato = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace exo
