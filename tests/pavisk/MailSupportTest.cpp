/*
 * Checks that the support link carries its subject and a body with the version.
 */
#include "pavisk/MailSupport.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

TEST(MailSupport, ComposesAnEncodedMailtoLink) {
    // An unescaped & would cut the subject off after "a", so reading it back whole proves the
    // encoding.
    const QUrl url = Misc::mailSupportURL("a&b=c d?");
    EXPECT_EQ(url.scheme(), QString("mailto"));
    EXPECT_EQ(url.path(), Misc::supportAddress);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), QString("a&b=c d?"));
    EXPECT_TRUE(query.queryItemValue("body", QUrl::FullyDecoded).contains(TERVANE_VERSION));
    EXPECT_EQ(QUrlQuery(Misc::mailSupportURL()).queryItemValue("subject", QUrl::FullyDecoded),
              QString("Tervane Support"));
}
