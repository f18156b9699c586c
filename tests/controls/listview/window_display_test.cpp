// Display-info answers: through a real owner-data list (LVM_GETITEMTEXTW, LVM_GETITEMSTATE)
// and as synthetic requests for what the list never sends on its own.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/listview/core/list_model.h"
#include "controls/listview/display_info.h"

namespace delmo::controls {
namespace {

// Fill for text buffers before a request. No sample text contains this unit, so any place that
// still holds it afterwards was not written.
constexpr UINT kSentinel = 0xCCCC;

// Three columns, rows in data order; row 0 checked, row 2 ghosted, sub icons on column 1.
struct Rows {
  ListModel model;
  PlainTextRules rules;
  // Every row of cells needs at least three strings, since row[0] to row[2] are read unchecked.
  // Images are derived from the row number so that a wrong row shows up in the reply: row p has
  // item image 5 + p and sub icon 20 + p.
  explicit Rows(const std::vector<std::vector<std::wstring>>& cells) {
    model.SetMode(ListMode::Records);
    for (int c = 0; c < 3; ++c) model.InsertColumn(c, Column{L"c" + std::to_wstring(c)});
    for (const auto& row : cells) {
      const int32_t p = model.ItemAdd(model.Count(), L"", row[0], 5 + model.Count(), 0);
      model.SubItemsAdd(p, 1, row[1]);
      model.SubItemsAdd(p, 2, row[2]);
      model.SubIconIndex(p, 1, 20 + p);
    }
    model.SetChecked(0, true);
    model.SetItemGhosted(2, true);
  }
  // The sample names delta, alpha, charlie come out as alpha, charlie, delta, so display rows 0,
  // 1, 2 stand for data rows 1, 2, 0. A failed ASSERT here leaves only this helper; the calling
  // test runs on.
  void SortAscending() {
    model.SetItemsSorted(true);
    ASSERT_TRUE(model.Sort(1, 0, 0, false, rules).ok());
  }
};

std::vector<std::vector<std::wstring>> SampleCells() {
  // The long cell has 303 units, the emoji takes two UTF-16 units and makes its cell five units
  // long, and one cell is empty.
  return {{L"delta", L"d1", std::wstring(300, L'x') + L"END"},
          {L"alpha", L"a1", L"ab\U0001F600c"},
          {L"charlie", L"", L"c"}};
}

// A top-level window holding an owner-data report list whose requests the model answers.
class ListHost {
 public:
  // The source is kept by reference, as is the model behind it, so both must outlive the host. The
  // row count is passed to the list once, here; rows added to the model later would not be known
  // to it.
  explicit ListHost(const DisplaySource& source) : source_(source) {
    // A window class name can be registered once per process, while several tests create hosts.
    // The static initialiser runs for the first host and later ones reuse the class.
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"DelmoDisplayHost";
      return RegisterClassW(&wc);
    }();
    (void)atom;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    // Passing this as the creation parameter lets Proc find the host from WM_NCCREATE on. source_
    // is already bound by then, so a request that arrives early can be answered.
    parent_ = CreateWindowExW(0, L"DelmoDisplayHost", L"", WS_OVERLAPPEDWINDOW, 0, 0,
                              400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // With LVS_OWNERDATA the list stores no texts or images and asks its parent through
    // LVN_GETDISPINFO. The parent is a Unicode window, so the W form of the notification arrives.
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL, 0,
                            0, 400, 300, parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (int c = 0; c < 3; ++c) {
      LVCOLUMNW col{};
      col.mask = LVCF_WIDTH;
      col.cx = 100;
      SendMessageW(list_, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
    }
    // The list keeps item states itself unless they are named in the callback mask. Without these
    // bits it would answer check image and cut state from its own store and never ask the model.
    SendMessageW(list_, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK | LVIS_CUT, 0);
    SendMessageW(list_, LVM_SETITEMCOUNT, source.model.Count(), 0);
  }
  // Destroying the parent destroys the list with it. Proc may still run with this pointer
  // meanwhile, which works because the members are alive until the destructor body ends.
  ~ListHost() { DestroyWindow(parent_); }
  HWND list() const { return list_; }

  // The list is told only the capacity, while the buffer has four units more as a guard zone. The
  // result ends at the first zero or untouched unit, so an unwritten buffer reads as an empty
  // string; raw hands out the whole buffer, guard included.
  std::wstring Text(int item, int column, int capacity, std::vector<wchar_t>* raw = nullptr) {
    std::vector<wchar_t> buf(static_cast<size_t>(capacity) + 4, static_cast<wchar_t>(kSentinel));
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = buf.data();
    it.cchTextMax = capacity;
    SendMessageW(list_, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&it));
    if (raw) *raw = buf;
    size_t n = 0;
    while (n < buf.size() && buf[n] != 0 && buf[n] != kSentinel) ++n;
    return std::wstring(buf.data(), n);
  }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE) {
      SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
                                              reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    }
    // Some messages arrive before WM_NCCREATE, when the stored pointer is still null; they go
    // straight to DefWindowProcW.
    auto* self = reinterpret_cast<ListHost*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (self && m == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(l);
      if (hdr->code == LVN_GETDISPINFOW) {
        // The answer is written into the structure the list passed in, so the return value carries
        // nothing.
        HandleGetDispInfoW(*reinterpret_cast<NMLVDISPINFOW*>(l), self->source_);
        return 0;
      }
    }
    return DefWindowProcW(h, m, w, l);
  }
  const DisplaySource& source_;
  HWND parent_ = nullptr;
  HWND list_ = nullptr;
};

TEST(DisplayInfo, ItemTextThroughTheListIsBoundedByTheBuffer) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "store order");
    Rows rows(SampleCells());
    if (sorted) rows.SortAscending();
    DisplaySource source{rows.model, {}, nullptr};
    ListHost host(source);
    // The loop below compares the list with the model row by row, which would also pass if both
    // ignored the sort. This check pins the order itself.
    if (sorted) {
      EXPECT_EQ(host.Text(0, 0, 64), L"alpha");
    }
    for (int p = 0; p < 3; ++p) {
      for (int c = 0; c < 3; ++c) {
        const std::wstring whole = rows.model.SubItemText(p, c);
        const int len = static_cast<int>(whole.size());
        // The capacity counts the terminator: for alpha (5 units), 1 gives an empty text, 5 gives
        // alph, and 6 gives the whole word. An empty cell makes len 0, which is skipped here
        // because zero capacity has its own test.
        for (int capacity : {1, len, len + 1, 1024}) {
          if (capacity < 1) continue;
          SCOPED_TRACE(testing::Message() << "row " << p << " column " << c << " capacity " << capacity);
          std::vector<wchar_t> raw;
          const std::wstring got = host.Text(p, c, capacity, &raw);
          std::wstring want = whole.substr(0, static_cast<size_t>(capacity - 1));
          if (!want.empty() && want.size() < whole.size() && want.back() >= 0xD800 &&
              want.back() <= 0xDBFF) {
            want.pop_back();  // never half a surrogate pair
          }
          EXPECT_EQ(got, want);
          // Everything from index capacity on is the guard zone and must still hold the fill.
          for (size_t i = static_cast<size_t>(capacity); i < raw.size(); ++i)
            EXPECT_EQ(raw[i], static_cast<wchar_t>(kSentinel)) << "written past the buffer at " << i;
        }
      }
    }
    // Whole texts, far beyond 255 characters.
    const int longRow = sorted ? 2 : 0;
    EXPECT_EQ(host.Text(longRow, 2, 1024).size(), 303u);
  }
}

TEST(DisplayInfo, ZeroCapacityWritesNothing) {
  Rows rows(SampleCells());
  DisplaySource source{rows.model, {}, nullptr};
  ListHost host(source);
  std::vector<wchar_t> raw;
  // The buffer still has its four guard units, so there is something to inspect even though the
  // list is told it has no room.
  host.Text(0, 0, 0, &raw);
  for (wchar_t ch : raw) EXPECT_EQ(ch, static_cast<wchar_t>(kSentinel));
}

TEST(DisplayInfo, GhostedAndCheckedRowsReachTheList) {
  Rows rows(SampleCells());
  DisplaySource source{rows.model, {}, nullptr};
  source.settings.checkBoxes = true;
  ListHost host(source);
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    const LRESULT cut = SendMessageW(host.list(), LVM_GETITEMSTATE, p, LVIS_CUT);
    EXPECT_EQ(cut != 0, p == 2);
    // A painting request (text, image and state) carries the check image.
    wchar_t buf[64];
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    it.iItem = p;
    it.stateMask = LVIS_STATEIMAGEMASK | LVIS_CUT;
    it.pszText = buf;
    it.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(host.list(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    // The state image index sits in bits 12 to 15: 0x2000 is image 2, the ticked box, and 0x1000
    // is image 1, the empty one. Only row 0 is checked in the fixture.
    EXPECT_EQ(it.state & LVIS_STATEIMAGEMASK, p == 0 ? 0x2000u : 0x1000u);
    EXPECT_EQ((it.state & LVIS_CUT) != 0, p == 2);
    EXPECT_EQ(it.iImage, 5 + p);
  }
  // Ghosting follows the model; the window keeps nothing of its own.
  rows.model.SetItemGhosted(2, false);
  // The model is changed without telling the list. The new marks show at once because LVIS_CUT is
  // in the callback mask, so each state query comes back to the model.
  rows.model.SetItemGhosted(0, true);
  EXPECT_NE(SendMessageW(host.list(), LVM_GETITEMSTATE, 0, LVIS_CUT), 0);
  EXPECT_EQ(SendMessageW(host.list(), LVM_GETITEMSTATE, 2, LVIS_CUT), 0);
}

// A synthetic request for row `item`, column `sub`.
struct Request {
  // The image -7 and the text ? are marks that a reply must either replace or leave, which tells
  // "not answered" from "answered with nothing". pszText points into the object's own buf, so a
  // copy would still write into the original.
  NMLVDISPINFOW info{};
  wchar_t buf[64];
  Request(UINT mask, int item, int sub, UINT stateMask = 0) {
    info.hdr.code = LVN_GETDISPINFOW;
    info.item.mask = mask;
    info.item.iItem = item;
    info.item.iSubItem = sub;
    info.item.stateMask = stateMask;
    info.item.iImage = -7;
    info.item.pszText = buf;
    info.item.cchTextMax = 64;
    buf[0] = L'?';
  }
  std::wstring text() const { return buf; }
};

TEST(DisplayInfo, ReplyMasks) {
  // A wantImage of -7 means the reply left the image alone, whereas -1 is an image the handler
  // wrote. The want fields describe the structure after the call, including mask bits the handler
  // added.
  struct Case {
    const char* name;
    UINT mask;
    int item, sub;
    bool subImages, checkBoxes;
    int view;
    bool enabled;
    UINT wantMask, wantStateMask, wantStateImage;
    int wantImage;
  };
  constexpr UINT T = LVIF_TEXT, I = LVIF_IMAGE, S = LVIF_STATE;
  // Two examples: "sub item image" asks for text alone, yet the mask gains LVIF_IMAGE and the
  // image is 20 + row 0 = 20. "Small icons" reports the tick in state but leaves both masks
  // without it.
  const Case cases[] = {
      {"text only", T, 0, 0, false, false, 1, true, T, 0, 0, -7},
      {"image only, check boxes: no text added", I, 0, 0, false, true, 1, true, I | S, 0xFFFFFF00, 0x2000, 5},
      {"painting, checked", T | I, 0, 0, false, true, 1, true, T | I | S, 0xFFFFFF00, 0x2000, 5},
      {"painting, unchecked", T | I, 1, 0, false, true, 1, true, T | I | S, 0xFFFFFF00, 0x1000, 6},
      {"small icons keep the mask", T | I, 0, 0, false, true, 2, true, T | I, 0, 0x2000, 5},
      {"disabled report", T | I, 1, 0, false, true, 1, false, T | I | S, 0xFFFFFF00, 0x3000, -1},
      {"disabled report, no check boxes", T | I, 1, 0, false, false, 1, false, T | I, 0, 0, -1},
      {"disabled icon view keeps the icon", T | I, 1, 0, false, false, 0, false, T | I, 0, 0, 6},
      {"sub item image", T, 0, 1, true, false, 1, true, T | I, 0xF00, 0, 20},
      {"sub item image, image only asked", I, 1, 1, true, false, 1, true, I, 0xF00, 0, 21},
      {"sub item image with check boxes", T, 0, 1, true, true, 1, true, T | I | S, 0xFFFFFF00, 0x2000, 20},
      {"sub item without sub images", T | I, 0, 1, false, true, 1, true, T | I | S, 0xFFFFFF00, 0x2000, -7},
  };
  Rows rows(SampleCells());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplaySource source{rows.model, {}, nullptr};
    // The settings are filled by position: check boxes, enabled, sub images, view, indent. The
    // first three are all bool, so a changed order would compile and silently test something else.
    source.settings = {c.checkBoxes, c.enabled, c.subImages, c.view, 0};
    Request r(c.mask, c.item, c.sub);
    HandleGetDispInfoW(r.info, source);
    EXPECT_EQ(r.info.item.mask, c.wantMask);
    EXPECT_EQ(r.info.item.stateMask, c.wantStateMask);
    EXPECT_EQ(r.info.item.state & LVIS_STATEIMAGEMASK, c.wantStateImage);
    EXPECT_EQ(r.info.item.iImage, c.wantImage);
    if (c.mask & T) {
      EXPECT_EQ(r.text(), rows.model.SubItemText(c.item, c.sub));
    } else {
      // The text buffer must stay untouched when no text was asked for, even if other bits were
      // added to the mask.
      EXPECT_EQ(r.buf[0], L'?');
    }
  }
}

TEST(DisplayInfo, StateRequestsCarryTheGhostMarkAndIndent) {
  Rows rows(SampleCells());
  DisplaySource source{rows.model, {true, true, false, 1, 3}, nullptr};
  Request stateOnly(LVIF_STATE, 2, 0, LVIS_STATEIMAGEMASK | LVIS_CUT);
  HandleGetDispInfoW(stateOnly.info, source);
  EXPECT_EQ(stateOnly.info.item.state, static_cast<UINT>(LVIS_CUT));  // no check image here
  EXPECT_TRUE(stateOnly.info.item.stateMask & LVIS_CUT);

  // 0xF004 is the state image mask 0xF000 together with LVIS_CUT, 0x0004. Row 2 is ghosted and
  // unchecked, so the state is the empty box 0x1000 plus the cut bit, and the indent is the 3 from
  // the settings.
  Request painting(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_INDENT, 2, 0, 0xF004);
  HandleGetDispInfoW(painting.info, source);
  EXPECT_EQ(painting.info.item.state, 0x1000u | LVIS_CUT);
  EXPECT_TRUE(painting.info.item.stateMask & LVIS_CUT);
  EXPECT_EQ(painting.info.item.iIndent, 3);
  EXPECT_EQ(painting.text(), L"charlie");
}

TEST(DisplayInfo, UnanswerableReadsLeaveAnEmptyText) {
  Rows rows(SampleCells());
  DisplaySource source{rows.model, {false, true, true, 1, 0}, nullptr};
  // Rows 3 and -1 lie on either side of 0 to 2, and column 5 is past the last one. The text must
  // become empty instead of keeping the ?, while mask and image stay as sent even with sub images
  // switched on.
  struct Case { int item, sub; UINT mask; } cases[] = {
      {3, 0, LVIF_TEXT}, {-1, 0, LVIF_TEXT}, {0, 5, LVIF_TEXT}, {0, 5, LVIF_TEXT | LVIF_IMAGE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << "/" << c.sub);
    Request r(c.mask, c.item, c.sub);
    HandleGetDispInfoW(r.info, source);
    EXPECT_EQ(r.text(), L"");
    EXPECT_EQ(r.info.item.mask, c.mask);
    EXPECT_EQ(r.info.item.iImage, -7);
  }
  // Null buffers and capacities <= 0 get nothing written.
  for (int capacity : {0, -1}) {
    Request r(LVIF_TEXT, 0, 0);
    r.info.item.cchTextMax = capacity;
    HandleGetDispInfoW(r.info, source);
    EXPECT_EQ(r.buf[0], L'?');
  }
  Request nullText(LVIF_TEXT, 0, 0);
  nullText.info.item.pszText = nullptr;
  HandleGetDispInfoW(nullText.info, source);
  EXPECT_EQ(nullText.buf[0], L'?');
}

TEST(DisplayInfo, AnsiCutsOnACharacterBoundary) {
  // In code page 932 the kana takes two bytes. Capacity 3 leaves two bytes before the terminator,
  // of which a uses one, so the kana is dropped whole; capacity 4 holds both. The literal is split
  // before b because b would otherwise be read as another hex digit.
  struct Case { const wchar_t* text; UINT cp; int capacity; const char* want; } cases[] = {
      {L"a\u3042b", 932, 1, ""},          {L"a\u3042b", 932, 2, "a"},
      {L"a\u3042b", 932, 3, "a"},         {L"a\u3042b", 932, 4, "a\x82\xa0"},
      {L"a\u3042b", 932, 5, "a\x82\xa0" "b"}, {L"caf\u00e9", 1252, 5, "caf\xe9"},
      {L"\u00e9\u00e9", CP_UTF8, 4, "\xc3\xa9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cp << " capacity " << c.capacity);
    char buf[16];
    memset(buf, 0x55, sizeof buf);
    CopyTextBounded(c.text, buf, c.capacity, c.cp);
    EXPECT_STREQ(buf, c.want);
    for (size_t i = static_cast<size_t>(c.capacity); i < sizeof buf; ++i) EXPECT_EQ(buf[i], 0x55);
  }
  // Through the A handler, from the store.
  Rows rows({{L"\u3042\u3044", L"", L""}});
  DisplaySource source{rows.model, {}, nullptr};
  NMLVDISPINFOA info{};
  char buf[4];
  info.item.mask = LVIF_TEXT;
  info.item.pszText = buf;
  // Four bytes leave three for text: the first kana takes two and the second no longer fits.
  info.item.cchTextMax = 4;
  HandleGetDispInfoA(info, source, 932);
  EXPECT_STREQ(buf, "\x82\xa0");
}

TEST(DisplayInfo, IndirectRowsAskTheHost) {
  ListModel model;
  model.SetMode(ListMode::Indirect);
  for (int c = 0; c < 2; ++c) model.InsertColumn(c, Column{});
  // The stored texts are empty, so whatever text the reply shows must have come from the host
  // callback.
  for (int i = 0; i < 2; ++i) model.ItemAdd(model.Count(), L"", L"", 0, 0);
  struct Ask { int32_t row, sub; uint32_t mask; std::wstring textIn; int32_t imageIn; };
  std::vector<Ask> asks;
  const IndirectRequest host = [&](int32_t row, int32_t sub, uint32_t mask, std::wstring& text,
                                   int32_t& image) {
    asks.push_back({row, sub, mask, text, image});
    text = L"host" + std::to_wstring(row) + L"." + std::to_wstring(sub);
    image = 40 + sub;
  };
  // Sub images are on, so a text request for column 1 also needs an image, and the host is asked a
  // second time. The callback is held by pointer and must outlive the source.
  DisplaySource source{model, {false, true, true, 1, 0}, &host};
  Request r(LVIF_TEXT, 1, 1);
  HandleGetDispInfoW(r.info, source);
  EXPECT_EQ(r.text(), L"host1.1");
  EXPECT_EQ(r.info.item.iImage, 41);
  ASSERT_EQ(asks.size(), 2u);  // text, then the sub item image
  for (const Ask& a : asks) {
    EXPECT_EQ(a.row, 1);
    EXPECT_EQ(a.sub, 1);
    // Both questions start with an empty text, so the host's first answer is not passed back to it
    // in the second.
    EXPECT_EQ(a.textIn, L"");
  }
  EXPECT_EQ(asks[0].imageIn, -7);
}

}  // namespace
}  // namespace delmo::controls
