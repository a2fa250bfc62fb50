#pragma once
// The invariants every reader of an archive relies on, checked on its files.
#include <optional>
#include <string>
#include <string_view>

namespace exo {

// The first fault of an archive (UTF-8 text), or nothing: whole records, record 0 in each
// file, keys in strictly ascending order, every key's number inside the subject file,
// subject records with a readable birth stamp and a notes number inside the notes file,
// field lengths within their capacities.
std::optional<std::string> VerifyArchive(const std::string& name);
// The same on the files' bytes (notes: nullptr when there is no notes file).
std::optional<std::string> VerifyArchiveBytes(const std::string& name, std::string_view keys,
                                              std::string_view subjects,
                                              const std::string_view* notes);

} // namespace exo
