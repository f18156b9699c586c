// The program tools/wine-run is checked with (wine-run-test): each start that reaches this code
// adds a byte to FOLDER\starts, then prints a line or nothing and ends with a code:
//   wine_run_subject FOLDER FIRST LATER
// FIRST is what the first start does, LATER every later one: "print:N" prints a line and ends
// with N, "silent:N" ends with N having printed nothing (as a start that Wine lost does);
// "gtest:N" prints the lines a GoogleTest run opens and closes with and ends with N;
// "gtest-cut:N" only the opening one (a test program that ended in the middle of its tests).
// Both of these end by an unhandled exception: "fault" prints a line, then writes where nothing
// may be written; "overflow" prints GoogleTest's opening line, then recurses until the stack runs
// out (32-bit Wine ends such a program without a word).
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <cstdint>
#include <string>

namespace {

// Each level keeps a frame the compiler cannot drop or turn into a loop.
int Deeper(volatile char* above) {
  volatile char frame[512];
  frame[0] = above ? above[0] : 1;
  return Deeper(frame) + frame[0];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    fputs("usage: wine_run_subject FOLDER FIRST LATER\n", stderr);
    return 2;
  }
  const std::wstring record = std::wstring(argv[1]) + L"\\starts";
  FILE* starts = _wfopen(record.c_str(), L"ab");
  if (!starts) {
    fwprintf(stderr, L"wine_run_subject: cannot open %ls\n", record.c_str());
    return 2;
  }
  fseek(starts, 0, SEEK_END);
  const long earlier = ftell(starts);
  fputc('s', starts);
  fclose(starts);
  const wchar_t* step = earlier == 0 ? argv[2] : argv[3];
  if (wcsncmp(step, L"print:", 6) == 0) {
    printf("wine_run_subject: start %ld\n", earlier + 1);
    return _wtoi(step + 6);
  }
  if (wcsncmp(step, L"silent:", 7) == 0) return _wtoi(step + 7);
  if (wcsncmp(step, L"gtest", 5) == 0) {
    const bool cut = wcsncmp(step, L"gtest-cut:", 10) == 0;
    printf("[==========] Running 1 test from 1 test suite.\n");
    if (!cut) printf("[==========] 1 test from 1 test suite ran. (0 ms total)\n");
    return _wtoi(wcschr(step, L':') + 1);
  }
  if (wcscmp(step, L"fault") == 0) {
    printf("wine_run_subject: start %ld, about to crash\n", earlier + 1);
    fflush(stdout);
    // The top of the address space is the kernel's in both widths (Wine maps page 0).
    int* volatile nowhere = reinterpret_cast<int*>(~std::uintptr_t{0} - 7);
    *nowhere = 1;
    return 0;
  }
  if (wcscmp(step, L"overflow") == 0) {
    printf("[==========] Running 1 test from 1 test suite.\n");
    fflush(stdout);
    return Deeper(nullptr);
  }
  fwprintf(stderr, L"wine_run_subject: unknown step %ls\n", step);
  return 2;
}
