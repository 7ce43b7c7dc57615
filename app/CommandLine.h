// The program's own reading of its command line (portable, tested natively).
#pragma once

#include <string>

// The argument after the program name. Blanks and control characters
// separate arguments; a stretch in double quotes may hold blanks; one pair of
// quotes around the whole argument is removed. Empty when there is none.
std::string FirstArgument(const char* commandLine);
