/*
 * Checks how signature text becomes lines of code and name, and how a table of numbered buckets
 * answers lookups from them. The parser tests compare whole line lists, odd line ends included.
 * The table tests load buckets from the same kind of text and look codes up by exact match. They
 * fix the order of precedence: the learned entry first, then the loaded lines from the top, then
 * test signatures added later. The fixture loads a new table for each test, so learned or added
 * entries do not carry over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/signatures.h"
#include "tests/engine/core/detection_bytes.h"

namespace delmo::engine {
namespace {

using testing::ToBytes;

std::vector<SignatureLine> Parse(const std::string& text) { return ParseSignatureText(ToBytes(text)); }

TEST(SignatureText, LinesAsParsed) {
  // The first line is the bucket's header and gives no entry. A line ends at CR and the character
  // after it is dropped unseen, normally the LF. With a lone CR that is the code's own first
  // character, so "3F2E..." is read as "F2E...".
  const struct {
    const char* what;
    std::string text;
    std::vector<std::pair<std::string, std::string>> lines;
  } cases[] = {
      {"header only", "[Database-0]", {}},
      {"two lines", "[Database-0]\r\n0*****1A6657;Trojan.Agent.B\r\n00000009FB04;Trojan.Agent2",
       {{"0*****1A6657", "Trojan.Agent.B"}, {"00000009FB04", "Trojan.Agent2"}}},
      {"no ';' leaves the name empty", "[Database-1]\r\n11998*0*****", {{"11998*0*****", ""}}},
      {"a second ';' ends the name", "[Database-1]\r\n11998*0*****;A;B", {{"11998*0*****", "A"}}},
      {"trailing NULs stay in the last name", std::string("[Database-1]\r\n11998*0*****;A\0\0\0", 31),
       {{"11998*0*****", std::string("A\0\0\0", 4)}}},
      {"CR without LF loses the code's first character", "[Database-3]\r3F2EAB3C285*;T",
       {{"F2EAB3C285*", "T"}}},
      {"a closing line end gives an empty line", "[Database-1]\r\n1;A\r\n", {{"1", "A"}, {"", ""}}},
      {"empty text", "", {}},
      {"a lone CR", "\r", {{"", ""}}},
  };
  for (const auto& c : cases) {
    const auto lines = Parse(c.text);
    // Stops on a different count, since the loop below indexes the expected lines by the parsed
    // ones' positions.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].code, c.lines[i].first) << c.what << " line " << i;
      EXPECT_EQ(lines[i].name, c.lines[i].second) << c.what << " line " << i;
    }
  }
}

TEST(SignatureText, MoreThan400LinesAreAllKept) {
  std::string text = "[Database-5]";
  // The codes run from 5100000***** to 5100449*****, so looking up the last one shows that the end
  // of the text was kept too.
  for (int i = 0; i < 450; ++i) text += "\r\n5" + std::to_string(100000 + i) + "*****;N" + std::to_string(i);
  SignatureTable table;
  table.LoadBucket(5, ToBytes(text));
  EXPECT_EQ(table.Count(5), 450);
  ASSERT_TRUE(table.Lookup("5100449*****"));
  EXPECT_EQ(table.Lookup("5100449*****")->name, "N449");
}

class SignatureTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.LoadBucket(0, ToBytes("[Database-0]\r\n0*****1A6657;Trojan.Agent.B\r\n00000009FB04;Trojan.Agent2"));
    // Two lines share a code on purpose, for the test of which one wins. Both stay in the bucket,
    // which therefore counts 3 lines.
    table.LoadBucket(3, ToBytes("[Database-3]\r\n3F2EAB3C285*;Trojan/Starter.Y\r\n3F2EAB3C285*;Later.Name\r\n"
                                "3AAAAA3AAAAA;Other"));
  }
  SignatureTable table;
};

TEST_F(SignatureTableTest, FirstLineWins) {
  ASSERT_TRUE(table.Lookup("3F2EAB3C285*"));
  EXPECT_EQ(table.Lookup("3F2EAB3C285*")->name, "Trojan/Starter.Y");
  EXPECT_EQ(table.Lookup("0*****1A6657")->name, "Trojan.Agent.B");
}

TEST_F(SignatureTableTest, LookupIsExactAndInTheCodesBucket) {
  EXPECT_FALSE(table.Lookup("3f2eab3c285*"));   // lower case goes to bucket 0
  EXPECT_FALSE(table.Lookup("3F2EAB3C285"));    // no prefix match
  EXPECT_FALSE(table.Lookup("00000000000"));    // the failure value matches nothing shipped
  // A code beginning with 4 is looked for in bucket 4, so the same code loaded into bucket 2 is
  // never found. Lines have to be loaded into the bucket their code leads to.
  table.LoadBucket(2, ToBytes("[Database-2]\r\n464C5045B8F7;Unreachable"));
  EXPECT_FALSE(table.Lookup("464C5045B8F7"));   // looked up in bucket 4
}

TEST_F(SignatureTableTest, LearnedSlotIsCheckedFirstAndLosesNoShippedLine) {
  // The learned code equals a shipped one, so the learned name hides "Other" until the slot is
  // replaced.
  table.Learn("3AAAAA3AAAAA", "Arrs Heuristic Virus");
  EXPECT_EQ(table.Lookup("3AAAAA3AAAAA")->name, "Arrs Heuristic Virus");
  EXPECT_TRUE(table.Lookup("3AAAAA3AAAAA")->learned);
  EXPECT_EQ(table.Lookup("3F2EAB3C285*")->name, "Trojan/Starter.Y");  // line 1 still there
  table.Learn("3BBBBB3BBBBB", "Arrs Heuristic Virus");                 // replaces the slot
  EXPECT_EQ(table.Lookup("3AAAAA3AAAAA")->name, "Other");
  EXPECT_FALSE(table.Lookup("3AAAAA3AAAAA")->learned);
  // The learned entry is not counted: these are the 3 loaded lines.
  EXPECT_EQ(table.Count(3), 3);
}

TEST_F(SignatureTableTest, TestSignaturesAppendBehindShippedLines) {
  table.AddTestSignature("0*****0*****", "W32/Srig4|4[exe]");
  // This code is already in bucket 0. The new line is appended all the same, giving 2 + 2 = 4
  // lines, but the earlier one keeps answering lookups.
  table.AddTestSignature("0*****1A6657", "Too.Late");
  EXPECT_EQ(table.Lookup("0*****0*****")->name, "W32/Srig4|4[exe]");
  EXPECT_EQ(table.Lookup("0*****1A6657")->name, "Trojan.Agent.B");
  EXPECT_EQ(table.Count(0), 4);
}

}  // namespace
}  // namespace delmo::engine
