/*
 * Each update reads the step from the song position, derives the beat, and calls stepHit when a
 * new step above zero has arrived; stepHit in turn calls beatHit on multiples of four. The
 * counter's colour and the frame-rate cap follow, both driven by saved settings, and the
 * framework's own update comes last. stepAt and beatOf are static and keep no state, so code that
 * is not a screen can count the same way. propertyTable and callByName open fields and operations
 * to access by name.
 */
#include "core/MusicBeatState.h"

#include <climits>
#include <cmath>
#include <sstream>

#include "core/Conductor.h"
#include "core/Main.h"
#include "core/PlayerSettings.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "platform/Dialogs.h"

int MusicBeatState::currentColor = 0;

namespace {

// The highest cap the frame-rate option reaches.
constexpr double MAX_RESTORED_CAP = 290;

// The saved frame-rate cap when it is one a frame loop can run at (a number of at least 1).
std::optional<double> savedCap() {
  const fw::Value& data = fw::G::save.data;
  const auto it = data.find("fpsCap");
  if (it == data.end() || !it->is_number()) return std::nullopt;
  const double cap = it->get<double>();
  if (!std::isfinite(cap) || cap < 1) return std::nullopt;
  return cap;
}

bool saveFlag(const char* name) {
  const fw::Value& data = fw::G::save.data;
  const auto it = data.find(name);
  // Only a stored boolean true counts; a missing entry or a number such as 1 reads as off.
  return it != data.end() && it->is_boolean() && it->get<bool>();
}

std::string regionText(const fw::Rect& r) {
  std::ostringstream out;
  out << "(x: " << r.x << " | y: " << r.y << " | w: " << r.width << " | h: " << r.height << ")";
  return out.str();
}

}  // namespace

// Screens pass no transitions, so the framework's defaults (set by the title screen) apply.
MusicBeatState::MusicBeatState(std::shared_ptr<fw::TransitionData> in, std::shared_ptr<fw::TransitionData> out)
    : fw::State(std::move(in), std::move(out)) {}

Controls& MusicBeatState::get_controls() const { return PlayerSettings::playerOneControls(); }

// Integer division rounds toward zero, so negative steps are shifted by one first: step -1 gives
// -(0 / 4) - 1 = -1, and step -5 gives -(4 / 4) - 1 = -2. Adding 1 before negating also keeps
// INT_MIN from overflowing.
int MusicBeatState::beatOf(int step) { return step >= 0 ? step / 4 : -((-(step + 1)) / 4) - 1; }

int MusicBeatState::stepAt(int previousStep) {
  BpmChangeEvent lastChange{0, 0, 0};
  // The loop does not stop at a match, so the last matching entry wins and the map has to be in
  // ascending time order. With no match, the zero event counts steps from position 0.
  for (const BpmChangeEvent& change : Conductor::bpmChangeMap)
    if (Conductor::songPosition >= change.songTime) lastChange = change;
  // With a change at time 2000 and step 16, a step length of 125 and a position of 2300, floor(300
  // / 125) = 2, so the result is step 18.
  const double steps = std::floor((Conductor::songPosition - lastChange.songTime) / Conductor::stepCrochet);
  const double step = lastChange.stepTime + steps;
  // Converting a double that is not finite or does not fit an int is undefined, so this test must
  // come before the cast.
  if (!std::isfinite(step) || step > INT_MAX || step < INT_MIN) return previousStep;
  return static_cast<int>(step);
}

void MusicBeatState::updateCurStep() { curStep = stepAt(curStep); }

void MusicBeatState::updateBeat() {
  lastBeat = curStep;
  curBeat = beatOf(curStep);
}

void MusicBeatState::stepHit() {
  if (curStep % 4 == 0) beatHit();
}

void MusicBeatState::create() {
  // A missing or unusable cap leaves the frame loop at its cap rather than at 0.
  if (const auto cap = savedCap(); cap && Main::instance()) Main::instance()->setFPSCap(static_cast<float>(*cap));
  if (transIn) FW_TRACE("reg ", regionText(transIn->region));
  fw::State::create();
}

void MusicBeatState::update(float elapsed) {
  const int oldStep = curStep;
  updateCurStep();
  updateBeat();
  // At most one call per update, for the step landed on: a jump from 3 to 6 gives a single stepHit
  // with curStep 6. A jump backwards counts as a change too.
  if (curStep != oldStep && curStep > 0) stepHit();

  // From 0, six updates raise the count to 6 and the seventh changes the colour, so the rainbow
  // moves every seventh update.
  if (saveFlag("fpsRain") && skippedFrames >= 6) {
    // The index is tested before use because the last increment may have left it at the end, or
    // the list may have been replaced by a shorter one.
    if (currentColor >= static_cast<int>(array.size())) currentColor = 0;
    if (Main* main = Main::instance()) main->changeFPSColor(array[static_cast<std::size_t>(currentColor)]);
    ++currentColor;
    skippedFrames = 0;
  } else {
    ++skippedFrames;
  }

  if (Main* main = Main::instance()) {
    // The cap is compared as a float, the form it is set in; a double such as 59.94 differs from
    // its float and would look changed on each update.
    if (const auto cap = savedCap(); cap && *cap <= MAX_RESTORED_CAP && static_cast<float>(*cap) != main->getFPSCap())
      main->setFPSCap(static_cast<float>(*cap));
  }
  fw::State::update(elapsed);
}

std::string MusicBeatState::urlWithScheme(const std::string& url) {
  auto startsWithNoCase = [&](const char* prefix) {
    const std::size_t length = std::char_traits<char>::length(prefix);
    if (url.size() < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
      char c = url[i];
      // Only the copied character is lowered, so an address that has a scheme is returned exactly
      // as it was given.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsWithNoCase("http://") || startsWithNoCase("https://") ? url : "http://" + url;
}

void MusicBeatState::fancyOpenURL(const std::string& url) { platform::openUrl(urlWithScheme(url)); }

const fw::PropertyTable& MusicBeatState::propertyTable() {
  static const fw::PropertyTable table = [] {
    fw::PropertyTable t(&fw::Basic::propertyTable());
    t.field("lastBeat", &MusicBeatState::lastBeat);
    t.field("lastStep", &MusicBeatState::lastStep);
    t.field("curStep", &MusicBeatState::curStep);
    t.field("curBeat", &MusicBeatState::curBeat);
    t.computed<MusicBeatState>(
        "array",
        [](const MusicBeatState& s) {
          fw::Value list = fw::Value::array();
          for (fw::Color c : s.array) list.push_back(c);
          return list;
        },
        [](MusicBeatState& s, const fw::Value& v) {
          if (!v.is_array()) return false;
          std::vector<fw::Color> colors;
          for (const auto& entry : v) {
            // One bad entry rejects the whole list. The colours are gathered in a local vector, so
            // the old rainbow stays in place until the new one has passed in full.
            if (!entry.is_number_integer() || entry.get<long long>() < 0 || entry.get<long long>() > 0xFFFFFFFFLL)
              return false;
            colors.push_back(static_cast<fw::Color>(entry.get<long long>()));
          }
          if (colors.empty()) return false;  // the rainbow needs a colour to show
          s.array = std::move(colors);
          return true;
        });
    t.field("skippedFrames", &MusicBeatState::skippedFrames);
    t.staticField("currentColor", &MusicBeatState::currentColor);
    return t;
  }();
  return table;
}

bool MusicBeatState::callByName(std::string_view name, const std::vector<fw::Value>& args) {
  if (name == "create" && args.empty()) {
    create();
  } else if (name == "update" && args.size() == 1 && args[0].is_number()) {
    update(args[0].get<float>());
  } else if (name == "stepHit" && args.empty()) {
    stepHit();
  } else if (name == "beatHit" && args.empty()) {
    beatHit();
  } else if (name == "updateBeat" && args.empty()) {
    updateBeat();
  } else if (name == "updateCurStep" && args.empty()) {
    updateCurStep();
  } else if (name == "fancyOpenURL" && args.size() == 1 && args[0].is_string()) {
    fancyOpenURL(args[0].get<std::string>());
  } else {
    // Name, argument count and argument type must all match; a known name with the wrong arguments
    // also ends here, with nothing run.
    return false;
  }
  return true;
}
