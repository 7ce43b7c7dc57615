// A list of text lines, each carrying one object value (a handle, a pointer
// or a number the owner gives meaning to). The list never owns the objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TStrList {
public:
    struct Line {
        std::string text;
        intptr_t object = 0;
    };

    // Replaces the lines: CR LF, LF or CR end a line; a final line break adds
    // no empty line.
    void SetText(const std::string& text);
    std::string Text() const;  // every line followed by CR LF

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int i) const { return lines_[i].text; }
    intptr_t Object(int i) const { return lines_[i].object; }
    void SetObject(int i, intptr_t object) { lines_[i].object = object; }

    int Add(const std::string& text, intptr_t object = 0);
    void Delete(int i);
    void Clear() { lines_.clear(); }
    int IndexOf(const std::string& text) const;     // -1 when absent
    int IndexOfObject(intptr_t object) const;       // -1 when absent

private:
    std::vector<Line> lines_;
};
