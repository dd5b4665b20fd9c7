#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace qlts {

// An error as the driver or the operating system reported it: its text and its number.
struct Error {
    QString text;
    QString number;

    // The system's one-line form: "text (number)-operation".
    QString line(const QString &operation) const
    {
        return text + QStringLiteral(" (") + number + QStringLiteral(")-") + operation;
    }
};

// The outcome of an operation that can fail below the windows: a value or an error. Dropping one
// unread is a compiler warning, so an error cannot pass unnoticed as if the operation had worked.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) { }
    Result(Error error) : m_error(std::move(error)) { }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }
    const T &operator*() const { return *m_value; }
    T &operator*() { return *m_value; }
    const Error &error() const { return m_error; }

private:
    std::optional<T> m_value;
    Error m_error;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_ok(false), m_error(std::move(error)) { }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const Error &error() const { return m_error; }

private:
    bool m_ok = true;
    Error m_error;
};

using Status = Result<void>;

// The outcome of an operation whose value the caller does not need (rows touched, say).
template <typename T> Status statusOf(const Result<T> &result)
{
    return result ? Status() : Status(result.error());
}

} // namespace qlts
