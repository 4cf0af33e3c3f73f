// The engine's loops with an AVX2 clone (EngineLoops.h). The clones have
// internal linkage (geo/VectorClones.h); the exported functions call them.
#include "propagation/engine/EngineLoops.h"
#include "geo/VectorClones.h"
#include "propagation/engine/Largest.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrova::p452v14 {
namespace {

// The angles in a loop of their own, run on several samples at once.
KESTROVA_VECTOR_CLONES double AngleLoop(const double* __restrict h, const double* __restrict d,
                                        int n, bool fromReceiver, double L, double curvature,
                                        double* __restrict theta, int& place) {
    if (fromReceiver) {
        for (int i = 1; i <= n - 2; ++i) {
            double di = L - d[i];
            di = di == 0.0 ? 0.00001 : di;
            theta[i] = (h[i] - h[n - 1]) / di - curvature * di; // eq. (147)
        }
        double largest = kNoAngle;
        place = LastLargest(theta, 1, n - 2, kNoAngle, largest);
        return largest;
    }
    for (int i = 1; i <= n - 2; ++i) {
        double di = d[i] - d[0];
        di = di == 0.0 ? 0.00001 : di;
        theta[i] = (h[i] - h[0]) / di - curvature * di; // eq. (142)
    }
    double largest = kNoAngle;
    place = LastLargest(theta, 1, n - 2, kNoAngle, largest);
    return largest;
}

// Without computing every nu: with S(x) = x |x|, which keeps order,
// nu = C h sqrt(G / (a b)) (G = 0.002 (db - da) / lambda, a = di - da,
// b = db - di) has S(nu) = C^2 G S(h) / (a b). h is bounded above by hU,
// its height above the chord estimated with reciprocals (good to a few
// 1e-16 of its terms) plus 1e-12 of them, so est = C^2 G S(hU) / (a b),
// raised by 1e-9 of itself, bounds S(nu) from above with room far beyond
// the rounding of EdgeNu's own figure (about 1e-15). The sample with the
// largest est gets its exact nu first; then, in order, only samples whose
// est reaches S of the largest nu so far (lowered by 1e-9 of itself) get
// theirs. Samples passed over are below the largest nu, so the result is
// that of evaluating every sample; which sample goes first changes only
// how many get their exact nu. The estimates are made in a loop of
// their own, which the compiler runs on two samples at a time.
KESTROVA_VECTOR_CLONES int EdgeSearch(const double* __restrict d, const double* __restrict h,
                                      int first, int last, const Chord& c, double start,
                                      double& nuMax, double* __restrict est) {
    constexpr double kRoom = 1e-9;
    nuMax = start;
    if (first > last) return -1;
    const double perCurvature = 1000.0 / (2.0 * EffectiveRadiusKm(c.k));
    const double perSpan = 1.0 / (c.db - c.da);
    const double C2G = c.C * c.C * (0.002 * (c.db - c.da) / c.lambda);
    for (int i = first; i <= last; ++i) {
        const double a = d[i] - c.da;
        const double b = c.db - d[i];
        const double bulge = a * b * perCurvature;
        const double chord = (c.ha * b + c.hb * a) * perSpan;
        const double eh = 1e-12 * (std::fabs(bulge) + std::fabs(h[i]) + std::fabs(chord));
        const double hU = bulge + h[i] - chord + eh;
        const double q = C2G * hU * std::fabs(hU) / (a * b);
        est[i] = q + kRoom * std::fabs(q);
    }
    int likely = FirstLargest(est, first, last);
    if (likely < 0) likely = first;
    const double nuLikely = EdgeNu(d, h, likely, c);
    // S of a nu lowered by kRoom of itself.
    auto lowered = [](double nu) {
        return nu * std::fabs(nu) * (nu >= 0.0 ? 1.0 - kRoom : 1.0 + kRoom);
    };
    double T = lowered(std::max(nuLikely, nuMax));
    int edge = -1;
    for (int i = first; i <= last; ++i) {
        // Four samples at a time while none of them can beat the largest.
        while (i + 3 <= last &&
               ((est[i] < T) & (est[i + 1] < T) & (est[i + 2] < T) & (est[i + 3] < T)))
            i += 4;
        if (i > last) break;
        if (est[i] < T) continue;
        const double nu = i == likely ? nuLikely : EdgeNu(d, h, i, c);
        if (nu > nuMax) {
            nuMax = nu;
            edge = i;
            T = lowered(std::max(nuLikely, nuMax));
        }
    }
    return edge;
}

} // namespace

double ElevationAngles(const double* h, const double* d, int n, bool fromReceiver, double L,
                       double curvature, double* theta, int& place) {
    return AngleLoop(h, d, n, fromReceiver, L, curvature, theta, place);
}

int HighestEdge(const double* d, const double* h, int first, int last, const Chord& c, double start,
                double& nuMax, double* est) {
    return EdgeSearch(d, h, first, last, c, start, nuMax, est);
}

} // namespace kestrova::p452v14
