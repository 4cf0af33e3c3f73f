// The smooth-Earth surface of ITU-R P.452-14 (10/2009), Appendix 2 to
// Annex 1, section 5.1.6 (SmoothEarth.h), and the terrain roughness hm.
#include "propagation/engine/SmoothEarth.h"
#include "propagation/engine/Steps14.h"
#include "propagation/engine/Terrain.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

// The sum of the ground heights g0, h[1 .. n-2] and gn, in that order. When
// every term is a whole multiple of 2^-26 and their magnitudes add up to
// less than 2^27, every partial sum in any order is such a multiple below
// 2^27, which a double holds exactly (53 bits): each addition is exact and
// the order cannot change the result. Whole metres between the ends and
// antenna heights of a few binary places (10 m, 1.5 m) meet this; then the
// sum runs in four chains that do not wait for one another.
double GroundSum(double g0, const double* h, int n, double gn, bool wholeMetres) {
    constexpr double kGrid = 67108864.0;   // 2^26
    constexpr double kBound = 134217728.0; // 2^27
    auto onGrid = [](double g) { return g * kGrid == std::trunc(g * kGrid); };
    const bool exact = wholeMetres && onGrid(g0) && onGrid(gn) &&
                       (n - 2) * 32768.0 + std::fabs(g0) + std::fabs(gn) < kBound;
    if (!exact) {
        double sum = g0;
        for (int i = 1; i < n - 1; ++i)
            sum += h[i];
        return sum + gn;
    }
    double lane[4] = {g0, gn, 0.0, 0.0};
    int i = 1;
    for (; i + 3 < n - 1; i += 4)
        for (int k = 0; k < 4; ++k)
            lane[k] += h[i + k];
    for (; i < n - 1; ++i)
        lane[0] += h[i];
    return (lane[0] + lane[1]) + (lane[2] + lane[3]);
}

} // namespace

std::optional<SmoothEarthSums> SmoothEarthSums::Start(const SmoothEarthInputs& in) {
    const double L = in.L;
    const int n = in.n;
    if (L < 0.0001 || n < 3) return std::nullopt;
    const double* h = in.h;
    // Ground heights: the end samples carry the antennas.
    SmoothEarthSums s;
    s.g0_ = h[0] - in.htg;
    s.gn_ = h[n - 1] - in.hrg;
    s.gMean_ = GroundSum(s.g0_, h, n, s.gn_, in.wholeMetres) / n;
    s.half_ = L / 2.0;
    const double x0 = in.d[0] - s.half_;
    s.sxy_ = (s.g0_ - s.gMean_) * x0;
    s.sxx_ = x0 * x0;
    return s;
}

SmoothEarthResult SmoothEarthSums::Finish(const SmoothEarthInputs& in) {
    const double L = in.L;
    const int n = in.n;
    const double xn = in.d[n - 1] - half_;
    sxy_ += (gn_ - gMean_) * xn;
    sxx_ += xn * xn;
    SmoothEarthResult r;
    r.slope = sxy_ / sxx_;
    r.hst = gMean_ - r.slope * L / 2.0; // eq. (153)
    r.hsr = r.hst + r.slope * L;        // eq. (154)
    r.hst = std::min(r.hst, g0_);       // eq. (155a)
    r.hsr = std::min(r.hsr, gn_);       // eq. (155b)
    r.slope = (r.hsr - r.hst) / L;      // eq. (156)
    r.hte = in.h[0] - r.hst;
    r.hre = in.h[n - 1] - r.hsr;
    return r;
}

std::optional<SmoothEarthResult> SmoothEarthSurface(const SmoothEarthInputs& in) {
    std::optional<SmoothEarthSums> sums = SmoothEarthSums::Start(in);
    if (!sums) return std::nullopt;
    for (int i = 1; i < in.n - 1; ++i)
        sums->Add(in.h[i], in.d[i]);
    return sums->Finish(in);
}

SmoothEarthInputs CTerrain::SurfaceInputs() const {
    return {profile.distance.data(), profile.height.data(), profile.count, pathLength, htg, hrg,
            profile.wholeMetres};
}

void CTerrain::SetSurface(const SmoothEarthResult& r) {
    hst = r.hst;
    hsr = r.hsr;
    slope = r.slope;
    hte = r.hte;
    hre = r.hre;
}

bool CTerrain::FitSmoothEarth() {
    const std::optional<SmoothEarthResult> r = SmoothEarthSurface(SurfaceInputs());
    if (!r) return false;
    SetSurface(*r);
    return true;
}

std::optional<double> p452v14::TerrainRoughness(const RoughnessInputs& in) {
    if (in.L < 0.0001 || in.n < 3) return std::nullopt;
    const double* h = in.h;
    const double* d = in.d;
    // eq. (157)
    auto above = [&](int i) { return h[i] - (in.slope * d[i] + in.hst); };
    if (in.lineOfSight) return above(in.edgeMain);
    double hm = -100000.0;
    for (int i = in.ilt; i <= in.ilr; ++i)
        hm = std::max(hm, above(i));
    return hm;
}

bool CTerrain::ComputeRoughness() {
    const std::optional<double> r =
        p452v14::TerrainRoughness({profile.distance.data(), profile.height.data(), profile.count,
                                   pathLength, hst, slope, lineOfSight, edgeMain, ilt, ilr});
    if (!r) return false;
    hm = *r;
    return true;
}

} // namespace kestrova
