// SPDX-License-Identifier: MIT
#include "annotations.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>

#include <map>

namespace corvane::uitest {
namespace {

// Puts a recorder between the program and the system's accessibility annotation service, so tests
// can read back the names the program gives its windows. RecordAnnotations first gets the system's
// own IAccPropServices, then wraps it in a static Recorder and registers a Factory for
// CLSID_AccPropServices in this process, so the program's later requests for that class get the
// recorder. The recorder passes every call on to the system service. For the name property it also
// stores the text and the system's answer in a map keyed by window, which AnnotatedName reads
// back. The recorded flag holds whether the registration succeeded.
bool recorded = false;

// Built on first use and shared by the recorder and AnnotatedName. There is one entry per window,
// and a later name replaces the earlier one, including its object and child ids.
std::map<HWND, Annotation>& Names() {
  static std::map<HWND, Annotation> names;
  return names;
}

// The program's annotation service: records the names, and passes every call on to
// the system's own service. It lives as long as the process, so counting references
// is not needed.
class Recorder final : public IAccPropServices {
 public:
  explicit Recorder(IAccPropServices* system) : system_(system) {}

  HRESULT WINAPI QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IAccPropServices)) {
      *object = static_cast<IAccPropServices*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed and nothing is ever freed, because the recorder is a function-local
  // static.
  ULONG WINAPI AddRef() override { return 2; }
  ULONG WINAPI Release() override { return 1; }

  HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD idObject, DWORD idChild, MSAAPROPID idProp,
                                LPCWSTR str) override {
    // With no system service the answer is E_NOTIMPL, and the name is still recorded with that
    // answer.
    const HRESULT answer =
        system_ ? system_->SetHwndPropStr(hwnd, idObject, idChild, idProp, str) : E_NOTIMPL;
    // Only the accessible name is kept; other string properties just pass through. A null string
    // is stored as empty text.
    if (IsEqualGUID(idProp, PROPID_ACC_NAME)) {
      Names()[hwnd] = Annotation{idObject, idChild, str ? str : L"", answer};
    }
    return answer;
  }

  // The rest only passes on.
  HRESULT WINAPI SetPropValue(const BYTE* id, DWORD size, MSAAPROPID prop, VARIANT var) override {
    return system_ ? system_->SetPropValue(id, size, prop, var) : E_NOTIMPL;
  }
  HRESULT WINAPI SetPropServer(const BYTE* id, DWORD size, const MSAAPROPID* props, int count,
                               IAccPropServer* server, AnnoScope scope) override {
    return system_ ? system_->SetPropServer(id, size, props, count, server, scope) : E_NOTIMPL;
  }
  HRESULT WINAPI ClearProps(const BYTE* id, DWORD size, const MSAAPROPID* props,
                            int count) override {
    return system_ ? system_->ClearProps(id, size, props, count) : E_NOTIMPL;
  }
  HRESULT WINAPI SetHwndProp(HWND hwnd, DWORD object, DWORD child, MSAAPROPID prop,
                             VARIANT var) override {
    return system_ ? system_->SetHwndProp(hwnd, object, child, prop, var) : E_NOTIMPL;
  }
  HRESULT WINAPI SetHwndPropServer(HWND hwnd, DWORD object, DWORD child, const MSAAPROPID* props,
                                   int count, IAccPropServer* server, AnnoScope scope) override {
    return system_ ? system_->SetHwndPropServer(hwnd, object, child, props, count, server, scope)
                   : E_NOTIMPL;
  }
  HRESULT WINAPI ClearHwndProps(HWND hwnd, DWORD object, DWORD child, const MSAAPROPID* props,
                                int count) override {
    return system_ ? system_->ClearHwndProps(hwnd, object, child, props, count) : E_NOTIMPL;
  }
  HRESULT WINAPI ComposeHwndIdentityString(HWND hwnd, DWORD object, DWORD child, BYTE** id,
                                           DWORD* size) override {
    return system_ ? system_->ComposeHwndIdentityString(hwnd, object, child, id, size) : E_NOTIMPL;
  }
  HRESULT WINAPI DecomposeHwndIdentityString(const BYTE* id, DWORD size, HWND* hwnd, DWORD* object,
                                             DWORD* child) override {
    return system_ ? system_->DecomposeHwndIdentityString(id, size, hwnd, object, child)
                   : E_NOTIMPL;
  }
  HRESULT WINAPI SetHmenuProp(HMENU menu, DWORD child, MSAAPROPID prop, VARIANT var) override {
    return system_ ? system_->SetHmenuProp(menu, child, prop, var) : E_NOTIMPL;
  }
  HRESULT WINAPI SetHmenuPropStr(HMENU menu, DWORD child, MSAAPROPID prop, LPCWSTR str) override {
    return system_ ? system_->SetHmenuPropStr(menu, child, prop, str) : E_NOTIMPL;
  }
  HRESULT WINAPI SetHmenuPropServer(HMENU menu, DWORD child, const MSAAPROPID* props, int count,
                                    IAccPropServer* server, AnnoScope scope) override {
    return system_ ? system_->SetHmenuPropServer(menu, child, props, count, server, scope)
                   : E_NOTIMPL;
  }
  HRESULT WINAPI ClearHmenuProps(HMENU menu, DWORD child, const MSAAPROPID* props,
                                 int count) override {
    return system_ ? system_->ClearHmenuProps(menu, child, props, count) : E_NOTIMPL;
  }
  HRESULT WINAPI ComposeHmenuIdentityString(HMENU menu, DWORD child, BYTE** id,
                                            DWORD* size) override {
    return system_ ? system_->ComposeHmenuIdentityString(menu, child, id, size) : E_NOTIMPL;
  }
  HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE* id, DWORD size, HMENU* menu,
                                              DWORD* child) override {
    return system_ ? system_->DecomposeHmenuIdentityString(id, size, menu, child) : E_NOTIMPL;
  }

 private:
  IAccPropServices* system_;
};

// Makes the recorder wherever the program asks COM for the annotation service.
class Factory final : public IClassFactory {
 public:
  explicit Factory(Recorder& recorder) : recorder_(recorder) {}

  HRESULT WINAPI QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG WINAPI AddRef() override { return 2; }
  ULONG WINAPI Release() override { return 1; }
  // Every request gets the same recorder, with no new object made each time. An interface it lacks
  // gives E_NOINTERFACE and a null pointer.
  HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    return recorder_.QueryInterface(riid, object);
  }
  // There is nothing to keep loaded, so locking is accepted and ignored.
  HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

 private:
  Recorder& recorder_;
};

}  // namespace

void RecordAnnotations() {
  // The system service is asked for before the factory is registered, so it is the system's own
  // and not this recorder.
  IAccPropServices* system = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&system)))) {
    // On failure the pointer is cleared, so every forwarded call falls back to E_NOTIMPL instead
    // of using whatever the failed call left.
    system = nullptr;
  }
  // These are built on the first call only, so the recorder keeps the service pointer obtained on
  // that call.
  static Recorder recorder(system);
  static Factory factory(recorder);
  DWORD cookie = 0;
  // REGCLS_MULTIPLEUSE lets the one factory serve every request in the process. The cookie is not
  // kept, and the flag is true only when registration succeeded.
  recorded = SUCCEEDED(CoRegisterClassObject(CLSID_AccPropServices, &factory, CLSCTX_INPROC_SERVER,
                                             REGCLS_MULTIPLEUSE, &cookie));
}

bool AnnotationsRecorded() {
  return recorded;
}

// Returns a copy of the last recorded name, or nullopt for a window that was never named, so a
// caller can tell "not named" from "named empty".
std::optional<Annotation> AnnotatedName(HWND window) {
  const auto found = Names().find(window);
  if (found == Names().end()) return std::nullopt;
  return found->second;
}

}  // namespace corvane::uitest
