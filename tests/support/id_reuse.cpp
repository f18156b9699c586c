#include "tests/support/id_reuse.h"

#include <unordered_set>
#include <string>
#include <cstdio>

#include "tests/support/pump.h"
#include "tests/support/slowness.h"

namespace delmo::testing {
namespace {

DWORD WINAPI Quit(void*) { return 0; }

// A thread of ours started and ended: it takes the next ID handed out and frees it again,
// behind the others. 0 when no thread could be started.
DWORD CycleOnce() {
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, Quit, nullptr, 0, &id);
  if (!thread) return 0;
  WaitForSingleObject(thread, Patience(5000));
  CloseHandle(thread);
  return id;
}

// Cycles until a thread gets the id (then freed again, last of the free IDs). `before` gets the
// ID of the cycle before that one (0 when it was the first). False once an ID comes round a
// second time without it: every ID freed before it has been handed out, so it was not free.
bool CycleUntil(DWORD id, DWORD& before) {
  std::unordered_set<DWORD> seen;
  before = 0;
  for (int cycles = 0; cycles < 20000; ++cycles) {
    const DWORD got = CycleOnce();
    if (got == id) return true;
    if (got == 0 || !seen.insert(got).second) return false;
    before = got;
  }
  return false;
}

}  // namespace

bool IdFree(DWORD id) {
  for (HANDLE h : {OpenProcess(SYNCHRONIZE, FALSE, id), OpenThread(SYNCHRONIZE, FALSE, id)}) {
    if (!h) continue;
    CloseHandle(h);
    return false;
  }
  return true;
}

bool MakeIdNextToGo(DWORD id) {
  // Wine lets go of an ended process a moment after its end is seen.
  if (!WaitUntil([id] { return IdFree(id); }, 2000)) return false;
  // The cycles' IDs were freed after it; once a cycle got it, they are ahead of it again, in the
  // order they were freed (other programs' threads may end between them).
  DWORD last = 0;
  for (int round = 0; round < 2 && last == 0; ++round)
    if (!CycleUntil(id, last)) return false;
  if (last == 0) return false;
  // The last of them come round: it is next.
  for (int cycles = 0; cycles < 20000; ++cycles) {
    const DWORD got = CycleOnce();
    if (got == 0 || got == id) return false;
    if (got == last) return true;
  }
  return false;
}

void EndAndLetGo(PROCESS_INFORMATION& child, UINT exit_code) {
  if (!child.hProcess) return;
  TerminateProcess(child.hProcess, exit_code);
  WaitForSingleObject(child.hProcess, Patience(5000));
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  child.hProcess = child.hThread = nullptr;
}

}  // namespace delmo::testing
