// SPDX-License-Identifier: MIT
#pragma once

// windows.h for the front-end. Its MessageBox macro would rename the program's own
// MessageBox interface wherever both are seen: the front-end calls MessageBoxW by name.
#include <windows.h>
#undef MessageBox
