/*
 * Splits text into lines and joins them again; both searches run from the front, so the first of
 * equal entries is found.
 */
#include "base/StringList.h"

void TStrList::SetText(const std::string& text) {
    lines_.clear();
    size_t start = 0;
    const size_t n = text.size();
    while (start < n) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines_.push_back({text.substr(start), 0});
            break;
        }
        lines_.push_back({text.substr(start, end - start), 0});
        start = end + 1;
        // CR LF is one break: "a\r\n\nb" gives a, one empty line and b.
        if (text[end] == '\r' && start < n && text[start] == '\n') ++start;
    }
}

std::string TStrList::Text() const {
    std::string out;
    for (const Line& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

int TStrList::Add(const std::string& text, intptr_t object) {
    lines_.push_back({text, object});
    return Count() - 1;
}

void TStrList::Delete(int i) {
    // An index out of range is ignored; otherwise every later line moves down by one, so indexes
    // held by callers go stale.
    if (i >= 0 && i < Count()) lines_.erase(lines_.begin() + i);
}

int TStrList::IndexOf(const std::string& text) const {
    for (int i = 0; i < Count(); ++i)
        if (lines_[i].text == text) return i;
    return -1;
}

int TStrList::IndexOfObject(intptr_t object) const {
    for (int i = 0; i < Count(); ++i)
        if (lines_[i].object == object) return i;
    return -1;
}
