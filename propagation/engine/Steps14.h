// The steps of the P.452-14 (10/2009) prediction, each a function of what it
// reads and returning what it computes, in the order the entry points run
// them. CTerrain's step members fill its public figures from these results;
// a test may run any step on any profile. The smooth-Earth surface is in
// SmoothEarth.h; the ducting loss is p452::DuctingLoss of its
// p452::DuctingPath (propagation/common/SharedSteps.h).
//
// Profiles are given as arrays of n samples: d km from the transmitter
// (d[0] = 0, increasing), h m above sea level (h[0] and h[n - 1] include the
// antennas). A step that needs room for one value a sample takes it as
// `scratch` and allocates nothing.
#pragma once

#include "propagation/engine/SmoothEarth.h"

#include <cstdint>
#include <optional>

namespace kestrova::p452v14 {

// Sections 3.2 and 4.4: the sea fraction, the longest land and inland
// sections, the distances to the coast and beta0.
struct MeteorologyInputs {
    const double* d = nullptr;
    const std::int8_t* zone = nullptr; // 1 sea, 3 inland, anything else land
    int n = 0;
    double L = 0.0;           // path length, km
    double midLatitude = 0.0; // the path centre's latitude, degrees
};

struct Meteorology {
    double omega = 0.0; // the share of the path over sea
    double dtm = 0.0;   // km, the longest land section
    double dlm = 0.0;   // km, the longest inland section
    double dct = -1.0;  // km over land to the coast from each end; 0 on the
    double dcr = -1.0;  // sea, -1 on a path without sea
    double tau = 0.0;   // eq. (3a)
    double beta0 = 0.0; // %, eqs. (2), (3)
};

// Each sample stands for half the distance to each neighbour (a whole
// interval at the ends); the sea share by the trapezoid rule. Empty for a
// path under 0.001 km or of fewer than 2 samples.
std::optional<Meteorology> PathMeteorology(const MeteorologyInputs& in);

// PathMeteorology and SmoothEarthSurface of the same profile in one pass
// over its samples: each step's sums keep their own order, so the figures
// are theirs, but the two chains of additions run side by side instead of
// one after the other.
struct MeteorologyAndSurface {
    std::optional<Meteorology> meteorology;
    std::optional<SmoothEarthResult> surface;
};
MeteorologyAndSurface PathMeteorologyAndSurface(const MeteorologyInputs& in,
                                                const SmoothEarthInputs& ground);

// Appendix 2 to Annex 1, section 5.1: the horizons at both ends.
struct HorizonInputs {
    const double* d = nullptr;
    const double* h = nullptr;
    int n = 0;
    double L = 0.0;
    double kMedian = 0.0;
    int edgeMain = 0;          // the principal diffraction edge
    double* scratch = nullptr; // room for n values
};

struct HorizonResult {
    bool lineOfSight = false; // eq. (140)
    double thetaT = 0.0;      // mrad, eq. (144)
    double thetaR = 0.0;      // eq. (146)
    int ilt = 0;              // the horizons' samples
    int ilr = 0;
    double dlt = 0.0; // km, eq. (145)
    double dlr = 0.0; // eq. (148)
};

// The horizon at each end is the last sample with the largest elevation
// angle (eqs. (142), (147)); on a line-of-sight path both are the
// principal edge. Empty for a path under 0.001 km or of fewer than 3
// samples.
std::optional<HorizonResult> HorizonAngles(const HorizonInputs& in);

// J(nu), the knife-edge loss of eq. (13), dB.
double KnifeEdgeLoss(double nu);

// Esp, the multipath and focusing correction for p % on a path whose
// horizons lie dlt and dlr km from the ends, eq. (10a), dB.
double MultipathFocusing(double percent, double dlt, double dlr);

// Section 4.2 (Deygout with up to one secondary edge a side and the
// empirical correction) and the line-of-sight losses of section 4.1, in
// two parts with the horizons between them: the principal edge, which the
// horizons take as theirs on a line-of-sight path, then the rest, whose
// multipath and focusing correction Esp reads the horizons' distances.
struct DiffractionInputs {
    const double* d = nullptr;
    const double* h = nullptr;
    int n = 0;
    double L = 0.0;
    double f = 0.0; // GHz
    double p = 0.0; // %
    double kMedian = 0.0;
    double kBeta = 0.0;
    double beta0 = 0.0;        // %
    double* scratch = nullptr; // room for n values
};

struct PrincipalEdge {
    double lbfsg = 0.0; // eq. (8)
    // Under 0.1 km or fewer than 2 samples: no edge is sought, and the
    // path is taken as line of sight with the free-space loss alone.
    bool shortPath = false;
    int edge = 0;    // edgeMain; 0 when no sample lies between the ends
    double nu = 0.0; // its nu, median radius
    double Lm = 0.0; // eq. (16)
};
PrincipalEdge FindPrincipalEdge(const DiffractionInputs& in);

struct DiffractionResult {
    bool lineOfSight = false; // Lm = 0
    int edgeTx = 0;
    int edgeRx = 0;
    double Lt = 0.0;    // eq. (19)
    double Lr = 0.0;    // eq. (22)
    double Ld50 = 0.0;  // eq. (23)
    double Ldb = 0.0;   // eq. (30); 0 at p = 50 %
    double lb0p = 0.0;  // eq. (11)
    double lb0b = 0.0;  // eq. (12)
    double lbd50 = 0.0; // eq. (33)
    double ldp = 0.0;   // eq. (32)
    double lbd = 0.0;   // eq. (34)
};

// For a path that is not short; dlt and dlr, km, are the horizons'
// distances from the ends.
DiffractionResult EdgeDiffraction(const DiffractionInputs& in, const PrincipalEdge& principal,
                                  double dlt, double dlr);

// Eq. (157): the terrain roughness hm, the highest terrain above the smooth
// surface hst + slope d between the horizons (at the principal edge on a
// line-of-sight path). Empty for a path under 0.0001 km or of fewer than
// 3 samples.
struct RoughnessInputs {
    const double* d = nullptr;
    const double* h = nullptr;
    int n = 0;
    double L = 0.0;
    double hst = 0.0;   // m
    double slope = 0.0; // m/km
    bool lineOfSight = false;
    int edgeMain = 0;
    int ilt = 0;
    int ilr = 0;
};
std::optional<double> TerrainRoughness(const RoughnessInputs& in);

// Section 4.3: the troposcatter loss, without the aperture-to-medium
// coupling loss.
struct TroposcatterInputs {
    double L = 0.0; // km
    double f = 0.0; // GHz
    double p = 0.0; // %
    double kMedian = 0.0;
    double thetaT = 0.0; // mrad
    double thetaR = 0.0;
    double N0 = 0.0; // N-units
};

struct TroposcatterResult {
    double theta = 0.0; // mrad, eq. (149)
    double lbs = 0.0;   // dB, eq. (35)
};
TroposcatterResult Troposcatter(const TroposcatterInputs& in);

// Section 4.6: the overall loss from the mechanisms' figures.
struct CombinationInputs {
    double d = 0.0;     // km
    double p = 0.0;     // %
    double beta0 = 0.0; // %
    double omega = 0.0;
    double theta = 0.0; // mrad
    double lb0p = 0.0;
    double lb0b = 0.0;
    double lbd50 = 0.0;
    double ldp = 0.0;
    double lbd = 0.0;
    double lbs = 0.0;
    double lba = 0.0;
};

struct Combination {
    double Fj = 0.0;      // eq. (48)
    double Fk = 0.0;      // eq. (49)
    double Fi = 0.0;      // eqs. (31a)-(31c)
    double Lminb0p = 0.0; // eq. (50)
    double Lminbap = 0.0; // eq. (51)
    double Lbda = 0.0;    // eq. (52)
    double Lbam = 0.0;    // eq. (53)
    double lb = 0.0;      // eq. (54)
};
Combination CombinedLoss(const CombinationInputs& in);

// The profile chart's taut line over the obstacles and the first Fresnel
// zone along it (not part of P.452).
struct RayInputs {
    const double* d = nullptr;
    const double* h = nullptr;
    int n = 0;
    double kMedian = 0.0;
    double f = 0.0; // GHz
};

// Where the step writes: n values each (hullIndex: as many as it returns).
struct RayOutputs {
    int* hullIndex = nullptr;
    double* rayHeight = nullptr;     // m
    double* fresnelRadius = nullptr; // m
};

// From each base the sample seen at the highest angle (the earlier one on
// a tie) is the next base, up to the receiver. Returns the number of bases
// after the transmitter; 0 for fewer than 2 samples.
int TautLine(const RayInputs& in, const RayOutputs& out);

} // namespace kestrova::p452v14
