// Wine hands out a freed process or thread ID again, first freed first, once enough IDs are
// free. A test that needs a new program under the ID of one that ended moves that ID to the
// front by starting and ending threads of its own.
#pragma once

#include <windows.h>

namespace delmo::testing {

// Neither a process nor a thread has the id: the last handle to what had it is closed.
bool IdFree(DWORD id);

// When the id is free, makes it the next one handed out (true). False when it is not among the
// free IDs (a handle still holds its process) or was not reached within the bound.
bool MakeIdNextToGo(DWORD id);

// Ends a child the test started and closes both its handles, so that nothing of the test keeps
// its ID; the handles are left null.
void EndAndLetGo(PROCESS_INFORMATION& child, UINT exit_code);

}  // namespace delmo::testing
