#include "stddlg/globals.h"

namespace ks {

ColorIndexes* colorIndexes = nullptr;

}  // namespace ks
