/*
 * Gives the scanner a surface with no window behind it: the accessors hand out references to the
 * object's own members, so whatever the scanner writes can be read straight from those members by
 * the test. Rows are appended in order and then changed in place by row number. Nothing here
 * clears itself, so a test that scans several times empties the rows and beeps between passes.
 */
#pragma once

// A recording ScanSurface for the scanner tests: rows, captions and beeps are kept, options are
// answered from a table, and the yield can run a test's hook (a nested scan, a Stop).

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scan_surface.h"

namespace delmo::engine::testing {

struct Row {
  std::wstring name;
  long icon = 0;
  std::map<long, std::wstring> sub;  // 1 path, 2 size, 3 status
  bool ghosted = false;
  std::wstring key;  // a registry row's: what FIX acts on

  // Throws std::out_of_range if column 1 was never set, whereas SubItemText answers an empty
  // string for a missing column.
  const std::wstring& path() const { return sub.at(1); }
};

class RecordingList final : public ResultList {
 public:
  std::vector<Row> rows;

  long count() const override { return static_cast<long>(rows.size()); }
  void ItemAdd(long row, const std::wstring& key, const std::wstring& text, long icon,
               long small_icon) override {
    // Rows count from zero, so a new row's number equals the current count: the third must arrive
    // as 2. A mismatch fails the test, but the row is still appended.
    EXPECT_EQ(row, count());
    EXPECT_EQ(small_icon, 0);
    rows.push_back({text, icon, {}, false, key});
  }
  void SubItemsAdd(long row, long sub_item, const std::wstring& text) override {
    rows.at(static_cast<size_t>(row)).sub[sub_item] = text;
  }
  std::wstring ItemText(long row) const override { return rows.at(static_cast<size_t>(row)).name; }
  std::wstring SubItemText(long row, long sub_item) const override {
    const auto& sub = rows.at(static_cast<size_t>(row)).sub;
    const auto it = sub.find(sub_item);
    return it == sub.end() ? std::wstring() : it->second;
  }
  void SetSubItemText(long row, long sub_item, const std::wstring& text) override {
    SubItemsAdd(row, sub_item, text);
  }
  long ItemIcon(long row) const override { return rows.at(static_cast<size_t>(row)).icon; }
  void SetItemIcon(long row, long icon) override { rows.at(static_cast<size_t>(row)).icon = icon; }
  bool ItemGhosted(long row) const override { return rows.at(static_cast<size_t>(row)).ghosted; }
  void SetItemGhosted(long row, bool ghosted) override {
    rows.at(static_cast<size_t>(row)).ghosted = ghosted;
  }
};

class RecordingCaption final : public Caption {
 public:
  std::wstring text;
  int changes = 0;
  void SetCaption(const std::wstring& t) override {
    text = t;
    // Counts calls, including those that set the same text again.
    ++changes;
  }
};

class FakeSurface final : public ScanSurface {
 public:
  RecordingList files;
  RecordingList registry;
  RecordingCaption threat, scanned, reg, not_read, status;
  // Starts zeroed, so an option reads 0 until Set changes it. The enum's values must stay below
  // 11.
  std::array<int, 11> options{};  // indexed by ScanOption
  std::vector<std::pair<unsigned, unsigned>> beeps;
  std::vector<std::wstring> spoken;
  std::function<void()> on_yield;
  int yields = 0;

  void Set(ScanOption box, int value) { options[static_cast<size_t>(box)] = value; }

  ResultList& lvResult() override { return files; }
  ResultList& lvReg() override { return registry; }
  Caption& lblThreat() override { return threat; }
  Caption& lblJum() override { return scanned; }
  Caption& lblReg() override { return reg; }
  Caption& lblNotRead() override { return not_read; }
  Caption& lblFile() override { return status; }
  int Option(ScanOption box) const override { return options[static_cast<size_t>(box)]; }
  void YieldPoint() override {
    ++yields;
    if (on_yield) {
      auto hook = std::move(on_yield);  // a hook never runs inside itself
      hook();
      // Puts the hook back unless it installed a successor while running; one that set on_yield to
      // nullptr is put back too.
      if (!on_yield) on_yield = std::move(hook);
    }
  }
  void Beep(unsigned hz, unsigned ms) override { beeps.emplace_back(hz, ms); }
  void Speak(const std::wstring& text) override { spoken.push_back(text); }
};

}  // namespace delmo::engine::testing
