/*
 * Checks the conversion of ranges, points and rectangles to strings in braces and back. Writing
 * has one fixed form, while reading accepts missing braces, missing numbers and unusable text, for
 * which it falls back to zeros.
 */
#include "platform/core/GeometryString.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(GeometryStringTest, WritesThePlatformForms) {
    EXPECT_EQ(stringFromRange({1, 2}), "{1, 2}");
    EXPECT_EQ(stringFromPoint({3.5, 7}), "{3.5, 7}");
    // Large values are written out in full, not with an exponent.
    EXPECT_EQ(stringFromPoint({-0.1, 1e6}), "{-0.1, 1000000}");
    EXPECT_EQ(stringFromRect({10, 20.25, 640, 480}), "{{10, 20.25}, {640, 480}}");
}

TEST(GeometryStringTest, ReadsTolerantly) {
    // Each text is read both as a range and as a point, with different number rules. A range takes
    // runs of digits, so "{3.5, 7}" gives {3, 5}, where a point gives 3.5 and 7. A negative or too
    // large number makes the whole range {0, 0}. 9007199254740993 is 2^53 + 1, which a double
    // can't hold, so range numbers must not pass through one.
    const struct {
        const char *text;
        Range range;
        QPointF point;
    } cases[] = {
        {"{1, 2}", {1, 2}, {1, 2}},
        {"{3.5, 7}", {3, 5}, {3.5, 7}},
        {"  {12,-4}  ", {0, 0}, {12, -4}},
        {"{-1, 3}", {0, 0}, {-1, 3}},
        {"{9223372036854775807, 1}", {0, 0}, {9223372036854775807.0, 1}},
        {"{1, 9223372036854775807}", {0, 0}, {1, 9223372036854775807.0}},
        {"{99999999999999999999, 1}", {0, 0}, {1e20, 1}},
        {"{9223372036854775806, 1}", {9223372036854775806, 1}, {9223372036854775806.0, 1}},
        {"1 2", {1, 2}, {1, 2}},
        {"{5}", {5, 0}, {5, 0}},
        {"", {0, 0}, {0, 0}},
        {"garbage", {0, 0}, {0, 0}},
        {"{.5, 2e2}", {5, 2}, {0.5, 200}},
        {"{9007199254740993, 1}", {9007199254740993, 1}, {9007199254740993.0, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rangeFromString(c.text), c.range);
        EXPECT_EQ(pointFromString(c.text), c.point);
    }
    EXPECT_EQ(rectFromString("{{10, 20.25}, {640, 480}}"), QRectF(10, 20.25, 640, 480));
    EXPECT_EQ(rectFromString("{{1, 2}}"), QRectF(1, 2, 0, 0));
}

TEST(GeometryStringTest, RoundTrips) {
    for (const QRectF rect : {QRectF(0, 0, 1, 1), QRectF(-3.125, 1.0 / 3, 1e-3, 12345.678)}) {
        SCOPED_TRACE(stringFromRect(rect).toStdString());
        EXPECT_EQ(rectFromString(stringFromRect(rect)), rect);
    }
    // A location of notFound has to come back as such, not as the {0, 0} that unusable text gives.
    EXPECT_EQ(rangeFromString(stringFromRange({Range::notFound, 0})), Range(Range::notFound, 0));
}

} // namespace
