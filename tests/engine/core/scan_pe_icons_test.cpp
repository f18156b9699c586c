// The program-file resource reader over hand-built images: what it finds, and which files it
// leaves to the system (Unparsed) or knows hold no icon.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/pe_icons.h"

namespace delmo::engine {
namespace {

using Status = PeIconGroup::Status;

// A 64-bit program image: headers in the first 0x200 bytes, one resource section at RVA 0x1000
// (file offset 0x200) holding the given types, each one id with one or more languages.
class ImageBuilder {
 public:
  // Type 14 is an icon group and type 3 a single icon image. With several languages, all language
  // entries point at the same data.
  struct Resource {
    std::uint32_t type, id;
    std::string data;
    int languages = 1;
  };

  // Works out every offset first and then writes the parts in that same order, so the two halves
  // must be changed together. Each resource gets a root entry of its own, so two of one type would
  // list that type twice.
  static std::string Build(const std::vector<Resource>& resources, bool with_resource_dir = true) {
    std::string section;
    // Root: one id entry per type; each type: one id entry; each id: its languages; data entries.
    const size_t n = resources.size();
    // Writes the 16-byte directory header: 12 zero bytes, no named entries, then the number of id
    // entries.
    auto dir = [](std::string& out, std::uint16_t ids) {
      out.append(12, '\0');
      Put(out, 0, 2);
      Put(out, ids, 2);
    };
    const std::uint32_t root_size = 16 + 8 * n;
    std::uint32_t at = root_size;
    std::vector<std::uint32_t> type_dirs, id_dirs, data_entries, data_at;
    // A directory with one entry takes 16 + 8 = 24 bytes. For the 20-byte group and the icon
    // below, the root takes 32 bytes, the type directories start at 32 and 56, the id directories
    // at 80 and 104, the data entries at 128 and 144, and the data at 160 and 180.
    for (size_t i = 0; i < n; ++i) { type_dirs.push_back(at); at += 24; }
    for (size_t i = 0; i < n; ++i) { id_dirs.push_back(at); at += 16 + 8 * resources[i].languages; }
    for (size_t i = 0; i < n; ++i) { data_entries.push_back(at); at += 16; }
    for (size_t i = 0; i < n; ++i) { data_at.push_back(at); at += resources[i].data.size(); }
    dir(section, static_cast<std::uint16_t>(n));
    // The high bit marks an offset as leading to another directory. The language entries further
    // down leave it clear, because theirs lead to data entries.
    for (size_t i = 0; i < n; ++i) { Put(section, resources[i].type, 4); Put(section, 0x8000'0000u | type_dirs[i], 4); }
    for (size_t i = 0; i < n; ++i) {
      dir(section, 1);
      Put(section, resources[i].id, 4);
      Put(section, 0x8000'0000u | id_dirs[i], 4);
    }
    for (size_t i = 0; i < n; ++i) {
      dir(section, static_cast<std::uint16_t>(resources[i].languages));
      for (int l = 0; l < resources[i].languages; ++l) { Put(section, 0x409 + l, 4); Put(section, data_entries[i], 4); }
    }
    for (size_t i = 0; i < n; ++i) {
      // Directory offsets count from the section's start, but a data entry holds an RVA, hence the
      // added 0x1000.
      Put(section, 0x1000 + data_at[i], 4);
      Put(section, static_cast<std::uint32_t>(resources[i].data.size()), 4);
      Put(section, 0, 8);
    }
    for (const Resource& r : resources) section += r.data;

    std::string image(0x200, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    // The field at 0x3C gives the place of the PE signature. The file header follows at 0x44 and
    // the optional header at 0x58.
    Set(image, 0x3C, 0x40, 4);
    image.replace(0x40, 4, std::string("PE\0\0", 4));
    Set(image, 0x46, 1, 2);       // one section
    Set(image, 0x54, 0xF0, 2);    // optional header size
    Set(image, 0x58, 0x20B, 2);   // 64-bit magic
    Set(image, 0x58 + 60, 0x200, 4);
    Set(image, 0x58 + 108, 16, 4);
    // The data directories start 112 bytes into the 64-bit optional header, and resources are the
    // third 8-byte entry: 112 + 16 = 128. Only the address is set, the size stays 0.
    if (with_resource_dir) Set(image, 0x58 + 128, 0x1000, 4);
    const size_t sec = 0x58 + 0xF0;
    Set(image, sec + 8, static_cast<std::uint32_t>(section.size()), 4);
    Set(image, sec + 12, 0x1000, 4);
    Set(image, sec + 16, static_cast<std::uint32_t>(section.size()), 4);
    // Together with the RVA above, this maps RVA 0x1000 to file offset 0x200, which is where the
    // section is appended.
    Set(image, sec + 20, 0x200, 4);
    return image + section;
  }

 private:
  static void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  }
  // Overwrites bytes in place, low byte first, so the string must already reach past at + bytes.
  // Put appends instead.
  static void Set(std::string& out, size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
  }
};

// The reader keeps a reference to the string, so the string must outlive it.
ByteReader Over(const std::string& file) {
  return [&file](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
    // Comparing with the bytes left avoids adding offset and count, a sum that could wrap around.
    if (offset > file.size() || count > file.size() - offset) return false;
    std::memcpy(out, file.data() + offset, count);
    return true;
  };
}

TEST(PeIcons, FirstGroupAndItsImagesOrTheReasonThereIsNone) {
  // A group of one image: the 6-byte header, 12 bytes of description, then the image's id, 7, in
  // the last two bytes.
  const std::string group = std::string("\0\0\1\0\1\0", 6) + std::string(12, '\x10') + std::string("\x07\0", 2);
  const std::string icon(300, 'I');
  const std::string program = ImageBuilder::Build({{14, 1, group}, {3, 7, icon}});
  std::string junk = "MZ";
  junk.append(0x3A, 'x');
  // The text before is 0x3C bytes long, so these four bytes land in the field for the header's
  // place. They read 0x2710 = 10,000, far past the file's 164 bytes.
  junk += std::string("\x10\x27\0\0", 4) + std::string(100, 'y');  // new header past the end
  std::string ne = program;
  ne.replace(0x40, 2, "NE");
  // The cuts are chosen by offset. 0x240 leaves 64 bytes of resources, short of the id directories
  // at 80. 0x150 ends 8 bytes into the section header at 0x148, and 0x42 halves the signature.
  // Cutting the last 10 bytes touches only the icon's data, which comes last, so the group is
  // still found.
  const struct {
    const char* name;
    std::string file;
    Status status;
    PeIconImage::Status image = PeIconImage::Status::Found;  // of id 7, when the group is found
  } cases[] = {
      {"icon group", program, Status::Found},
      {"image cut off", program.substr(0, program.size() - 10), Status::Found, PeIconImage::Status::Truncated},
      {"group with two languages", ImageBuilder::Build({{14, 1, group, 2}, {3, 7, icon}}), Status::Unparsed},
      {"no group type", ImageBuilder::Build({{3, 7, icon}}), Status::NoIcon},
      {"no resource directory", ImageBuilder::Build({}, false), Status::NoIcon},
      {"resources cut off", program.substr(0, 0x240), Status::Truncated},
      {"headers only", program.substr(0, 0x200), Status::Truncated},
      {"section table cut off", program.substr(0, 0x150), Status::Truncated},
      {"MZ alone", "MZ", Status::NotProgram},
      {"MZ with a header past the end", junk, Status::NotProgram},
      {"16-bit header", ne, Status::Unparsed},
      {"signature cut off", program.substr(0, 0x42), Status::Truncated},
      {"icon file", std::string("\0\0\1\0\1\0", 6), Status::Unparsed},
      {"empty", "", Status::Unparsed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ByteReader read = Over(c.file);
    const PeIconGroup found = ReadFirstIconGroup(c.file.size(), read);
    EXPECT_EQ(found.status, c.status);
    if (c.status == Status::Found) {
      EXPECT_EQ(std::string(found.group.begin(), found.group.end()), group);
      // The layout from the first call is what lets the image be read by its id, so this makes
      // sense only after a group was found.
      const PeIconImage image = ReadIconImage(found.layout, 7, c.file.size(), read);
      EXPECT_EQ(image.status, c.image);
      if (c.image == PeIconImage::Status::Found) EXPECT_EQ(std::string(image.bytes.begin(), image.bytes.end()), icon);
      // An id the file does not have is Unparsed, also in the cut-off file, where id 7 is
      // Truncated.
      EXPECT_EQ(ReadIconImage(found.layout, 8, c.file.size(), read).status, PeIconImage::Status::Unparsed);
    }
  }
}

}  // namespace
}  // namespace delmo::engine
