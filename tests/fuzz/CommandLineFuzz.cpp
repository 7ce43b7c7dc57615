// The program's first command-line argument, from any line of bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Check.h"
#include "app/CommandLine.h"

namespace {

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Arg(const std::string& line) { return FirstArgument(line.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The platform hands over a C string: it ends at the first NUL.
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.c_str();

    const std::string arg = Arg(line);
    FUZZ_CHECK(arg == Arg(line));  // no hidden state
    FUZZ_CHECK(arg.size() <= line.size());
    FUZZ_CHECK(arg.find('\0') == std::string::npos);

    // Without quotes an argument is a plain run of the line: no separator
    // in it, and found in the line as it is.
    if (line.find('"') == std::string::npos) {
        for (char c : arg) FUZZ_CHECK(!IsSeparator(c));
        FUZZ_CHECK(line.find(arg) != std::string::npos);
    }

    // Separators before the program name change nothing.
    FUZZ_CHECK(Arg(" \t\x01" + line) == arg);

    // The argument does not depend on how the program name is written.
    const std::string rest = Arg("ToolBtn.exe " + line);
    FUZZ_CHECK(Arg("\"C:\\Program Files\\ToolBtn.exe\"\t" + line) == rest);
    FUZZ_CHECK(Arg("T " + line) == rest);

    // A complete argument (balanced quotes) is not changed by what follows
    // it after a separator.
    size_t quotes = 0;
    for (char c : line) quotes += c == '"';
    if (quotes % 2 == 0 && !arg.empty()) FUZZ_CHECK(Arg(line + " tail \"x") == arg);

    // Any text without quotes, quoted as one argument, comes back whole:
    // blanks, tabs and control characters included.
    if (line.find('"') == std::string::npos) {
        FUZZ_CHECK(Arg("ToolBtn.exe \"" + line + "\"") == line);
        FUZZ_CHECK(Arg("ToolBtn.exe \"" + line + "\" /ih") == line);
    }
    return 0;
}
