/*
 * Checks how a second start of the program hands its request to the instance that is already
 * running, over D-Bus. Arguments become a Request, start() either takes the primary role or
 * forwards the request, and the primary turns what arrives into signals or, once an application
 * serves it, into documents and service calls. The bus tests play both sides in one process, with
 * a separately named connection as the second program. They need a primary started beforehand, and
 * they are skipped without a private bus.
 */
#include "platform/ui/SingleInstance.h"

#include "UiTestSupport.h"
#include "platform/ui/ServicesProvider.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(SingleInstanceRequest, ArgumentsBecomeFilesOrTheNewAction) {
    // Relative names are resolved against the working directory passed in: "../up/c.txt" from
    // "/work" gives "/up/c.txt". File URLs are decoded, so "%20" becomes a space. Unknown flags
    // and URLs that aren't files are dropped without spoiling the rest of the request.
    const struct {
        QStringList arguments;
        QList<QUrl> files;
        QString action;
    } cases[] = {
        {{}, {}, {}},
        {{"--new"}, {}, "new"},
        {{"a.txt", "/abs/b.txt"},
         {QUrl::fromLocalFile("/work/a.txt"), QUrl::fromLocalFile("/abs/b.txt")},
         {}},
        {{"../up/c.txt", "file:///d%20e.txt"},
         {QUrl::fromLocalFile("/up/c.txt"), QUrl::fromLocalFile("/d e.txt")},
         {}},
        {{"--new", "--unknown", "f.txt"}, {QUrl::fromLocalFile("/work/f.txt")}, "new"},
        {{"https://example.com/x.txt", "g.txt"}, {QUrl::fromLocalFile("/work/g.txt")}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const SingleInstance::Request request = SingleInstance::requestFromArguments(c.arguments, "/work");
        EXPECT_EQ(request.files, c.files);
        EXPECT_EQ(request.action, c.action);
    }
    // Dots become slashes after a leading slash, as D-Bus activation expects of an application's
    // object path.
    EXPECT_EQ(SingleInstance::objectPath("org.tervane.Tervane"), QStringLiteral("/org/tervane/Tervane"));
}

// Runs under a private session bus (dbus-run-session, which the test set-up marks); skipped elsewhere.
class SingleInstanceTest : public ::testing::Test {
protected:
    // The variable is tested first, so the session bus isn't even contacted when it is unset.
    // After a skip, primary stays null, and the test body doesn't run.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("TERVANE_PRIVATE_BUS") ||
            !QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "needs a private session bus";
        primary = std::make_unique<SingleInstance>(appId);
        // An empty request: the first instance has nothing to forward and only claims the role.
        ASSERT_EQ(primary->start({}), SingleInstance::Role::primary);
    }

    // A second process is a second connection to the bus.
    SingleInstance::Role forward(const QStringList &arguments) {
        // Connections are kept by name within the process. Each call must drop the name again
        // below, or the next one would get the old connection back instead of a new client.
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
        SingleInstance second(appId, other);
        const SingleInstance::Role role =
            second.start(SingleInstance::requestFromArguments(arguments, "/work"));
        QDBusConnection::disconnectFromBus(QStringLiteral("second"));
        return role;
    }

    // The process id keeps parallel runs apart on the bus. The letter before it is needed because
    // no element of a bus name may start with a digit.
    const QString appId =
        QStringLiteral("org.tervane.TervaneTest.P") + QString::number(QCoreApplication::applicationPid());
    std::unique_ptr<SingleInstance> primary;
};

TEST_F(SingleInstanceTest, ASecondInstanceForwardsItsFilesAndActions) {
    QSignalSpy opened(primary.get(), &SingleInstance::openRequested);
    QSignalSpy actions(primary.get(), &SingleInstance::actionRequested);
    QSignalSpy activated(primary.get(), &SingleInstance::activateRequested);

    EXPECT_EQ(forward({"one.txt", "/two.txt"}), SingleInstance::Role::forwarded);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().front().value<QList<QUrl>>(),
              (QList<QUrl>{QUrl::fromLocalFile("/work/one.txt"), QUrl::fromLocalFile("/two.txt")}));

    EXPECT_EQ(forward({"--new"}), SingleInstance::Role::forwarded);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.front().front().toString(), QStringLiteral("new"));

    EXPECT_EQ(forward({}), SingleInstance::Role::forwarded);
    // Two activations from three requests: one for the files and one for the empty request. The
    // action alone adds none.
    EXPECT_EQ(activated.size(), 2); // opening brings the instance forward too

    // A mixed request must raise both signals, so each count goes from 1 to 2.
    EXPECT_EQ(forward({"--new", "three.txt"}), SingleInstance::Role::forwarded);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(actions.size(), 2);
}

TEST_F(SingleInstanceTest, CallsFromTheBusAreCheckedBeforeTheyReachTheApplication) {
    QSignalSpy opened(primary.get(), &SingleInstance::openRequested);
    QSignalSpy actions(primary.get(), &SingleInstance::actionRequested);
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("raw"));
    // Bypasses SingleInstance on the sending side, so the primary gets arguments that
    // requestFromArguments() would have filtered out. BlockWithGui keeps the event loop running
    // during the wait, which lets the primary in this same process answer. The limit is 5000
    // milliseconds.
    const auto call = [&](const QString &method, const QVariantList &arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(appId, SingleInstance::objectPath(appId),
                                                              "org.freedesktop.Application", method);
        message.setArguments(arguments);
        return other.call(message, QDBus::BlockWithGui, 5000).type();
    };
    // Of the four entries only "/ok.txt" may come through: the others are a web address, a
    // relative name and a path with an encoded null character. The call still gets a normal reply,
    // not an error.
    EXPECT_EQ(call("Open", {QStringList{"http://example.com/x", "relative.txt", "file:///ok.txt",
                                        "file:///ok.txt%00.x"},
                            QVariantMap()}),
              QDBusMessage::ReplyMessage);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().front().value<QList<QUrl>>(), QList<QUrl>{QUrl::fromLocalFile("/ok.txt")});
    EXPECT_EQ(call("ActivateAction", {QStringLiteral("new; rm -rf /"), QVariantList(), QVariantMap()}),
              QDBusMessage::ReplyMessage);
    // The malformed action name was answered but raised no signal.
    EXPECT_EQ(actions.size(), 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("raw"));
}

// Uses the application and document controller of UiTest, so the effects of a request can be seen
// and not just its signals.
class SingleInstanceApplicationTest : public UiTest {};

TEST_F(SingleInstanceApplicationTest, TheRunningInstanceOpensWhatASecondOneAsksFor) {
    if (qEnvironmentVariableIsEmpty("TERVANE_PRIVATE_BUS") || !QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "needs a private session bus";
    const QString appId =
        QStringLiteral("org.tervane.TervaneTest.A") + QString::number(QCoreApplication::applicationPid());
    SingleInstance primary(appId);
    ASSERT_EQ(primary.start({}), SingleInstance::Role::primary);
    // Connects the instance to the application before the second one starts, so that its request
    // has a receiver.
    application.serve(primary);
    // The name sent over the bus is only a key into this table. The action "new" runs
    // newDocument:, which makes the untitled document checked below.
    application.setDesktopActions({{QStringLiteral("new"), QStringLiteral("newDocument:")}});

    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("later"));
    SingleInstance second(appId, other);
    EXPECT_EQ(second.start(SingleInstance::requestFromArguments({"--new"}, "/work")),
              SingleInstance::Role::forwarded);
    QDBusConnection::disconnectFromBus(QStringLiteral("later"));
    // Must hold before front() is called, which is undefined on an empty container.
    ASSERT_EQ(controller().documents().size(), 1u);
    EXPECT_EQ(controller().documents().front()->displayName(), QStringLiteral("Untitled"));
    EXPECT_TRUE(application.isActive());
}

} // namespace

namespace {

// Answers every service with `failure` ("" for done) and records what it was asked.
class RecordingProvider final : public ServicesProvider {
public:
    // Replies before it returns. Only the first 20 characters of the text are kept, which is
    // enough to tell the short test texts apart.
    void performService(const QString &service, const QString &text, Reply reply) override {
        asked.append(service + QLatin1Char(':') + text.left(20));
        reply(failure);
    }
    QString failure;
    QStringList asked;
};

TEST(SingleInstanceRequest, ServiceFlagsNameTheirServices) {
    for (const auto &[flag, service] : {std::pair{"--insert-selection", "insertSelection"},
                                        {"--insert-selection-quietly", "insertSelectionQuietly"},
                                        {"--open-selection", "openSelection"}}) {
        SCOPED_TRACE(flag);
        const SingleInstance::Request request = SingleInstance::requestFromArguments({flag}, "/work");
        EXPECT_EQ(request.service, QString::fromLatin1(service));
        EXPECT_TRUE(request.files.isEmpty());
    }
    // An empty result means the text is acceptable. The emoji is a proper surrogate pair in
    // UTF-16, whereas the lone surrogate in the next check can't be encoded in UTF-8.
    EXPECT_EQ(SingleInstance::checkServiceText(QStringLiteral("fine \U0001F600")), QString());
    EXPECT_EQ(SingleInstance::checkServiceText(QString(QChar(0xd800)) + "x"),
              QStringLiteral("The text is not valid Unicode"));
    // Each character here takes two bytes in UTF-8: 8388609 of them make 16777218 bytes, just over
    // the limit, although the character count is only about half of it.
    EXPECT_EQ(
        SingleInstance::checkServiceText(QString(SingleInstance::maximumServiceText / 2 + 1, QChar(0x00e9))),
        QStringLiteral("The text is longer than 16777216 bytes"))
        << "the bound is in bytes of UTF-8";
}

TEST_F(SingleInstanceApplicationTest, ServicesReachTheProviderAndTheirErrorsReachTheCaller) {
    if (qEnvironmentVariableIsEmpty("TERVANE_PRIVATE_BUS") || !QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "needs a private session bus";
    const QString appId =
        QStringLiteral("org.tervane.TervaneTest.S") + QString::number(QCoreApplication::applicationPid());
    SingleInstance primary(appId);
    ASSERT_EQ(primary.start({}), SingleInstance::Role::primary);
    // Sends one request as a new client. The failure text is copied out while the second instance
    // still exists, and callers that expect success can leave the pointer out.
    const auto send = [&](const QString &flag, const QString &text, QString *failure = nullptr) {
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        SingleInstance second(appId, other);
        SingleInstance::Request request = SingleInstance::requestFromArguments({flag}, "/work");
        // The flag only names the service; its text travels separately from the arguments.
        request.serviceText = text;
        const SingleInstance::Role role = second.start(request);
        if (failure)
            *failure = second.failure();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        return role;
    };

    QString failure;
    // The primary already owns the name, but the request can't be carried out yet. The caller is
    // told so instead of being left to think that it worked.
    EXPECT_EQ(send("--insert-selection", "early", &failure), SingleInstance::Role::refused)
        << "no provider yet";
    EXPECT_EQ(failure, QStringLiteral("The editor is still starting"));

    RecordingProvider provider;
    application.setServicesProvider(&provider);
    EXPECT_EQ(send("--insert-selection", "hello"), SingleInstance::Role::forwarded);
    EXPECT_EQ(send("--insert-selection-quietly", "quiet"), SingleInstance::Role::forwarded);
    EXPECT_EQ(send("--open-selection", "new"), SingleInstance::Role::forwarded);
    EXPECT_EQ(provider.asked,
              (QStringList{"insertSelection:hello", "insertSelectionQuietly:quiet", "openSelection:new"}));

    // Any text the provider replies with turns the role into refused and reaches the caller
    // unchanged.
    provider.failure = QStringLiteral("There is no text to insert.");
    EXPECT_EQ(send("--insert-selection", "", &failure), SingleInstance::Role::refused);
    EXPECT_EQ(failure, provider.failure);

    // Refused before the provider sees it, without being cut.
    provider.asked.clear();
    // One byte per letter, so this is exactly one byte over the limit.
    EXPECT_EQ(send("--insert-selection", QString(SingleInstance::maximumServiceText + 1, QLatin1Char('a')),
                   &failure),
              SingleInstance::Role::refused);
    EXPECT_EQ(failure, QStringLiteral("The text is longer than 16777216 bytes"));
    EXPECT_TRUE(provider.asked.isEmpty());
    // The provider is a local that is destroyed before the fixture's application, which must not
    // keep a pointer to it.
    application.setServicesProvider(nullptr);
}

} // namespace
