#pragma once

#include <windows.h>

namespace delmo::forms {

// A function of a loaded system DLL looked up at run time, for calls that Windows XP lacks:
// nullptr where the running Windows has no such function, so the caller falls back.
template <class Fn>
Fn SystemFunction(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

template <class Fn>
Fn SystemFunction(const wchar_t* module, const char* name) {
  return SystemFunction<Fn>(GetModuleHandleW(module), name);
}

}  // namespace delmo::forms
