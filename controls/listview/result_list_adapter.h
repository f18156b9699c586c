// The scanners' view of a result list (engine::ResultList) over a ucHyperListNG, so frmMain
// and the tests hand the real control to the detectors. A list whose window is made on first
// need gives the adapter what makes it; it runs before every use.
#pragma once

#include <functional>
#include <utility>

#include "controls/listview/uc_hyper_list_ng.h"
#include "engine/scan_surface.h"

namespace delmo::controls {

class ResultListAdapter final : public engine::ResultList {
 public:
  explicit ResultListAdapter(ucHyperListNG& list, std::function<void()> make = nullptr)
      : list_(list), make_(std::move(make)) {}

  long count() const override { return List().count(); }
  void ItemAdd(long row, const std::wstring& key, const std::wstring& text, long icon,
               long small_icon) override {
    List().ItemAdd(row, key, text, icon, small_icon);
  }
  void SubItemsAdd(long row, long sub_item, const std::wstring& text) override {
    List().SubItemsAdd(row, sub_item, text);
  }
  std::wstring ItemText(long row) const override { return List().ItemText(row); }
  std::wstring SubItemText(long row, long sub_item) const override {
    return List().SubItemText(row, sub_item);
  }
  void SetSubItemText(long row, long sub_item, const std::wstring& text) override {
    List().SubItemText(row, sub_item, text);
  }
  long ItemIcon(long row) const override { return List().ItemIcon(row); }
  void SetItemIcon(long row, long icon) override { List().ItemIcon(row, icon); }
  bool ItemGhosted(long row) const override { return List().ItemGhosted(row); }
  void SetItemGhosted(long row, bool ghosted) override { List().ItemGhosted(row, ghosted); }

 private:
  ucHyperListNG& List() const {
    if (make_) make_();
    return list_;
  }

  ucHyperListNG& list_;
  std::function<void()> make_;
};

}  // namespace delmo::controls
