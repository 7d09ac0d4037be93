// Text lists, dialogue scripts, the sample script, the intro mod and the fonts.
#include <cmath>

#include "Canvas.h"
#include "Jobs.h"
#include "Songs.h"

namespace cg {

namespace {

// With finalNewline off, the last line gets no line break: {"a", "b"} gives "a\nb", otherwise
// "a\nb\n". An empty list gives an empty string either way, because the loop never runs.
std::string joinLines(const std::vector<std::string>& lines, bool finalNewline = true) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    s += lines[i];
    if (i + 1 < lines.size() || finalNewline) s += "\n";
  }
  return s;
}

// The intro text is split raw on "\n", so it must not end with one (that would make an empty pair).
const std::vector<std::string> INTRO = {
    "shoutouts to--the cloud kingdom", "press the arrows--not the panic", "sing it back--sing it better",
    "one more song--said everyone",    "rhythm is a--contact sport",      "made of math--and good vibes",
    "left down up right--repeat",      "no samples--only sine waves",     "beep boop--means hello",
    "hold the note--hold your breath",
};
// Each entry has the same form as those of INTRO, two halves parted by "--", and the list is
// likewise written without a final newline.
const std::vector<std::string> MOD_INTRO = {
    "hello from--the intro mod",   "mods can--replace me", "this line--came from a mod", "your text--goes here",
    "loaded over--the base files", "a tiny mod--says hi",  "swap the--words around",     "mods folder--works fine",
};

// The key serves twice in the output path, as the folder and as the start of the file name, so
// "senpai" becomes assets/data/senpai/senpaiDialogue.txt. Every line opens with a speaker tag
// between colons, and the lines keep the order given here.
const std::vector<std::pair<std::string, std::vector<std::string>>> DIALOGUE = {
    {"nothing-rocks",
     {":dad:Welcome up to Cloudsville, little one.", ":bf:Beep bop!", ":dad:Think you can keep up up here?",
      ":bf:Skee-bop bap!", ":dad:Then show me: follow my lead."}},
    {"godlike",
     {":dad:Not bad for someone stuck on the ground.", ":bf:Bap!", ":dad:This time the clouds sing along.",
      ":bf:Beep boop bee!", ":dad:Ready: 3, 2, 1..."}},
    {"tension",
     {":dad:The wind is picking up.", ":bf:Skadoo?", ":dad:Last song. No holding back now.", ":bf:Bep!",
      ":dad:Stay on the beat or fall off the cloud!"}},
    {"senpai",
     {":dad:Ah, a new challenger at school?", ":bf:Beep!", ":dad:I'm the best singer here, you know.",
      ":bf:Bop bee bap!", ":dad:Fine. Let's see what you've got."}},
    {"roses",
     {":dad:Not bad... for an amateur.", ":bf:Bee-bop!", ":dad:Now you're really getting on my nerves.", ":bf:Bap?",
      ":dad:No more mister nice guy!"}},
    {"thorns",
     {":dad:You won't leave this place.", ":bf:...Beep?", ":dad:Sing with me. Forever.", ":bf:Skee-bop!",
      ":dad:Then let's finish this: one last song."}},
};

// The LUA delimiter lets the script hold quotes and brackets without escapes; the text must not
// contain the closing delimiter itself. What the script switches on at one beat is put back at a
// later one: showOnlyStrums at 24 and 32, the strum line hidden at 44 and shown at 48, "monster"
// at 48 and "spooky" at 56. Moving one beat of a pair means checking the other. The sway is halved
// for scroll speeds above 2, so difficulty 0 goes from 8 to 4 and then to 2. update does nothing
// until songPos exists.
const char* MODCHART =
    R"LUA(-- South: a sample song script. The chunk itself only defines functions; the host's functions and
-- globals are there once it has run, so everything that calls them waits for the hooks.

function start(song)
  wobble = 8
  if difficulty == 0 then wobble = 4 end
  if scrollspeed > 2 then wobble = wobble / 2 end
  beatSeconds = 60 / bpm
  lastKey = ""
  lastInfo = ""
  windowScale = 1
  local sw = getScreenWidth()
  if sw ~= nil and sw > 0 then windowScale = getWindowWidth() / sw end

  -- A sign that fades in above the stage and goes away again.
  makeSprite("sign", "sign", true)
  setActorX(math.floor(screenWidth / 2) - 128, "sign")
  if downscroll == 1 then setActorY(60, "sign") else setActorY(math.floor(strumLineY) + 120, "sign") end
  setActorScale(1, "sign")
  setActorAlpha(0, "sign")
  tweenFadeIn("sign", 1, 1.5, "signShown")
end

function signShown(id)
  tweenFadeOut(id, 0, 1.5, "signGone")
end

function signGone(id)
  destroySprite(id)
end

function update(elapsed)
  -- The song clock only exists once the song has started.
  if songPos == nil then return end
  local sway = wobble * math.sin(songPos / crochet)
  setActorX(defaultStrum4X + sway, 4)
  setActorX(defaultStrum5X + sway, 5)
  setActorX(defaultStrum6X + sway, 6)
  setActorX(defaultStrum7X + sway, 7)
  -- A small tilt from beat 32 to 40, then straight again.
  if curBeat >= 32 and curBeat < 40 then
    if curBeat % 2 == 0 then cameraAngle = 1.5 else cameraAngle = -1.5 end
    camHudAngle = -cameraAngle / 2
  else
    cameraAngle = 0
    camHudAngle = 0
  end
end

function beatHit(beat)
  if beat % 16 == 0 then
    tweenCameraZoom(1.1, beatSeconds / 2, "")
    playActorAnimation("boyfriend", "hey", true, false)
  end
  if beat % 8 == 4 then setHudZoom(1.03) end
  if beat == 8 then tweenPosOut(0, defaultStrum0X, defaultStrum0Y + 20, 0.4, "") end
  if beat == 12 then tweenPosOut(0, defaultStrum0X, defaultStrum0Y, 0.4, "") end
  if beat == 16 then followXOffset = 20 end
  if beat == 20 then followXOffset = -20 end
  if beat == 24 then followXOffset = 0 end
  if beat == 24 then showOnlyStrums = 1 end
  if beat == 32 then showOnlyStrums = 0 end
  if beat == 44 then strumLine1Visible = 0 end
  if beat == 48 then strumLine1Visible = 1 end
  if beat == 48 then changeDadCharacter("monster") end
  if beat == 56 then changeDadCharacter("spooky") end
end

function stepHit(step)
  if step % 32 == 0 and anyNotes() then
    local count = getRenderedNotes()
    local first = getRenderedNoteStrumtime(0)
    local held = isSustain(0)
    local health = getProperty("health")
    lastInfo = count .. " notes, next at " .. first .. " ms, held " .. tostring(held) .. ", health " .. tostring(health)
  end
end

function playerOneSing(lane, pos)
  tweenAngle(4 + lane, 360, 0.2, "straighten")
end

function straighten(id)
  setActorAngle(0, id)
end

function playerTwoSing(lane, pos)
end

function playerOneMiss(lane, pos)
  tweenHudPosOut(8, 0, 0.05, "hudBack")
end

function hudBack(id)
  tweenHudPos(0, 0, 0.1, "")
end

function keyPressed(key)
  lastKey = key
end

function playerOneTurn()
  cameraX = getCameraX()
end

function playerTwoTurn()
  dadX = getActorX("dad")
end
)LUA";

// Draws the picture that the script shows as its "sign" sprite. The script centres it by
// subtracting 128, half of the width used here, so a change of width has to be made in both
// places.
void signImage(Sink& sink) {
  Image img(256, 128);
  cairo_t* cr = img.c();
  // Two posts and a board, lettered.
  const Rgb wood = Rgb::hex(0x8a5a2b), dark = Rgb::hex(0x2b1a0c);
  // The posts run from y 80 to 126 and the board painted after them reaches down to 92, which
  // hides their top 12 pixels. They stand 40 pixels from either edge: 202 + 14 = 216, and 256 -
  // 216 = 40. Both rectangles share one path, so a single call paints them.
  cairo_rectangle(cr, 40, 80, 14, 46);
  cairo_rectangle(cr, 202, 80, 14, 46);
  fillStroke(cr, wood.darker(0.2), dark, 3);
  roundRect(cr, 8, 8, 240, 84, 12);
  fillStroke(cr, wood, dark, 5);
  // Grain lines at y 30, 52 and 74. Each cairo_move_to starts a new piece of the path, so the one
  // stroke after the loop draws three separate lines.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 16, 30 + i * 22);
    cairo_line_to(cr, 240, 30 + i * 22);
  }
  setColor(cr, wood.darker(0.3), 0.5);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The lettering comes after the grain so that the lines do not run across it.
  outlinedText(cr, "SOUTH", 128, 50, 48, Font::SansBold, Rgb::hex(0xffd23f), dark, 6);
  sink.add("assets/data/south/sign.png", pngBytes(img.surface.get()));
}

// Has the signature of a job's function, so addDataJobs can hand it over as it is.
// CONTENTGEN_FONT_DIR and CONTENTGEN_DOC_DIR must expand to string literals, because the compiler
// joins them to the path text beside them. The fonts and licences are read when the job runs, so
// the machine that generates the pack needs them in those folders.
void fonts(Sink& sink) {
  const std::string dj = CONTENTGEN_FONT_DIR "/dejavu/";
  sink.add("assets/fonts/vcr.ttf", readFile(dj + "DejaVuSansMono-Bold.ttf"));
  sink.add("assets/fonts/nokiafc22.ttf", readFile(dj + "DejaVuSans.ttf"));
  sink.add("assets/fonts/monsterrat.ttf", readFile(dj + "DejaVuSans-Bold.ttf"));
  sink.add("assets/fonts/pixel.otf", readFile(CONTENTGEN_FONT_DIR "/dotgothic16/DotGothic16-Regular.ttf"));
  // One licence text covers the three DejaVu files above; the pixel font has its own.
  sink.add("assets/fonts/LICENSE-DejaVu.txt", readFile(CONTENTGEN_DOC_DIR "/fonts-dejavu-core/copyright"));
  sink.add("assets/fonts/LICENSE-DotGothic16.txt", readFile(CONTENTGEN_DOC_DIR "/fonts-dotgothic16/copyright"));
  // The table repeats the pairs of target and source names used above, so swapping a font means
  // changing its row here as well.
  sink.add("assets/fonts/README.txt",
           joinLines({"Fonts of the default content pack, copied unmodified from Debian's free font packages.",
                      "Their internal names are unchanged; the game maps its font names to these files.", "",
                      "vcr.ttf        \"VCR OSD Mono\"              DejaVuSansMono-Bold.ttf   fonts-dejavu-core   "
                      "LICENSE-DejaVu.txt",
                      "pixel.otf      \"Pixel Arial 11 Bold\"       DotGothic16-Regular.ttf   fonts-dotgothic16   "
                      "LICENSE-DotGothic16.txt (SIL OFL 1.1)",
                      "               (TrueType data under the .otf name; FreeType reads it by content)",
                      "nokiafc22.ttf  \"Nokia Cellphone FC Small\"  DejaVuSans.ttf            fonts-dejavu-core   "
                      "LICENSE-DejaVu.txt",
                      "monsterrat.ttf \"Monsterrat\"                DejaVuSans-Bold.ttf       fonts-dejavu-core   "
                      "LICENSE-DejaVu.txt"}));
}

}  // namespace

// Only appends the jobs; nothing is generated until something calls their functions with a Sink.
// The lambdas capture nothing, so they do not depend on this call still being active, and no job
// here reads what another one wrote.
void addDataJobs(std::vector<Job>& jobs) {
  jobs.push_back({"data:lists", 0.01, [](Sink& sink) {
                    // The false matters: the text is split on line breaks, and a final one would
                    // add an empty entry.
                    sink.add("assets/data/introText.txt", joinLines(INTRO, false));
                    std::vector<std::string> free;
                    // Songs without a chart are left out, and the rest keep the order of
                    // songTable. Each becomes name:icon:week, so a song "x" with icon "dad" in
                    // week 1 is written as "x:dad:1". Nothing is escaped, so a name or icon must
                    // not contain a colon.
                    for (const auto& s : songTable())
                      if (s.chart) free.push_back(s.name + ":" + s.icon + ":" + std::to_string(s.week));
                    sink.add("assets/data/freeplaySonglist.txt", joinLines(free));
                    // The ids are written in this order, since joinLines does not sort. Both ids
                    // that the sample script passes to changeDadCharacter, "monster" and "spooky",
                    // are among them.
                    sink.add("assets/data/characterList.txt", joinLines({"bf",
                                                                         "bf-pixel-dead",
                                                                         "bf-car",
                                                                         "bf-christmas",
                                                                         "bf-pixel",
                                                                         "dad",
                                                                         "gf",
                                                                         "gf-car",
                                                                         "gf-christmas",
                                                                         "gf-pixel",
                                                                         "tovrin",
                                                                         "mom",
                                                                         "mom-car",
                                                                         "monster",
                                                                         "monster-christmas",
                                                                         "parents-christmas",
                                                                         "pico",
                                                                         "senpai",
                                                                         "senpai-angry",
                                                                         "spirit",
                                                                         "spooky"}));
                    // These four ids also stand in characterList.txt above, so renaming one means
                    // changing both lists.
                    sink.add("assets/data/gfVersionList.txt", joinLines({"gf", "gf-car", "gf-christmas", "gf-pixel"}));
                    sink.add("assets/data/stageList.txt",
                             joinLines({"stage", "cloudsville", "halloween", "limo", "mall", "mallEvil", "philly",
                                        "school", "schoolEvil"}));
                    sink.add("assets/data/noteStyleList.txt", joinLines({"normal", "pixel"}));
                  }});
  jobs.push_back({"data:dialogue", 0.01, [](Sink& sink) {
                    // Unlike the intro texts, the scripts keep joinLines' default and end with a
                    // line break.
                    for (const auto& [folder, lines] : DIALOGUE)
                      sink.add("assets/data/" + folder + "/" + folder + "Dialogue.txt", joinLines(lines));
                  }});
  // The script and its picture are made by one job and land in the same folder, so the sign cannot
  // be left out when the script is generated.
  jobs.push_back({"data:modchart", 0.05, [](Sink& sink) {
                    sink.add("assets/data/south/modchart.lua", MODCHART);
                    signImage(sink);
                  }});
  jobs.push_back({"data:mod", 0.01, [](Sink& sink) {
                    // The JSON is written by hand, so quotes inside a value would need a backslash
                    // in the JSON as well as in the C++ literal.
                    sink.add("mods/introMod/mod.json",
                             "{\"title\":\"Intro Mod\",\"description\":\"Replaces the title-screen intro lines\","
                             "\"version\":\"1.0\"}\n");
                    // Below the mod's folder the path data/introText.txt matches the one below
                    // assets/, the list whose lines the mod replaces.
                    sink.add("mods/introMod/data/introText.txt", joinLines(MOD_INTRO, false));
                  }});
  jobs.push_back({"data:fonts", 0.05, fonts});
}

}  // namespace cg
