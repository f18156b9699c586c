/*
 * Answers the list view's requests for a cell's text, icon and state. The W and A handlers differ
 * only in how they copy text; both pass through one template that maps the display row to a data
 * row, reads the model or asks the host, and then sets the state bits. The two bounded copies do
 * the writing into the list's buffer and always end it with a NUL when they write at all.
 */
#include "controls/listview/display_info.h"

#include <algorithm>
#include <string>

namespace delmo::controls {

namespace {

// The state image's one-based index sits in bits 12 to 15, so 0x2000 picks image 2.
constexpr UINT kStateImageChecked = 0x2000;
constexpr UINT kStateImageUnchecked = 0x1000;
constexpr UINT kStateImageDisabled = 0x3000;
constexpr UINT kSubItemImageStateMask = 0xF00;
constexpr UINT kCheckBoxStateMask = 0xFFFFFF00;

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Largest byte count <= limit that ends on a character boundary of bytes in codePage.
size_t CharBoundary(const std::string& bytes, size_t limit, UINT codePage) {
  // Nothing is cut, and the code below may read bytes[limit].
  if (limit >= bytes.size()) return bytes.size();
  if (codePage == CP_UTF8) {
    // Continuation bytes look like 10xxxxxx, so step back until the first dropped byte starts a
    // character. For C3 A9 and limit 1 this gives 0.
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    return n;
  }
  // Double-byte text has to be walked from the start: a trail byte can have the value of a lead
  // byte, so stepping back could misjudge the boundary.
  size_t n = 0;
  while (n < bytes.size()) {
    const size_t width = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[n])) ? 2 : 1;
    if (n + width > limit) break;
    n += width;
  }
  return n;
}

// Fills one request, W or A alike. The answer is built in a copy and written back whole;
// a read the store cannot answer abandons it, leaving an empty text when one was asked.
template <class Item, class WriteText>
void Answer(Item& item, const DisplaySource& source, WriteText&& writeText) {
  const DisplaySettings& s = source.settings;
  const ListModel& model = source.model;
  const UINT asked = item.mask;
  const UINT askedText = asked & LVIF_TEXT;
  const bool indirect = model.Mode() == ListMode::Indirect;
  // Text may already be in the list's buffer when an icon read fails, so it is emptied again here.
  auto abandon = [&] {
    if (askedText) writeText(item, std::wstring());
  };
  const int32_t row = model.DataRow(item.iItem);
  if (row < 0) return abandon();

  // The copy shares pszText with the request: text reaches the buffer at once, the other fields
  // only at the final assignment.
  Item out = item;
  auto askHost = [&](int32_t subItem, UINT mask, std::wstring& text) {
    // Starts from the request's value, so a host that leaves the image alone changes nothing.
    int32_t image = out.iImage;
    if (source.indirect && *source.indirect) (*source.indirect)(row, subItem, mask, text, image);
    out.iImage = image;
  };
  auto readIcon = [&](int32_t subItem, UINT mask) {
    if (indirect) {
      std::wstring ignored;
      askHost(subItem, mask, ignored);
      return true;
    }
    const std::optional<int32_t> icon = model.IconOf(row, subItem);
    if (icon) out.iImage = *icon;
    return icon.has_value();
  };

  // m is what is still to be answered and may be replaced below; asked keeps the original request.
  UINT m = asked;
  if (askedText) {
    if (indirect) {
      std::wstring text;
      // The host gets the full mask and may set the image here already; an image request asks it
      // again.
      askHost(out.iSubItem, m, text);
      writeText(out, text);
    } else if (const std::wstring* stored = model.TextRef(row, out.iSubItem)) {
      writeText(out, *stored);  // straight from the store, no copy
    } else {
      return abandon();
    }
  }
  if (m & LVIF_INDENT) out.iIndent = s.itemIndent;
  if (out.iSubItem > 0 && s.subItemImages) {
    if (!readIcon(out.iSubItem, m)) return abandon();
    // Forces the image step below even when no image was asked for. That step reads an icon only
    // for column 0, so this one isn't read twice.
    m = askedText | LVIF_IMAGE;
    out.mask = m;
    out.stateMask = kSubItemImageStateMask;
  }
  if (m & LVIF_IMAGE) {
    if (out.iSubItem == 0 && !readIcon(0, m)) return abandon();
    if (s.checkBoxes) {
      const UINT image = !s.enabled                 ? kStateImageDisabled
                         : model.IsItemChecked(row) ? kStateImageChecked
                                                    : kStateImageUnchecked;
      // Only the state image bits change; the other state bits of the request survive.
      out.state = (out.state & ~LVIS_STATEIMAGEMASK) | image;
    }
    // A disabled report shows no icon of the list's own: the greyed one is drawn over it.
    if (!s.enabled && s.viewMode == 1) out.iImage = -1;
    if (s.checkBoxes && s.viewMode != 2) {
      out.mask = askedText | LVIF_IMAGE | LVIF_STATE;
      out.stateMask = kCheckBoxStateMask;
    }
  }
  // Tests asked because m may have lost LVIF_STATE above. Coming last, it adds to mask and
  // stateMask, which the earlier steps overwrite.
  if (asked & LVIF_STATE) {
    out.mask |= LVIF_STATE;
    out.stateMask |= LVIS_CUT;
    out.state = model.IsGhosted(row) ? (out.state | LVIS_CUT) : (out.state & ~LVIS_CUT);
  }
  item = out;
}

}  // namespace

void CopyTextBounded(const std::wstring& text, wchar_t* buffer, int capacity) {
  // The callback constant is a marker value and not memory that can be written.
  if (!buffer || buffer == LPSTR_TEXTCALLBACKW || capacity <= 0) return;
  size_t n = std::min(text.size(), static_cast<size_t>(capacity) - 1);
  // A cut after a high surrogate would leave half a pair. With n equal to the text's size nothing
  // was cut, so the end stays as it is.
  if (n > 0 && n < text.size() && IsHighSurrogate(text[n - 1])) --n;
  text.copy(buffer, n);
  buffer[n] = L'\0';
}

void CopyTextBounded(const std::wstring& text, char* buffer, int capacity, UINT codePage) {
  if (!buffer || buffer == LPSTR_TEXTCALLBACKA || capacity <= 0) return;
  std::string bytes;
  if (!text.empty()) {
    const int len = static_cast<int>(text.size());
    // With an explicit length the count excludes the NUL. If the conversion fails, bytes stays
    // empty and the caller gets an empty string.
    const int need = WideCharToMultiByte(codePage, 0, text.data(), len, nullptr, 0, nullptr, nullptr);
    if (need > 0) {
      bytes.resize(static_cast<size_t>(need));
      WideCharToMultiByte(codePage, 0, text.data(), len, bytes.data(), need, nullptr, nullptr);
    }
  }
  const size_t n = CharBoundary(bytes, static_cast<size_t>(capacity) - 1, codePage);
  bytes.copy(buffer, n);
  buffer[n] = '\0';
}

void HandleGetDispInfoW(NMLVDISPINFOW& info, const DisplaySource& source) {
  Answer(info.item, source, [](LVITEMW& item, const std::wstring& text) {
    CopyTextBounded(text, item.pszText, item.cchTextMax);
  });
}

void HandleGetDispInfoA(NMLVDISPINFOA& info, const DisplaySource& source, UINT codePage) {
  Answer(info.item, source, [codePage](LVITEMA& item, const std::wstring& text) {
    CopyTextBounded(text, item.pszText, item.cchTextMax, codePage);
  });
}

}  // namespace delmo::controls
