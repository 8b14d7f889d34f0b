#pragma once

// A model's answer: either a result or the reason the reading was refused.
//
// The models refuse a reading for which a formula is undefined or would give a
// value that is not a finite number (a logarithm of zero, a division by zero,
// an overflow, a reading too large to be held as a single). The refusal text is
// meant to be shown to the user as it is, in the style of the screens'
// "Please Enter ..." messages; the texts live in models/messages.h.

#include <optional>
#include <string>
#include <utility>

namespace pyrelle {

// Which reading a refusal blames, for callers that point at the input at fault
// (the command line names the option or column). Readings means the readings
// together: no one of them alone is the cause.
enum class RefusedReading {
    Readings,
    DryBulb,
    WetBulb,
    RelHumidity,
    DewPoint,
    HeatIndex,
    TimeOfDay,
    CloudCover,
};

template <typename T> class Outcome {
public:
    // An accepted reading and its result.
    Outcome(T value)
        : value_(std::move(value))
    {
    }

    // A refused reading: no result, only the message for the user.
    static Outcome Refused(std::string message)
    {
        Outcome outcome;
        outcome.refusal_ = std::move(message);
        return outcome;
    }

    // A refused reading, with the reading the message is about.
    static Outcome Refused(std::string message, RefusedReading blamed)
    {
        Outcome outcome = Refused(std::move(message));
        outcome.blamed_ = blamed;
        return outcome;
    }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    // The result; only valid when ok().
    const T& Value() const { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }

    // The message for the user; empty when ok().
    const std::string& Refusal() const { return refusal_; }
    // The reading the refusal is about; Readings when ok().
    RefusedReading Blamed() const { return blamed_; }

private:
    Outcome() = default;

    std::optional<T> value_;
    std::string refusal_;
    RefusedReading blamed_ = RefusedReading::Readings;
};

} // namespace pyrelle
