// The threads library's timed waits (in winpthreads, linked in statically) call GetTickCount64,
// which Windows XP lacks, through its import slot __imp_GetTickCount64; the test programs use
// them. Defining the slot here, on the link line before any library, points those calls at a
// clock XP has, and no GetTickCount64 is imported from kernel32. The program itself does not
// link it: its own imports stay as its code makes them, for the import check to judge.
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
