#pragma once

#include <QByteArray>
#include <QString>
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

private:
    struct Closer {
        void operator()(UConverter *converter) const noexcept;
    };
    std::unique_ptr<UConverter, Closer> m_converter;
};
