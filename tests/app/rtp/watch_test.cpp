// The watch of the alert window over fakes of the shell's windows: what is reported, in which
// order, which watcher watches which window, and that every connection made is ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rtp/watch_set.h"
#include "tests/app/rtp/watch_fakes.h"

namespace delmo::app::rtp {
namespace {

using testing::FakeDesktop;
using testing::FakeWindow;
using testing::WindowSpec;
using Window = std::shared_ptr<FakeWindow>;

// Every field not named here keeps its WindowSpec default; a scenario that needs a web page or a
// failing window writes the spec out instead.
WindowSpec Folder(LONG_PTR hwnd, std::wstring url) { return {.hwnd = hwnd, .url = std::move(url)}; }

// Ties one WatchSet to a fake desktop and records what it reports. Both callbacks push to all
// three vectors, so entry i of each describes the same report. They capture this, so a Watch must
// stay where it was built. The set is declared last because it is built from the desktop and
// writes to the vectors; it is therefore also destroyed first.
struct Watch {
  FakeDesktop desktop;
  std::vector<std::wstring> reports;  // every location, "Closed-IE" for a close
  std::vector<int> reporters;         // the index of the watcher behind each report
  std::vector<LONG_PTR> windows;      // the handle of the window behind each report
  std::unique_ptr<WatchSet> set = std::make_unique<WatchSet>(
      desktop.Factory(),
      [this](int index, LONG_PTR window, const std::wstring& p) {
        reports.push_back(p);
        reporters.push_back(index);
        windows.push_back(window);
      },
      [this](int index, LONG_PTR window) {
        // A close has no location, so this marker holds its place among the paths and lets one
        // vector show the order of both kinds of report.
        reports.push_back(L"Closed-IE");
        reporters.push_back(index);
        windows.push_back(window);
      });

  // The handle each element watches, in element order.
  std::vector<LONG_PTR> Keys() {
    std::vector<LONG_PTR> keys;
    for (int i = 0; i < set->Count(); ++i) keys.push_back(set->Element(i)->IEKey());
    return keys;
  }
  // Open connections: one per watched window, one per folder view, one for the collection.
  int ExpectedLive() {
    // Two watched folders with a view each give 2 + 2, and the collection makes 5. A watched web
    // page adds only 1, having no view.
    int live = 0;
    for (int i = 0; i < set->Count(); ++i) {
      auto e = set->Element(i);
      live += e->Attached() + e->HasFolderView();
    }
    // Counts 1 however many collections were made: a rebuild that left an older collection
    // connected would push the ledger above this number.
    return live + (desktop.collectionsMade > 0 ? 1 : 0);
  }
};

struct Scenario {
  const char* name;
  std::function<void(Watch&)> run;
  std::vector<std::wstring> reports;
  std::vector<LONG_PTR> keys;  // IEKey of each element at the end
};

// Each run gets a fresh Watch, so the rows do not depend on each other. The expected reports cover
// the whole run, from the first attach on.
const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> table = {
      {"folders attach in index order and report converted paths",
       [](Watch& w) {
         w.desktop.Open(Folder(11, L"file:///C:/My%20Files"));
         w.desktop.Open(Folder(12, L"file:///D:/x"));
         w.set->CompactObject();
       },
       {L"C:\\My Files", L"D:\\x"},
       {11, 12}},
      {"a web page attaches without a report; its navigations report raw URLs",
       [](Watch& w) {
         auto page = w.desktop.Open({.hwnd = 21, .url = L"http://a/b", .folder = false});
         w.set->CompactObject();
         page->DocumentComplete(L"file:///C:/raw%20x");
       },
       {L"file:///C:/raw%20x"},
       {21}},
      {"a blank location reports nothing",
       [](Watch& w) {
         // Spaces alone and an empty string both count as blank. The windows are still watched,
         // which is why both handles are among the keys.
         w.desktop.Open(Folder(31, L"   "));
         w.desktop.Open(Folder(32, L""));
         w.set->CompactObject();
       },
       {},
       {31, 32}},
      {"a close writes Closed-IE and the windows left report nothing again",
       [](Watch& w) {
         auto a = w.desktop.Open(Folder(41, L"file:///C:/a"));
         w.desktop.Open(Folder(42, L"file:///C:/b"));
         w.desktop.Open(Folder(43, L"file:///C:/c"));
         w.set->CompactObject();
         // The rebuild moves 42 and 43 down to elements 0 and 1. Their locations are unchanged, so
         // the fourth and last report is the close, still carrying handle 41.
         w.desktop.Close(a);
         EXPECT_EQ(w.windows, (std::vector<LONG_PTR>{41, 42, 43, 41}));
       },
       {L"C:\\a", L"C:\\b", L"C:\\c", L"Closed-IE"},
       {42, 43}},
      {"a rebuild reports the windows whose location changed meanwhile, in index order",
       [](Watch& w) {
         auto a = w.desktop.Open(Folder(44, L"file:///C:/a"));
         auto b = w.desktop.Open(Folder(45, L"file:///C:/b"));
         auto c = w.desktop.Open(Folder(46, L"file:///C:/c"));
         auto d = w.desktop.Open(Folder(47, L"file:///C:/d"));
         w.set->CompactObject();
         c->traits.url = L"file:///C:/c2";
         c->DocumentComplete(c->traits.url);  // a navigation reports its raw address
         b->traits.url = L"file:///C:/b2";    // one that sent no event
         w.desktop.Close(a);
         w.desktop.Close(d);
         // The nine handles are four attaches, c's navigation (46), a's close (44), then b2 and c2
         // from the rebuild (45, 46), and d's close (47). The location of c comes twice, raw from
         // its event and converted from the rebuild; the second rebuild finds nothing changed and
         // adds none.
         EXPECT_EQ(w.windows, (std::vector<LONG_PTR>{44, 45, 46, 47, 46, 44, 45, 46, 47}));
       },
       {L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\d", L"file:///C:/c2", L"Closed-IE", L"C:\\b2", L"C:\\c2",
        L"Closed-IE"},
       {45, 46}},
      {"a registration loads the next element and attaches it, monitoring",
       [](Watch& w) {
         w.desktop.Open(Folder(51, L"file:///C:/a"));
         w.set->CompactObject();
         w.desktop.Register(Folder(52, L"file:///C:/b"));
         // The first element was attached by the rebuild, which leaves monitoring off; the one
         // attached on registration has it on.
         EXPECT_FALSE(w.set->Element(0)->Monitoring());
         EXPECT_TRUE(w.set->Element(1)->Monitoring());
         EXPECT_EQ(w.reporters, (std::vector<int>{0, 1}));
       },
       {L"C:\\a", L"C:\\b"},
       {51, 52}},
      {"a rebuild after reordering attaches element i to window i",
       [](Watch& w) {
         auto a = w.desktop.Open(Folder(61, L"file:///C:/a"));
         auto b = w.desktop.Open(Folder(62, L"file:///C:/b"));
         auto c = w.desktop.Open(Folder(63, L"file:///C:/c"));
         w.set->CompactObject();
         // Reorders the collection without any event, so the set learns of it only in the rebuild
         // that c's close starts. Elements 0 and 1 then swap windows, yet neither location is
         // reported again.
         w.desktop.windows = {b, a, c};
         w.desktop.Close(c);
       },
       {L"C:\\a", L"C:\\b", L"C:\\c", L"Closed-IE"},
       {62, 61}},
      {"windows that cannot be read or give no handle are skipped",
       [](Watch& w) {
         w.desktop.Open({.hwnd = 71, .url = L"file:///C:/a", .itemFails = true});
         w.desktop.Open({.hwnd = 72, .url = L"file:///C:/b", .hwndFails = true});
         w.desktop.Open(Folder(73, L"file:///C:/c"));
         w.set->CompactObject();
         // The two windows without a usable handle keep their slots, so 74 lands at index 3. C:\b
         // is expected once: the registration must not attach the second window again.
         w.desktop.Register(Folder(74, L"file:///C:/d"));
       },
       // The rebuild needs no handle, so the second window is watched (its key reads 0).
       {L"C:\\b", L"C:\\c", L"C:\\d"},
       {0, 0, 73, 74}},
      {"a collection that cannot count attaches nothing",
       [](Watch& w) {
         w.desktop.Open(Folder(81, L"file:///C:/a"));
         w.desktop.countFails = true;
         w.set->CompactObject();
         // Neither the rebuild nor the registration may attach anything here; the set ends with a
         // single element whose key reads 0.
         w.desktop.Register(Folder(82, L"file:///C:/b"));
       },
       {},
       {0}},
      {"a window quitting inside a rebuild's call makes one more pass",
       [](Watch& w) {
         auto a = w.desktop.Open(Folder(91, L"file:///C:/a"));
         w.desktop.Open(Folder(92, L"file:///C:/b"));
         w.desktop.Open(Folder(93, L"file:///C:/c"));
         auto d = w.desktop.Open(Folder(94, L"file:///C:/d"));
         w.set->CompactObject();
         // In the rebuild that d's close starts, a (watched again by then) quits while the
         // second window is read.
         const auto closeAOnSecond = [&w, a](long index) { if (index == 1) w.desktop.Close(a); };
         // The first item read only arms the real hook, so a quits at a later read, once the
         // rebuild is under way.
         w.desktop.insideItem = [&w, closeAOnSecond](long) { w.desktop.insideItem = closeAOnSecond; };
         w.desktop.Close(d);
         EXPECT_FALSE(w.set->Compacting());
       },
       {L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\d", L"Closed-IE", L"Closed-IE"},
       {92, 93}},
      {"a watcher dropped by the rebuild its own quit started ends after its event",
       [](Watch& w) {
         w.desktop.Open(Folder(101, L"file:///C:/a"));
         auto b = w.desktop.Open(Folder(102, L"file:///C:/b"));
         w.set->CompactObject();
         // Held weakly, since a shared pointer here would itself keep the watcher alive and hide
         // whether the set let go of it.
         std::weak_ptr<Watcher> dropped = w.set->Element(1);
         w.desktop.Close(b);
         EXPECT_TRUE(dropped.expired());
         // The close still carries index 1, although that element is gone once the rebuild is
         // done.
         EXPECT_EQ(w.reporters, (std::vector<int>{0, 1, 1}));
       },
       {L"C:\\a", L"C:\\b", L"Closed-IE"},
       {101}},
  };
  return table;
}

TEST(WatchSet, Scenarios) {
  for (const Scenario& s : Scenarios()) {
    SCOPED_TRACE(s.name);
    Watch w;
    s.run(w);
    EXPECT_EQ(w.reports, s.reports);
    EXPECT_EQ(w.Keys(), s.keys);
    EXPECT_EQ(w.desktop.ledger.live(), w.ExpectedLive());
    // At most one rather than exactly one, because some scenarios leave open windows unwatched.
    for (const Window& win : w.desktop.windows) EXPECT_LE(win->sinks(), 1u) << "window watched twice";
    // Destroying the set must end every connection. The desktop outlives it, so its ledger can
    // still be compared.
    w.set.reset();
    EXPECT_EQ(w.desktop.ledger.advised, w.desktop.ledger.unadvised);
  }
}

TEST(WatchSet, IntipWaitsWhileARebuildRunsAndFindsWatchedHandles) {
  Watch w;
  w.desktop.Open(Folder(1, L"file:///C:/a"));
  // A registration arriving inside the rebuild's own calls is left to the rebuild.
  w.desktop.insideItem = [&w](long) { w.desktop.Register(Folder(2, L"file:///C:/b")); };
  // Window 2 opens while the rebuild is reading window 1, so this call ends with only the first
  // one watched and reported.
  w.set->CompactObject();
  EXPECT_EQ(w.reports, (std::vector<std::wstring>{L"C:\\a"}));
  EXPECT_TRUE(w.set->FindID(1));
  EXPECT_FALSE(w.set->FindID(2));
  // With no rebuild running any more, this picks up the window that opened meanwhile.
  w.set->Intip();
  EXPECT_TRUE(w.set->FindID(2));
  // Two elements exist, so the next index would be 2, and 5 is ignored.
  w.set->AddIEObj(5);  // not the next index: nothing
  EXPECT_EQ(w.set->Count(), 2);
}

// A registration walks the open windows once: its calls per open window do not grow with their
// number, as the watchers' handles are kept rather than asked again for every window.
TEST(WatchSet, ARegistrationCostsTheSameCallsPerOpenWindowAtAnyCount) {
  for (int open : {8, 64}) {
    SCOPED_TRACE(open);
    Watch w;
    // Run while no window is open, so that each window below arrives by registration and none by a
    // rebuild.
    w.set->CompactObject();
    // Starts at 1 because an unattached element's key reads 0. It opens one window fewer than the
    // count; the measured registration adds the last.
    for (int i = 1; i < open; ++i) w.desktop.Register(Folder(i, L"file:///C:/f" + std::to_wstring(i)));
    const long before = w.desktop.ledger.calls;
    w.desktop.Register(Folder(open, L"file:///C:/last"));
    const long calls = w.desktop.ledger.calls - before;
    // The limit is 24 calls for 8 windows and 136 for 64. Asking every watcher for its handle at
    // every window would take thousands of calls at 64.
    EXPECT_LE(calls, 2 * open + 8) << "walking the collection, then attaching the new window";
    EXPECT_EQ(w.reports.size(), static_cast<std::size_t>(open)) << "every window reported once";
    EXPECT_EQ(w.reports.back(), L"C:\\last");
    EXPECT_TRUE(w.set->FindID(open));
    for (const Window& win : w.desktop.windows) EXPECT_EQ(win->sinks(), 1u);
  }
}

// Selection reports: only while monitoring, only to a listener, in the view's order.
TEST(Watcher, SelectionReportsFollowMonitoring) {
  struct Case {
    bool monitoring;
    bool selectionFails;
    bool attached;  // AddSubClass's result
    std::vector<std::wstring> events;
  };
  // Events come in two equal halves, one from attaching and one from the raised selection change.
  // When the selection cannot be read, each half is a lone start and AddSubClass returns false,
  // but the view's event still arrives.
  const Case cases[] = {
      {false, false, true, {}},
      {true, false, true, {L"start", L"a.txt|C:\\f\\a.txt", L"b.txt|C:\\f\\b.txt", L"start",
                           L"a.txt|C:\\f\\a.txt", L"b.txt|C:\\f\\b.txt"}},
      {true, true, false, {L"start", L"start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.monitoring + 2 * c.selectionFails);
    testing::Ledger ledger;
    auto window = std::make_shared<FakeWindow>(
        ledger, WindowSpec{.hwnd = 5,
                           .url = L"file:///C:/f",
                           .selectionFails = c.selectionFails,
                           .selection = {{L"a.txt", L"C:\\f\\a.txt"}, {L"b.txt", L"C:\\f\\b.txt"}}});
    auto watcher = std::make_shared<Watcher>();
    std::vector<std::wstring> events;
    watcher->SelectionStarted = [&] { events.push_back(L"start"); };
    watcher->ItemSelected = [&](const std::wstring& n, std::wstring& p) { events.push_back(n + L"|" + p); };
    // Must come before AddSubClass, which already reports the current selection while attaching.
    watcher->EnabledMonitoring(c.monitoring);
    EXPECT_EQ(watcher->AddSubClass(window), c.attached);
    if (window->view()) window->view()->RaiseSelectionChanged();
    EXPECT_EQ(events, c.events);
    // Ends the watcher while the window still lives, so a count of 0 shows that the watcher closed
    // its own connections.
    watcher.reset();
    EXPECT_EQ(ledger.live(), 0);
  }
}

TEST(Watcher, AttachResultsAndTitleChange) {
  testing::Ledger ledger;
  auto page = std::make_shared<FakeWindow>(ledger, WindowSpec{.hwnd = 7, .url = L"http://x", .folder = false});
  auto deaf = std::make_shared<FakeWindow>(ledger, WindowSpec{.hwnd = 8, .adviseFails = true});
  auto watcher = std::make_shared<Watcher>();
  // False does not mean unwatched: the page has no folder view to take, yet the watcher is
  // attached to it and knows its handle.
  EXPECT_FALSE(watcher->AddSubClass(page));
  EXPECT_TRUE(watcher->Attached());
  EXPECT_EQ(watcher->IEKey(), 7);
  // The page turns into a folder: the title change takes its view.
  page->traits.folder = true;
  page->TitleChange();
  EXPECT_TRUE(watcher->HasFolderView());
  // Moving to another window lets go of the page first. As the new window refuses the connection,
  // the watcher ends with neither window and its key back at 0.
  EXPECT_FALSE(watcher->AddSubClass(deaf));
  EXPECT_FALSE(watcher->Attached());
  EXPECT_EQ(watcher->IEKey(), 0);
  EXPECT_FALSE(watcher->AddSubClass(nullptr));
  // The watcher is still alive here, so the page's window and view connections were ended by the
  // failed move and not by a destructor.
  EXPECT_EQ(ledger.live(), 0);
}

TEST(Watcher, ValidatePath) {
  char e9 = static_cast<char>(0xE9);
  wchar_t ansiE9 = 0;
  // Asks the system's own ANSI code page what byte E9 means, so the two expectations below hold on
  // machines with different code pages.
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &e9, 1, &ansiE9, 1), 1);
  // The cases pin down an order. Slashes turn before escapes are decoded, so %2F stays a forward
  // slash. %2541 becomes %41 and then A, while %2520 stops at %20, as if the codes were replaced
  // one after another in rising order. Line feeds and incomplete escapes stay as they are, and the
  // file prefix is dropped anywhere in the text, but only in lower case.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"file:///C:/My%20Files", L"C:\\My Files"},
      {L"file:///C:/a%2Fb", L"C:\\a/b"},
      {L"%2541", L"A"},
      {L"%2520", L"%20"},
      {L"%252541", L"%2541"},
      {L"%0A", L"%0A"},
      {L"%e9", std::wstring(1, ansiE9)},
      {L"%E9", std::wstring(1, ansiE9)},
      {L"FILE:///C:/x", L"FILE:\\\\\\C:\\x"},
      {L"http://a/b", L"http:\\\\a\\b"},
      {L"C:\\pre file:///fix", L"C:\\pre fix"},
      {L"100%", L"100%"},
      {L"%4", L"%4"},
      {L"", L""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Watcher::ValidatePath(in), out) << in;
}

}  // namespace
}  // namespace delmo::app::rtp
