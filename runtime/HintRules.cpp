#include "runtime/HintRules.h"

#include <algorithm>
#include <cmath>

#include "ui/Dpi.h"

TTipMeasure TipMeasureText(const std::vector<std::string>& lines) {
    TTipMeasure m;
    if (lines.size() >= 2) {
        m.text = "AAAAA";
        m.wordBreak = true;
    }
    for (const std::string& l : lines) m.text += l + "\r\n";
    return m;
}

int TipLineHeight(int fontSize, int dpi) { return ScaleToDpi(2 * fontSize + 3, dpi); }

TTipLayout TipLayout(int lineCount, uint32_t iconKind, int fontSize, int measuredRight,
                     int measuredBottom, int bodyHeight, int dpi) {
    auto px = [dpi](int v) { return ScaleToDpi(v, dpi); };
    TTipLayout t;
    const bool body = lineCount >= 2;
    const int bodyTop = px(3 * fontSize - 2);
    // A single line is as high as two font sizes and a little. The measured
    // block counts the body in bold from the title's place, while the body
    // starts lower: high enough for its own lines.
    t.height = body ? std::max(measuredBottom, bodyTop + bodyHeight + px(kTipBodyMargin))
                    : TipLineHeight(fontSize, dpi);
    t.width = measuredRight + px(iconKind == hintIconNone && lineCount == 1 ? fontSize + 3 : 5);
    t.iconX = t.iconY = px(5);
    t.iconSize = px(16);
    if (body) {
        t.icon = iconKind != hintIconNone;
        t.title = {px(t.icon ? 32 : fontSize + 3), px(5), t.width, t.height};
        t.body = {px(fontSize + 3), bodyTop, t.width, t.height};
    } else {
        t.title = {px(5), px(2), t.width, t.height};
    }
    return t;
}

int32_t SaturatedSum(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

TTipPoint PlaceTip(const TTipRect& control, int width, int height, int screenWidth, int screenHeight,
                   int gap) {
    TTipPoint p;
    p.x = screenWidth < control.left + width ? screenWidth - width - gap : control.left;
    p.y = screenHeight < control.bottom + height + gap ? control.top - height - gap : control.bottom + gap;
    return p;
}

int RoundHalfEven(double v) {
    const double down = std::floor(v), rest = v - down;
    int n = static_cast<int>(down);
    if (rest > 0.5 || (rest == 0.5 && (n % 2 != 0))) ++n;
    return n;
}

std::vector<uint32_t> GradientRows(uint32_t from, uint32_t to, int rows) {
    std::vector<uint32_t> out;
    if (rows < 0) return out;
    double value[3], step[3];
    for (int c = 0; c < 3; ++c) {
        const int a = (from >> (8 * c)) & 0xFF, b = (to >> (8 * c)) & 0xFF;
        value[c] = a;
        // No rows to step over: one row of the top colour.
        step[c] = rows > 0 ? double(b - a) / rows : 0.0;
    }
    out.reserve(size_t(rows) + 1);
    for (int i = 0; i <= rows; ++i) {
        uint32_t colour = 0;
        for (int c = 0; c < 3; ++c) {
            const int v = RoundHalfEven(value[c]);
            colour |= uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << (8 * c);
            value[c] += step[c];
        }
        out.push_back(colour);
    }
    return out;
}

std::string ReplaceAll(const std::string& source, const std::string& search,
                       const std::string& replacement) {
    std::string result = source;
    if (search.empty()) return result;
    // A replacement that holds the search string would be found again forever:
    // then go on after it instead of from the start.
    const bool again = replacement.find(search) == std::string::npos;
    size_t from = 0;
    for (size_t at; (at = result.find(search, again ? 0 : from)) != std::string::npos;) {
        result.replace(at, search.size(), replacement);
        from = at + replacement.size();
    }
    return result;
}

std::string StoredHint(const std::string& text) { return ReplaceAll(text, "\r\n", "|"); }
std::string ShownHint(const std::string& stored) { return ReplaceAll(stored, "|", "\r\n"); }
