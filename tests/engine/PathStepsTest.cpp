// The steps of the path's geometry on their own: the radio-meteorological
// parameters of the zones along it, the horizons (eqs. (140)-(148)), the
// terrain roughness (eq. (157)) and the chart's taut line.
#include "StepProfile.h"
#include "propagation/engine/EarthGeometry.h"
#include "propagation/engine/Steps14.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::p452v14 {
namespace {

using test::Ground;
using test::StepProfile;

constexpr double kTol = 1e-12;

// Zones written as digits, one a sample, 1 km apart.
struct ZonedPath {
    explicit ZonedPath(const std::string& zones) {
        for (char c : zones) {
            d.push_back(static_cast<double>(d.size()));
            zone.push_back(static_cast<std::int8_t>(c - '0'));
        }
    }
    MeteorologyInputs Inputs(double latitude = 51.5) const {
        return {d.data(), zone.data(), static_cast<int>(d.size()), d.back(), latitude};
    }
    std::vector<double> d;
    std::vector<std::int8_t> zone;
};

TEST(PathMeteorology, ZoneSequences) {
    struct Case {
        const char* zones; // 1 sea, 3 inland, others land
        double omega, dtm, dlm, dct, dcr;
    };
    const Case cases[] = {
        {"22222222222", 0.0, 10.0, 0.0, -1.0, -1.0},
        {"33333333333", 0.0, 10.0, 10.0, -1.0, -1.0},
        {"11111111111", 1.0, 0.0, 0.0, 0.0, 0.0},
        // The coast half-way between the last sea and the first land sample.
        {"11122222222", 0.25, 7.5, 0.0, 0.0, 7.5},
        {"33311113333", 0.4, 3.5, 3.5, 2.5, 3.5},
        {"33222223333", 0.0, 10.0, 3.5, -1.0, -1.0},
        // Any code but 1 and 3 is land, and breaks an inland run.
        {"33344433333", 0.0, 10.0, 4.5, -1.0, -1.0},
        {"21212121212", 0.5, 1.0, 0.0, 0.5, 0.5},
        // A single sea sample at either end.
        {"22222222221", 0.05, 9.5, 0.0, 9.5, 0.0},
        {"12222222222", 0.05, 9.5, 0.0, 0.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zones);
        const ZonedPath path(c.zones);
        const std::optional<Meteorology> r = PathMeteorology(path.Inputs());
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->omega, c.omega, kTol);
        EXPECT_NEAR(r->dtm, c.dtm, kTol);
        EXPECT_NEAR(r->dlm, c.dlm, kTol);
        EXPECT_NEAR(r->dct, c.dct, kTol);
        EXPECT_NEAR(r->dcr, c.dcr, kTol);
    }
}

TEST(PathMeteorology, Beta0FollowsTheLandSections) {
    // Over the sea mu1 = 1 (eq. (3) capped), so beta0 = 10^(1.67 - 0.015 phi).
    const std::optional<Meteorology> sea = PathMeteorology(ZonedPath("11111111111").Inputs(51.5));
    ASSERT_TRUE(sea);
    EXPECT_EQ(sea->tau, 0.0);
    EXPECT_NEAR(sea->beta0, 7.897688493998856, 1e-12);
    // Long inland sections lower it.
    std::string inland(401, '3');
    const std::optional<Meteorology> land = PathMeteorology(ZonedPath(inland).Inputs(51.5));
    ASSERT_TRUE(land);
    EXPECT_GT(land->tau, 0.99);
    EXPECT_LT(land->beta0, 0.5 * sea->beta0);
}

// The path parameters and the smooth-Earth surface in one pass give each
// step's own figures, to the bit, on paths of land, sea and inland runs;
// and where either step cannot use the path, what that step gives alone.
TEST(PathMeteorology, OnePassWithTheSmoothEarthGivesBothStepsFigures) {
    auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    std::mt19937 random(157);
    std::uniform_int_distribution<int> zone(1, 3);
    std::uniform_int_distribution<int> metres(0, 600);
    for (int n : {2, 3, 4, 9, 64, 251})
        for (int trial = 0; trial < 30; ++trial) {
            SCOPED_TRACE(::testing::Message() << n << " samples, trial " << trial);
            std::vector<double> d(n), h(n);
            std::vector<std::int8_t> zones(n);
            const double s = trial == 29 ? 0.0000004 : 0.025 * (1 + trial % 4);
            for (int i = 0; i < n; ++i) {
                d[i] = i * s;
                h[i] = metres(random);
                // Long runs of one zone, as real paths have, or any zone.
                zones[i] = static_cast<std::int8_t>(trial % 3 == 0 || i == 0 ? zone(random)
                                                    : random() % 8 == 0      ? zone(random)
                                                                             : zones[i - 1]);
            }
            h[0] += 10.0;
            h[n - 1] += 2.5;
            const MeteorologyInputs in{d.data(), zones.data(), n, d[n - 1], 51.5};
            const SmoothEarthInputs ground{d.data(), h.data(), n, d[n - 1], 10.0, 2.5, true};
            const MeteorologyAndSurface both = PathMeteorologyAndSurface(in, ground);
            const std::optional<Meteorology> m = PathMeteorology(in);
            const std::optional<SmoothEarthResult> g = SmoothEarthSurface(ground);
            ASSERT_EQ(both.meteorology.has_value(), m.has_value());
            ASSERT_EQ(both.surface.has_value(), g.has_value());
            if (m) {
                const Meteorology& a = *both.meteorology;
                for (auto [x, y] : {std::pair{a.omega, m->omega},
                                    {a.dtm, m->dtm},
                                    {a.dlm, m->dlm},
                                    {a.dct, m->dct},
                                    {a.dcr, m->dcr},
                                    {a.tau, m->tau},
                                    {a.beta0, m->beta0}})
                    EXPECT_EQ(bits(x), bits(y)) << x << " " << y;
            }
            if (g) {
                const SmoothEarthResult& a = *both.surface;
                for (auto [x, y] : {std::pair{a.hst, g->hst},
                                    {a.hsr, g->hsr},
                                    {a.slope, g->slope},
                                    {a.hte, g->hte},
                                    {a.hre, g->hre}})
                    EXPECT_EQ(bits(x), bits(y)) << x << " " << y;
            }
        }
}

TEST(PathMeteorology, PathsItCannotUse) {
    const ZonedPath one("1");
    EXPECT_FALSE(PathMeteorology(one.Inputs()));
    ZonedPath tiny("22");
    tiny.d[1] = 0.0005;
    EXPECT_FALSE(PathMeteorology(tiny.Inputs()));
    MeteorologyInputs nan = ZonedPath("222").Inputs();
    nan.L = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(PathMeteorology(nan));
}

HorizonInputs HorizonsOf(StepProfile& p, double k, int edgeMain) {
    return {p.d.data(), p.h.data(), p.n(), p.L(), k, edgeMain, p.scratch.data()};
}

// mrad per km of the Earth's curvature for the factor k.
double Curvature(double k) {
    return 1000.0 / (2.0 * EffectiveRadiusKm(k));
}

TEST(HorizonAngles, HorizonsOfKnownProfiles) {
    const double inf = std::numeric_limits<double>::infinity(); // a flat Earth
    struct Case {
        const char* name;
        std::vector<double> ground;
        double htg, hrg, k;
        int edgeMain;
        bool lineOfSight;
        int ilt, ilr;
    };
    std::vector<double> twoHills = Ground(11, 0.0, 2, 40.0);
    twoHills[5] = 100.0; // seen from the transmitter at 20 mrad, as the first
    std::vector<double> rxHills = Ground(11, 0.0, 5, 100.0);
    rxHills[8] = 40.0; // seen from the receiver at 20 mrad, as the first
    const Case cases[] = {
        {"a hill at 3 km", Ground(11, 0.0, 3, 100.0), 10.0, 10.0, 4.0 / 3.0, 3, false, 3, 3},
        {"flat, antennas clear", Ground(11), 10.0, 10.0, 4.0 / 3.0, 5, true, 5, 5},
        // The Earth's bulge hides each end from the other: the horizons are
        // the samples next to the ends.
        {"flat at the antennas' level", Ground(11, 50.0), 0.0, 0.0, 4.0 / 3.0, 5, false, 1, 9},
        // Equal largest angles: the horizon is the last of them.
        {"equal angles from the transmitter", twoHills, 0.0, 0.0, inf, 5, false, 5, 5},
        {"equal angles from the receiver", rxHills, 0.0, 0.0, inf, 5, false, 5, 8},
        {"three samples", Ground(3, 0.0, 1, 50.0), 10.0, 10.0, 4.0 / 3.0, 1, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepProfile p(c.ground, 1.0, c.htg, c.hrg);
        const std::optional<HorizonResult> r = HorizonAngles(HorizonsOf(p, c.k, c.edgeMain));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->lineOfSight, c.lineOfSight);
        EXPECT_EQ(r->ilt, c.ilt);
        EXPECT_EQ(r->ilr, c.ilr);
        const double cv = Curvature(c.k);
        const int n = p.n();
        const double L = p.L();
        if (c.lineOfSight) {
            EXPECT_DOUBLE_EQ(r->thetaT, (p.h[n - 1] - p.h[0]) / L - cv * L); // eq. (143)
            EXPECT_DOUBLE_EQ(r->thetaR, (p.h[0] - p.h[n - 1]) / L - cv * L);
            EXPECT_DOUBLE_EQ(r->dlt, p.d[c.edgeMain]);
            EXPECT_DOUBLE_EQ(r->dlr, L - p.d[c.edgeMain]);
            continue;
        }
        const double dt = p.d[c.ilt];
        const double dr = L - p.d[c.ilr];
        EXPECT_DOUBLE_EQ(r->thetaT, (p.h[c.ilt] - p.h[0]) / dt - cv * dt);     // eq. (142)
        EXPECT_DOUBLE_EQ(r->thetaR, (p.h[c.ilr] - p.h[n - 1]) / dr - cv * dr); // eq. (147)
        EXPECT_DOUBLE_EQ(r->dlt, dt);                                          // eq. (145)
        EXPECT_DOUBLE_EQ(r->dlr, dr);                                          // eq. (148)
    }
}

// Eq. (140): line of sight while the highest angle from the transmitter is
// at most that of the receiver; a sample a centimetre over the line with
// the Earth's curvature blocks it.
TEST(HorizonAngles, LineOfSightByTheTransmittersAngles) {
    const double k = 4.0 / 3.0;
    const double cv = Curvature(k);
    // 10 m and 30 m antennas over 10 km; the grazing height at 4 km.
    const double thetaTd = (30.0 - 10.0) / 10.0 - cv * 10.0;
    const double grazing = 10.0 + 4.0 * (thetaTd + cv * 4.0);
    for (double over : {-0.01, 0.01}) {
        SCOPED_TRACE(over);
        StepProfile p(Ground(11, 0.0, 4, grazing + over), 1.0, 10.0, 30.0);
        const std::optional<HorizonResult> r = HorizonAngles(HorizonsOf(p, k, 4));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->lineOfSight, over < 0.0);
        EXPECT_EQ(r->ilt, 4);
        EXPECT_EQ(r->ilr, 4);
        EXPECT_EQ(r->thetaT > thetaTd, over > 0.0); // eq. (144)
    }
}

TEST(HorizonAngles, PathsItCannotUse) {
    StepProfile two(Ground(2), 1.0);
    EXPECT_FALSE(HorizonAngles(HorizonsOf(two, 4.0 / 3.0, 0)));
    StepProfile tiny(Ground(5), 0.0002);
    EXPECT_FALSE(HorizonAngles(HorizonsOf(tiny, 4.0 / 3.0, 2)));
}

TEST(TerrainRoughness, HighestAboveTheSurfaceBetweenTheHorizons) {
    // The surface is 1 m + 0.5 m/km; sample 6 stands highest above it.
    const std::vector<double> d = {0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<double> h = {0, 5, 12, 7, 20, 3, 30, 0};
    struct Case {
        const char* name;
        bool lineOfSight;
        int edgeMain, ilt, ilr;
        double hm;
    };
    const Case cases[] = {
        {"between the horizons only", false, 6, 1, 5, 17.0},
        {"one horizon sample", false, 6, 2, 2, 10.0},
        {"below the surface", false, 6, 5, 5, -0.5},
        {"line of sight: the principal edge", true, 6, 1, 2, 26.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> hm = TerrainRoughness(
            {d.data(), h.data(), 8, 7.0, 1.0, 0.5, c.lineOfSight, c.edgeMain, c.ilt, c.ilr});
        ASSERT_TRUE(hm);
        EXPECT_DOUBLE_EQ(*hm, c.hm);
    }
    EXPECT_FALSE(TerrainRoughness({d.data(), h.data(), 2, 1.0, 1.0, 0.5, false, 1, 0, 1}));
    EXPECT_FALSE(TerrainRoughness({d.data(), h.data(), 8, 0.00005, 1.0, 0.5, false, 1, 1, 5}));
}

struct Ray {
    explicit Ray(int n) : hull(n, -1), height(n, -1.0), radius(n, -1.0) {}
    RayOutputs Outputs() { return {hull.data(), height.data(), radius.data()}; }
    std::vector<int> hull;
    std::vector<double> height, radius;
};

TEST(TautLine, OverAHillAndOverClearGround) {
    // A 100 m hill half-way along 10 km at 1 GHz.
    StepProfile hill(Ground(11, 0.0, 5, 100.0), 1.0);
    Ray ray(11);
    ASSERT_EQ(TautLine({hill.d.data(), hill.h.data(), 11, 4.0 / 3.0, 1.0}, ray.Outputs()), 2);
    EXPECT_EQ(ray.hull[0], 5);
    EXPECT_EQ(ray.hull[1], 10);
    // The first Fresnel zone: sqrt(lambda x (D - x) / D), 0 at the bases.
    EXPECT_NEAR(ray.radius[2], std::sqrt(0.2998 * 2000.0 * 3000.0 / 5000.0), 1e-9);
    EXPECT_EQ(ray.radius[0], 0.0);
    EXPECT_EQ(ray.radius[5], 0.0);
    EXPECT_EQ(ray.radius[10], 0.0);
    EXPECT_DOUBLE_EQ(ray.height[5], 100.5); // the line leaves the hill's top
    EXPECT_DOUBLE_EQ(ray.height[10], 10.0);

    StepProfile clear(Ground(11), 1.0);
    Ray straight(11);
    EXPECT_EQ(TautLine({clear.d.data(), clear.h.data(), 11, 4.0 / 3.0, 1.0}, straight.Outputs()),
              1);
    EXPECT_EQ(straight.hull[0], 10);
    EXPECT_GT(straight.radius[5], straight.radius[1]);

    EXPECT_EQ(TautLine({clear.d.data(), clear.h.data(), 1, 4.0 / 3.0, 1.0}, straight.Outputs()), 0);
}

} // namespace
} // namespace kestrova::p452v14
