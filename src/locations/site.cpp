#include "locations/site.h"

namespace marshwick {

CurrentSite Site;

}  // namespace marshwick
