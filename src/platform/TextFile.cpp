#include "platform/TextFile.h"

#include "platform/Errors.h"
#include "platform/ProgramPaths.h"

#include <sys/stat.h>

namespace exo {

namespace {

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

} // namespace

std::vector<std::string> SplitTextLines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended)
            end = content.size();
        std::size_t stop = end;
        if (ended && stop > start && content[stop - 1] == '\r')
            --stop;
        lines.emplace_back(content, start, stop - start);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> ReadTextLines(const std::string& name) {
    return SplitTextLines(ReadFileBytes(ResolveProgramPath(name)));
}

bool TryReadTextLines(const std::string& name, std::vector<std::string>& lines) {
    try {
        lines = ReadTextLines(name);
        return true;
    } catch (const InOutError&) {
        return false;
    }
}

void WriteTextLines(const std::string& name, const std::vector<std::string>& lines) {
    ReplaceFileBytes(ResolveProgramPath(name), JoinCrLf(lines), "rewrite");
}

void AppendTextLines(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = ResolveProgramPath(name);
    std::string content;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        content = ReadFileBytes(path);
    content += JoinCrLf(lines);
    ReplaceFileBytes(path, content, "append");
}

TextReader::TextReader(const std::string& name)
    : name_(ResolveProgramPath(name)), lines_(ReadTextLines(name)) {}

const std::string& TextReader::readLine() {
    if (atEnd())
        throw InOutError(name_, "read",
                         "read past the end of the file at line " + std::to_string(next_ + 1));
    return lines_[next_++];
}

} // namespace exo
