/*
 * Writes and reads files in the fixture's folder, along with the extended attribute that records a
 * text encoding; a failed open or write is recorded as a test failure, and the method still
 * returns.
 */
#include "FileFixture.h"

#include "pavisk/ConstEncoding.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/xattr.h>

QString FileFixture::path(const QString &name) const {
    return m_folder.filePath(name);
}

QString FileFixture::write(const QString &name, const QByteArray &bytes) const {
    const QString filePath = path(name);
    QFile file(filePath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    // The file is closed on return, so its bytes are flushed before the caller uses the path.
    return filePath;
}

QByteArray FileFixture::contents(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

std::optional<QByteArray> FileFixture::encodingAttribute(const QString &path) {
    const QByteArray name = Const::textEncodingAttributeName.toUtf8();
    QByteArray value(256, '\0');
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), name.constData(), value.data(), value.size());
    // Any failure reads as no attribute, also a value longer than the 256 bytes.
    if (size < 0)
        return std::nullopt;
    value.truncate(size);
    return value;
}

void FileFixture::setEncodingAttribute(const QString &path, const QByteArray &value) {
    const QByteArray name = Const::textEncodingAttributeName.toUtf8();
    // With flags 0 the attribute is created or replaced.
    EXPECT_EQ(
        ::setxattr(QFile::encodeName(path).constData(), name.constData(), value.constData(), value.size(), 0),
        0);
}
