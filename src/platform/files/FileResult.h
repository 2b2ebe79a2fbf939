#pragma once

#include "platform/files/FileError.h"

#include <utility>
#include <variant>

// A value or the reason there is none.
template <typename T> class FileResult {
public:
    FileResult(T value)
        : m_state(std::move(value)) {}
    FileResult(FileError error)
        : m_state(std::move(error)) {}

    bool ok() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    // Only when ok().
    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    // Only when not ok().
    const FileError &error() const { return std::get<1>(m_state); }

private:
    std::variant<T, FileError> m_state;
};
