/*
 * Copies five built-in icon files into global memory streams, ready to be read from the start.
 */
#include "runtime/HintManagerIconData.h"

namespace {
#include "runtime/HintManagerIconData.inc"

void Fill(TMemoryStream& stream, const unsigned char (&file)[1150]) {
    stream.Write(file, sizeof file);
    stream.Seek(0, TMemoryStream::soBeginning);
}

}  // namespace

TMemoryStream InfoIcon, WarningIcon, ShieldIcon, ErrorIcon, CloseIcon;

void InitHintIcons() {
    // InfoIcon stands for all five: once it has content, a repeated call leaves every stream and
    // its position alone.
    if (InfoIcon.Size()) return;
    Fill(InfoIcon, k_info_icon);
    Fill(WarningIcon, k_warning_icon);
    Fill(ShieldIcon, k_shield_icon);
    Fill(ErrorIcon, k_error_icon);
    Fill(CloseIcon, k_close_icon);
}
