#include "win32ui/resources.h"

#include <objbase.h>
#include <wincodec.h>

namespace corvane::win32ui {

namespace {

// A COM pointer released at the end of its scope.
template <class T>
class Com {
 public:
  Com() = default;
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
  HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return {};
  return {static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(module, found)};
}

IWICImagingFactory* Factory() {
  // COM stays initialised for the life of the thread; a second call only counts.
  static IWICImagingFactory* factory = [] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&created)))) {
      created = nullptr;
    }
    return created;
  }();
  return factory;
}

bool Decode(const wchar_t* resource, Com<IWICBitmapFrameDecode>& frame) {
  const Bytes bytes = ResourceBytes(resource);
  IWICImagingFactory* factory = Factory();
  if (!bytes.data || !factory) return false;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  return SUCCEEDED(factory->CreateStream(stream.out())) &&
         SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data), bytes.size)) &&
         SUCCEEDED(factory->CreateDecoderFromStream(
             stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) &&
         SUCCEEDED(decoder->GetFrame(0, frame.out()));
}

}  // namespace

HICON ProgramIcon(int size) {
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size, size, LR_SHARED));
}

SIZE ArtSize(const wchar_t* resource) {
  Com<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;
  if (!Decode(resource, frame) || FAILED(frame->GetSize(&width, &height))) return {0, 0};
  return {static_cast<LONG>(width), static_cast<LONG>(height)};
}

HBITMAP LoadArt(const wchar_t* resource, int width, int height) {
  Com<IWICBitmapFrameDecode> frame;
  if (width <= 0 || height <= 0 || !Decode(resource, frame)) return nullptr;
  IWICImagingFactory* factory = Factory();
  UINT naturalWidth = 0;
  UINT naturalHeight = 0;
  frame->GetSize(&naturalWidth, &naturalHeight);
  Com<IWICBitmapScaler> scaler;
  IWICBitmapSource* source = frame.get();
  if (naturalWidth != static_cast<UINT>(width) || naturalHeight != static_cast<UINT>(height)) {
    if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
        FAILED(scaler->Initialize(frame.get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                  WICBitmapInterpolationModeFant))) {
      return nullptr;
    }
    source = scaler.get();
  }
  Com<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return nullptr;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  const UINT stride = static_cast<UINT>(width) * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * static_cast<UINT>(height),
                                   static_cast<BYTE*>(bits)))) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

std::string ReadTextResource(const wchar_t* resource) {
  const Bytes bytes = ResourceBytes(resource);
  if (!bytes.data) return {};
  return std::string(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

}  // namespace corvane::win32ui
