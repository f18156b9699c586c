// The Explorer verb in the real HKLM and HKCR of a throwaway prefix, and the properties call.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "system/registry.h"
#include "system/shell_verb.h"

namespace delmo::sys {
namespace {

using namespace std::string_literals;

struct CommandKey {
  HKEY root;
  const wchar_t* verb;
  const wchar_t* command;
};
const CommandKey kKeys[] = {
    {HKEY_LOCAL_MACHINE, L"Software\\Classes\\Folder\\shell\\Scan With DELMO",
     L"Software\\Classes\\Folder\\shell\\Scan With DELMO\\command"},
    {HKEY_CLASSES_ROOT, L"*\\shell\\Scan With DELMO", L"*\\shell\\Scan With DELMO\\command"},
};

// The default value's type and raw bytes; type 0 when it is missing.
std::pair<DWORD, std::string> RawDefault(HKEY root, const wchar_t* key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return {0, {}};
  DWORD type = 0, size = 0;
  std::string bytes;
  if (RegQueryValueExW(h, L"", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    bytes.assign(size, '\0');
    RegQueryValueExW(h, L"", nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
  } else {
    type = 0;
  }
  RegCloseKey(h);
  return {type, bytes};
}

std::wstring OwnPath() {
  wchar_t path[MAX_PATH * 2];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  return std::wstring(path, n);
}

TEST(ShellVerb, AddedQuotedWithItsNulAndRemovedWhole) {
  const std::wstring expected = L"\"" + OwnPath() + L"\" -S \"%1\"";
  EXPECT_EQ(ShellScanCommand(), expected);
  const std::string stored(reinterpret_cast<const char*>(expected.c_str()), (expected.size() + 1) * sizeof(wchar_t));

  ASSERT_TRUE(AddShellScanMenu());
  ASSERT_TRUE(AddShellScanMenu());  // a second time changes nothing
  for (const auto& k : kKeys) {
    const auto [type, bytes] = RawDefault(k.root, k.command);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << k.command;
    EXPECT_EQ(bytes, stored) << k.command;
    EXPECT_EQ(RawDefault(k.root, k.verb).first, 0u) << "the verb key stays valueless: " << k.verb;
  }
  // Every file type sees the same verb through the machine's classes.
  EXPECT_EQ(RawDefault(HKEY_LOCAL_MACHINE, L"Software\\Classes\\*\\shell\\Scan With DELMO\\command").second, stored);

  ASSERT_TRUE(RemoveShellScanMenu());
  for (const auto& k : kKeys) {
    EXPECT_FALSE(RegKeyExists(k.root, k.command)) << k.command;
    EXPECT_FALSE(RegKeyExists(k.root, k.verb)) << k.verb;
  }
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\*\\shell\\Scan With DELMO"));
  // The shell keys they hung from stay.
  EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Folder\\shell"));

  // Absent keys: nothing to do, and nothing left.
  EXPECT_TRUE(RemoveShellScanMenu());
}

TEST(ShellVerb, RemovalLeavesAVerbKeyThatHoldsMore) {
  ASSERT_TRUE(AddShellScanMenu());
  ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, L"*\\shell\\Scan With DELMO\\other", L"", L"x"));
  EXPECT_FALSE(RemoveShellScanMenu());  // a key with a subkey is never deleted, and says so
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, L"*\\shell\\Scan With DELMO\\command"));
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Folder\\shell\\Scan With DELMO"));
  ASSERT_TRUE(DeleteRegKey(HKEY_CLASSES_ROOT, L"*\\shell\\Scan With DELMO\\other"));
  EXPECT_TRUE(RemoveShellScanMenu());
}

// What the properties call hands the shell.
SHELLEXECUTEINFOW gSeen{};
std::wstring gSeenVerb, gSeenFile, gSeenParameters, gSeenDirectory;
HANDLE gProcessHandedBack = nullptr;

BOOL RecordShellCall(SHELLEXECUTEINFOW* info) {
  gSeen = *info;
  gSeenVerb = info->lpVerb ? info->lpVerb : L"(null)";
  gSeenFile = info->lpFile ? info->lpFile : L"(null)";
  gSeenParameters = info->lpParameters ? info->lpParameters : L"(null)";
  gSeenDirectory = info->lpDirectory ? info->lpDirectory : L"(null)";
  info->hProcess = gProcessHandedBack;
  return TRUE;
}

TEST(FileProperties, AsksTheShellForThePropertiesVerbAndClosesTheProcess) {
  gProcessHandedBack = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(gProcessHandedBack, nullptr);
  const HWND owner = GetDesktopWindow();
  ShowFileProperties(L"C:\\windows\\notepad.exe", owner, RecordShellCall);

  EXPECT_EQ(gSeen.cbSize, sizeof(SHELLEXECUTEINFOW));
  EXPECT_EQ(gSeen.fMask, 0x44Cu);
  EXPECT_EQ(gSeen.hwnd, owner);
  EXPECT_EQ(gSeenVerb, L"properties");
  EXPECT_EQ(gSeenFile, L"C:\\windows\\notepad.exe");
  EXPECT_EQ(gSeenParameters, L"");
  EXPECT_EQ(gSeenDirectory, L"");
  EXPECT_EQ(gSeen.nShow, 0);
  EXPECT_EQ(gSeen.hInstApp, GetModuleHandleW(nullptr));
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(gProcessHandedBack, &flags)) << "the handed-back process stays open";
}

BOOL CALLBACK CountVisible(HWND hwnd, LPARAM count) {
  if (IsWindowVisible(hwnd)) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

TEST(FileProperties, WineHasNoPropertiesVerbAndShowsNothing) {
  // Under Wine the verb is missing: the real call fails quietly (no box, no sheet).
  ShowFileProperties(L"C:\\windows\\notepad.exe", nullptr);
  MSG msg;
  for (DWORD end = GetTickCount() + 300; GetTickCount() < end;) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  int visible = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountVisible, reinterpret_cast<LPARAM>(&visible));
  EXPECT_EQ(visible, 0);
}

}  // namespace
}  // namespace delmo::sys
