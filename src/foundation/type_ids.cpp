#include "foundation/type_ids.h"

#include "foundation/collection.h"
#include "foundation/stream.h"
#include "foundation/string_collection.h"

namespace ks {

namespace {
StreamRegistration collectionType = streamRegistration<Collection>(TypeId::Collection);
StreamRegistration stringCollectionType = streamRegistration<StringCollection>(TypeId::StringCollection);
StreamRegistration zStringCollectionType = streamRegistration<ZStringCollection>(TypeId::ZStringCollection);
}  // namespace

void registerFoundationTypes() {
    registerType(collectionType);
    registerType(stringCollectionType);
    registerType(zStringCollectionType);
}

}  // namespace ks
