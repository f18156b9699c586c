#pragma once
// The HE3 coder over whole files. The destination is written through a temporary file and
// replaced only once the result is complete, so a failure never loses what was there.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/he3.h"

namespace delmo::engine {

// What the file forms hand their caller in place of a raised error.
struct He3FileError {
  std::int32_t number = 0;  // 0x80040000, the base number of object errors
  std::wstring source;      // "clsHuffman.EncodeFile()" or "clsHuffman.DecodeFile()"
  std::wstring description;
};

// Codes the whole source into a container written to destination (replacing a file there).
// An error when the source does not exist ("Source file does not exist"), cannot be read or
// coded, or the destination cannot be written.
std::optional<He3FileError> EncodeFile(const std::wstring& source, const std::wstring& destination,
                                       const ProgressSink& progress = {});

// Decodes a container file (coded, or stored) into destination, whose attributes are cleared
// first. A refused container is an error and leaves the destination untouched.
std::optional<He3FileError> DecodeFile(const std::wstring& source, const std::wstring& destination,
                                       const ProgressSink& progress = {});

}  // namespace delmo::engine
