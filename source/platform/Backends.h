#pragma once
// Which backend each device runs on, decided in one place, as SDL keeps its table of drivers. Backends.cpp
// holds one row per device: the variable that forces its null backend and the fallback to null, with one
// log line that says why, when the real backend cannot be had.
//
//   window    BREV_HEADLESS=1 forces null; else SDL2 with an OpenGL 3.3 core context; null without a display
//   renderer  null on a null window; else OpenGL 3.3 core; null when that context cannot be used
//   audio     BREV_NULL_AUDIO=1 forces null; else OpenAL Soft; null when no device opens
//   dialogs   BREV_HEADLESS=1 forces none; else the system's; none without a desktop. With none, message
//             boxes print to standard error and saves go to the working folder: headless runs never wait.
//
// The functions that open devices are declared beside them (createWindow in Window.h, createRenderer in
// Renderer.h, createAudioDevice in Audio.h) and defined in Backends.cpp. Code that stands in for a device
// it was not given (a game made without one, a game shut down, a sound with no game) asks them for
// Backend::Null instead of naming the null backend itself.

namespace platform {

enum class Device { Window, Renderer, Audio, Dialogs };
enum class Backend { Null, Real };

// What the device gets before it is opened: Null when the environment forces it (and for the dialogs when
// no desktop exists), else Real. A Real device that then fails to open still falls back to Null.
Backend backendFor(Device device);

}  // namespace platform
