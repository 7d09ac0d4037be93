#pragma once
// The groups of jobs that make up the pack.
#include <vector>

#include "Pack.h"

namespace cg {

void addDataJobs(std::vector<Job>& jobs);
void addUiJobs(std::vector<Job>& jobs);
void addCharacterJobs(std::vector<Job>& jobs);
void addStageJobs(std::vector<Job>& jobs);

}  // namespace cg
