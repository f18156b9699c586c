/*
 * Sets, deletes and probes registry values by one of two routes, chosen by whether the name holds
 * a NUL. Plain names are copied into a terminated string for the Win32 call; the others are
 * wrapped as a counted name and passed to functions looked up in ntdll. When that second route
 * cannot be taken, set and delete report failure, whereas the probe answers that the value is not
 * known to be missing.
 */
#include "system/reg_value_names.h"

#include <string>

#include "forms/system_function.h"
#include "system/core/nt_layouts.h"

namespace delmo::sys {
namespace {

using CountedName = nt::UnicodeStringT<std::uintptr_t>;

constexpr LONG kStatusSuccess = 0;
constexpr LONG kStatusObjectNameNotFound = static_cast<LONG>(0xC0000034);
constexpr ULONG kKeyValueBasicInformation = 0;

struct RegistryNtApi {
  LONG(NTAPI* SetValueKey)(HANDLE key, CountedName* name, ULONG title_index, ULONG type, const void* data,
                           ULONG bytes);
  LONG(NTAPI* DeleteValueKey)(HANDLE key, CountedName* name);
  LONG(NTAPI* QueryValueKey)(HANDLE key, CountedName* name, ULONG info_class, void* buffer, ULONG length,
                             ULONG* result_length);
};

// Looked up once, on the first call, and shared afterwards. A pointer may be null, so each caller
// tests the one it needs before using it.
const RegistryNtApi& Native() {
  static const RegistryNtApi api = [] {
    const wchar_t* ntdll = L"ntdll.dll";
    return RegistryNtApi{
        forms::SystemFunction<decltype(RegistryNtApi::SetValueKey)>(ntdll, "NtSetValueKey"),
        forms::SystemFunction<decltype(RegistryNtApi::DeleteValueKey)>(ntdll, "NtDeleteValueKey"),
        forms::SystemFunction<decltype(RegistryNtApi::QueryValueKey)>(ntdll, "NtQueryValueKey")};
  }();
  return api;
}

bool HoldsNul(std::wstring_view name) { return name.find(L'\0') != std::wstring_view::npos; }

// The counted form of a name; nothing for one longer than a counted string holds.
bool Counted(std::wstring_view name, CountedName& counted) {
  // Length is a 16-bit byte count: 0xFFFF / 2 gives 32767 characters, or 65534 bytes, the largest
  // even size that fits.
  constexpr std::size_t kMaxChars = 0xFFFF / sizeof(wchar_t);
  if (name.size() > kMaxChars) return false;
  counted.Length = static_cast<std::uint16_t>(name.size() * sizeof(wchar_t));
  counted.MaximumLength = counted.Length;
  // Points into the caller's characters without a copy, so the name must outlive the counted form.
  counted.Buffer = reinterpret_cast<std::uintptr_t>(name.data());
  return true;
}

}  // namespace

bool ValueKnownMissing(HKEY key, std::wstring_view name) {
  if (!HoldsNul(name))
    return RegQueryValueExW(key, std::wstring(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_FILE_NOT_FOUND;
  CountedName counted{};
  if (!Native().QueryValueKey || !Counted(name, counted)) return false;
  // Only the status matters here. A name too long for these 64 bytes gives a status other than
  // name-not-found, so the value still counts as present.
  unsigned char basic[64];
  ULONG needed = 0;
  return Native().QueryValueKey(key, &counted, kKeyValueBasicInformation, basic, sizeof(basic), &needed) ==
         kStatusObjectNameNotFound;
}

bool SetValueByName(HKEY key, std::wstring_view name, DWORD type, const void* data, DWORD bytes) {
  if (!HoldsNul(name))
    return RegSetValueExW(key, std::wstring(name).c_str(), 0, type, static_cast<const BYTE*>(data), bytes) ==
           ERROR_SUCCESS;
  CountedName counted{};
  return Native().SetValueKey && Counted(name, counted) &&
         Native().SetValueKey(key, &counted, 0, type, data, bytes) == kStatusSuccess;
}

bool DeleteValueByName(HKEY key, std::wstring_view name) {
  if (!HoldsNul(name)) return RegDeleteValueW(key, std::wstring(name).c_str()) == ERROR_SUCCESS;
  CountedName counted{};
  return Native().DeleteValueKey && Counted(name, counted) &&
         Native().DeleteValueKey(key, &counted) == kStatusSuccess;
}

}  // namespace delmo::sys
