// The 32-bit program on 64-bit Windows: run in a 64-bit prefix, where Wine starts it under
// WOW64, the start-up scan reads and fixes both views of HKLM's Run keys.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "system/registry.h"
#include "system/startup_scan.h"
#include "system/wow64.h"
#include "tests/engine/scan_fixture.h"

namespace delmo::sys {
namespace {

using engine::ScanOption;

// Plants a Run value named "evil" in the registry and checks what the start-up scan reports and
// removes. The helpers open the Run key through an explicit view flag, so a test can set up and
// inspect either view without relying on the scanner's own registry code. The fixture supplies a
// program that matches a signature and one that doesn't, and its Scan runs the scan with the fix
// off or on. The HKLM test goes through report, delete by row and fix, checking after each step
// that the other view kept its value; the HKCU test expects a single row.
const std::wstring kRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// A view of the registry, as the test opens it itself.
struct View {
  const char* name;
  REGSAM flag;
};
constexpr View k32Bit{"32-bit view", KEY_WOW64_32KEY};
constexpr View k64Bit{"64-bit view", KEY_WOW64_64KEY};

bool Put(HKEY root, const View& view, const std::wstring& name, const std::wstring& data) {
  HKEY h = nullptr;
  if (RegCreateKeyExW(root, kRun.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view.flag, nullptr, &h, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The size is in bytes and counts the terminating null: "ab" is stored as 6 bytes.
  const bool stored = RegSetValueExW(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(h);
  return stored;
}

// The value's text; "" when it is missing.
std::wstring Get(HKEY root, const View& view, const std::wstring& name) {
  wchar_t text[1024] = {};
  // Holding back one wchar_t keeps the last element zero, so the text ends even if the stored data
  // has no terminator. Data over 2046 bytes fails the query and reads as "".
  DWORD bytes = sizeof(text) - sizeof(wchar_t);
  HKEY h = nullptr;
  if (RegOpenKeyExW(root, kRun.c_str(), 0, KEY_READ | view.flag, &h) != ERROR_SUCCESS) return L"";
  if (RegQueryValueExW(h, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS)
    text[0] = L'\0';
  RegCloseKey(h);
  return text;
}

void Remove(HKEY root, const View& view, const std::wstring& name) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(root, kRun.c_str(), 0, KEY_SET_VALUE | view.flag, &h) != ERROR_SUCCESS) return;
  // The result is ignored, so removing a value that is already gone does no harm; the fixture's
  // destructor relies on this.
  RegDeleteValueW(h, name.c_str());
  RegCloseKey(h);
}

class StartupWow64Test : public engine::testing::ScanTest {
 protected:
  StartupWow64Test() {
    bad_ = Write(L"bad.exe", kBadBytes);
    clean_ = Write(L"clean.exe", "an ordinary program of no interest");
    engine::testing::AddSignatureFor(kBadBytes, "Test.Wow64");
  }
  ~StartupWow64Test() override {
    // Runs after a failed ASSERT too, so no planted value is left for the next test. The HKCU test
    // has no other cleanup.
    for (const View& view : {k32Bit, k64Bit}) {
      Remove(HKEY_LOCAL_MACHINE, view, L"evil");
      Remove(HKEY_CURRENT_USER, view, L"evil");
    }
  }

  void Scan(int fix_box) {
    surface.Set(ScanOption::ck2, fix_box);
    // Rows left from an earlier scan would spoil the tests' row counts.
    surface.registry.rows.clear();
    Write(L"bad.exe", kBadBytes);  // a scan with the fix deletes it
    ScanStartupEntries(label_, false, ScanOption::ck2);
  }

  const std::string kBadBytes = "a start-up program of the other view the signature hook marks";
  std::wstring bad_, clean_;
  engine::testing::RecordingCaption label_;
};

TEST_F(StartupWow64Test, BothViewsOfTheMachineRunKeyAreReadAndFixed) {
  ASSERT_TRUE(RunningUnderWow64()) << "the 32-bit program in a 64-bit prefix runs under WOW64";
  // The detected program in one view; a clean one under the same name in the other.
  const struct {
    // Each view holds the detected program once, so a scan that read just one of them would fail a
    // case.
    View detected, clean;
  } cases[] = {{k64Bit, k32Bit}, {k32Bit, k64Bit}};
  const std::wstring cell = L"HKLM\\" + kRun + L"\\evil => (" + bad_ + L")";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detected.name);
    ASSERT_TRUE(Put(HKEY_LOCAL_MACHINE, c.detected, L"evil", bad_));
    ASSERT_TRUE(Put(HKEY_LOCAL_MACHINE, c.clean, L"evil", clean_));
    // If both flags led to one key, the second Put would have overwritten bad_ with clean_.
    ASSERT_EQ(Get(HKEY_LOCAL_MACHINE, c.detected, L"evil"), bad_) << "the two views are apart";

    Scan(0);
    ASSERT_EQ(surface.registry.rows.size(), 1u);
    EXPECT_EQ(surface.registry.rows[0].sub.at(1), cell);
    EXPECT_EQ(surface.registry.rows[0].sub.at(3), L"Waiting");
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, c.detected, L"evil"), bad_);
    // FIX acts on the view the row keeps.
    const auto target = DecodeRegRowTarget(surface.registry.rows[0].key);
    ASSERT_TRUE(target);
    // The cell text is the same in both cases, so the row's key has to tell which view it came
    // from.
    EXPECT_EQ(target->view64, c.detected.flag == KEY_WOW64_64KEY);
    EXPECT_TRUE(Writer().DeleteValue(RootHandle(*target), target->key_path, target->value_name));
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, c.detected, L"evil"), L"");
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, c.clean, L"evil"), clean_);
    EXPECT_FALSE(RegValueExists(RootHandle(*target), target->key_path, target->value_name));
    // The delete above emptied the detected view; the fixing scan needs the value back to find it.
    ASSERT_TRUE(Put(HKEY_LOCAL_MACHINE, c.detected, L"evil", bad_));

    Scan(1);
    ASSERT_EQ(surface.registry.rows.size(), 1u);
    EXPECT_EQ(surface.registry.rows[0].sub.at(1), cell);
    EXPECT_EQ(surface.registry.rows[0].sub.at(3), L"Fixed");
    EXPECT_EQ(surface.registry.rows[0].icon, 9);
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, c.detected, L"evil"), L"");
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, c.clean, L"evil"), clean_);
    Remove(HKEY_LOCAL_MACHINE, c.clean, L"evil");
  }
}

TEST_F(StartupWow64Test, TheUserRunKeyHasOneViewAndGivesOneRow) {
  ASSERT_TRUE(RunningUnderWow64());
  // WOW64 shares this key between the views, so a scan that read HKCU once per view would list the
  // value twice.
  ASSERT_TRUE(Put(HKEY_CURRENT_USER, k64Bit, L"evil", bad_));
  Scan(0);
  ASSERT_EQ(surface.registry.rows.size(), 1u);
  EXPECT_EQ(surface.registry.rows[0].sub.at(1), L"HKCU\\" + kRun + L"\\evil => (" + bad_ + L")");
}

}  // namespace
}  // namespace delmo::sys
