#pragma once
// The command-line companion: each command is a thin call of one computation on the
// program folder. Arguments and printed texts are UTF-8.
#include <ostream>
#include <string>
#include <vector>

namespace exo {

// The start of the error message of an exception that the program does not raise on
// purpose: a fault of the program, not of its files or of the arguments.
inline const std::string kInternalErrorText = "error interno: ";

// Runs one command line (without the program name); returns the exit status: 0 done,
// 1 failure (a file error, a refusal of the program's own, a result that `out` could not
// take, or a fault of the program, its message beginning with kInternalErrorText), 2 bad or
// missing argument. Errors go to `err` as one line, "exorvex: " and the message; so does the
// warning of a command that succeeded ("exorvex: aviso: …"), its status still 0.
int RunExorvex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace exo
