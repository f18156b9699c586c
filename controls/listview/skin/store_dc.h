// clsStoreDc: one picture held in a memory DC of its own, with a 24-bit work section for
// colourising in place and an optional 32-bit copy. Every DC and bitmap is owned and released.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/shared/gdi_owned.h"

namespace delmo::controls {

// A bitmap handle that deletes itself.
using OwnedBitmap = Bitmap;

// A skin bitmap of the program's resources by name ("GLOSS-HEADER"); empty when missing.
OwnedBitmap LoadResPicture(const wchar_t* name);
// Width and height of a bitmap; false for a null or invalid handle.
bool BitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height);

class clsStoreDc {
 public:
  clsStoreDc() = default;
  ~clsStoreDc() { DestroyDc(); }
  clsStoreDc(const clsStoreDc&) = delete;
  clsStoreDc& operator=(const clsStoreDc&) = delete;

  bool UseAlpha() const { return useAlpha_; }
  void UseAlpha(bool v) { useAlpha_ = v; }
  bool Mono() const { return mono_; }
  void Mono(bool v) { mono_ = v; }
  HDC hdc() const { return hdc_.get(); }
  HBITMAP Handle() const { return handle_.get(); }
  HBITMAP Handle32() const { return handle32_.get(); }
  void* Bits() const { return bits_; }
  void Bits(void* v) { bits_ = v; }
  int32_t BytesPerScanLine() const { return (dibWidth_ * 3 + 3) & ~3; }
  HBITMAP hDib() const { return dib_.get(); }
  void* DIBSectionBitsPtr() const { return dibBits_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Only grow: a larger value rebuilds the DC and bitmap (contents lost).
  void Width(int32_t v);
  void Height(int32_t v);

  // Keeps each pixel's lightness with the colour's hue and saturation lStOveride (0: the
  // colour's own). Does nothing without a picture.
  void ColorizeImage(int32_t lColor, float lStOveride = 0);
  // A copy of the picture into the store; false when the picture is null or unreadable.
  bool CreateFromPicture(HBITMAP picture);
  bool CreateDIBDc(int32_t lWidth, int32_t lHeight);
  HBITMAP ExtractHandle() const { return handle_.get(); }
  // Hands the bitmap over: the store forgets it and its DC.
  OwnedBitmap ExtractBitmap();
  // The store takes the bitmap and owns it from then on.
  void InjectBitmap(HBITMAP bitmap);
  // A copy of a bitmap the caller keeps (the old picture-object wrapper).
  static OwnedBitmap CreateBitmap(HBITMAP bitmap);
  static void LongToRgb(int32_t color, int32_t& r, int32_t& g, int32_t& b);
  static void RGBToHLS(int32_t r, int32_t g, int32_t b, float& h, float& s, float& l);
  static void HLSToRGB(float h, float s, float l, int32_t& r, int32_t& g, int32_t& b);

  void DestroyDc();

 private:
  bool SetSize(int32_t w, int32_t h);
  void DestroyWork();
  bool MakeCopy32(HBITMAP source);

  bool useAlpha_ = false, mono_ = false;
  MemoryDc hdc_{MemoryDc::EmptyTag{}};
  Bitmap handle_;
  HGDIOBJ oldBitmap_ = nullptr;
  Bitmap handle32_;
  void* bits_ = nullptr;
  int32_t width_ = 0, height_ = 0;
  MemoryDc dibDc_{MemoryDc::EmptyTag{}};
  Bitmap dib_;
  HGDIOBJ oldDib_ = nullptr;
  void* dibBits_ = nullptr;
  int32_t dibWidth_ = 0;
};

}  // namespace delmo::controls
