// Files kept through kills: a child process quarantines, restores, heals a dropper or restores an
// infector's pieces on a 20 MB file in a loop, and is killed (TerminateProcess) at a random
// moment. The original bytes must then exist whole, at their path or in a quarantine file that
// restores to them, and no file under a real name may be partial: writes go to a temporary name
// and are renamed into place after their read-back.
//
// DELMO_FAULT_KILLS=N asks for N kills per operation, all of them (tools/faults N runs N, 20 by
// default). Without it (a ctest run) each operation gets 4 kills within a time budget of 60 s:
// on a loaded machine a kill can take most of a minute, and the whole program must end well
// within its limit. The last kill started within the budget ends; the line printed says how
// many ran. A child that Wine lost as it started is started once more, as tools/wine-run does for
// a test program, and counted with the run's other restarts.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/heal_split.h"
#include "engine/core/quarantine_format.h"
#include "engine/heal.h"
#include "engine/quarantine.h"
#include "tests/support/slowness.h"
#include "tests/support/start_process.h"
#include "tests/support/temp_dir.h"

namespace delmo::engine::testing {
namespace {

using delmo::testing::ReadFileBytes;

constexpr size_t kFileBytes = 20u << 20;
const wchar_t kOpVar[] = L"DELMO_FAULT_OP";
const wchar_t kDirVar[] = L"DELMO_FAULT_DIR";
// The child's exit code when a round failed; it says which step failed in this file of the work folder.
constexpr UINT kFailedRound = 3;
const wchar_t kFailedStepFile[] = L"failed-step.txt";

std::wstring Env(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
  return n && n < MAX_PATH ? value : L"";
}

// Filler without '|', so no separator appears where none was put.
std::string Filler(size_t size, std::uint64_t seed) {
  std::string bytes(size, '\0');
  std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  for (size_t i = 0; i < size; ++i) {
    if (i % 8 == 0) x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const char c = static_cast<char>(x >> (8 * (i % 8)));
    bytes[i] = c == '|' ? '.' : c;
  }
  return bytes;
}

// The operation's starting file and the whole contents its outputs may hold.
struct Operation {
  const char* name;
  std::wstring input;    // the file the operation works on, relative to the work folder
  std::string original;  // its bytes
  std::map<std::wstring, std::string> outputs;  // relative name -> the only allowed content
};

constexpr int kOperations = 4;
const char* const kOperationNames[kOperations] = {"quarantine", "restore", "heal", "infector"};

Operation MakeOperation(int index) {
  const std::string name = kOperationNames[index];
  if (name == "heal") {
    std::string dropper = "MZ" + Filler(4u << 20, 2) + std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                          "Word.Document.8";
    dropper += Filler(kFileBytes - dropper.size(), 3);
    const std::string document(*DropperDocument(dropper));
    return {kOperationNames[index], L"dropper.exe", dropper, {{L"healed.doc", document}}};
  }
  if (name == "infector") {
    const std::string piece_a = "MZA" + Filler(7u << 20, 4);
    const std::string piece_b = "MZB" + Filler(7u << 20, 5);
    const std::string infector = "MZ" + Filler(kFileBytes - 12 - piece_a.size() - piece_b.size(), 6) + "|||||" +
                                 piece_a + "|||||" + piece_b;
    return {kOperationNames[index], L"infected.exe", infector,
            {{L"infected.exe_FULL_RESTORE\\file_restore_qen_(1).exe", piece_a},
             {L"infected.exe_FULL_RESTORE\\file_restore_qen_(2).exe", piece_b},
             {L"infected.exe_restore.exe", piece_b}}};
  }
  return {kOperationNames[index], L"victim.exe", "MZ" + Filler(kFileBytes - 2, 1), {}};
}

// Replaces a file whole (temporary name, then rename), as the child's own set-up must.
bool PutWhole(const std::wstring& path, const std::string& bytes) {
  const std::wstring temp = path + L".put";
  return delmo::testing::WriteFileBytes(temp, bytes) &&
         MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::vector<std::wstring> FilesIn(const std::wstring& folder, const wchar_t* pattern = L"*") {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\" + pattern).c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(entry.cFileName);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return names;
}

// The child: the operation over and over, a lap event after each round.
void RunChildLoop(const Operation& op, const std::wstring& dir) {
  InitQuarantineNames(dir);
  const std::wstring input = dir + L"\\" + op.input;
  HANDLE lap = OpenEventW(EVENT_MODIFY_STATE, FALSE, (L"delmo-fault-lap-" + dir.substr(dir.rfind(L'\\') + 1)).c_str());
  // A failed round is no round: the child says which step failed and stops, and the parent sees
  // it end instead of a lap.
  const auto must = [&dir](bool ok, const std::string& step) {
    if (ok) return;
    const DWORD error = GetLastError();
    delmo::testing::WriteFileBytes(dir + L"\\" + kFailedStepFile, step + ", error " + std::to_string(error));
    ExitProcess(kFailedRound);
  };
  must(lap != nullptr, "open the lap event");
  for (;;) {
    const std::string what = op.name;
    if (what == "quarantine") {
      must(QuarantineFile(input, gQuarantineDir, L"Test.Fault"), "quarantine");
      const auto names = FilesIn(gQuarantineDir, L"*.qen");
      must(names.size() == 1, "find the one quarantine file (" + std::to_string(names.size()) + " there)");
      const std::wstring path = gQuarantineDir + L"\\" + names[0];
      must(RestoreQuarantinedFile(path, input), "restore");
      must(DeleteFileW(path.c_str()), "delete the quarantine file");
    } else if (what == "restore") {
      const auto names = FilesIn(gQuarantineDir, L"*.qen");
      must(names.size() == 1, "find the one quarantine file (" + std::to_string(names.size()) + " there)");
      must(RestoreQuarantinedFile(gQuarantineDir + L"\\" + names[0], input), "restore");
      must(DeleteFileW(input.c_str()), "delete the restored file");
    } else if (what == "heal") {
      must(HealDocument(input, dir + L"\\healed.doc") == L"Success !", "heal");
      must(PutWhole(input, op.original), "put the dropper back");
      must(DeleteFileW((dir + L"\\healed.doc").c_str()), "delete the healed document");
    } else {
      must(RestoreFromFileInfector(input).ok, "restore the pieces");
      must(PutWhole(input, op.original), "put the infector back");
      for (const auto& [name, bytes] : op.outputs) must(DeleteFileW((dir + L"\\" + name).c_str()), "delete a piece");
    }
    must(SetEvent(lap), "signal the lap");
  }
}

TEST(FaultChild, Loop) {
  const std::wstring op = Env(kOpVar);
  if (op.empty()) GTEST_SKIP() << "child-process helper, started by the kill tests";
  RunChildLoop(MakeOperation(std::stoi(op)), Env(kDirVar));
}

class Fault : public ::testing::TestWithParam<int> {
 protected:
  // Checks the work folder after a kill; empty when every byte survived.
  std::string Damage(const Operation& op) {
    const std::wstring input = dir.path() + L"\\" + op.input;
    bool original_kept = false;
    if (GetFileAttributesW(input.c_str()) != INVALID_FILE_ATTRIBUTES) {
      if (ReadFileBytes(input) != op.original) return "partial file at the original path";
      original_kept = true;
    }
    for (const std::wstring& q : FilesIn(quarantine, L"*.qen")) {
      const std::string bytes = ReadFileBytes(quarantine + L"\\" + q);
      const auto content = RestoreQuarantineContent(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
      if (!content || std::string(content->begin(), content->end()) != op.original) {
        return "partial file under a quarantine name";
      }
      original_kept = true;
    }
    bool outputs_whole = !op.outputs.empty();
    for (const auto& [name, bytes] : op.outputs) {
      const std::wstring path = dir.path() + L"\\" + name;
      if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        outputs_whole = false;
      } else if (ReadFileBytes(path) != bytes) {
        return "partial output";
      }
    }
    return original_kept || outputs_whole ? "" : "the original is lost";
  }

  // Back to the operation's starting state: input whole (or, for restore, only in quarantine).
  void Reset(const Operation& op) {
    const std::wstring input = dir.path() + L"\\" + op.input;
    for (const std::wstring& q : FilesIn(quarantine)) DeleteFileW((quarantine + L"\\" + q).c_str());
    for (const std::wstring& f : FilesIn(dir.path())) DeleteFileW((dir.path() + L"\\" + f).c_str());
    for (const auto& [name, bytes] : op.outputs) DeleteFileW((dir.path() + L"\\" + name).c_str());
    ASSERT_TRUE(PutWhole(input, op.original)) << "reset: error " << GetLastError();
    const std::wstring pieces = input + L"_FULL_RESTORE";
    for (const std::wstring& f : FilesIn(pieces)) DeleteFileW((pieces + L"\\" + f).c_str());
    if (std::string(op.name) == "restore") {
      ASSERT_TRUE(QuarantineFile(input, quarantine, L"Test.Fault"));
    }
  }

  // Waits for the child's next lap; a message when none comes.
  std::string NextLap(HANDLE lap, HANDLE child, bool first) {
    const DWORD limit = delmo::testing::Patience(120'000);
    const HANDLE either[] = {lap, child};
    switch (WaitForMultipleObjects(2, either, FALSE, limit)) {
      case WAIT_OBJECT_0: return "";
      case WAIT_OBJECT_0 + 1: return EndOf(child, first);
      case WAIT_TIMEOUT: return "the child made no round in " + std::to_string(limit / 1000) + " s";
      default: return "waiting for the child failed: error " + std::to_string(GetLastError());
    }
  }

  // Starts the child and waits for its first round; a message when none comes. A child that ends
  // before it as a start Wine lost does never reached its own code: it is started once more.
  std::string StartChild(const wchar_t* self, const std::wstring& command, HANDLE lap, PROCESS_INFORMATION& child) {
    for (int attempt = 1;; ++attempt) {
      STARTUPINFOW startup{};
      startup.cb = sizeof(startup);
      startup.dwFlags = STARTF_USESTDHANDLES;  // the child's own test output is not ours
      std::wstring line = command;
      ResetEvent(lap);
      if (!delmo::testing::CreateProcessRetrying(self, line, FALSE, nullptr, startup, child)) {
        return "cannot start the child: error " + std::to_string(GetLastError());
      }
      const std::string missed = NextLap(lap, child.hProcess, true);
      if (!delmo::testing::EndedAsALostStart(child.hProcess)) return missed;
      if (attempt == 2) return missed + ", on its second start too (Wine lost both starts)";
      std::printf("%s (Wine lost its start); starting it again\n", missed.c_str());
      delmo::testing::CountLostStart("detection_fault_test.exe:child");
      CloseHandle(child.hThread);
      CloseHandle(child.hProcess);
      child = {};
    }
  }

  // Why a child that ended made no more rounds.
  std::string EndOf(HANDLE child, bool before_first_round) {
    DWORD code = 0;
    GetExitCodeProcess(child, &code);
    if (code == kFailedRound) {
      const std::string step = ReadFileBytes(dir.path() + L"\\" + kFailedStepFile);
      return "the child failed a round: " + (step.empty() ? "no step recorded" : step);
    }
    char text[96];
    std::snprintf(text, sizeof text, "the child ended with exit code %lu (0x%08lX) %s", static_cast<unsigned long>(code),
                  static_cast<unsigned long>(code), before_first_round ? "before its first round" : "between rounds");
    return text;
  }

  delmo::testing::TempDir dir;
  std::wstring quarantine;
};

struct KillPlan {
  int kills;
  std::chrono::seconds budget;  // no new kill starts after it; zero: none
};

KillPlan PlanKills() {
  const std::wstring n = Env(L"DELMO_FAULT_KILLS");
  if (!n.empty()) return {std::stoi(n), std::chrono::seconds(0)};
  return {4, std::chrono::seconds(60)};
}

TEST_P(Fault, OriginalBytesSurviveKills) {
  const Operation op = MakeOperation(GetParam());
  InitQuarantineNames(dir.path());
  quarantine = gQuarantineDir;
  const std::wstring folder = dir.path().substr(dir.path().rfind(L'\\') + 1);
  HANDLE lap = CreateEventW(nullptr, FALSE, FALSE, (L"delmo-fault-lap-" + folder).c_str());
  ASSERT_TRUE(lap);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=FaultChild.Loop";
  SetEnvironmentVariableW(kOpVar, std::to_wstring(GetParam()).c_str());
  SetEnvironmentVariableW(kDirVar, dir.path().c_str());

  std::mt19937 random(std::random_device{}());
  const KillPlan plan = PlanKills();
  const auto start = std::chrono::steady_clock::now();
  double lap_ms = 0;  // a round's length, from the first child
  int survived = 0, k = 0;
  for (; k < plan.kills; ++k) {
    if (k > 0 && plan.budget.count() > 0 && std::chrono::steady_clock::now() - start > plan.budget) break;
    ASSERT_NO_FATAL_FAILURE(Reset(op));
    // After a whole round (start-up done), kill somewhere in the next one.
    PROCESS_INFORMATION child{};
    std::string missed = StartChild(self, command, lap, child);
    ASSERT_NE(child.hProcess, nullptr) << "kill " << k + 1 << ": " << missed;
    if (missed.empty() && lap_ms == 0) {
      const auto lap_start = std::chrono::steady_clock::now();
      missed = NextLap(lap, child.hProcess, false);
      lap_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lap_start).count();
    }
    if (!missed.empty()) TerminateProcess(child.hProcess, 9);  // no child outlives the test
    ASSERT_EQ(missed, "") << "kill " << k + 1;
    Sleep(static_cast<DWORD>(std::uniform_real_distribution<double>(0, lap_ms)(random)));
    TerminateProcess(child.hProcess, 9);
    const DWORD end_limit = delmo::testing::Patience(60'000);
    const bool ended = WaitForSingleObject(child.hProcess, end_limit) == WAIT_OBJECT_0;
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    // Its files are judged only once it can no longer touch them.
    ASSERT_TRUE(ended) << "kill " << k + 1 << ": the killed child did not end in " << end_limit / 1000 << " s";
    const std::string damage = Damage(op);
    EXPECT_EQ(damage, "") << "kill " << k + 1;
    if (damage.empty()) ++survived;
  }
  SetEnvironmentVariableW(kOpVar, nullptr);
  CloseHandle(lap);
  const long long seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s kills-survived: %d/%d  # round %.0f ms; %d of %d kills in %lld s%s\n", op.name, survived, k, lap_ms,
              k, plan.kills, seconds, k < plan.kills ? ", the rest past the time budget" : "");
}

INSTANTIATE_TEST_SUITE_P(Operations, Fault, ::testing::Range(0, kOperations),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kOperationNames[info.param]); });

}  // namespace
}  // namespace delmo::engine::testing
