#pragma once
// What the knowledge-base window tests do to their windows: open one, read a box, press a
// button, and click a list entry by its row or its text, as the user would.
#include "TestFolder.h"
#include "WindowTestHelpers.h"
#include "platform/ErrorBox.h"
#include "platform/SafeFiles.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace exo::test {

// The start of each test: a new scratch program folder, and the texts the error box would
// show collected in `errors` instead.
inline void StartInScratchFolder(std::unique_ptr<ScratchFolder>& folder, QStringList& errors) {
    folder = std::make_unique<ScratchFolder>();
    errors.clear();
    SetErrorPresenter([&errors](const QString& text) { errors << text; });
}

// The end of each test: no write armed to fail, the error box back, the folder removed.
inline void EndInScratchFolder(std::unique_ptr<ScratchFolder>& folder) {
    fault_seam::Reset();
    SetErrorPresenter({});
    folder.reset();
}

template <typename Window> std::unique_ptr<Window> Opened() {
    auto window = std::make_unique<Window>();
    window->show();
    return window;
}

inline QString BoxText(QWidget* window, const QString& name) {
    return Child<QLineEdit>(window, name.toLatin1().constData())->text();
}

inline void Press(QWidget* window, const char* name) {
    Child<QAbstractButton>(window, name)->click();
}

// A click on row `row` of the list, scrolled into view first.
inline void ClickListRow(QWidget* window, const char* list, int row) {
    auto* entries = Child<QListWidget>(window, list);
    QVERIFY2(row < entries->count(), list);
    QListWidgetItem* item = entries->item(row);
    entries->scrollToItem(item);
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                      entries->visualItemRect(item).center());
}

// A click on the first entry of the list with this text.
inline void ClickListEntry(QWidget* window, const char* list, const QString& entry) {
    auto* entries = Child<QListWidget>(window, list);
    const QList<QListWidgetItem*> items = entries->findItems(entry, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(entry));
    ClickListRow(window, list, entries->row(items.front()));
}

} // namespace exo::test
