#include "platform/MessageBoxes.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace exo {

namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Question:
        return QMessageBox::Question;
    case MessageKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void ShowMessage(QWidget* parent, const QString& text, MessageKind kind, const QString& caption) {
    QMessageBox box(IconOf(kind),
                    caption.isNull() ? QGuiApplication::applicationDisplayName() : caption, text,
                    QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool AskQuestion(QWidget* parent, const QString& caption, const QString& text, MessageKind kind) {
    QMessageBox box(IconOf(kind),
                    caption.isNull() ? QGuiApplication::applicationDisplayName() : caption, text,
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace exo
