/*
 * Builds a snapshot of the running processes and of the files mapped into them, and turns native
 * paths into drive form. The process walk takes the system's list first, then adds owners of
 * handles that the list lacks; both passes fill their records through the same reader, which opens
 * the process, finds its PEB and goes on from there to the image. A failed read is marked in the
 * record and does not drop it. Module listing walks the target's address space, or reads the
 * kernel's list for the lowest IDs. One drive map can serve many path conversions.
 */
#include "system/process_list.h"

#include <unordered_set>

#include "engine/file_helpers.h"
#include "system/core/nt_buffers.h"
#include "system/native_text.h"
#include "system/nt_query.h"

namespace delmo::sys {
namespace {

using detail::NtHandle;

// Fills one half of the client ID and leaves the other at 0. The attributes carry only their
// length, so the handle is not inheritable.
HANDLE OpenClient(bool thread, std::uintptr_t id, ACCESS_MASK access) {
  NtObjectAttributes attributes{};
  attributes.Length = sizeof attributes;
  NtClientId client{};
  (thread ? client.UniqueThread : client.UniqueProcess) = id;
  HANDLE handle = nullptr;
  LONG status = thread ? Nt().OpenThread(&handle, access, &attributes, &client)
                       : Nt().OpenProcess(&handle, access, &attributes, &client);
  return status == kStatusSuccess ? handle : nullptr;
}

// Open, basic information, PEB head, image section and (when asked) image size. Returns false
// when the open, the basic information or the PEB read failed.
bool ReadProcess(ProcessRecord& record, ProcessDetail what) {
  // Fields are filled step by step, so after a failure the record keeps what was read before it.
  NtHandle process(OpenProcessNt(record.ProcessId, kProcessRead));
  if (!process) {
    record.AccessFailed = true;
    return false;
  }
  auto basic = detail::QueryBasicInformation(process.get());
  if (!basic) {
    record.AccessFailed = true;
    return false;
  }
  record.PebAddress = basic->PebBaseAddress;
  // A listed process already has its parent from the process list; a hidden one can get it only
  // here.
  if (record.Hidden)
    record.ParentProcessId = static_cast<DWORD>(basic->InheritedFromUniqueProcessId);
  auto peb = detail::ReadMemory<NtPebHead>(process.get(), record.PebAddress);
  if (!peb) {
    record.AccessFailed = true;
    return false;
  }
  record.ImageBase = peb->ImageBaseAddress;
  record.Ldr = peb->Ldr;
  record.ProcessParameters = peb->ProcessParameters;
  record.BeingDebugged = peb->BeingDebugged != 0;

  // A missing name only marks the record, since the size can still be measured from the image
  // base.
  if (auto path = detail::QuerySectionName(process.get(), record.ImageBase))
    record.ImagePath = *path;
  else
    record.AccessFailed = true;

  if (what == ProcessDetail::WithoutImageSize) return true;
  auto region = detail::QueryRegion(process.get(), record.ImageBase);
  if (!region) {
    record.AccessFailed = true;
    return true;
  }
  record.ImageSize += region->RegionSize;
  // Sums neighbouring regions until one belongs to another allocation. An image at 0x400000 with
  // regions of 0x1000, 0x5000 and 0x2000 is queried next at 0x401000, 0x406000 and 0x408000; the
  // last has a different allocation base, so the size is 0x8000. A failed query keeps the sum so
  // far.
  for (std::uintptr_t at = region->BaseAddress + region->RegionSize; region->RegionSize > 0;
       at = region->BaseAddress + region->RegionSize) {
    region = detail::QueryRegion(process.get(), at);
    if (!region) {
      record.AccessFailed = true;
      break;
    }
    if (region->AllocationBase != record.ImageBase) break;
    record.ImageSize += region->RegionSize;
  }
  return true;
}

// The older handle class is asked only when the extended one returns nothing; the flag tells the
// parser which of the two layouts it gets.
std::vector<std::uint32_t> HandleOwners() {
  auto table = detail::QuerySystemInformation(kSystemExtendedHandleInformation, 4096);
  if (!table.empty()) return nt::ParseHandleOwners<NtPtr>(table, true);
  table = detail::QuerySystemInformation(kSystemHandleInformation, 4096);
  return nt::ParseHandleOwners<NtPtr>(table, false);
}

std::vector<ModuleRecord> KernelModules() {
  std::vector<ModuleRecord> modules;
  // This list is system-wide, so no process handle is involved.
  auto list = detail::QuerySystemInformation(kSystemModuleInformation, 0);
  for (const nt::KernelModule& m : nt::ParseKernelModules<NtPtr>(list)) {
    ModuleRecord record;
    record.Base = static_cast<std::uintptr_t>(m.base);
    record.Size = m.size;
    record.Path = ToWide(m.path);
    record.Name = ToWide(m.name);
    modules.push_back(std::move(record));
  }
  return modules;
}

std::vector<ModuleRecord> MappedFiles(HANDLE process) {
  std::vector<ModuleRecord> modules;
  std::uintptr_t last_allocation = 0;
  bool summing = false;  // the regions seen belong to modules.back()
  std::uintptr_t at = 0;
  while (auto region = detail::QueryRegion(process, at)) {
    if (region->AllocationBase != 0 && region->AllocationBase == last_allocation) {
      // Adds to the last module only while its own allocation is being walked. Regions of 0x1000
      // and 0x3000 in one mapped file give 0x4000; further regions of an unnamed allocation add
      // nothing to the module before it.
      if (summing) modules.back().Size += region->RegionSize;
    } else if (region->AllocationBase != 0) {
      // Remembered even when no file name follows, so the name is asked for once per allocation.
      last_allocation = region->AllocationBase;
      summing = false;
      auto name = detail::QuerySectionName(process, region->BaseAddress);
      if (name && !name->empty()) {
        ModuleRecord record;
        record.Base = region->AllocationBase;
        record.Size = region->RegionSize;
        record.Path = *name;
        record.Name = engine::GetFileName(*name);
        modules.push_back(std::move(record));
        summing = true;
      }
    } else {
      summing = false;
    }
    std::uintptr_t next = region->BaseAddress + region->RegionSize;
    if (next <= at) break;  // a zero-sized or wrapping region would loop
    at = next;
  }
  return modules;
}

}  // namespace

int CloseObjectHandle(HANDLE handle) { return Nt().Close(handle) == kStatusSuccess ? 1 : 0; }

// The caller owns the handle and must close it, as HeldProcess and NtHandle do.
HANDLE OpenProcessNt(DWORD process_id, ACCESS_MASK access) {
  return OpenClient(false, process_id, access);
}

HANDLE OpenThreadNt(DWORD thread_id, ACCESS_MASK access) {
  return OpenClient(true, thread_id, access);
}

std::vector<ProcessRecord> EnumProcessesNt(ProcessDetail what) {
  std::vector<ProcessRecord> records;
  std::unordered_set<DWORD> listed;

  auto list = detail::QuerySystemInformation(kSystemProcessInformation, 0);
  for (const nt::ProcessListEntry& entry : nt::ParseProcessList<NtPtr>(
           list, reinterpret_cast<std::uintptr_t>(list.data()))) {
    ProcessRecord record;
    record.ProcessId = entry.processId;
    record.ParentProcessId = entry.parentProcessId;
    record.ThreadCount = static_cast<long>(entry.threadCount);
    record.HandleCount = static_cast<long>(entry.handleCount);
    record.ImageName = ToWide(entry.imageName);
    // The result is not needed here: a process that could not be read stays in the list with
    // AccessFailed set.
    ReadProcess(record, what);
    listed.insert(record.ProcessId);
    records.push_back(std::move(record));
  }

  // Processes that own handles but are missing from the list.
  std::vector<std::uint32_t> owners = HandleOwners();
  for (std::size_t i = 0; i < owners.size(); ++i) {
    // The insert fails for an ID that was listed and for one this loop has already handled, so a
    // hidden process gets one record however many handles it owns.
    if (!listed.insert(owners[i]).second) continue;
    ProcessRecord record;
    record.ProcessId = owners[i];
    record.Hidden = true;
    bool read = ReadProcess(record, what);
    // There is no list entry to name a hidden process, so its name comes from the image path.
    if (!record.ImagePath.empty()) record.ImageName = engine::GetFileName(record.ImagePath);
    if (read) {
      // Counts the run of equal IDs, which relies on them lying side by side: in 4, 4, 8, 8, 8
      // with 8 unlisted, i is 2, run stops at 5 and the count is 3. When the read failed the count
      // stays 0.
      std::size_t run = i;
      while (run < owners.size() && owners[run] == owners[i]) ++run;
      record.HandleCount = static_cast<long>(run - i);
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<ModuleRecord> EnumProcessModulesNt(DWORD process_id) {
  NtHandle process(OpenProcessNt(process_id, kProcessRead));
  if (!process) return {};
  // The System process has an ID in this range (4 on current Windows). The open above must succeed
  // even though the kernel list does not use the handle.
  if (process_id >= 1 && process_id <= 9) return KernelModules();
  return MappedFiles(process.get());
}

DriveMap BuildDriveMap() {
  DriveMap map;
  for (int letter = 0; letter < 26; ++letter) {
    wchar_t drive[] = {static_cast<wchar_t>(L'A' + letter), L':', 0};
    wchar_t target[1024] = {};
    // A letter with no device, or whose list does not fit the buffer, leaves its slot as it was
    // created. Slot 2 belongs to C:.
    if (QueryDosDeviceW(drive, target, ARRAYSIZE(target)) > 0)
      map.devices[letter] = ToU16(target);  // the first string of the list
  }
  return map;
}

std::wstring DevicePathToDosPath(const std::wstring& path, const DriveMap& drives) {
  // The converted argument selects the core overload, so this is not a call to itself.
  return ToWide(sys::DevicePathToDosPath(ToU16(path), drives));
}

std::wstring DevicePathToDosPath(const std::wstring& path) {
  return DevicePathToDosPath(path, BuildDriveMap());
}

std::wstring ExpandSystemRootPath(const std::wstring& path) {
  return ToWide(sys::ExpandSystemRootPath(ToU16(path), ToU16(engine::WindowsFolder())));
}

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  UINT n = GetSystemDirectoryW(folder, ARRAYSIZE(folder));
  // On success n is the length without the terminator; when the buffer is too small it is the size
  // needed, which fails this test and gives an empty string. A failed call returns 0 and also ends
  // up empty.
  return n < ARRAYSIZE(folder) ? std::wstring(folder, n) : std::wstring();
}

}  // namespace delmo::sys
