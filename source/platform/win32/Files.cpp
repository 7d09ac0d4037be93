// The file helpers' system calls on Windows: exclusive create, flush, write-through replace, process ids.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/os/FileCalls.h"

namespace platform::fs {
namespace {

// Reads the thread's last error, so callers build the text before closing or deleting the file,
// which could replace that value.
std::string lastErrorText(const std::string& what) {
  return what + ": error " + std::to_string(static_cast<unsigned long>(::GetLastError()));
}

}  // namespace

namespace os {

// CREATE_NEW makes an existing file an error instead of overwriting it, and the zero share mode
// keeps others from opening the file meanwhile.
bool writeNewFile(const Path& path, const std::string& data, std::string& error) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = lastErrorText("cannot create " + utf8(path));
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < data.size()) {
    // WriteFile counts in 32 bits, so large data goes out in pieces of at most 1 GiB; 2.5 GiB
    // takes at least three writes.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    DWORD written = 0;
    // A write of zero bytes counts as failure, or the loop might never end.
    ok = ::WriteFile(file, data.data() + done, chunk, &written, nullptr) && written > 0;
    done += written;
  }
  if (!ok) error = lastErrorText("cannot write " + utf8(path));
  if (ok && !::FlushFileBuffers(file)) {
    ok = false;
    error = lastErrorText("cannot sync " + utf8(path));
  }
  ::CloseHandle(file);
  // Comes after CloseHandle, since the handle shares no access and would block the deletion.
  if (!ok) ::DeleteFileW(path.c_str());
  return ok;
}

bool replaceWith(const Path& from, const Path& to, std::string& error) {
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = lastErrorText("cannot replace " + utf8(to));
    return false;
  }
  return true;
}

}  // namespace os

bool processRunning(unsigned long pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;  // it exists, but is not ours to query
  DWORD code = 0;
  // An ended process can still be opened while someone holds a handle to it, so the exit code
  // decides.
  const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

unsigned long currentProcessId() { return static_cast<unsigned long>(::GetCurrentProcessId()); }

Path userDataDirectory() {
  if (const wchar_t* appData = ::_wgetenv(L"APPDATA"); appData && appData[0] != L'\0') return Path(appData);
  return currentDirectory();
}

}  // namespace platform::fs
