#include "engine/signature_db.h"

#include <vector>

#include "engine/core/file_code.h"
#include "engine/file_helpers.h"
#include "forms/resources.h"
#include "forms/yield.h"

namespace delmo::engine {
namespace {

// VbReadFileB's codes for a file that is there but whose size or bytes the system refused.
constexpr std::int64_t kSizeUnreadable = -1;
constexpr std::int64_t kReadFailed = -7;

// The code of an open file of the given size; the failure value when it is empty or its
// window cannot be read. `refused` tells a read the system refused (a lock) from a file that
// shrank or emptied since it was opened.
std::string CodeOfOpenFile(HANDLE file, std::int64_t size, bool& refused) {
  refused = size < 0;
  if (size <= 0) return std::string(kFailureCode);
  const CodeWindow window = ChooseCodeWindow(static_cast<std::uint64_t>(size));
  std::vector<std::uint8_t> bytes;
  const std::int64_t read = VbReadFileB(file, static_cast<std::int64_t>(window.offset) + 1, window.length, bytes);
  if (read > 0) return CodeOfWindow(bytes);
  refused = read == kReadFailed || read == kSizeUnreadable;
  return std::string(kFailureCode);
}

}  // namespace

SignatureTable& Signatures() {
  static SignatureTable table;
  return table;
}

void LoadDatabase() {
  SignatureTable& table = Signatures();
  for (int bucket = 0; bucket < kBucketCount; ++bucket) {
    const std::vector<std::byte> text = forms::LoadResData(kFirstSignatureResource + bucket, L"CUSTOM");
    table.LoadBucket(bucket, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
}

bool NoSignatureLoaded() {
  const SignatureTable& table = Signatures();
  for (int bucket = 0; bucket < kBucketCount; ++bucket)
    if (table.Count(bucket) > 0) return false;
  return true;
}

FileCodeResult FileChecksum(const std::wstring& path) {
  forms::YieldPoint();
  FileCodeResult result;
  result.file = VbOpenFile(path, 1, 4);
  if (!result.file) {
    result.unread = !IsGoneError(GetLastError());
    result.code = kFailureCode;
    return result;
  }
  result.size = VbFileLen(result.file.get());
  result.code = CodeOfOpenFile(result.file.get(), result.size, result.unread);
  if (result.size < 0) result.size = 0;
  return result;
}

std::string FileChecksumFull(const std::wstring& path) {
  forms::YieldPoint();
  const FileHandle file = VbOpenFile(path, 1, 4);
  if (!file) return std::string(kFailureCode);
  const std::int64_t size = VbFileLen(file.get());
  if (size <= 0) return std::string(kFailureCode);
  bool refused = false;
  return WholeFileCode(CodeOfOpenFile(file.get(), size, refused), static_cast<std::uint64_t>(size));
}

void ShowDatabaseList(DatabaseListBox& list) {
  list.Show();
  list.Clear();
  const SignatureTable& table = Signatures();
  long k = 0;
  for (int bucket = 0; bucket < kBucketCount; ++bucket)
    for (const SignatureLine& line : table.Lines(bucket))
      list.AddItem(L" " + std::to_wstring(++k) + L" - " + AnsiText(line.name));
}

}  // namespace delmo::engine
