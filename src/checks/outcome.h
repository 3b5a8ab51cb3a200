#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace kelva::checks {

// Why a step of the error-fix suggester gave up. The dispatch treats the kinds
// differently: an index or position outside a list ends in "no answer", the others
// are handed to the caller.
enum class FailureKind {
    IndexOutOfRange,
    Tokenize,       // the hosted tokeniser could not finish the line
    File,           // a data file is missing or unreadable
    DivisionByZero, // an alignment without a single column
    NoPair,         // no learner token resembles any Python word
    Python,         // the hosted interpreter failed otherwise
};

struct Failure
{
    FailureKind kind;
    QString text;
};

// A value or the reason there is none. Never throws.
template <typename T>
class Outcome
{
public:
    Outcome(T value)
        : m_data(std::move(value))
    {}
    Outcome(Failure failure)
        : m_data(std::move(failure))
    {}

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_data); }
    T &value() & { return std::get<0>(m_data); }
    T &&value() && { return std::get<0>(std::move(m_data)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    const Failure &failure() const { return std::get<1>(m_data); }

private:
    std::variant<T, Failure> m_data;
};

inline Failure failure(FailureKind kind, QString text = {})
{
    return Failure{kind, std::move(text)};
}

} // namespace kelva::checks
