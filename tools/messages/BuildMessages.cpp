// Installs the information texts of the analysis window:
//
//   build_messages <data/messages/Messaggi.txt> <program folder>
//
// writes Appoggio/Messaggi.txt of the program folder from the UTF-8 source (MessageFile.h
// gives the rules). A source the window could not show as written stops the builder with
// the file, the line and the reason, before anything is written.
#include "MessageFile.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: build_messages <Messaggi.txt source> <program folder>\n");
        return 2;
    }
    try {
        exo::InstallMessageFile(argv[1], argv[2]);
        std::printf("Appoggio/Messaggi.txt: %d sections\n", exo::kMessageSections);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "build_messages: %s\n", error.what());
        return 1;
    }
}
