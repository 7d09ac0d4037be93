// The backend table: every device of the game is opened here, so the rules for null and real backends and
// the fallbacks between them sit in one place (see Backends.h).
#include "platform/Backends.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Audio.h"
#include "platform/Renderer.h"
#include "platform/Trace.h"
#include "platform/Window.h"
#include "platform/al/AlAudio.h"
#include "platform/gl/GlRenderer.h"
#include "platform/os/DialogCalls.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {
namespace {

struct Row {
  Device device;
  // The variable whose value "1" forces the null backend; none for the renderer, which follows its window.
  const char* forcedBy;
  // How the log line names a failure of the real backend, before its reason in brackets; none: the reason
  // stands alone.
  const char* failure;
  // What the log line says runs instead.
  const char* standIn;
};

constexpr Row ROWS[] = {
    {Device::Window, "BREV_HEADLESS", "No display", "the null window and renderer"},
    {Device::Renderer, nullptr, nullptr, "the null renderer"},
    {Device::Audio, "BREV_NULL_AUDIO", "No audio device", "the null audio device"},
    {Device::Dialogs, "BREV_HEADLESS", nullptr, nullptr},
};

constexpr const Row& rowOf(Device device) { return ROWS[static_cast<int>(device)]; }

static_assert(rowOf(Device::Window).device == Device::Window && rowOf(Device::Renderer).device == Device::Renderer &&
                  rowOf(Device::Audio).device == Device::Audio && rowOf(Device::Dialogs).device == Device::Dialogs,
              "one row per device, in the order of Device");

bool forcedNull(const Row& row) {
  if (!row.forcedBy) return false;
  const char* value = std::getenv(row.forcedBy);
  return value && std::string_view(value) == "1";
}

// One line says what runs instead of a wanted real backend: it was forced away, or it failed for `reason`.
void reportForced(const Row& row) { FW_TRACE(row.forcedBy, "=1: running with ", row.standIn); }

void reportFallback(const Row& row, const std::string& reason) {
  if (row.failure)
    FW_TRACE(row.failure, " (", reason, "): running with ", row.standIn);
  else
    FW_TRACE(reason, ": running with ", row.standIn);
}

// The rule of the window and the audio device: the real backend when it is wanted, not forced away and
// opens; else the null one, with one line saying why when the real one was wanted.
template <typename T, typename OpenReal, typename OpenNull>
std::unique_ptr<T> open(Device device, Backend wanted, OpenReal&& openReal, OpenNull&& openNull) {
  const Row& row = rowOf(device);
  if (wanted == Backend::Real) {
    if (backendFor(device) == Backend::Null) {
      reportForced(row);
    } else {
      std::string error;
      if (std::unique_ptr<T> opened = openReal(error)) return opened;
      reportFallback(row, error);
    }
  }
  return openNull();
}

}  // namespace

Backend backendFor(Device device) {
  switch (device) {
    case Device::Renderer:
      return backendFor(Device::Window);
    case Device::Dialogs:
      // Headless runs must never wait for a click, and a box needs a desktop to show on.
      return forcedNull(rowOf(device)) || !os::desktopPresent() ? Backend::Null : Backend::Real;
    case Device::Window:
    case Device::Audio:
      break;
  }
  return forcedNull(rowOf(device)) ? Backend::Null : Backend::Real;
}

std::unique_ptr<Window> createWindow(const WindowAttributes& attrs, Backend wanted) {
  return open<Window>(
      Device::Window, wanted, [&](std::string& error) { return createSdlWindow(attrs, error); },
      [&] { return createNullWindow(attrs); });
}

std::unique_ptr<Renderer> createGLRenderer(Window& window) {
  // A null window has said so in its own line; it simply has no GL renderer.
  if (window.isNull()) return nullptr;
  std::string error;
  std::unique_ptr<Renderer> renderer = openGlRenderer(window, error);
  if (!renderer) reportFallback(rowOf(Device::Renderer), error);
  return renderer;
}

std::unique_ptr<Renderer> createRenderer(Window& window, Backend wanted) {
  if (wanted == Backend::Real) {
    if (std::unique_ptr<Renderer> renderer = createGLRenderer(window)) return renderer;
  }
  return createNullRenderer();
}

std::unique_ptr<AudioDevice> createAudioDevice(Backend wanted) {
  return open<AudioDevice>(Device::Audio, wanted, createOpenAlDevice, createNullAudioDevice);
}

}  // namespace platform
