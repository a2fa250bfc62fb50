#pragma once
// Opening a document of the program folder with the program the desktop associates with
// it, as the handbooks are opened.
#include <QString>
#include <functional>

class QWidget;

namespace exo {

// Opens the program-folder file `name`. When the file is missing, or when the desktop has
// no program for it (no PDF viewer installed), a message over `over` says so and names the
// file, so that the user can open it by hand; returns false then.
bool OpenDocument(QWidget* over, const QString& name);

// Window tests record the documents instead of starting programs; an empty opener restores
// the desktop's. An opener returns false when no program took the document.
void SetDocumentOpener(std::function<bool(const QString&)> opener);

} // namespace exo
