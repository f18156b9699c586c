// The identity a file row keeps: read back whole, and nothing else taken for one.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/file_identity.h"

namespace delmo::engine {
namespace {

TEST(FileIdentityKey, ReadBackWholeAndNothingElseTakenForOne) {
  for (const FileIdentity& identity : {FileIdentity{}, FileIdentity{0xFFFFFFFFu, ~0ull, ~0ull, ~0ull},
                                       FileIdentity{0x43000000u, 0xA7208Eu, 5'000, 0x01DC6E0A12345678ull}})
    EXPECT_EQ(DecodeFileIdentity(EncodeFileIdentity(identity)), identity);
  const std::wstring key = EncodeFileIdentity({0x43000000u, 0xA7208Eu, 5'000, 1});
  const std::wstring refused[] = {
      L"",
      L"6:HKCU\\x",                     // a registry row's key
      key.substr(0, key.size() - 1),     // cut short
      key + L"0",                        // run on
      L"FILE" + key.substr(4),           // another prefix
      key.substr(0, 6) + L"g" + key.substr(7),  // not a hexadecimal digit
      key.substr(0, 13) + L";" + key.substr(14),  // another separator
  };
  for (const std::wstring& k : refused) EXPECT_FALSE(DecodeFileIdentity(k)) << k;
}

}  // namespace
}  // namespace delmo::engine
