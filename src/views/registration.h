// Stream registration of the view types. View types are registered with
// viewRegistration<T>(id) rather than the plain streamRegistration: a group read from
// a stream calls afterLoad (through every override) once the outermost group load is
// done, which its own constructor cannot do.
#pragma once

#include <cstdint>

#include "foundation/stream.h"
#include "views/globals.h"

namespace ks {

class View;

// After a view was read: a group at the top of a load gets its afterLoad, which
// reaches every subview.
void viewLoaded(View* v);

template <class T>
BaseObject* loadView(Stream& s) {
    T* obj = new (softNew) T(s);
    if (obj == nullptr) {
        s.error(StreamStatus::Error, streamNoMemory);
        return nullptr;
    }
    viewLoaded(obj);
    return obj;
}

template <class T>
StreamRegistration viewRegistration(uint16_t id) {
    return StreamRegistration{id, &typeid(T), &loadView<T>, &storeObject<T>, nullptr};
}

// Registers View (1), Frame (2), ScrollBar (3), ScrollingView (4), ListPane (5),
// Group (6) and Window (7). Called once at start-up, after the foundation's types.
void registerViewTypes();

}  // namespace ks
