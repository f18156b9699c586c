#pragma once

// One watcher (`rtp_mode`): attaches to one shell window, reports each location it shows and,
// while monitoring, the items selected in its folder view.

#include <functional>
#include <memory>
#include <string>

#include "app/rtp/watch_ports.h"

namespace delmo::app::rtp {

class Watcher : public std::enable_shared_from_this<Watcher>, private BrowserSink {
 public:
  Watcher() = default;
  ~Watcher() override;
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // Events, in their declaration order.
  std::function<void(std::wstring& path)> FolderChanged;
  std::function<void(const std::wstring& name, std::wstring& path)> ItemSelected;
  std::function<void()> SelectionStarted;
  std::function<void()> IEClosed;

  // The watched window's handle, read once as it attaches; 0 when detached or unreachable.
  LONG_PTR IEKey() const { return IEObject_ ? key_ : 0; }
  // The handle of the window last attached, kept once it detached (a window that quit).
  LONG_PTR WindowKey() const { return key_; }
  // Attaches to the window; true when every step worked. A failing step ends it, and what was
  // done stays done: a web page stays attached (its navigations keep arriving) with false.
  // `shown` is the location the window already reported to an earlier watcher: it is not
  // reported again.
  bool AddSubClass(std::shared_ptr<BrowserPort> value, const std::wstring& shown = {});
  // The location the last attach found the window showing, reported or not.
  const std::wstring& Location() const { return location_; }
  // Detaches from the window and its folder view.
  void SetIENothing();
  void EnabledMonitoring(bool value) { monitoring_ = value; }
  bool Monitoring() const { return monitoring_; }
  bool Attached() const { return IEObject_ != nullptr; }
  bool HasFolderView() const { return SpaceIE_ != nullptr; }

  // A location URL as a path: "file:///" removed, "/" turned into "\", %XX decoded for the
  // codes 32 to 255 through the ANSI code page.
  static std::wstring ValidatePath(const std::wstring& nstr);

  // Reports the folder view's selection while monitoring; false when the selection could not
  // be read. AddSubClass runs it once.
  bool SpaceIE_SelectionChanged();

 private:
  // Window events.
  void DocumentComplete(const std::wstring& url) override;
  void TitleChange() override;
  void Quit() override;

  void ReportLocation(const std::wstring& shown);
  void TakeFolderView();
  void DropFolderView();

  std::shared_ptr<BrowserPort> IEObject_;
  AdvicePtr ieAdvice_;
  std::shared_ptr<FolderViewPort> SpaceIE_;
  AdvicePtr spaceAdvice_;
  bool monitoring_ = false;
  LONG_PTR key_ = 0;
  std::wstring location_;
};

}  // namespace delmo::app::rtp
