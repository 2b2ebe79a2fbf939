/*
 * Sets, reads, lists and removes extended attributes on real files in a fresh test folder, so that
 * folder's file system must support user attributes. The tests tell four outcomes apart by status:
 * done, absent, unsupported and failed. Reads of bad targets are also checked for their errno code
 * and reason.
 */
#include "platform/files/ExtendedAttributes.h"

#include "FilesTestFolder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Status = ExtendedAttributes::Status;

TEST(ExtendedAttributesTest, SetGetListAndRemoveUserAttributes) {
    FilesTestFolder folder;
    const QString file = folder.write("file", "x");
    // The length is given because the value holds a zero byte, at which a plain C string would
    // end: six characters, the zero and 0xFF make 8.
    const QByteArray binary("utf-8;\0\xff", 8);
    EXPECT_EQ(ExtendedAttributes::set(file, "user.first", "one").status, Status::done);
    EXPECT_EQ(ExtendedAttributes::set(file, "user.second", binary).status, Status::done);
    EXPECT_EQ(ExtendedAttributes::set(file, "user.empty", QByteArray()).status, Status::done);

    const auto second = ExtendedAttributes::get(file, "user.second");
    EXPECT_EQ(second.status, Status::done);
    EXPECT_EQ(second.value, binary);
    // An attribute with an empty value exists. Only the status tells it from an absent one, since
    // the value compares equal to QByteArray() in both cases.
    const auto empty = ExtendedAttributes::get(file, "user.empty");
    EXPECT_EQ(empty.status, Status::done);
    EXPECT_EQ(empty.value, QByteArray());

    QStringList names = ExtendedAttributes::list(file).value;
    // The system promises no order for the names, so they are sorted before comparing.
    names.sort();
    EXPECT_EQ(names, QStringList({"user.empty", "user.first", "user.second"}));

    EXPECT_EQ(ExtendedAttributes::remove(file, "user.first").status, Status::done);
    EXPECT_EQ(ExtendedAttributes::get(file, "user.first").status, Status::absent);
    EXPECT_EQ(ExtendedAttributes::remove(file, "user.first").status, Status::absent);
}

TEST(ExtendedAttributesTest, AttributesOfALinkAreThoseOfItsTarget) {
    FilesTestFolder folder;
    const QString file = folder.write("file", "x");
    // The relative target is resolved from the link's own folder, not from the working directory.
    ASSERT_EQ(::symlink("file", QFile::encodeName(folder.path("link")).constData()), 0);
    EXPECT_EQ(ExtendedAttributes::set(folder.path("link"), "user.name", "value").status, Status::done);
    EXPECT_EQ(ExtendedAttributes::get(file, "user.name").value, QByteArray("value"));
}

TEST(ExtendedAttributesTest, FailuresAreToldApartFromAbsentAndUnsupported) {
    FilesTestFolder folder;
    const QString file = folder.write("file", "x");
    const struct {
        const char *what;
        QString path;
        QString name;
        Status status;
        int code;
    } cases[] = {
        {"absent", file, "user.none", Status::absent, ENODATA},
        // procfs keeps no extended attributes.
        {"unsupported", "/proc/self/comm", "user.none", Status::unsupported, ENOTSUP},
        {"missing file", folder.path("missing"), "user.none", Status::failed, ENOENT},
        {"not a user name", file, "trusted.name", Status::failed, EINVAL},
        {"bare prefix", file, "user.", Status::failed, EINVAL},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.what);
        const auto got = ExtendedAttributes::get(one.path, one.name);
        EXPECT_EQ(got.status, one.status);
        EXPECT_EQ(got.code, one.code);
        EXPECT_EQ(got.value, QByteArray());
        // A reason is expected for a real failure only; absent and unsupported carry their code
        // but no reason text.
        EXPECT_EQ(got.reason.isEmpty(), one.status != Status::failed);
    }
    EXPECT_EQ(ExtendedAttributes::set("/proc/self/comm", "user.name", "v").status, Status::unsupported);
    // A name outside the user namespace is refused on writing as well as on reading, though the
    // file itself takes attributes.
    EXPECT_EQ(ExtendedAttributes::set(file, "security.name", "v").status, Status::failed);
}

} // namespace
