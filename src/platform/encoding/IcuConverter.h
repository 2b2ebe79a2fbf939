#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

struct UConverter;

// One strict ICU converter: conversion stops at the first invalid, truncated or unmappable unit
// instead of substituting. Not shared between threads; opening one is cheap (ICU caches tables).
class IcuConverter {
public:
    explicit IcuConverter(const char *name);
    ~IcuConverter();
    IcuConverter(const IcuConverter &) = delete;
    IcuConverter &operator=(const IcuConverter &) = delete;

    bool isValid() const noexcept { return m_converter != nullptr; }
    std::optional<QString> toUnicode(const char *data, qsizetype size);
    std::optional<QByteArray> fromUnicode(const QChar *data, qsizetype size);

    // Streaming forms, for texts larger than one string may hold. toUnicodeInPieces hands the
    // text to `sink` in pieces of at most `pieceUnits` units (2 at least), never cutting a
    // surrogate pair; false when the bytes are invalid or `sink` answered false.
    bool toUnicodeInPieces(const char *data, qsizetype size, qsizetype pieceUnits,
                           const std::function<bool(QStringView)> &sink);
    // Encodes the next piece of a text, handing the bytes made to `sink`; the converter's state
    // carries over between calls, `flush` ends the text. Call resetFromUnicode before a new text.
    bool fromUnicodePiece(QStringView piece, bool flush,
                          const std::function<bool(const char *, qsizetype)> &sink);
    void resetFromUnicode();

private:
    struct Closer {
        void operator()(UConverter *converter) const noexcept;
    };
    std::unique_ptr<UConverter, Closer> m_converter;
};
