#include "PrintFixture.h"
#include "platform/ui/Alert.h"
#include "platform/ui/HTMLEngine.h"

#include <unistd.h>

// Run as root without the web engine's sandbox turned off (this binary's environment does not turn
// it off), a preview would end the process: it says why instead, and the document stays.
class PreviewRefusalTest : public PrintFixture {};

TEST_F(PreviewRefusalTest, AsRootThePreviewSaysWhyAndTheProgramGoesOn) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only the root user is refused";
    ASSERT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    Documents::Document *document = open(QStringLiteral("page.html"), "<p>page</p>");
    editorOf(document)->insertText(QStringLiteral("unsaved "), Range(0, 0));
    document->showPreview(nullptr);
    EXPECT_EQ(document->previewViewController(), nullptr);
    const std::vector<Alert *> alerts = Alert::presentedAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->messageText(), QStringLiteral("“page.html” cannot be previewed."));
    EXPECT_EQ(alerts.front()->informativeText(), HTMLEngine::unavailableReason().value_or(QString()));
    EXPECT_TRUE(alerts.front()->informativeText().contains(QStringLiteral("root")));
    alerts.front()->pressButton(0);
    EXPECT_EQ(editorOf(document)->string(), QStringLiteral("unsaved <p>page</p>"));
}
