// The registered stream type ids. Each is reserved for the type named here;
// the desktop file stores these numbers, so they never change. Every layer
// registers its own types under these names.
#pragma once

#include <cstdint>

namespace ks {

namespace TypeId {
// View system
constexpr uint16_t View = 1;
constexpr uint16_t Frame = 2;
constexpr uint16_t ScrollBar = 3;
constexpr uint16_t ScrollingView = 4;
constexpr uint16_t ListPane = 5;
constexpr uint16_t Group = 6;
constexpr uint16_t Window = 7;
// Dialog controls
constexpr uint16_t Dialog = 10;
constexpr uint16_t InputLine = 11;
constexpr uint16_t Button = 12;
constexpr uint16_t Cluster = 13;
constexpr uint16_t RadioButtons = 14;
constexpr uint16_t CheckBoxes = 15;
constexpr uint16_t ListBox = 16;
constexpr uint16_t StaticText = 17;
constexpr uint16_t Label = 18;
constexpr uint16_t HistoryButton = 19;
constexpr uint16_t FormattedText = 20;
constexpr uint16_t MultiStateCheckBoxes = 27;
// Application
constexpr uint16_t Background = 30;
constexpr uint16_t Desktop = 31;
// Menus and status line
constexpr uint16_t MenuBar = 40;
constexpr uint16_t MenuBox = 41;
constexpr uint16_t StatusLine = 42;
constexpr uint16_t MenuPopup = 43;
// Foundation
constexpr uint16_t Collection = 50;
constexpr uint16_t StringCollection = 51;
constexpr uint16_t ZStringCollection = 69;
// Editors
constexpr uint16_t Editor = 70;
constexpr uint16_t Memo = 71;
constexpr uint16_t FileEditor = 72;
constexpr uint16_t PositionIndicator = 73;
constexpr uint16_t EditWindow = 74;
// Help
constexpr uint16_t HelpTopic = 10000;
constexpr uint16_t HelpIndex = 10001;
// Demonstration
constexpr uint16_t PuzzleView = 10010;
constexpr uint16_t PuzzleWindow = 10011;
constexpr uint16_t CalendarView = 10020;
constexpr uint16_t CalendarWindow = 10021;
constexpr uint16_t AsciiGrid = 10030;
constexpr uint16_t AsciiReport = 10031;
constexpr uint16_t AsciiChart = 10032;
constexpr uint16_t CalculatorDisplay = 10040;
constexpr uint16_t Calculator = 10041;
}  // namespace TypeId

// Registers the foundation's streamable types: Collection (50),
// StringCollection (51), ZStringCollection (69). Called once at start-up,
// before the other layers' registrations.
void registerFoundationTypes();

}  // namespace ks
