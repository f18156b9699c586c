// The program tools/wine-run is checked with (wine-run-test): each start that reaches this code
// adds a byte to FOLDER\starts, then prints a line or nothing and ends with a code:
//   wine_run_subject FOLDER FIRST LATER
// FIRST is what the first start does, LATER every later one: "print:N" prints a line and ends
// with N, "silent:N" ends with N having printed nothing (as a start that Wine lost does).
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <string>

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
  fwprintf(stderr, L"wine_run_subject: unknown step %ls\n", step);
  return 2;
}
