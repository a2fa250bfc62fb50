#pragma once
// The program's clock: today's date and a file's date as the program writes them, and a
// wait that keeps the windows alive.
#include <string>

namespace exo {

// Today's date, "DD/MM/YYYY".
std::string TodayText();

// The local time at which a program file was last written, "DD/MM/YYYY hh:mm" rounded to
// the nearest minute; "Non Valida" when the file does not exist.
std::string FileDateText(const std::string& name);

// Waits the given time while the program's events go on being handled.
void Delay(int seconds, int milliseconds);

} // namespace exo
