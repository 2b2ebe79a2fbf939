/*
 * Checks that LineIndex turns a character offset into a line number counted from 1.
 */
#include "pavisk/LineIndex.h"

#include <QString>
#include <gtest/gtest.h>

TEST(LineIndex, LineNumberOfLocation) {
    struct Case {
        QString text;
        qint64 location;
        qint64 line;
    };
    const Case cases[] = {
        {"a\nb", 0, 1}, {"a\nb", 2, 2},  {"a\r\nb", 2, 1}, {"a\r\nb", 3, 2}, {"a\u2028b\u0085c", 4, 3},
        {"a\n", 2, 2},  {"a\rb", 99, 2}, {"a\nb", -5, 1},  {"", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.location));
        EXPECT_EQ(LineIndex(c.text).lineNumber(c.location), c.line);
    }
    EXPECT_EQ(LineIndex(QString("a\r\nb\n")).lineCount(), 3);
    EXPECT_EQ(LineIndex(QString()).lineCount(), 1);
}
