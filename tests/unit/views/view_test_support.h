// Helpers shared by the view tests (and the tests of the layers above): the types, the
// application palette of the tests, the scripted top group with that palette, small
// views that record what happens to them, and a stream copy of a view.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/memory_stream.h"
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

// A selectable view that records the events given to it, may take key events, and may
// refuse a command in valid.
class Recorder : public View {
public:
    std::vector<Event> seen;
    bool takeKeys = false;     // clears the key events it gets
    uint16_t refuse = 0xFFFF;  // valid answers false for this command
    explicit Recorder(const Rect& r) : View(r) {
        options |= Option::Selectable;
        eventMask = 0xFFFF;
    }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what == EventKind::Nothing) return;
        seen.push_back(e);
        if (takeKeys && e.what == EventKind::KeyDown) clearEvent(e);
    }
    bool valid(uint16_t command) override { return command != refuse; }
    // The kinds of the events seen, in order.
    std::vector<uint16_t> kinds() const {
        std::vector<uint16_t> k;
        for (const Event& e : seen) k.push_back(e.what);
        return k;
    }
    bool saw(uint16_t what) const {
        for (const Event& e : seen)
            if (e.what == what) return true;
        return false;
    }
    int count(uint16_t what, uint16_t command) const {
        int n = 0;
        for (const Event& e : seen)
            if (e.what == what && e.message.command == command) ++n;
        return n;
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

// A fixture whose tree holds a BroadcastLog from the start.
class BroadcastTest : public ViewTest {
protected:
    BroadcastLog* log = nullptr;
    void SetUp() override {
        ViewTest::SetUp();
        log = new BroadcastLog;
        top->insert(log);
    }
};

// A copy of `object` written to a memory stream and read back; nullptr, and a failure,
// where the stream ends in error.
template <class T>
T* streamCopy(T* object) {
    MemoryStream s;
    s.put(object);
    s.seek(0);
    T* copy = s.get<T>();
    if (copy != nullptr && !s.ok()) {
        ADD_FAILURE() << "the stream ended in error";
        destroy(copy);
        return nullptr;
    }
    return copy;
}

// The first view of type T in a group, or nullptr.
template <class T>
T* findView(const Group* g) {
    return dynamic_cast<T*>(g->findFirst([](View* v) { return dynamic_cast<T*>(v) != nullptr; }));
}

}  // namespace ks::test
