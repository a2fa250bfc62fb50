#pragma once
// One run of the command-line tool inside the test process, or of the built tool: its exit
// status and what it printed on each stream.
#include "shell/ExorvexCommands.h"

#include <gtest/gtest.h>

#ifdef EXORVEX_TOOL
#include <QProcess>
#include <QStringList>
#endif

#include <sstream>
#include <string>
#include <vector>

namespace exo::test {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun Exorvex(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunExorvex(args, out, err);
    return {status, out.str(), err.str()};
}

// The words of a command line, each followed by a blank, for the failure messages.
inline std::string CommandText(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args)
        text += arg + " ";
    return text;
}

// A command line the tool refuses as a bad argument: status 2, nothing on standard output,
// one line on standard error.
inline void ExpectUsageError(const std::vector<std::string>& args) {
    const ToolRun run = Exorvex(args);
    EXPECT_EQ(run.status, 2) << CommandText(args) << run.err;
    EXPECT_EQ(run.out, "") << CommandText(args);
    ASSERT_FALSE(run.err.empty()) << CommandText(args);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
}

#ifdef EXORVEX_TOOL
// One run of the built tool as a process of its own, as a script runs it, so that what the
// program does before the command (the application object it makes) is part of the run.
// Standard output goes to the file `output` when one is named. A crash gives status −1.
inline ToolRun BuiltExorvex(const std::vector<std::string>& args, const std::string& output = {}) {
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << QString::fromStdString(arg);
    QProcess process;
    if (!output.empty())
        process.setStandardOutputFile(QString::fromStdString(output));
    process.start(QString::fromUtf8(EXORVEX_TOOL), arguments);
    process.waitForFinished(-1);
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}
#endif

} // namespace exo::test
