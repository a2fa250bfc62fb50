#pragma once
// Controls placed at fixed positions and named as the windows name them, as every form of
// the program lays out its controls.
#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace exo {

// The window flags of every form: a dialog of fixed size with a title and a close button.
inline constexpr Qt::WindowFlags kFormWindowFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry);
QLineEdit* AddEdit(QWidget* parent, const QString& name, const QRect& geometry,
                   bool readOnly = false);
QPlainTextEdit* AddMemo(QWidget* parent, const QString& name, const QRect& geometry,
                        bool readOnly = false);
// Enter in an edit presses no button: the edits give Enter their own meaning.
QPushButton* AddButton(QWidget* parent, const QString& name, const QString& text,
                       const QRect& geometry);

// The same with the names the forms write as literals.
inline QLabel* AddLabel(QWidget* parent, const char* name, const QString& text,
                        const QRect& geometry) {
    return AddLabel(parent, QString::fromLatin1(name), text, geometry);
}
inline QLineEdit* AddEdit(QWidget* parent, const char* name, const QRect& geometry,
                          bool readOnly = false) {
    return AddEdit(parent, QString::fromLatin1(name), geometry, readOnly);
}
inline QPlainTextEdit* AddMemo(QWidget* parent, const char* name, const QRect& geometry,
                               bool readOnly = false) {
    return AddMemo(parent, QString::fromLatin1(name), geometry, readOnly);
}
inline QPushButton* AddButton(QWidget* parent, const char* name, const QString& text,
                              const QRect& geometry) {
    return AddButton(parent, QString::fromLatin1(name), text, geometry);
}

// The colours of the forms' controls.
inline const QColor kFormAqua(0x00, 0xFF, 0xFF);
inline const QColor kFormRed(0xFF, 0x00, 0x00);
inline const QColor kFormTeal(0x00, 0x80, 0x80);
inline const QColor kFormBlue(0x00, 0x00, 0xFF);
inline const QColor kFormWhite(0xFF, 0xFF, 0xFF);
inline const QColor kFormBlack(0x00, 0x00, 0x00);

// The colours the forms give their controls: one role of a widget's palette in every state,
// so that a disabled (locked) edit keeps its colours.
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
// An edit's background and text.
void SetEditColours(QLineEdit* edit, const QColor& base, const QColor& text);
// A label's text.
void SetTextColour(QWidget* label, const QColor& colour);

} // namespace exo
