#include "core/BrevEngineData.h"

#include <cmath>

#include "core/Conductor.h"
#include "core/KeyBinds.h"
#include "core/Main.h"
#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "framework/Trace.h"

namespace {

bool isMissing(const fw::Value& data, const char* field) {
  const auto it = data.find(field);
  return it == data.end() || it->is_null();
}

// The frame-rate caps the option can reach; others (and non-numbers) are reset at start-up.
bool isKeptCap(const fw::Value& value) {
  if (!value.is_number()) return false;
  const double cap = value.get<double>();
  return cap >= 50 && cap <= 290;
}

// A safe-frames value below one frame would give an empty hit window.
bool isUsableFrames(const fw::Value& value) {
  return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= 1;
}

bool isUsableScrollSpeed(const fw::Value& value) {
  if (!value.is_number()) return false;
  const double speed = value.get<double>();
  return speed >= BrevEngineData::SCROLL_SPEED_MIN && speed <= BrevEngineData::SCROLL_SPEED_MAX;
}

// A stored value that no reader can use is put back to its default, and the log says so.
void repair(fw::Value& data, const char* field, const fw::Value& fallback) {
  FW_TRACE("Save field ", field, " holds ", data[field].dump(), ", which is out of its range; using ", fallback.dump());
  data[field] = fallback;
}

}  // namespace

void BrevEngineData::initSave() {
  fw::Value& data = fw::G::save.data;
  auto fill = [&](const char* field, const fw::Value& value) {
    if (isMissing(data, field)) data[field] = value;
  };
  fill("newInput", true);
  fill("downscroll", false);
  fill("dfjk", false);
  fill("accuracyDisplay", true);
  fill("offset", 0);
  fill("songPosition", false);
  fill("fps", false);
  if (isMissing(data, "changedHit")) {
    data["changedHitX"] = -1;
    data["changedHitY"] = -1;
    data["changedHit"] = false;
  }
  fill("fpsRain", false);
  fill("fpsCap", 120);
  if (!isKeptCap(data["fpsCap"])) data["fpsCap"] = 120;
  fill("scrollSpeed", 1);
  // Below 1 the notes would crawl, stand still or scroll backwards.
  if (!isUsableScrollSpeed(data["scrollSpeed"])) repair(data, "scrollSpeed", 1);
  fill("npsDisplay", false);
  fill("frames", 10);
  if (!isUsableFrames(data["frames"])) repair(data, "frames", 10);
  fill("accuracyMod", 1);
  fill("watermark", true);
  fill("ghost", true);
  fill("distractions", true);
  fill("flashing", true);
  fill("resetButton", false);
  fill("botplay", false);
  fill("cpuStrums", false);
  fill("strumline", false);
  fill("customStrumLine", 0);
  // The portal's session id is kept in memory only; an old copy in the slot goes.
  data.erase("sessionId");

  Conductor::recalculateTimings();
  PlayerSettings::playerOneControls().loadKeyBinds();
  KeyBinds::keyCheck();
  const fw::Value& watermark = data["watermark"];
  Main::watermarks = watermark.is_boolean() ? watermark.get<bool>() : true;
  if (Main* main = Main::instance()) main->setFPSCap(data["fpsCap"].get<float>());
}
