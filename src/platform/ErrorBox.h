#pragma once
// The one boundary for errors in the windows: whatever escapes an event handler (a file or
// conversion error, a lack of memory, any other exception) is shown in the standard error box
// and the action stops there. The program goes on, and every text the user typed stays in its
// widget: nothing here touches a window.
#include "platform/Errors.h"

#include <QApplication>
#include <QString>

#include <functional>

namespace exo {

// The text of the standard error box for an error, in the program's language.
QString StandardErrorText(const std::exception& error);

// The text for the exception being handled, inside a catch block: the error's own text for
// a file or conversion error, a Spanish sentence saying what happened for any other.
QString CurrentErrorText() noexcept;

// Shows the standard error box (a modal critical message with an OK button).
void ShowStandardError(const QString& text);

// Where the error box goes: window tests set a presenter that records the text instead of
// opening a modal box; an empty presenter restores the box.
void SetErrorPresenter(std::function<void(const QString&)> presenter);

// Runs one action of a window's handler; any failure shows the standard error box and stops
// the action there. Returns whether the action ran to its end.
template <class Action> bool RunChecked(Action&& action);

class ExoApplication : public QApplication {
  public:
    ExoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

template <class Action> bool RunChecked(Action&& action) {
    try {
        action();
        return true;
    } catch (...) {
        ShowStandardError(CurrentErrorText());
    }
    return false;
}

} // namespace exo
