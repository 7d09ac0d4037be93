#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/Files.h"

namespace platform::fs {
namespace {

std::string lastErrorText(const std::string& what) {
  return what + ": error " + std::to_string(static_cast<unsigned long>(::GetLastError()));
}

// path::string() would use the ANSI code page and fail on other characters.
std::string utf8(const Path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

Path temporarySibling(const Path& path, const wchar_t* tag) {
  static std::atomic<unsigned> counter{0};
  Path tmp = path;
  tmp += std::wstring(L".") + tag + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
  return tmp;
}

bool replaceFile(const Path& path, const std::string& data, std::string& error) {
  const Path tmp = temporarySibling(path, L"tmp");
  HANDLE file = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = lastErrorText("cannot create " + utf8(tmp));
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    DWORD written = 0;
    ok = ::WriteFile(file, data.data() + done, chunk, &written, nullptr) && written > 0;
    done += written;
  }
  if (!ok) error = lastErrorText("cannot write " + utf8(tmp));
  if (ok && !::FlushFileBuffers(file)) {
    ok = false;
    error = lastErrorText("cannot sync " + utf8(tmp));
  }
  ::CloseHandle(file);
  if (ok && !::MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    error = lastErrorText("cannot replace " + utf8(path));
  }
  if (!ok) ::DeleteFileW(tmp.c_str());
  return ok;
}

bool keepBackupOf(const Path& path, std::string& error) {
  if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;  // nothing to back up yet
  const std::optional<std::string> old = readFile(path);
  if (!old) {
    error = "cannot read " + utf8(path) + " for its backup";
    return false;
  }
  Path backup = path;
  backup += L".bak";
  return replaceFile(backup, *old, error);
}

}  // namespace

bool writeAtomic(const Path& path, const std::string& data, bool keepBackup, std::string& error) {
  std::string reason;
  if (path.empty() || !path.has_filename()) {
    reason = "no file name";
  } else if (keepBackup && !keepBackupOf(path, reason)) {
    // reason is set
  } else if (replaceFile(path, data, reason)) {
    return true;
  }
  error = reason;
  return false;
}

bool processRunning(unsigned long pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;  // it exists, but is not ours to query
  DWORD code = 0;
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
