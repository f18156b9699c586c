// The real program in a folder of its own, and what its main window shows, read from outside.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/pump.h"
#include "tests/support/temp_dir.h"

namespace delmo::app::testing {

inline constexpr char kEicar[] = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
inline constexpr wchar_t kMainTitle[] = L"DELMO Antivirus Rev.1.1";

// Copies the built program into home as "DELMO Antivirus.exe" and writes %windir%\DELMO.ini
// (hidden objects on, the rest as designed). Returns the program's path, "" on failure.
std::wstring InstallProgram(const delmo::testing::TempDir& home);
// The same with the program's full path given (e.g. in a drive's root); false on failure.
bool InstallProgramAs(const std::wstring& exe);
// The settings file InstallProgram wrote.
std::wstring SettingsPath();
const char* SettingsBytes();

// A user's click in the middle of a control (input through SendInput, as a user's).
void ClickOn(HWND control);

// The file result list: the visible list window with four columns.
HWND ResultList(HWND main);

struct ResultRow {
  std::wstring name, path;
  bool operator==(const ResultRow&) const = default;
};
// For failure messages.
void PrintTo(const ResultRow& row, std::ostream* out);
std::vector<ResultRow> ResultRows(HANDLE process, HWND main);
// The rows as text, one a line, for failure messages.
std::wstring Describe(const std::vector<ResultRow>& rows);
int CountRows(const std::vector<ResultRow>& rows, const std::wstring& path);

// The program's instance mark held by the test (as by a program that is starting), taken once
// no program of an earlier test holds it. Release, or the end of the object, lets go, as the end
// of such a program would.
class InstanceMark {
 public:
  InstanceMark();
  ~InstanceMark() { Release(); }
  InstanceMark(const InstanceMark&) = delete;
  InstanceMark& operator=(const InstanceMark&) = delete;
  bool held() const { return handle_ != nullptr; }
  void Release();

 private:
  HANDLE handle_ = nullptr;
};

using delmo::testing::WaitUntil;

}  // namespace delmo::app::testing
