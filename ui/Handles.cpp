/*
 * Keeps one running tally per handle kind, indexed by the enum's value.
 */
#include "ui/Handles.h"

namespace {
int g_live[static_cast<int>(HandleKind::Count)];
}

int LiveHandles(HandleKind kind) { return g_live[static_cast<int>(kind)]; }
void CountHandle(HandleKind kind, int delta) { g_live[static_cast<int>(kind)] += delta; }
