// The engine's AVX2 clones against their baseline versions: the elevation
// angles of the horizon search and the highest-edge search give
// bit-identical results either way (geo/VectorClones.h), on realistic
// profiles from a fixed seed and on the shapes where the loops' tails,
// ties and bounds matter. Where the processor has no AVX2 the library runs
// its baseline clone, and the test checks that against the baseline build.
#include "BaselineEngineLoops.h"
#include "propagation/engine/EngineLoops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kestrova::p452v14 {
namespace {

struct Profile {
    std::string what;
    std::vector<double> d, h; // km, m; the ends include the antennas
};

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// n samples s km apart with the given ground; 10 m and 5 m antennas.
Profile Sampled(std::string what, int n, double s, const std::vector<double>& ground) {
    Profile p{std::move(what), std::vector<double>(n), ground};
    for (int i = 0; i < n; ++i)
        p.d[i] = i * s;
    p.h[0] += 10.0;
    p.h[n - 1] += 5.0;
    return p;
}

// Rolling country in whole metres, as the terrain store gives it: a random
// walk with a few hills on it.
Profile Rolling(std::mt19937_64& random, int n) {
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> step(0.0, 4.0);
    const double s = 0.025 * (1 + static_cast<int>(uniform(random) * 8));
    std::vector<double> ground(n);
    double walk = 300.0 * uniform(random);
    const double hillAt = uniform(random) * n * s;
    const double hillHeight = 200.0 * uniform(random);
    for (int i = 0; i < n; ++i) {
        walk += step(random);
        const double x = (i * s - hillAt) / (0.1 * n * s + 0.05);
        ground[i] = std::round(walk + hillHeight * std::exp(-x * x));
    }
    return Sampled("rolling, " + std::to_string(n) + " samples", n, s, ground);
}

std::vector<Profile> Profiles() {
    std::vector<Profile> all;
    std::mt19937_64 random(20091001);
    // Counts around the loops' blocks of 2, 4 and 8 samples, the coverage
    // cell's 250 and the link's 999.
    for (int n :
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 33, 64, 101, 250, 251, 252, 253, 999, 1000})
        for (int k = 0; k < 3; ++k)
            all.push_back(Rolling(random, n));
    for (int n : {3, 7, 250}) {
        all.push_back(Sampled("flat", n, 0.025, std::vector<double>(n, 120.0)));
        all.push_back(Sampled("sea level", n, 0.1, std::vector<double>(n, 0.0)));
        std::vector<double> spike(n, 50.0);
        spike[n / 2] = 5000.0;
        all.push_back(Sampled("one sample far above", n, 0.05, spike));
        std::vector<double> slope(n);
        for (int i = 0; i < n; ++i)
            slope[i] = 4.0 * (i * 0.25); // equal angles for a flat Earth
        Profile p = Sampled("a plane", n, 0.25, slope);
        p.h[0] = 0.0;
        all.push_back(p);
    }
    // Twin peaks placed symmetrically: the same nu for both.
    std::vector<double> twins(101, 10.0);
    twins[20] = twins[80] = 300.0;
    Profile p = Sampled("twin peaks", 101, 0.25, twins);
    p.h[0] = p.h[100] = 10.0;
    all.push_back(p);
    return all;
}

TEST(EngineClones, ElevationAnglesAreBitIdenticalToTheBaselineBuild) {
    RecordProperty("avx2", __builtin_cpu_supports("avx2") ? "library runs the AVX2 clone"
                                                          : "no AVX2: baseline clone only");
    int compared = 0;
    for (const Profile& p : Profiles()) {
        SCOPED_TRACE(p.what);
        const int n = static_cast<int>(p.d.size());
        const double L = p.d[n - 1];
        for (double k : {0.0, 4.0 / 3.0, 1.4017857142857142, 3.0}) {
            const double curvature = k == 0.0 ? 0.0 : 1000.0 / (2.0 * EffectiveRadiusKm(k));
            for (bool fromReceiver : {false, true}) {
                std::vector<double> theta(n, 7.0), baseline(n, 7.0);
                int place = -2;
                int baselinePlace = -3;
                const double largest = ElevationAngles(p.h.data(), p.d.data(), n, fromReceiver, L,
                                                       curvature, theta.data(), place);
                const double baselineLargest =
                    BaselineElevationAngles(p.h.data(), p.d.data(), n, fromReceiver, L, curvature,
                                            baseline.data(), baselinePlace);
                EXPECT_TRUE(SameBits(largest, baselineLargest)) << largest << " k " << k;
                EXPECT_EQ(place, baselinePlace) << "k " << k;
                EXPECT_TRUE(SameBits(theta, baseline)) << "k " << k << " from rx " << fromReceiver;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 500);
}

// The searches of the diffraction step: the principal edge over the whole
// path, then the secondary ones on each side of it.
TEST(EngineClones, HighestEdgeIsBitIdenticalToTheBaselineBuild) {
    int edgesFound = 0;
    for (const Profile& p : Profiles()) {
        SCOPED_TRACE(p.what);
        const int n = static_cast<int>(p.d.size());
        const double L = p.d[n - 1];
        const double* d = p.d.data();
        const double* h = p.h.data();
        for (double k : {4.0 / 3.0, 3.0}) {
            for (double f : {0.1, 2.4, 10.368, 50.0}) {
                const double lambda = 0.3 / f;
                auto compare = [&](int first, int last, const Chord& c, double start) {
                    std::vector<double> est(n, 7.0), baselineEst(n, 7.0);
                    double nu = 0.0, baselineNu = 0.0;
                    const int edge = HighestEdge(d, h, first, last, c, start, nu, est.data());
                    const int baselineEdge = BaselineHighestEdge(d, h, first, last, c, start,
                                                                 baselineNu, baselineEst.data());
                    EXPECT_EQ(edge, baselineEdge) << first << ".." << last << " f " << f;
                    EXPECT_TRUE(SameBits(nu, baselineNu)) << nu << " " << baselineNu;
                    EXPECT_TRUE(SameBits(est, baselineEst)) << first << ".." << last;
                    edgesFound += edge >= 0;
                    return edge;
                };
                const int e = std::max(
                    compare(1, n - 2, Chord(0.0, h[0], L, h[n - 1], k, lambda), -99999.0), 0);
                compare(1, e - 1, Chord(0.0, h[0], d[e], h[e], k, lambda), -99999.0);
                compare(e + 1, n - 2, Chord(d[e], h[e], L, h[n - 1], k, lambda), -99990.0);
            }
        }
    }
    EXPECT_GT(edgesFound, 500);
}

} // namespace
} // namespace kestrova::p452v14
