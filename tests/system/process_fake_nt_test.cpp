// The process layer over a fake ntdll table: what Wine cannot show (hidden processes, the
// System process and its kernel modules, thread blocks at allocation bases, lists that change
// between calls, refused classes) fed with buffers in this build's layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "system/core/nt_layouts.h"
#include "system/nt_native.h"
#include "system/process_control.h"
#include "system/process_list.h"

namespace delmo::sys {
namespace {

using Ptr = NtPtr;
// The casts make these negative LONGs, which is how an NTSTATUS reports failure: a caller that
// tests for a value of zero or more sees each of them as refused.
constexpr LONG kAccessDenied = static_cast<LONG>(0xC0000022);
constexpr LONG kInvalidParameter = static_cast<LONG>(0xC000000D);
constexpr LONG kInvalidCid = static_cast<LONG>(0xC000000B);
constexpr LONG kInvalidClass = static_cast<LONG>(0xC0000003);
// Both addresses are plain numbers in the fake address space. No memory lies behind them; the
// fakes below only compare against them.
constexpr std::uintptr_t kPeb = 0x7000;
constexpr std::uintptr_t kImage = 0x400000;

// The suspended field is a count, as in Windows, so a thread runs only while it is 0, and two
// suspends need two single resumes.
struct FakeThread {
  std::uint32_t id;
  ULONG suspended = 0;
};

// One process as the various queries see it. The flags are independent, so a process can be
// missing from the list and still be opened by id, which together with an entry in the handle
// table makes it a hidden one.
struct FakeProcess {
  std::uint32_t id;
  std::uint32_t parent = 1;
  bool listed = true;  // in the system's process list
  bool openable = true;
  std::wstring section;  // the image's mapped file
  std::vector<FakeThread> threads;
  bool thread_blocks = false;  // thread blocks at allocation bases (way 1 finds them)
  // Cleared by TerminateProcess. The entry stays in the vector, so a test can still look at it
  // after a kill, while lookups by id and the process list skip it.
  bool alive = true;
};

// Covers base up to, but not including, base + size. Regions that share an allocation belong to
// one mapping.
struct Region {
  std::uintptr_t base, allocation, size;
};

// The whole state behind the fake functions. A test fills it before it calls the layer and reads
// the counters and thread states afterwards; changing a field between two calls changes what the
// next query answers.
struct FakeNt {
  std::vector<FakeProcess> processes;
  std::vector<std::uint32_t> owners;  // the handle table
  bool extended_handles = true;       // class 64 answered
  int list_grows = 0;                 // times the process list outgrows a given buffer
  bool zero_lengths = false;          // every class answers "too small" with length 0
  bool handle_lengths_zero = false;   // the handle classes answer "too small" with length 0
  std::vector<std::string> kernel_modules;
  bool terminate_fails = false;
  // Counted per information class, refused calls included. Reading a class that was not asked for
  // yields 0, so tests can also check that a query did not happen.
  std::map<ULONG, int> calls;
  std::map<ULONG, int> memory_calls;  // virtual memory queries by class

  // The pointer leads into the vector, so it is good only until the vector is assigned or grows.
  // An ended process gives null, just like an unknown id.
  FakeProcess* Find(std::uint32_t id) {
    for (auto& p : processes)
      if (p.id == id && p.alive) return &p;
    return nullptr;
  }
  // Searches by thread id alone and does not look at openable, so the threads of a process that
  // refuses to open can still be reached here.
  FakeThread* FindThread(std::uint32_t id) {
    for (auto& p : processes)
      for (auto& t : p.threads)
        if (t.id == id && p.alive) return &t;
    return nullptr;
  }
  // The list must stay in ascending order, because QueryVirtualMemory takes the first base above
  // an address as the end of a gap. Thread blocks start at 0x100000 and lie 0x10000 apart, so 48
  // of them fit before the image at 0x400000.
  std::vector<Region> Regions(const FakeProcess& p) const {
    std::vector<Region> regions;
    if (p.thread_blocks)
      for (std::size_t i = 0; i < p.threads.size(); ++i)
        regions.push_back({0x100000 + i * 0x10000, 0x100000 + i * 0x10000, 0x2000});
    regions.push_back({kImage, kImage, 0x1000});
    // Second part of the image's allocation. With the 0x1000 bytes before it, the image spans
    // 0x4000 bytes, the size the tests expect.
    regions.push_back({kImage + 0x1000, kImage, 0x3000});
    regions.push_back({0x500000, 0x500000, 0x1000});  // private memory: no section
    return regions;
  }
};

// The table holds plain function pointers without a context argument, so the fakes reach the
// current test's state through this global. It is set only while a FakeNtTest object exists.
FakeNt* gFake = nullptr;

// The id sits above a four-bit tag, 1 for a process and 2 for a thread, so a handle is never null
// even for id 0. Process 1301 (0x515) becomes 0x5151, and IdOf shifts the tag out again.
HANDLE ProcessHandle(std::uint32_t id) { return reinterpret_cast<HANDLE>((std::uintptr_t{id} << 4) | 1); }
HANDLE ThreadHandle(std::uint32_t id) { return reinterpret_cast<HANDLE>((std::uintptr_t{id} << 4) | 2); }
std::uint32_t IdOf(HANDLE h) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h) >> 4); }

// Grows the buffer with zero bytes when the value reaches past its end, and copies bytewise, so
// the offset needs no alignment.
template <class T>
void Put(std::vector<std::uint8_t>& buffer, std::size_t at, const T& value) {
  if (buffer.size() < at + sizeof(T)) buffer.resize(at + sizeof(T));
  std::memcpy(buffer.data() + at, &value, sizeof(T));
}

// Builds the list in a local vector, but as it will lie in the caller's buffer at the given
// address: each entry, then its threads, then its name. The caller copies it there unchanged, so
// pointers inside must already refer to that address.
std::vector<std::uint8_t> ProcessList(std::uintptr_t address) {
  using Entry = nt::SystemProcessEntryT<Ptr>;
  using Thread = nt::SystemThreadEntryT<Ptr>;
  std::vector<std::uint8_t> out;
  std::vector<const FakeProcess*> listed;
  for (auto& p : gFake->processes)
    if (p.listed && p.alive) listed.push_back(&p);
  std::size_t at = 0;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const FakeProcess& p = *listed[i];
    // Without a backslash rfind gives npos, and adding 1 wraps to 0, so the whole text is taken.
    // An empty section therefore gives an empty name instead of an exception.
    std::wstring file = p.section.substr(p.section.rfind(L'\\') + 1);
    std::u16string name(file.begin(), file.end());
    std::size_t name_at = at + sizeof(Entry) + p.threads.size() * sizeof(Thread);
    // Rounds the end of the name up to a multiple of 8, so that the next entry is aligned: an end
    // at 342 gives 349 / 8 * 8 = 344.
    std::size_t next = (name_at + name.size() * 2 + 7) / 8 * 8;
    Entry e{};
    // The offset is relative to this entry, not to the start of the list, and 0 marks the last
    // entry.
    e.NextEntryOffset = i + 1 < listed.size() ? static_cast<std::uint32_t>(next - at) : 0;
    e.NumberOfThreads = static_cast<std::uint32_t>(p.threads.size());
    // The length counts bytes, not characters, and leaves out a terminator: "one.exe" gives 14.
    e.ImageName.Length = static_cast<std::uint16_t>(name.size() * 2);
    e.ImageName.Buffer = address + name_at;
    e.UniqueProcessId = p.id;
    e.InheritedFromUniqueProcessId = p.parent;
    e.HandleCount = 7;
    Put(out, at, e);
    for (std::size_t t = 0; t < p.threads.size(); ++t) {
      Thread th{};
      th.ClientId.UniqueProcess = p.id;
      th.ClientId.UniqueThread = p.threads[t].id;
      Put(out, at + sizeof(Entry) + t * sizeof(Thread), th);
    }
    for (std::size_t c = 0; c < name.size(); ++c) Put(out, name_at + c * 2, name[c]);
    // Pads up to the rounded end, so the buffer's size agrees with the offsets even after the last
    // name.
    out.resize(next);
    at = next;
  }
  return out;
}

// Both layouts start with a count and carry one entry per handle in the order of owners, since the
// tests depend on runs of equal owners. Only the owner is filled in; the other fields stay zero.
std::vector<std::uint8_t> HandleTable(bool extended) {
  std::vector<std::uint8_t> out;
  if (extended) {
    Put(out, 0, Ptr{gFake->owners.size()});
    for (std::size_t i = 0; i < gFake->owners.size(); ++i) {
      nt::HandleEntryExT<Ptr> e{};
      e.UniqueProcessId = gFake->owners[i];
      Put(out, offsetof(nt::HandleTableExT<Ptr>, Handles) + i * sizeof e, e);
    }
  } else {
    Put(out, 0, static_cast<std::uint32_t>(gFake->owners.size()));
    for (std::size_t i = 0; i < gFake->owners.size(); ++i) {
      nt::HandleEntryT<Ptr> e{};
      // The older table has 16 bits for the owner, so larger ids lose their upper part: 70000 -
      // 65536 = 4464.
      e.UniqueProcessId = static_cast<std::uint16_t>(gFake->owners[i]);
      Put(out, offsetof(nt::HandleTableT<Ptr>, Handles) + i * sizeof e, e);
    }
  }
  return out;
}

std::vector<std::uint8_t> KernelModules() {
  std::vector<std::uint8_t> out;
  Put(out, 0, static_cast<std::uint32_t>(gFake->kernel_modules.size()));
  for (std::size_t i = 0; i < gFake->kernel_modules.size(); ++i) {
    nt::KernelModuleEntryT<Ptr> e{};
    e.ImageBase = 0x80000000u + i * 0x100000;
    e.ImageSize = 0x1000;
    const std::string& path = gFake->kernel_modules[i];
    // Copies at most one byte less than the field holds. The entry was zeroed, so a cut path still
    // ends with a terminator.
    std::strncpy(e.FullPathName, path.c_str(), sizeof e.FullPathName - 1);
    // Index of the first character after the last backslash: 21 for
    // "\SystemRoot\system32\ntoskrnl.exe".
    e.OffsetToFileName = static_cast<std::uint16_t>(path.rfind('\\') + 1);
    Put(out, offsetof(nt::KernelModuleListT<Ptr>, Modules) + i * sizeof e, e);
  }
  return out;
}

// Answers by the usual protocol: report the size needed, refuse a buffer that is too small,
// otherwise copy. The call is counted before anything can refuse it, so a test can limit the
// number of retries.
LONG NTAPI QuerySystemInformation(ULONG info_class, void* buffer, ULONG length, ULONG* needed) {
  ++gFake->calls[info_class];
  if (gFake->zero_lengths) {
    *needed = 0;
    return kStatusInfoLengthMismatch;
  }
  std::vector<std::uint8_t> data;
  switch (info_class) {
    case kSystemProcessInformation:
      data = ProcessList(reinterpret_cast<std::uintptr_t>(buffer));
      // A call with a null buffer only asks for the length and uses up no growth. The length
      // reported on growth is 1000 above the one given, so a retry with that size is refused again
      // until list_grows reaches 0.
      if (buffer && gFake->list_grows > 0) {
        --gFake->list_grows;  // a new process arrived: the list is now larger than the buffer
        *needed = length + 1000;
        return kStatusInfoLengthMismatch;
      }
      break;
    case kSystemExtendedHandleInformation:
      // Refused before a length is written, so the caller has to go by the status and cannot rely
      // on the length.
      if (!gFake->extended_handles) return kInvalidClass;
      data = HandleTable(true);
      break;
    case kSystemHandleInformation:
      data = HandleTable(false);
      break;
    case kSystemModuleInformation:
      data = KernelModules();
      break;
    default:
      return kInvalidClass;
  }
  const bool handles = info_class == kSystemExtendedHandleInformation || info_class == kSystemHandleInformation;
  *needed = handles && gFake->handle_lengths_zero ? 0 : static_cast<ULONG>(data.size());
  // The length has been stored by now, so a caller whose buffer is too small learns the size to
  // retry with, unless the test has asked for zero lengths.
  if (length < data.size()) return kStatusInfoLengthMismatch;
  std::memcpy(buffer, data.data(), data.size());
  return kStatusSuccess;
}

// Ignores the requested class and answers with the basic information, whose PEB address and parent
// id the layer needs even for processes that are missing from the list.
LONG NTAPI QueryInformationProcess(HANDLE process, ULONG, void* buffer, ULONG length, ULONG*) {
  FakeProcess* p = gFake->Find(IdOf(process));
  if (!p || length < sizeof(NtBasicInformation)) return kAccessDenied;
  NtBasicInformation info{};
  info.ExitStatus = static_cast<std::int32_t>(STILL_ACTIVE);
  info.PebBaseAddress = kPeb;
  info.UniqueProcessId = p->id;
  info.InheritedFromUniqueProcessId = p->parent;
  std::memcpy(buffer, &info, sizeof info);
  return kStatusSuccess;
}

// Serves two kinds of query on the same regions: the file name behind an address, and the extent
// of the region or gap there. A walk from address 0 thus steps from one extent to the next until
// an address past the last region is refused.
LONG NTAPI QueryVirtualMemory(HANDLE process, void* address, ULONG info_class, void* buffer,
                              SIZE_T length, SIZE_T* returned) {
  ++gFake->memory_calls[info_class];
  FakeProcess* p = gFake->Find(IdOf(process));
  if (!p) return kAccessDenied;
  auto at = reinterpret_cast<std::uintptr_t>(address);
  std::vector<Region> regions = gFake->Regions(*p);
  std::optional<Region> hit;
  std::uintptr_t gap_end = 0;
  for (const Region& r : regions) {
    if (at >= r.base && at < r.base + r.size) hit = r;
    // Remembers the nearest region above the address, with 0 meaning none yet. For address
    // 0x404000, just past the image, it is 0x500000.
    if (!hit && !gap_end && r.base > at) gap_end = r.base;
  }
  if (!hit && !gap_end) return kInvalidParameter;  // past the last region
  if (info_class == kMemorySectionName) {
    // Only the image's allocation is backed by a file. Gaps, thread blocks, private memory and a
    // process with an empty section all refuse the name.
    if (!hit || hit->allocation != kImage || p->section.empty()) return kInvalidParameter;
    nt::UnicodeStringT<Ptr> name{};
    name.Length = static_cast<std::uint16_t>(p->section.size() * 2);
    // The text follows its header directly in the caller's buffer, so the pointer is set to where
    // the copy below puts it.
    name.Buffer = reinterpret_cast<std::uintptr_t>(buffer) + sizeof name;
    // Too small: the length it takes, as Windows answers.
    *returned = sizeof name + name.Length + sizeof(wchar_t);
    if (length < *returned) return kStatusBufferOverflow;
    std::memcpy(buffer, &name, sizeof name);
    std::memcpy(static_cast<char*>(buffer) + sizeof name, p->section.data(), name.Length);
    return kStatusSuccess;
  }
  NtMemoryRegion region{};
  if (hit) {
    region.BaseAddress = hit->base;
    region.AllocationBase = hit->allocation;
    region.RegionSize = hit->size;
  } else {
    // A free gap starts at the address asked for and ends at the next region: from 0x404000 it is
    // 0xFC000 bytes long. Its allocation base stays 0, which tells it from a mapped region.
    region.BaseAddress = at;
    region.RegionSize = gap_end - at;
  }
  std::memcpy(buffer, &region, sizeof region);
  return kStatusSuccess;
}

// Only two kinds of address can be read: the PEB, and the base of a thread block when the process
// has them. A read may be shorter than the structure, but not longer.
LONG NTAPI ReadVirtualMemory(HANDLE process, void* address, void* buffer, SIZE_T length,
                             SIZE_T* read) {
  FakeProcess* p = gFake->Find(IdOf(process));
  if (!p) return kAccessDenied;
  auto at = reinterpret_cast<std::uintptr_t>(address);
  if (at == kPeb && length <= sizeof(NtPebHead)) {
    NtPebHead peb{};
    peb.ImageBaseAddress = kImage;
    std::memcpy(buffer, &peb, length);
    *read = length;
    return kStatusSuccess;
  }
  // The switch is part of the loop condition, so a process without thread blocks skips the loop
  // and falls through to the failed read.
  for (std::size_t i = 0; p->thread_blocks && i < p->threads.size(); ++i) {
    if (at != 0x100000 + i * 0x10000 || length > sizeof(NtTebHead)) continue;
    NtTebHead teb{};
    teb.ClientId.UniqueProcess = p->id;
    teb.ClientId.UniqueThread = p->threads[i].id;
    // The same PEB address that QueryInformationProcess reports, so the block is consistent with
    // the process that owns it.
    teb.ProcessEnvironmentBlock = kPeb;
    std::memcpy(buffer, &teb, length);
    *read = length;
    return kStatusSuccess;
  }
  return static_cast<LONG>(0x8000000D);  // partial copy
}

// Also checks what the layer passes in: the attributes must carry their own size, and the thread
// half of the client id must be zero. Unknown, ended and unopenable processes give the same
// status.
LONG NTAPI OpenProcess(HANDLE* handle, ACCESS_MASK, NtObjectAttributes* attributes, NtClientId* client) {
  if (attributes->Length != sizeof(NtObjectAttributes) || client->UniqueThread != 0) return kInvalidParameter;
  FakeProcess* p = gFake->Find(static_cast<std::uint32_t>(client->UniqueProcess));
  if (!p || !p->openable) return kInvalidCid;
  *handle = ProcessHandle(p->id);
  return kStatusSuccess;
}

LONG NTAPI OpenThread(HANDLE* handle, ACCESS_MASK, NtObjectAttributes*, NtClientId* client) {
  // The thread is named by its id alone, so a caller that also fills in the process id is turned
  // down.
  if (client->UniqueProcess != 0) return kInvalidParameter;
  if (!gFake->FindThread(static_cast<std::uint32_t>(client->UniqueThread))) return kInvalidCid;
  *handle = ThreadHandle(static_cast<std::uint32_t>(client->UniqueThread));
  return kStatusSuccess;
}

LONG NTAPI SuspendThread(HANDLE thread, ULONG* previous) {
  FakeThread* t = gFake->FindThread(IdOf(thread));
  if (!t) return kInvalidCid;
  *previous = t->suspended++;
  return kStatusSuccess;
}

// Hands back the count from before the call and lowers it by one, stopping at 0. A thread
// suspended twice returns 2, then 1, and runs only after the second call.
LONG NTAPI ResumeThread(HANDLE thread, ULONG* previous) {
  FakeThread* t = gFake->FindThread(IdOf(thread));
  if (!t) return kInvalidCid;
  *previous = t->suspended;
  if (t->suspended > 0) --t->suspended;
  return kStatusSuccess;
}

LONG NTAPI TerminateProcess(HANDLE process, LONG) {
  // Tested before the process is looked up, so a failing terminate leaves it alive with its thread
  // counts untouched.
  if (gFake->terminate_fails) return kAccessDenied;
  FakeProcess* p = gFake->Find(IdOf(process));
  if (!p) return kInvalidCid;
  p->alive = false;
  return kStatusSuccess;
}

// Handles are only encoded ids, so there is nothing to release.
LONG NTAPI Close(HANDLE) { return kStatusSuccess; }
DWORD WINAPI Version() { return 0x1DB10106; }

// The fake processes have odd ids: real ones are multiples of four, so none is ever this test's
// own process, which the layer refuses to freeze or kill.
class FakeNtTest : public ::testing::Test {
 protected:
  FakeNt fake;
  // The functions are matched to the table by position, so their order must follow the members of
  // NtApi.
  ScopedNtApi api{NtApi{QuerySystemInformation, QueryInformationProcess, QueryVirtualMemory,
                        ReadVirtualMemory, OpenProcess, OpenThread, SuspendThread, ResumeThread,
                        TerminateProcess, Close, Version}};
  // Runs after both members are built, so the fakes can be called only from here on. The
  // destructor clears the pointer before the members go.
  FakeNtTest() { gFake = &fake; }
  ~FakeNtTest() override { gFake = nullptr; }

  // Returns null when the id has no record. The pointer leads into the vector passed in and must
  // not outlive it.
  static const ProcessRecord* Record(const std::vector<ProcessRecord>& records, DWORD id) {
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const ProcessRecord& r) { return r.ProcessId == id; });
    return it == records.end() ? nullptr : &*it;
  }
  // Also true for a process without threads, so it proves something only where the test has given
  // it some.
  static bool AllRunning(const FakeProcess& p) {
    return std::all_of(p.threads.begin(), p.threads.end(),
                       [](const FakeThread& t) { return t.suspended == 0; });
  }
};

// Two refusals for growth plus one length query and one successful read make four calls, the limit
// checked at the end.
TEST_F(FakeNtTest, ProcessListThatGrowsBetweenCallsIsStillRead) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a\\one.exe", .threads = {{301}, {302}}},
                    {.id = 1401, .section = L"\\??\\C:\\a\\two.exe", .threads = {{401}}}};
  fake.list_grows = 2;
  auto records = EnumProcessesNt();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].ProcessId, 1301u);
  EXPECT_EQ(records[0].ThreadCount, 2);
  EXPECT_EQ(records[0].HandleCount, 7);
  EXPECT_EQ(records[0].ImageName, L"one.exe");
  EXPECT_EQ(records[0].ImagePath, L"\\??\\C:\\a\\one.exe");
  EXPECT_EQ(records[0].ImageBase, kImage);
  EXPECT_EQ(records[0].PebAddress, kPeb);
  EXPECT_EQ(records[0].ImageSize, 0x4000u);
  EXPECT_FALSE(records[0].Hidden);
  EXPECT_EQ(records[1].ProcessId, 1401u);
  EXPECT_LE(fake.calls[kSystemProcessInformation], 4);
}

TEST_F(FakeNtTest, ImagePathLongerThanTheFirstBufferIsReadWhole) {
  // The path has 7 + 2990 + 9 = 3006 characters, or 6012 bytes, so the name query must be repeated
  // with the length it reported.
  const std::wstring path = L"\\??\\C:\\" + std::wstring(2990, L'd') + L"\\long.exe";
  fake.processes = {{.id = 1301, .section = path, .threads = {{301}}}};
  auto records = EnumProcessesNt();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FALSE(records[0].AccessFailed);
  EXPECT_EQ(records[0].ImagePath, path);
  EXPECT_EQ(records[0].ImageName, L"long.exe");
}

TEST_F(FakeNtTest, WithoutImageSizeEveryRecordIsReadButNoRegionIsWalked) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a\\one.exe", .threads = {{301}, {302}}},
                    {.id = 1501, .parent = 1301, .listed = false, .section = L"\\??\\C:\\hid\\h.exe"}};
  fake.owners = {1301, 1501, 1501};
  const auto full = EnumProcessesNt();
  // The counter runs on through the whole test, so its value after the full read is kept and must
  // be unchanged after the fast one.
  const int walked = fake.memory_calls[kMemoryBasicInformation];
  EXPECT_GT(walked, 0);
  const auto fast = EnumProcessesNt(ProcessDetail::WithoutImageSize);
  EXPECT_EQ(fake.memory_calls[kMemoryBasicInformation], walked) << "no region query";
  ASSERT_EQ(fast.size(), full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    SCOPED_TRACE(full[i].ProcessId);
    EXPECT_EQ(full[i].ImageSize, 0x4000u);
    EXPECT_EQ(fast[i].ImageSize, 0u);
    EXPECT_EQ(fast[i].ProcessId, full[i].ProcessId);
    EXPECT_EQ(fast[i].ParentProcessId, full[i].ParentProcessId);
    EXPECT_EQ(fast[i].ImagePath, full[i].ImagePath);
    EXPECT_EQ(fast[i].ImageName, full[i].ImageName);
    EXPECT_EQ(fast[i].ImageBase, full[i].ImageBase);
    EXPECT_EQ(fast[i].ThreadCount, full[i].ThreadCount);
    EXPECT_EQ(fast[i].HandleCount, full[i].HandleCount);
    EXPECT_EQ(fast[i].Hidden, full[i].Hidden);
    EXPECT_EQ(fast[i].AccessFailed, full[i].AccessFailed);
  }
}

TEST_F(FakeNtTest, ProcessOnlyInTheHandleTableIsListedOnceAsHidden) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a\\one.exe", .threads = {{301}}},
                    {.id = 1501, .parent = 1301, .listed = false, .section = L"\\??\\C:\\hid\\h.exe"}};
  // The runs are deliberately broken up: 1501 owns entries 2 to 4 and again entry 6, and only the
  // first run of three is counted. No process 999 exists, so opening it fails.
  fake.owners = {1301, 1301, 1501, 1501, 1501, 1301, 1501, 999};
  auto records = EnumProcessesNt();
  ASSERT_EQ(records.size(), 3u);
  const ProcessRecord* hidden = Record(records, 1501);
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(hidden->Hidden);
  EXPECT_EQ(hidden->HandleCount, 3);  // the consecutive run from its first entry
  EXPECT_EQ(hidden->ThreadCount, 0);
  EXPECT_EQ(hidden->ParentProcessId, 1301u);
  EXPECT_EQ(hidden->ImageName, L"h.exe");
  EXPECT_FALSE(hidden->AccessFailed);
  EXPECT_FALSE(Record(records, 1301)->Hidden);
  const ProcessRecord* unreadable = Record(records, 999);  // owns a handle, cannot be opened
  ASSERT_NE(unreadable, nullptr);
  EXPECT_TRUE(unreadable->AccessFailed);
  EXPECT_EQ(unreadable->HandleCount, 0);
  EXPECT_TRUE(unreadable->ImagePath.empty());
}

TEST_F(FakeNtTest, OwnersAbove65535NeedTheExtendedTable) {
  fake.processes = {{.id = 70000, .listed = false, .section = L"\\??\\C:\\x.exe"}};
  fake.owners = {70000};
  auto records = EnumProcessesNt();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ProcessId, 70000u);
  EXPECT_TRUE(records[0].Hidden);
  // Class 64 refused: the 16-bit table is read, whose owner field cuts the id.
  fake.extended_handles = false;
  records = EnumProcessesNt();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ProcessId, 70000u & 0xFFFF);
  EXPECT_GE(fake.calls[kSystemHandleInformation], 1);
}

TEST_F(FakeNtTest, LengthsOfZeroEndEveryQueryInBoundedRounds) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a.exe", .threads = {{301}}}};
  fake.zero_lengths = true;
  EXPECT_TRUE(EnumProcessesNt().empty());
  // This process has no thread blocks, so its threads can come only from the process list, which
  // is refused here too.
  EXPECT_EQ(SuspendResumeProcess(1301, false), 0);
  // Every round at least doubles the buffer up to the 64 MiB cap: 64 KiB to 64 MiB is 11 steps.
  EXPECT_LE(fake.calls[kSystemProcessInformation], 2 * 12);
  EXPECT_LE(fake.calls[kSystemExtendedHandleInformation], 12);
  EXPECT_LE(fake.calls[kSystemHandleInformation], 12);
  // A list that outgrows every buffer it is given is given up too.
  fake.zero_lengths = false;
  fake.list_grows = 1000;
  fake.calls.clear();
  EnumProcessesNt();
  EXPECT_LE(fake.calls[kSystemProcessInformation], 12);
}

TEST_F(FakeNtTest, HandleTableLargerThanFourMebibytesIsRead) {
  // The handle classes report no length: the buffer grows by doubling, past 4 MiB.
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a\\one.exe", .threads = {{301}}},
                    {.id = 1501, .listed = false, .section = L"\\??\\C:\\hid\\h.exe"}};
  // One entry more than fits in 5 MiB, all owned by the listed process. The hidden owner comes
  // last, so it is found only if the table is read to its end.
  const std::size_t entries = (5u << 20) / sizeof(nt::HandleEntryExT<Ptr>) + 1;
  fake.owners.assign(entries, 1301);
  fake.owners.push_back(1501);
  fake.handle_lengths_zero = true;
  const auto records = EnumProcessesNt();
  const ProcessRecord* hidden = Record(records, 1501);
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(hidden->Hidden);
}

TEST_F(FakeNtTest, SystemProcessGetsTheKernelModules) {
  fake.processes = {{.id = 4, .section = L""}};
  fake.kernel_modules = {"\\SystemRoot\\system32\\ntoskrnl.exe", "\\SystemRoot\\System32\\drivers\\a.sys"};
  auto modules = EnumProcessModulesNt(4);
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[0].Path, L"\\SystemRoot\\system32\\ntoskrnl.exe");
  EXPECT_EQ(modules[0].Name, L"ntoskrnl.exe");
  EXPECT_EQ(modules[0].Base, 0x80000000u);
  EXPECT_EQ(modules[1].Name, L"a.sys");
  // As under Wine: no System process to open, so nothing is listed.
  fake.processes[0].openable = false;
  // Kernel modules are still set at this point, so the empty result comes from the failed open
  // alone.
  EXPECT_TRUE(EnumProcessModulesNt(4).empty());
}

TEST_F(FakeNtTest, MappedFilesOfAProcess) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a\\one.exe", .threads = {{301}}}};
  auto modules = EnumProcessModulesNt(1301);
  // The image's two regions share one allocation and are reported as a single module.
  ASSERT_EQ(modules.size(), 1u);  // the private region has no section
  EXPECT_EQ(modules[0].Base, kImage);
  EXPECT_EQ(modules[0].Size, 0x4000u);
  EXPECT_EQ(modules[0].Name, L"one.exe");
}

TEST_F(FakeNtTest, ThreadBlocksAtAllocationBasesAreFoundWithoutTheList) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a.exe", .threads = {{301}, {302}},
                     .thread_blocks = true}};
  EXPECT_EQ(SuspendResumeProcess(1301, false), 1);
  EXPECT_EQ(fake.processes[0].threads[0].suspended, 1u);
  EXPECT_EQ(fake.processes[0].threads[1].suspended, 1u);
  // A count of 0 shows that the threads were found through their blocks and that the process list
  // was not consulted.
  EXPECT_EQ(fake.calls[kSystemProcessInformation], 0);
  EXPECT_EQ(SuspendResumeProcess(1301, false), 1);
  // Both threads have been suspended twice, and the fake lowers a count by one per call, so this
  // single resume must repeat until each count is 0.
  EXPECT_EQ(SuspendResumeProcess(1301, true), 1);
  EXPECT_TRUE(AllRunning(fake.processes[0]));
}

TEST_F(FakeNtTest, WithoutThreadBlocksTheListsThreadsAreUsed) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a.exe", .threads = {{301}, {302}, {303}}}};
  EXPECT_EQ(SuspendResumeProcess(1301, false), 1);
  for (const FakeThread& t : fake.processes[0].threads) EXPECT_EQ(t.suspended, 1u);
  EXPECT_GE(fake.calls[kSystemProcessInformation], 1);
  EXPECT_EQ(SuspendResumeProcess(999, false), 0);  // unknown process
}

TEST_F(FakeNtTest, FailedTerminateLeavesEveryThreadRunning) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a.exe", .threads = {{301}, {302}}}};
  // A count from before the kill. After the failed terminate it must be 0 as well, not merely back
  // at 1.
  fake.processes[0].threads[0].suspended = 1;  // frozen earlier by a scan
  fake.terminate_fails = true;
  EXPECT_EQ(KillProcessNt(1301), 0);
  EXPECT_TRUE(AllRunning(fake.processes[0]));
  fake.terminate_fails = false;
  EXPECT_EQ(KillProcessNt(1301), 1);
  EXPECT_FALSE(fake.processes[0].alive);
}

TEST_F(FakeNtTest, KillThatFailsBeforeTheTerminateLeavesAFrozenProcessRunning) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a.exe", .threads = {{301}, {302}}}};
  const DriveMap drives;
  // The same held process is used for the freeze and the kill, so the kill has to undo a suspend
  // made by an earlier call.
  HeldProcess held(1301);
  ASSERT_EQ(SuspendResumeProcess(held, false, drives), 1);  // frozen by the scan
  fake.processes[0].section.clear();                        // stop check fails: path unreadable
  EXPECT_EQ(KillProcessNt(held, drives), 0);
  EXPECT_TRUE(AllRunning(fake.processes[0]));
  EXPECT_TRUE(fake.processes[0].alive);
}

TEST_F(FakeNtTest, AProcessThatCannotBeOpenedIsNeitherKilledNorTouched) {
  fake.processes = {{.id = 1301, .section = L"\\??\\C:\\a.exe", .threads = {{301}, {302}}}};
  fake.processes[0].threads[0].suspended = 1;
  fake.processes[0].openable = false;
  EXPECT_EQ(KillProcessNt(1301), 0);
  // The count stays at 1: without an open process the kill neither suspends nor resumes anything.
  EXPECT_EQ(fake.processes[0].threads[0].suspended, 1u);
  EXPECT_TRUE(fake.processes[0].alive);
}

TEST_F(FakeNtTest, CriticalOrUnreadableProcessesAreNeitherFrozenNorKilled) {
  // The critical name counts only inside the system folder, so the path is built from the real
  // one. The second process has no readable path and must be refused for that reason.
  std::wstring csrss = L"\\??\\" + SystemFolder() + L"\\csrss.exe";
  fake.processes = {{.id = 1301, .section = csrss, .threads = {{301}}},
                    {.id = 1401, .section = L"", .threads = {{401}}}};
  for (DWORD id : {1301u, 1401u}) {
    EXPECT_EQ(SuspendResumeProcess(id, false), 0) << id;
    EXPECT_EQ(KillProcessNt(id), 0) << id;
  }
  EXPECT_TRUE(AllRunning(fake.processes[0]));
  EXPECT_TRUE(AllRunning(fake.processes[1]));
  EXPECT_TRUE(fake.processes[0].alive);
  EXPECT_TRUE(fake.processes[1].alive);
}

}  // namespace
}  // namespace delmo::sys
