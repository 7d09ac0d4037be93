/*
 * Defines the three job hooks as no-ops and contactSheet as returning an empty string.
 */
#include "ContactSheet.h"
#include "Jobs.h"
namespace cg {
void addUiJobs(std::vector<Job>&) {}
void addCharacterJobs(std::vector<Job>&) {}
void addStageJobs(std::vector<Job>&) {}
std::string contactSheet(const std::vector<OutFile>&, unsigned) { return {}; }
}
