/*
 * Exercises a list box: handing it a new string collection directly or through a data record,
 * reading item text, and keeping its range and attached scroll bar in step. It also checks a
 * stream round trip. WatchedStrings sets a caller's flag from its destructor, so a test can prove
 * that replacing the list destroyed the old collection.
 */
#include "dialogs/list_box.h"

#include <gtest/gtest.h>

#include "dialogs/control_registration.h"
#include "foundation/memory_stream.h"
#include "foundation/string_collection.h"
#include "views/scroll_bar.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

// A string collection that tells when it is destroyed.
class WatchedStrings : public StringCollection {
public:
    // Points at the caller's flag, which the destructor sets; the flag must outlive this
    // collection.
    bool* gone;
    explicit WatchedStrings(bool* flag) : StringCollection(5, 5), gone(flag) {}
    ~WatchedStrings() override { *gone = true; }
};

// Inserts each text into c and hands c back. The tests read the items back sorted, so "apple" is
// item 0 even though "pear" was inserted first.
StringCollection* strings(std::initializer_list<const char*> texts, StringCollection* c) {
    for (const char* t : texts) c->insert(makeString(t));
    return c;
}

class ListBoxTest : public test::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        registerControlTypes();
    }
};

// Replacing the collection by newList or setData destroys the previous one. The selection from the
// record becomes the focused item, and the bar's max becomes range minus one.
TEST_F(ListBoxTest, NewListAndDataRecordHandOverTheCollection) {
    auto* bar = new ScrollBar(Rect(21, 1, 22, 6));
    auto* box = new ListBox(Rect(1, 1, 21, 6), 1, bar);
    top->insert(bar);
    top->insert(box);
    EXPECT_EQ(box->range, 0);
    bool firstGone = false;
    box->newList(strings({"pear", "apple", "fig"}, new WatchedStrings(&firstGone)));
    EXPECT_EQ(box->range, 3);
    EXPECT_EQ(box->focused, 0);
    EXPECT_EQ(box->getText(0, 20), "apple");
    // Text is cut to the asked width, and an index past the range gives an empty string.
    EXPECT_EQ(box->getText(2, 2), "pe");
    EXPECT_EQ(box->getText(7, 20), "");
    EXPECT_EQ(text(1, 2, 7), "apple");

    // The record is the collection pointer followed by a 2-byte selection.
    ASSERT_EQ(box->dataSize(), sizeof(void*) + 2);
    ListBoxRec rec;
    rec.items = strings({"x", "y"}, new StringCollection(5, 5));
    rec.selection = 1;
    box->setData(&rec);
    EXPECT_TRUE(firstGone);  // the previous collection and its strings were destroyed
    EXPECT_EQ(box->range, 2);
    EXPECT_EQ(box->focused, 1);
    EXPECT_EQ(bar->max, 1);
    ListBoxRec out;
    box->getData(&out);
    EXPECT_EQ(out.items, rec.items);
    EXPECT_EQ(out.selection, 1);

    // A null list leaves an empty box with range 0.
    box->newList(nullptr);
    EXPECT_EQ(box->range, 0);
    EXPECT_EQ(box->getText(0, 10), "");
}

// With the items sorted as "one", "three", "two", index 2 reads "two", and the two columns come
// back from the stream.
TEST_F(ListBoxTest, StreamRoundTripKeepsTheStrings) {
    auto* box = new ListBox(Rect(1, 1, 21, 6), 2, nullptr);
    top->insert(box);
    box->newList(strings({"one", "two", "three"}, new StringCollection(5, 5)));
    MemoryStream ms;
    ms.put(box);
    ms.seek(0);
    auto* back = ms.get<ListBox>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->range, 3);
    EXPECT_EQ(back->numCols, 2);
    EXPECT_EQ(back->getText(2, 10), "two");
    destroy(back);
}

}  // namespace
}  // namespace ks
