#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace delmo::forms {

// Bytes of a resource of the running program, e.g. LoadResData(101, L"CUSTOM"); empty when
// there is no such resource. A name of the form "#123" means the numeric id 123.
std::vector<std::byte> LoadResData(std::wstring_view name, std::wstring_view type);
std::vector<std::byte> LoadResData(int id, std::wstring_view type);

// A bitmap resource of the running program by name (e.g. L"CLASSIC-HEADER") as a DIB section
// the caller owns (DeleteObject); nullptr when missing.
HBITMAP LoadPicture(std::wstring_view name);

}  // namespace delmo::forms
