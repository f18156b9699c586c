// The scanners' view of a result list (engine::ResultList) over a ucHyperListNG, so frmMain
// and the tests hand the real control to the detectors.
#pragma once

#include "controls/listview/uc_hyper_list_ng.h"
#include "engine/scan_surface.h"

namespace delmo::controls {

class ResultListAdapter final : public engine::ResultList {
 public:
  explicit ResultListAdapter(ucHyperListNG& list) : list_(list) {}

  long count() const override { return list_.count(); }
  void ItemAdd(long row, const std::wstring& key, const std::wstring& text, long icon,
               long small_icon) override {
    list_.ItemAdd(row, key, text, icon, small_icon);
  }
  void SubItemsAdd(long row, long sub_item, const std::wstring& text) override {
    list_.SubItemsAdd(row, sub_item, text);
  }
  std::wstring ItemText(long row) const override { return list_.ItemText(row); }
  std::wstring SubItemText(long row, long sub_item) const override {
    return list_.SubItemText(row, sub_item);
  }
  void SetSubItemText(long row, long sub_item, const std::wstring& text) override {
    list_.SubItemText(row, sub_item, text);
  }
  long ItemIcon(long row) const override { return list_.ItemIcon(row); }
  void SetItemIcon(long row, long icon) override { list_.ItemIcon(row, icon); }
  bool ItemGhosted(long row) const override { return list_.ItemGhosted(row); }
  void SetItemGhosted(long row, bool ghosted) override { list_.ItemGhosted(row, ghosted); }

 private:
  ucHyperListNG& list_;
};

}  // namespace delmo::controls
