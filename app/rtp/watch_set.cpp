/*
 * Keeps a row of watchers matched to positions in the shell's window collection and reports folder
 * changes and closed windows to its owner. A newly registered window leads to Intip, which
 * attaches windows not yet watched; a closed one leads to CompactObject, which rebuilds
 * everything. Calls into the shell can bring events back into this class, so compacting_,
 * rebuildPending_ and changes_ keep nested calls from working on stale state.
 */
#include "app/rtp/watch_set.h"

#include <utility>

namespace delmo::app::rtp {

WatchSet::WatchSet(ShellWindowsFactory factory, FolderChangedHandler onFolderChanged, ClosedHandler onClosed)
    : factory_(std::move(factory)), onFolderChanged_(std::move(onFolderChanged)),
      onClosed_(std::move(onClosed)) {
  // Element 0 exists from here on: a rebuild shrinks to it and adds only from index 1.
  elements_.push_back(MakeElement(0));
}

WatchSet::~WatchSet() {
  for (auto& e : elements_) {
    // Handlers go before the windows, so an event raised while letting go cannot reach the owner
    // or start a rebuild.
    e->FolderChanged = nullptr;
    e->IEClosed = nullptr;
    e->SetIENothing();
  }
  SetShell(nullptr);
}

std::shared_ptr<Watcher> WatchSet::MakeElement(int index) {
  auto w = std::make_shared<Watcher>();
  // A shared pointer captured here would make the watcher own itself and never be freed.
  Watcher* self = w.get();  // the handlers live in the watcher
  w->FolderChanged = [this, index, self](std::wstring& path) {
    if (onFolderChanged_) onFolderChanged_(index, self->IEKey(), path);
  };
  w->IEClosed = [this, index, self] {
    // The owner hears first, because the rebuild detaches this watcher from its window.
    if (onClosed_) onClosed_(index, self->WindowKey());
    CompactObject();
  };
  return w;
}

std::shared_ptr<Watcher> WatchSet::Element(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return elements_[static_cast<std::size_t>(index)];
}

void WatchSet::SetShell(std::shared_ptr<ShellWindowsPort> shell) {
  // The event connection ends before the collection it belongs to is let go.
  registration_.reset();
  ShellIE_ = std::move(shell);
}

void WatchSet::AddIEObj(int index) {
  // Only the next free index adds a watcher: with 3 present, 3 adds one and any other index does
  // nothing.
  if (index != Count()) return;
  elements_.push_back(MakeElement(index));
  ++changes_;
}

bool WatchSet::FindID(LONG_PTR id) { return WatchedKeys().count(id) != 0; }

std::set<LONG_PTR> WatchSet::WatchedKeys() const {
  std::set<LONG_PTR> keys;
  for (const auto& e : elements_) keys.insert(e->IEKey());
  return keys;
}

void WatchSet::Attach(int index, std::shared_ptr<BrowserPort> window, LONG_PTR key) {
  auto e = Element(index);
  if (!e) return;
  ++changes_;
  const auto known = shown_.find(key);
  e->AddSubClass(std::move(window), known != shown_.end() ? known->second : std::wstring());
  // Stored under the watcher's own key, since the key passed in is 0 when the handle could not be
  // read.
  if (e->Attached()) shown_[e->IEKey()] = e->Location();
}

void WatchSet::ForgetUnwatched() {
  const std::set<LONG_PTR> watched = WatchedKeys();
  std::erase_if(shown_, [&watched](const auto& entry) { return watched.count(entry.first) == 0; });
}

void WatchSet::ShellIE_WindowRegistered(long) { Intip(); }

void WatchSet::CompactObject() {
  if (compacting_) {
    rebuildPending_ = true;
    return;
  }
  compacting_ = true;
  do {
    rebuildPending_ = false;
    RebuildOnce();
  } while (rebuildPending_);
  // Waits for the last pass: during a pass the watchers are detached, and their windows'
  // remembered locations would be lost.
  ForgetUnwatched();
  compacting_ = false;
}

void WatchSet::RebuildOnce() {
  ++changes_;
  for (int i = 0; i < Count(); ++i)
    if (auto e = Element(i)) e->SetIENothing();
  SetShell(nullptr);
  elements_.resize(1);  // a watcher running its own event keeps itself alive

  std::unique_ptr<ShellWindowsPort> made;
  // On failure the set is left with one detached watcher and no collection.
  if (FAILED(factory_(made)) || !made) return;
  auto shell = std::shared_ptr<ShellWindowsPort>(std::move(made));
  SetShell(shell);
  AdvicePtr advice;
  if (SUCCEEDED(shell->OnWindowRegistered([this](long cookie) { ShellIE_WindowRegistered(cookie); },
                                          advice)))
    registration_ = std::move(advice);

  long count = 0;
  if (FAILED(shell->Count(count))) return;
  for (long i = 0; i < count && !rebuildPending_; ++i) {
    // Added even if the window then cannot be read, so that watcher i keeps matching position i.
    if (i > 0) AddIEObj(static_cast<int>(i));
    std::shared_ptr<BrowserPort> window;
    const bool read = SUCCEEDED(shell->Item(i, window)) && window;
    if (rebuildPending_) break;  // a window quit inside the call: start over
    if (!read) continue;
    // The handle finds what the window showed when it was last attached.
    LONG_PTR key = 0;
    if (FAILED(window->Hwnd(key))) key = 0;
    Attach(static_cast<int>(i), std::move(window), key);
  }
}

void WatchSet::Intip() {
  // The running rebuild goes through the collection itself.
  if (compacting_) return;
  auto shell = ShellIE_;  // a rebuild inside one of the calls below replaces it
  if (!shell) return;
  long count = 0;
  if (FAILED(shell->Count(count))) return;
  const long n = count - 1;
  std::set<LONG_PTR> watched;
  unsigned watchedAt = changes_ - 1;  // none read yet
  for (long i = 0; i <= n; ++i) {
    // With 2 watchers and 4 windows, AddIEObj ignores i = 0 and 1, then adds watchers 2 and 3.
    if (Count() - 1 < n) AddIEObj(static_cast<int>(i));
    std::shared_ptr<BrowserPort> window;
    if (FAILED(shell->Item(i, window)) || !window) continue;
    LONG_PTR h = 0;
    if (FAILED(window->Hwnd(h))) continue;
    // Read again only after an attachment or a rebuild, which events inside the calls may make.
    if (watchedAt != changes_) {
      watched = WatchedKeys();
      watchedAt = changes_;
    }
    if (watched.count(h) != 0) continue;
    if (auto e = Element(static_cast<int>(i))) {
      e->EnabledMonitoring(true);
      Attach(static_cast<int>(i), std::move(window), h);
    }
  }
}

}  // namespace delmo::app::rtp
