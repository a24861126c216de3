// A set of command numbers 0-255: one bit per command, bit n of byte n/8.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace ks {

class CommandSet {
public:
    static constexpr int Size = 256;

    constexpr CommandSet() = default;
    constexpr CommandSet(std::initializer_list<uint16_t> commands) {
        for (uint16_t c : commands) enableCmd(c);
    }

    // A set holding every command 0-255.
    static constexpr CommandSet all() {
        CommandSet s;
        for (auto& b : s.bits) b = 0xFF;
        return s;
    }

    // Whether command c is a member; numbers from 256 up are never members.
    constexpr bool has(uint16_t c) const { return c < Size && (bits[c >> 3] & (1u << (c & 7))) != 0; }
    // Adds or removes one command; numbers from 256 up are ignored.
    constexpr void enableCmd(uint16_t c) {
        if (c < Size) bits[c >> 3] = static_cast<uint8_t>(bits[c >> 3] | (1u << (c & 7)));
    }
    constexpr void disableCmd(uint16_t c) {
        if (c < Size) bits[c >> 3] = static_cast<uint8_t>(bits[c >> 3] & ~(1u << (c & 7)));
    }
    constexpr void enableCmd(const CommandSet& s) {
        for (int i = 0; i < ByteCount; ++i) bits[i] = static_cast<uint8_t>(bits[i] | s.bits[i]);
    }
    constexpr void disableCmd(const CommandSet& s) {
        for (int i = 0; i < ByteCount; ++i) bits[i] = static_cast<uint8_t>(bits[i] & ~s.bits[i]);
    }

    constexpr bool isEmpty() const {
        for (uint8_t b : bits)
            if (b != 0) return false;
        return true;
    }

    CommandSet& operator+=(uint16_t c) {
        enableCmd(c);
        return *this;
    }
    CommandSet& operator-=(uint16_t c) {
        disableCmd(c);
        return *this;
    }
    CommandSet& operator+=(const CommandSet& s) {
        enableCmd(s);
        return *this;
    }
    CommandSet& operator-=(const CommandSet& s) {
        disableCmd(s);
        return *this;
    }
    // Intersection and union.
    friend constexpr CommandSet operator&(const CommandSet& l, const CommandSet& r) {
        CommandSet s;
        for (int i = 0; i < ByteCount; ++i) s.bits[i] = static_cast<uint8_t>(l.bits[i] & r.bits[i]);
        return s;
    }
    friend constexpr CommandSet operator|(const CommandSet& l, const CommandSet& r) {
        CommandSet s;
        for (int i = 0; i < ByteCount; ++i) s.bits[i] = static_cast<uint8_t>(l.bits[i] | r.bits[i]);
        return s;
    }
    friend constexpr bool operator==(const CommandSet&, const CommandSet&) = default;

    // The 32 bytes as stored (bit n of byte n/8 for command n).
    static constexpr int ByteCount = Size / 8;
    constexpr const std::array<uint8_t, ByteCount>& bytes() const { return bits; }
    constexpr std::array<uint8_t, ByteCount>& bytes() { return bits; }

private:
    std::array<uint8_t, ByteCount> bits{};
};

}  // namespace ks
