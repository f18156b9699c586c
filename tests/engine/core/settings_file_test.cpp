// The settings file: its exact bytes and what damaged or foreign files set.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/settings_file.h"
#include "tests/engine/core/settings_bytes.h"

namespace delmo::engine {
namespace {

using testing::RandomBytesTicking;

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
  const char* sets;  // the ten digits set, or "-" when the file sets nothing
};

std::string Sets(const std::optional<StoredBoxes>& boxes) {
  if (!boxes) return "-";
  std::string s;
  for (int b : *boxes) s.push_back(static_cast<char>('0' + b));
  return s;
}

TEST(SettingsFile, LoadTable) {
  const std::string header = kHeader;
  const LoadCase cases[] = {
      {"empty (missing file)", "", "-"},
      {"golden", header + "1011101011", "1011101011"},
      {"a grayed 2", header + "2011101011", "2011101011"},
      {"ten digits alone, written by hand", "0000000000", "0000000000"},
      {"one megabyte of junk before ten digits", std::string(1 << 20, 'q') + "0000000000", "0000000000"},
      {"CR LF ending", header + "1011101011\r\n", "1011101011"},
      {"LF ending", header + "1011101011\n", "1011101011"},
      {"several line breaks", header + "1011101011\r\n\r\n\n\r", "1011101011"},
      {"a CR LF among the places", header + "10111010\r\n", "-"},
      {"line breaks only", "\r\n\r\n\r\n\r\n\r\n\r\n", "-"},
      {"a short file", "12", "-"},
      {"nine digits", "101110101", "-"},
      {"a non-digit among the places", header + "1x11101011", "-"},
      {"a digit above 2 among the places", header + "1011101031", "-"},
      {"trailing junk", header + "1011101011zz", "-"},
      // Only line breaks are set aside after the places: any other byte there is junk.
      {"a trailing space", header + "1011101011 ", "-"},
      {"a trailing tab", header + "1011101011\t", "-"},
      {"a trailing NUL", header + "1011101011" + '\0', "-"},
      {"a space before the CR LF", header + "1011101011 \r\n", "-"},
      {"random bytes with a 1 at the place of automatic deletion", RandomBytesTicking(2), "-"},
      {"junk with a 0 at the place of Run at Startup", "<html><body>not a settings file</body>0", "-"},
      {"NUL bytes", std::string(10, '\0'), "-"},
  };
  for (const LoadCase& c : cases) EXPECT_EQ(Sets(DecodeSettings(c.bytes)), c.sets) << c.what;
}

}  // namespace
}  // namespace delmo::engine
