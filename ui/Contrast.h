// High contrast: while the user's setting is on, the colours the program
// sets give way to the system's, surface by surface; images stay as they
// are. The setting is asked for here and nowhere else, and kept until the
// system says it changed (WM_SETTINGCHANGE with SPI_SETHIGHCONTRAST, or
// WM_SYSCOLORCHANGE), so that painting asks nothing of the platform.
//
// Who answers, first that has an answer: a test (AnswerHighContrast), the
// environment variable TOOLBTN_HIGH_CONTRAST ("1" on, "0" off; under Wine,
// whose SPI_GETHIGHCONTRAST always answers off, the only way to have it),
// then the platform's SPI_GETHIGHCONTRAST.
#pragma once

#include <cstdint>

// Whether the colours give way now.
bool HighContrast();
// Asks again: the system said the setting may have changed.
void RefreshHighContrast();

enum class THighContrastAnswer : uint8_t {
    Asked,  // the environment variable, else the platform
    On,
    Off,
};
// A test's own answer, in force at once (as if the user had switched it);
// the windows hear of it from the WM_SETTINGCHANGE the test then sends.
void AnswerHighContrast(THighContrastAnswer answer);

// What the drawing depends on: the answer and every system colour. A form
// repaints when a message finds them changed since the last one.
struct TContrastLook {
    bool on = false;
    uint32_t colors[31] = {};  // by COLOR_ index, to COLOR_MENUBAR
    bool operator==(const TContrastLook& o) const;
};
TContrastLook CurrentLook();

// The colour to draw with: own, or while high contrast is on the system
// colour `systemIndex` (a COLOR_ index), both as colour values.
uint32_t ContrastColor(uint32_t own, int systemIndex);
