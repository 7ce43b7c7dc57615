/*
 * Two globals carry the state: a forced answer, and the cached result, which stays at -1 until the
 * first question. Ask works the result out; HighContrast, a refresh and a forced answer store it.
 * CurrentLook and ContrastColor reach it through HighContrast.
 */
#include "ui/Contrast.h"

#include <algorithm>
#include <iterator>

#include "ui/Control.h"

namespace {

THighContrastAnswer g_answer = THighContrastAnswer::Asked;
int g_on = -1;  // not asked yet

bool Ask() {
    if (g_answer != THighContrastAnswer::Asked) return g_answer == THighContrastAnswer::On;
    char value[8] = {};
    const DWORD n = GetEnvironmentVariableA("TOOLBTN_HIGH_CONTRAST", value, sizeof value);
    // The length excludes the terminator, so an unset variable (0) or a longer value such as "10"
    // (2) falls through to the platform.
    if (n == 1 && (value[0] == '0' || value[0] == '1')) return value[0] == '1';
    HIGHCONTRASTA hc{};
    hc.cbSize = sizeof hc;
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

}  // namespace

bool HighContrast() {
    if (g_on < 0) g_on = Ask() ? 1 : 0;
    return g_on == 1;
}

void RefreshHighContrast() { g_on = Ask() ? 1 : 0; }

void AnswerHighContrast(THighContrastAnswer answer) {
    g_answer = answer;
    g_on = Ask() ? 1 : 0;
}

bool TContrastLook::operator==(const TContrastLook& o) const {
    return on == o.on && std::equal(std::begin(colors), std::end(colors), std::begin(o.colors));
}

TContrastLook CurrentLook() {
    TContrastLook l;
    l.on = HighContrast();
    for (int i = 0; i < int(std::size(l.colors)); ++i) l.colors[i] = GetSysColor(i);
    return l;
}

uint32_t ContrastColor(uint32_t own, int systemIndex) {
    return HighContrast() ? SystemColor(systemIndex) : own;
}
