// The loss steps on their own: diffraction over knife edges (eqs.
// (13)-(34)), the troposcatter loss (eqs. (35), (149)) and the overall
// loss (eqs. (48)-(54)), against figures worked out by hand from the
// equations.
#include "StepProfile.h"
#include "propagation/engine/EngineLoops.h"
#include "propagation/engine/Steps14.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace kestrova::p452v14 {
namespace {

using test::Ground;
using test::StepProfile;

constexpr double kTolDb = 1e-9;

// The diffraction steps in the engine's order: the principal edge, the
// horizons from it, the rest (not run when the others stop).
struct Diffraction {
    PrincipalEdge principal;
    std::optional<HorizonResult> horizons;
    DiffractionResult r;
};

// At 1 GHz, k50 = 4/3, beta0 = 5 %.
Diffraction Diffract(StepProfile& p, double percent) {
    const double k = 4.0 / 3.0;
    const DiffractionInputs in{p.d.data(), p.h.data(), p.n(), p.L(), 1.0,
                               percent,    k,          3.0,   5.0,   p.scratch.data()};
    Diffraction x;
    x.principal = FindPrincipalEdge(in);
    if (x.principal.shortPath) return x;
    x.horizons = HorizonAngles(
        {p.d.data(), p.h.data(), p.n(), p.L(), k, x.principal.edge, p.scratch.data()});
    if (x.horizons) x.r = EdgeDiffraction(in, x.principal, x.horizons->dlt, x.horizons->dlr);
    return x;
}

// A 100 m knife edge half-way between 10 m antennas: nu = H sqrt(0.002 d /
// (lambda d1 d2)) with H = 90 m plus the bulge of 25 km^2 on 2 ae (eq. (15)).
TEST(EdgeDiffraction, KnifeEdgeAtMedianTime) {
    StepProfile edge(Ground(21, 0.0, 10, 100.0), 0.5);
    const Diffraction x = Diffract(edge, 50.0);
    EXPECT_NEAR(x.principal.lbfsg, 92.44 + 20.0, kTolDb); // eq. (8) at 1 GHz and 10 km
    EXPECT_FALSE(x.principal.shortPath);
    EXPECT_EQ(x.principal.edge, 10);
    EXPECT_NEAR(x.principal.nu, 4.723568544451558, 1e-12);
    EXPECT_NEAR(x.principal.Lm, 26.31998699575425, kTolDb); // J(nu), eq. (13)
    ASSERT_TRUE(x.horizons);
    EXPECT_EQ(x.horizons->ilt, 10);
    EXPECT_EQ(x.horizons->ilr, 10);
    const DiffractionResult& r = x.r;
    EXPECT_FALSE(r.lineOfSight);
    // The ground on each side is far below the lines to the edge.
    EXPECT_EQ(r.Lt, 0.0);
    EXPECT_EQ(r.Lr, 0.0);
    EXPECT_EQ(r.edgeTx, 10);
    EXPECT_EQ(r.edgeRx, 10);
    EXPECT_NEAR(r.Ld50, 36.59058852217737, kTolDb); // eq. (23)
    // p = 50 %: the median figures, without Esp or the beta0 edges.
    EXPECT_EQ(r.ldp, r.Ld50);
    EXPECT_EQ(r.lbd, r.lbd50);
    EXPECT_NEAR(r.lbd50, x.principal.lbfsg + r.Ld50, kTolDb);
    EXPECT_EQ(r.Ldb, 0.0);
}

TEST(EdgeDiffraction, KnifeEdgeBlendedWithTheBeta0Radius) {
    StepProfile edge(Ground(21, 0.0, 10, 100.0), 0.5);
    const DiffractionResult r = Diffract(edge, 10.0).r;
    EXPECT_NEAR(r.Ld50, 36.59058852217737, kTolDb);
    EXPECT_NEAR(r.Ldb, 36.51104364025237, kTolDb); // k = 3: less bulge, eq. (30)
    // Fi = I(0.1) / I(0.05) of eq. (31): 0.77907
    EXPECT_NEAR(r.ldp, 36.52861778598764, kTolDb);   // eq. (32)
    EXPECT_NEAR(r.lb0p, 111.29123339466226, kTolDb); // Esp of 10 %, horizons 5 km off
    EXPECT_NEAR(r.lbd, 147.8198511806499, kTolDb);   // eq. (34)
}

// Deygout: a secondary edge on each side of the principal one.
TEST(EdgeDiffraction, SecondaryEdges) {
    std::vector<double> ground = Ground(21, 0.0, 10, 100.0);
    ground[4] = 70.0;
    ground[16] = 60.0;
    StepProfile hills(ground, 0.5);
    const Diffraction x = Diffract(hills, 50.0);
    EXPECT_EQ(x.principal.edge, 10);
    EXPECT_EQ(x.r.edgeTx, 4);
    EXPECT_EQ(x.r.edgeRx, 16);
    EXPECT_NEAR(x.r.Lt, 18.264116426506803, kTolDb); // nu 1.8149 under the tx-edge chord
    EXPECT_NEAR(x.r.Lr, 14.367676614270785, kTolDb); // nu 1.0696 under the edge-rx chord
    EXPECT_NEAR(x.r.Ld50, 68.8163715428056, kTolDb);
}

TEST(EdgeDiffraction, ClearPathIsLineOfSight) {
    StepProfile clear(Ground(21), 0.5, 30.0, 30.0);
    for (double percent : {50.0, 1.0}) {
        SCOPED_TRACE(percent);
        const Diffraction x = Diffract(clear, percent);
        const DiffractionResult& r = x.r;
        ASSERT_TRUE(x.horizons);
        EXPECT_EQ(x.principal.Lm, 0.0);
        EXPECT_TRUE(r.lineOfSight);
        EXPECT_EQ(r.edgeTx, x.principal.edge);
        EXPECT_EQ(r.edgeRx, x.principal.edge);
        EXPECT_EQ(r.ldp, 0.0);
        EXPECT_EQ(r.lbd, r.lb0p);
        EXPECT_NEAR(r.lbd50, x.principal.lbfsg, kTolDb); // Esp(50 %) = 0
    }
    // Esp(1 %) with the horizons at the principal edge, 5 km from each end.
    EXPECT_NEAR(Diffract(clear, 1.0).r.lb0p, 112.44 - 2.792280058291987, kTolDb);
}

TEST(EdgeDiffraction, PathsTooShortForEdgesOrHorizons) {
    StepProfile close(Ground(3), 0.04); // 0.08 km
    const PrincipalEdge shortPath = Diffract(close, 10.0).principal;
    EXPECT_TRUE(shortPath.shortPath);
    EXPECT_NEAR(shortPath.lbfsg, 92.44 + 20.0 * std::log10(0.08), kTolDb);

    StepProfile ends(Ground(2), 1.0); // no sample between the ends
    const Diffraction noHorizons = Diffract(ends, 10.0);
    EXPECT_FALSE(noHorizons.principal.shortPath);
    EXPECT_EQ(noHorizons.principal.edge, 0);
    EXPECT_FALSE(noHorizons.horizons);
}

// The search skips samples whose bound shows they cannot have the largest
// nu; it must find what trying every sample finds, the first of equals.
TEST(HighestEdge, FindsWhatTryingEverySampleFinds) {
    std::mt19937_64 random(4521);
    std::normal_distribution<double> step(0.0, 6.0);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 3 + trial * 5 % 400;
        std::vector<double> ground(n);
        double walk = 100.0;
        for (double& g : ground)
            g = std::round(walk += step(random));
        if (trial % 7 == 0) ground[n / 3] = ground[2 * n / 3] = 3000.0; // twin peaks
        StepProfile p(ground, 0.025 * (1 + trial % 4));
        const int last = n - 2;
        const Chord c(0.0, p.h[0], p.L(), p.h[n - 1], 4.0 / 3.0, 0.3 / (0.5 + trial % 20));
        int best = -1;
        double bestNu = -99999.0;
        for (int i = 1; i <= last; ++i) {
            const double nu = EdgeNu(p.d.data(), p.h.data(), i, c);
            if (nu > bestNu) {
                bestNu = nu;
                best = i;
            }
        }
        double nu = 0.0;
        EXPECT_EQ(HighestEdge(p.d.data(), p.h.data(), 1, last, c, -99999.0, nu, p.scratch.data()),
                  best)
            << "trial " << trial;
        EXPECT_EQ(nu, bestNu) << "trial " << trial;
    }
}

TEST(Troposcatter, HandWorkedFigures) {
    struct Case {
        double L, f, p;
        double lbs;
    };
    // thetaT 1 mrad, thetaR 2 mrad, k50 = 4/3: theta = 14.772 mrad; N0 = 320.
    const Case cases[] = {
        {100.0, 2.0, 50.0, 198.09015877560518},
        {100.0, 10.0, 1.0, 199.66980470565025},
        {0.0, 2.0, 50.0, 0.0},
    };
    // Twice round, so that the terms kept from the last call are those of
    // its own frequency and percentage.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.f);
            const TroposcatterResult r = Troposcatter({c.L, c.f, c.p, 4.0 / 3.0, 1.0, 2.0, 320.0});
            EXPECT_NEAR(r.theta, c.L > 0.0 ? 14.77209229320358 : 3.0, 1e-12); // eq. (149)
            EXPECT_NEAR(r.lbs, c.lbs, kTolDb);                                // eq. (35)
        }
}

TEST(CombinedLoss, HandWorkedFigures) {
    struct Case {
        const char* name;
        CombinationInputs in;
        Combination out;
    };
    const Case cases[] = {
        {"p above beta0, ducting above diffraction",
         {50.0, 10.0, 5.0, 0.3, 0.2, 130.0, 131.0, 150.0, 18.0, 148.0, 170.0, 160.0},
         {0.8320183851339246, 0.010986942630593188, 0.7790662917590798, 145.0139757327419,
          160.0000153604837, 148.0, 145.51557291118522, 145.5155453773858}},
        {"p below beta0, ducting below diffraction",
         {15.0, 1.0, 5.0, 0.0, 0.5, 120.0, 121.0, 140.0, 10.0, 130.0, 200.0, 125.0},
         {0.039165722796764335, 0.679178699175393, 1.0, 130.0, 125.31732002760742,
          128.49769651991167, 128.5565353215694, 128.5565353215694}},
        // Losses of 500 dB and more are not blended: their larger is taken.
        {"no ducting",
         {15.0, 1.0, 5.0, 0.0, 0.5, 120.0, 121.0, 140.0, 10.0, 130.0, 200.0, 600.0},
         {0.039165722796764335, 0.679178699175393, 1.0, 130.0, 600.0, 130.0, 130.0,
          129.99999999999997}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Combination r = CombinedLoss(c.in);
        EXPECT_NEAR(r.Fj, c.out.Fj, 1e-12);
        EXPECT_NEAR(r.Fk, c.out.Fk, 1e-12);
        EXPECT_NEAR(r.Fi, c.out.Fi, 1e-12);
        EXPECT_NEAR(r.Lminb0p, c.out.Lminb0p, kTolDb);
        EXPECT_NEAR(r.Lminbap, c.out.Lminbap, kTolDb);
        EXPECT_NEAR(r.Lbda, c.out.Lbda, kTolDb);
        EXPECT_NEAR(r.Lbam, c.out.Lbam, kTolDb);
        EXPECT_NEAR(r.lb, c.out.lb, kTolDb);
    }
}

} // namespace
} // namespace kestrova::p452v14
