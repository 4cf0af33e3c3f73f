// Horizon elevation angles and distances at both ends (ITU-R P.452-14,
// 10/2009, Appendix 2 to Annex 1, section 5.1), in mrad: a height
// difference in m over a distance in km.
#include "propagation/engine/EarthGeometry.h"
#include "propagation/engine/EngineLoops.h"
#include "propagation/engine/Steps14.h"
#include "propagation/engine/Terrain.h"

#include <algorithm>

namespace kestrova {

std::optional<p452v14::HorizonResult> p452v14::HorizonAngles(const HorizonInputs& in) {
    const double L = in.L;
    const int n = in.n;
    if (L < 0.001 || n < 3) return std::nullopt;
    const double* h = in.h;
    const double* d = in.d;
    const int edgeMain = in.edgeMain;
    const double curvature = 1000.0 / (2.0 * EffectiveRadiusKm(in.kMedian)); // mrad per km
    const double thetaTd = (h[n - 1] - h[0]) / L - curvature * L;            // eq. (143)
    const double thetaRd = (h[0] - h[n - 1]) / L - curvature * L;
    HorizonResult r;

    // Transmitter side: equal angles move the horizon to the later sample.
    // The angles first, in a loop of their own that the compiler can run
    // on several samples at once, then the largest and its place in one
    // pass: the horizon is the last sample with the largest angle.
    double* theta = in.scratch;
    int horizon = -1;
    double thetaMax = ElevationAngles(h, d, n, false, L, curvature, theta, horizon);
    r.ilt = edgeMain;
    r.dlt = d[edgeMain] - d[0];
    if (horizon > 0) {
        thetaMax = theta[horizon];
        r.ilt = horizon;
        r.dlt = d[r.ilt] - d[0]; // eq. (145)
        if (r.dlt == 0.0) r.dlt = 0.00001;
    }
    r.lineOfSight = thetaMax <= thetaTd;    // eq. (140)
    r.thetaT = std::max(thetaMax, thetaTd); // eq. (144)

    if (r.lineOfSight) {
        r.thetaR = thetaRd;
        r.ilt = r.ilr = edgeMain;
        r.dlt = d[edgeMain];
        r.dlr = L - d[edgeMain];
        return r;
    }
    r.ilr = edgeMain;
    r.dlr = L - d[edgeMain];
    thetaMax = ElevationAngles(h, d, n, true, L, curvature, theta, horizon);
    if (horizon > 0) {
        thetaMax = theta[horizon];
        r.ilr = horizon;
        r.dlr = L - d[r.ilr]; // eq. (148)
        if (r.dlr == 0.0) r.dlr = 0.00001;
    }
    r.thetaR = std::max(thetaMax, thetaRd); // eq. (146)
    return r;
}

bool CTerrain::ComputeHorizons() {
    horizonsKnown = false;
    const std::optional<p452v14::HorizonResult> r =
        p452v14::HorizonAngles({profile.distance.data(), profile.height.data(), profile.count,
                                pathLength, kMedian, edgeMain, scratch.data()});
    if (!r) {
        lineOfSight = true;
        thetaT = thetaR = 0.0;
        return false;
    }
    lineOfSight = r->lineOfSight;
    thetaT = r->thetaT;
    thetaR = r->thetaR;
    ilt = r->ilt;
    ilr = r->ilr;
    dlt = r->dlt;
    dlr = r->dlr;
    horizonsKnown = true;
    horizonLineOfSight = lineOfSight;
    return true;
}

} // namespace kestrova
