#pragma once
// Text a user may have written with any editor, taken into the program's Windows-1252. The
// program writes its own texts in Windows-1252, but the texts it imports (the repertory, the
// plant classification, the curative principles, a repertory or subjects from a file named on
// the command line) are often edited elsewhere, and editors of this system save UTF-8. Every
// such import reads its file through here, so the same file is taken the same way everywhere.
//
// How the encoding is found, line by line (lines end in CR LF or LF, as SplitTextLines cuts
// them; lines are numbered from 1):
//
//   1. A UTF-8 byte order mark at the start is dropped, and declares the file UTF-8.
//   2. A line of bytes below 0x80 alone is ASCII, the same text in either encoding, and
//      agrees with any file.
//   3. A line that is valid UTF-8 and holds at least one multi-byte sequence is a UTF-8 line.
//      (A Windows-1252 line whose bytes happen to form valid UTF-8, such as "Ã©", reads as
//      UTF-8: real text in Windows-1252 almost never does.)
//   4. Any other line (a byte that starts no valid UTF-8 sequence, a sequence cut short, an
//      overlong one) is a Windows-1252 line.
//   5. The file is UTF-8 when it has no Windows-1252 line and either a UTF-8 line or the mark
//      of rule 1; it is Windows-1252 when it has neither. A file of ASCII lines alone is
//      Windows-1252, which gives the same bytes.
//   6. A file with lines of both kinds is refused: it was saved piece by piece by different
//      editors, and taking it either way would garble the other part. The file's encoding is
//      that of the mark (rule 1), or else the kind with more lines, or on a tie the kind of
//      the first non-ASCII line; the refusal names the first line of the other kind.
//   7. A UTF-8 file is turned into Windows-1252 line by line; a character Windows-1252 cannot
//      hold is refused with its line and the character, since no record could store it.
//
// Refusals are InOutError naming the file, with the line and a Spanish explanation.
#include <string>
#include <string_view>
#include <vector>

namespace exo {

// The Windows-1252 lines of the bytes of a text file; `fileName` is the name the refusal
// gives (UTF-8, a path of the system).
std::vector<std::string> DecodeUserText(std::string_view bytes, const std::string& fileName);

// The same for a file of the program folder, named as the system names it
// ("OpzioneS\DbTesto.Txt"); raises InOutError when it cannot be read.
std::vector<std::string> ReadUserTextLines(const std::string& name);

} // namespace exo
