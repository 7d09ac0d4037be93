// Keep windows.h from defining min and max over the standard ones.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/RichPresenceIpc.h"

namespace platform {
namespace {

// Owns the handle and closes it, so it must be given a valid one that nobody else closes.
class NamedPipe final : public IpcPipe {
 public:
  explicit NamedPipe(HANDLE handle) : handle_(handle) {}
  ~NamedPipe() override { CloseHandle(handle_); }

  bool write(const std::string& bytes) override {
    DWORD written = 0;
    return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
  }

  // Returns 1 once the buffer is full, 0 when the time runs out with nothing read, and -1 on a
  // pipe error or a message that stops halfway.
  int read(void* buffer, std::size_t size, int timeoutMs) override {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t got = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got < size) {
      DWORD available = 0;
      // The handle is synchronous, so ReadFile on an empty pipe would block past the deadline;
      // peeking first keeps the wait in this loop.
      if (!PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr)) return -1;
      if (available == 0) {
        if (std::chrono::steady_clock::now() >= deadline) return got == 0 ? 0 : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      DWORD n = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - got, available));
      if (!ReadFile(handle_, bytes + got, want, &n, nullptr) || n == 0) return -1;
      // The first bytes restart the clock: with a timeout of 0, a message of which 3 of 8 bytes
      // are there still gets a second for the rest.
      if (got == 0) deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      got += n;
    }
    return 1;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::vector<std::string> ipcEndpoints(const std::string& directory) {
  const std::string base = directory.empty() ? std::string("\\\\?\\pipe") : directory;
  std::vector<std::string> endpoints;
  for (int i = 0; i < 10; ++i) endpoints.push_back(base + "\\discord-ipc-" + std::to_string(i));
  return endpoints;
}

std::unique_ptr<IpcPipe> openIpcPipe(const std::string& endpoint) {
  // A length of -1 counts the terminator too. A failed conversion gives 0, leaving an empty name
  // that cannot be opened.
  const int length = MultiByteToWideChar(CP_UTF8, 0, endpoint.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, endpoint.c_str(), -1, wide.data(), length);
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<NamedPipe>(handle);
}

long long currentProcessId() { return static_cast<long long>(GetCurrentProcessId()); }

}  // namespace platform
