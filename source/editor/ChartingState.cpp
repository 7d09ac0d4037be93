#include "editor/ChartingState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "core/Conductor.h"
#include "core/CoolUtil.h"
#include "characters/HealthIcon.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "core/Section.h"
#include "gameplay/PlayState.h"
#include "gameplay/PlayableChart.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Trace.h"
#include "framework/ui/Button.h"
#include "framework/ui/UIText.h"

namespace {

double remap(double v, double a1, double b1, double a2, double b2) { return a2 + (v - a1) * (b2 - a2) / (b1 - a1); }

// A floating-point remainder that keeps the dividend's sign; a divisor of 0 gives the dividend.
double fmodKeep(double a, double b) { return b == 0 || !std::isfinite(b) ? a : std::fmod(a, b); }

double num(const fw::Value& v, double fallback = 0) { return v.is_number() ? v.get<double>() : fallback; }

// A note entry's lane (its second number, cut towards zero) when it is one of the grid's 0 to 7, else -1.
// Checked as a double first: a chart may hold any number there.
int laneOf(const fw::Value& entry) {
  if (!entry.is_array() || entry.size() < 2 || !entry[1].is_number()) return -1;
  const double lane = entry[1].get<double>();
  return lane > -1 && lane < 8 ? static_cast<int>(lane) : -1;
}

fw::Value defaultChart() {
  fw::Value s = fw::Value::object();
  s["song"] = "Test";
  s["notes"] = fw::Value::array();
  s["bpm"] = 150;
  s["needsVoices"] = true;
  s["player1"] = "bf";
  s["player2"] = "dad";
  s["gfVersion"] = "gf";
  s["noteStyle"] = "normal";
  s["stage"] = "stage";
  s["speed"] = 1;
  s["validScore"] = false;
  return s;
}

void writeJson(const fw::Value& v, std::string& out) {
  switch (v.type()) {
    case fw::Value::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += fw::Value(it.key()).dump();
        out += ':';
        writeJson(it.value(), out);
      }
      out += '}';
      break;
    }
    case fw::Value::value_t::array: {
      out += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        writeJson(v[i], out);
      }
      out += ']';
      break;
    }
    case fw::Value::value_t::number_float: {
      const double d = v.get<double>();
      if (!std::isfinite(d)) {
        out += "null";  // JSON has no infinities
        break;
      }
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.15g", d);
      out += buf;
      break;
    }
    default: out += v.dump(); break;
  }
}

bool isKey(fw::Key k, bool just = true) { return just ? fw::G::keys.justPressed(k) : fw::G::keys.pressed(k); }

}  // namespace

ChartingState::ChartingState() = default;
ChartingState::~ChartingState() = default;

fw::Value& ChartingState::song() const { return PlayState::SONG; }

fw::Value* ChartingState::section(int index) const {
  fw::Value& notes = song()["notes"];
  if (!notes.is_array() || index < 0 || index >= static_cast<int>(notes.size())) return nullptr;
  fw::Value& s = notes[index];
  return s.is_object() ? &s : nullptr;
}

int ChartingState::sectionCount() const {
  const fw::Value& notes = song()["notes"];
  return notes.is_array() ? static_cast<int>(notes.size()) : 0;
}

int ChartingState::drawLength(const fw::Value& sec) {
  const double len = Song::number(sec, "lengthInSteps").value_or(NAN);
  if (!(len >= 1)) return 16;
  if (len > 999) return 999;
  return static_cast<int>(len);
}

fw::Value* ChartingState::selectedNote() const {
  if (!selected_) return nullptr;
  fw::Value* sec = section(selected_->first);
  if (!sec || !(*sec)["sectionNotes"].is_array()) return nullptr;
  fw::Value& list = (*sec)["sectionNotes"];
  if (selected_->second < 0 || selected_->second >= static_cast<int>(list.size())) return nullptr;
  fw::Value& e = list[selected_->second];
  return e.is_array() ? &e : nullptr;
}

std::optional<double> ChartingState::sectionTempo(const fw::Value& sec) {
  if (!Section::changesTempo(sec)) return std::nullopt;
  return Song::validTempo(sec);
}

void ChartingState::logBadTempoOnce(int index) {
  if (std::find(loggedBadTempo_.begin(), loggedBadTempo_.end(), index) != loggedBadTempo_.end()) return;
  loggedBadTempo_.push_back(index);
  FW_TRACE("Section ", index, " changes to a tempo outside 1 to 5000 BPM; it is ignored");
}

// ---- set-up ----

void ChartingState::create() {
  if (PlayState::SONG.is_null() || !PlayState::SONG.is_object()) PlayState::SONG = defaultChart();
  if (!song()["notes"].is_array()) song()["notes"] = fw::Value::array();
  // A chart shorter than the last one shown opens at its last section.
  curSection = std::clamp(lastSection, 0, std::max(0, sectionCount() - 1));

  gridBG = std::make_shared<fw::GridOverlay>(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * 16);
  add(gridBG);

  snapBG = std::make_shared<fw::Sprite>(60, 10);
  snapBG->makeGraphic(120, 100, fw::color::BLACK);
  snapBG->scrollFactor.set(0, 0);
  snapBG->setAlpha(0.3f);
  snapText = std::make_shared<fw::Text>(60, 10, 0,
                                        "Snap: 1/" + std::to_string(snap) +
                                            " (Press Control to unsnap the cursor)\nAdd Notes: 1-8 (or click)\n",
                                        14);
  snapText->scrollFactor.set(0, 0);

  gridBlackLine = std::make_shared<fw::Sprite>(gridBG->x + gridBG->width / 2);
  gridBlackLine->makeGraphic(2, static_cast<int>(gridBG->height), fw::color::BLACK);
  add(gridBlackLine);

  curRenderedNotes = std::make_shared<fw::Group<GridNote>>();
  curRenderedSustains = std::make_shared<fw::Group<fw::Sprite>>();

  fw::G::mouse.visible = true;
  fw::G::save.bind("bopple", "gorblefinch42");

  tempBpm = Song::validTempo(song()).value_or(150);
  addSection();
  dirty_ = false;  // the section every opening appends is no edit: it must not overwrite the autosave
  updateGrid();
  loadSong(Song::string(song(), "song").value_or(""));
  Conductor::changeBPM(tempBpm);
  Conductor::mapBPMChanges(song());

  leftIcon = std::make_shared<HealthIcon>(Song::string(song(), "player1").value_or("bf"));
  rightIcon = std::make_shared<HealthIcon>(Song::string(song(), "player2").value_or("dad"));
  for (auto& icon : {leftIcon, rightIcon}) {
    icon->scrollFactor.set(1, 1);
    icon->setGraphicSize(0, 45);
    icon->updateHitbox();
    add(icon);
  }
  leftIcon->setPosition(0, -100);
  rightIcon->setPosition(gridBG->width / 2, -100);

  bpmTxt = std::make_shared<fw::Text>(1000, 50, 0, "", 16);
  bpmTxt->scrollFactor.set(0, 0);
  add(bpmTxt);

  strumLine = std::make_shared<fw::Sprite>(0, 50);
  strumLine->makeGraphic(fw::G::width / 2, 4);
  add(strumLine);

  dummyArrow = std::make_shared<fw::Sprite>();
  dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
  add(dummyArrow);

  UI_box = std::make_shared<fw::ui::TabMenu>(
      std::vector<fw::ui::TabDef>{{"Song", "Song Data"}, {"Section", "Section Data"}, {"Note", "Note Data"},
                                  {"Assets", "Assets"}},
      true);
  UI_box->setPosition(static_cast<float>(fw::G::width) / 2, 20);
  UI_box->resize(300, 400);
  add(UI_box);

  player1 = std::make_shared<Boyfriend>(0, 0, "bf");
  player2 = std::make_shared<Character>(0, 0, "dad");

  addSongUI();
  addSectionUI();
  addNoteUI();

  add(curRenderedNotes);
  add(curRenderedSustains);
  add(snapBG);
  add(snapText);

  MusicBeatState::create();
}

void ChartingState::wire(fw::ui::Widget& widget) {
  widget.onEvent = [this](const std::string& id, fw::ui::Widget& sender) { getEvent(id, sender); };
}

std::optional<std::vector<std::string>> ChartingState::readList(const std::string& list, std::string& problem) {
  const std::string path = Paths::getPath("data/" + list + ".txt", fw::AssetType::TEXT, std::nullopt);
  if (!fw::Assets::exists(path, fw::AssetType::TEXT)) {
    problem = "missing";
    return std::nullopt;
  }
  // The index may list a file that is gone from the disk or unreadable: the list is missing then too.
  std::vector<std::string> entries;
  try {
    entries = CoolUtil::coolTextFile(path);
  } catch (const fw::AssetError& e) {
    problem = e.reason;
    return std::nullopt;
  }
  if (std::all_of(entries.begin(), entries.end(), [](const std::string& e) { return e.empty(); })) {
    problem = "empty";
    return std::nullopt;
  }
  return entries;
}

fw::Ref<fw::ui::DropDownMenu> ChartingState::listDropDown(float x, float y,
                                                          const std::optional<std::vector<std::string>>& list,
                                                          const char* field) {
  const std::string current = Song::string(song(), field).value_or("");
  const std::vector<std::string> entries = list ? *list : std::vector<std::string>{current};
  auto menu = std::make_shared<fw::ui::DropDownMenu>(
      x, y, fw::ui::DropDownMenu::makeStrIdLabelArray(entries), [this, entries, field](const std::string& id) {
        char* end = nullptr;
        long index = std::strtol(id.c_str(), &end, 10);
        if (end == id.c_str() || index < 0 || index >= static_cast<long>(entries.size())) index = 0;
        if (entries.empty()) return;
        song()[field] = entries[static_cast<std::size_t>(index)];
        markDirty();
      });
  menu->setSelectedLabel(current);
  return menu;
}

void ChartingState::addSongUI() {
  using namespace fw::ui;
  auto tab = std::make_shared<TabGroup>("Song");
  typingShit = std::make_shared<InputText>(10, 10, 70, Song::string(song(), "song").value_or(""), 8);
  tab->add(typingShit);
  tab->add(std::make_shared<Button>(10, 140, "Reset Chart", [this] { resetChart(); }));
  check_voices = std::make_shared<CheckBox>(10, 25, "Has voice track", 100);
  check_voices->setChecked(Song::boolean(song(), "needsVoices").value_or(true));
  check_voices->callback = [this] {
    song()["needsVoices"] = check_voices->checked();
    markDirty();
    FW_TRACE("CHECKED!");
  };
  tab->add(check_voices);
  check_mute_inst = std::make_shared<CheckBox>(10, 200, "Mute Instrumental (in editor)", 100);
  check_mute_inst->callback = [this] {
    if (fw::G::sound.music) fw::G::sound.music->setVolume(check_mute_inst->checked() ? 0.0f : 1.0f);
  };
  tab->add(check_mute_inst);
  auto save = std::make_shared<Button>(110, 8, "Save", [this] { saveLevel(); });
  tab->add(save);
  const float rx = 110 + Button::WIDTH + 10;
  tab->add(std::make_shared<Button>(rx, 8, "Reload Audio",
                                    [this] { loadSong(Song::string(song(), "song").value_or("")); }));
  tab->add(std::make_shared<Button>(rx, 38, "Reload JSON", [this] {
    loadJson(Paths::toLowerCase(Song::string(song(), "song").value_or("")));
  }));
  tab->add(std::make_shared<Button>(rx, 68, "load autosave", [this] { loadAutosave(); }));

  auto stepper = [&](fw::Ref<NumericStepper>& s, float y, double step, double def, double min, double max, int dec,
                     const char* name, double value) {
    s = std::make_shared<NumericStepper>(10, y, step, def, min, max, dec);
    s->name = name;
    s->setValue(value);
    wire(*s);
    tab->add(s);
  };
  stepper(stepperBPM, 65, 0.1, 1, 1, 5000, 1, "song_bpm", Conductor::bpm);
  tab->add(std::make_shared<UIText>(74, 65, 0, "BPM"));
  stepper(stepperSpeed, 80, 0.1, 1, 0.1, 10, 1, "song_speed", Song::number(song(), "speed").value_or(1));
  tab->add(std::make_shared<UIText>(74, 80, 0, "Scroll Speed"));
  stepper(stepperVocalVol, 95, 0.1, 1, 0.1, 10, 1, "song_vocalvol", vocals ? vocals->volume() : 1);
  tab->add(std::make_shared<UIText>(74, 95, 0, "Vocal Volume"));
  stepper(stepperInstVol, 110, 0.1, 1, 0.1, 10, 1, "song_instvol",
          fw::G::sound.music ? fw::G::sound.music->volume() : 1);
  tab->add(std::make_shared<UIText>(74, 110, 0, "Instrumental Volume"));
  tab->add(std::make_shared<UIText>(10, 245, 0, "Shift Note FWD by (Section)"));
  stepper(stepperShiftSections, 260, 1, 0, -1000, 1000, 0, "song_shiftnote", 0);
  tab->add(std::make_shared<UIText>(10, 275, 0, "Shift Note FWD by (Step)"));
  stepper(stepperShiftSteps, 290, 1, 0, -1000, 1000, 0, "song_shiftnotems", 0);
  tab->add(std::make_shared<UIText>(10, 305, 0, "Shift Note FWD by (ms)"));
  stepper(stepperShiftMs, 320, 1, 0, -1000, 1000, 2, "song_shiftnotems", 0);
  tab->add(std::make_shared<Button>(10, 335, "Shift", [this] {
    shiftNotes(static_cast<int>(stepperShiftSections->value()), static_cast<int>(stepperShiftSteps->value()),
               static_cast<int>(stepperShiftMs->value()));
  }));
  check_playClaps = std::make_shared<CheckBox>(10, 110 + 60, "Play hitsounds", 100);
  check_playClaps->callback = [this] { playClaps = check_playClaps->checked(); };
  tab->add(check_playClaps);
  for (const auto& m : tab->members())
    if (auto* cb = dynamic_cast<CheckBox*>(m.get())) wire(*cb);

  // Each list is read once; the player drop-downs share "characterList".
  std::map<std::string, std::optional<std::vector<std::string>>> lists;
  std::string unread;
  auto list = [&](const std::string& name) -> const std::optional<std::vector<std::string>>& {
    if (auto it = lists.find(name); it != lists.end()) return it->second;
    std::string problem;
    auto entries = readList(name, problem);
    if (!entries) unread += (unread.empty() ? "" : ", ") + ("data/" + name + ".txt (" + problem + ")");
    return lists[name] = std::move(entries);
  };
  auto assets = std::make_shared<TabGroup>("Assets");
  noteStyleDropDown = listDropDown(10, 300, list("noteStyleList"), "noteStyle");
  assets->add(noteStyleDropDown);
  assets->add(std::make_shared<UIText>(10, 280, 64, "Note Skin"));
  gfVersionDropDown = listDropDown(10, 200, list("gfVersionList"), "gfVersion");
  assets->add(gfVersionDropDown);
  assets->add(std::make_shared<UIText>(10, 180, 64, "Girlfriend"));
  stageDropDown = listDropDown(140, 200, list("stageList"), "stage");
  assets->add(stageDropDown);
  assets->add(std::make_shared<UIText>(140, 180, 64, "Stage"));
  player1DropDown = listDropDown(10, 100, list("characterList"), "player1");
  assets->add(player1DropDown);
  player2DropDown = listDropDown(140, 100, list("characterList"), "player2");
  assets->add(player2DropDown);
  assets->add(std::make_shared<UIText>(10, 80, 64, "Player 1"));
  assets->add(std::make_shared<UIText>(140, 80, 64, "Player 2"));
  if (!unread.empty()) fw::Notice::show("Lists not read: " + unread + "; only the chart's values are offered");

  UI_box->addGroup(tab);
  UI_box->addGroup(assets);
  UI_box->scrollFactor.set(0, 0);
  if (fw::G::camera) fw::G::camera->follow(strumLine);
}

void ChartingState::addSectionUI() {
  using namespace fw::ui;
  auto tab = std::make_shared<TabGroup>("Section");
  const fw::Value* sec = section(curSection);
  stepperLength = std::make_shared<NumericStepper>(10, 10, 4, 0, 0, 999, 0);
  stepperLength->name = "section_length";
  stepperLength->setValue(sec ? Song::number(*sec, "lengthInSteps").value_or(16) : 16);
  tab->add(stepperLength);
  tab->add(std::make_shared<UIText>(74, 10, 0, "Section Length (in steps)"));
  // The section tempo never goes below 1: a 0 tempo would stop the clock.
  stepperSectionBPM = std::make_shared<NumericStepper>(10, 80, 1, Conductor::bpm, 1, 999, 0);
  stepperSectionBPM->name = "section_bpm";
  stepperSectionBPM->setValue(Conductor::bpm);
  tab->add(stepperSectionBPM);
  stepperCopy = std::make_shared<NumericStepper>(110, 132, 1, 1, -999, 999, 0);
  tab->add(stepperCopy);
  tab->add(std::make_shared<UIText>(174, 132, 0, "sections back"));
  check_mustHitSection = std::make_shared<CheckBox>(10, 30, "Camera Points to P1?", 100);
  check_mustHitSection->name = "check_mustHit";
  check_mustHitSection->setChecked(true);
  tab->add(check_mustHitSection);
  check_altAnim = std::make_shared<CheckBox>(10, 400, "Alternate Animation", 100);
  check_altAnim->name = "check_altAnim";
  tab->add(check_altAnim);
  check_changeBPM = std::make_shared<CheckBox>(10, 60, "Change BPM", 100);
  check_changeBPM->name = "check_changeBPM";
  tab->add(check_changeBPM);
  tab->add(std::make_shared<Button>(10, 130, "Copy last section",
                                    [this] { copySection(static_cast<int>(stepperCopy->value())); }));
  tab->add(std::make_shared<Button>(10, 150, "Clear Section", [this] { clearSection(); }));
  tab->add(std::make_shared<Button>(10, 170, "Swap Section", [this] { swapSection(); }));
  for (auto* w : std::initializer_list<Widget*>{stepperLength.get(), stepperSectionBPM.get(),
                                                check_mustHitSection.get(), check_altAnim.get(),
                                                check_changeBPM.get()})
    wire(*w);
  UI_box->addGroup(tab);
}

void ChartingState::addNoteUI() {
  using namespace fw::ui;
  auto tab = std::make_shared<TabGroup>("Note");
  const fw::Value* sec = section(curSection);
  const double len = sec ? drawLength(*sec) : 16;
  stepperSusLength =
      std::make_shared<NumericStepper>(10, 10, Conductor::stepCrochet / 2, 0, 0, Conductor::stepCrochet * len * 4, 0);
  stepperSusLength->name = "note_susLength";
  wire(*stepperSusLength);
  tab->add(stepperSusLength);
  tab->add(std::make_shared<UIText>(74, 10, 0, "Note Sustain Length"));
  tab->add(std::make_shared<Button>(10, 100, "Apply Data"));
  UI_box->addGroup(tab);
}

// ---- per frame ----

double ChartingState::instTime() const {
  return fw::G::sound.music ? static_cast<double>(fw::G::sound.music->time()) : 0.0;
}
void ChartingState::setInstTime(double ms) {
  if (fw::G::sound.music) fw::G::sound.music->setTime(static_cast<float>(ms));
}
bool ChartingState::instPlaying() const { return fw::G::sound.music && fw::G::sound.music->playing(); }
void ChartingState::pauseTracks() {
  if (fw::G::sound.music) fw::G::sound.music->pause();
  if (vocals) vocals->pause();
}

void ChartingState::update(float elapsed) {
  updateHeads();
  snapText->setText("Snap: 1/" + std::to_string(snap) + " (" +
                    (doSnapShit ? "Control to disable" : "Snap Disabled, Control to renable") +
                    ")\nAdd Notes: 1-8 (or click)\n");
  curStep = recalculateSteps();
  // Keys typed into a text field are the field's: no editor key acts meanwhile; the mouse still does.
  const bool typing = fw::ui::InputText::focused() != nullptr;
  if (!typing && isKey(fw::Key::CONTROL)) doSnapShit = !doSnapShit;
  Conductor::songPosition = instTime();
  if (typingShit && Song::string(song(), "song").value_or("") != typingShit->text()) {
    song()["song"] = typingShit->text();
    markDirty();
  }

  if (!typing) {
    static constexpr fw::Key digits[] = {fw::Key::ONE, fw::Key::TWO,   fw::Key::THREE, fw::Key::FOUR,
                                         fw::Key::FIVE, fw::Key::SIX, fw::Key::SEVEN, fw::Key::EIGHT};
    bool pressed[8];
    bool any = false;
    for (int i = 0; i < 8; ++i) any |= pressed[i] = isKey(digits[i]);
    if (any) {
      bool deleted = false;
      std::vector<fw::Ref<GridNote>> hits;
      curRenderedNotes->forEach([&](const fw::Ref<GridNote>& n) {
        const bool overlaps = n->x < strumLine->x + strumLine->width && n->x + n->width > strumLine->x &&
                              n->y < strumLine->y + strumLine->height && n->y + n->height > strumLine->y;
        if (overlaps && pressed[n->lane]) hits.push_back(n);
      });
      for (auto& n : hits) {
        deleteNote(n);
        FW_TRACE("deelte note");
        deleted = true;
      }
      if (!deleted)
        for (int lane = 0; lane < 8; ++lane)
          if (pressed[lane]) addNote(std::make_shared<GridNote>(Conductor::songPosition, lane));
    }
  }

  const fw::Value* shown = section(curSection);
  const int len = shown ? drawLength(*shown) : 16;
  strumLine->y = static_cast<float>(
      getYfromStrum(fmodKeep(Conductor::songPosition - sectionStartTime(), Conductor::stepCrochet * len)));

  if (playClaps) {
    curRenderedNotes->forEach([&](const fw::Ref<GridNote>& n) {
      if (!instPlaying()) return;
      const bool overlaps = n->x < strumLine->x + strumLine->width && n->x + n->width > strumLine->x &&
                            n->y < strumLine->y + strumLine->height && n->y + n->height > strumLine->y;
      if (overlaps && std::find(claps.begin(), claps.end(), n) == claps.end()) {
        claps.push_back(n);
        fw::G::sound.play(Paths::sound("SNAP"));
      }
    });
  }

  if (curBeat % 4 == 0 && curStep >= 16 * (curSection + 1)) {
    FW_TRACE(curStep);
    FW_TRACE(len * (curSection + 1));
    FW_TRACE("DUMBSHIT");
    if (!section(curSection + 1)) addSection();
    changeSection(curSection + 1, false);
  }

  const float mx = fw::G::mouse.x(), my = fw::G::mouse.y();
  const fw::Value* cur = section(curSection);
  const int curLen = cur ? drawLength(*cur) : 16;
  const bool inGrid = mx > gridBG->x && mx < gridBG->x + gridBG->width && my > gridBG->y &&
                      my < gridBG->y + static_cast<float>(GRID_SIZE * curLen);
  if (fw::G::mouse.justPressed() && !fw::ui::Widget::captured) {
    std::vector<fw::Ref<GridNote>> under;
    curRenderedNotes->forEach([&](const fw::Ref<GridNote>& n) {
      if (mx >= n->x && mx < n->x + n->width && my >= n->y && my < n->y + n->height) under.push_back(n);
    });
    if (!under.empty()) {
      for (auto& n : under) {
        if (fw::G::keys.pressed(fw::Key::CONTROL)) selectNote(n);
        else deleteNote(n);
      }
    } else if (inGrid) {
      addNote();
    }
  }
  if (inGrid) {
    dummyArrow->x = std::floor(mx / GRID_SIZE) * GRID_SIZE;
    dummyArrow->y = fw::G::keys.pressed(fw::Key::SHIFT) ? my : std::floor(my / GRID_SIZE) * GRID_SIZE;
  }

  if (!typing) handleKeys(elapsed);

  if (tempBpm != Song::number(song(), "bpm").value_or(NAN)) {
    song()["bpm"] = tempBpm;
    markDirty();
  }
  auto round2 = [](double v) { return std::floor(v * 100 + 0.5) / 100; };
  auto fmt = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return std::string(buf);
  };
  bpmTxt->setText(fmt(round2(Conductor::songPosition / 1000)) + " / " +
                  fmt(round2((fw::G::sound.music ? fw::G::sound.music->length() : 0) / 1000)) +
                  "\nSection: " + std::to_string(curSection) + "\nCurStep: " + std::to_string(curStep));

  MusicBeatState::update(elapsed);

  sinceAutosave_ += elapsed;
  if (dirty_ && sinceAutosave_ >= AUTOSAVE_INTERVAL) autosaveSong();
}

void ChartingState::handleKeys(float elapsed) {
  auto& keys = fw::G::keys;
  if (isKey(fw::Key::ENTER)) {
    leaveToPlay();
    return;
  }
  if (isKey(fw::Key::E)) changeNoteSustain(Conductor::stepCrochet);
  if (isKey(fw::Key::Q)) changeNoteSustain(-Conductor::stepCrochet);
  if (isKey(fw::Key::TAB)) {
    int tab = UI_box->selectedTab();
    if (keys.pressed(fw::Key::SHIFT)) {
      if (--tab < 0) tab = 2;
    } else if (++tab >= 3) {
      tab = 0;
    }
    UI_box->setSelectedTab(tab);
  }

  if (keys.pressed(fw::Key::CONTROL) && isKey(fw::Key::Z) && lastNote) {
    // Undo of the last deletion: the sprite is gone from the grid, so put its exact entry back.
    if (curRenderedNotes->contains(lastNote.get())) {
      FW_TRACE("delete note");
      deleteNote(lastNote);
    } else {
      FW_TRACE("add note");
      addNote(lastNote);
    }
  }
  if (!keys.pressed(fw::Key::CONTROL)) {
    const int step = keys.pressed(fw::Key::SHIFT) ? 4 : 1;
    if (isKey(fw::Key::RIGHT) || isKey(fw::Key::D)) changeSection(curSection + step);
    if (isKey(fw::Key::LEFT) || isKey(fw::Key::A)) changeSection(curSection - step);
  }
  if (isKey(fw::Key::SPACE)) togglePlayback();
  if (isKey(fw::Key::R)) resetSection(keys.pressed(fw::Key::SHIFT));
  if (instTime() < 0 || curStep < 0) setInstTime(0);

  const int wheel = fw::G::mouse.wheel;
  if (wheel != 0) {
    pauseTracks();
    claps.clear();
    const double stepMs = Conductor::stepCrochet;
    const double target = doSnapShit ? curStep * stepMs - wheel * stepMs / snap : instTime() - wheel * stepMs * 0.4;
    FW_TRACE(stepMs / snap);
    FW_TRACE(curStep * stepMs, " + ", stepMs / snap, " -> ", target);
    setInstTime(target);
    if (vocals) vocals->setTime(static_cast<float>(instTime()));
  }

  if (!keys.pressed(fw::Key::SHIFT)) {
    if (keys.pressed(fw::Key::W) || keys.pressed(fw::Key::S)) {
      pauseTracks();
      claps.clear();
      const double move = 700.0 * elapsed;
      setInstTime(instTime() + (keys.pressed(fw::Key::W) ? -move : move));
      if (vocals) vocals->setTime(static_cast<float>(instTime()));
    }
  } else if (isKey(fw::Key::W) || isKey(fw::Key::S)) {
    pauseTracks();
    const double move = 2 * Conductor::stepCrochet;
    setInstTime(instTime() + (isKey(fw::Key::W) ? -move : move));
    if (vocals) vocals->setTime(static_cast<float>(instTime()));
  }
}

// ---- grid ----

double ChartingState::getYfromStrum(double strumTime) const {
  return remap(strumTime, 0, 16 * Conductor::stepCrochet, gridBG->y, gridBG->y + gridBG->height);
}

double ChartingState::getStrumTime(double yPos) const {
  return remap(yPos, gridBG->y, gridBG->y + gridBG->height, 0, 16 * Conductor::stepCrochet);
}

void ChartingState::updateGrid() {
  const fw::Value* sec = section(curSection);
  const int len = sec ? drawLength(*sec) : 16;
  remove(gridBG);
  gridBG = std::make_shared<fw::GridOverlay>(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * len);
  add(gridBG);
  remove(gridBlackLine);
  gridBlackLine = std::make_shared<fw::Sprite>(gridBG->x + gridBG->width / 2);
  gridBlackLine->makeGraphic(2, static_cast<int>(gridBG->height), fw::color::BLACK);
  add(gridBlackLine);

  while (curRenderedNotes->length() > 0) curRenderedNotes->remove(curRenderedNotes->members[0], true);
  while (curRenderedSustains->length() > 0) curRenderedSustains->remove(curRenderedSustains->members[0], true);

  double tempo = Song::validTempo(song()).value_or(tempBpm > 0 ? tempBpm : 150);
  if (sec && sectionTempo(*sec)) {
    tempo = *sectionTempo(*sec);
  } else {
    for (int i = 0; i < curSection; ++i) {
      const fw::Value* s = section(i);
      if (!s || !Section::changesTempo(*s)) continue;
      if (auto t = sectionTempo(*s)) tempo = *t;
      else logBadTempoOnce(i);
    }
  }
  Conductor::changeBPM(tempo);
  if (!sec) return;

  const fw::Value* sel = selectedNote();
  const fw::Value* list = Song::array(*sec, "sectionNotes");
  if (!list) return;
  const double start = sectionStartTime();
  for (const fw::Value& entry : *list) {
    if (!entry.is_array() || entry.size() < 2 || !entry[0].is_number()) continue;
    const int lane = laneOf(entry);
    if (lane < 0) continue;
    const double time = entry[0].get<double>();
    const double sustain = entry.size() > 2 ? num(entry[2]) : 0;
    auto note = std::make_shared<GridNote>(time, lane);
    note->sustainLength = sustain;
    note->setGraphicSize(GRID_SIZE, GRID_SIZE);
    note->updateHitbox();
    note->x = std::floor(static_cast<float>(lane * GRID_SIZE));
    note->y = static_cast<float>(std::floor(getYfromStrum(fmodKeep(time - start, Conductor::stepCrochet * len))));
    if (sel && (*sel)[0].is_number() && (*sel)[0].get<double>() == time) lastNote = note;
    curRenderedNotes->add(note);
    if (sustain > 0) {
      auto bar = std::make_shared<fw::Sprite>(note->x + GRID_SIZE / 2.0f, note->y + GRID_SIZE);
      const double h = std::floor(remap(sustain, 0, Conductor::stepCrochet * len, 0, gridBG->height));
      bar->makeGraphic(8, static_cast<int>(std::clamp(h, 1.0, 65536.0)));
      curRenderedSustains->add(bar);
    }
  }
}

void ChartingState::updateHeads() {
  const std::string p1 = Song::string(song(), "player1").value_or("bf");
  const std::string p2 = Song::string(song(), "player2").value_or("dad");
  const bool mustHit = check_mustHitSection ? check_mustHitSection->checked() : true;
  if (leftIcon) leftIcon->animation.play(mustHit ? p1 : p2);
  if (rightIcon) rightIcon->animation.play(mustHit ? p2 : p1);
}

// ---- editing ----

void ChartingState::addNote(const fw::Ref<GridNote>& n) {
  fw::Value* sec = section(curSection);
  if (!sec) return;
  fw::Value& list = (*sec)["sectionNotes"];
  if (!list.is_array()) list = fw::Value::array();
  if (n) {
    list.push_back(fw::Value::array({n->strumTime, n->lane, n->sustainLength}));
  } else {
    const double time = getStrumTime(dummyArrow->y) + sectionStartTime();
    const int lane = static_cast<int>(std::floor(fw::G::mouse.x() / GRID_SIZE));
    list.push_back(fw::Value::array({time, lane, 0}));
  }
  selected_ = std::make_pair(curSection, static_cast<int>(list.size()) - 1);
  markDirty();
  updateGrid();
  updateNoteUI();
}

void ChartingState::deleteNote(const fw::Ref<GridNote>& note) {
  lastNote = note;
  fw::Value* sec = section(curSection);
  if (sec && (*sec)["sectionNotes"].is_array()) {
    fw::Value& list = (*sec)["sectionNotes"];
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      const fw::Value& e = list[i];
      if (!e.is_array() || e.size() < 2 || !e[0].is_number()) continue;
      if (e[0].get<double>() != note->strumTime || laneOf(e) != note->lane) continue;
      list.erase(list.begin() + i);
      markDirty();
      if (selected_ && selected_->first == curSection) {
        if (selected_->second == i) selected_.reset();
        else if (selected_->second > i) --selected_->second;
      }
    }
  }
  updateGrid();
}

void ChartingState::selectNote(const fw::Ref<GridNote>& note) {
  const fw::Value* sec = section(curSection);
  if (const fw::Value* list = sec ? Song::array(*sec, "sectionNotes") : nullptr) {
    for (int i = 0; i < static_cast<int>(list->size()); ++i) {
      const fw::Value& e = (*list)[i];
      if (e.is_array() && e.size() >= 2 && e[0].is_number() && e[0].get<double>() == note->strumTime &&
          laneOf(e) == note->lane)
        selected_ = std::make_pair(curSection, i);
    }
  }
  updateGrid();
  updateNoteUI();
}

void ChartingState::changeNoteSustain(double value) {
  if (fw::Value* sel = selectedNote()) {
    if (sel->size() > 2 && (*sel)[2].is_number()) {
      (*sel)[2] = std::max((*sel)[2].get<double>() + value, 0.0);
      markDirty();
    }
    stepperSusLength->setValue(sel->size() > 2 ? num((*sel)[2]) : 0);
  }
  updateGrid();
}

void ChartingState::addSection(int lengthInSteps) {
  fw::Value sec = fw::Value::object();
  sec["lengthInSteps"] = lengthInSteps;
  sec["bpm"] = song()["bpm"];
  sec["changeBPM"] = false;
  sec["mustHitSection"] = true;
  sec["sectionNotes"] = fw::Value::array();
  sec["typeOfSection"] = 0;
  sec["altAnim"] = false;
  song()["notes"].push_back(std::move(sec));
  markDirty();
}

fw::Value ChartingState::newSection(int lengthInSteps, bool mustHitSection, bool altAnim) const {
  fw::Value sec = fw::Value::object();
  sec["lengthInSteps"] = lengthInSteps;
  sec["bpm"] = song()["bpm"];
  sec["changeBPM"] = false;
  sec["mustHitSection"] = mustHitSection;
  sec["sectionNotes"] = fw::Value::array();
  sec["typeOfSection"] = 0;
  sec["altAnim"] = altAnim;
  return sec;
}

void ChartingState::copySection(int sectionNum) {
  const int target = std::max(curSection, sectionNum);
  const int source = target - sectionNum;
  fw::Value* to = section(target);
  fw::Value* from = section(source);
  if (!to || !from) {
    FW_TRACE("No section to copy from ", source, " to ", target, "; nothing copied");
    return;
  }
  const double offset = Conductor::stepCrochet * (drawLength(*to) * sectionNum);
  const fw::Value notes = (*from)["sectionNotes"].is_array() ? (*from)["sectionNotes"] : fw::Value::array();
  fw::Value& dest = (*to)["sectionNotes"];
  if (!dest.is_array()) dest = fw::Value::array();
  for (const fw::Value& e : notes) {
    if (!e.is_array() || e.size() < 2 || !e[0].is_number()) continue;
    dest.push_back(fw::Value::array({e[0].get<double>() + offset, e[1], e.size() > 2 ? e[2] : fw::Value(0)}));
  }
  markDirty();
  updateGrid();
}

void ChartingState::clearSection() {
  if (fw::Value* sec = section(curSection)) (*sec)["sectionNotes"] = fw::Value::array();
  if (selected_ && selected_->first == curSection) selected_.reset();
  markDirty();
  updateGrid();
}

void ChartingState::clearSong() {
  for (int i = 0; i < sectionCount(); ++i)
    if (fw::Value* sec = section(i)) (*sec)["sectionNotes"] = fw::Value::array();
  selected_.reset();
  markDirty();
  updateGrid();
}

void ChartingState::resetChart() {
  for (int i = 0; i < sectionCount(); ++i) {
    fw::Value* sec = section(i);
    if (sec && (*sec)["sectionNotes"].is_array() && !(*sec)["sectionNotes"].empty())
      (*sec)["sectionNotes"] = fw::Value::array();
  }
  selected_.reset();
  markDirty();
  resetSection(true);
}

void ChartingState::swapSection() {
  fw::Value* sec = section(curSection);
  if (!sec || !(*sec)["sectionNotes"].is_array()) return;
  for (fw::Value& e : (*sec)["sectionNotes"])
    if (const int lane = laneOf(e); lane >= 0) e[1] = (lane + 4) % 8;
  markDirty();
  updateGrid();
}

void ChartingState::resetSection(bool songBeginning) {
  updateGrid();
  pauseTracks();
  setInstTime(sectionStartTime());
  if (songBeginning) {
    setInstTime(0);
    curSection = 0;
  }
  if (vocals) vocals->setTime(static_cast<float>(instTime()));
  Conductor::songPosition = instTime();
  updateCurStep();
  updateGrid();
  updateSectionUI();
}

void ChartingState::changeSection(int sec, bool updateMusic) {
  FW_TRACE("changing section", sec);
  if (!section(sec)) {
    FW_TRACE("bro wtf I AM NULL");
    return;
  }
  FW_TRACE("naw im not null");
  curSection = sec;
  updateGrid();
  if (updateMusic) {
    pauseTracks();
    setInstTime(sectionStartTime());
    if (vocals) vocals->setTime(static_cast<float>(instTime()));
    Conductor::songPosition = instTime();
    updateCurStep();
  }
  updateGrid();
  updateSectionUI();
}

void ChartingState::shiftNotes(int measure, int step, int ms) {
  const double bpm = Song::validTempo(song()).value_or(tempBpm > 0 ? tempBpm : 150);
  const double beat = 60000 / bpm;
  const double shift = (measure * 4 + step / 4.0) * beat + ms;
  const int added = static_cast<int>(std::trunc(shift / beat / 4));
  FW_TRACE(shift, " ", added);

  fw::Value& old = song()["notes"];
  const int count = sectionCount();
  // Start times of the old sections from each one's own tempo and length, to find where notes lie.
  std::vector<double> starts;
  double t = 0, tempo = bpm;
  for (int i = 0; i < count; ++i) {
    starts.push_back(t);
    if (auto st = sectionTempo(old[i])) tempo = *st;
    t += drawLength(old[i]) * (60000 / tempo / 4);
  }
  fw::Value fresh = fw::Value::array();
  if (shift > 0)
    for (int i = 0; i < added; ++i) fresh.push_back(newSection());
  // Each section keeps its own keys; its notes are gathered anew below.
  for (int i = 0; i < count; ++i) {
    fw::Value copy = old[i].is_object() ? old[i] : newSection();
    copy["sectionNotes"] = fw::Value::array();
    fresh.push_back(std::move(copy));
  }
  // New starts of the list: the inserted sections at the base tempo, then the old ones moved by the shift.
  std::vector<double> newStarts;
  const int front = static_cast<int>(fresh.size()) - count;
  for (int i = 0; i < front; ++i) newStarts.push_back(i * 4 * beat);
  for (int i = 0; i < count; ++i) newStarts.push_back(starts[i] + front * 4 * beat);
  double endTime = count > 0 ? t + front * 4 * beat : front * 4 * beat;
  for (int i = 0; i < count; ++i) {
    const fw::Value* list = old[i].is_object() ? Song::array(old[i], "sectionNotes") : nullptr;
    if (!list) continue;
    for (fw::Value entry : *list) {
      if (!entry.is_array() || entry.empty() || !entry[0].is_number()) continue;
      const double nt = std::max(entry[0].get<double>() + shift, 0.0);
      entry[0] = nt;
      while (nt >= endTime) {  // past the end: add default sections
        newStarts.push_back(endTime);
        fresh.push_back(newSection());
        endTime += 4 * beat;
      }
      int target = 0;
      for (int k = 0; k < static_cast<int>(newStarts.size()); ++k)
        if (newStarts[k] <= nt) target = k;
      fresh[target]["sectionNotes"].push_back(std::move(entry));
    }
  }
  old = std::move(fresh);
  selected_.reset();
  if (curSection >= sectionCount()) curSection = std::max(0, sectionCount() - 1);
  markDirty();
  updateGrid();
  updateSectionUI();
  updateNoteUI();
}

int ChartingState::recalculateSteps() {
  BpmChangeEvent last{0, 0, 0};
  const double time = instTime();
  for (const BpmChangeEvent& e : Conductor::bpmChangeMap)
    if (time > e.songTime) last = e;
  if (Conductor::stepCrochet > 0 && std::isfinite(Conductor::stepCrochet))
    curStep = last.stepTime + static_cast<int>(std::floor((time - last.songTime) / Conductor::stepCrochet));
  updateBeat();
  return curStep;
}

double ChartingState::sectionStartTime() const {
  double tempo = Song::validTempo(song()).value_or(tempBpm > 0 ? tempBpm : 150);
  double pos = 0;
  for (int i = 0; i < curSection; ++i) {
    const fw::Value* sec = section(i);
    if (sec && Section::changesTempo(*sec)) {
      if (auto t = sectionTempo(*sec)) tempo = *t;
    }
    pos += 4 * (60000 / tempo);
  }
  return pos;
}

double ChartingState::stepStartTime(int step) const {
  return num(song()["bpm"]) / (step / 4.0) / 60;
}

fw::Value ChartingState::getNotes() const {
  fw::Value out = fw::Value::array();
  for (int i = 0; i < sectionCount(); ++i) {
    const fw::Value* sec = section(i);
    out.push_back(sec && (*sec)["sectionNotes"].is_array() ? (*sec)["sectionNotes"] : fw::Value::array());
  }
  return out;
}

// ---- tabs ----

void ChartingState::getEvent(const std::string& id, fw::ui::Widget& sender) {
  if (id == "click_check_box") {
    auto* box = dynamic_cast<fw::ui::CheckBox*>(&sender);
    fw::Value* sec = section(curSection);
    if (!box || !sec) return;
    const std::string& label = box->label();
    if (label == "Alternate Animation") (*sec)["altAnim"] = box->checked();
    else if (label == "Camera Points to P1?") (*sec)["mustHitSection"] = box->checked();
    else if (label == "Change BPM") (*sec)["changeBPM"] = box->checked();
    else return;
    markDirty();
    return;
  }
  if (id != "change_numeric_stepper") return;
  auto* s = dynamic_cast<fw::ui::NumericStepper*>(&sender);
  if (!s) return;
  const double v = s->value();
  const std::string& name = s->name;
  fw::Value* sec = section(curSection);
  if (name == "section_length") {
    if (v <= 4) s->setValue(4);
    if (!sec) return;
    (*sec)["lengthInSteps"] = static_cast<int>(s->value());
    markDirty();
    updateGrid();
  } else if (name == "song_speed") {
    if (v <= 0) s->setValue(0);
    song()["speed"] = s->value();
    markDirty();
  } else if (name == "song_bpm") {
    if (v <= 0) s->setValue(1);
    tempBpm = static_cast<int>(s->value());
    Conductor::mapBPMChanges(song());
    Conductor::changeBPM(static_cast<int>(s->value()));
    markDirty();
  } else if (name == "note_susLength") {
    fw::Value* sel = selectedNote();
    if (!sel) return;
    if (v <= 0) s->setValue(0);
    while (sel->size() < 3) sel->push_back(0);
    (*sel)[2] = s->value();
    markDirty();
    updateGrid();
  } else if (name == "section_bpm") {
    if (v <= 1) s->setValue(1);
    if (!sec) return;
    (*sec)["bpm"] = static_cast<int>(s->value());
    markDirty();
    updateGrid();
  } else if (name == "song_vocalvol") {
    if (v <= 0.1) s->setValue(0.1);
    if (vocals) vocals->setVolume(static_cast<float>(s->value()));
  } else if (name == "song_instvol") {
    if (v <= 0.1) s->setValue(0.1);
    if (fw::G::sound.music) fw::G::sound.music->setVolume(static_cast<float>(s->value()));
  }
}

void ChartingState::updateSectionUI() {
  const fw::Value* sec = section(curSection);
  if (!sec || !stepperLength) return;
  stepperLength->setValue(Song::number(*sec, "lengthInSteps").value_or(16));
  check_mustHitSection->setChecked(Song::boolean(*sec, "mustHitSection").value_or(false));
  check_altAnim->setChecked(Song::boolean(*sec, "altAnim").value_or(false));
  check_changeBPM->setChecked(Section::changesTempo(*sec));
  stepperSectionBPM->setValue(Song::number(*sec, "bpm").value_or(Conductor::bpm));
}

void ChartingState::updateNoteUI() {
  const fw::Value* sel = selectedNote();
  if (sel && stepperSusLength) stepperSusLength->setValue(sel->size() > 2 ? num((*sel)[2]) : 0);
}

// ---- playback ----

void ChartingState::loadSong(const std::string& daSong) {
  if (fw::G::sound.music) fw::G::sound.music->stop();
  const std::string inst = Paths::inst(daSong), voices = Paths::voices(daSong);
  if (!fw::Assets::exists(inst, fw::AssetType::MUSIC) && !fw::Assets::exists(inst, fw::AssetType::SOUND))
    fw::Notice::show("No instrumental for \"" + daSong + "\": playing silence");
  if (Song::boolean(song(), "needsVoices").value_or(true) && !fw::Assets::exists(voices, fw::AssetType::SOUND) &&
      !fw::Assets::exists(voices, fw::AssetType::MUSIC))
    fw::Notice::show("No voices for \"" + daSong + "\": playing silence");
  fw::G::sound.playMusic(inst, 0.6f);
  if (vocals) {
    fw::G::sound.list.remove(vocals, true);
    vocals->destroy();
  }
  vocals = fw::G::sound.load(voices);
  pauseTracks();
  if (fw::G::sound.music) {
    fw::G::sound.music->onComplete = [this] {
      if (vocals) {
        vocals->pause();
        vocals->setTime(0);
      }
      fw::G::sound.music->pause();
      fw::G::sound.music->setTime(0);
      changeSection();
    };
  }
}

void ChartingState::togglePlayback() {
  if (instPlaying()) {
    pauseTracks();
    claps.clear();
    return;
  }
  if (vocals) vocals->play();
  if (fw::G::sound.music) fw::G::sound.music->play();
}

void ChartingState::beatHit() {
  FW_TRACE("beat");
  MusicBeatState::beatHit();
  if (player2 && player2->curAnimName().rfind("sing", 0) != 0) player2->playAnim("idle");
  if (player1) player1->dance();
}

void ChartingState::leaveToPlay() {
  // A chart the play screen cannot play keeps the editor open, with the notice saying why.
  if (!PlayableChart::check(song())) return;
  lastSection = curSection;
  if (dirty_) autosaveSong();
  if (fw::G::sound.music) {
    fw::G::sound.music->onComplete = nullptr;
    fw::G::sound.music->stop();
  }
  if (vocals) vocals->stop();
  LoadingState::loadAndSwitchState(std::make_shared<PlayState>());
}

void ChartingState::destroy() {
  if (dirty_) autosaveSong();
  if (fw::G::sound.music) fw::G::sound.music->onComplete = nullptr;
  MusicBeatState::destroy();
}

// ---- files ----

std::string ChartingState::chartJson(const fw::Value& chart) {
  fw::Value root = fw::Value::object();
  root["song"] = chart;
  std::string out;
  writeJson(root, out);
  return out;
}

std::string ChartingState::proposedFileName(const std::string& songName) {
  std::string name = Paths::toLowerCase(songName);
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0' || static_cast<unsigned char>(c) < 0x20 || c == '*' ||
        c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      c = '_';
  if (name.empty() || name == "." || name == "..") name = std::string(name.size() + (name.empty() ? 1 : 0), '_');
  return name + ".json";
}

void ChartingState::saveLevel() {
  const std::string text = std::string(CoolUtil::trim(chartJson(song())));
  if (text.empty()) return;
  const std::string name = proposedFileName(Song::string(song(), "song").value_or(""));
  std::string chosenOrError;
  switch (saveDialog ? saveDialog(name, text, chosenOrError) : platform::SaveDialogResult::Cancelled) {
    case platform::SaveDialogResult::Saved: fw::Notice::show("Saved " + name); break;
    case platform::SaveDialogResult::Failed: fw::Notice::show("Chart save failed: " + chosenOrError); break;
    case platform::SaveDialogResult::Cancelled: break;
  }
}

void ChartingState::autosaveSong() {
  fw::G::save.data["autosave"] = chartJson(song());
  fw::G::save.flush();
  dirty_ = false;
  sinceAutosave_ = 0;
}

void ChartingState::loadAutosave() {
  const fw::Value& stored = fw::G::save.data.contains("autosave") ? fw::G::save.data["autosave"] : fw::Value();
  if (!stored.is_string()) {
    fw::Notice::show("No autosave to load");
    return;
  }
  try {
    fw::Value chart = Song::parseJSONshit(stored.get<std::string>(), "autosave");
    dirty_ = false;
    PlayState::SONG = std::move(chart);
  } catch (const std::exception& e) {
    fw::Notice::show(std::string("Could not load the autosave: ") + e.what());
    return;
  }
  LoadingState::loadAndSwitchState(std::make_shared<ChartingState>());
}

void ChartingState::loadJson(const std::string& songName) {
  static const char* const suffixes[] = {"-easy", "", "-hard"};
  const int diff = PlayState::storyDifficulty;
  const std::string suffix = diff >= 0 && diff <= 2 ? suffixes[diff] : "";
  const std::string folder = Paths::songFolderName(songName);
  try {
    fw::Value chart = Song::loadFromJson(folder + suffix, folder);
    if (dirty_) autosaveSong();  // the edits made here stay in the autosave
    PlayState::SONG = std::move(chart);
  } catch (const std::exception& e) {
    fw::Notice::show(std::string("Could not reload the chart: ") + e.what());
    return;
  }
  LoadingState::loadAndSwitchState(std::make_shared<ChartingState>());
}
