// Diffraction after ITU-R P.452-14 (10/2009), section 4.2: the principal
// edge and up to one secondary edge on each side (Deygout) with the
// empirical correction, for the median effective Earth radius and for
// k = 3, blended with the interpolation factor Fi; the free-space and
// line-of-sight losses of section 4.1 with multipath and focusing (Esp).
// The free-space constant is 92.44 (20 log10(4 pi 10^12 / c)) where
// eq. (8) rounds it to 92.5, and gaseous absorption is left to the callers.
#include "geo/LastValue.h"
#include "propagation/common/SharedSteps.h"
#include "propagation/engine/EngineLoops.h"
#include "propagation/engine/Steps14.h"
#include "propagation/engine/Terrain.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

double p452v14::KnifeEdgeLoss(double nu) {
    if (nu <= -0.78) return 0.0;
    return 6.9 + 20.0 * std::log10(std::sqrt((nu - 0.1) * (nu - 0.1) + 1.0) + nu - 0.1); // (13)
}

double p452v14::MultipathFocusing(double percent, double dlt, double dlr) {
    const double p = std::clamp(percent, 0.0001, 100.0);
    return 2.6 * (1.0 - std::exp(-0.1 * (dlt + dlr))) * std::log10(p / 50.0); // eq. (10a)
}

// J(nu), the knife-edge loss, dB.
double CTerrain::KnifeEdgeLoss(double nu) {
    return p452v14::KnifeEdgeLoss(nu);
}

// Esp, the multipath and focusing correction for p %, dB.
double CTerrain::MultipathFocusing(double percent) const {
    return p452v14::MultipathFocusing(percent, dlt, dlr);
}

// Fi, the interpolation factor between the median and the beta0 figures.
double CTerrain::InterpolationFactor(double percent, double beta) {
    return p452::InterpolationFactor(percent, beta); // eqs. (31a)-(31c)
}

double CTerrain::InverseCumulativeNormal(double x) {
    return p452::InverseCumulativeNormal(x);
}

p452v14::PrincipalEdge p452v14::FindPrincipalEdge(const DiffractionInputs& in) {
    const double L = in.L;
    const int n = in.n;
    const double* dist = in.d;
    const double* h = in.h;
    PrincipalEdge r;
    static thread_local LastValue frequencyTerm; // a map's cells share the frequency
    const double Lf =
        frequencyTerm(in.f, [](double fGHz) { return 92.44 + 20.0 * std::log10(fGHz); });
    r.lbfsg = L > 0.0 ? Lf + 20.0 * std::log10(L) : 0.0; // eq. (8)
    if (n < 2 || dist[n - 1] - dist[0] < 0.1) {
        r.shortPath = true;
        return r;
    }
    const double d = dist[n - 1] - dist[0];
    const Chord chord(0.0, h[0], d, h[n - 1], in.kMedian, 0.3 / in.f);
    r.edge = std::max(HighestEdge(dist, h, 1, n - 2, chord, -99999.0, r.nu, in.scratch), 0);
    r.Lm = KnifeEdgeLoss(r.nu); // eq. (16)
    return r;
}

p452v14::DiffractionResult p452v14::EdgeDiffraction(const DiffractionInputs& in,
                                                    const PrincipalEdge& principal, double dlt,
                                                    double dlr) {
    const double p = in.p;
    const int n = in.n;
    const double* dist = in.d;
    const double* h = in.h;
    const double lambda = 0.3 / in.f;
    const double hts = h[0];
    const double hrs = h[n - 1];
    const double d = dist[n - 1] - dist[0];
    const double lbfsg = principal.lbfsg;
    const int edgeMain = principal.edge;
    const double Lm = principal.Lm;
    const double dp = dist[edgeMain];
    const double hp = h[edgeMain];
    // The results are set as they are returned: built field by field, the
    // whole struct would first be cleared in memory on every cell of a map.

    if (Lm == 0.0) {
        const double lb0p = lbfsg + MultipathFocusing(p, dlt, dlr); // eq. (11)
        return {.lineOfSight = true,
                .edgeTx = edgeMain,
                .edgeRx = edgeMain,
                .lb0p = lb0p,
                .lb0b = lbfsg + MultipathFocusing(in.beta0, dlt, dlr), // eqs. (10b), (12)
                .lbd50 = lbfsg + MultipathFocusing(50.0, dlt, dlr),
                .ldp = 0.0,
                .lbd = lb0p};
    }

    // Secondary edges on each side of the principal edge, median radius.
    int edgeTx = edgeMain;
    double Lt = 0.0;
    if (edgeMain != 1) {
        double nuT = 0.0;
        const int edge =
            HighestEdge(dist, h, 1, edgeMain - 1, Chord(0.0, hts, dp, hp, in.kMedian, lambda),
                        -99999.0, nuT, in.scratch);
        Lt = KnifeEdgeLoss(nuT); // eq. (19)
        if (Lt > 0.0) edgeTx = edge;
    }
    int edgeRx = edgeMain;
    double Lr = 0.0;
    if (edgeMain != n - 2) {
        double nuR = 0.0;
        const int edge =
            HighestEdge(dist, h, edgeMain + 1, n - 2, Chord(dp, hp, d, hrs, in.kMedian, lambda),
                        -99990.0, nuR, in.scratch);
        Lr = KnifeEdgeLoss(nuR); // eq. (22)
        if (Lr > 0.0) edgeRx = edge;
    }

    const double lb0p = lbfsg + MultipathFocusing(p, dlt, dlr);        // eqs. (10a), (11)
    const double lb0b = lbfsg + MultipathFocusing(in.beta0, dlt, dlr); // eqs. (10b), (12)
    const double Ld50 = Lm + (1.0 - std::exp(-Lm / 6.0)) * (Lt + Lr + 10.0 + 0.04 * d); // (23)
    const double lbd50 = lbfsg + Ld50;                                                  // eq. (33)
    if (p == 50.0)
        return {.edgeTx = edgeTx,
                .edgeRx = edgeRx,
                .Lt = Lt,
                .Lr = Lr,
                .Ld50 = Ld50,
                .lb0p = lb0p,
                .lb0b = lb0b,
                .lbd50 = lbd50,
                .ldp = Ld50,
                .lbd = lbd50};

    // The same edges for the Earth-radius factor exceeded for beta0 % of time.
    const double kBeta = in.kBeta;
    const double nuMb = EdgeNu(dist, h, edgeMain, Chord(0.0, hts, d, hrs, kBeta, lambda));
    const double Lmb = KnifeEdgeLoss(nuMb); // eq. (25)
    const double Ltb =                      // eq. (27)
        (Lt > 0.0 && edgeTx > 0)
            ? KnifeEdgeLoss(EdgeNu(dist, h, edgeTx, Chord(0.0, hts, dp, hp, kBeta, lambda)))
            : 0.0;
    const double Lrb = // eq. (29)
        (Lr > 0.0 && edgeRx > 0)
            ? KnifeEdgeLoss(EdgeNu(dist, h, edgeRx, Chord(dp, hp, d, hrs, kBeta, lambda)))
            : 0.0;
    const double Ldb = // eq. (30)
        nuMb > -0.78 ? Lmb + (1.0 - std::exp(-Lmb / 6.0)) * (Ltb + Lrb + 10.0 + 0.04 * d) : 0.0;

    const double Fi = p452::InterpolationFactor(p, in.beta0); // eqs. (31a)-(31c)
    const double ldp = Ld50 + Fi * (Ldb - Ld50);              // eq. (32)
    return {.edgeTx = edgeTx,
            .edgeRx = edgeRx,
            .Lt = Lt,
            .Lr = Lr,
            .Ld50 = Ld50,
            .Ldb = Ldb,
            .lb0p = lb0p,
            .lb0b = lb0b,
            .lbd50 = lbd50,
            .ldp = ldp,
            .lbd = lb0p + ldp}; // eq. (34)
}

bool CTerrain::ComputeDiffraction() {
    const p452v14::DiffractionInputs in{profile.distance.data(),
                                        profile.height.data(),
                                        profile.count,
                                        pathLength,
                                        frequency,
                                        timePercent,
                                        kMedian,
                                        kBeta,
                                        beta0,
                                        scratch.data()};
    const p452v14::PrincipalEdge principal = p452v14::FindPrincipalEdge(in);
    loss.lbfsg = principal.lbfsg;
    if (principal.shortPath) {
        lineOfSight = true;
        loss.lbd = loss.lbd50 = loss.lb0p = loss.lb0b = loss.lbfsg;
        loss.ldp = 0.0;
        return true;
    }
    edgeMain = principal.edge;
    if (!ComputeHorizons()) return false;
    const p452v14::DiffractionResult r = p452v14::EdgeDiffraction(in, principal, dlt, dlr);
    lineOfSight = r.lineOfSight;
    edgeTx = r.edgeTx;
    edgeRx = r.edgeRx;
    loss.lb0p = r.lb0p;
    loss.lb0b = r.lb0b;
    loss.lbd50 = r.lbd50;
    loss.ldp = r.ldp;
    loss.lbd = r.lbd;
    return true;
}

} // namespace kestrova
