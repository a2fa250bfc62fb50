#pragma once
// The tool's own description of its commands: what `exorvex`, `exorvex --help` and
// `exorvex help <command>` print, and the options each command cannot do without, which
// the dispatcher checks all at once so that one error names every missing option.
#include <string>
#include <vector>

namespace exo {

// The options that give a subject's fields, as `subject add` and `subject modify` take them.
inline const std::string kSubjectFieldOptions =
    "--name … --date DD/MM/AAAA --time hh:mm --corr <horas> --coords 45N28-009E11 "
    "--locality … --country … --calendar GR|GIUL [--note1 … --note4 …] [--text]";

struct CommandHelp {
    std::string command;               // "subject"
    std::string action;                // the first word after it ("add"), or empty
    std::string synopsis;              // the command line with its options
    std::string purpose;               // one line: what it does
    std::vector<std::string> required; // option names without "--"
    std::string example;
};

// Every command, in the order the help shows them.
const std::vector<CommandHelp>& CommandHelps();

// The entry of a command line's command and first word; nullptr when none describes it.
const CommandHelp* HelpOf(const std::string& command, const std::vector<std::string>& words);

// The help text: every command, or only those of one command word. Empty when the word
// names no command.
std::string HelpText(const std::string& command = {});

// The required options of the entry that a command line lacks, in the entry's order.
std::vector<std::string> MissingOptions(const CommandHelp& help,
                                        const std::vector<std::string>& present);

} // namespace exo
