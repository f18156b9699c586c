// Byte readers of the ntdll buffers (both widths) and the path rules of the process layer.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "system/core/nt_buffers.h"
#include "system/core/nt_layouts.h"
#include "system/core/process_paths.h"

namespace delmo::sys {
namespace {

using namespace nt;

// Pointers inside the fake buffers are this address plus an offset, and the parsers are given the
// same address to turn them back into offsets. It fits both pointer widths.
constexpr std::uint64_t kAddress = 0x10000;  // where the fake buffer "was filled"

// Copies the bytes of a value to an offset, first growing the buffer with zeros if it is too
// short. A later Put over the same bytes replaces them, which some tests use to change one field.
template <class T>
void Put(std::vector<std::uint8_t>& buffer, std::size_t at, const T& value) {
  if (buffer.size() < at + sizeof(T)) buffer.resize(at + sizeof(T));
  std::memcpy(buffer.data() + at, &value, sizeof(T));
}

// What ProcessList turns into one entry; threads holds thread ids, and each becomes a thread
// record.
struct FakeProcess {
  std::uint32_t id, parent, handles;
  std::u16string name;
  std::vector<std::uint32_t> threads;
};

// A class 5 buffer in the layout of Ptr: entries chained, names after each entry's threads.
template <class Ptr>
std::vector<std::uint8_t> ProcessList(const std::vector<FakeProcess>& processes) {
  using Entry = SystemProcessEntryT<Ptr>;
  using Thread = SystemThreadEntryT<Ptr>;
  std::vector<std::uint8_t> buffer;
  std::size_t at = 0;
  for (std::size_t i = 0; i < processes.size(); ++i) {
    const FakeProcess& p = processes[i];
    std::size_t name_at = at + sizeof(Entry) + p.threads.size() * sizeof(Thread);
    // Rounds the end of the name up to a multiple of 8, where the next entry starts: a name ending
    // at byte 202 gives 208.
    std::size_t next = (name_at + p.name.size() * 2 + 7) / 8 * 8;
    Entry e{};
    // The link counts from the start of this entry, not of the buffer, and 0 marks the last entry.
    e.NextEntryOffset = i + 1 < processes.size() ? static_cast<std::uint32_t>(next - at) : 0;
    e.NumberOfThreads = static_cast<std::uint32_t>(p.threads.size());
    // Length is in bytes, so u"child.exe" gives 18. No terminator is written, and the reader has
    // to rely on the length.
    e.ImageName.Length = static_cast<std::uint16_t>(p.name.size() * 2);
    e.ImageName.Buffer = p.name.empty() ? 0 : static_cast<Ptr>(kAddress + name_at);
    e.UniqueProcessId = p.id;
    e.InheritedFromUniqueProcessId = p.parent;
    e.HandleCount = p.handles;
    Put(buffer, at, e);
    for (std::size_t t = 0; t < p.threads.size(); ++t) {
      Thread th{};
      th.ClientId.UniqueProcess = p.id;
      th.ClientId.UniqueThread = p.threads[t];
      Put(buffer, at + sizeof(Entry) + t * sizeof(Thread), th);
    }
    for (std::size_t c = 0; c < p.name.size(); ++c) Put(buffer, name_at + c * 2, p.name[c]);
    // Pads up to the next entry, also after the last one, so that the buffer ends on a multiple of
    // 8.
    buffer.resize(next);
    at = next;
  }
  return buffer;
}

// Each typed test runs once with 32-bit and once with 64-bit pointers, so both layouts must meet
// the same expectations.
template <class Ptr>
class NtBuffers : public ::testing::Test {};
using Widths = ::testing::Types<std::uint32_t, std::uint64_t>;
TYPED_TEST_SUITE(NtBuffers, Widths);

// Covers an entry without name or threads and entries with several or one. Id 40000 is above
// 32767, so it would come back wrong if ids passed through a signed 16-bit value.
TYPED_TEST(NtBuffers, ProcessListReadsEveryEntryWithItsThreads) {
  auto buffer = ProcessList<TypeParam>({{0, 0, 0, u"", {}},
                                        {40000, 4, 12, u"child.exe", {7, 8, 9}},
                                        {72, 40000, 3, u"b.exe", {11}}});
  auto list = ParseProcessList<TypeParam>(buffer, kAddress);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].imageName, u"");
  EXPECT_EQ(list[1].processId, 40000u);
  EXPECT_EQ(list[1].parentProcessId, 4u);
  EXPECT_EQ(list[1].handleCount, 12u);
  EXPECT_EQ(list[1].imageName, u"child.exe");
  EXPECT_EQ(list[1].threadIds, (std::vector<std::uint32_t>{7, 8, 9}));
  EXPECT_EQ(list[2].parentProcessId, 40000u);
  EXPECT_EQ(list[2].threadIds, (std::vector<std::uint32_t>{11}));
}

// Each case damages a fresh copy of a good list, or builds its own buffer, and checks that
// whatever was readable before the damage is still returned.
TYPED_TEST(NtBuffers, DamagedProcessListEndsTheWalk) {
  auto buffer = ProcessList<TypeParam>({{10, 0, 0, u"a.exe", {1}}, {20, 0, 0, u"b.exe", {2}}});
  using Entry = SystemProcessEntryT<TypeParam>;
  // A link past the end: the first entry is kept, nothing is read beyond.
  auto broken = buffer;
  // The link is the first field of an entry, so overwriting the first four bytes changes it. Four
  // times the buffer's size is well past its end.
  std::uint32_t far_link = static_cast<std::uint32_t>(broken.size() * 4);
  std::memcpy(broken.data(), &far_link, 4);
  EXPECT_EQ(ParseProcessList<TypeParam>(broken, kAddress).size(), 1u);
  // Cut inside the second entry.
  std::uint32_t second;
  std::memcpy(&second, buffer.data(), 4);
  // second is the offset of the second entry; half an Entry is kept after it, so its fixed part is
  // incomplete and it must be dropped.
  auto cut = std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + second + sizeof(Entry) / 2);
  EXPECT_EQ(ParseProcessList<TypeParam>(cut, kAddress).size(), 1u);
  // A thread count beyond the buffer and a name pointing outside it read as none.
  auto wild = buffer;
  Entry e;
  std::memcpy(&e, wild.data(), sizeof e);
  e.NumberOfThreads = 0x7FFFFFFF;
  // Points exactly at the end of the buffer, the first address that is no longer inside. The link
  // is untouched, so the second entry must still be read in full.
  e.ImageName.Buffer = static_cast<TypeParam>(kAddress + wild.size());
  std::memcpy(wild.data(), &e, sizeof e);
  auto list = ParseProcessList<TypeParam>(wild, kAddress);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].threadIds.empty());
  EXPECT_EQ(list[0].imageName, u"");
  EXPECT_EQ(list[1].imageName, u"b.exe");
  EXPECT_TRUE(ParseProcessList<TypeParam>({}, kAddress).empty());
  // Links shorter than an entry: each 8 bytes would read as a new entry with a wide name and
  // every thread record after it. What is kept never outgrows the buffer.
  std::vector<std::uint8_t> links(64 << 10);
  // Fills 65536 bytes with 8192 links, each leading 8 bytes on and followed by a thread count of
  // 32767.
  for (std::size_t at = 0; at + 8 <= links.size(); at += 8) {
    const std::uint32_t link[2] = {8, 0x7FFF};  // next entry, thread count
    std::memcpy(links.data() + at, link, sizeof link);
  }
  const auto overlapping = ParseProcessList<TypeParam>(links, kAddress);
  std::size_t threads = 0, name_chars = 0;
  for (const auto& entry : overlapping) threads += entry.threadIds.size(), name_chars += entry.imageName.size();
  // These are upper limits, not exact counts: entries, thread records and name bytes may each add
  // up to no more than the buffer could hold without overlap. Following every link would give
  // thousands of overlapping entries and break the first limit.
  EXPECT_LE(overlapping.size(), links.size() / sizeof(Entry));
  EXPECT_LE(threads, links.size() / sizeof(SystemThreadEntryT<TypeParam>));
  EXPECT_LE(name_chars * 2, links.size());
}

// The flag of ParseHandleOwners picks the table: false for entries with a 16-bit owner id, true
// for those that hold the full id.
TYPED_TEST(NtBuffers, HandleTablesOfBothClasses) {
  std::vector<std::uint8_t> narrow;
  Put(narrow, 0, std::uint32_t{3});
  std::uint32_t owners[] = {4, 70000, 70000};
  for (int i = 0; i < 3; ++i) {
    HandleEntryT<TypeParam> e{};
    e.UniqueProcessId = static_cast<std::uint16_t>(owners[i]);  // the 16-bit field truncates
    Put(narrow, offsetof(HandleTableT<TypeParam>, Handles) + i * sizeof e, e);
  }
  // 70000 comes back as 4464, its low 16 bits. The result has one owner per handle in table order,
  // duplicates included.
  EXPECT_EQ(ParseHandleOwners<TypeParam>(narrow, false),
            (std::vector<std::uint32_t>{4, 70000 & 0xFFFF, 70000 & 0xFFFF}));

  std::vector<std::uint8_t> wide;
  // The count is pointer-sized in this table but 32 bits in the narrow one, so it is written as
  // TypeParam. The offsetof below takes in any padding before the entries.
  Put(wide, 0, TypeParam{3});
  for (int i = 0; i < 3; ++i) {
    HandleEntryExT<TypeParam> e{};
    e.UniqueProcessId = owners[i];
    Put(wide, offsetof(HandleTableExT<TypeParam>, Handles) + i * sizeof e, e);
  }
  EXPECT_EQ(ParseHandleOwners<TypeParam>(wide, true),
            (std::vector<std::uint32_t>{4, 70000, 70000}));
  // A count larger than the buffer reads only what is there.
  Put(wide, 0, TypeParam{1000000});
  EXPECT_EQ(ParseHandleOwners<TypeParam>(wide, true).size(), 3u);
  // Two bytes are too few even for the count, so nothing is read.
  EXPECT_TRUE(ParseHandleOwners<TypeParam>(std::vector<std::uint8_t>(2), false).empty());
}

TYPED_TEST(NtBuffers, KernelModules) {
  std::vector<std::uint8_t> buffer;
  Put(buffer, 0, std::uint32_t{2});
  const char* paths[] = {"\\SystemRoot\\system32\\ntoskrnl.exe", "\\SystemRoot\\x.sys"};
  // 21 is the length of "\SystemRoot\system32\", so the first name starts at "ntoskrnl.exe". The
  // other offset must give an empty name while its module stays in the list.
  std::uint16_t name_at[] = {21, 500};  // the second offset is beyond its path
  for (int i = 0; i < 2; ++i) {
    KernelModuleEntryT<TypeParam> e{};
    // The top bit is set, so a 32-bit base has to be widened without sign extension to match the
    // expected value.
    e.ImageBase = static_cast<TypeParam>(0x80000000u + i * 0x1000);
    e.ImageSize = 0x2000;
    e.OffsetToFileName = name_at[i];
    std::strcpy(e.FullPathName, paths[i]);
    Put(buffer, offsetof(KernelModuleListT<TypeParam>, Modules) + i * sizeof e, e);
  }
  auto modules = ParseKernelModules<TypeParam>(buffer);
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[0].base, 0x80000000u);
  EXPECT_EQ(modules[0].size, 0x2000u);
  EXPECT_EQ(modules[0].path, u"\\SystemRoot\\system32\\ntoskrnl.exe");
  EXPECT_EQ(modules[0].name, u"ntoskrnl.exe");
  EXPECT_EQ(modules[1].name, u"");
  // The count still says 2, but the last entry is now ten bytes short and must be left out, not
  // read in part.
  buffer.resize(buffer.size() - 10);  // the second entry cut
  EXPECT_EQ(ParseKernelModules<TypeParam>(buffer).size(), 1u);
}

TYPED_TEST(NtBuffers, SectionNameAndThreadBlock) {
  std::vector<std::uint8_t> buffer;
  std::u16string text = u"\\Device\\HarddiskVolume1\\a.dll";
  UnicodeStringT<TypeParam> s{};
  s.Length = static_cast<std::uint16_t>(text.size() * 2);
  // The characters directly follow the structure, so the pointer is the buffer's address plus the
  // structure's size.
  s.Buffer = static_cast<TypeParam>(kAddress + sizeof s);
  Put(buffer, 0, s);
  for (std::size_t c = 0; c < text.size(); ++c) Put(buffer, sizeof s + c * 2, text[c]);
  EXPECT_EQ(ParseCountedString<TypeParam>(buffer, kAddress), text);
  // With the last character missing, Length reaches past the end, and the whole string reads as
  // empty instead of shortened.
  buffer.resize(buffer.size() - 2);
  EXPECT_EQ(ParseCountedString<TypeParam>(buffer, kAddress), u"");

  TebHeadT<TypeParam> teb{};
  teb.ClientId.UniqueProcess = 300;
  teb.ClientId.UniqueThread = 304;
  teb.ProcessEnvironmentBlock = 0x7FF000;
  std::vector<std::uint8_t> head;
  Put(head, 0, teb);
  // The thread id is returned only when both the environment block's address and the process id
  // match; the next two checks change one of them at a time.
  EXPECT_EQ(MatchThreadBlock<TypeParam>(head, 0x7FF000, 300), 304u);
  EXPECT_FALSE(MatchThreadBlock<TypeParam>(head, 0x7FF000, 301));
  EXPECT_FALSE(MatchThreadBlock<TypeParam>(head, 0x7FE000, 300));
  // One byte short of the structure, the block matches nothing, even with the right address and
  // process id.
  head.pop_back();
  EXPECT_FALSE(MatchThreadBlock<TypeParam>(head, 0x7FF000, 300));
}

TEST(NtLayouts, OldSystemsPutThreadsAt136) {
  auto buffer = ProcessList<std::uint32_t>({{5, 0, 0, u"", {}}});
  SystemProcessEntryT<std::uint32_t> e{};
  e.UniqueProcessId = 5;
  e.NumberOfThreads = 1;
  std::vector<std::uint8_t> old;
  Put(old, 0, e);
  SystemThreadEntryT<std::uint32_t> th{};
  th.ClientId.UniqueThread = 99;
  // Written after the entry, so that its bytes win wherever the two overlap; in the other order
  // the entry's zeros could wipe out the thread id.
  Put(old, kLegacyThreadRecordsAt, th);
  // The third argument tells the parser where an entry's thread records start, in place of its
  // default used by the other tests.
  auto list = ParseProcessList<std::uint32_t>(old, kAddress, kLegacyThreadRecordsAt);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].threadIds, std::vector<std::uint32_t>{99});
}

TEST(DevicePathToDosPath, Table) {
  DriveMap drives;
  // The index counts drive letters from A, so 2 is C: and 3 is D:. The other drives have no device
  // name and must not match anything.
  drives.devices[2] = u"\\Device\\HarddiskVolume1";
  drives.devices[3] = u"\\Device\\CdRom0";
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"\\Device\\HarddiskVolume1\\a", u"C:\\a"},
      {u"\\Device\\HarddiskVolume1", u"C:"},
      {u"\\device\\harddiskvolume1\\Windows\\x.exe", u"C:\\Windows\\x.exe"},
      {u"\\Device\\HarddiskVolume10\\a", u"\\Device\\HarddiskVolume10\\a"},
      {u"\\Device\\HarddiskVolume1x", u"\\Device\\HarddiskVolume1x"},
      {u"\\Device\\CdRom0\\setup.exe", u"D:\\setup.exe"},
      {u"\\??\\C:\\a", u"C:\\a"},
      {u"\\\\?\\C:\\a", u"C:\\a"},
      {u"\\??\\UNC\\server\\share\\a", u"\\\\server\\share\\a"},
      {u"\\??\\\\Device\\HarddiskVolume1\\a", u"C:\\a"},
      {u"\\Device\\Mup\\x", u"\\Device\\Mup\\x"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(DevicePathToDosPath(c.in, drives), c.out);
}

TEST(ExpandSystemRootPath, Table) {
  // "\SystemRoot" is replaced only when a backslash follows, so the bare word stays. A relative
  // path starting with system32 is put under the Windows folder and keeps its own spelling, and a
  // full path is left alone.
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"\\SystemRoot\\system32\\drivers\\a.sys", u"C:\\windows\\system32\\drivers\\a.sys"},
      {u"\\SYSTEMROOT\\x", u"C:\\windows\\x"},
      {u"System32\\drivers\\b.sys", u"C:\\windows\\System32\\drivers\\b.sys"},
      {u"system32", u"C:\\windows\\system32"},
      {u"C:\\windows\\system32\\c.sys", u"C:\\windows\\system32\\c.sys"},
      {u"\\SystemRoot", u"\\SystemRoot"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandSystemRootPath(c.in, u"C:\\windows"), c.out);
}

TEST(ServiceImagePath, Table) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"\"C:\\Program Files\\A B\\svc.exe\" -run now", u"C:\\Program Files\\A B\\svc.exe"},
      {u"C:\\x\\a.exe -k net", u"C:\\x\\a.exe"},
      {u"C:\\Program Files\\x\\svc.exe", u"C:\\Program Files\\x\\svc.exe"},
      {u"C:\\Program Files\\x\\svc", u"C:\\Program"},
      {u"C:\\x\\noext", u"C:\\x\\noext"},
      {u"\\??\\C:\\a.exe", u"C:\\a.exe"},
      {u"\\??\\C:\\a b\\c.sys", u"C:\\a b\\c.sys"},
      {u"\\\?\?\\C:\\a.exe -x", u"C:\\a.exe"},
      {u"ab c", u"ab"},     // an early space: no dot to test before it
      {u"a b", u"a"},       // shorter than four characters
      {u"system32\\drivers\\x.sys", u"system32\\drivers\\x.sys"},
      {u"\"C:\\unclosed.exe", u"C:\\unclosed.exe"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ServiceImagePath(c.in), c.out) << (const char*)c.in;
}

TEST(IsCriticalSystemProcessPath, Table) {
  const char16_t* sys = u"C:\\windows\\system32";
  // The program must lie directly in the system folder and have one of the critical names, in any
  // case. The same name in another folder, in a subfolder or in a folder that merely begins with
  // "system32" does not count.
  struct Case {
    const char16_t* path;
    bool critical;
  } cases[] = {
      {u"C:\\windows\\system32\\csrss.exe", true},
      {u"c:\\WINDOWS\\System32\\WinLogon.EXE", true},
      {u"C:\\windows\\system32\\smss.exe", true},
      {u"C:\\windows\\system32\\services.exe", true},
      {u"C:\\windows\\system32\\lsass.exe", true},
      {u"C:\\windows\\system32\\wininit.exe", true},
      {u"C:\\temp\\services.exe", false},
      {u"C:\\windows\\system32\\sub\\lsass.exe", false},
      {u"C:\\windows\\system32\\notepad.exe", false},
      {u"C:\\windows\\system32x\\csrss.exe", false},
      {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCriticalSystemProcessPath(c.path, sys), c.critical);
  // A trailing backslash on the system folder must make no difference to the answer.
  EXPECT_TRUE(IsCriticalSystemProcessPath(u"C:\\windows\\system32\\lsass.exe",
                                          u"C:\\windows\\system32\\"));
}

}  // namespace
}  // namespace delmo::sys
