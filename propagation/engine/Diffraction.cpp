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

p452v14::DiffractionResult p452v14::EdgeDiffraction(const DiffractionInputs& in) {
    const double f = in.f;
    const double p = in.p;
    const double L = in.L;
    const int n = in.n;
    const double* dist = in.d;
    const double* h = in.h;
    const double lambda = 0.3 / f;
    DiffractionResult r;

    static thread_local LastValue frequencyTerm; // a map's cells share the frequency
    const double Lf = frequencyTerm(f, [](double fGHz) { return 92.44 + 20.0 * std::log10(fGHz); });
    r.lbfsg = L > 0.0 ? Lf + 20.0 * std::log10(L) : 0.0; // eq. (8)
    if (n < 2 || dist[n - 1] - dist[0] < 0.1) {
        r.reach = DiffractionResult::Reach::ShortPath;
        r.lineOfSight = true;
        r.lbd = r.lbd50 = r.lb0p = r.lb0b = r.lbfsg;
        r.ldp = 0.0;
        return r;
    }

    const double hts = h[0];
    const double hrs = h[n - 1];
    const double d = dist[n - 1] - dist[0];

    // Principal edge, median radius.
    r.edgeMain =
        std::max(HighestEdge(dist, h, 1, n - 2, Chord(0.0, hts, d, hrs, in.kMedian, lambda),
                             -99999.0, r.nuM, in.scratch),
                 0);
    r.Lm = KnifeEdgeLoss(r.nuM); // eq. (16)
    const double dp = dist[r.edgeMain];
    const double hp = h[r.edgeMain];

    r.horizons = HorizonAngles({dist, h, n, L, in.kMedian, r.edgeMain, in.scratch});
    if (!r.horizons) {
        r.reach = DiffractionResult::Reach::NoHorizons;
        return r;
    }
    const double dlt = r.horizons->dlt;
    const double dlr = r.horizons->dlr;

    if (r.Lm == 0.0) {
        r.lineOfSight = true;
        r.edgeTx = r.edgeRx = r.edgeMain;
        r.lbd50 = r.lbfsg + MultipathFocusing(50.0, dlt, dlr);
        r.lb0b = r.lbfsg + MultipathFocusing(in.beta0, dlt, dlr); // eqs. (10b), (12)
        r.lb0p = r.lbfsg + MultipathFocusing(p, dlt, dlr);        // eq. (11)
        r.ldp = 0.0;
        r.lbd = r.lb0p;
        return r;
    }
    r.lineOfSight = false;

    // Secondary edges on each side of the principal edge, median radius.
    r.edgeTx = r.edgeMain;
    if (r.edgeMain != 1) {
        double nuT = 0.0;
        const int edge =
            HighestEdge(dist, h, 1, r.edgeMain - 1, Chord(0.0, hts, dp, hp, in.kMedian, lambda),
                        -99999.0, nuT, in.scratch);
        r.Lt = KnifeEdgeLoss(nuT); // eq. (19)
        if (r.Lt > 0.0) r.edgeTx = edge;
    }
    r.edgeRx = r.edgeMain;
    if (r.edgeMain != n - 2) {
        double nuR = 0.0;
        const int edge =
            HighestEdge(dist, h, r.edgeMain + 1, n - 2, Chord(dp, hp, d, hrs, in.kMedian, lambda),
                        -99990.0, nuR, in.scratch);
        r.Lr = KnifeEdgeLoss(nuR); // eq. (22)
        if (r.Lr > 0.0) r.edgeRx = edge;
    }

    r.lb0p = r.lbfsg + MultipathFocusing(p, dlt, dlr);        // eqs. (10a), (11)
    r.lb0b = r.lbfsg + MultipathFocusing(in.beta0, dlt, dlr); // eqs. (10b), (12)
    const double Lm = r.Lm;
    r.Ld50 = Lm + (1.0 - std::exp(-Lm / 6.0)) * (r.Lt + r.Lr + 10.0 + 0.04 * d); // eq. (23)
    r.lbd50 = r.lbfsg + r.Ld50;                                                  // eq. (33)
    if (p == 50.0) {
        r.ldp = r.Ld50;
        r.lbd = r.lbd50;
        return r;
    }

    // The same edges for the Earth-radius factor exceeded for beta0 % of time.
    const double kBeta = in.kBeta;
    const double nuMb = EdgeNu(dist, h, r.edgeMain, Chord(0.0, hts, d, hrs, kBeta, lambda));
    const double Lmb = KnifeEdgeLoss(nuMb); // eq. (25)
    const double Ltb =                      // eq. (27)
        (r.Lt > 0.0 && r.edgeTx > 0)
            ? KnifeEdgeLoss(EdgeNu(dist, h, r.edgeTx, Chord(0.0, hts, dp, hp, kBeta, lambda)))
            : 0.0;
    const double Lrb = // eq. (29)
        (r.Lr > 0.0 && r.edgeRx > 0)
            ? KnifeEdgeLoss(EdgeNu(dist, h, r.edgeRx, Chord(dp, hp, d, hrs, kBeta, lambda)))
            : 0.0;
    r.Ldb = // eq. (30)
        nuMb > -0.78 ? Lmb + (1.0 - std::exp(-Lmb / 6.0)) * (Ltb + Lrb + 10.0 + 0.04 * d) : 0.0;

    const double Fi = p452::InterpolationFactor(p, in.beta0); // eqs. (31a)-(31c)
    r.ldp = r.Ld50 + Fi * (r.Ldb - r.Ld50);                   // eq. (32)
    r.lbd = r.lb0p + r.ldp;                                   // eq. (34)
    return r;
}

bool CTerrain::ComputeDiffraction() {
    using Reach = p452v14::DiffractionResult::Reach;
    const p452v14::DiffractionResult r = p452v14::EdgeDiffraction(
        {profile.distance.data(), profile.height.data(), profile.count, pathLength, frequency,
         timePercent, kMedian, kBeta, beta0, scratch.data()});
    loss.lbfsg = r.lbfsg;
    if (r.reach == Reach::ShortPath) {
        lineOfSight = true;
        loss.lbd = loss.lbd50 = loss.lb0p = loss.lb0b = r.lbfsg;
        loss.ldp = 0.0;
        return true;
    }
    edgeMain = r.edgeMain;
    TakeHorizons(r.horizons);
    if (r.reach == Reach::NoHorizons) return false;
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
