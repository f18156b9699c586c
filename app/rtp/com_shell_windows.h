#pragma once

// The watch ports over the shell's own objects: the window collection (IShellWindows), each
// window (IWebBrowser2) and its folder view (IShellFolderViewDual), with their events through
// one dispatch sink each. Runs on the window thread, a single-threaded apartment.

#include <exdisp.h>

#include <memory>

#include "app/rtp/watch_ports.h"

namespace delmo::app::rtp {

// Wraps a collection the caller already has (AddRefs it).
std::unique_ptr<ShellWindowsPort> WrapShellWindows(IShellWindows* windows);

// "New ShellWindows": the shell's collection, in or out of process.
HRESULT ComShellWindows(std::unique_ptr<ShellWindowsPort>& port);

}  // namespace delmo::app::rtp
