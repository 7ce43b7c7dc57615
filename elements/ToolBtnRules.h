// The tool button's rules on plain values: its toolbar text and what it
// shows in each check state.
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
