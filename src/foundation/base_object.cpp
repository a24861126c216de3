/*
 * Sends the memory of framework objects through getMem and freeMem.
 */
#include "foundation/base_object.h"

#include "foundation/memory.h"

namespace ks {

void* BaseObject::operator new(std::size_t size) noexcept { return getMem(size); }

void BaseObject::operator delete(void* p) noexcept { freeMem(p); }

void* BaseObject::operator new(std::size_t size, SoftNew) noexcept {
    // The scope covers only this getMem call, so a failure answers nullptr instead of stopping the
    // program.
    SoftAllocation soft;
    return getMem(size);
}

void BaseObject::operator delete(void* p, SoftNew) noexcept { freeMem(p); }

}  // namespace ks
