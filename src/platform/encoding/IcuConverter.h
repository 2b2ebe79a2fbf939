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
    UConverter *handle() const noexcept { return m_converter.get(); }
    std::optional<QString> toUnicode(const char *data, qsizetype size);
    std::optional<QByteArray> fromUnicode(const QChar *data, qsizetype size);

    // Encodes the next piece of a text, handing the bytes made to `sink`; the converter's state
    // carries over between calls, `flush` ends the text.
    bool fromUnicodePiece(QStringView piece, bool flush,
                          const std::function<bool(const char *, qsizetype)> &sink);

private:
    struct Closer {
        void operator()(UConverter *converter) const noexcept;
    };
    std::unique_ptr<UConverter, Closer> m_converter;
};
