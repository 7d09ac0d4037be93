#pragma once
// The characters: their looks, their poses per animation, and helpers other art reuses.
#include <string>

#include "Figure.h"

namespace cg {

// The look of a character id ("bf", "dad", "gf", "tovrin", …, "tankman", "face", "bf-old").
Look lookOf(const std::string& id);

enum class Move { Idle, Left, Down, Up, Right, Hey, Cheer, Sad, Fear, Die, DeadLoop, DeadConfirm, Shake };
// The pose of a move at frame i of n.
Pose poseOf(Move m, int i, int n, bool miss = false);
// One beat of dancing: frame i of n, swinging to one side (-1 left, +1 right) with a bounce.
Pose dancePose(int i, int n, int side);

// Draws a whole character id as it appears in play (several figures for duos, the girlfriend
// on her speaker, the spirit as a floating face), feet centred at (x, y).
void drawCharacter(cairo_t* cr, const std::string& id, const Pose& pose, double x, double y, double height,
                   bool pixel = false, bool second = false, double beat = 0);

// A health-icon face of an id in a square cell; losing shows the losing face.
void drawIcon(cairo_t* cr, const std::string& id, double x, double y, double size, bool losing);

}  // namespace cg
