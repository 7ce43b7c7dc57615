/*
 * Scans the command line from the left twice: the first pass steps over the program name, the
 * second starts where it stopped.
 */
#include "app/CommandLine.h"

namespace {
bool IsSeparator(unsigned char c) { return c <= ' '; }

// Reads one argument starting at p; returns the position after it.
const char* NextArgument(const char* p, std::string& arg) {
    arg.clear();
    while (*p && IsSeparator(static_cast<unsigned char>(*p))) ++p;
    bool quoted = false;
    for (; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (!quoted && IsSeparator(static_cast<unsigned char>(*p))) break;
        arg += *p;
    }
    // Needs two characters, so a lone quote is not taken for both ends; x"a b" keeps its quotes.
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
        arg = arg.substr(1, arg.size() - 2);
    return p;
}
}  // namespace

std::string FirstArgument(const char* commandLine) {
    std::string arg;
    if (!commandLine) return arg;
    const char* p = NextArgument(commandLine, arg);  // the program name
    NextArgument(p, arg);
    return arg;
}
