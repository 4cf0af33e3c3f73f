// The largest of a run of samples and where it lies, in one pass without a
// branch per sample: four running maxima, each with its place, in a loop
// the compiler runs on several samples at once (a branch per sample costs
// a mispredicted jump each time the largest so far changes). NaN samples
// are never the largest, as with comparisons in a loop of the form
// "if (v[i] > best) best = v[i]".
#pragma once

#include <cstring>
#include <limits>

namespace kestrova {

// Four doubles side by side, for the two helpers below: plain comparisons
// and bit masks, which the compiler turns into two SSE2 or one AVX
// register and no branch.
using Lanes4 = double __attribute__((vector_size(32)));
using Mask4 = decltype(Lanes4{} > Lanes4{});

// to = from where yes. (By reference: a 32-byte vector passed by value
// would depend on the instruction set.)
inline void TakeWhere(Lanes4& to, const Mask4& yes, const Lanes4& from) {
    to = reinterpret_cast<Lanes4>((reinterpret_cast<const Mask4&>(from) & yes) |
                                  (reinterpret_cast<const Mask4&>(to) & ~yes));
}

// The place of the largest of v[first..last] (NaN samples left out), as
// LargestOf and then FirstEqual would find it, in one pass: four running
// maxima, each with the first place it was reached. -1 when no sample is
// above -infinity.
inline int FirstLargest(const double* v, int first, int last) {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    Lanes4 m = {kNone, kNone, kNone, kNone};
    Lanes4 at = {-1.0, -1.0, -1.0, -1.0}; // places as numbers, to be picked alike
    Lanes4 place = {0.0, 1.0, 2.0, 3.0};
    place += first;
    int i = first;
    for (; i + 3 <= last; i += 4) {
        Lanes4 x;
        std::memcpy(&x, v + i, sizeof x);
        const Mask4 above = x > m;
        TakeWhere(m, above, x);
        TakeWhere(at, above, place);
        place += 4.0;
    }
    for (; i <= last; ++i) // later than every place of lane 0
        if (v[i] > m[0]) {
            m[0] = v[i];
            at[0] = i;
        }
    double top = kNone;
    for (int k = 0; k < 4; ++k)
        top = top < m[k] ? m[k] : top;
    double best = -1.0;
    for (int k = 0; k < 4; ++k)
        if (at[k] >= 0.0 && m[k] == top && (best < 0.0 || at[k] < best)) best = at[k];
    return static_cast<int>(best);
}

// LargestOf(v, first, last, floor) in `value` and the last place it is
// met, as LastEqual would find it (-1 if none), in one pass.
inline int LastLargest(const double* v, int first, int last, double floor, double& value) {
    Lanes4 m = {floor, floor, floor, floor};
    Lanes4 at = {-1.0, -1.0, -1.0, -1.0};
    Lanes4 place = {0.0, 1.0, 2.0, 3.0};
    place += first;
    int i = first;
    for (; i + 3 <= last; i += 4) {
        Lanes4 x;
        std::memcpy(&x, v + i, sizeof x);
        TakeWhere(at, x >= m, place);
        TakeWhere(m, m < x, x);
        place += 4.0;
    }
    for (; i <= last; ++i) {
        if (v[i] >= m[0]) at[0] = i;
        if (m[0] < v[i]) m[0] = v[i];
    }
    // Combined in LargestOf's order, so that a largest zero keeps its sign.
    const double m01 = m[0] < m[1] ? m[1] : m[0];
    const double m23 = m[2] < m[3] ? m[3] : m[2];
    value = m01 < m23 ? m23 : m01;
    double best = -1.0;
    for (int k = 0; k < 4; ++k)
        if (m[k] == value && at[k] > best) best = at[k];
    return static_cast<int>(best);
}

} // namespace kestrova
