#pragma once

// What the scanners of the engine and of the system inspection see of the main window: the two
// result lists, the status labels, the option boxes, the yield, the beep and the speaker.
// frmMain fills it with its real controls at start-up; tests fill it with a recording fake.
// No window header is included here: detectors never reach a window directly.

#include <string>

namespace delmo::engine {

// The item members of a result list (lvResult, lvReg) that the scanners use. Rows are 0-based
// and ItemAdd appends at index == count(); sub-item columns are numbered from 1.
class ResultList {
 public:
  virtual ~ResultList() = default;

  virtual long count() const = 0;
  // ItemAdd(row, key, text, icon, small icon): the small icon is always 0; the key is empty but
  // for registry rows, whose key keeps what FIX acts on.
  virtual void ItemAdd(long row, const std::wstring& key, const std::wstring& text, long icon,
                       long small_icon) = 0;
  virtual void SubItemsAdd(long row, long sub_item, const std::wstring& text) = 0;

  virtual std::wstring ItemText(long row) const = 0;
  virtual std::wstring SubItemText(long row, long sub_item) const = 0;
  virtual void SetSubItemText(long row, long sub_item, const std::wstring& text) = 0;

  virtual long ItemIcon(long row) const = 0;
  virtual void SetItemIcon(long row, long icon) = 0;

  virtual bool ItemGhosted(long row) const = 0;
  virtual void SetItemGhosted(long row, bool ghosted) = 0;
};

// A list that keeps nothing: the surface used when no window is attached, and a base for
// lists that only count.
class DiscardingList : public ResultList {
 public:
  long count() const override { return 0; }
  void ItemAdd(long, const std::wstring&, const std::wstring&, long, long) override {}
  void SubItemsAdd(long, long, const std::wstring&) override {}
  std::wstring ItemText(long) const override { return {}; }
  std::wstring SubItemText(long, long) const override { return {}; }
  void SetSubItemText(long, long, const std::wstring&) override {}
  long ItemIcon(long) const override { return 0; }
  void SetItemIcon(long, long) override {}
  bool ItemGhosted(long) const override { return false; }
  void SetItemGhosted(long, bool) override {}
};

// A label's caption (lblThreat, lblJum, lblReg, lblNotRead, the status label lblFile).
class Caption {
 public:
  virtual ~Caption() = default;
  virtual void SetCaption(const std::wstring& text) = 0;
};

// The options dialog's check boxes, read live by value (0, 1 or 2: "exactly 1" and "not 0"
// differ).
enum class ScanOption {
  ck1,     // filter by extension
  ck2,     // auto fix/delete after found
  ck3,     // heuristics
  ck4,     // services, processes, start-up and modules
  ck5,     // registry values
  ck6,     // hidden objects
  ckPE,    // PE files
  ckMul,   // multimedia files
  ckHer,   // VBScript heuristics
  Check1,  // run at start-up
  Check2,  // Explorer context menu
};

class ScanSurface {
 public:
  virtual ~ScanSurface() = default;

  virtual ResultList& lvResult() = 0;  // file results: Name, Path, Size, Status
  virtual ResultList& lvReg() = 0;     // registry results: Registry Name, Path, Size, Reg Status

  virtual Caption& lblThreat() = 0;  // "Virus Found : n file(s)"
  virtual Caption& lblJum() = 0;     // "File Scanned : n file(s)"
  virtual Caption& lblReg() = 0;     // "Registry Found : n file(s)"
  virtual Caption& lblNotRead() = 0; // "Not Read : n item(s)", shown once n is above 0
  virtual Caption& lblFile() = 0;    // the path in hand

  virtual int Option(ScanOption box) const = 0;

  // Pumps pending window messages (throttled); a Stop click runs nested in here.
  virtual void YieldPoint() = 0;
  // Tone of hz for ms milliseconds.
  virtual void Beep(unsigned hz, unsigned ms) = 0;
  // Best effort, synchronous, silent on failure.
  virtual void Speak(const std::wstring& text) = 0;
};

// The surface every scanner writes through. Until one is installed, a surface that keeps
// nothing, answers 0 for every option and never yields.
ScanSurface& Surface();
// Installs a surface (nullptr goes back to the empty one); returns the previous one, so tests
// can restore it.
ScanSurface* SetSurface(ScanSurface* surface);

// Installs a surface for the lifetime of the object.
class ScopedSurface {
 public:
  explicit ScopedSurface(ScanSurface& surface) : previous_(SetSurface(&surface)) {}
  ~ScopedSurface() { SetSurface(previous_); }
  ScopedSurface(const ScopedSurface&) = delete;
  ScopedSurface& operator=(const ScopedSurface&) = delete;

 private:
  ScanSurface* previous_;
};

}  // namespace delmo::engine
