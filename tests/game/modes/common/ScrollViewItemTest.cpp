/*
 * Checks which screen aspects count as narrow: both limits are excluded, so 4:3 (about 1.333) is
 * narrow while 1.3 and 1.4 are not.
 */
#include <gtest/gtest.h>

#include "game/modes/common/ScrollViewItem.h"

TEST(ScrollViewItem, OnlyAspectsStrictlyBetween1_3And1_4MakeTheSparklesSmaller) {
    const std::pair<float, bool> cases[] = {{1.3f, false}, {1.301f, true},     {4.0f / 3, true},  {1.399f, true},
                                            {1.4f, false}, {16.0f / 9, false}, {21.0f / 9, false}};
    for (auto [aspect, narrow] : cases) EXPECT_EQ(ScrollViewItem::IsNarrow(aspect), narrow) << aspect;
}
