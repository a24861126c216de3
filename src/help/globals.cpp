#include "help/globals.h"

namespace ks {

CrossRefHandler crossRefHandler = nullptr;

}  // namespace ks
