// The dialogs' system calls on Windows: the common save dialog and the shell's opener for addresses.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <string>

#include "platform/Dialogs.h"
#include "platform/Trace.h"
#include "platform/os/DialogCalls.h"

#ifdef _MSC_VER
#pragma comment(lib, "comdlg32.lib")
#pragma comment(lib, "shell32.lib")
#endif

namespace platform {
namespace {

// Asks for the size first, then converts. Passing the length keeps the terminator out of both
// counts, and empty text returns early because the call rejects a length of zero.
std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(std::size_t(size > 0 ? size : 0), L'\0');
  if (size > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
  return out;
}

}  // namespace

bool openUrl(const std::string& url) {
  if (url.empty()) return false;
  const std::wstring wide = widen(url);
  const auto result =
      reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success as a value above 32; anything up to 32 is an error code.
  if (result <= 32) {
    FW_TRACE("Cannot open ", url);
    return false;
  }
  return true;
}

namespace os {

// Every Windows session has a desktop.
bool desktopPresent() { return true; }

SaveChoice askWhereToSave(const std::string& name, fs::Path& chosen) {
  std::wstring buffer = widen(name);
  // The buffer carries the proposed name in and the chosen path out; the zeros added here end the
  // name and leave room for a long path.
  buffer.resize(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = DWORD(buffer.size());
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  // Zero covers both a cancelled dialog and a failed one; only a failure leaves a non-zero
  // extended error.
  if (!::GetSaveFileNameW(&dialog)) return ::CommDlgExtendedError() == 0 ? SaveChoice::Cancelled : SaveChoice::Failed;
  chosen = fs::Path(buffer.c_str());
  return SaveChoice::Chosen;
}

}  // namespace os

}  // namespace platform
