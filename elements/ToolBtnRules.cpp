/*
 * Stateless functions that turn a tool button's plain settings into its text, the caption and
 * image of a check state, its icon edge and its height.
 */
#include "elements/ToolBtnRules.h"

#include <algorithm>

#include "ui/Dpi.h"

std::string ComposeButtonText(uint8_t checkMode, uint8_t dropDown, const std::string& caption,
                              const std::string& checkedCaption) {
    std::string text;
    switch (checkMode) {
    case 0: text = caption; break;
    case 1: text = "+" + (checkedCaption.empty() ? caption : checkedCaption); break;
    case 2: text = "-" + caption; break;
    // Returns at once, so an unknown mode gets no "^" even with dropDown 1.
    default: return std::string();
    }
    return dropDown == 1 ? "^" + text : text;
}

bool CaptionOfState(bool checked, const std::string& caption, const std::string& checkedCaption,
                    std::string& out) {
    if (checkedCaption.empty()) return false;
    out = checked ? checkedCaption : caption;
    return true;
}

bool ImageOfState(bool checked, int32_t imageIndex, int32_t checkedImageIndex, int32_t& out) {
    // Index 0 is a real image; only a negative one means none, and then out stays untouched.
    if (checkedImageIndex < 0) return false;
    out = checked ? checkedImageIndex : imageIndex;
    return true;
}

uint8_t IconPixelsOf(uint8_t size, uint8_t current) {
    static const uint8_t kPixels[7] = {16, 24, 32, 48, 64, 96, 128};
    return size < 7 ? kPixels[size] : current;
}

int32_t ContentHeight(bool textBelow, TButtonContent c) {
    // Image 16 and text 13 give 29 below, 16 beside.
    return textBelow ? c.image + c.text : std::max(c.image, c.text);
}

int32_t FittedButtonHeight(bool textBelow, int32_t frame, TButtonContent now, TButtonContent base, int dpi) {
    // Both heights include the same unscaled frame.
    return FitAtDpi(frame + ContentHeight(textBelow, now), frame + ContentHeight(textBelow, base), dpi);
}
