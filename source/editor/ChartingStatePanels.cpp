// The chart editor's tabs: building the Song, Section, Note and Assets panels and acting on their widgets.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "editor/ChartingState.h"
#include "core/Conductor.h"
#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "core/Section.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Trace.h"
#include "framework/ui/Button.h"
#include "framework/ui/UIText.h"

// Sends a widget's events to getEvent, which tells steppers apart by name and checkboxes by label.
// The handler holds a pointer to this editor, so a wired widget must not raise events after the
// editor is gone.
void ChartingState::wire(fw::ui::Widget& widget) {
  widget.onEvent = [this](const std::string& id, fw::ui::Widget& sender) { getEvent(id, sender); };
}

// Returns the lines of a data list, or nothing with the reason in problem: "missing", the loader's
// own reason, or "empty". On success problem is left untouched.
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
  // all_of is true for a vector without entries, so a file with no lines and one with only blank
  // lines both count as empty. Blank lines among real entries are kept.
  if (std::all_of(entries.begin(), entries.end(), [](const std::string& e) { return e.empty(); })) {
    problem = "empty";
    return std::nullopt;
  }
  return entries;
}

// Builds a menu that writes the chosen entry into the given chart field. Without a list the
// chart's present value is the only choice, so the menu still shows something. The callback copies
// the entries but keeps only the pointer to the field name, so that must be a string literal or
// live as long as the menu.
fw::Ref<fw::ui::DropDownMenu> ChartingState::listDropDown(float x, float y,
                                                          const std::optional<std::vector<std::string>>& list,
                                                          const char* field) {
  const std::string current = Song::string(song(), field).value_or("");
  const std::vector<std::string> entries = list ? *list : std::vector<std::string>{current};
  auto menu = std::make_shared<fw::ui::DropDownMenu>(
      x, y, fw::ui::DropDownMenu::makeStrIdLabelArray(entries), [this, entries, field](const std::string& id) {
        char* end = nullptr;
        long index = std::strtol(id.c_str(), &end, 10);
        // The menu passes the entry's index as text: "2" picks the third entry. Text without a
        // number, or an index out of range, falls back to the first.
        if (end == id.c_str() || index < 0 || index >= static_cast<long>(entries.size())) index = 0;
        if (entries.empty()) return;
        song()[field] = entries[static_cast<std::size_t>(index)];
        markDirty();
      });
  menu->setSelectedLabel(current);
  return menu;
}

// Builds the Song and Assets tabs from the loaded chart and the current tracks. UI_box and
// strumLine must exist by now, since both are used at the end.
void ChartingState::addSongUI() {
  using namespace fw::ui;
  auto tab = std::make_shared<TabGroup>("Song");
  // This field has no callback; update() compares its text with the chart on each frame and stores
  // any change.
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
  // Muting affects only the track's volume in the editor. Nothing is written to the chart, so it
  // is not marked as edited.
  check_mute_inst->callback = [this] {
    if (fw::G::sound.music) fw::G::sound.music->setVolume(check_mute_inst->checked() ? 0.0f : 1.0f);
  };
  tab->add(check_mute_inst);
  auto save = std::make_shared<Button>(110, 8, "Save", [this] { saveLevel(); });
  tab->add(save);
  const float rx = 110 + Button::WIDTH + 10;
  // Uses the song name at the moment of the click, so a renamed song loads the audio for its new
  // name.
  tab->add(
      std::make_shared<Button>(rx, 8, "Reload Audio", [this] { loadSong(Song::string(song(), "song").value_or("")); }));
  tab->add(std::make_shared<Button>(
      rx, 38, "Reload JSON", [this] { loadJson(Paths::toLowerCase(Song::string(song(), "song").value_or(""))); }));
  tab->add(std::make_shared<Button>(rx, 68, "load autosave", [this] { loadAutosave(); }));

  // Makes one stepper for this tab. The name is what getEvent goes by, so it has to match a name
  // there for a change to take effect. The value is set before wiring, so filling it in does not
  // reach getEvent as an edit.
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
  // The names of the three shift steppers match nothing in getEvent, so changing them does nothing
  // by itself; their values are read when Shift is pressed.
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
  // Covers only the checkboxes added so far, so it has to stay below the last one. Their work is
  // done by their own callbacks, as getEvent has no key for these labels.
  for (const auto& m : tab->members())
    if (auto* cb = dynamic_cast<CheckBox*>(m.get())) wire(*cb);

  // Each list is read once; the player drop-downs share "characterList".
  std::map<std::string, std::optional<std::vector<std::string>>> lists;
  std::string unread;
  // A failed read is stored too, so "characterList" is tried and reported once though two menus
  // use it. The returned reference stays good because adding to a std::map does not move its other
  // entries.
  auto list = [&](const std::string& name) -> const std::optional<std::vector<std::string>>& {
    if (auto it = lists.find(name); it != lists.end()) return it->second;
    std::string problem;
    auto entries = readList(name, problem);
    // Failures are gathered into one text, such as "data/stageList.txt (missing)", so that a
    // single notice covers them all.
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

// Builds the Section tab with starting values; updateSectionUI later fills in those of the section
// being shown.
void ChartingState::addSectionUI() {
  using namespace fw::ui;
  auto tab = std::make_shared<TabGroup>("Section");
  const fw::Value* sec = section(curSection);
  stepperLength = std::make_shared<NumericStepper>(10, 10, 4, 0, 0, 999, 0);
  stepperLength->name = "section_length";
  // Both a missing section and a section without a length count as 16 steps.
  stepperLength->setValue(sec ? Song::number(*sec, "lengthInSteps").value_or(16) : 16);
  tab->add(stepperLength);
  tab->add(std::make_shared<UIText>(74, 10, 0, "Section Length (in steps)"));
  // The section tempo never goes below 1: a 0 tempo would stop the clock.
  stepperSectionBPM = std::make_shared<NumericStepper>(10, 80, 1, Conductor::bpm, 1, 999, 0);
  stepperSectionBPM->name = "section_bpm";
  stepperSectionBPM->setValue(Conductor::bpm);
  tab->add(stepperSectionBPM);
  // Left out of the wiring below, because its value matters only when the copy button is pressed.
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
  // Wiring comes last, after the starting values are set, so building the tab does not edit the
  // chart through getEvent.
  for (auto* w : std::initializer_list<Widget*>{stepperLength.get(), stepperSectionBPM.get(),
                                                check_mustHitSection.get(), check_altAnim.get(), check_changeBPM.get()})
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

// ---- tabs ----

void ChartingState::getEvent(const std::string& id, fw::ui::Widget& sender) {
  if (id == "click_check_box") {
    auto* box = dynamic_cast<fw::ui::CheckBox*>(&sender);
    if (!box) return;
    const std::string& label = box->label();
    // The label shown on the checkbox decides which section field is written, so rewording one in
    // addSectionUI without changing it here would cut the link.
    const char* key = label == "Alternate Animation"    ? "altAnim"
                      : label == "Camera Points to P1?" ? "mustHitSection"
                      : label == "Change BPM"           ? "changeBPM"
                                                        : nullptr;
    // The Song tab's checkboxes also arrive here, match no label and are left to their own
    // callbacks.
    if (key) edits_.setSectionValue(curSection, key, box->checked());
    return;
  }
  if (id != "change_numeric_stepper") return;
  auto* s = dynamic_cast<fw::ui::NumericStepper*>(&sender);
  if (!s) return;
  const double v = s->value();
  const std::string& name = s->name;
  if (name == "section_length") {
    // The widget itself goes down to 0, but a section is kept at 4 steps or more: entering 0 shows
    // and stores 4.
    if (v <= 4) s->setValue(4);
    // When setSectionValue returns false the redraw is skipped. Otherwise the grid has to be
    // rebuilt, as its height follows the length.
    if (!edits_.setSectionValue(curSection, "lengthInSteps", static_cast<int>(s->value()))) return;
    updateGrid();
  } else if (name == "song_speed") {
    if (v <= 0) s->setValue(0);
    song()["speed"] = s->value();
    markDirty();
  } else if (name == "song_bpm") {
    if (v <= 0) s->setValue(1);
    // The chart's own bpm is not written here; update() copies tempBpm into it when it sees that
    // the two differ.
    tempBpm = static_cast<int>(s->value());
    Conductor::mapBPMChanges(song());
    Conductor::changeBPM(static_cast<int>(s->value()));
    markDirty();
  } else if (name == "note_susLength") {
    // Without a selected note there is nothing to change, and the stepper keeps the number that
    // was entered.
    if (!selectedNote()) return;
    if (v <= 0) s->setValue(0);
    edits_.setSustain(s->value());
    updateGrid();
  } else if (name == "section_bpm") {
    if (v <= 1) s->setValue(1);
    if (!edits_.setSectionValue(curSection, "bpm", static_cast<int>(s->value()))) return;
    // Redrawing also recalculates the tempo in force, so the Conductor takes up the section's new
    // value.
    updateGrid();
  } else if (name == "song_vocalvol") {
    // Volumes go to the playing track and not into the chart, so neither volume branch marks it as
    // edited.
    if (v <= 0.1) s->setValue(0.1);
    if (vocals) vocals->setVolume(static_cast<float>(s->value()));
  } else if (name == "song_instvol") {
    if (v <= 0.1) s->setValue(0.1);
    if (fw::G::sound.music) fw::G::sound.music->setVolume(static_cast<float>(s->value()));
  }
}

// Copies the current section's values into the tab, and is called after each section change. The
// one check on stepperLength covers the other widgets as well, since addSectionUI creates them all
// together.
void ChartingState::updateSectionUI() {
  const fw::Value* sec = section(curSection);
  if (!sec || !stepperLength) return;
  stepperLength->setValue(Song::number(*sec, "lengthInSteps").value_or(16));
  // A section that lacks the field shows as unticked, although the box itself starts out ticked.
  check_mustHitSection->setChecked(Song::boolean(*sec, "mustHitSection").value_or(false));
  check_altAnim->setChecked(Song::boolean(*sec, "altAnim").value_or(false));
  check_changeBPM->setChecked(Section::changesTempo(*sec));
  // A section without a tempo of its own shows the one now in force.
  stepperSectionBPM->setValue(Song::number(*sec, "bpm").value_or(Conductor::bpm));
}

// With no note selected the stepper keeps its last value; it is not reset to 0.
void ChartingState::updateNoteUI() {
  const fw::Value* sel = selectedNote();
  if (sel && stepperSusLength) stepperSusLength->setValue(ChartEdits::sustainOf(*sel));
}
