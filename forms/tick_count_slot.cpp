// The threads library's timed waits (winpthreads, linked in statically, which the program and
// the tests reach through the standard library's threads) call GetTickCount64, which Windows XP
// lacks, through its import slot __imp_GetTickCount64. Defining the slot here, on the link line
// before any library, points every such call at a clock XP has, and no program imports
// GetTickCount64 from kernel32 at all.
#include <windows.h>

#include "forms/clock.h"

namespace {
ULONGLONG WINAPI TickCount64() { return delmo::forms::Milliseconds(); }
}  // namespace

#if defined(__i386__)
#define DELMO_TICK_COUNT_SLOT "__imp__GetTickCount64@0"  // stdcall decoration of 32-bit code
#else
#define DELMO_TICK_COUNT_SLOT "__imp_GetTickCount64"
#endif
extern "C" {
extern ULONGLONG(WINAPI* const delmo_tick_count_slot)() __asm__(DELMO_TICK_COUNT_SLOT);
ULONGLONG(WINAPI* const delmo_tick_count_slot)() = TickCount64;
}
