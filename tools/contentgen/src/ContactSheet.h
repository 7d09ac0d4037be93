#pragma once
// A contact sheet of every image of the pack, for people to look at.
#include <string>
#include <vector>

#include "Pack.h"

namespace cg {

// PNG bytes of a sheet showing every .png of `files` (atlases as their packed pages), labelled.
std::string contactSheet(const std::vector<OutFile>& files, unsigned threads);
// PNG bytes of a sheet of the given pictures (PNG bytes, each labelled with its path), in order, under a title.
std::string pictureSheet(const std::vector<OutFile>& pictures, const std::string& title, unsigned threads);

}  // namespace cg
