// The radio-meteorological path parameters of ITU-R P.452-14 (10/2009),
// sections 3.2 and 4.4: sea fraction, longest land and inland sections,
// coastal distances and beta0.
#include "propagation/common/SharedSteps.h"
#include "propagation/engine/Steps14.h"
#include "propagation/engine/Terrain.h"

#include <algorithm>
#include <cmath>

namespace kestrova {
namespace {

constexpr std::int8_t kSea = 1;
constexpr std::int8_t kInland = 3;

// The runs of zones along the path, a sample at a time from the
// transmitter: the sea share by the trapezoid rule, the longest runs of
// land and of inland samples (each sample standing for half the distance
// between its neighbours, one whole interval at the ends), and the first
// and last sea samples. The runs and their largest lengths are locals of
// the pass, not fields of the result: each sample would wait for the store
// of the last.
struct ZoneRuns {
    double seaShare = 0.0;
    double landRun = 0.0;
    double inlandRun = 0.0;
    double landMax = 0.0;
    double inlandMax = 0.0;
    int first = -1;
    int last = -1;

    // Sample i of the given zone, standing for share / 2 of the path.
    void Add(std::int8_t zone, double share, int i) {
        if (zone == kSea) {
            seaShare += share;
            landRun = 0.0;
            if (first < 0) first = i;
            last = i;
        } else {
            landRun += share / 2.0;
            landMax = std::max(landMax, landRun);
        }
        if (zone == kInland) {
            inlandRun += share / 2.0;
            inlandMax = std::max(inlandMax, inlandRun);
        } else {
            inlandRun = 0.0;
        }
    }

    p452v14::Meteorology Finish(const p452v14::MeteorologyInputs& in) const {
        const double L = in.L;
        const int n = in.n;
        const double* d = in.d;
        p452v14::Meteorology r;
        r.dtm = landMax;
        r.dlm = inlandMax;
        r.omega = seaShare / (2.0 * L);
        if (r.omega != 0.0) {
            r.dct = first == 0 ? 0.0 : (d[first - 1] + d[first]) / 2.0 - d[0];
            if (last == n - 1)
                r.dcr = 0.0;
            else if (last == 0)
                r.dcr = L;
            else
                r.dcr = L - (d[last] + d[last + 1]) / 2.0;
        }
        r.tau = p452::Tau(r.dlm);
        r.beta0 = p452::Beta0(r.dtm, r.tau, in.midLatitude);
        return r;
    }
};

bool Usable(const p452v14::MeteorologyInputs& in) {
    return in.L >= 0.001 && in.n >= 2;
}

} // namespace

std::optional<p452v14::Meteorology> p452v14::PathMeteorology(const MeteorologyInputs& in) {
    if (!Usable(in)) return std::nullopt;
    const int n = in.n;
    const double* d = in.d;
    ZoneRuns runs;
    runs.Add(in.zone[0], d[1] - d[0], 0); // twice the share of the path
    for (int i = 1; i < n - 1; ++i)
        runs.Add(in.zone[i], d[i + 1] - d[i - 1], i);
    runs.Add(in.zone[n - 1], d[n - 1] - d[n - 2], n - 1);
    return runs.Finish(in);
}

p452v14::MeteorologyAndSurface p452v14::PathMeteorologyAndSurface(const MeteorologyInputs& in,
                                                                  const SmoothEarthInputs& ground) {
    std::optional<SmoothEarthSums> sums = SmoothEarthSums::Start(ground);
    if (!Usable(in) || !sums || ground.n != in.n || ground.d != in.d)
        return {PathMeteorology(in), SmoothEarthSurface(ground)};
    const int n = in.n;
    const double* d = in.d;
    const double* h = ground.h;
    ZoneRuns runs;
    runs.Add(in.zone[0], d[1] - d[0], 0);
    for (int i = 1; i < n - 1; ++i) {
        runs.Add(in.zone[i], d[i + 1] - d[i - 1], i);
        sums->Add(h[i], d[i]);
    }
    runs.Add(in.zone[n - 1], d[n - 1] - d[n - 2], n - 1);
    return {runs.Finish(in), sums->Finish(ground)};
}

p452v14::MeteorologyInputs CTerrain::PathInputs() const {
    return {profile.distance.data(), profile.zone.data(), profile.count, pathLength, midLatitude};
}

void CTerrain::SetMeteorology(const p452v14::Meteorology& r) {
    dtm = r.dtm;
    dlm = r.dlm;
    omega = r.omega;
    dct = r.dct;
    dcr = r.dcr;
    tau = r.tau;
    beta0 = r.beta0;
}

bool CTerrain::ComputePathParameters() {
    const std::optional<p452v14::Meteorology> r = p452v14::PathMeteorology(PathInputs());
    if (!r) return false;
    SetMeteorology(*r);
    return true;
}

bool CTerrain::ComputePathParametersAndSurface(bool& surface) {
    const p452v14::MeteorologyAndSurface r =
        p452v14::PathMeteorologyAndSurface(PathInputs(), SurfaceInputs());
    surface = r.surface.has_value();
    if (r.surface) SetSurface(*r.surface);
    if (!r.meteorology) return false;
    SetMeteorology(*r.meteorology);
    return true;
}

} // namespace kestrova
