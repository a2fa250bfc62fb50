// The command-line tool's dispatcher: it finds the command, enters the folder, runs the
// command and prints its result, or one line of error with the exit status.
#include "shell/ExorvexCommands.h"

#include "archive/SubjectCsv.h"
#include "platform/Errors.h"
#include "platform/FileJournal.h"
#include "platform/FolderLock.h"
#include "remedies/KnowledgeUpdate.h"
#include "shell/CommandHelp.h"
#include "shell/CommandSupport.h"

#include <algorithm>
#include <new>
#include <optional>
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
        AddPageCommands(table);
        AddKnowledgeCommands(table);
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

// The help a command line asks for: none, "--help" anywhere, or "help" with at most one
// command word. The command word, empty for all, or nothing when the line asks for none.
std::optional<std::string> HelpAsked(const std::vector<std::string>& args) {
    if (args.empty())
        return std::string();
    if (args.front() == "help" && args.size() <= 2)
        return args.size() == 2 ? args[1] : std::string();
    if (std::find(args.begin(), args.end(), "--help") == args.end())
        return std::nullopt;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--folder") {
            ++i;
            continue;
        }
        if (args[i].rfind("--", 0) != 0)
            return args[i];
    }
    return std::string();
}

// Every required option the command line lacks, named at once.
void CheckRequiredOptions(const CommandLine& line) {
    const CommandHelp* help = HelpOf(line.command, line.words);
    if (help == nullptr)
        return;
    std::vector<std::string> present;
    for (const auto& [name, value] : line.options)
        present.push_back(name);
    const std::vector<std::string> missing = MissingOptions(*help, present);
    if (missing.empty())
        return;
    std::string names;
    for (std::size_t i = 0; i < missing.size(); ++i)
        names += (i == 0 ? "--" : i + 1 == missing.size() ? " y --" : ", --") + missing[i];
    throw UsageError((missing.size() == 1 ? "falta la opción " : "faltan las opciones ") + names +
                     " (" + UsageText(line) + ")");
}

} // namespace

int RunExorvex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A command that finds the program folder owned by another process says that it waits.
    SetFolderWaitNotice([&err](bool waiting) {
        if (waiting)
            ErrorLine(err, kFolderWaitText);
    });
    struct NoticeGone {
        ~NoticeGone() { SetFolderWaitNotice({}); }
    } noticeGone;
    try {
        if (const std::optional<std::string> asked = HelpAsked(args)) {
            const std::string text = HelpText(*asked);
            if (text.empty())
                throw UsageError("orden desconocida '" + *asked + "' (exorvex help: las órdenes)");
            out << text;
            out.flush();
            return out ? 0 : 1;
        }
        const CommandLine line = ParseCommandLine(args);
        const auto command = Commands().find(line.command);
        if (command == Commands().end())
            throw UsageError("orden desconocida '" + line.command +
                             "' (exorvex help: las órdenes)");
        CheckRequiredOptions(line);
        EnterFolder(line);
        // No command reads a folder that a killed change or update left between two states.
        FinishInterruptedChange();
        FinishInterruptedUpdate();
        const Output result = command->second(line);
        out << (line.json ? result.json.text() : result.plain) << '\n';
        if (!result.warning.empty())
            ErrorLine(err, "aviso: " + result.warning);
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
    } catch (const std::bad_alloc&) {
        ErrorLine(err, "no hay memoria suficiente para esta orden (un archivo o un dato "
                       "demasiado grande); no se ha escrito nada a medias");
        return 1;
    } catch (const std::exception& error) {
        // Anything else is no failure of the files or the arguments but a fault of the
        // program: said so, lest the user look for it in the folder.
        ErrorLine(err, kInternalErrorText + error.what());
        return 1;
    } catch (...) {
        ErrorLine(err, std::string(kInternalErrorText) + "excepción desconocida");
        return 1;
    }
}

} // namespace exo
