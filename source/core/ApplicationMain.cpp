#include "core/ApplicationMain.h"

#include "core/Main.h"
#include "core/ManifestResources.h"
#include "core/Version.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "platform/Dialogs.h"
#include "platform/Signals.h"

const std::vector<std::pair<std::string, std::string>>& ApplicationMain::meta() {
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"build", "12"},
      {"company", "brevdev"},
      {"file", "Brev Engine"},
      {"name", "Bopple: Brev Engine"},
      {"packageName", "com.brevdev.brevengine"},
      {"version", Version::gameVer},
  };
  return table;
}

platform::WindowAttributes ApplicationMain::defaultWindowAttributes() {
  platform::WindowAttributes attrs;
  attrs.allowHighDPI = false;
  attrs.alwaysOnTop = false;
  attrs.borderless = false;
  attrs.fullscreen = false;
  attrs.height = 720;
  attrs.hidden = false;
  attrs.maximized = false;
  attrs.minimized = false;
  attrs.resizable = true;
  attrs.title = "Bopple: Brev Engine";
  attrs.width = 1280;
  attrs.context.antialiasing = 0;
  attrs.context.background = 0;
  attrs.context.colorDepth = 32;
  attrs.context.depth = true;
  attrs.context.hardware = true;
  attrs.context.stencil = true;
  attrs.context.vsync = false;
  return attrs;
}

namespace {
// A configuration field applied to the window attributes, else to the render context.
void applyConfigField(platform::WindowAttributes& a, const std::string& key, const fw::Value& v) {
  auto flag = [&](bool& out) {
    if (v.is_boolean()) out = v.get<bool>();
  };
  auto number = [&](int& out) {
    if (v.is_number()) out = v.get<int>();
  };
  if (key == "allowHighDPI")
    flag(a.allowHighDPI);
  else if (key == "alwaysOnTop")
    flag(a.alwaysOnTop);
  else if (key == "borderless")
    flag(a.borderless);
  else if (key == "fullscreen")
    flag(a.fullscreen);
  else if (key == "height")
    number(a.height);
  else if (key == "hidden")
    flag(a.hidden);
  else if (key == "maximized")
    flag(a.maximized);
  else if (key == "minimized")
    flag(a.minimized);
  else if (key == "resizable")
    flag(a.resizable);
  else if (key == "title") {
    if (v.is_string()) a.title = v.get<std::string>();
  } else if (key == "width")
    number(a.width);
  else if (key == "x") {
    if (v.is_number()) a.x = v.get<int>();
  } else if (key == "y") {
    if (v.is_number()) a.y = v.get<int>();
  } else if (key == "antialiasing")
    number(a.context.antialiasing);
  else if (key == "background") {
    if (v.is_number()) a.context.background = v.get<unsigned>();
  } else if (key == "colorDepth")
    number(a.context.colorDepth);
  else if (key == "depth")
    flag(a.context.depth);
  else if (key == "hardware")
    flag(a.context.hardware);
  else if (key == "stencil")
    flag(a.context.stencil);
  else if (key == "vsync")
    flag(a.context.vsync);
}
}  // namespace

platform::WindowAttributes ApplicationMain::buildWindowAttributes(const fw::Value* config,
                                                                  const std::vector<std::string>& args) {
  platform::WindowAttributes attrs = defaultWindowAttributes();
  if (config && config->is_object()) {
    for (auto it = config->begin(); it != config->end(); ++it) applyConfigField(attrs, it.key(), it.value());
  }
  for (const std::string& bad : platform::applyWindowArguments(attrs, args)) {
    FW_TRACE("Ignoring window argument: ", bad);
  }
  return attrs;
}

int ApplicationMain::main(const std::vector<std::string>& args) {
  arguments = args;
  entryPointName = "Brev Engine";
  return create(nullptr);
}

std::vector<std::string> ApplicationMain::preload() {
  std::vector<std::string> failed;
  // Libraries that already exist need no loading; the rest load from their manifests, in order.
  for (const std::string& name : ManifestResources::preloadLibraryNames) {
    if (!fw::Assets::loadLibrary(name)) failed.push_back(name);
  }
  return failed;
}

int ApplicationMain::create(const fw::Value* config) {
  open(config);
  return exec();
}

void ApplicationMain::open(const fw::Value* config) {
  // Before the window: SDL leaves handlers it finds in place, so these stay the only ones.
  platform::installQuitSignals();
  ManifestResources::init(config);
  platform::WindowAttributes attrs = buildWindowAttributes(config, arguments);
  Main::stageWindow = platform::createWindow(attrs);
  // A library that fails is reported by the asset layer; the game starts with what loaded.
  preload();
  start();
}

int ApplicationMain::exec() {
  Main* main = Main::instance();
  if (!main || !main->game) return 1;
  const int code = main->game->run();
  shutdown();
  return code;
}

void ApplicationMain::shutdown() { Main::shutdown(); }

int ApplicationMain::guarded(const std::function<int()>& body) {
  int code = -1;
  try {
    code = body();
  } catch (const std::exception& e) {
    const std::string text = e.what();
    platform::showMessageBox("Error", text.empty() ? "null" : text);
  } catch (...) {
    platform::showMessageBox("Error", "null");
  }
  // Every way out passes here before main returns: on the "Error" path the game is still up and is
  // shut down in order now; after a normal exit this does nothing.
  shutdown();
  return code;
}

void ApplicationMain::start() {
  ++startCount;
  Main::main();
  // The resize and full-screen notifications of the stage go to the current screen.
  Main* main = Main::instance();
  if (main && main->game) {
    int w = 0, h = 0;
    main->game->window().size(w, h);
    if (fw::G::state) fw::G::state->onResize(w, h);
  }
}
