#include "pavisk/StringEncoding.h"

#include "platform/encoding/StrictCodec.h"
#include "support/TableTranslator.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

// Menus tag items with the numbers and show the names; both must be unique for the check marks
// and the pop-up's selection to be right.
TEST(StringEncoding, ListsUsableEncodingsWithUtf8First) {
    const QList<StringEncoding> &encodings = Misc::allStringEncodings();
    ASSERT_GE(encodings.size(), 40);
    EXPECT_EQ(encodings.first().encoding, Encodings::utf8);
    EXPECT_EQ(encodings.first().name, QStringLiteral("Unicode (UTF-8)"));
    std::set<Encoding> numbers;
    std::set<QString> names;
    for (const StringEncoding &entry : encodings) {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_TRUE(numbers.insert(entry.encoding).second);
        EXPECT_TRUE(names.insert(entry.name).second);
        EXPECT_TRUE(StrictCodec::canBeConverted(QStringLiteral("abc"), entry.encoding));
    }
}

// The list is built once per process: a death test of the threadsafe style runs in a fresh one,
// where the translator is in place before the first use.
TEST(StringEncoding, NamesAreLocalised) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TableTranslator translator({{"Unicode (UTF-8)", "Unicode-Text (UTF-8)"}});
            QCoreApplication::installTranslator(&translator);
            const QString name = Misc::allStringEncodings().first().name;
            std::fputs(name.toUtf8().constData(), stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "Unicode-Text \\(UTF-8\\)");
}

} // namespace
