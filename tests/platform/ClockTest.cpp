#include "platform/Clock.h"
#include "TestFolder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace exo {
namespace {

TEST(TodayText, IsTodaysDate) {
    const std::string before = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
    const std::string today = TodayText();
    const std::string after = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
    EXPECT_TRUE(today == before || today == after) << today;
    EXPECT_EQ(today.size(), 10u);
}

TEST(FileDateText, MissingFileAndWrittenFiles) {
    test::ScratchFolder folder;
    EXPECT_EQ(FileDateText("FileDum\\Nothing.dum"), "Non Valida");
    struct Case {
        QDateTime written; // local time
        const char* text;
    };
    const Case cases[] = {
        {QDateTime(QDate(1987, 4, 10), QTime(18, 30)), "10/04/1987 18:30"},
        {QDateTime(QDate(1987, 4, 10), QTime(18, 30, 29)), "10/04/1987 18:30"},
        {QDateTime(QDate(1987, 4, 10), QTime(18, 30, 31)), "10/04/1987 18:31"},  // rounded
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 45)), "01/01/2000 00:00"}, // carried
    };
    for (const Case& c : cases) {
        folder.write("FileDum/Written.dum", "x");
        const auto since = std::chrono::seconds(c.written.toSecsSinceEpoch());
        std::filesystem::last_write_time(
            folder.path() / "FileDum/Written.dum",
            std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds(since)));
        EXPECT_EQ(FileDateText("FILEDUM\\written.DUM"), c.text);
    }
}

TEST(Delay, WaitsWhileEventsGoOnBeingHandled) {
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    bool timerFired = false;
    QTimer::singleShot(5, [&] { timerFired = true; });
    const auto start = std::chrono::steady_clock::now();
    Delay(0, 60);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    EXPECT_TRUE(timerFired) << "the event loop went on during the wait";
}

} // namespace
} // namespace exo
