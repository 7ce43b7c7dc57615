// The tool button's rules on plain values: its toolbar text, what it shows
// in each check state and how high it is.
#pragma once

#include <cstdint>
#include <string>

// "^" for a drop-down, then "+" / "-" for a check button that starts checked
// / unchecked. Empty for check modes above 2.
std::string ComposeButtonText(uint8_t checkMode, uint8_t dropDown, const std::string& caption,
                              const std::string& checkedCaption);

// The caption a state shows; false when the caption does not follow the state.
bool CaptionOfState(bool checked, const std::string& caption, const std::string& checkedCaption,
                    std::string& out);
// The image a state shows; false when the image does not follow the state.
bool ImageOfState(bool checked, int32_t imageIndex, int32_t checkedImageIndex, int32_t& out);

// The icon edge of an icon set's size class, or `current` for classes
// outside 0..6.
uint8_t IconPixelsOf(uint8_t size, uint8_t current);

// What a tool button shows, by height: its image and its caption's line
// (0 without a caption).
struct TButtonContent {
    int32_t image = 0, text = 0;
};

// The height of a button's content: the caption below the image, or beside it.
int32_t ContentHeight(bool textBelow, TButtonContent c);

// A tool button's height at dpi: its height at 96 DPI scaled, or more where
// its content at dpi needs it. `frame` is what the toolbar puts around the
// content (its padding and edges), which it does not scale; `now` is the
// content at dpi, `base` at 96 DPI.
int32_t FittedButtonHeight(bool textBelow, int32_t frame, TButtonContent now, TButtonContent base, int dpi);
