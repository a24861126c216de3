// Helpers shared by the view tests: the types, the application palette of the tests, the
// scripted top group with that palette, and small views that record what happens to
// them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "support/scripted_top.h"
#include "views/globals.h"
#include "views/group.h"
#include "views/registration.h"
#include "views/view.h"

namespace ks::test {

inline void ensureViewTypes() {
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
}

// The application palette of the tests: entry i gives attribute 0x10 + i, so that no
// colour index lands on the shadow attribute (0x08) or errorAttr (0xCF).
inline const uint8_t* testAppPalette() {
    static uint8_t p[1 + 64];
    p[0] = 64;
    for (int i = 1; i <= 64; ++i) p[i] = static_cast<uint8_t>(0x10 + i);
    return p;
}
constexpr uint8_t appAttr(int index) { return static_cast<uint8_t>(0x10 + index); }

// The top of the tree with the tests' application palette.
class TopGroup : public ScriptedGroup {
public:
    TopGroup() : ScriptedGroup(testAppPalette()) {}
};

class ViewTest : public ScriptedTreeTest<TopGroup> {
protected:
    void registerTypes() override { ensureViewTypes(); }
};

// A view that fills itself with one character in colour index 1 and counts its draws.
class FillView : public View {
public:
    uint8_t fillChar;
    int draws = 0;
    FillView(const Rect& r, uint8_t c) : View(r), fillChar(c) {}
    void draw() override {
        ++draws;
        DrawBuffer b;
        fillCells(b, fillChar, static_cast<uint8_t>(getColor(1)), static_cast<size_t>(size.x));
        writeLine(0, 0, size.x, size.y, b.data());
    }
};

// A selectable view that records the events it is given.
class Recorder : public View {
public:
    std::vector<uint16_t> seen;  // the kinds, in order
    bool clearKeys = false;      // clears the key events it gets
    explicit Recorder(const Rect& r) : View(r) {
        options |= Option::Selectable;
        eventMask = 0xFFFF;
    }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what == EventKind::Nothing) return;
        seen.push_back(e.what);
        if (clearKeys && e.what == EventKind::KeyDown) clearEvent(e);
    }
    bool saw(uint16_t what) const {
        for (uint16_t w : seen)
            if (w == what) return true;
        return false;
    }
};

// A view that notes every broadcast it hears, with its info.
class BroadcastLog : public View {
public:
    struct Entry {
        uint16_t command;
        void* info;
    };
    std::vector<Entry> heard;
    BroadcastLog() : View(Rect(0, 0, 0, 0)) { eventMask = EventKind::BroadcastEvent; }
    void handleEvent(Event& e) override {
        if (e.what == EventKind::BroadcastEvent) heard.push_back({e.message.command, e.message.infoPtr});
    }
    int count(uint16_t command, const void* info) const {
        int n = 0;
        for (const Entry& en : heard)
            if (en.command == command && en.info == info) ++n;
        return n;
    }
};

}  // namespace ks::test
