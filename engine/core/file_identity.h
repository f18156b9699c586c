#pragma once

// What tells the file a scan read from any other file or later content: its volume and index
// (which file) with its size and last write time (which content). A file row keeps it as its
// key in the result list, so FIX acts only on that file, unchanged. Platform-free.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace delmo::engine {

struct FileIdentity {
  std::uint32_t volume = 0;     // the volume's serial number
  std::uint64_t index = 0;      // the file's index on that volume
  std::uint64_t size = 0;
  std::uint64_t lastWrite = 0;  // in 100-ns units, as the file system keeps it
  bool operator==(const FileIdentity&) const = default;
};

// "file:" followed by the four fields in fixed-width hexadecimal, separated by ":".
std::wstring EncodeFileIdentity(const FileIdentity& identity);
// Nothing for a key that is not a whole encoded identity (a registry row's, a row no scan made).
std::optional<FileIdentity> DecodeFileIdentity(std::wstring_view key);

}  // namespace delmo::engine
