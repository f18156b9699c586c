/*
 * Opens or creates the key with the ordinary registry API, then passes the value to NtSetValueKey,
 * looked up in ntdll.dll at run time, with both lengths counted by the caller.
 */
#include "tests/support/exact_registry_value.h"

#include "forms/system_function.h"

namespace delmo::testing {
namespace {

struct CountedName {
  USHORT Length;
  USHORT MaximumLength;
  wchar_t* Buffer;
};
using SetValueKeyFn = LONG(NTAPI*)(HANDLE key, CountedName* name, ULONG title_index, ULONG type,
                                   void* data, ULONG bytes);

}  // namespace

bool PutExactValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type,
                   const std::string& bytes, REGSAM view) {
  const auto set_value = forms::SystemFunction<SetValueKeyFn>(L"ntdll.dll", "NtSetValueKey");
  HKEY h = nullptr;
  if (!set_value || RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &h,
                                    nullptr) != ERROR_SUCCESS)
    return false;
  std::wstring counted_name = name;
  // Both lengths are in bytes without the terminating NUL: a name of four characters gives 8 and
  // 8.
  const auto name_bytes = static_cast<USHORT>(counted_name.size() * sizeof(wchar_t));
  CountedName counted{name_bytes, name_bytes, counted_name.data()};
  std::string data = bytes;
  // Status 0 alone counts as stored, and the byte count goes down unrounded.
  const bool stored = set_value(h, &counted, 0, type, data.data(), static_cast<ULONG>(data.size())) == 0;
  RegCloseKey(h);
  return stored;
}

}  // namespace delmo::testing
