#include "engine/services/CrashReporter.h"

#include "engine/core/AppPaths.h"
#include "engine/platform/FileSystem.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>

namespace engine {
namespace {

constexpr int MaxFrames = 64;
constexpr size_t PathCapacity = 4096;
constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int ReportMode = 0644;

// Everything the handler needs is prepared before a crash, so the handler only formats and writes.
char folder[PathCapacity] = {};
bool initialized = false;
volatile sig_atomic_t reporting = 0;
// A stack overflow leaves no stack for the handler; it runs on this one.
alignas(16) char alternateStack[64 * 1024];

void Put(int fd, const char* text) {
  size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t written = write(fd, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

// Decimal digits of a non-negative number into `out` (at least 21 bytes); returns `out`.
char* Digits(long long value, char* out) {
  char reversed[24];
  int n = 0;
  if (value < 0) value = 0;
  do {
    reversed[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 23);
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  out[n] = '\0';
  return out;
}

// Appends `text` to the zero-terminated `buffer` of `capacity` bytes, cutting it short if needed.
void Append(char* buffer, size_t capacity, const char* text) {
  size_t length = std::strlen(buffer);
  while (*text != '\0' && length + 1 < capacity) buffer[length++] = *text++;
  buffer[length] = '\0';
}

// Opens crashes/crash-<seconds>-<nanoseconds>-<pid>-<kind>.txt.
int OpenReport(const char* kind) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char path[PathCapacity + 128] = {};
  char number[24];
  Append(path, sizeof(path), folder);
  Append(path, sizeof(path), "/crash-");
  Append(path, sizeof(path), Digits(now.tv_sec, number));
  Append(path, sizeof(path), "-");
  Append(path, sizeof(path), Digits(now.tv_nsec, number));
  Append(path, sizeof(path), "-");
  Append(path, sizeof(path), Digits(getpid(), number));
  Append(path, sizeof(path), "-");
  Append(path, sizeof(path), kind);
  Append(path, sizeof(path), ".txt");
  return open(path, O_CREAT | O_WRONLY | O_EXCL, ReportMode);
}

void WriteReport(const char* kind, const char* detail) {
  int fd = OpenReport(kind);
  if (fd < 0) return;
  char number[24];
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  Put(fd, "crash: ");
  Put(fd, kind);
  Put(fd, "\ndetail: ");
  Put(fd, detail);
  Put(fd, "\npid: ");
  Put(fd, Digits(getpid(), number));
  Put(fd, "\ntime: ");
  Put(fd, Digits(now.tv_sec, number));
  Put(fd, "\nbacktrace:\n");
  void* frames[MaxFrames];
  int count = backtrace(frames, MaxFrames);
  backtrace_symbols_fd(frames, count, fd);
  fsync(fd);
  close(fd);
}

void OnSignal(int signal) {
  if (reporting == 0) {
    reporting = 1;
    char number[24];
    char detail[64] = "signal ";
    Append(detail, sizeof(detail), Digits(signal, number));
    WriteReport("signal", detail);
  }
  // Let the default action end the process, so the exit status still names the signal.
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void OnTerminate() {
  if (reporting == 0) {
    reporting = 1;
    const char* detail = "std::terminate without an active exception";
    std::string what;
    if (std::exception_ptr current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& error) {
        what = std::string("uncaught exception: ") + error.what();
      } catch (...) {
        what = "uncaught exception of unknown type";
      }
      detail = what.c_str();
    }
    WriteReport("terminate", detail);
  }
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

void CrashReporter::Init(const std::string& /*appKey*/, bool /*debug*/, bool catchUnhandledExceptions) {
  std::string path = FolderPath();
  FileSystem::EnsureDirectory(path);
  folder[0] = '\0';
  Append(folder, sizeof(folder), path.c_str());
  // The first backtrace() loads the unwinder, which allocates; do it now rather than in a handler.
  void* warmUp[1];
  backtrace(warmUp, 1);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof(alternateStack);
  sigaltstack(&stack, nullptr);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (int signal : FatalSignals) sigaction(signal, &action, nullptr);
  if (catchUnhandledExceptions) {
    std::set_terminate(OnTerminate);
  }
  initialized = true;
}

bool CrashReporter::IsInitialized() { return initialized; }

std::string CrashReporter::FolderPath() {
  return (std::filesystem::path(AppPaths::PersistentDataDir()) / FolderName).string();
}

}  // namespace engine
