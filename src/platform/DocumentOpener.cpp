#include "platform/DocumentOpener.h"

#include "platform/Cp1252.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramPaths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace exo {

namespace {

std::function<bool(const QString&)>& Opener() {
    static std::function<bool(const QString&)> opener;
    return opener;
}

// Whether the desktop names a program for the file's type. Where xdg-open is found but no
// program handles the type, it fails only after Qt has reported the document as opened.
bool DesktopHasProgramFor(const QString& path) {
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true; // nothing to ask: the opening itself tells
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"),
                          QMimeDatabase().mimeTypeForFile(path).name()});
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        return true;
    return !process.readAllStandardOutput().trimmed().isEmpty();
}

bool OpenWithDesktop(const QString& path) {
    return DesktopHasProgramFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

bool OpenDocument(QWidget* over, const QString& name) {
    const QString path = QDir::current().absoluteFilePath(
        QString::fromStdString(ResolveProgramPath(Cp1252FromQString(name))));
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        ShowMessage(over, QStringLiteral("No se encuentra el documento %1").arg(shown),
                    MessageKind::Error, QStringLiteral("Error"));
        return false;
    }
    const bool opened = Opener() ? Opener()(name) : OpenWithDesktop(path);
    if (!opened)
        ShowMessage(over,
                    QStringLiteral("No hay ningún programa instalado que abra %1 (un visor de "
                                   "PDF como Evince u Okular): instale uno o abra el archivo "
                                   "a mano.")
                        .arg(shown),
                    MessageKind::Warning, QStringLiteral("Advertencia"));
    return opened;
}

void SetDocumentOpener(std::function<bool(const QString&)> opener) {
    Opener() = std::move(opener);
}

} // namespace exo
