/*
 * Reads raw resources and bitmaps out of the running executable. Both LoadResData forms check
 * their argument, then share ReadResource, which copies the bytes out; failures come back as an
 * empty vector or a null handle.
 */
#include "forms/resources.h"

#include <cstring>
#include <string>

namespace delmo::forms {

namespace {
std::vector<std::byte> ReadResource(const wchar_t* name, std::wstring_view type) {
  HMODULE module = GetModuleHandleW(nullptr);
  std::wstring type_text(type);
  HRSRC info = FindResourceW(module, name, type_text.c_str());
  if (!info) return {};
  DWORD size = SizeofResource(module, info);
  HGLOBAL loaded = LoadResource(module, info);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  // Copied, so the caller owns the bytes. The locked resource belongs to the module and needs no
  // release.
  std::vector<std::byte> bytes(size);
  if (size) std::memcpy(bytes.data(), data, size);
  return bytes;
}
}  // namespace

std::vector<std::byte> LoadResData(std::wstring_view name, std::wstring_view type) {
  if (name.empty()) return {};
  return ReadResource(std::wstring(name).c_str(), type);  // "#123" is understood as id 123
}

std::vector<std::byte> LoadResData(int id, std::wstring_view type) {
  // MAKEINTRESOURCEW keeps only 16 bits: without this check 70000 would silently load id 4464.
  if (id <= 0 || id > 0xFFFF) return {};
  return ReadResource(MAKEINTRESOURCEW(id), type);
}

HBITMAP LoadPicture(std::wstring_view name) {
  if (name.empty()) return nullptr;
  return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), std::wstring(name).c_str(),
                                         IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

}  // namespace delmo::forms
