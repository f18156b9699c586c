// The subclassing engine against real windows: message tables, before/after calls, nested
// calls, release inside a call, re-subclassing and two engines chained on one window.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "controls/listview/gxm_subclass.h"
#include "tests/support/scripted_prompts.h"

namespace delmo::controls {
namespace {

using delmo::testing::ScriptedPrompts;


// A window that counts the messages it receives and answers each with a known value.
class CountingWindow {
 public:
  // The object's own address travels as the creation parameter, so Proc can tie the window to this
  // counter before CreateWindowExW returns.
  CountingWindow() {
    // A function-local static runs the registration once however many windows the tests create;
    // registering the same class name a second time would fail.
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"DelmoSubclassCounting";
      return RegisterClassW(&wc);
    }();
    (void)atom;
    hwnd_ = CreateWindowExW(0, L"DelmoSubclassCounting", L"", WS_OVERLAPPED, 0, 0, 10, 10,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
  }
  // The handle may already be dead if a test destroyed the window itself. DestroyWindow sends its
  // messages synchronously, and the members are still alive in the destructor body, so Proc may
  // still use this object here.
  ~CountingWindow() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  HWND hwnd() const { return hwnd_; }
  // Looks up with find rather than operator[], so asking about a message that never arrived gives
  // 0 and adds no entry.
  int count(UINT m) const {
    auto it = counts_.find(m);
    return it == counts_.end() ? 0 : it->second;
  }
  // Gives each message its own answer, never 0 for the messages used here, so a result from the
  // window can't be confused with a default 0 or with the 77 and -5 that clients return. Msg(1) is
  // 32769, so its answer is 98308.
  static LRESULT ResultOf(UINT m) { return static_cast<LRESULT>(m) * 3 + 1; }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // WM_NCCREATE carries the creation parameter, so the pointer is stored here. It then falls
    // through to DefWindowProcW, because creation fails if this message isn't answered with TRUE.
    if (m == WM_NCCREATE) {
      SetWindowLongPtrW(h, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    }
    // Null for any message that arrives before WM_NCCREATE, such as WM_GETMINMAXINFO; those go to
    // the default procedure.
    auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    // Only messages from WM_APP up are counted and given a known answer. System messages keep
    // their default handling, so creation and destruction work as usual.
    if (self && m >= WM_APP) {
      ++self->counts_[m];
      return ResultOf(m);
    }
    return DefWindowProcW(h, m, w, l);
  }
  HWND hwnd_ = nullptr;
  std::map<UINT, int> counts_;
};

// Keeps test messages at or above WM_APP, the range that the window counts and the system doesn't
// send by itself.
UINT Msg(int n) { return WM_APP + static_cast<UINT>(n); }

// Records every call; an optional action runs inside it.
struct RecordingClient : GXISubclass {
  // One client call as it looked on entry: lReturnIn is the result before the action could change
  // it, and user is the value after any bump.
  struct Call {
    bool before;
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT lReturnIn;
    LONG_PTR user;
  };
  std::vector<Call> calls;
  // Gets a copy of the recorded call, plus the engine's own handled flag and result by reference,
  // so that it can steer the message. Left empty, the client only records.
  std::function<void(Call&, bool&, LRESULT&)> action;
  bool bumpUser = false;

  void WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd, UINT uMsg,
               WPARAM wParam, LPARAM lParam, LONG_PTR& lParamUser) override {
    // Increments through the reference before recording, so a start value of 40 is recorded as 41
    // on the first call.
    if (bumpUser) ++lParamUser;
    // Recorded before the action runs, so an outer call stands ahead of the calls nested in it,
    // and a call whose action throws is still counted.
    calls.push_back({bBefore, lHwnd, uMsg, wParam, lParam, lReturn, lParamUser});
    // A copy, not a reference: an action that sends another message re-enters this method, and the
    // push_back there may reallocate the vector and leave a reference dangling.
    Call call = calls.back();
    if (action) action(call, bHandled, lReturn);
  }
};

TEST(SubclassEngine, MessageInNoTableReachesTheWindowOnlyOnce) {
  CountingWindow win;
  GXMSubclass engine;
  RecordingClient client;
  ASSERT_TRUE(engine.Subclass(win.hwnd(), &client));
  engine.AddMessage(win.hwnd(), Msg(1));
  // The window's own answer and a count of exactly 1 show that the message was neither swallowed
  // nor forwarded twice.
  EXPECT_EQ(SendMessageW(win.hwnd(), Msg(2), 0, 0), win.ResultOf(Msg(2)));
  EXPECT_EQ(win.count(Msg(2)), 1);
  EXPECT_TRUE(client.calls.empty());
}

TEST(SubclassEngine, BeforeAndAfterCalls) {
  // One row per combination of phases and client behaviour. A null act makes an empty function,
  // which the client skips.
  struct Case {
    const char* name;
    int eWhen;
    std::function<void(RecordingClient::Call&, bool&, LRESULT&)> act;
    LRESULT wantResult;
    int wantWindowCalls;
    std::vector<bool> wantPhases;  // bBefore of each client call
  };
  const LRESULT orig = CountingWindow::ResultOf(Msg(1));
  const Case cases[] = {
      {"before only, not handled", GXMSubclass::kBefore, nullptr, orig, 1, {true}},
      {"after only sees the window's result", GXMSubclass::kAfter,
       [&](auto& c, bool&, LRESULT&) { EXPECT_EQ(c.lReturnIn, orig); }, orig, 1, {false}},
      {"both", GXMSubclass::kBefore | GXMSubclass::kAfter, nullptr, orig, 1, {true, false}},
      {"handled before stops everything", GXMSubclass::kBefore | GXMSubclass::kAfter,
       [](auto& c, bool& handled, LRESULT& ret) {
         // Handling the message in the before call yields 77 with no window call, and the after
         // call is skipped although both phases were requested, so the phases are just {true}.
         if (c.before) { handled = true; ret = 77; }
       },
       77, 0, {true}},
      {"after replaces the result", GXMSubclass::kAfter,
       [](auto&, bool&, LRESULT& ret) { ret = -5; }, -5, 1, {false}},
      {"handled set after has no effect", GXMSubclass::kAfter,
       [](auto&, bool& handled, LRESULT&) { handled = true; }, orig, 1, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window, engine and client for each row, so counts and recorded calls start from zero.
    CountingWindow win;
    GXMSubclass engine;
    RecordingClient client;
    client.action = c.act;
    ASSERT_TRUE(engine.Subclass(win.hwnd(), &client));
    engine.AddMessage(win.hwnd(), Msg(1), c.eWhen);
    // Different values for the two parameters, so the checks below would notice if they were
    // swapped.
    EXPECT_EQ(SendMessageW(win.hwnd(), Msg(1), 3, 4), c.wantResult);
    EXPECT_EQ(win.count(Msg(1)), c.wantWindowCalls);
    std::vector<bool> phases;
    for (auto& call : client.calls) {
      phases.push_back(call.before);
      EXPECT_EQ(call.hwnd, win.hwnd());
      EXPECT_EQ(call.wParam, 3u);
      EXPECT_EQ(call.lParam, 4);
    }
    EXPECT_EQ(phases, c.wantPhases);
  }
}

TEST(SubclassEngine, TableRules) {
  CountingWindow win;
  GXMSubclass engine;
  RecordingClient client;
  ASSERT_TRUE(engine.Subclass(win.hwnd(), &client));
  const HWND h = win.hwnd();
  // Clears the record first, so the answer concerns this one message and not earlier ones.
  auto seen = [&](UINT m) {
    client.calls.clear();
    SendMessageW(h, m, 0, 0);
    return !client.calls.empty();
  };

  // With this entry the client sees messages that were never added one by one.
  engine.AddMessage(h, GXMSubclass::kAllMessages);
  EXPECT_TRUE(seen(Msg(5)));
  EXPECT_TRUE(seen(Msg(6)));

  // One addition to an "every message" table makes a one-entry table.
  engine.AddMessage(h, Msg(7));
  EXPECT_TRUE(seen(Msg(7)));
  EXPECT_FALSE(seen(Msg(5)));

  // A duplicate changes nothing; a deletion frees its slot, which then matches nothing and
  // is filled by the next addition.
  engine.AddMessage(h, Msg(7));
  engine.AddMessage(h, Msg(8));
  engine.DeleteMessage(h, Msg(7));
  EXPECT_FALSE(seen(Msg(7)));
  EXPECT_TRUE(seen(Msg(8)));
  // Adds Msg(9) to Msg(38), 30 messages; the first and the last are then checked, so both the
  // reused slot and the end of the table are covered.
  for (int i = 9; i < 9 + 30; ++i) engine.AddMessage(h, Msg(i));  // slot of 7 + 29 new = 32
  EXPECT_TRUE(seen(Msg(9)));
  EXPECT_TRUE(seen(Msg(38)));

  // Deleting the "every message" value empties the whole table, whichever messages were added
  // singly.
  engine.DeleteMessage(h, GXMSubclass::kAllMessages);
  EXPECT_FALSE(seen(Msg(8)));
  EXPECT_FALSE(seen(Msg(9)));
}

TEST(SubclassEngine, ParamUserStaysBetweenMessages) {
  CountingWindow win;
  GXMSubclass engine;
  RecordingClient client;
  client.bumpUser = true;  // each call adds one
  // The third argument is the starting user value. Two messages take it from 40 to 41 and then 42,
  // which the engine reports back.
  ASSERT_TRUE(engine.Subclass(win.hwnd(), &client, 40));
  engine.AddMessage(win.hwnd(), Msg(1));
  SendMessageW(win.hwnd(), Msg(1), 0, 0);
  SendMessageW(win.hwnd(), Msg(1), 0, 0);
  EXPECT_EQ(client.calls[0].user, 41);
  EXPECT_EQ(engine.p_ParamUser(win.hwnd()), 42);
  // Setting the value from outside replaces the running one: the next call starts at 7 and records
  // 8.
  engine.p_ParamUser(win.hwnd(), 7);
  SendMessageW(win.hwnd(), Msg(1), 0, 0);
  EXPECT_EQ(client.calls.back().user, 8);
}

TEST(SubclassEngine, CallOldWndProcInsideTheBeforeCall) {
  CountingWindow win;
  GXMSubclass engine;
  RecordingClient client;
  client.action = [&](auto& call, bool& handled, LRESULT& ret) {
    // Forwards the message to the window from inside the client and adds 1 to its answer, so the
    // sender gets 98309 instead of 98308.
    ret = engine.CallOldWndProc(call.hwnd, call.msg, call.wParam, call.lParam) + 1;
    // Without this the engine would forward the message again after the before call, and the
    // window would count 2.
    handled = true;
  };
  ASSERT_TRUE(engine.Subclass(win.hwnd(), &client));
  engine.AddMessage(win.hwnd(), Msg(1));
  EXPECT_EQ(SendMessageW(win.hwnd(), Msg(1), 0, 0), CountingWindow::ResultOf(Msg(1)) + 1);
  EXPECT_EQ(win.count(Msg(1)), 1);
}

TEST(SubclassEngine, ReleaseInsideANestedCallIsDeferredAndStopsTheClient) {
  CountingWindow win;
  GXMSubclass engine;
  RecordingClient client;
  const HWND h = win.hwnd();
  // Msg(1) sends Msg(2) to the window from its before call; the nested call unsubclasses.
  client.action = [&](auto& call, bool&, LRESULT&) {
    if (call.before && call.msg == Msg(1)) SendMessageW(h, Msg(2), 0, 0);
    if (call.before && call.msg == Msg(2)) {
      // Two client calls are still on the stack here, one for Msg(1) and one for Msg(2). Both must
      // unwind normally and still deliver their messages to the window.
      engine.UnSubclass(h);
      SendMessageW(h, Msg(3), 0, 0);  // still answered by the window after the release
    }
  };
  ASSERT_TRUE(engine.Subclass(h, &client));
  // After calls are requested too, so their absence below is due to the release and not to the
  // table.
  for (UINT m : {Msg(1), Msg(2), Msg(3)}) engine.AddMessage(h, m, GXMSubclass::kBefore | GXMSubclass::kAfter);
  EXPECT_EQ(SendMessageW(h, Msg(1), 0, 0), CountingWindow::ResultOf(Msg(1)));
  // Only the two before calls: no after call of either message once released.
  ASSERT_EQ(client.calls.size(), 2u);
  // Each message reached the window once: Msg(3) from inside the release, then Msg(2) and Msg(1)
  // as the nested calls unwound.
  EXPECT_EQ(win.count(Msg(1)), 1);
  EXPECT_EQ(win.count(Msg(2)), 1);
  EXPECT_EQ(win.count(Msg(3)), 1);
  // With the outermost call finished, a fresh message goes straight to the window and the client's
  // count stays at 2.
  SendMessageW(h, Msg(1), 0, 0);
  EXPECT_EQ(client.calls.size(), 2u);
  EXPECT_EQ(win.count(Msg(1)), 2);

  // The window can be subclassed again at once, and the new hook is the one that works.
  RecordingClient second;
  ASSERT_TRUE(engine.Subclass(h, &second));
  engine.AddMessage(h, Msg(1));
  SendMessageW(h, Msg(1), 0, 0);
  EXPECT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(client.calls.size(), 2u);
}

TEST(SubclassEngine, ResubclassInsideTheReleasingCall) {
  CountingWindow win;
  GXMSubclass engine;
  RecordingClient first, second;
  const HWND h = win.hwnd();
  first.action = [&](auto&, bool&, LRESULT&) {
    engine.UnSubclass(h);
    // ASSERT_TRUE returns from the function it stands in, so a failure leaves only this lambda,
    // not the test; the lambda must return void for it to compile.
    ASSERT_TRUE(engine.Subclass(h, &second));
    engine.AddMessage(h, Msg(1));
  };
  ASSERT_TRUE(engine.Subclass(h, &first));
  engine.AddMessage(h, Msg(1));
  // The first message is in flight during the switch: it goes on to the window without being
  // offered to the new client. Only the second message reaches that one, hence one call each and
  // two at the window.
  SendMessageW(h, Msg(1), 0, 0);
  SendMessageW(h, Msg(1), 0, 0);
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(win.count(Msg(1)), 2);
}

TEST(SubclassEngine, TwoEnginesChainLatestFirstAndComeOffInEitherOrder) {
  // Removing the earliest first is the harder order, because the other engine was hooked on top of
  // it and has to keep working once the lower one is gone.
  for (bool removeLatestFirst : {true, false}) {
    SCOPED_TRACE(removeLatestFirst ? "latest first" : "earliest first");
    CountingWindow win;
    const HWND h = win.hwnd();
    std::vector<int> order;
    GXMSubclass a, b;
    RecordingClient ca, cb;
    ca.action = [&](auto&, bool&, LRESULT&) { order.push_back(1); };
    cb.action = [&](auto&, bool&, LRESULT&) { order.push_back(2); };
    ASSERT_TRUE(a.Subclass(h, &ca));
    ASSERT_TRUE(b.Subclass(h, &cb));
    a.AddMessage(h, Msg(1));
    b.AddMessage(h, Msg(1));
    SendMessageW(h, Msg(1), 0, 0);
    // The engine hooked last sits outermost and sees the message first, so 2 comes before 1.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));

    order.clear();
    (removeLatestFirst ? b : a).UnSubclass(h);
    SendMessageW(h, Msg(1), 0, 0);
    // The engine that stays is still called: a, which records 1, if b came off first, otherwise b,
    // which records 2.
    EXPECT_EQ(order, std::vector<int>{removeLatestFirst ? 1 : 2});
    order.clear();
    (removeLatestFirst ? a : b).UnSubclass(h);
    EXPECT_EQ(SendMessageW(h, Msg(1), 0, 0), CountingWindow::ResultOf(Msg(1)));
    EXPECT_TRUE(order.empty());
    // One delivery for each of the three messages sent: with both engines, with one and with none.
    EXPECT_EQ(win.count(Msg(1)), 3);
  }
}

TEST(SubclassEngine, TerminateUnhooksEveryWindow) {
  CountingWindow w1, w2;
  GXMSubclass engine;
  RecordingClient client;
  // Both windows share one engine and one client, so the empty record after Terminate covers both
  // of them.
  for (HWND h : {w1.hwnd(), w2.hwnd()}) {
    ASSERT_TRUE(engine.Subclass(h, &client));
    engine.AddMessage(h, Msg(1));
  }
  engine.Terminate();
  SendMessageW(w1.hwnd(), Msg(1), 0, 0);
  SendMessageW(w2.hwnd(), Msg(1), 0, 0);
  EXPECT_TRUE(client.calls.empty());
  // The engine starts over.
  ASSERT_TRUE(engine.Subclass(w1.hwnd(), &client));
  engine.AddMessage(w1.hwnd(), Msg(1));
  SendMessageW(w1.hwnd(), Msg(1), 0, 0);
  EXPECT_EQ(client.calls.size(), 1u);
}

TEST(SubclassEngine, ClientExceptionDoesNotCrossTheWindowProcedure) {
  CountingWindow win;
  GXMSubclass engine;
  RecordingClient client;
  client.action = [](auto&, bool& handled, LRESULT&) {
    // Set before the throw on purpose: the flag is a reference into the engine, so it outlives the
    // exception. The result was never assigned, so the sender gets 0, and the window never sees
    // the message.
    handled = true;
    throw 1;
  };
  ASSERT_TRUE(engine.Subclass(win.hwnd(), &client));
  engine.AddMessage(win.hwnd(), Msg(1));
  // The client stopped the message before throwing: that stands.
  EXPECT_EQ(SendMessageW(win.hwnd(), Msg(1), 0, 0), 0);
  EXPECT_EQ(win.count(Msg(1)), 0);
}

TEST(SubclassEngine, ErrorsAreReportedOnceWithTheirRoutine) {
  // Each act gets the window that may already be subclassed and a second one that never is.
  // startFirst decides whether the engine is in use before the error, which changes the routine
  // named in the title for some errors.
  struct Case {
    const char* name;
    std::function<void(GXMSubclass&, HWND subclassed, HWND other)> act;
    bool startFirst;
    const wchar_t* title;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"not a window", [](auto& e, HWND, HWND) { e.Subclass(reinterpret_cast<HWND>(0x7ff0), nullptr); },
       false, L"Error in GXMSubclass.GXMSubclass", L"Invalid window handle."},
      {"never started", [](auto& e, HWND, HWND o) { e.AddMessage(o, Msg(1)); }, false,
       L"Error in GXMSubclass.MapHandle", L"Subclassing hasn't been started."},
      {"unsubclass never started", [](auto& e, HWND, HWND o) { e.UnSubclass(o); }, false,
       L"Error in GXMSubclass.UnSubclass", L"Window handle isn't subclassed."},
      {"other window", [](auto& e, HWND, HWND o) { e.DeleteMessage(o, Msg(1)); }, true,
       L"Error in GXMSubclass.MapHandle", L"Window handle isn't subclassed."},
      {"unsubclass other window", [](auto& e, HWND, HWND o) { e.UnSubclass(o); }, true,
       L"Error in GXMSubclass.MapHandle", L"Window handle isn't subclassed."},
      {"call old procedure of other window",
       [](auto& e, HWND, HWND o) { EXPECT_EQ(e.CallOldWndProc(o, Msg(1), 0, 0), 0); }, true,
       L"Error in GXMSubclass.MapHandle", L"Window handle isn't subclassed."},
      {"twice", [](auto& e, HWND h, HWND) { EXPECT_FALSE(e.Subclass(h, nullptr)); }, true,
       L"Error in GXMSubclass.GXMSubclass", L"Window handle is already subclassed."},
      {"delete missing 15", [](auto& e, HWND h, HWND) { e.DeleteMessage(h, 15); }, true,
       L"Error in GXMSubclass.DelMsg", L"Message &HF not found in table."},
      {"delete missing after table", [](auto& e, HWND h, HWND) { e.DeleteMessage(h, 0x4E, GXMSubclass::kAfter); },
       true, L"Error in GXMSubclass.DelMsg", L"Message &H4E not found in table."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingWindow win, other;
    GXMSubclass engine;
    RecordingClient client;
    // Created before the setup below, so the check for exactly one prompt also shows that a
    // correct Subclass and AddMessage raise none.
    ScriptedPrompts recorder;
    if (c.startFirst) {
      ASSERT_TRUE(engine.Subclass(win.hwnd(), &client));
      engine.AddMessage(win.hwnd(), Msg(1));
    }
    c.act(engine, win.hwnd(), other.hwnd());
    // An assertion rather than an expectation, because the lines below index asked[0] and would
    // read past an empty vector.
    ASSERT_EQ(recorder.asked.size(), 1u);
    EXPECT_EQ(recorder.asked[0].title, c.title);
    EXPECT_EQ(recorder.asked[0].text, c.text);
    EXPECT_EQ(recorder.asked[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    if (c.startFirst) {  // the first subclassing still works
      SendMessageW(win.hwnd(), Msg(1), 0, 0);
      EXPECT_EQ(client.calls.size(), 1u);
    }
  }
}

TEST(SubclassEngine, WindowsOfAnotherProcessAreRefused) {
  const HWND desktop = GetDesktopWindow();
  DWORD pid = 0;
  GetWindowThreadProcessId(desktop, &pid);
  // The test needs a window owned by another process. Where the desktop belongs to this one there
  // is nothing to refuse, so it is skipped.
  if (pid == GetCurrentProcessId()) GTEST_SKIP() << "the desktop window is ours here";
  ScriptedPrompts recorder;
  GXMSubclass engine;
  RecordingClient client;
  EXPECT_FALSE(engine.Subclass(desktop, &client));
  ASSERT_EQ(recorder.asked.size(), 1u);
  EXPECT_EQ(recorder.asked[0].title, L"Error in GXMSubclass.GXMSubclass");
  EXPECT_EQ(recorder.asked[0].text, L"Window handle belongs to another process.");
}

TEST(SubclassEngine, TableOverflowIsRefusedEvenWithAFreedSlot) {
  CountingWindow win;
  GXMSubclass engine;
  RecordingClient client;
  ScriptedPrompts recorder;
  const HWND h = win.hwnd();
  ASSERT_TRUE(engine.Subclass(h, &client));
  // All 32 entries fit without a prompt, so the limit is hit only by the next addition.
  for (int i = 1; i <= 32; ++i) engine.AddMessage(h, Msg(i));
  EXPECT_TRUE(recorder.asked.empty());
  engine.DeleteMessage(h, Msg(4));
  engine.AddMessage(h, Msg(40));  // the count is 32 whatever is free
  // Refused as well, although this message held a slot a moment ago. That makes two prompts, one
  // for each addition after the table was full.
  engine.AddMessage(h, Msg(4));
  ASSERT_EQ(recorder.asked.size(), 2u);
  for (auto& box : recorder.asked) {
    EXPECT_EQ(box.title, L"Error in GXMSubclass.AddMsg");
    // The prompt is the message and a full stop, as for every error.
    EXPECT_EQ(box.text, L"Message table overflow. Max message entries exceeded..");
  }
  // Msg(40) never got in and Msg(4) was deleted and not restored, so neither reaches the client.
  for (int i : {40, 4}) SendMessageW(h, Msg(i), 0, 0);
  EXPECT_TRUE(client.calls.empty());
  // The last entry that fitted still matches, so the refused additions left the table intact.
  SendMessageW(h, Msg(32), 0, 0);
  EXPECT_EQ(client.calls.size(), 1u);
}

TEST(SubclassEngine, WindowDestroyedBeforeUnsubclassIsQuiet) {
  ScriptedPrompts recorder;
  GXMSubclass engine;
  RecordingClient client;
  // Declared outside the block so that the handle value can be used after its window is gone.
  HWND h;
  {
    // The inner scope destroys the window while the engine still has it hooked; the client is
    // called for WM_DESTROY during that destruction.
    CountingWindow win;
    h = win.hwnd();
    ASSERT_TRUE(engine.Subclass(h, &client));
    engine.AddMessage(h, WM_DESTROY);
  }
  EXPECT_EQ(client.calls.size(), 1u);  // saw its own WM_DESTROY
  // Releasing a handle whose window has died raises no prompt, unlike a live window that was never
  // subclassed, and neither does the Terminate that follows.
  engine.UnSubclass(h);
  engine.Terminate();
  EXPECT_TRUE(recorder.asked.empty());
  // A new window may get the old handle; subclassing it is not refused.
  CountingWindow again;
  EXPECT_TRUE(engine.Subclass(again.hwnd(), &client));
}

}  // namespace
}  // namespace delmo::controls
