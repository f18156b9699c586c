#include "system/registry.h"

#include <algorithm>
#include <cmath>

#include "system/reg_value_names.h"

namespace delmo::sys {
namespace {

// An open key, closed when it goes. Opening "" hands back the root itself, which is not ours
// to close.
class OpenKey {
 public:
  OpenKey(HKEY root, HKEY key) : root_(root), key_(key) {}
  ~OpenKey() {
    if (key_ && key_ != root_) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

 private:
  HKEY root_;
  HKEY key_;
};

// Stands for HKLM in the 64-bit view; never handed to Windows itself.
const HKEY kLocalMachine64 = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000100)));

// The predefined key a root of this layer stands for, and the view its keys are opened in.
struct RootInView {
  HKEY root;
  REGSAM view;
};

RootInView InView(HKEY root) {
  if (root == kLocalMachine64) return {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY};
  return {root, 0};
}

OpenKey OpenForRead(HKEY root, std::wstring_view key, REGSAM access = MAXIMUM_ALLOWED) {
  HKEY h = nullptr;
  const RootInView r = InView(root);
  if (!root || RegOpenKeyExW(r.root, std::wstring(key).c_str(), 0, access | r.view, &h) != ERROR_SUCCESS)
    h = nullptr;
  return OpenKey(r.root, h);
}

OpenKey OpenForWrite(HKEY root, std::wstring_view key) {
  HKEY h = nullptr;
  const RootInView r = InView(root);
  if (!root || RegCreateKeyExW(r.root, std::wstring(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               MAXIMUM_ALLOWED | r.view, nullptr, &h, nullptr) != ERROR_SUCCESS)
    h = nullptr;
  return OpenKey(r.root, h);
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// A value's data as the scans read it. `data` holds `bytes` and zeros past them. A string keeps
// every character but a terminating NUL: Windows stores it without one when the writer leaves it
// out. Any other type reads as text less its last character (a DWORD gives one).
std::wstring EnumeratedText(DWORD type, const std::wstring& data, DWORD bytes) {
  if (IsStringType(type)) {
    std::size_t chars = (bytes + 1) / 2;  // an odd last byte is a character's low half
    if (chars > 0 && data[chars - 1] == L'\0') --chars;
    return data.substr(0, chars);
  }
  const long chars = std::max(0L, std::lrint(bytes / 2.0 - 1));
  return data.substr(0, static_cast<std::size_t>(chars));
}

bool SetValue(HKEY root, std::wstring_view key, std::wstring_view name, DWORD type,
              const void* data, DWORD bytes) {
  const auto k = OpenForWrite(root, key);
  return k && SetValueByName(k.get(), name, type, data, bytes);
}

// Never more tries than this for a value that keeps growing between two reads.
constexpr int kMaxReadRounds = 8;
constexpr DWORD kFirstNameChars = 2048;
constexpr DWORD kFirstDataBytes = 2048;

class RegistryItself final : public RegistryWriter {
 public:
  bool SetString(HKEY root, std::wstring_view key, std::wstring_view name,
                 std::wstring_view text) override {
    return SetRegString(root, key, name, text);
  }
  bool SetDword(HKEY root, std::wstring_view key, std::wstring_view name,
                std::int32_t value) override {
    return SetRegDword(root, key, name, value);
  }
  bool DeleteValue(HKEY root, std::wstring_view key, std::wstring_view name) override {
    return DeleteRegValue(root, key, name);
  }
};

RegistryItself gRegistryItself;
RegistryWriter* gWriter = &gRegistryItself;

}  // namespace

HKEY RootHandle(RegRoot root) {
  switch (root) {
    case RegRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegRoot::Users: return HKEY_USERS;
    case RegRoot::None: break;
  }
  return nullptr;
}

HKEY LocalMachine64() { return kLocalMachine64; }

HKEY RootHandle(const RegRowTarget& target) {
  return target.view64 && target.root == RegRoot::LocalMachine ? kLocalMachine64 : RootHandle(target.root);
}

std::wstring GetRegString(HKEY root, std::wstring_view key, std::wstring_view name) {
  const auto k = OpenForRead(root, key);
  if (!k) return {};
  const std::wstring value_name(name);
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(k.get(), value_name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  std::wstring text(size / 2 + 1, L'\0');
  DWORD got = size;
  if (RegQueryValueExW(k.get(), value_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                       &got) != ERROR_SUCCESS)
    return {};
  text.resize(std::min(got, size) / 2);
  std::erase(text, L'\0');
  return text;
}

bool SetRegString(HKEY root, std::wstring_view key, std::wstring_view name, std::wstring_view text) {
  // Stored with its terminating NUL: Windows itself reads some of these values (Shell, Userinit,
  // the verb's command) and expects one.
  const std::wstring data(text);
  return SetValue(root, key, name, REG_SZ, data.c_str(),
                  static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

std::int32_t GetRegDword(HKEY root, std::wstring_view key, std::wstring_view name) {
  const auto k = OpenForRead(root, key);
  if (!k) return 0;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (RegQueryValueExW(k.get(), std::wstring(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                       &size) != ERROR_SUCCESS)
    return 0;
  // Restrictions were often written as 4 binary bytes, which the shell reads as the number.
  if (type != REG_DWORD && !(type == REG_BINARY && size == sizeof(value))) return 0;
  return static_cast<std::int32_t>(value);
}

bool SetRegDword(HKEY root, std::wstring_view key, std::wstring_view name, std::int32_t value) {
  const auto data = static_cast<DWORD>(value);
  return SetValue(root, key, name, REG_DWORD, &data, sizeof(data));
}

bool DeleteRegKey(HKEY root, std::wstring_view key) {
  // An empty path would name the root itself. No view here: RegDeleteKeyExW came after XP.
  if (!root || root == kLocalMachine64 || key.empty()) return false;
  return RegDeleteKeyW(root, std::wstring(key).c_str()) == ERROR_SUCCESS;
}

bool DeleteRegValue(HKEY root, std::wstring_view key, std::wstring_view name) {
  const auto k = OpenForRead(root, key);
  return k && DeleteValueByName(k.get(), name);
}

bool RegValueExists(HKEY root, std::wstring_view key, std::wstring_view name) {
  const RootInView r = InView(root);
  HKEY h = nullptr;
  const LONG opened = root ? RegOpenKeyExW(r.root, std::wstring(key).c_str(), 0, KEY_QUERY_VALUE | r.view, &h)
                           : ERROR_INVALID_HANDLE;
  if (opened != ERROR_SUCCESS) return opened != ERROR_FILE_NOT_FOUND;
  const OpenKey k(r.root, h);
  return !ValueKnownMissing(k.get(), name);
}

bool RegKeyExists(HKEY root, std::wstring_view key) { return static_cast<bool>(OpenForRead(root, key)); }

std::vector<RegValueText> EnumRegValues(HKEY root, std::wstring_view key) {
  std::vector<RegValueText> values;
  const auto k = OpenForRead(root, key, KEY_READ);
  if (!k) return values;

  DWORD name_chars = kFirstNameChars;
  DWORD data_bytes = kFirstDataBytes;
  std::wstring name;
  std::wstring data;  // data_bytes rounded up to whole characters, plus one
  for (DWORD index = 0;; ++index) {
    LSTATUS status = ERROR_MORE_DATA;
    DWORD name_len = 0;
    DWORD type = 0;
    DWORD data_len = 0;
    for (int round = 0; round < kMaxReadRounds && status == ERROR_MORE_DATA; ++round) {
      name.assign(name_chars, L'\0');
      data.assign(data_bytes / 2 + 2, L'\0');
      name_len = name_chars;
      data_len = data_bytes;
      status = RegEnumValueW(k.get(), index, name.data(), &name_len, nullptr, &type,
                             reinterpret_cast<BYTE*>(data.data()), &data_len);
      if (status == ERROR_MORE_DATA) {
        // A value larger than the buffers: grow them to what the key needs and read it again.
        DWORD max_name = 0;
        DWORD max_data = 0;
        RegQueryInfoKeyW(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &max_name, &max_data, nullptr, nullptr);
        name_chars = std::max({name_chars, max_name + 1, name_len + 1});
        data_bytes = std::max({data_bytes, max_data, data_len});
      }
    }
    if (status != ERROR_SUCCESS) break;
    values.push_back({name.substr(0, std::min<DWORD>(name_len, name_chars)),
                      EnumeratedText(type, data, data_len)});
  }
  return values;
}

RegistryWriter& Writer() { return *gWriter; }

RegistryWriter* SetWriter(RegistryWriter* writer) {
  RegistryWriter* previous = gWriter == &gRegistryItself ? nullptr : gWriter;
  gWriter = writer ? writer : &gRegistryItself;
  return previous;
}

}  // namespace delmo::sys
