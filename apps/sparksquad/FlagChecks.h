#pragma once
// Checks the command line's flags share (CLI11 validators).
#include <CLI/CLI.hpp>

#include <string>

namespace sparksquad {

// A finite number in [min, max]: NaN and the infinities are refused like any bad value (CLI11's
// own range lets NaN through). `description` names the value in --help; empty: "FLOAT in
// [min - max]".
CLI::Validator NumberIn(double min, double max, const std::string& description = "");

// A path that is not empty: "an empty path names no <what>". `kind` names the value in --help.
CLI::Validator NotEmpty(const std::string& what, const std::string& kind);

}  // namespace sparksquad
