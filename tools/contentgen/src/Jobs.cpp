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
  // Characters, stages and the costlier atlases each hold a page of tens of megabytes and its frames.
  for (auto& job : jobs) {
    const auto startsWith = [&](const char* prefix) { return job.name.rfind(prefix, 0) == 0; };
    job.large = job.large || startsWith("char:") || startsWith("stage:") || (startsWith("atlas:") && job.cost >= 0.8);
  }
  return jobs;
}

}  // namespace cg
