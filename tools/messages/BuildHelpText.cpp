// Installs a help text that a window shows as it is written:
//
//   build_help_text <UTF-8 source> <installed file>
//
// writes the file in Windows-1252 with CR LF lines through the safe write path. A character
// that Windows-1252 cannot hold stops the builder with the line, before anything is written.
#include "platform/Cp1252.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: build_help_text <UTF-8 source> <installed file>\n");
        return 2;
    }
    try {
        std::string installed;
        int number = 0;
        for (const std::string& line : exo::SplitTextLines(exo::ReadFileBytes(argv[1]))) {
            ++number;
            const std::optional<std::string> bytes = exo::ExactCp1252FromUtf8(line);
            if (!bytes) {
                std::fprintf(stderr,
                             "build_help_text: %s:%d: a character Windows-1252 cannot hold\n",
                             argv[1], number);
                return 1;
            }
            installed += *bytes + "\r\n";
        }
        exo::ReplaceFileBytes(argv[2], installed, "rewrite");
        std::printf("%s: %d lines\n", argv[2], number);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "build_help_text: %s\n", error.what());
        return 1;
    }
}
