// Read-only aliases of the control's stores that a host may hold, in place of the old array
// aliases. Cutting an alias (DeAllocatePointer, ClearList, teardown) empties every copy of its
// view at once, so a host never reads a store that was replaced or freed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/listview/core/list_model.h"

namespace delmo::controls {

template <class T>
class StoreView {
 public:
  StoreView() = default;
  // The store while the alias stands; nullptr once it was cut (or the store is missing).
  const T* get() const {
    const auto link = link_.lock();
    return link ? (*link)() : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }

 private:
  friend class StoreAliases;
  using Link = std::function<const T*()>;
  explicit StoreView(std::weak_ptr<const Link> link) : link_(std::move(link)) {}
  std::weak_ptr<const Link> link_;
};

class StoreAliases {
 public:
  // The keys the aliases are recorded under.
  static constexpr const wchar_t* kRecordsKey = L"m_HLIStc";
  static constexpr const wchar_t* kItemsKey = L"m_cListItems";

  explicit StoreAliases(const ListModel& model) : model_(model) {}

  StoreView<RecordStore> Records();
  StoreView<ListModel::ItemStore> Items();
  // Cuts the alias recorded under key; false when there is none.
  bool Cut(const std::wstring& key);
  // Cuts every alias.
  void CutAll();
  size_t Count() const { return links_.size(); }

 private:
  template <class T>
  StoreView<T> View(const wchar_t* key, std::function<const T*()> read);

  const ListModel& model_;
  std::vector<std::pair<std::wstring, std::shared_ptr<const void>>> links_;
};

}  // namespace delmo::controls
