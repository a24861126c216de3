// Clusters: blocks of labelled items in columns, each drawn as a five-cell icon with a
// marker cell and its text. RadioButtons choose exactly one item, CheckBoxes switch
// each of up to 32 items on or off, MultiStateCheckBoxes give each item one of several
// states packed into a 32-bit value. A cluster handles the mouse, the arrow keys and
// the items' hot keys itself and keeps a per-item enable mask.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/owned_string.h"
#include "foundation/string_collection.h"
#include "views/view.h"

namespace ks {

struct StringItem;

class Cluster : public View {
public:
    uint32_t value = 0;
    int16_t sel = 0;
    uint32_t enableMask = 0xFFFFFFFF;
    StringCollection strings;  // the item texts, in list order

    // Takes the texts of the list (and frees its nodes).
    Cluster(const Rect& bounds, StringItem* first);
    explicit Cluster(Stream& s);
    ~Cluster() override;

    uint16_t dataSize() override;
    void getData(void* rec) override;
    uint16_t activeHelpContext() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    void setData(const void* rec) override;
    void setState(uint16_t bits, bool enable) override;

    // ---- new slots ----

    virtual bool mark(int item);
    virtual uint8_t multiMark(int item);
    virtual void press(int item);
    virtual void movedTo(int item);

    // Whether an item can be chosen: bit i of enableMask, false outside 0 .. 31.
    bool buttonState(int item) const;
    // Sets or clears the mask's bits in enableMask; the cluster is selectable while one
    // of its items (up to 32) is enabled.
    void setButtonState(uint32_t mask, bool enable);
    // The item under a point in local coordinates, or -1.
    int findSel(Point p) const;
    // Where the column holding an item starts.
    int column(int item) const;
    // The number of items.
    int count() const { return strings.count; }
    // The text of an item, with its "~" marks.
    std::string_view itemText(int item) const;

    void store(Stream& s) const;

protected:
    // Draws every item with the icon; marker character = markers[multiMark(item)]
    // (a blank when the state has no character).
    void drawMultiBox(std::string_view icon, std::string_view markers);

private:
    int height() const { return size.y > 0 ? size.y : 1; }
    void moveSel(int steps, int s);
    void trackMouse(Event& e);
    int arrowStep(uint16_t key, int s) const;
    void moveByArrow(Event& e, uint16_t key);
    bool pressHotKey(Event& e);
};

class RadioButtons : public Cluster {
public:
    using Cluster::Cluster;

    void draw() override;
    void setData(const void* rec) override;
    bool mark(int item) override;
    void press(int item) override;
    void movedTo(int item) override;
};

class CheckBoxes : public Cluster {
public:
    using Cluster::Cluster;

    void draw() override;
    bool mark(int item) override;
    void press(int item) override;
};

class MultiStateCheckBoxes : public Cluster {
public:
    uint8_t selRange = 0;          // number of states
    uint16_t stateFlags = 0;       // low byte: one item's state mask; high byte: bits per item
    OwnedString states = nullptr;  // marker character of each state

    MultiStateCheckBoxes(const Rect& bounds, StringItem* first, uint8_t aSelRange, uint16_t aStateFlags,
                         std::string_view aStates);
    explicit MultiStateCheckBoxes(Stream& s);
    ~MultiStateCheckBoxes() override;

    uint16_t dataSize() override;
    void draw() override;
    void getData(void* rec) override;
    void setData(const void* rec) override;
    uint8_t multiMark(int item) override;
    void press(int item) override;

    void store(Stream& s) const;

private:
    int shiftOf(int item) const;
};

}  // namespace ks
