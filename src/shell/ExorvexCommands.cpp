// The command-line tool's dispatcher: it finds the command, enters the folder, runs the
// command and prints its result, or one line of error with the exit status.
#include "shell/ExorvexCommands.h"

#include "archive/SubjectCsv.h"
#include "platform/Errors.h"
#include "shell/CommandSupport.h"

#include <ostream>
#include <stdexcept>
#include <unistd.h>

namespace exo {

namespace {

const CommandTable& Commands() {
    static const CommandTable commands = [] {
        CommandTable table;
        AddCalendarAndEngineCommands(table);
        AddPlaceCommands(table);
        AddSubjectCommands(table);
        AddChartCommands(table);
        AddAspectCommands(table);
        AddAnalyzeCommands(table);
        AddPowersCommands(table);
        AddBackupCommands(table);
        AddRenderCommands(table);
        return table;
    }();
    return commands;
}

void EnterFolder(const CommandLine& line) {
    if (!line.has("folder"))
        return;
    const std::string& folder = line.option("folder");
    if (::chdir(folder.c_str()) != 0)
        throw UsageError("--folder: no se puede entrar en la carpeta '" + folder + "'");
}

// An error as one line: a line end or other control character that a message quotes from
// an argument or a file is shown as a blank.
void ErrorLine(std::ostream& err, std::string message) {
    for (char& c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    err << "exorvex: " << message << '\n';
}

} // namespace

int RunExorvex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        const CommandLine line = ParseCommandLine(args);
        const auto command = Commands().find(line.command);
        if (command == Commands().end())
            throw UsageError("orden desconocida '" + line.command + "'");
        EnterFolder(line);
        const Output result = command->second(line);
        out << (line.json ? result.json.text() : result.plain) << '\n';
        // A full disk or a closed pipe shows only when the output is flushed: a result that
        // did not reach the reader is a failure, not a success with nothing printed.
        out.flush();
        if (!out) {
            ErrorLine(err, "no se puede escribir la salida");
            return 1;
        }
        return 0;
    } catch (const UsageError& error) {
        ErrorLine(err, error.what());
        return 2;
    } catch (const ConvertError& error) {
        ErrorLine(err, error.what());
        return 2;
    } catch (const InOutError& error) {
        ErrorLine(err, error.what());
        return 1;
    } catch (const Refusal& error) {
        ErrorLine(err, error.what());
        return 1;
    } catch (const CsvError& error) {
        ErrorLine(err, error.what());
        return 1;
    } catch (const std::exception& error) {
        // Anything else is no failure of the files or the arguments but a fault of the
        // program: said so, lest the user look for it in the folder.
        ErrorLine(err, kInternalErrorText + error.what());
        return 1;
    }
}

} // namespace exo
