#pragma once
// The program's clock: today's date as the program writes it, and a wait that keeps the
// windows alive.
#include <string>

namespace exo {

// Today's date, "DD/MM/YYYY".
std::string TodayText();

// Waits the given time while the program's events go on being handled.
void Delay(int seconds, int milliseconds);

} // namespace exo
