// The smooth-Earth surface of ITU-R P.452-14 (10/2009), Appendix 2 to
// Annex 1, section 5.1.6, as a step of its own: what it reads of the
// profile and what it gives. CTerrain::FitSmoothEarth runs it for every
// calculation; a test may run it on any profile.
#pragma once

#include <optional>

namespace kestrova {

struct SmoothEarthInputs {
    const double* d = nullptr; // km from the transmitter, n samples, d[0] = 0
    const double* h = nullptr; // m a.s.l.; h[0] and h[n - 1] include the antennas
    int n = 0;
    double L = 0.0;   // path length, km
    double htg = 0.0; // antenna heights above ground, m
    double hrg = 0.0;
    // h[1 .. n-2] are whole metres of a terrain store (|h| < 2^15), as a
    // profile sampled without interpolation has them: their mean is then
    // summed in any order (see SmoothEarth.cpp).
    bool wholeMetres = false;
};

struct SmoothEarthResult {
    double hst = 0.0;   // m a.s.l., the surface at the transmitter, eq. (155a)
    double hsr = 0.0;   // at the receiver, eq. (155b)
    double slope = 0.0; // m/km, eq. (156)
    double hte = 0.0;   // m, the antennas above the surface
    double hre = 0.0;
};

// A least-squares straight line over the ground heights (in place of the
// integral form of eqs. (151) and (152)), its heights at the ends (eqs.
// (153), (154)) brought down to the ground there (eqs. (155a), (155b)).
// Empty for a path under 0.0001 km or of fewer than 3 samples.
std::optional<SmoothEarthResult> SmoothEarthSurface(const SmoothEarthInputs& in);

// The line's sums over the ground heights, a sample at a time in order
// from the transmitter, so that another step's pass over the profile can
// run them in its own loop (p452v14::MeteorologyAndSurface): Start with
// the transmitter's ground, Add the samples between, Finish with the
// receiver's.
class SmoothEarthSums {
public:
    // Empty where SmoothEarthSurface gives no line.
    static std::optional<SmoothEarthSums> Start(const SmoothEarthInputs& in);
    void Add(double h, double d) {
        const double x = d - half_;
        sxy_ += (h - gMean_) * x;
        sxx_ += x * x;
    }
    SmoothEarthResult Finish(const SmoothEarthInputs& in);

private:
    double g0_ = 0.0; // the ground at the ends
    double gn_ = 0.0;
    double gMean_ = 0.0;
    double half_ = 0.0; // L / 2
    double sxy_ = 0.0;
    double sxx_ = 0.0;
};

} // namespace kestrova
