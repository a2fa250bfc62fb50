#pragma once
// The language of the windows Qt itself provides: the file, page set-up and print dialogs,
// the calendar pop-up and the standard buttons speak Spanish, as the program's own windows do.

namespace exo {

// Installs Qt's Spanish translations (Debian's qt6-translations-l10n) into the running
// application. Returns false, changing nothing, when they are not installed: those dialogs
// then keep their English texts.
bool InstallSpanishTranslations();

} // namespace exo
