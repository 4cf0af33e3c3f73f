// The smooth-Earth step on its own: the least-squares surface over the
// ground, brought down to the ground at the ends (eqs. (153)-(156)), and
// the antennas' heights above it; profiles it cannot use.
#include "propagation/engine/SmoothEarth.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace kestrova {
namespace {

constexpr double kTolM = 1e-9;

// A profile of n samples over L km whose ground is ground(d), the
// antennas of htg and hrg metres on its ends.
struct Profile {
    Profile(int n, double L, double htg, double hrg, const std::function<double(double)>& ground)
        : d(n), h(n), inputs{nullptr, nullptr, n, L, htg, hrg} {
        for (int i = 0; i < n; ++i) {
            d[i] = L * i / (n - 1);
            h[i] = ground(d[i]);
        }
        h[0] += htg;
        h[n - 1] += hrg;
        inputs.d = d.data();
        inputs.h = h.data();
    }
    std::vector<double> d, h;
    SmoothEarthInputs inputs;
};

TEST(SmoothEarth, SurfacesOfKnownGround) {
    struct Case {
        const char* name;
        std::function<double(double)> ground;
        double hst, hsr;
    };
    // 21 samples over 10 km; the antennas are 10 m and 20 m high.
    const Case cases[] = {
        {"flat at 100 m", [](double) { return 100.0; }, 100.0, 100.0},
        {"a plane rising 2 m/km", [](double d) { return 100.0 + 2.0 * d; }, 100.0, 120.0},
        // Level at the mean, 750 / 21 m, above the ground at both ends:
        // brought down to it (eqs. (155a), (155b)).
        {"a ridge", [](double d) { return d <= 5.0 ? 15.0 * d : 15.0 * (10.0 - d); }, 0.0, 0.0},
        // Level at the mean, 825 / 21 m, below the ground at the ends: kept.
        {"a valley", [](double d) { return d <= 5.0 ? 75.0 - 15.0 * d : 15.0 * (d - 5.0); },
         825.0 / 21.0, 825.0 / 21.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Profile p(21, 10.0, 10.0, 20.0, c.ground);
        const std::optional<SmoothEarthResult> r = SmoothEarthSurface(p.inputs);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->hst, c.hst, kTolM);
        EXPECT_NEAR(r->hsr, c.hsr, kTolM);
        EXPECT_NEAR(r->slope, (r->hsr - r->hst) / 10.0, kTolM);
        EXPECT_NEAR(r->hte, p.h[0] - r->hst, kTolM);
        EXPECT_NEAR(r->hre, p.h[20] - r->hsr, kTolM);
        EXPECT_LE(r->hst, p.h[0] - 10.0);
        EXPECT_LE(r->hsr, p.h[20] - 20.0);
    }
}

TEST(SmoothEarth, ProfilesItCannotUse) {
    const auto flat = [](double) { return 0.0; };
    EXPECT_FALSE(SmoothEarthSurface(Profile(2, 10.0, 10.0, 10.0, flat).inputs));
    EXPECT_FALSE(SmoothEarthSurface(Profile(5, 0.00005, 10.0, 10.0, flat).inputs));
    EXPECT_TRUE(SmoothEarthSurface(Profile(3, 0.0001, 10.0, 10.0, flat).inputs));
}

bool SameBits(const SmoothEarthResult& a, const SmoothEarthResult& b) {
    auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    return bits(a.hst) == bits(b.hst) && bits(a.hsr) == bits(b.hsr) &&
           bits(a.slope) == bits(b.slope) && bits(a.hte) == bits(b.hte) &&
           bits(a.hre) == bits(b.hre);
}

// Whole-metre ground lets the mean's sum run in any order: the figures must
// be those of the sum in order, to the bit, whatever the antennas' heights
// and the ground at the ends (many binary places there send it back to the
// ordered sum).
TEST(SmoothEarth, WholeMetresGiveTheOrderedSumsFigures) {
    std::mt19937 random(452);
    std::uniform_int_distribution<int> metres(-430, 8848);
    const double antennas[][2] = {{10.0, 10.0}, {1.5, 37.25}, {10.3, 2.0},
                                  {0.1, 0.2},   {1e-9, 5.0},  {3000.0, 0.75}};
    int compared = 0;
    for (int n : {3, 4, 5, 6, 7, 8, 9, 251, 999})
        for (const auto& [htg, hrg] : antennas)
            for (int trial = 0; trial < 20; ++trial) {
                SCOPED_TRACE(::testing::Message()
                             << n << " samples, " << htg << " m, " << hrg << " m, trial " << trial);
                // Mountains, a deep valley or one sample at the grid's limit.
                Profile p(n, 0.025 * (n - 1), htg, hrg, [&](double) { return metres(random); });
                if (trial % 5 == 4) p.h[n / 2] = trial % 10 == 4 ? 32767.0 : -32767.0;
                // Extremes in turn: partial sums that rise and fall, where
                // the order of the additions shows in the rounding.
                if (trial % 5 == 3)
                    for (int i = 1; i < n - 1; ++i)
                        p.h[i] = i % 2 ? 32767.0 : -32767.0 + trial;
                // Ground at the ends between whole metres (only the samples
                // between the ends come from the terrain store's grid).
                if (trial % 4 == 1) p.h[0] += 0.1234567890123;
                if (trial % 4 == 2) p.h[n - 1] -= 1.0 / 3.0;
                SmoothEarthInputs whole = p.inputs;
                whole.wholeMetres = true;
                const std::optional<SmoothEarthResult> ordered = SmoothEarthSurface(p.inputs);
                const std::optional<SmoothEarthResult> anyOrder = SmoothEarthSurface(whole);
                ASSERT_TRUE(ordered && anyOrder);
                EXPECT_TRUE(SameBits(*ordered, *anyOrder))
                    << ordered->hst << " " << anyOrder->hst << " " << ordered->slope << " "
                    << anyOrder->slope;
                ++compared;
            }
    EXPECT_EQ(compared, 9 * 6 * 20);
}

} // namespace
} // namespace kestrova
