/*
 * Turns the in-memory HE3 encoding and decoding into operations from one file to another. Both
 * directions read the whole source into a vector, transform that vector in place and write it out
 * through a temporary file. The destination is not touched before the transformation has
 * succeeded, so a refused source leaves it as it was. An empty optional means success, and a
 * failure comes back as an He3FileError value.
 */
#include "engine/he3_file.h"

#include <windows.h>

#include <new>
#include <vector>

#include "engine/file_helpers.h"

namespace delmo::engine {
namespace {

// As a signed 32-bit number this is -2,147,221,504. All errors built here share it, so only the
// source and description tell them apart.
constexpr std::int32_t kObjectError = static_cast<std::int32_t>(0x80040000);

He3FileError Error(const wchar_t* source, const wchar_t* description) {
  return {kObjectError, source, description};
}

// The whole source as bytes, or the error of a missing or unreadable one.
std::optional<std::vector<std::uint8_t>> ReadSource(const std::wstring& path, const wchar_t* member,
                                                    std::optional<He3FileError>& error) {
  // This test only chooses the message. A folder at the path also counts as not existing.
  if (!FileExists(path)) {
    error = Error(member, L"Source file does not exist");
    return std::nullopt;
  }
  const std::optional<std::string> bytes = ReadBinaryFile(path);
  if (!bytes) {
    error = Error(member, L"Source file could not be read");
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::optional<He3FileError> Write(const std::wstring& destination, const std::vector<std::uint8_t>& bytes,
                                  const wchar_t* member) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (WriteFileViaTemp(destination, text)) return std::nullopt;
  return Error(member, L"Destination file could not be written");
}

}  // namespace

std::optional<He3FileError> EncodeFile(const std::wstring& source, const std::wstring& destination,
                                       const ProgressSink& progress) {
  constexpr const wchar_t* kMember = L"clsHuffman.EncodeFile()";
  try {
    std::optional<He3FileError> error;
    auto bytes = ReadSource(source, kMember, error);
    if (!bytes) return error;
    // The vector is replaced by its encoded form, so the source bytes are no longer in it
    // afterwards.
    if (!EncodeByte(*bytes, progress)) return Error(kMember, L"Source file is too large");
    return Write(destination, *bytes, kMember);
  } catch (const std::bad_alloc&) {
    return Error(kMember, L"Out of memory");
  }
}

std::optional<He3FileError> DecodeFile(const std::wstring& source, const std::wstring& destination,
                                       const ProgressSink& progress) {
  constexpr const wchar_t* kMember = L"clsHuffman.DecodeFile()";
  try {
    std::optional<He3FileError> error;
    auto bytes = ReadSource(source, kMember, error);
    if (!bytes) return error;
    // Only Refused is an error. After any other outcome the vector is written as it stands.
    if (DecodeContainer(*bytes, progress) == DecodeOutcome::Refused)
      return Error(kMember, L"The data either was not compressed with HE3 or is corrupt");
    // A read-only destination is replaced too; one that stays keeps its attributes.
    const DWORD attributes = GetFileAttributesW(destination.c_str());
    // The attributes are read first because clearing loses them. For a missing destination they
    // are INVALID_FILE_ATTRIBUTES, and nothing is put back.
    ClearFileAttributes(destination);
    error = Write(destination, *bytes, kMember);
    if (error && attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(destination.c_str(), attributes);
    return error;
  } catch (const std::bad_alloc&) {
    return Error(kMember, L"Out of memory");
  }
}

}  // namespace delmo::engine
