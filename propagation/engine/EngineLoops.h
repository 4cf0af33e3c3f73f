// The engine's two loops that have an AVX2 clone (geo/VectorClones.h): the
// elevation angles of the horizon search and the search for the highest
// diffraction edge. Both versions give the same bits; tests/clones builds
// this file's source a second time with the baseline version alone and
// compares them.
#pragma once

#include "propagation/engine/EarthGeometry.h"

#include <cmath>

namespace kestrova::p452v14 {

// Below every elevation angle: a horizon with no sample above it.
inline constexpr double kNoAngle = -3141.5;

// theta[i] = (h[i] - base) / di - curvature di for i = 1..n-2, di the
// distance from the end (d[i] - d[0] from the transmitter, L - d[i] from
// the receiver), 0.00001 where it is 0; base is h[0] or h[n - 1]. Returns
// the largest of them and kNoAngle, and in `place` the last i whose angle
// is that largest (-1 if none).
double ElevationAngles(const double* h, const double* d, int n, bool fromReceiver, double L,
                       double curvature, double* theta, int& place);

// The chord from (da, ha) to (db, hb) (distances km from the transmitter,
// heights m) for an Earth-radius factor k, with the cosine of its
// elevation, by which heights above it are scaled: ζ of eqs. (14), (17),
// (20).
struct Chord {
    double da, ha, db, hb, k, lambda, C;
    Chord(double da_, double ha_, double db_, double hb_, double k_, double lambda_)
        : da(da_), ha(ha_), db(db_), hb(hb_), k(k_), lambda(lambda_),
          C(std::cos(std::atan2((hb_ - ha_) / 1000.0, db_ - da_))) {}
};

// nu of sample i: its height above the chord, with the Earth's curvature
// (H of eqs. (15a), (18a), (21a), and for aβ (24a), (26a), (28a)), and nu
// itself (eqs. (15), (18), (21), (24), (26), (28)).
inline double EdgeNu(const double* d, const double* h, int i, const Chord& c) {
    const double di = d[i];
    const double H = 1000.0 * (di - c.da) * (c.db - di) / (2.0 * EffectiveRadiusKm(c.k)) + h[i] -
                     (c.ha * (c.db - di) + c.hb * (di - c.da)) / (c.db - c.da);
    return c.C * H * std::sqrt(0.002 * (c.db - c.da) / (c.lambda * (di - c.da) * (c.db - di)));
}

// The sample of first..last with the largest nu (a later one must be
// strictly larger to replace an earlier one) and that nu in nuMax, which
// starts at `start`; -1 (nuMax = start) when no sample exceeds start or the
// range is empty. est: room for one value a sample.
int HighestEdge(const double* d, const double* h, int first, int last, const Chord& c, double start,
                double& nuMax, double* est);

} // namespace kestrova::p452v14
