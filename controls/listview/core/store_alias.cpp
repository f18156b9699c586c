/*
 * Hands out views of the model's stores and revokes them by key. links_ holds the lasting
 * shared_ptr to each reader and a view only a weak_ptr, so erasing one entry empties all its
 * copies. The reader runs at each get(), so a view asks the model afresh every time.
 */
#include "controls/listview/core/store_alias.h"

#include <algorithm>

namespace delmo::controls {

template <class T>
StoreView<T> StoreAliases::View(const wchar_t* key, std::function<const T*()> read) {
  using Link = typename StoreView<T>::Link;
  // Reusing the link lets one Cut reach every view of the key. The cast relies on each key being
  // used with a single T, since links_ has erased the type.
  for (const auto& [name, link] : links_)
    if (name == key) return StoreView<T>(std::static_pointer_cast<const Link>(link));
  auto link = std::make_shared<const Link>(std::move(read));
  links_.emplace_back(key, link);
  return StoreView<T>(link);
}

StoreView<RecordStore> StoreAliases::Records() {
  return View<RecordStore>(kRecordsKey, [this] { return model_.Records(); });
}

StoreView<ListModel::ItemStore> StoreAliases::Items() {
  return View<ListModel::ItemStore>(kItemsKey, [this] { return &model_.Items(); });
}

bool StoreAliases::Cut(const std::wstring& key) {
  const auto it = std::find_if(links_.begin(), links_.end(),
                               [&](const auto& entry) { return entry.first == key; });
  if (it == links_.end()) return false;
  links_.erase(it);
  return true;
}

void StoreAliases::CutAll() {
  links_.clear();
}

}  // namespace delmo::controls
