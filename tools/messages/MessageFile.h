#pragma once
// The information texts of the analysis window: the UTF-8 source of data/messages, checked
// and installed as Appoggio/Messaggi.txt of the program folder, in Windows-1252 with CR LF
// lines.
//
// The window takes every line that holds "#" for a section marker, counts the markers from 1
// and shows the lines after the n-th marker, up to the next one, in a memo 38 characters
// wide that centres them. So the source writes a marker as a line beginning with "#",
// numbered "# n title" in order, and a text line that holds "#" anywhere is refused, as is a
// file without exactly 34 sections, text before the first marker, a section without text,
// a line longer than 38 characters or ending with a blank, a control character, and a
// character that Windows-1252 cannot hold.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace exo {

inline constexpr int kMessageSections = 34;
inline constexpr std::size_t kMessageLineWidth = 38;

// A source the window could not show as written: "file:line: reason".
class MessageSourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bytes of the installed file from the UTF-8 source text; `sourceName` names the source
// in the messages. Raises MessageSourceError.
std::string ComposeMessageFile(std::string_view utf8, const std::string& sourceName);

// Reads the source and writes <programFolder>/Appoggio/Messaggi.txt through the safe write
// path, creating the folders that are missing. A refused source raises MessageSourceError
// before anything is written; a failed read or write raises InOutError.
void InstallMessageFile(const std::string& sourcePath, const std::string& programFolder);

} // namespace exo
