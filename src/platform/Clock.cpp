#include "platform/Clock.h"

#include "platform/ProgramPaths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace exo {

std::string TodayText() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

std::string FileDateText(const std::string& name) {
    const QFileInfo info(QString::fromStdString(ResolveProgramPath(name)));
    if (!info.exists())
        return "Non Valida";
    // Local time, as the file dialogs show it; half a minute added makes the cut a rounding.
    const QDateTime written = info.lastModified().addSecs(30);
    return written.toString(QStringLiteral("dd/MM/yyyy hh:mm")).toStdString();
}

void Delay(int seconds, int milliseconds) {
    const qint64 total = static_cast<qint64>(seconds) * 1000 + milliseconds;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < total) {
        const qint64 left = total - clock.elapsed();
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(left));
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
    }
}

} // namespace exo
