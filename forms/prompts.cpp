/*
 * Asks the user through message boxes and a one-line input dialog. The free functions settle the
 * title and pass the call to the object g_prompts points at, which is g_system_prompts until
 * SetPrompts changes it. There an input box builds its dialog template in memory, runs it modally
 * and lets InputProc leave the answer in an InputState on the caller's stack.
 */
#include "forms/prompts.h"

#include <vector>

#include "forms/app.h"

namespace delmo::forms {

namespace {

std::wstring TitleOr(std::wstring_view title) {
  return std::wstring(title.empty() ? App::Title : title);
}

// ---- The input dialog, built in memory: prompt, edit line, OK and Cancel. ----

enum : WORD { kPromptId = 100, kEditId = 101 };

// Lays out a dialog template and its items as one run of 16-bit words. Header comes first, and its
// item count must match the Item calls that follow, because the dialog manager reads that many
// items.
class DialogTemplate {
 public:
  void Header(DWORD style, WORD items, short cx, short cy, std::wstring_view title) {
    Dword(style);
    Dword(0);  // extended style
    Word(items);
    Word(0); Word(0); Word(cx); Word(cy);  // x, y, cx, cy
    Word(0);  // no menu
    Word(0);  // default class
    Text(title);
    Word(8);  // point size of DS_SETFONT
    Text(L"MS Shell Dlg");
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, std::wstring_view text) {
    // Each item has to start on a DWORD boundary: at 54 bytes, 54 % 4 is 2, so one zero word moves
    // the start to 56.
    Align(4);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(x); Word(y); Word(cx); Word(cy);
    Word(id);
    // 0xFFFF marks the next word as a class atom; otherwise the words here would be read as a
    // class name.
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(int w) { words_.push_back(static_cast<WORD>(w)); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(std::wstring_view s) {
    for (wchar_t c : s) Word(static_cast<WORD>(c));
    Word(0);
  }
  void Align(std::size_t bytes) {
    while ((words_.size() * sizeof(WORD)) % bytes) Word(0);
  }
  std::vector<WORD> words_;  // WORD-aligned storage keeps the template's alignment
};

struct InputState {
  std::wstring prompt;
  std::wstring def;
  std::optional<std::wstring> answer;
};

INT_PTR CALLBACK InputProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG stores the pointer, since messages such as WM_SETFONT arrive earlier.
  auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      state = reinterpret_cast<InputState*>(lp);
      SetDlgItemTextW(dlg, kPromptId, state->prompt.c_str());
      SetDlgItemTextW(dlg, kEditId, state->def.c_str());
      SendDlgItemMessageW(dlg, kEditId, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dlg, kEditId));
      return FALSE;  // focus set here
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        HWND edit = GetDlgItem(dlg, kEditId);
        // One unit more than the length, for the terminator GetWindowTextW writes. With "abc" the
        // buffer holds 4 units, the call returns 3 and the text shrinks to 3. An empty line still
        // gives an answer, an empty string, unlike Cancel.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
        state->answer = std::move(text);
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

// The real dialogs.
struct SystemPrompts final : Prompts {
  int MsgBox(HWND owner, std::wstring_view text, UINT flags, std::wstring_view title) override {
    return MessageBoxW(owner, std::wstring(text).c_str(), TitleOr(title).c_str(), flags);
  }

  std::optional<std::wstring> InputBox(HWND owner, std::wstring_view prompt, std::wstring_view title,
                                       std::wstring_view def) override {
    DialogTemplate t;
    t.Header(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 4, 260, 90,
             TitleOr(title));
    t.Item(SS_LEFT, 7, 7, 186, 52, kPromptId, 0x0082, L"");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 203, 7, 50, 14, IDOK, 0x0080, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 203, 25, 50, 14, IDCANCEL, 0x0080, L"Cancel");
    t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 68, 246, 14, kEditId, 0x0081, L"");
    InputState state{std::wstring(prompt), std::wstring(def), std::nullopt};
    // Returns only after the dialog has closed, so the pointer to the local state stays valid
    // throughout. If the dialog can't be created, the answer stays empty, just as after Cancel.
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), owner, InputProc,
                            reinterpret_cast<LPARAM>(&state));
    return state.answer;
  }
};

SystemPrompts g_system_prompts;
Prompts* g_prompts = &g_system_prompts;

}  // namespace

Prompts& prompts() { return *g_prompts; }
void SetPrompts(Prompts* p) { g_prompts = p ? p : &g_system_prompts; }

int MsgBox(HWND owner, std::wstring_view text, UINT flags, std::wstring_view title) {
  // The title is resolved here so that an installed replacement also sees App::Title and not an
  // empty text.
  return prompts().MsgBox(owner, text, flags, TitleOr(title));
}

std::optional<std::wstring> InputBox(HWND owner, std::wstring_view prompt, std::wstring_view title,
                                     std::wstring_view def) {
  return prompts().InputBox(owner, prompt, TitleOr(title), def);
}

}  // namespace delmo::forms
