#pragma once
// A contact sheet of every image of the pack, for people to look at.
#include <filesystem>
#include <string>
#include <vector>

#include "Pack.h"

namespace cg {

// PNG bytes of a sheet showing every .png under assets/ of `files` (atlases as the first frame of each
// animation), labelled; the files are read from the pack folder `out`.
std::string contactSheet(const std::filesystem::path& out, const std::vector<PackedFile>& files, unsigned threads);
// PNG bytes of a sheet of the given pictures (PNG bytes, each labelled with its path), in order, under a title.
std::string pictureSheet(const std::vector<OutFile>& pictures, const std::string& title, unsigned threads);

}  // namespace cg
