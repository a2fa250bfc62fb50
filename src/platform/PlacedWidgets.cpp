#include "platform/PlacedWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace exo {

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* AddEdit(QWidget* parent, const QString& name, const QRect& geometry, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    edit->setReadOnly(readOnly);
    return edit;
}

QPlainTextEdit* AddMemo(QWidget* parent, const QString& name, const QRect& geometry,
                        bool readOnly) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setGeometry(geometry);
    memo->setReadOnly(readOnly);
    return memo;
}

QPushButton* AddButton(QWidget* parent, const QString& name, const QString& text,
                       const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Enter in an edit presses no button: the edits give Enter their own meaning.
    button->setAutoDefault(false);
    return button;
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour); // every colour group
    widget->setPalette(palette);
}

void SetEditColours(QLineEdit* edit, const QColor& base, const QColor& text) {
    SetColour(edit, QPalette::Base, base);
    SetColour(edit, QPalette::Text, text);
}

void SetTextColour(QWidget* label, const QColor& colour) {
    SetColour(label, QPalette::WindowText, colour);
}

} // namespace exo
