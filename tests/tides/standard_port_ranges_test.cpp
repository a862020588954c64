// The built-in table of standard-port ranges, looked up by exact name.
#include "tides/standard_port_ranges.h"

#include <gtest/gtest.h>

using CMQuorvel1::StandardPortRanges;

// The lookup does no case folding and no trimming, and a prefix does not match. The name must
// match a table entry character for character, including brackets and spaces.
TEST(StandardPortRanges, NamesAreMatchedExactly)
{
    struct Case {
        const char* name;
        const char* text;
        bool found;
        float spring, neap;
    };
    const Case cases[] = {
        {"Dover", "DOVER", true, 6.0f, 3.2f},
        {"first row", "FALMOUTH", true, 4.6f, 2.2f},
        {"last row", "COBH", true, 3.7f, 1.9f},
        {"brackets and space kept", "PLYMOUTH (DEVONPORT)", true, 4.7f, 2.2f},
        {"small letters", "dover", false, 0, 0},
        {"leading space", " DOVER", false, 0, 0},
        {"trailing space", "DOVER ", false, 0, 0},
        {"a name cut short", "PLYMOUTH", false, 0, 0},
        {"empty", "", false, 0, 0},
        {"not Latin-1", "DOVER\u20ac", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = StandardPortRanges(QString::fromUtf8(c.text));
        ASSERT_EQ(r.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(r->springM, c.spring);
            EXPECT_EQ(r->neapM, c.neap);
        }
    }
}

TEST(StandardPortRanges, PortsThatShareAPair)
{
    // Each pair of names returns identical spring and neap ranges. The check compares the two
    // results with each other, not with fixed numbers.
    for (auto [a, b] : {std::pair{"LEITH", "ROSYTH"}, {"ABERDEEN", "INVERGORDON"}, {"BRISTOL", "AVON"}}) {
        SCOPED_TRACE(a);
        const auto x = StandardPortRanges(QString::fromLatin1(a));
        const auto y = StandardPortRanges(QString::fromLatin1(b));
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->springM, y->springM);
        EXPECT_EQ(x->neapM, y->neapM);
    }
}
