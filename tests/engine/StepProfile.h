// A profile for the engine's steps on their own: the ground at equally
// spaced samples with the antennas on its ends, and room for the steps'
// scratch values.
#pragma once

#include <utility>
#include <vector>

namespace kestrova::test {

struct StepProfile {
    // ground[i] m at i * spacing km; antennas htg and hrg m high.
    StepProfile(std::vector<double> ground, double spacing, double htg = 10.0, double hrg = 10.0)
        : d(ground.size()), h(std::move(ground)), scratch(h.size(), 0.0) {
        for (std::size_t i = 0; i < d.size(); ++i)
            d[i] = static_cast<double>(i) * spacing;
        h.front() += htg;
        h.back() += hrg;
    }
    int n() const { return static_cast<int>(d.size()); }
    double L() const { return d.back(); }

    std::vector<double> d, h;
    std::vector<double> scratch;
};

// n samples of flat ground at `level` m, with `hill` m at sample `at`.
inline std::vector<double> Ground(int n, double level = 0.0, int at = -1, double hill = 0.0) {
    std::vector<double> g(n, level);
    if (at >= 0) g[at] = hill;
    return g;
}

} // namespace kestrova::test
