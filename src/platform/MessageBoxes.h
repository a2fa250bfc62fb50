#pragma once
// The program's message dialogs: the system's texts with Spanish buttons. A message has one
// "OK" button; a question has "Sí" and "No", or "Sí", "No" and "Cancelar". The caption is the
// program's name unless one is given; errors and warnings show their icon.
#include <QString>

class QWidget;

namespace exo {

enum class MessageKind {
    Plain,       // no icon
    Information, // information icon
    Warning,     // warning icon, caption "Advertencia" where the form names it so
    Error,       // error icon
    Question,    // question icon
};

// Shows the message modally and returns when it is closed.
void ShowMessage(QWidget* parent, const QString& text, MessageKind kind = MessageKind::Plain,
                 const QString& caption = {});

// Asks the question modally; true when "Sí" was chosen. The caption is the program's name
// unless one is given.
bool AskQuestion(QWidget* parent, const QString& caption, const QString& text,
                 MessageKind kind = MessageKind::Question);

enum class YesNoCancel { Yes, No, Cancel };

// Asks the question modally with the buttons "Sí", "No" and "Cancelar" ("Sí" the default,
// Escape cancels).
YesNoCancel AskYesNoCancel(QWidget* parent, const QString& text);

} // namespace exo
