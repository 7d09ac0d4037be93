#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Trace.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

#ifdef _MSC_VER
#pragma comment(lib, "comdlg32.lib")
#pragma comment(lib, "shell32.lib")
#endif

namespace platform {
namespace {

bool headless() {
  const char* value = std::getenv("BREV_HEADLESS");
  return value && std::string_view(value) == "1";
}

std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(std::size_t(size > 0 ? size : 0), L'\0');
  if (size > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
  return out;
}

std::string sanitisedName(const std::string& suggested) {
  std::string name = suggested;
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') c = '_';
  }
  if (name.empty()) return "untitled";
  if (name == "." || name == "..") return std::string(name.size(), '_');
  return name;
}

// path::string() would use the ANSI code page and fail on other characters.
std::string utf8(const fs::Path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace

void showMessageBox(const std::string& title, const std::string& text) {
  if (!headless() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0) {
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}

bool openUrl(const std::string& url) {
  if (url.empty()) return false;
  const std::wstring wide = widen(url);
  const auto result =
      reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) {
    FW_TRACE("Cannot open ", url);
    return false;
  }
  return true;
}

SaveDialogResult saveFileDialog(const std::string& suggestedName, const std::string& data, std::string& chosenOrError) {
  fs::Path target;
  if (headless()) {
    target = fs::currentDirectory() / fs::Path(widen(sanitisedName(suggestedName)));
    FW_TRACE("No save dialog when headless; saving to ", utf8(target));
  } else {
    std::wstring buffer = widen(sanitisedName(suggestedName));
    buffer.resize(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = DWORD(buffer.size());
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    if (!::GetSaveFileNameW(&dialog)) {
      if (::CommDlgExtendedError() == 0) {
        chosenOrError.clear();
        return SaveDialogResult::Cancelled;
      }
      chosenOrError = "the save dialog failed";
      return SaveDialogResult::Failed;
    }
    target = fs::Path(buffer.c_str());
  }
  std::string error;
  if (!fs::writeAtomic(target, data, fs::exists(target), error)) {
    chosenOrError = error;
    return SaveDialogResult::Failed;
  }
  chosenOrError = utf8(target);
  return SaveDialogResult::Saved;
}

}  // namespace platform
