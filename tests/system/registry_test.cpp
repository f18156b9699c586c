// The registry layer against real keys under HKCU\Software\DelmoTest.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "system/reg_value_names.h"
#include "system/registry.h"
#include "tests/support/exact_registry_value.h"
#include "tests/support/registry_redirect.h"
#include "tests/support/utf16_bytes.h"

namespace delmo::sys {
namespace {

using namespace std::string_literals;

constexpr const wchar_t* kTestKey = L"Software\\DelmoTest";

class RegistryTest : public ::testing::Test {
 protected:
  // Cleared before as well as after, so keys left by a run that broke off cannot change a result.
  RegistryTest() { testing::DeleteKeyTree(HKEY_CURRENT_USER, kTestKey); }
  ~RegistryTest() override { testing::DeleteKeyTree(HKEY_CURRENT_USER, kTestKey); }

  // Stores raw bytes as the test sets them, bypassing the layer under test.
  static void Put(const std::wstring& key, const std::wstring& name, DWORD type, const void* data, size_t bytes) {
    HKEY h = nullptr;
    // ASSERT_EQ needs a function returning void and leaves only Put, so a test continues after a
    // failed write.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, name.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes)),
              ERROR_SUCCESS);
    RegCloseKey(h);
  }
  // Stores exactly the units given. A terminating NUL is written only when the literal spells it
  // out, hence the \0 and the s suffix: L"abc\0"s is 4 units, 8 bytes, while L"abc" is 3 units, 6
  // bytes.
  static void PutText(const std::wstring& name, DWORD type, const std::wstring& units) {
    Put(kTestKey, name, type, units.data(), units.size() * sizeof(wchar_t));
  }
  static void PutDword(const std::wstring& name, DWORD value) { Put(kTestKey, name, REG_DWORD, &value, sizeof(value)); }

  struct Raw {
    DWORD type = 0;
    std::string bytes;
    // Tells a value that is present but empty from one that is missing, as both have no bytes.
    bool found = false;
  };
  // Asks Windows directly, so that the writers are checked without relying on the layer's own
  // readers. A key that cannot be opened gives type 0, no bytes and found false.
  static Raw Read(const std::wstring& key, const std::wstring& name, HKEY root = HKEY_CURRENT_USER) {
    Raw raw;
    HKEY h = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return raw;
    DWORD size = 0;
    // The first query, without a buffer, only gets the size; the second fills the buffer and sets
    // found. The resize then keeps what the second one reported.
    if (RegQueryValueExW(h, name.c_str(), nullptr, &raw.type, nullptr, &size) == ERROR_SUCCESS) {
      raw.bytes.assign(size, '\0');
      raw.found = RegQueryValueExW(h, name.c_str(), nullptr, &raw.type, reinterpret_cast<BYTE*>(raw.bytes.data()),
                                   &size) == ERROR_SUCCESS;
      raw.bytes.resize(size);
    }
    RegCloseKey(h);
    return raw;
  }
  // Takes the length from the string, not from a NUL, so inner and final NULs count: L"\0"s gives
  // two zero bytes.
  static std::string Bytes(const std::wstring& units) {
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(wchar_t));
  }
};

TEST_F(RegistryTest, ReadersByType) {
  PutText(L"sz with NUL", REG_SZ, L"abc\0"s);
  PutText(L"sz without NUL", REG_SZ, L"abc");
  PutText(L"inner NULs", REG_SZ, L"a\0b\0\0c\0"s);
  PutText(L"empty", REG_SZ, L"");
  PutText(L"expand", REG_EXPAND_SZ, L"%windir%\0"s);
  PutText(L"multi", REG_MULTI_SZ, L"a\0b\0\0"s);
  PutText(L"", REG_SZ, L"default\0"s);
  PutText(L"number text", REG_SZ, L"5\0"s);
  PutDword(L"dword", 7);
  PutDword(L"negative", 0xFFFFFFFFu);
  // One array cut to three lengths: only the 4-byte value may read as a number, here 1; with 3 or
  // 8 bytes the result is 0.
  const BYTE binary[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  Put(kTestKey, L"binary", REG_BINARY, binary, 4);  // as XP-era tools wrote restrictions
  Put(kTestKey, L"binary 3", REG_BINARY, binary, 3);
  Put(kTestKey, L"binary 8", REG_BINARY, binary, 8);
  // Little-endian 0xFFFFFFFE, which is -2 as a signed 32-bit number.
  const BYTE minus_two[4] = {0xFE, 0xFF, 0xFF, 0xFF};
  Put(kTestKey, L"binary negative", REG_BINARY, minus_two, sizeof(minus_two));

  // The text reader answers for REG_SZ alone and stops at the first NUL, so "a\0b\0\0c\0" reads as
  // "a"-type data cut short only where the layer's own rules say; expand and multi strings give an
  // empty text. The number reader takes REG_DWORD or four binary bytes and does not parse text, so
  // "5" gives 0.
  const struct {
    const wchar_t* name;
    std::wstring text;
    std::int32_t number;
  } cases[] = {
      {L"sz with NUL", L"abc", 0}, {L"sz without NUL", L"abc", 0}, {L"inner NULs", L"abc", 0},
      {L"empty", L"", 0},          {L"expand", L"", 0},            {L"multi", L"", 0},
      {L"", L"default", 0},        {L"number text", L"5", 0},      {L"dword", L"", 7},
      {L"negative", L"", -1},      {L"binary", L"", 1},            {L"binary 3", L"", 0},
      {L"binary 8", L"", 0},       {L"binary negative", L"", -2},  {L"missing", L"", 0},
  };
  // Every name goes through both readers, which also checks what each returns for a type that is
  // not its own.
  for (const auto& c : cases) {
    EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kTestKey, c.name), c.text) << c.name;
    EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, kTestKey, c.name), c.number) << c.name;
  }
  // A missing key and a null root give the same empty results as a missing value, so callers
  // cannot tell these cases apart by the result.
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, L"Software\\DelmoTest\\missing", L"dword"), L"");
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, L"Software\\DelmoTest\\missing", L"dword"), 0);
  EXPECT_EQ(GetRegString(nullptr, kTestKey, L"sz with NUL"), L"");
  EXPECT_EQ(GetRegDword(nullptr, kTestKey, L"dword"), 0);
}

TEST_F(RegistryTest, WritersStoreWhatTheySayAndCreateLevels) {
  // The constructor removed the whole tree, so the write has to create a, b and c on its way.
  const std::wstring deep = L"Software\\DelmoTest\\a\\b\\c";
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, deep, L"text", L"abc"));
  auto raw = Read(deep, L"text");
  EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(raw.bytes, Bytes(L"abc\0"s));  // with its NUL

  // The empty name is the key's default value. An empty text is still stored with its NUL, two
  // bytes in all.
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"", L""));
  raw = Read(kTestKey, L"");
  EXPECT_TRUE(raw.found);
  EXPECT_EQ(raw.bytes, Bytes(L"\0"s));

  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kTestKey, L"n", -2));
  raw = Read(kTestKey, L"n");
  EXPECT_EQ(raw.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(raw.bytes, std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, kTestKey, L"n"), -2);

  // A string replaces a number of the same name and back.
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"n", L"x"));
  // The type is replaced together with the data, so the number reader now finds a REG_SZ and
  // returns 0 instead of the old -2.
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, kTestKey, L"n"), 0);
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kTestKey, L"n"), L"x");

  EXPECT_FALSE(SetRegString(nullptr, kTestKey, L"x", L"y"));
  EXPECT_FALSE(SetRegDword(nullptr, kTestKey, L"x", 1));
}

TEST_F(RegistryTest, DeletersReportTheirResult) {
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, L"Software\\DelmoTest\\parent\\child", L"v", L"1"));
  EXPECT_TRUE(DeleteRegValue(HKEY_CURRENT_USER, L"Software\\DelmoTest\\parent\\child", L"v"));
  EXPECT_FALSE(Read(L"Software\\DelmoTest\\parent\\child", L"v").found);
  // The same delete again reports false: true means that a value was removed, not merely that none
  // is there.
  EXPECT_FALSE(DeleteRegValue(HKEY_CURRENT_USER, L"Software\\DelmoTest\\parent\\child", L"v"));
  EXPECT_FALSE(DeleteRegValue(HKEY_CURRENT_USER, L"Software\\DelmoTest\\nowhere", L"v"));
  EXPECT_FALSE(DeleteRegValue(nullptr, kTestKey, L"v"));

  // A key with a subkey stays; leaf first, then its parent.
  EXPECT_FALSE(DeleteRegKey(HKEY_CURRENT_USER, L"Software\\DelmoTest\\parent"));
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, L"Software\\DelmoTest\\parent"));
  // Deleting its only value did not remove the child key, so it still has to go before the parent
  // can.
  EXPECT_TRUE(DeleteRegKey(HKEY_CURRENT_USER, L"Software\\DelmoTest\\parent\\child"));
  EXPECT_TRUE(DeleteRegKey(HKEY_CURRENT_USER, L"Software\\DelmoTest\\parent"));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, L"Software\\DelmoTest\\parent"));
  EXPECT_FALSE(DeleteRegKey(HKEY_CURRENT_USER, L"Software\\DelmoTest\\parent"));
  // An empty path would name HKEY_CURRENT_USER itself, so the call must report failure.
  EXPECT_FALSE(DeleteRegKey(HKEY_CURRENT_USER, L""));
}

// A name holding a NUL is a name of its own: writes, deletes and the existence check take it
// whole and leave its namesake up to the NUL alone.
TEST_F(RegistryTest, NamesWithANulAreTakenWhole) {
  // The s suffix keeps all 6 units; a plain literal would convert to "evil" and collide with the
  // clean value.
  const std::wstring hidden = L"evil\0x"s;
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"evil", L"clean"));
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, hidden, L"bad"));
  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kTestKey, L"n\0"s, 5));
  std::vector<std::pair<std::wstring, std::wstring>> listed;
  for (const auto& v : EnumRegValues(HKEY_CURRENT_USER, kTestKey)) listed.emplace_back(v.name, v.data);
  // Sorting makes the checks independent of the listing order. A shorter string sorts before its
  // extension, so "evil" comes first, then the hidden name, then "n" with its NUL.
  std::sort(listed.begin(), listed.end());
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], (std::pair<std::wstring, std::wstring>{L"evil", L"clean"}));
  EXPECT_EQ(listed[1].first, hidden);
  EXPECT_EQ(listed[1].second, L"bad");
  EXPECT_EQ(listed[2].first, L"n\0"s);
  EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kTestKey, hidden));

  EXPECT_TRUE(DeleteRegValue(HKEY_CURRENT_USER, kTestKey, hidden));
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kTestKey, hidden));
  EXPECT_FALSE(DeleteRegValue(HKEY_CURRENT_USER, kTestKey, hidden));
  // The clean value must outlive the deletion of its namesake; a delete that cut the name at the
  // NUL would have removed this one.
  EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kTestKey, L"evil"));
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kTestKey, L"evil"), L"clean");
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, L"Software\\DelmoTest\\nowhere", L"evil"));
}

TEST_F(RegistryTest, EnumeratedDataLengths) {
  // Any type reads as text less one character: lrint(bytes / 2 - 1), halves to even, at least 0.
  const BYTE bytes[6] = {'A', 0, 'B', 0, 'C', 0};
  // The digit in each name is the stored byte count, which the loop below reads back with
  // substr(3).
  for (int n = 0; n <= 6; ++n) Put(kTestKey, L"bin" + std::to_wstring(n), REG_BINARY, bytes, static_cast<size_t>(n));
  // Stored as 42 00 41 00, the units "B" and "A"; four bytes less one character leave "B".
  PutDword(L"dword", 0x00410042);
  const auto values = EnumRegValues(HKEY_CURRENT_USER, kTestKey);
  ASSERT_EQ(values.size(), 8u);
  for (const auto& v : values) {
    if (v.name == L"dword") {
      EXPECT_EQ(v.data, L"B");
      continue;
    }
    const int n = std::stoi(v.name.substr(3));
    // For example, 3 bytes give 0.5, rounded to 0; 5 bytes give 1.5, rounded to 2, so "AB"; 6
    // bytes give 2 as well. No bytes give -1, raised to 0.
    const long expected = std::max(0L, std::lrint(n / 2.0 - 1));
    EXPECT_EQ(static_cast<long>(v.data.size()), expected) << n;
    EXPECT_EQ(v.data, std::wstring(L"ABC").substr(0, v.data.size())) << n;
  }
  EXPECT_TRUE(EnumRegValues(HKEY_CURRENT_USER, L"Software\\DelmoTest\\missing").empty());
  EXPECT_TRUE(EnumRegValues(nullptr, kTestKey).empty());
}

TEST_F(RegistryTest, EnumeratedStringsLoseOnlyATerminatingNul) {
  // Stored byte for byte: Windows keeps a string without its NUL, or with an odd byte count.
  const std::string path = delmo::testing::Utf16Bytes("C:\\x\\bad.exe");
  // Two zero bytes make one UTF-16 NUL.
  const std::string nul(2, '\0');
  const std::wstring text = L"C:\\x\\bad.exe";
  // At most one final NUL goes, and inner ones stay: the multi string a, NUL, b, NUL, NUL comes
  // back as a, NUL, b, NUL. The path has 12 characters, 24 bytes. With 23 bytes the missing high
  // byte of the last "e" counts as zero; with 25 the lone extra byte is dropped. Both give the
  // full path.
  const struct {
    const wchar_t* name;
    DWORD type;
    std::string bytes;
    std::wstring data;
  } cases[] = {
      {L"sz", REG_SZ, path + nul, text},
      {L"sz without NUL", REG_SZ, path, text},
      {L"sz odd, last high byte left out", REG_SZ, path.substr(0, path.size() - 1), text},
      {L"sz odd, half a NUL", REG_SZ, path + '\0', text},
      {L"expand", REG_EXPAND_SZ, path + nul, text},
      {L"expand without NUL", REG_EXPAND_SZ, path, text},
      {L"expand odd", REG_EXPAND_SZ, path.substr(0, path.size() - 1), text},
      {L"multi", REG_MULTI_SZ, "a"s + '\0' + nul + "b"s + '\0' + nul + nul, L"a\0b\0"s},
      {L"multi without NULs", REG_MULTI_SZ, "a"s + '\0' + nul + "b"s + '\0', L"a\0b"s},
      {L"inner NUL", REG_SZ, "a"s + '\0' + nul + "b"s + '\0', L"a\0b"s},
      {L"only a NUL", REG_SZ, nul, L""},
      {L"empty", REG_SZ, "", L""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(delmo::testing::PutExactValue(HKEY_CURRENT_USER, kTestKey, c.name, c.type, c.bytes)) << c.name;
    ASSERT_EQ(Read(kTestKey, c.name).bytes, c.bytes) << c.name;  // stored as given
  }
  const auto values = EnumRegValues(HKEY_CURRENT_USER, kTestKey);
  // An equal count shows that no two cases shared a name and that nothing else was listed.
  ASSERT_EQ(values.size(), std::size(cases));
  for (const auto& c : cases) {
    // Looked up by name, since the listing need not follow the order of the table.
    const auto v = std::find_if(values.begin(), values.end(), [&](const RegValueText& r) { return r.name == c.name; });
    ASSERT_NE(v, values.end()) << c.name;
    EXPECT_EQ(v->data, c.data) << c.name;
  }
}

TEST_F(RegistryTest, EnumerationGoesPastLargeValuesAndHundredValues) {
  // Values come in name order: the large one first, the long name last.
  PutText(L"a big", REG_SZ, std::wstring(2999, L'x') + L'\0');
  // Starting at 1000 keeps the numbers at four digits, so name order is also number order, m1000
  // to m1149.
  for (int i = 0; i < 150; ++i) PutText(L"m" + std::to_wstring(1000 + i), REG_SZ, L"v\0"s);
  // 3000 units with the "z", as long as the large value's data including its NUL.
  const std::wstring long_name = L"z" + std::wstring(2999, L'n');
  PutText(long_name, REG_SZ, L"end\0"s);

  const auto values = EnumRegValues(HKEY_CURRENT_USER, kTestKey);
  // 150 small values, the large one and the long name. An enumeration that ended at the large
  // value would miss all those after it.
  ASSERT_EQ(values.size(), 152u);
  // The flags show that both special values were listed under their full names; otherwise they
  // would fall to the last branch.
  bool saw_big = false, saw_long = false;
  for (const auto& v : values) {
    if (v.name == L"a big") {
      saw_big = true;
      EXPECT_EQ(v.data, std::wstring(2999, L'x'));
    } else if (v.name == long_name) {
      saw_long = true;
      EXPECT_EQ(v.data, L"end");
    } else {
      EXPECT_EQ(v.data, L"v");
    }
  }
  EXPECT_TRUE(saw_big);
  EXPECT_TRUE(saw_long);
}

}  // namespace
}  // namespace delmo::sys
