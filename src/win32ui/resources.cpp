// SPDX-License-Identifier: MIT
#include "win32ui/resources.h"

#include <objbase.h>
#include <wincodec.h>

#include <map>
#include <string>

namespace corvane::win32ui {

namespace {

// A COM pointer released at the end of its scope.
template <class T>
class Com {
 public:
  Com() = default;
  // Owns one reference and releases it once. Copying is deleted so that the release cannot happen
  // twice. out() is meant for an empty Com, since filling it again would overwrite the pointer
  // without releasing it.
  ~Com() {
    if (p_) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T** out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

struct Bytes {
  const BYTE* data = nullptr;
  DWORD size = 0;
};

Bytes ResourceBytes(const wchar_t* name) {
  HMODULE module = GetModuleHandleW(nullptr);
  // Resource type 10 is RT_RCDATA. A missing or unloadable resource gives an empty Bytes, whose
  // null data the callers test.
  HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return {};
  // The locked data belongs to the module image, so nothing is freed afterwards.
  return {static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(module, found)};
}

// COM is set up by SetUpProcess.
IWICImagingFactory* Factory() {
  // Created on the first call only; a failure stays null for every later call and is never
  // retried. COM must already be initialized on this thread.
  static IWICImagingFactory* factory = [] {
    IWICImagingFactory* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&created)))) {
      created = nullptr;
    }
    return created;
  }();
  return factory;
}

// A picture scaled to a size with WIC's best filter (kept as it is when it has that
// size), as a 32-bit top-down DIB section; null when WIC cannot.
HBITMAP Scaled(IWICImagingFactory* factory, IWICBitmapSource* source, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  Com<IWICBitmapScaler> scaler;
  Com<IWICFormatConverter> converter;
  // The chain stops at the first failed call. Whatever was created so far is released by the Com
  // wrappers.
  if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
      FAILED(scaler->Initialize(source, static_cast<UINT>(width), static_cast<UINT>(height),
                                WICBitmapInterpolationModeFant)) ||
      FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(scaler.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return nullptr;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows top-down, matching the order WIC copies them in.
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  // At 32 bits, rows need no padding: width 100 gives a stride of 400 bytes and a buffer of 400 ×
  // height.
  const UINT stride = static_cast<UINT>(width) * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * static_cast<UINT>(height),
                                   static_cast<BYTE*>(bits)))) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

HBITMAP ScaledBitmap(HBITMAP natural, int width, int height) {
  IWICImagingFactory* factory = Factory();
  Com<IWICBitmap> source;
  // The stored bitmap's fourth byte is not read as alpha.
  if (!factory || FAILED(factory->CreateBitmapFromHBITMAP(natural, nullptr, WICBitmapIgnoreAlpha,
                                                          source.out()))) {
    return nullptr;
  }
  return Scaled(factory, source.get(), width, height);
}

}  // namespace

HBITMAP DecodedPng(const wchar_t* resource, int width, int height) {
  const Bytes bytes = ResourceBytes(resource);
  IWICImagingFactory* factory = Factory();
  if (!bytes.data || !factory) return nullptr;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  // The stream reads the resource memory in place, and the decoder is picked from the data itself.
  // Only the first frame is used.
  if (FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data), bytes.size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out()))) {
    return nullptr;
  }
  return Scaled(factory, frame.get(), width, height);
}

std::wstring ArtResourceFor(const wchar_t* resource, UINT dpi) {
  // At 96 or less the name as given; 120 or 144 add "_150"; 168 or 288 add "_200".
  if (dpi <= 96) return resource;
  return std::wstring(resource) + (dpi <= 144 ? L"_150" : L"_200");
}

HICON ProgramIcon(int size) {
  // Kept here a size each: LR_SHARED would hand out the first size loaded for every
  // size asked for later.
  static std::map<int, HICON> icons;
  // operator[] inserts null for a size not seen before, so a failed load is tried again on the
  // next call.
  HICON& icon = icons[size];
  if (!icon) {
    icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size, size, 0));
  }
  return icon;
}

HBITMAP LoadArt(const wchar_t* resource, UINT dpi) {
  HBITMAP natural = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  // Only 0 and 96 keep the bitmap as stored. A DPI below 96, such as 72, is scaled down by WIC
  // from the stored bitmap.
  if (!natural || dpi == 96 || dpi == 0) return natural;
  BITMAP size{};
  GetObjectW(natural, sizeof size, &size);
  // MulDiv rounds the result: a 400×300 bitmap at 144 DPI becomes 600×450.
  const int width = MulDiv(size.bmWidth, static_cast<int>(dpi), 96);
  const int height = MulDiv(size.bmHeight, static_cast<int>(dpi), 96);
  // Above 96 DPI from the drawing made for the nearest larger scale: a bitmap scaled
  // up from 96 DPI would look soft.
  HBITMAP scaled = nullptr;
  if (dpi > 96) scaled = DecodedPng(ArtResourceFor(resource, dpi).c_str(), width, height);
  // Fallback order: the drawing made for the DPI, then the stored bitmap scaled with WIC, then the
  // stored bitmap unscaled. The stored bitmap is deleted only when something replaces it.
  if (!scaled) scaled = ScaledBitmap(natural, width, height);
  if (!scaled) return natural;
  DeleteObject(natural);
  return scaled;
}

std::string ReadTextResource(const wchar_t* resource) {
  const Bytes bytes = ResourceBytes(resource);
  if (!bytes.data) return {};
  // The bytes are copied exactly as stored, with no conversion and no terminator read.
  return std::string(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

}  // namespace corvane::win32ui
