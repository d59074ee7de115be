// The program's one set of subject hooks.
#include "game/vellmar/village/subject_hooks.hpp"

namespace vellmar {

SubjectHooks& subject_hooks() {
  static SubjectHooks hooks;
  return hooks;
}

// Each holder's own site function decides whether it holds the resident, and the first answer of 0
// or more ends the search.
const PostHolder* post_holder(const Village& village, const ResidentRecord& person, int* site) {
  for (const PostHolder& holder : subject_hooks().posts) {
    if (holder.site == nullptr) continue;
    if (const int at = holder.site(village, person); at >= 0) {
      if (site != nullptr) *site = at;
      // Points into the posts vector, so a later change to that vector may leave it dangling.
      return &holder;
    }
  }
  if (site != nullptr) *site = -1;
  return nullptr;
}

}  // namespace vellmar
