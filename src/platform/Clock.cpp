#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace exo {

std::string TodayText() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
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
