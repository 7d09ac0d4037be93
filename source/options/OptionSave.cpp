/*
 * Reads and writes single save fields by name, in memory only, so a caller that wants them on disk
 * has to flush the save itself. Reads go through find and settle for false or the caller's
 * fallback when a field is absent or of an unexpected type. The remaining functions act on the
 * running game and cope with there being none.
 */
#include "options/OptionSave.h"

#include <cmath>

#include "core/Main.h"
#include "framework/G.h"

namespace optionsave {

namespace {

const fw::Value* find(const std::string& field) {
  const fw::Value& data = fw::G::save.data;
  if (!data.is_object()) return nullptr;
  const auto it = data.find(field);
  return it == data.end() ? nullptr : &*it;
}

}  // namespace

bool flag(const std::string& field) {
  const fw::Value* v = find(field);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) {
    const double d = v->get<double>();
    // 0.5 truncates to 0 and reads as false, 1.5 as true; infinity is true and NaN false.
    return std::isfinite(d) ? std::trunc(d) != 0 : !std::isnan(d);
  }
  return false;
}

double number(const std::string& field, double fallback) {
  const fw::Value* v = find(field);
  if (!v || !v->is_number()) return fallback;
  const double d = v->get<double>();
  return std::isfinite(d) ? d : fallback;
}

void setNumber(const std::string& field, double value) {
  fw::Value& data = fw::G::save.data;
  // The bound is tested before the cast, which therefore cannot overflow: 3.0 is stored as 3,
  // while 0.1 stays a double.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
    data[field] = static_cast<long long>(value);
  else
    data[field] = value;
}

void setFlag(const std::string& field, bool value) { fw::G::save.data[field] = value; }

void applyFPSCap(double cap) {
  if (Main* main = Main::instance()) {
    main->setFPSCap(static_cast<float>(cap));
  } else if (fw::G::game) {
    // Without the root object (tests build the game alone) the game's own cap is the stage frame rate.
    fw::G::game->setFrameRateCap(static_cast<float>(cap));
  }
}

int displayRefreshRate() { return fw::G::game ? fw::G::game->window().displayRefreshRate() : 0; }

}  // namespace optionsave
