/*
 * Builds CLI11 validators for finite numbers in a closed range and for non-empty text. Their
 * lambdas capture by value, because the returned validator outlives the arguments it was made
 * from.
 */
#include "apps/sparksquad/FlagChecks.h"

#include <cmath>
#include <cstdlib>

namespace sparksquad {

CLI::Validator NumberIn(double min, double max, const std::string& description) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0') return "'" + text + "' is not a number";
            // strtod reads "nan" and "inf" as numbers, and NaN would pass the range test below
            // because both of its comparisons are false.
            if (!std::isfinite(value)) return "'" + text + "' is not a finite number";
            if (value < min || value > max)
                return text + " is not in " + CLI::detail::to_string(min) + " to " +
                       CLI::detail::to_string(max);
            return {};
        },
        description.empty()
            ? "FLOAT in [" + CLI::detail::to_string(min) + " - " + CLI::detail::to_string(max) + "]"
            : description);
}

CLI::Validator NotEmpty(const std::string& what, const std::string& kind) {
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            return text.empty() ? "an empty path names no " + what : std::string();
        },
        kind);
}

}  // namespace sparksquad
