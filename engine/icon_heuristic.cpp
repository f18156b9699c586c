#include "engine/icon_heuristic.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "engine/core/scan_text.h"
#include "engine/file_call_path.h"
#include "engine/file_helpers.h"
#include "engine/pe_icon_file.h"
#include "engine/scan.h"
#include "engine/scan_context.h"
#include "forms/format.h"

namespace delmo::engine {
namespace {

HICON FirstIcon(const std::wstring& path) {
  // The extractor drops a trailing dot or space even from a "\\?\" path: such a name would
  // give another file's icon, so it gives none.
  if (PlainFormNamesAnotherFile(path)) return nullptr;
  // One parse for both sizes; the small icon wins.
  HICON large = nullptr;
  HICON small = nullptr;
  if (ExtractIconExW(FileCallPath(path).c_str(), 0, &large, &small, 1) == 0) return nullptr;
  if (small) {
    if (large) DestroyIcon(large);
    return small;
  }
  return large;
}

// Icons come only out of programs and libraries ("MZ"), icon and cursor files (00 00 01|02 00),
// animated cursors ("RIFF") and bitmaps ("BM"); any other start cannot hold one, and the
// extraction (a few hundred microseconds under Wine) is skipped.
bool MayHoldIcon(HANDLE file) {
  if (!file) return true;  // cannot look: let the extraction decide
  const std::string head = ReadFileChunk(file, 1, 4);
  if (head.size() < 2) return false;
  if (head.compare(0, 2, "MZ") == 0 || head.compare(0, 2, "BM") == 0) return true;
  if (head.size() == 4 && head.compare(0, 4, "RIFF") == 0) return true;
  return head.size() == 4 && head[0] == '\0' && head[1] == '\0' && (head[2] == 1 || head[2] == 2) &&
         head[3] == '\0';
}

// Draws the icon (taken over) at (0, 0) in its own size on a 16x16 white 24-bit image.
IconImage DrawOnWhite(HICON icon) {
  IconImage image;
  if (!icon) return image;

  image.status = IconImage::Status::Failed;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kIconSide;
  info.bmiHeader.biHeight = kIconSide;  // bottom-up, as the bitmap file stores it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (bitmap && bits) {
    std::memset(bits, 0xFF, kIconPixelBytes);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL)) {
      GdiFlush();
      std::memcpy(image.bottomUpBgr.data(), bits, kIconPixelBytes);
      image.status = IconImage::Status::Drawn;
    }
    SelectObject(dc, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (dc) DeleteDC(dc);
  DestroyIcon(icon);
  return image;
}

}  // namespace

IconImage RenderFileIconBySystem(const std::wstring& path) { return DrawOnWhite(FirstIcon(path)); }

IconImage RenderFileIcon(const std::wstring& path, HANDLE file) {
  FileHandle opened;
  if (!file) {
    opened = VbOpenFile(path, 1, 4);
    file = opened.get();
  }
  if (!file) return RenderFileIconBySystem(path);
  const PeIconLookup found = ReadSmallIcon(file);
  switch (found.outcome) {
    case PeIconLookup::Outcome::NoIcon: return IconImage{};
    case PeIconLookup::Outcome::Icon: return DrawOnWhite(found.icon);
    case PeIconLookup::Outcome::AskSystem: break;
  }
  return RenderFileIconBySystem(path);
}

ChainStep IconHeuristic(ScanContext& context, const std::wstring& path) {
  Surface().YieldPoint();
  const std::wstring size_text = forms::FormatGrouped(context.size);
  if (!MayHoldIcon(context.handle())) return ChainStep::Next;
  const IconImage image = RenderFileIcon(path, context.handle());
  if (image.status == IconImage::Status::Failed) return ChainStep::End;
  if (image.status == IconImage::Status::NoIcon) return ChainStep::Next;

  const auto file = IconBitmapFile(image.bottomUpBgr);
  const std::string hash =
      FileSquareSumHex(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  const int index = FindIconHash(hash);
  if (index < 0) return ChainStep::Next;
  ReportFinding(L"Icon Heuristic-" + std::to_wstring(index), path, 6, size_text + L" Byte", context);
  return ChainStep::Reported;
}

void CheckHiddenItem(const std::wstring& path, bool is_folder) {
  ScanSurface& surface = Surface();
  const int fix = surface.Option(ScanOption::ck2);
  if (fix == 2) return;
  const DWORD attributes = GetFileAttributesW(FileCallPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !IsHiddenItemAttributes(attributes)) return;
  // A change that fails is left for FIX, as FIX leaves one it could not make.
  const bool normalized = fix == 1 && ClearFileAttributes(path);
  ResultList& list = surface.lvResult();
  const long row = list.count();
  list.ItemAdd(row, L"", is_folder ? L"Hidden Folder" : L"Hidden File", is_folder ? 13 : 12, 0);
  list.SubItemsAdd(row, 1, path);
  list.SubItemsAdd(row, 2, L"N/A");
  list.SubItemsAdd(row, 3, normalized ? L"Normalize" : L"Wait to Normalize");
  if (!normalized) list.SetItemGhosted(row, true);
}

}  // namespace delmo::engine
