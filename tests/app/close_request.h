// What a window manager sends on its close button or Alt-F4, sent to a window of $DISPLAY.
#pragma once

// A WM_DELETE_WINDOW message; false when the display cannot be opened.
bool askWindowToClose(unsigned long window);
