// The notifications the platform sends a parent about one of its children,
// in one table: how each names its child. The parent's control hands each
// to that child's control (TControl::HandleReflected), and what the child
// answers is the parent's answer. A new control class handles its own in its
// own file.
//
//   by the child's window in lParam: WM_COMMAND, WM_HSCROLL, WM_VSCROLL,
//       WM_CTLCOLORBTN, _EDIT, _LISTBOX, _SCROLLBAR, _STATIC, WM_VKEYTOITEM,
//       WM_CHARTOITEM;
//   by NMHDR::hwndFrom: WM_NOTIFY;
//   by the item structure's window: WM_DRAWITEM, WM_COMPAREITEM,
//       WM_DELETEITEM;
//   by the control identifier: WM_MEASUREITEM. It can come while the child's
//       window is being made (an owner-drawn list measures its items in its
//       WM_CREATE), before its control exists: that one gets the parent's
//       own handling, and the platform's default height.
//
// These stay with the parent: its own scroll bars (WM_HSCROLL, WM_VSCROLL
// with lParam 0), a menu's or accelerator's WM_COMMAND (lParam 0), owner-drawn
// menu items (ODT_MENU), WM_CTLCOLORDLG and WM_CTLCOLORMSGBOX.
#pragma once

#include "ui/Win32.h"

// The child window msg is about, or null when it is the parent's own.
HWND NotifyingChild(HWND parent, UINT msg, WPARAM wp, LPARAM lp);
