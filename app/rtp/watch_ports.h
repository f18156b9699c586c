#pragma once

// What the watch logic sees of the shell's window collection, its browser windows and their
// folder views. The production side wraps the shell's COM objects (com_shell_windows.h);
// tests pass fakes. No shell COM header is needed here.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace delmo::app::rtp {

// An event connection; destroying it disconnects.
struct Advice {
  virtual ~Advice() = default;
};
using AdvicePtr = std::unique_ptr<Advice>;

// The folder view a window shows.
struct FolderViewPort {
  virtual ~FolderViewPort() = default;
  // Name and path of each selected item, in the view's order.
  virtual HRESULT SelectedItems(std::vector<std::pair<std::wstring, std::wstring>>& items) = 0;
  virtual HRESULT OnSelectionChanged(std::function<void()> handler, AdvicePtr& advice) = 0;
};

// The events of a browser window.
struct BrowserSink {
  virtual ~BrowserSink() = default;
  virtual void DocumentComplete(const std::wstring& url) = 0;
  virtual void TitleChange() = 0;
  virtual void Quit() = 0;
};

// One Explorer or Internet Explorer window.
struct BrowserPort {
  virtual ~BrowserPort() = default;
  virtual HRESULT Hwnd(LONG_PTR& hwnd) = 0;
  virtual HRESULT LocationURL(std::wstring& url) = 0;
  // E_NOINTERFACE when the window shows something that is not a folder (a web page).
  virtual HRESULT FolderView(std::shared_ptr<FolderViewPort>& view) = 0;
  virtual HRESULT Advise(BrowserSink& sink, AdvicePtr& advice) = 0;
};

// The shell's collection of open windows, by 0-based index.
struct ShellWindowsPort {
  virtual ~ShellWindowsPort() = default;
  virtual HRESULT Count(long& count) = 0;
  virtual HRESULT Item(long index, std::shared_ptr<BrowserPort>& window) = 0;
  virtual HRESULT OnWindowRegistered(std::function<void(long cookie)> handler, AdvicePtr& advice) = 0;
};

// Makes a new collection object.
using ShellWindowsFactory = std::function<HRESULT(std::unique_ptr<ShellWindowsPort>&)>;

}  // namespace delmo::app::rtp
