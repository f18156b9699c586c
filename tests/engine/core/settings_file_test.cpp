// The settings file: its exact bytes and what damaged or foreign files set.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/settings_file.h"

namespace delmo::engine {
namespace {

constexpr char kHeader[] = "DELMO Configuration\rDon't Change Anything Manually\r";

TEST(SettingsFile, GoldenBytesOfTheDesignValuesWithServicesTicked) {
  // ck1 ck2 ck3 ck4 ck5 ck6 ckPE ckMul ckHer Run-at-startup
  const std::string bytes = EncodeSettings({1, 0, 1, 1, 1, 0, 1, 0, 1, 1});
  EXPECT_EQ(bytes, std::string(kHeader) + "1011101011");
  EXPECT_EQ(bytes.size(), 61u);
  EXPECT_EQ(bytes.find('\n'), std::string::npos);
  EXPECT_EQ(EncodeSettings({2, 9, -1, 0, 0, 0, 0, 0, 0, 0}).substr(51), "2000000000");
}

struct LoadCase {
  const char* what;
  std::string bytes;
  const char* sets;  // per place: the digit set, or '-' for "left as it is"
};

std::string Sets(const LoadedBoxes& boxes) {
  std::string s;
  for (const auto& b : boxes) s.push_back(b ? static_cast<char>('0' + *b) : '-');
  return s;
}

TEST(SettingsFile, LoadTable) {
  const std::string header = kHeader;
  const LoadCase cases[] = {
      {"empty (missing file)", "", "----------"},
      {"golden", header + "1011101011", "1011101011"},
      {"short file sets its leading places", "12", "12--------"},
      {"a grayed 2", header + "2011101011", "2011101011"},
      {"non-digits and 3..9 leave their boxes", header + "1x1911a011", "1-1-11-011"},
      {"CR LF ending shifts the places", header + "1011101011\r\n", "11101011--"},
      {"trailing junk shifts the places", header + "1011101011zz", "11101011--"},
      {"one megabyte of junk", std::string(1 << 20, 'q') + "0000000000", "0000000000"},
      {"NUL bytes", std::string(10, '\0'), "----------"},
  };
  for (const LoadCase& c : cases) EXPECT_EQ(Sets(DecodeSettings(c.bytes)), c.sets) << c.what;
}

}  // namespace
}  // namespace delmo::engine
