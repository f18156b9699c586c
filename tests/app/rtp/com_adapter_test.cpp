// The watch ports over COM objects: what the adapter reads, how events arrive through the
// dispatch sink, that connections end, and that every reference taken is given back.
#include <gtest/gtest.h>

#include <exdispid.h>
#include <ole2.h>
#include <shdispid.h>

#include <string>
#include <vector>

#include "app/rtp/com_shell_windows.h"
#include "app/rtp/watch_set.h"
#include "tests/app/rtp/com_fakes.h"

namespace delmo::app::rtp {
namespace {

using namespace delmo::testing;

// Fills in the type first and then lets the caller's function set the matching member. The result
// borrows what it points to: Dispatch takes no reference and ByRef keeps the address of the inner
// VARIANT. It must not go to VariantClear, and the inner VARIANT has to outlive it.
template <class Set>
VARIANT Make(VARTYPE vt, Set set) {
  VARIANT x;
  VariantInit(&x);
  x.vt = vt;
  set(x);
  return x;
}
VARIANT Long(long v) { return Make(VT_I4, [&](VARIANT& x) { x.lVal = v; }); }
VARIANT Dispatch(IDispatch* d) { return Make(VT_DISPATCH, [&](VARIANT& x) { x.pdispVal = d; }); }
VARIANT ByRef(VARIANT* inner) { return Make(VT_BYREF | VT_VARIANT, [&](VARIANT& x) { x.pvarVal = inner; }); }

// Turns the three browser events into one list of texts, so a test checks their order as well as
// their content.
class Recorder final : public BrowserSink {
 public:
  std::vector<std::wstring> events;
  void DocumentComplete(const std::wstring& url) override { events.push_back(L"doc " + url); }
  void TitleChange() override { events.push_back(L"title"); }
  void Quit() override { events.push_back(L"quit"); }
};

// One folder window with a two-item selection, a web page and an empty slot, in that order.
class ComAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    folder.document = &view;
    view.selection = &selection;
    selection.items = {&a, &b};
    page.document = &a;  // a document that is no folder view
    // The tests rely on these places: 0 is a folder window, 1 a web page, 2 an empty slot, and 3
    // an object that is no browser.
    windows.items = {&folder, &page, nullptr, &a};
  }
  void TearDown() override {
    // Each fake counts itself as one reference, so 1 means that all references taken during the
    // test were given back. The ports are locals of the test body and are gone by now; a leaked
    // reference in the adapter shows here as 2 or more.
    for (LONG refs : {windows.refs, folder.refs, page.refs, view.refs, selection.refs, a.refs, b.refs})
      EXPECT_EQ(refs, 1) << "reference not given back";
    for (FakePoint* p : {&windows.point, &folder.point, &page.point, &view.point}) {
      EXPECT_EQ(p->refs, 1) << "connection point reference kept";
      EXPECT_EQ(p->sink, nullptr) << "connection not ended";
    }
    CoUninitialize();
  }

  FakeItem a{L"a.txt", L"C:\\f\\a.txt"}, b{L"b.txt", L"C:\\f\\b.txt"};
  FakeItems selection;
  FakeView view;
  FakeBrowser folder{0x1234, L"file:///C:/f"}, page{0x5678, L"http://delmo.example/"};
  FakeWindows windows;
};

TEST_F(ComAdapter, ReadsTheCollectionItsWindowsAndTheSelection) {
  auto port = WrapShellWindows(&windows);
  long count = 0;
  ASSERT_EQ(port->Count(count), S_OK);
  // Count covers all four slots, including the empty one and the object that is no browser; those
  // two fail later, at Item.
  EXPECT_EQ(count, 4);

  std::shared_ptr<BrowserPort> window;
  ASSERT_EQ(port->Item(0, window), S_OK);
  LONG_PTR h = 0;
  std::wstring url;
  EXPECT_EQ(window->Hwnd(h), S_OK);
  EXPECT_EQ(h, 0x1234);
  EXPECT_EQ(window->LocationURL(url), S_OK);
  EXPECT_EQ(url, L"file:///C:/f");
  std::shared_ptr<FolderViewPort> fv;
  ASSERT_EQ(window->FolderView(fv), S_OK);
  std::vector<std::pair<std::wstring, std::wstring>> items;
  EXPECT_EQ(fv->SelectedItems(items), S_OK);
  EXPECT_EQ(items, (decltype(items){{L"a.txt", L"C:\\f\\a.txt"}, {L"b.txt", L"C:\\f\\b.txt"}}));

  std::shared_ptr<BrowserPort> web;
  ASSERT_EQ(port->Item(1, web), S_OK);
  std::shared_ptr<FolderViewPort> none;
  EXPECT_TRUE(FAILED(web->FolderView(none)));
  EXPECT_EQ(none, nullptr);
  // A page without any document has to fail in the same way as one whose document is no folder
  // view.
  page.document = nullptr;
  EXPECT_TRUE(FAILED(web->FolderView(none)));

  std::shared_ptr<BrowserPort> missing;
  EXPECT_TRUE(FAILED(port->Item(2, missing))) << "an empty slot is no window";
  EXPECT_TRUE(FAILED(port->Item(3, missing))) << "an item that is no browser is no window";
  EXPECT_TRUE(FAILED(port->Item(9, missing)));
  // None of the three failed calls may leave a port behind in the output argument.
  EXPECT_EQ(missing, nullptr);
}

TEST_F(ComAdapter, EventsArriveThroughTheSinkUntilTheAdviceEnds) {
  auto port = WrapShellWindows(&windows);
  std::shared_ptr<BrowserPort> window;
  ASSERT_EQ(port->Item(0, window), S_OK);
  // Declared before the advice, so the advice is destroyed first and the connection ends while the
  // recorder still exists.
  Recorder recorder;
  AdvicePtr advice;
  ASSERT_EQ(window->Advise(recorder, advice), S_OK);

  // DocumentComplete(pDisp, URL): the URL comes by reference.
  VARIANT inner;
  VariantInit(&inner);
  inner.vt = VT_BSTR;
  // The escaped "%20" is expected to reach the sink as it is; the adapter does not decode the URL.
  inner.bstrVal = SysAllocString(L"file:///C:/My%20Files");
  EXPECT_EQ(folder.point.Fire(DISPID_DOCUMENTCOMPLETE, {Dispatch(&folder), ByRef(&inner)}), S_OK);
  VariantClear(&inner);
  EXPECT_EQ(folder.point.Fire(DISPID_TITLECHANGE, {Long(0)}), S_OK);
  EXPECT_EQ(folder.point.Fire(DISPID_NAVIGATECOMPLETE2, {Dispatch(&folder), Long(1)}), S_OK)
      << "an event nobody handles is accepted";
  EXPECT_EQ(folder.point.Fire(DISPID_ONQUIT), S_OK);
  EXPECT_EQ(recorder.events, (std::vector<std::wstring>{L"doc file:///C:/My%20Files", L"title", L"quit"}));

  long cookie = 0;
  AdvicePtr registration;
  ASSERT_EQ(port->OnWindowRegistered([&](long c) { cookie = c; }, registration), S_OK);
  windows.point.Fire(DISPID_WINDOWREGISTERED, {Long(42)});
  EXPECT_EQ(cookie, 42);

  std::shared_ptr<FolderViewPort> fv;
  ASSERT_EQ(window->FolderView(fv), S_OK);
  int changes = 0;
  AdvicePtr selectionAdvice;
  ASSERT_EQ(fv->OnSelectionChanged([&] { ++changes; }, selectionAdvice), S_OK);
  view.point.Fire(DISPID_SELECTIONCHANGED);
  EXPECT_EQ(changes, 1);

  // A source that calls a sink after Unadvise reaches nothing.
  IDispatch* kept = folder.point.sink;
  // This extra reference keeps the sink object alive after the advice is gone. Without it the
  // Invoke below could reach a destroyed object.
  kept->AddRef();
  advice.reset();
  EXPECT_EQ(folder.point.unadvised, 1);
  DISPPARAMS none{};
  EXPECT_EQ(kept->Invoke(DISPID_ONQUIT, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  kept->Release();
  // The three events from before the advice ended; a quit that still came through would make it
  // four.
  EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(ComAdapter, ASourceWithoutEventsRefusesTheAdvice) {
  std::shared_ptr<BrowserPort> window;
  auto port = WrapShellWindows(&windows);
  ASSERT_EQ(port->Item(0, window), S_OK);
  Recorder recorder;
  AdvicePtr first, second;
  ASSERT_EQ(window->Advise(recorder, first), S_OK);
  // The refused call must leave second empty and not disturb the first connection, which TearDown
  // expects to be ended cleanly.
  EXPECT_TRUE(FAILED(window->Advise(recorder, second))) << "the fake takes one sink";
  EXPECT_EQ(second, nullptr);
}

TEST_F(ComAdapter, TheWatchOverTheAdapterFollowsAQuitInsideItsEvent) {
  std::vector<std::wstring> reports;
  {
    // The watch lives in a block of its own, so the list of reports is checked after its
    // destruction and would also show a report made while it is taken down.
    WatchSet watch(
        [this](std::unique_ptr<ShellWindowsPort>& p) {
          p = WrapShellWindows(&windows);
          return S_OK;
        },
        [&](int, LONG_PTR, const std::wstring& path) { reports.push_back(path); },
        [&](int, LONG_PTR) { reports.push_back(L"Closed-IE"); });
    windows.items = {&folder, &page};
    watch.CompactObject();
    ASSERT_EQ(watch.Count(), 2);
    // The key of a watched window is its window handle, here the one given to page.
    EXPECT_EQ(watch.Element(1)->IEKey(), 0x5678);
    // The page quits: it leaves the collection, and its quit (arriving through the sink) drops
    // the watcher that receives it.
    windows.items = {&folder};
    page.point.Fire(DISPID_ONQUIT);
    EXPECT_EQ(watch.Count(), 1);
    EXPECT_EQ(page.point.sink, nullptr);
  }
  EXPECT_EQ(reports, (std::vector<std::wstring>{L"C:\\f", L"Closed-IE"}));
}

// The shell's own collection in the test prefix: whatever it serves, the watch builds without
// a failure and attaches to nothing it cannot read.
TEST(ShellWindowsOfThePrefix, BuildsAnEmptyWatch) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    int reports = 0;
    // The watch sits in an inner block so that its COM references are released before
    // CoUninitialize runs.
    WatchSet watch(ComShellWindows, [&](int, LONG_PTR, const std::wstring&) { ++reports; }, [](int, LONG_PTR) {});
    watch.CompactObject();
    watch.Intip();
    // A watch with no windows still holds one element, which is not attached to anything, so an
    // empty watch counts 1 and not 0.
    EXPECT_EQ(watch.Count(), 1);
    EXPECT_FALSE(watch.Element(0)->Attached());
    EXPECT_EQ(reports, 0);
  }
  CoUninitialize();
}

}  // namespace
}  // namespace delmo::app::rtp
