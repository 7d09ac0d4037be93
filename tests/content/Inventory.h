/*
 * Holds a fixed table that pairs each atlas file with the animation-name prefixes expected in it
 * and a minimum for each prefix. Small helpers build the prefix lists that several atlases share
 * or that follow a pattern, and inventory() assembles them into rows on its first call. Callers
 * get a read-only reference to that single table, so nothing has to be set up beforehand and no
 * call changes it. Rows are written as positional brace lists, so the order of the struct members
 * is part of the format.
 */
#pragma once
// The atlases of the content pack and the prefixes the code asks of them.
#include <string>
#include <vector>

namespace packtest {

// Relies on the member defaults: {"BF HEY"} means a minimum of 1 with byNumber off, while {"gf
// sad", 13, true} sets all three. Reordering the members would break the rows or change their
// meaning.
struct Prefix {
  // A trailing 0 in a name is deliberate. "BF NOTE UP" would also be the start of "BF NOTE UP
  // MISS", whereas "BF NOTE UP0" reaches only names whose numbering follows at once. "purple0"
  // beside "purple hold piece" works the same way.
  std::string name;
  // Stays at 1 unless a row gives a number, so a bare name still may not go unmatched.
  int min = 1;
  // Needed where one name begins another: "GF Dancing Beat" also starts "GF Dancing Beat Hair
  // blowing", so a plain prefix match would mix frames of the hair animations into the dance.
  // Requiring digits right after the prefix keeps them apart.
  bool byNumber = false;  // frame-number animations want prefix + digits exactly
};
// One row for each atlas. Because the members are filled by position, rows must spell out the
// middle flag even when it is false, or the prefix list would land in the wrong member.
struct AtlasRow {
  // A plain path, without the library name and colon that image ids may carry; an atlas is more
  // than one file, so the extension is left to the user of the row.
  std::string file;  // below the game folder, without extension
  // True for a single row, characters/spirit; the others pass false.
  bool packer = false;
  std::vector<Prefix> prefixes;
};

// The idle, four notes and four misses shared by the BOYFRIEND, bfCar and bfChristmas rows, so an
// edit here changes what is asked of all three. The notes end in 0 to keep them apart from the
// misses.
inline std::vector<Prefix> bfNine() {
  return {{"BF idle dance", 11}, {"BF NOTE UP0"},       {"BF NOTE LEFT0"},      {"BF NOTE RIGHT0"},   {"BF NOTE DOWN0"},
          {"BF NOTE UP MISS"},   {"BF NOTE LEFT MISS"}, {"BF NOTE RIGHT MISS"}, {"BF NOTE DOWN MISS"}};
}
// Shared by GF_assets and gfChristmas. The sad, dancing and hair entries are matched by number,
// and the two hair names both extend "GF Dancing Beat", so dropping the flag there would blur the
// three together.
inline std::vector<Prefix> gfSet() {
  return {{"GF Cheer"},
          {"GF left note"},
          {"GF Right Note"},
          {"GF Up Note"},
          {"GF Down Note"},
          {"GF FEAR"},
          {"gf sad", 13, true},
          {"GF Dancing Beat", 31, true},
          {"GF Dancing Beat Hair blowing", 4, true},
          {"GF Dancing Beat Hair Landing", 12, true}};
}
// Takes the first list by value, so the caller's own list is never altered, and appends the second
// in order. Duplicates are kept. For the BOYFRIEND row, nine shared entries and five extra ones
// give 14.
inline std::vector<Prefix> plus(std::vector<Prefix> a, const std::vector<Prefix>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Generates 105 entries: 26 lowercase, 26 capital and 26 bold letters, 10 digits and 17 symbols.
inline std::vector<Prefix> alphabetPrefixes() {
  std::vector<Prefix> v;
  // The character is turned into a string first so that + joins text, giving "a lowercase"; adding
  // a char directly to a literal would move a pointer instead. The loops count on letters having
  // consecutive codes, as they do in ASCII.
  for (char c = 'a'; c <= 'z'; ++c) v.push_back({std::string(1, c) + " lowercase"});
  for (char c = 'A'; c <= 'Z'; ++c) v.push_back({std::string(1, c) + " capital"});
  for (char c = 'A'; c <= 'Z'; ++c) v.push_back({std::string(1, c) + " bold"});
  // A digit's prefix is the bare character, with no word after it as the letters have.
  for (char c = '0'; c <= '9'; ++c) v.push_back({std::string(1, c)});
  // Some symbols go by a word and some by the character itself. They are names to be looked up in
  // the atlas, so their spelling has to stay as it is.
  for (const char* s : {"space", "exclamation point", "\"", "#", "$", "%", "&", "apostraphie", "(", ")", "+", "-",
                        "period", "question mark", "@", "^", "_"})
    v.push_back({s});
  return v;
}

// The table is a local static: it is built once, on the first call, and lives until the program
// ends, so the returned reference can be kept. As the function is inline, all source files that
// include this header share the same table.
inline const std::vector<AtlasRow>& inventory() {
  // When adding a row, use the file path below the game folder and give a minimum only where more
  // than one frame is needed. For instance, {"GF IDLE", 31, true} asks for 31 numbered frames, and
  // {"lock"} for one.
  static const std::vector<AtlasRow> rows = {
      {"assets/shared/images/characters/BOYFRIEND", false,
       plus(bfNine(), {{"BF HEY"}, {"BF dies", 13}, {"BF Dead Loop"}, {"BF Dead confirm"}, {"BF idle shaking"}})},
      {"assets/shared/images/characters/DADDY_DEAREST",
       false,
       {{"Dad idle dance"},
        {"Dad Sing Note UP"},
        {"Dad Sing Note RIGHT"},
        {"Dad Sing Note DOWN"},
        {"Dad Sing Note LEFT"}}},
      {"assets/shared/images/NOTE_assets",
       false,
       {{"purple0"},           {"blue0"},           {"green0"},           {"red0"},
        {"purple hold piece"}, {"blue hold piece"}, {"green hold piece"}, {"red hold piece"},
        {"pruple end hold"},   {"blue hold end"},   {"green hold end"},   {"red hold end"},
        {"arrowLEFT"},         {"arrowDOWN"},       {"arrowUP"},          {"arrowRIGHT"},
        {"left press"},        {"down press"},      {"up press"},         {"right press"},
        {"left confirm"},      {"down confirm"},    {"up confirm"},       {"right confirm"}}},
      {"assets/shared/images/tovrin/tovrinDialogueIcon", false, {{"tovrinDialogueIcon"}}},
      {"assets/shared/images/tovrin/bfDialogueIcon", false, {{"BFDialogueIcon"}}},
      {"assets/images/characters/bfCar", false, bfNine()},
      {"assets/images/characters/bfChristmas", false, plus(bfNine(), {{"BF HEY"}})},
      {"assets/images/characters/bfPixel",
       false,
       {{"BF IDLE", 11},
        {"BF UP NOTE"},
        {"BF LEFT NOTE"},
        {"BF RIGHT NOTE"},
        {"BF DOWN NOTE"},
        {"BF UP MISS"},
        {"BF LEFT MISS"},
        {"BF RIGHT MISS"},
        {"BF DOWN MISS"}}},
      {"assets/images/characters/bfPixelsDEAD", false, {{"BF Dies pixel", 13}, {"Retry Loop"}, {"RETRY CONFIRM"}}},
      {"assets/images/characters/GF_assets", false, gfSet()},
      {"assets/images/characters/gfChristmas", false, gfSet()},
      {"assets/images/characters/gfCar", false, {{"GF Dancing Beat Hair blowing CAR", 31, true}}},
      {"assets/images/characters/gfPixel", false, {{"GF IDLE", 31, true}}},
      {"assets/images/tovrin/tovrin_assets",
       false,
       {{"tovrin idle"}, {"tovrin up"}, {"tovrin down"}, {"tovrin left"}, {"tovrin right"}}},
      {"assets/images/characters/Mom_Assets",
       false,
       {{"Mom Idle"}, {"Mom Up Pose"}, {"MOM DOWN POSE"}, {"Mom Left Pose"}, {"Mom Pose Left"}}},
      {"assets/images/characters/momCar",
       false,
       {{"Mom Idle"}, {"Mom Up Pose"}, {"MOM DOWN POSE"}, {"Mom Left Pose"}, {"Mom Pose Left"}}},
      {"assets/images/characters/Monster_Assets",
       false,
       {{"monster idle"}, {"monster up note"}, {"monster down"}, {"Monster left note"}, {"Monster Right note"}}},
      {"assets/images/characters/monsterChristmas",
       false,
       {{"monster idle"}, {"monster up note"}, {"monster down"}, {"Monster left note"}, {"Monster Right note"}}},
      {"assets/images/characters/mom_dad_christmas_assets",
       false,
       {{"Parent Christmas Idle"},
        {"Parent Up Note Dad"},
        {"Parent Down Note Dad"},
        {"Parent Left Note Dad"},
        {"Parent Right Note Dad"},
        {"Parent Up Note Mom"},
        {"Parent Down Note Mom"},
        {"Parent Left Note Mom"},
        {"Parent Right Note Mom"}}},
      {"assets/images/characters/Pico_BPL_assetss",
       false,
       {{"Pico Idle Dance", 11},
        {"pico Up note0"},
        {"Pico Down Note0"},
        {"Pico NOTE LEFT0"},
        {"Pico Note Right0"},
        {"Pico Note Right Miss"},
        {"Pico NOTE LEFT miss"},
        {"pico Up note miss"},
        {"Pico Down Note MISS"}}},
      {"assets/images/characters/senpai",
       false,
       {{"Senpai Idle"},
        {"SENPAI UP NOTE"},
        {"SENPAI LEFT NOTE"},
        {"SENPAI RIGHT NOTE"},
        {"SENPAI DOWN NOTE"},
        {"Angry Senpai Idle"},
        {"Angry Senpai UP NOTE"},
        {"Angry Senpai LEFT NOTE"},
        {"Angry Senpai RIGHT NOTE"},
        {"Angry Senpai DOWN NOTE"}}},
      {"assets/images/characters/spirit", true, {{"idle spirit_"}, {"up_"}, {"right_"}, {"left_"}, {"spirit down_"}}},
      {"assets/images/characters/spooky_kids_assets",
       false,
       {{"spooky UP NOTE"},
        {"spooky DOWN note"},
        {"note sing left"},
        {"spooky sing right"},
        {"spooky dance idle", 15, true}}},
      {"assets/images/logoBumpin", false, {{"logo bumpin"}}},
      {"assets/images/BrevEngineLogoBumpin", false, {{"logo bumpin"}}},
      {"assets/images/tvrnDanceTitle", false, {{"tvrnDance", 31, true}}},
      {"assets/images/gfDanceTitle", false, {{"gfDance", 31, true}}},
      {"assets/images/titleEnter", false, {{"Press Enter to Begin"}, {"ENTER PRESSED"}}},
      {"assets/images/BPL_main_menu_assets",
       false,
       {{"story mode basic"},
        {"story mode white"},
        {"freeplay basic"},
        {"freeplay white"},
        {"donate basic"},
        {"donate white"},
        {"options basic"},
        {"options white"}}},
      {"assets/images/campaign_menu_UI_assets",
       false,
       {{"lock"},
        {"arrow left"},
        {"arrow push left"},
        {"arrow right"},
        {"arrow push right"},
        {"EASY"},
        {"NORMAL"},
        {"HARD"}}},
      {"assets/images/campaign_menu_UI_characters",
       false,
       {{"BF idle dance white"},
        {"BF HEY!!"},
        {"GF Dancing Beat WHITE"},
        {"Dad idle dance BLACK LINE"},
        {"spooky dance idle BLACK LINES"},
        {"Pico Idle Dance"},
        {"Mom Idle BLACK LINES"},
        {"Parent Christmas Idle"},
        {"SENPAI idle Black Lines"},
        {"tovrin blacklines"}}},
      {"assets/images/alphabet", false, alphabetPrefixes()},
      {"assets/images/weeb/pixelUI/dialogueBox-pixel", false, {{"Text Box Appear", 5}}},
      {"assets/images/weeb/pixelUI/dialogueBox-senpaiMad", false, {{"SENPAI ANGRY IMPACT SPEECH", 5}}},
      {"assets/images/weeb/pixelUI/dialogueBox-evil", false, {{"Spirit Textbox spawn", 12}}},
      {"assets/images/tovrin/TovrinTextBox", false, {{"TextBoxOpen", 5}}},
      {"assets/images/weeb/senpaiPortrait", false, {{"Senpai Portrait Enter"}}},
      {"assets/images/weeb/bfPortrait", false, {{"Boyfriend portrait enter"}}},
      {"assets/images/weeb/senpaiCrazy", false, {{"Senpai Pre Explosion", 12}}},
      {"assets/images/pauseAlt/bfLol", false, {{"funnyThing"}}},
      {"assets/images/pauseAlt/pauseUI", false, {{"bluereplay"}, {"yellowreplay"}, {"bluecancel"}, {"cancelyellow"}}},
      {"assets/week2/images/halloween_bg", false, {{"halloweem bg0"}, {"halloweem bg lightning strike"}}},
      {"assets/week4/images/limo/bgLimo", false, {{"background limo pink"}}},
      {"assets/week4/images/limo/limoDrive", false, {{"Limo stage"}}},
      {"assets/week4/images/limo/limoDancer", false, {{"bg dancer sketch PINK", 30, true}}},
      {"assets/week5/images/christmas/upperBop", false, {{"Upper Crowd Bob"}}},
      {"assets/week5/images/christmas/bottomBop", false, {{"Bottom Level Boppers"}}},
      {"assets/week5/images/christmas/santa", false, {{"santa idle in fear"}}},
      {"assets/week6/images/weeb/petals", false, {{"PETALS ALL"}}},
      {"assets/week6/images/weeb/bgFreaks", false, {{"BG girls group", 30, true}, {"BG fangirls dissuaded", 30, true}}},
      {"assets/week6/images/weeb/animatedEvilSchool", false, {{"background 2"}}},
  };
  return rows;
}

}  // namespace packtest
