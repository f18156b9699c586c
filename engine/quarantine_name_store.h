#pragma once
// The quarantine folder's names as this process last knew them, so that a quarantine beside
// thousands of entries does not read them all again.
//
// They are trusted while a FIX run keeps them (KeepQuarantineNames), and otherwise only while
// the folder still bears the last write time this process gave it after its own last change:
// one 100-ns unit before that change's own time, a time no later change can give the folder.
// Anything else that adds, removes or renames an entry (the quarantine window's deletes, a user,
// another program) moves the time on, and the folder is read again. A file system that cannot
// keep that exact time is read for each quarantine.

#include <string>

#include "engine/quarantine_names.h"

namespace delmo::engine {

// The folder's names, read now unless the kept ones are still the folder's own.
QuarantineFolderNames& QuarantineNamesOf(const std::wstring& folder);

// After a change of this process's own to the folder whose names were taken or freed with it:
// marks the folder so that the names are kept for the next quarantine.
void QuarantineFolderChangedByUs(const std::wstring& folder);

}  // namespace delmo::engine
