/*
 * Collects the pack's jobs by passing one vector through the six group functions.
 */
#include "Jobs.h"

#include "Songs.h"

namespace cg {

std::vector<Job> allJobs() {
  std::vector<Job> jobs;
  addDataJobs(jobs);
  addSongJobs(jobs);
  addSoundJobs(jobs);
  addUiJobs(jobs);
  addCharacterJobs(jobs);
  addStageJobs(jobs);
  return jobs;
}

}  // namespace cg
