/*
 * Pairs each of the three foundation collection types with its fixed stream type id and hands the
 * table to the stream registry in one registerTypes call.
 */
#include "foundation/type_ids.h"

#include "foundation/collection.h"
#include "foundation/stream.h"
#include "foundation/string_collection.h"

namespace ks {

namespace {
StreamRegistration foundationTypes[] = {
    streamRegistration<Collection>(TypeId::Collection),
    streamRegistration<StringCollection>(TypeId::StringCollection),
    streamRegistration<ZStringCollection>(TypeId::ZStringCollection),
};
}  // namespace

void registerFoundationTypes() { registerTypes(foundationTypes); }

}  // namespace ks
