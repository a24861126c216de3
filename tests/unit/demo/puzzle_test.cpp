// The puzzle: moves by keys and clicks, impossible moves, the move counter and its cap,
// solving and rescrambling, colours, and the stream form.
#include <cstring>
#include <string>

#include "demo/accessories_registration.h"
#include "demo/puzzle.h"
#include "foundation/memory_stream.h"
#include "foundation/random.h"
#include "platform/timer.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

using test::appAttr;

// Blue window palette: the puzzle's colours 1 and 2 are window entries 6 and 7, that is
// application entries 13 and 14.
constexpr uint8_t color0 = appAttr(13);
constexpr uint8_t color1 = appAttr(14);

// Inner 4 x 4 cells, row by row.
void setBoard(PuzzleView& v, const char* cells16) {
    std::memset(v.board, '?', sizeof v.board);
    for (int i = 0; i < 16; ++i) v.board[1 + i / 4][1 + i % 4] = cells16[i];
}
std::string inner(const PuzzleView& v) {
    std::string s;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) s += v.board[r][c];
    return s;
}
// Whether a board can be brought back to order: the parity of the tiles' permutation
// plus the gap's row distance from the bottom must be even.
bool solvable(const std::string& cells) {
    int inversions = 0, gapRow = 0;
    for (int i = 0; i < 16; ++i) {
        if (cells[i] == ' ') {
            gapRow = i / 4;
            continue;
        }
        for (int j = i + 1; j < 16; ++j)
            if (cells[j] != ' ' && cells[j] < cells[i]) ++inversions;
    }
    return (inversions + (3 - gapRow)) % 2 == 0;
}

class PuzzleTest : public test::ViewTest {
protected:
    PuzzleWindow* window = nullptr;
    PuzzleView* view = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        registerAccessoryTypes();
        platform::timer::startClock(platform::timer::Moment{2024, 5, 17, 9, 30, 0}, true);
        window = new PuzzleWindow;
        top->insert(window);
        view = dynamic_cast<PuzzleView*>(window->current);
        ASSERT_NE(view, nullptr);
    }
    void useBoard(const char* cells16, uint16_t moves = 0) {
        setBoard(*view, cells16);
        view->moves = moves;
        view->solved = false;
        view->repaint();
    }
    Event key(uint16_t code) {
        Event e = Event::key(code);
        top->handleEvent(e);
        return e;
    }
    // A click on a view cell (the view is at screen (2, 2)).
    void click(int x, int y) {
        Event e = mouseDownAt(2 + x, 2 + y);
        top->handleEvent(e);
    }
    std::string row(int y) const { return text(2 + y, 2, 20); }
    std::string counter() const { return row(2).substr(14, 3); }
};

TEST_F(PuzzleTest, NewPuzzleIsScrambledSolvableAndUncounted) {
    EXPECT_EQ(window->getBounds(), Rect(1, 1, 21, 7));
    EXPECT_EQ(window->getTitle(80), "Puzzle");
    EXPECT_EQ(window->flags, WindowFlag::Move | WindowFlag::Close);
    EXPECT_EQ(window->palette, static_cast<uint16_t>(WindowPalette::Blue));
    EXPECT_EQ(view->getBounds(), Rect(1, 1, 19, 5));
    EXPECT_EQ(view->moves, 0);
    EXPECT_FALSE(view->solved);
    const std::string cells = inner(*view);
    EXPECT_NE(cells, "ABCDEFGHIJKLMNO ");
    std::string sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, " ABCDEFGHIJKLMNO");
    EXPECT_TRUE(solvable(cells));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(view->board[0][i], '?');
        EXPECT_EQ(view->board[5][i], '?');
        EXPECT_EQ(view->board[i][0], '?');
        EXPECT_EQ(view->board[i][5], '?');
    }
    EXPECT_EQ(row(1).substr(13, 4), "Move");
    EXPECT_EQ(counter(), "  0");

    // The same seed gives the same scramble.
    setBoard(*view, "ABCDEFGHIJKLMNO ");
    randSeed = 12345;
    view->scramble();
    const std::string first = inner(*view);
    setBoard(*view, "ABCDEFGHIJKLMNO ");
    randSeed = 12345;
    view->scramble();
    EXPECT_EQ(inner(*view), first);
    EXPECT_TRUE(solvable(first));
}

TEST_F(PuzzleTest, ArrowKeysSlideTheNeighbourIntoTheGap) {
    useBoard("ABCDEFGHIJK MNOL");                        // gap at row 3, column 4
    EXPECT_EQ(key(Key::Down).what, EventKind::Nothing);  // H moves down
    EXPECT_EQ(inner(*view), "ABCDEFG IJKHMNOL");
    key(Key::Right);  // G moves right
    EXPECT_EQ(inner(*view), "ABCDEF GIJKHMNOL");
    key(Key::Up);  // K moves up
    EXPECT_EQ(inner(*view), "ABCDEFKGIJ HMNOL");
    key(Key::Left);  // H moves left
    EXPECT_EQ(inner(*view), "ABCDEFKGIJH MNOL");
    EXPECT_EQ(view->moves, 4);
    EXPECT_EQ(counter(), "  4");
    EXPECT_EQ(row(1).substr(0, 12), " E  F  K  G ");
    EXPECT_EQ(row(2).substr(0, 12), " I  J  H    ");
}

TEST_F(PuzzleTest, ImpossibleMovesAndOtherKeysAreNotCounted) {
    useBoard(" ABCDEFGHIJKLMNO");  // gap in the top-left corner
    const std::string before = inner(*view);
    EXPECT_EQ(key(Key::Down).what, EventKind::Nothing);  // nothing above the gap, yet consumed
    key(Key::Right);
    key('a');
    key(Key::Home);
    EXPECT_EQ(inner(*view), before);
    EXPECT_EQ(view->moves, 0);
    useBoard("ABCDEFGHIJKLMNO ");
    view->solved = false;
    key(Key::Up);  // nothing below a gap in the bottom row
    key(Key::Left);
    EXPECT_EQ(view->moves, 0);
}

TEST_F(PuzzleTest, ClicksMoveOnlyTilesNextToTheGap) {
    useBoard("ABCDEFGHIJK MNOL");  // gap at view cells x 9-11, y 2
    click(7, 2);                   // K, left of the gap
    EXPECT_EQ(inner(*view), "ABCDEFGHIJ KMNOL");
    EXPECT_EQ(view->moves, 1);
    click(10, 3);  // L: the gap has moved away from it
    EXPECT_EQ(view->moves, 1);
    click(6, 1);  // G above the gap (column 3 is view x 6-8)
    EXPECT_EQ(inner(*view), "ABCDEF HIJGKMNOL");
    EXPECT_EQ(view->moves, 2);
    // The gap itself, a far tile, and right of the board where the counter is.
    for (const Point p : {Point(7, 1), Point(0, 3), Point(12, 1), Point(15, 2), Point(17, 0)}) click(p.x, p.y);
    EXPECT_EQ(inner(*view), "ABCDEF HIJGKMNOL");
    EXPECT_EQ(view->moves, 2);
}

TEST_F(PuzzleTest, CounterStopsAtOneThousandShownAsItsFirstThreeDigits) {
    useBoard("ABCDEFGHIJK MNOL", 998);
    key(Key::Down);
    EXPECT_EQ(counter(), "999");
    key(Key::Up);
    EXPECT_EQ(view->moves, 1000);
    EXPECT_EQ(counter(), "100");
    key(Key::Down);
    EXPECT_EQ(view->moves, 1000);
}

TEST_F(PuzzleTest, SolvingChangesTheColoursAndTheNextKeyOnlyRescrambles) {
    useBoard("ABCDEFGHIJKLMNO ");
    view->solved = false;
    view->repaint();
    // Unsolved: a checkerboard of the two colours (A 0, B 1), the gap in colour 0.
    EXPECT_EQ(attr(2 + 1, 2), color0);
    EXPECT_EQ(attr(2 + 4, 2), color1);
    EXPECT_EQ(attr(2 + 1, 3), color1);   // E
    EXPECT_EQ(attr(2 + 10, 5), color0);  // the gap

    useBoard("ABCDEFGHIJKLMN O", 7);
    key(Key::Left);  // O moves left: solved
    EXPECT_TRUE(view->solved);
    EXPECT_EQ(view->moves, 8);
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(attr(2 + x, 2 + r), color0) << x << "," << r;

    // The next key, whatever it is, rescrambles and moves nothing else.
    randSeed = 99;
    EXPECT_EQ(key('q').what, EventKind::Nothing);
    EXPECT_FALSE(view->solved);
    EXPECT_EQ(view->moves, 0);
    const std::string scrambled = inner(*view);
    EXPECT_NE(scrambled, "ABCDEFGHIJKLMNO ");
    setBoard(*view, "ABCDEFGHIJKLMNO ");
    randSeed = 99;
    view->scramble();
    EXPECT_EQ(inner(*view), scrambled);  // exactly the scramble, no move after it

    // So does a click on a solved board.
    useBoard("ABCDEFGHIJKLMN O");
    click(13, 3);  // right of the board: no move, but the check still runs
    EXPECT_FALSE(view->solved);
    key(Key::Left);
    ASSERT_TRUE(view->solved);
    click(1, 0);
    EXPECT_FALSE(view->solved);
    EXPECT_EQ(view->moves, 0);
}

TEST_F(PuzzleTest, StoredPuzzleLoadsAsStoredAndSolvedStaysSolved) {
    useBoard("ABCDEFGHIJKLMN O", 41);
    key(Key::Left);
    ASSERT_TRUE(view->solved);

    MemoryStream viewOnly;
    viewOnly.put(view);
    ASSERT_EQ(viewOnly.bytes().size(), 2u + 22u + 39u);
    EXPECT_EQ(std::memcmp(viewOnly.bytes().data() + 24, "???????ABCD??EFGH??IJKL??MNO ???????", 36), 0);
    EXPECT_EQ(viewOnly.bytes()[60] | viewOnly.bytes()[61] << 8, 42);
    EXPECT_EQ(viewOnly.bytes()[62], 1);

    auto* loaded = test::streamCopy(window);
    ASSERT_NE(loaded, nullptr);
    auto* lv = dynamic_cast<PuzzleView*>(loaded->current);
    ASSERT_NE(lv, nullptr);
    EXPECT_TRUE(lv->solved);
    EXPECT_EQ(lv->moves, 42);
    EXPECT_EQ(inner(*lv), "ABCDEFGHIJKLMNO ");
    destroy(window);
    top->insert(loaded);
    EXPECT_EQ(text(4, 16, 19), " 42");
    EXPECT_EQ(attr(2 + 4, 2), color0);  // one colour: solved
}

TEST_F(PuzzleTest, DamagedBoardLoadsAsASolvedBoardThatRescrambles) {
    setBoard(*view, "ABCDEFGHIJKLMNOP");  // no gap
    MemoryStream s;
    view->store(s);
    s.seek(0);
    PuzzleView loaded(s);
    EXPECT_EQ(inner(loaded), "ABCDEFGHIJKLMNO ");
    EXPECT_TRUE(loaded.solved);
    loaded.scramble();  // ends: the board has its gap again
    EXPECT_TRUE(solvable(inner(loaded)));
}

}  // namespace
}  // namespace ks
