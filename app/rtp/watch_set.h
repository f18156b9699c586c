#pragma once

// The watch of the alert window: one watcher per open shell window (element i watches window
// i), built when the window loads, extended when a window registers and rebuilt whole when a
// watched window quits.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/rtp/watch_ports.h"
#include "app/rtp/watcher.h"

namespace delmo::app::rtp {

class WatchSet {
 public:
  // Every location a watcher reports, with the watcher's index and the window's handle.
  using FolderChangedHandler = std::function<void(int index, LONG_PTR window, const std::wstring& path)>;
  // A watched window quit; the rebuild follows.
  using ClosedHandler = std::function<void(int index, LONG_PTR window)>;
  WatchSet(ShellWindowsFactory factory, FolderChangedHandler onFolderChanged, ClosedHandler onClosed);
  ~WatchSet();
  WatchSet(const WatchSet&) = delete;
  WatchSet& operator=(const WatchSet&) = delete;

  // Detaches every watcher, drops the collection and the elements above 0, makes a new
  // collection and attaches element i to window i. A window reports again only a location
  // other than the one it last reported on attaching. Called again while it runs (a window
  // quitting inside one of its calls), it runs its steps once more when the running pass ends.
  void CompactObject();
  // Attaches watchers, with monitoring on, to the windows no watcher watches yet. Does nothing
  // while a rebuild runs. A window that cannot be read is skipped.
  void Intip();
  // Loads element index when it is the next one; otherwise nothing.
  void AddIEObj(int index);
  // Some element watches the window with this handle.
  bool FindID(LONG_PTR id);
  void ShellIE_WindowRegistered(long cookie);

  bool Compacting() const { return compacting_; }
  // The shell's collection in use; nullptr when none could be made.
  ShellWindowsPort* ShellIE() const { return ShellIE_.get(); }
  // Loaded elements (at least 1).
  int Count() const { return static_cast<int>(elements_.size()); }
  // nullptr outside 0 .. Count() - 1.
  std::shared_ptr<Watcher> Element(int index) const;

 private:
  void RebuildOnce();
  std::shared_ptr<Watcher> MakeElement(int index);
  void SetShell(std::shared_ptr<ShellWindowsPort> shell);
  // Attaches element index to the window with this handle and notes what it shows.
  void Attach(int index, std::shared_ptr<BrowserPort> window, LONG_PTR key);
  // The handles the elements watch (0 for a detached one).
  std::set<LONG_PTR> WatchedKeys() const;
  // Forgets the locations of windows no element watches any more.
  void ForgetUnwatched();

  ShellWindowsFactory factory_;
  FolderChangedHandler onFolderChanged_;
  ClosedHandler onClosed_;
  std::vector<std::shared_ptr<Watcher>> elements_;
  std::shared_ptr<ShellWindowsPort> ShellIE_;
  AdvicePtr registration_;
  // The location each watched window showed when it was last attached, by handle.
  std::map<LONG_PTR, std::wstring> shown_;
  // Elements added, attachments and rebuilds so far: Intip's set of watched handles is stale
  // once it grows.
  unsigned changes_ = 0;
  bool compacting_ = false;
  bool rebuildPending_ = false;
};

}  // namespace delmo::app::rtp
