#pragma once
// The subject the drawing benchmarks draw, Rossi Mario (Milan, 1 January 1960, 10:30), in a
// temporary program folder of its own: the program folder's contents are linked in, the
// folders the measured code writes into are copied, so the program folder is never written.
// RunInSubjectFolder is the whole main of such a benchmark program.
#include "BenchMain.h"
#include "BenchSupport.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <string_view>

namespace exo::bench {

// The subject folder of the running program, once made.
inline std::filesystem::path& SubjectFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Makes the folder: a new temporary folder named after `tool`, with the program folder's
// entries named in `copied` copied, every other entry linked except those named in `leftOut`
// and the subject's own files, then the subject's files written.
inline std::filesystem::path MakeSubjectFolder(const std::filesystem::path& programFolder,
                                               std::string_view tool,
                                               std::initializer_list<std::string_view> copied,
                                               std::initializer_list<std::string_view> leftOut) {
    namespace fs = std::filesystem;
    std::string pattern =
        (fs::temp_directory_path() / ("exorvex-bench-" + std::string(tool) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    const fs::path folder = pattern;
    const auto among = [](std::initializer_list<std::string_view> names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const fs::directory_entry& entry : fs::directory_iterator(programFolder)) {
        const std::string name = entry.path().filename().string();
        if (among(copied, name))
            fs::copy(entry.path(), folder / name, fs::copy_options::recursive);
        else if (name != "TMPR.ST1" && name != "TMPR.ST2" && !among(leftOut, name))
            fs::create_symlink(entry.path(), folder / name);
    }
    WriteFile(folder / "TMPR.ST1", Field("ROSSI MARIO                           00001", 43));
    std::string record = Field("196001011030-1.00", 20) + Field("45N28-009E11Milano*MI*", 39) +
                         Field("GR", 2) + Field(" ITALIA", 20);
    record.resize(385, '\0');
    WriteFile(folder / "TMPR.ST2", record);
    WriteFile(folder / "FileDum" / "Annotaz.dum", "Nota\r\n");
    return folder;
}

// Runs the program's benchmarks, off screen, in the subject folder made as above, and removes
// the folder afterwards. Returns the program's exit status.
inline int RunInSubjectFolder(int argc, char** argv, std::string_view tool,
                              std::initializer_list<std::string_view> copied,
                              std::initializer_list<std::string_view> leftOut) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!InitializeWithMedians(argc, argv))
        return 2;
    int status = 0;
    try {
        SubjectFolder() = MakeSubjectFolder(EnterProgramFolder(), tool, copied, leftOut);
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench-%s: %s\n", std::string(tool).c_str(), error.what());
        status = 1;
    }
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(SubjectFolder(), ignored);
    benchmark::Shutdown();
    return status;
}

} // namespace exo::bench
