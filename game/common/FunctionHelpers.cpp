/*
 * Turns floats into short texts and keeps a table of shared wait objects. AbbreviateNumber picks a
 * key and letter and passes small quotients to AppendNumber, which FormatNumber and FormatWhole
 * also use; it rounds on a string of decimal digits instead of on the float. The text buffer and
 * the wait table are function-local statics, and a static reset empties the table.
 */
#include "game/common/FunctionHelpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/Statics.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

// Reused by every AbbreviateNumber call so that only the result text is allocated.
std::string& StringBuilder() {
    static std::string s;
    return s;
}

std::map<float, engine::WaitSeconds>& WaitDictionary() {
    static std::map<float, engine::WaitSeconds> waits;
    return waits;
}

// Appends `value` with at most `maxDecimals` decimals (see the header for the rounding).
void AppendNumber(std::string& out, float value, int maxDecimals) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    char buf[32];
    // One digit before the point and six after make the seven significant digits; the exponent
    // then tells where the decimal point belongs.
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string digits;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits += *p;
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    int point = exponent + 1;  // digits before the decimal point
    // Values below 1 get leading zeros so that one digit stands before the point. 0.05 has
    // exponent -2 and point -1, so two zeros go in front: "005000000" with point 1, which rounds
    // to 0.1 at one decimal.
    if (point < 1) {
        digits.insert(0, static_cast<size_t>(1 - point), '0');
        point = 1;
    }
    const int keep = point + maxDecimals;
    if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            // Carries the rounding leftwards through nines. 9.96 at one decimal keeps "99", which
            // becomes "00"; the carry runs off the front, so a 1 is inserted and the point moves,
            // giving 10.
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }
    // Large values have more whole places than digits: 12345678 is held as "1234568" with point 8
    // and is written 12345680.
    if (static_cast<int>(digits.size()) < point)
        digits.append(static_cast<size_t>(point) - digits.size(), '0');
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    std::string fraction = digits.substr(static_cast<size_t>(point));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    // A value that rounds to zero is written without a sign.
    if (negative && !(whole == "0" && fraction.empty())) out += '-';
    out += whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
}

}  // namespace

SPARK_STATIC_RESET(FunctionHelpers_Reset) {
    WaitDictionary().clear();
}

std::string FunctionHelpers::ToMoney(float value) {
    return AbbreviateNumber(value);
}

std::string FunctionHelpers::AbbreviateNumber(float number) {
    std::string& sb = StringBuilder();
    sb.clear();
    int match = -1;
    // A NaN or an infinity has no abbreviation ("infQ"); it is written as it is.
    for (int i = std::isfinite(number) ? 5 : -1; i >= 0; --i) {
        // Keys are tried from the largest down, so the first hit is the right one; fabs lets
        // negative amounts match too, as in -2.5M.
        if (std::fabs(number) >= abbrevationKeys[i]) {
            match = i;
            break;
        }
    }
    if (match < 0) return FormatNumber(number, 1);
    const float q = number / abbrevationKeys[match];
    if (q >= 10.f) {
        // Half to even; written from the double so that huge quotients cannot overflow.
        char buf[64];
        // Under the default rounding mode 14500 gives 14.5 and "14K", while 15500 gives 15.5 and
        // "16K".
        std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(static_cast<double>(q)));
        sb += buf;
    } else {
        AppendNumber(sb, q, 1);
    }
    sb += abbrevationValues[match];
    return sb;
}

std::string FunctionHelpers::FormatNumber(float value, int maxDecimals) {
    std::string s;
    AppendNumber(s, value, maxDecimals < 0 ? 0 : maxDecimals);
    return s;
}

std::string FunctionHelpers::FormatWhole(float value) {
    std::string s;
    // Rounds before the cut to seven digits: 0.49999997 would first become 0.5 and then 1, but
    // here it gives 0.
    AppendNumber(s, std::round(value), 0);
    return s;
}

const engine::WaitSeconds& FunctionHelpers::GetWait(float time) {
    auto& waits = WaitDictionary();
    auto it = waits.find(time);
    // Entries of a std::map do not move when others are added, so a returned reference holds until
    // the static reset clears the table.
    if (it == waits.end()) it = waits.emplace(time, engine::WaitSeconds{time}).first;
    return it->second;
}

void FunctionHelpers::SetParticleLoop(engine::ParticleSystem* particleSystem, bool isLoop) {
    if (particleSystem) particleSystem->loop = isLoop;
}

}  // namespace game
