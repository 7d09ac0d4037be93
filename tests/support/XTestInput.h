#pragma once
// Real keyboard and mouse input for window tests under Xvfb, through the X server's XTEST extension: the
// server delivers the events to the window under the pointer and SDL translates them as it would a
// user's, text input included. The X libraries are opened at run time, so the tests need no X headers.
#include <dlfcn.h>

#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class XTestInput {
 public:
  XTestInput() {
    x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
    flush_ = reinterpret_cast<Flush>(dlsym(x11_, "XFlush"));
    toSym_ = reinterpret_cast<StringToKeysym>(dlsym(x11_, "XStringToKeysym"));
    toCode_ = reinterpret_cast<KeysymToKeycode>(dlsym(x11_, "XKeysymToKeycode"));
    key_ = reinterpret_cast<FakeKey>(dlsym(xtst_, "XTestFakeKeyEvent"));
    button_ = reinterpret_cast<FakeButton>(dlsym(xtst_, "XTestFakeButtonEvent"));
    motion_ = reinterpret_cast<FakeMotion>(dlsym(xtst_, "XTestFakeMotionEvent"));
    if (open_ && close_ && flush_ && toSym_ && toCode_ && key_ && button_ && motion_) display_ = open_(nullptr);
  }
  ~XTestInput() {
    if (display_) close_(display_);
    if (xtst_) dlclose(xtst_);
    if (x11_) dlclose(x11_);
  }
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;

  bool ok() const { return display_ != nullptr; }

  // Key by its X name ("w", "BackSpace", "Return", "space", "Shift_L"); down and up.
  void key(const std::string& name, bool down) {
    const unsigned code = toCode_(display_, toSym_(name.c_str()));
    key_(display_, code, down ? 1 : 0, 0);
    flush_(display_);
  }
  void tap(const std::string& name) {
    key(name, true);
    key(name, false);
  }
  // Types text of letters, digits and spaces, with SHIFT for capitals.
  void type(const std::string& text) {
    for (char c : text) {
      const bool upper = c >= 'A' && c <= 'Z';
      const std::string name = c == ' ' ? "space" : std::string(1, upper ? static_cast<char>(c - 'A' + 'a') : c);
      if (upper) key("Shift_L", true);
      tap(name);
      if (upper) key("Shift_L", false);
    }
  }
  void moveTo(int x, int y) {
    motion_(display_, -1, x, y, 0);
    flush_(display_);
  }
  void click(int x, int y) {
    moveTo(x, y);
    button_(display_, 1, 1, 0);
    button_(display_, 1, 0, 0);
    flush_(display_);
  }

 private:
  using Display = void;
  using OpenDisplay = Display* (*)(const char*);
  using CloseDisplay = int (*)(Display*);
  using Flush = int (*)(Display*);
  using StringToKeysym = unsigned long (*)(const char*);
  using KeysymToKeycode = unsigned char (*)(Display*, unsigned long);
  using FakeKey = int (*)(Display*, unsigned, int, unsigned long);
  using FakeButton = int (*)(Display*, unsigned, int, unsigned long);
  using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  Display* display_ = nullptr;
  OpenDisplay open_ = nullptr;
  CloseDisplay close_ = nullptr;
  Flush flush_ = nullptr;
  StringToKeysym toSym_ = nullptr;
  KeysymToKeycode toCode_ = nullptr;
  FakeKey key_ = nullptr;
  FakeButton button_ = nullptr;
  FakeMotion motion_ = nullptr;
};

}  // namespace testsupport
