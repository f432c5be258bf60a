/*
 * Writes a bug-report folder holding records, the replay script and a readme, both on demand and
 * from inside a fatal-signal handler. The helpers use only fixed stack buffers and raw system
 * calls, so WriteSessionReport can run within OnFatalSignal. ReadRecordFiles is the allocating
 * part and runs beforehand to fill the report. WatchForCrash stores the report in a file-scope
 * pointer and installs a one-shot handler, on an alternate stack, for each fatal signal. That
 * handler clears the pointer, writes the report, prints the folder on standard error and re-raises
 * the signal under its restored default action.
 */
#include "platform/session_report.h"

#include <fcntl.h>     // open
#include <signal.h>    // sigaction
#include <sys/stat.h>  // mkdir
#include <unistd.h>    // write, close

#include <algorithm>   // sort
#include <cerrno>      // EEXIST, EINTR
#include <cstring>     // strlen
#include <filesystem>  // listing the save folder
#include <fstream>     // reading records

namespace qel {
namespace {

// Bound on every path built here; a longer path fails rather than being cut short.
constexpr size_t kPathMax = 4096;

// Everything below runs inside a signal handler too: no allocation, no stdio, no locks.

bool WriteAll(int fd, const char* data, size_t size) {
  // write may take fewer bytes than asked, so this loops. An interrupted write is retried; a zero
  // or a failed write stops it.
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// `a` + "/" + `b` into `out`; false when it does not fit.
bool JoinPath(char* out, const char* a, const char* b) {
  const size_t la = std::strlen(a), lb = std::strlen(b);
  // Room for a, '/', b and the terminating NUL. Example: "a" and "save" need 7 bytes.
  if (la + 1 + lb + 1 > kPathMax) return false;
  std::memcpy(out, a, la);
  out[la] = '/';
  std::memcpy(out + la + 1, b, lb + 1);
  return true;
}

// Makes `path` and the folders above it that are missing.
bool MakeFolders(const char* path) {
  char partial[kPathMax];
  const size_t n = std::strlen(path);
  if (n == 0 || n >= kPathMax) return false;
  std::memcpy(partial, path, n + 1);
  // Cuts the string at each '/' and at the final NUL, and makes that prefix. Starting at 1 skips
  // the leading '/' of an absolute path. Example: "/tmp/q/r" makes "/tmp", "/tmp/q", then
  // "/tmp/q/r"; folders that already exist count as made.
  for (size_t i = 1; i <= n; ++i) {
    if (partial[i] != '/' && partial[i] != '\0') continue;
    const char kept = partial[i];
    partial[i] = '\0';
    if (::mkdir(partial, 0700) != 0 && errno != EEXIST) return false;
    partial[i] = kept;
  }
  return true;
}

bool WriteFile(const char* path, const char* data, size_t size, const char* tail = nullptr, size_t tailSize = 0) {
  // O_TRUNC leaves no stale tail from an earlier report; mode 0600 gives access to the owner only.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size);
  if (ok && tail) ok = WriteAll(fd, tail, tailSize);
  // The descriptor is closed even after a failed write, and success needs both the writes and the
  // close.
  return ::close(fd) == 0 && ok;
}

// "<frame> end\n" into `out` (at least 24 bytes); returns its length.
size_t EndLine(int frame, char* out) {
  char digits[12];
  size_t n = 0;
  // Negative frames are written as 0. Digits are collected least significant first (an unsigned
  // value has at most 10), then reversed. Example: 305 collects "503" and writes "305 end\n".
  unsigned value = frame < 0 ? 0u : unsigned(frame);
  do {
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value > 0);
  size_t at = 0;
  while (n > 0) out[at++] = digits[--n];
  for (const char c : {' ', 'e', 'n', 'd', '\n'}) out[at++] = c;
  return at;
}

// Set by WatchForCrash and read only through this plain pointer by the handler.
const SessionReport* watched = nullptr;  // the one thing a signal handler can reach
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void OnFatalSignal(int sig) {
  // The handler was installed to run once: the signal's own action is back for the re-raise.
  if (const SessionReport* report = watched) {
    // Cleared first, so that a different fatal signal arriving during the write only re-raises and
    // does not write again.
    watched = nullptr;
    constexpr char kSaved[] = "qel: the program crashed; its session is kept for a bug report in ";
    constexpr char kFailed[] = "qel: the program crashed; its session could not be kept in ";
    const bool ok = WriteSessionReport(*report);
    // sizeof counts the terminating NUL, hence the minus one.
    WriteAll(2, ok ? kSaved : kFailed, (ok ? sizeof kSaved : sizeof kFailed) - 1);
    WriteAll(2, report->folder.c_str(), report->folder.size());
    WriteAll(2, "\n", 1);
  }
  ::raise(sig);
}

}  // namespace

std::vector<SessionReport::Record> ReadRecordFiles(const std::string& saveFolder) {
  std::vector<SessionReport::Record> records;
  std::error_code ec;
  // The error_code overloads turn a missing or unreadable folder into an empty or partial list
  // instead of an exception.
  for (std::filesystem::directory_iterator it(saveFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".dat") continue;
    std::ifstream in(it->path(), std::ios::binary);
    SessionReport::Record r{it->path().filename().string(), {}};
    r.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file whose read fails is left out of the list.
    if (in.bad()) continue;
    records.push_back(std::move(r));
  }
  // Sorted by name so that the order does not depend on the order of the directory listing.
  std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return records;
}

bool WriteSessionReport(const SessionReport& report) {
  const char* folder = report.folder.c_str();
  char path[kPathMax];
  if (!MakeFolders(folder) || !JoinPath(path, folder, "save") || !MakeFolders(path)) return false;
  bool ok = true;
  for (const SessionReport::Record& r : report.records) {
    char file[kPathMax];
    // ok is combined after the call, so one failing record does not stop the others from being
    // written.
    ok = JoinPath(file, path, r.name.c_str()) &&
         WriteFile(file, reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size()) && ok;
  }
  // The acquire loads pair with the game's stores, so the script bytes up to the length are seen.
  // Null pointers give length 0 and frame 0.
  const size_t length = report.scriptLength ? report.scriptLength->load(std::memory_order_acquire) : 0;
  char end[24];
  const size_t endLength = EndLine(report.lastFrame ? report.lastFrame->load(std::memory_order_acquire) : 0, end);
  ok = JoinPath(path, folder, "input.txt") && WriteFile(path, report.script ? report.script : "", length, end, endLength) && ok;
  ok = JoinPath(path, folder, "README.txt") && WriteFile(path, report.readme.data(), report.readme.size()) && ok;
  return ok;
}

void WatchForCrash(const SessionReport* report) {
  watched = report;
  // Static, so the alternate stack outlives this call and is not part of the stack it stands in
  // for.
  static char altStack[64 * 1024];  // room to run on when the stack itself overflowed
  stack_t stack{};
  stack.ss_sp = altStack;
  stack.ss_size = sizeof altStack;
  if (report) ::sigaltstack(&stack, nullptr);
  for (const int sig : kFatalSignals) {
    struct sigaction action {};
    if (report) {
      action.sa_handler = OnFatalSignal;
      // SA_RESETHAND restores the default action before the handler runs, so its raise ends the
      // process as usual. SA_ONSTACK runs the handler on altStack.
      action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    } else {
      // With nullptr, each watched signal goes back to its default action.
      action.sa_handler = SIG_DFL;
    }
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
}

}  // namespace qel
