#pragma once

// Internal to the models: the check behind every refusal. A formula's step is
// accepted only when it gives a finite number, so that no "nan" or "inf" can
// travel on into a box or a rating.

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "models/outcome.h"

namespace pyrelle::detail {

inline bool AllFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// A refused reading of model T, with one of the texts of models/messages.h and
// the reading it is about.
template <typename T> Outcome<T> Refuse(std::string_view message, RefusedReading blamed)
{
    return Outcome<T>::Refused(std::string(message), blamed);
}

} // namespace pyrelle::detail
