#pragma once
// One run of the command-line tool inside the test process, or of the built tool: its exit
// status and what it printed on each stream.
#include "shell/ExorvexCommands.h"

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
