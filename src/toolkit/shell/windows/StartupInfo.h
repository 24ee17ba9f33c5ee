#pragma once
// The Windows pieces of the desktop's side that tests look at directly.

#include "toolkit/shell/Desktop.h"

// The main window's first appearance for a STARTUPINFO's dwFlags and
// wShowWindow: maximised for SW_SHOWMAXIMIZED, minimised without activation
// for the minimising requests, the designed size for any other or none.
ShowRequest ShowRequestOf(unsigned long startupFlags, unsigned short showWindow);
