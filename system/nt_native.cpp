/*
 * Keeps two tables of system calls: the real one, filled once from ntdll, and the current one,
 * which starts as its copy. Nt() hands out the current table, so SetNtApi redirects whoever calls
 * through it.
 */
#include "system/nt_native.h"

#include "forms/system_function.h"

namespace delmo::sys {
namespace {

template <class Fn>
void Resolve(HMODULE module, const char* name, Fn& slot) {
  slot = forms::SystemFunction<Fn>(module, name);
}

NtApi LoadNtApi() {
  NtApi api{};
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  Resolve(ntdll, "NtQuerySystemInformation", api.QuerySystemInformation);
  Resolve(ntdll, "NtQueryInformationProcess", api.QueryInformationProcess);
  Resolve(ntdll, "NtQueryVirtualMemory", api.QueryVirtualMemory);
  Resolve(ntdll, "NtReadVirtualMemory", api.ReadVirtualMemory);
  Resolve(ntdll, "NtOpenProcess", api.OpenProcess);
  Resolve(ntdll, "NtOpenThread", api.OpenThread);
  Resolve(ntdll, "NtSuspendThread", api.SuspendThread);
  Resolve(ntdll, "NtResumeThread", api.ResumeThread);
  Resolve(ntdll, "NtTerminateProcess", api.TerminateProcess);
  Resolve(ntdll, "NtClose", api.Close);
  // Linked directly instead of looked up in ntdll, but still a table entry, so a replacement table
  // can answer with another version.
  api.GetVersion = &::GetVersion;
  return api;
}

NtApi& Current() {
  // Being a copy, it can be overwritten without touching the real table.
  static NtApi current = RealNtApi();
  return current;
}

}  // namespace

const NtApi& RealNtApi() {
  static const NtApi real = LoadNtApi();
  return real;
}

const NtApi& Nt() { return Current(); }

NtApi SetNtApi(const NtApi& api) {
  // Copied before the assignment, since Current() returns a reference to the table about to be
  // overwritten.
  NtApi previous = Current();
  Current() = api;
  return previous;
}

}  // namespace delmo::sys
