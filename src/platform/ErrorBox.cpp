#include "platform/ErrorBox.h"

#include "platform/Errors.h"
#include "platform/FolderLock.h"

#include <QLabel>
#include <QMessageBox>

#include <new>
#include <stdexcept>

namespace exo {

namespace {
std::function<void(const QString&)>& Presenter() {
    static std::function<void(const QString&)> presenter;
    return presenter;
}
} // namespace

QString StandardErrorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QString CurrentErrorText() noexcept {
    try {
        throw;
    } catch (const InOutError& error) {
        return StandardErrorText(error);
    } catch (const ConvertError& error) {
        return StandardErrorText(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("No hay memoria suficiente para esta operación (un archivo o un "
                              "dato demasiado grande). La acción se ha detenido; lo escrito en "
                              "las ventanas sigue en ellas.");
    } catch (const std::exception& error) {
        return QStringLiteral("Error interno del programa: %1. La acción se ha detenido; lo "
                              "escrito en las ventanas sigue en ellas.")
            .arg(QString::fromUtf8(error.what()));
    } catch (...) {
        return QStringLiteral("Error desconocido del programa. La acción se ha detenido; lo "
                              "escrito en las ventanas sigue en ellas.");
    }
}

void ShowStandardError(const QString& text) {
    if (Presenter()) {
        Presenter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text);
    box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.exec();
}

void SetErrorPresenter(std::function<void(const QString&)> presenter) {
    Presenter() = std::move(presenter);
}

namespace {

// While a change waits for another process that owns the program folder: a busy cursor and a
// status line at the foot of the active window, painted before the wait goes on.
void ShowFolderWait(bool waiting) {
    static QLabel* line = nullptr;
    if (!waiting) {
        if (line)
            line->hide();
        QApplication::restoreOverrideCursor();
        return;
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!line) {
        line = new QLabel;
        line->setObjectName(QStringLiteral("FolderWaitLine"));
        line->setWindowFlags(Qt::ToolTip);
        line->setMargin(4);
    }
    QString text = QString::fromUtf8(kFolderWaitText);
    text[0] = text[0].toUpper();
    line->setText(text);
    line->adjustSize();
    if (const QWidget* window = QApplication::activeWindow()) {
        const QRect frame = window->frameGeometry();
        line->move(frame.left(), frame.bottom() - line->height());
    }
    line->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

ExoApplication::ExoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    SetFolderWaitNotice(ShowFolderWait);
}

bool ExoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            ShowStandardError(CurrentErrorText());
        } catch (...) {
            // A box that cannot be shown (no memory left for it) must not end the program.
        }
    }
    return false;
}

} // namespace exo
