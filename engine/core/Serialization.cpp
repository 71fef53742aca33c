/*
 * Turns JSON values into floats, whole numbers, colours and rotations, and redirects object
 * references during cloning. Each reader checks the shape and range first and reports trouble
 * through the context's Fail. The code after a check uses the value as if it had passed, so the
 * readers depend on Fail not returning.
 */
#include "engine/core/Serialization.h"

#include <cmath>
#include <limits>

#include "engine/core/MathUtil.h"

namespace engine {

std::string ReadContext::Path() const {
    std::string p = _base;
    for (const auto& s : _path) {
        p += '/';
        p += s;
    }
    return p;
}

Object* CloneContext::Remap(Object* o) {
    if (!o) return nullptr;
    // An object with a clone is replaced by that clone; one without keeps its original reference,
    // so links out of the cloned hierarchy still point to the same object.
    return o->_cloneTarget ? o->_cloneTarget : o;
}

namespace detail {

void ExpectNumber(const Json& j, ReadContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
}

float ReadFloat(const Json& j, ReadContext& c) {
    ExpectNumber(j, c);
    const double d = j.get<double>();
    // Tested as a double, before narrowing, because converting a value outside float's range is
    // undefined. The negated comparison also rejects NaN.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        c.Fail("the number " + j.dump() + " is beyond what a float holds (3.4e38 either way)");
    return static_cast<float>(d);
}

long long ReadWhole(const Json& j, long long lo, long long hi, ReadContext& c) {
    ExpectNumber(j, c);
    // Goes by how the number is stored, so 3.0 is refused although its value is whole.
    if (!j.is_number_integer()) c.Fail("expected a whole number");
    // Unsigned values are compared as unsigned, since 18446744073709551615 would read as -1 if
    // taken as signed. That branch does not compare lo, so it relies on lo being 0 or less and hi
    // not being negative.
    const bool fits = j.is_number_unsigned()
                          ? j.get<unsigned long long>() <= static_cast<unsigned long long>(hi)
                          : j.get<long long>() >= lo && j.get<long long>() <= hi;
    if (!fits) {
        c.Fail("the number " + j.dump() + " is out of range (" + std::to_string(lo) + " to " +
               std::to_string(hi) + ")");
    }
    return j.get<long long>();
}

void ExpectArrayOf(const Json& j, size_t minN, size_t maxN, ReadContext& c) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) {
        c.Fail(minN == maxN ? "expected an array of " + std::to_string(minN) + " numbers"
                            : "expected an array of " + std::to_string(minN) + " to " +
                                  std::to_string(maxN) + " numbers");
    }
}

static int Hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

Color ReadColor(const Json& j, ReadContext& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            c.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
            if (hi < 0 || lo < 0) c.Fail("bad hex digit in colour \"" + s + "\"");
            // "#FF8000" gives 1, 128 / 255 = 0.502 and 0; with no fourth pair, alpha keeps its
            // default of 1.
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    // Array components are used as written, neither divided by 255 nor clamped.
    ExpectArrayOf(j, 3, 4, c);
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        ch[i] = ReadFloat(j[i], c);
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

glm::quat ReadRotation(const Json& j, ReadContext& c) {
    ExpectArrayOf(j, 3, 4, c);
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        v[i] = ReadFloat(j[i], c);
    }
    // Three numbers are Euler angles in degrees, so [0, 90, 0] is a quarter turn of yaw. Four are
    // a quaternion written x, y, z, w, reordered here because the glm constructor takes w first,
    // and normalised because typed values are rarely of exact unit length.
    if (j.size() == 3) return EulerToQuat({v[0], v[1], v[2]});
    return glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
}

}  // namespace detail
}  // namespace engine
