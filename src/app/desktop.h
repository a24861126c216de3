// Desktop: the group that holds the windows, over a Background. It tiles and cascades
// its tileable windows, and moves the focus with the Next and Prev commands.
#pragma once

#include <cstdint>

#include "app/background.h"
#include "views/group.h"

namespace ks {

class Desktop : public Group {
public:
    Background* background = nullptr;
    bool tileColumnsFirst = false;

    explicit Desktop(const Rect& bounds);
    explicit Desktop(Stream& s);

    void handleEvent(Event& e) override;

    // ---- new slots ----

    // Makes the background (a light shade pattern over the whole desktop).
    virtual void initBackground();
    // Called when tiling or cascading cannot fit; nothing here.
    virtual void tileError();

    // Arrange the visible tileable windows inside r.
    void cascade(const Rect& r);
    void tile(const Rect& r);

    void store(Stream& s) const;
};

}  // namespace ks
