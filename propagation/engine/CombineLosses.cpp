// The overall basic transmission loss of ITU-R P.452-14 (10/2009), section
// 4.6, without clutter losses and without gaseous absorption.
#include "propagation/common/SharedSteps.h"
#include "propagation/engine/Steps14.h"
#include "propagation/engine/Terrain.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

p452v14::Combination p452v14::CombinedLoss(const CombinationInputs& in) {
    const double theta = in.theta;
    const double d = in.d;
    const double p = in.p;
    Combination r;
    r.Fj = 1.0 - 0.5 * (1.0 + std::tanh(3.0 * 0.8 * (theta - 0.3) / 0.3)); // eq. (48)
    r.Fk = 1.0 - 0.5 * (1.0 + std::tanh(1.5 * (d - 20.0) / 20.0));         // eq. (49)
    r.Fi = p452::InterpolationFactor(p, in.beta0);                         // eqs. (31a)-(31c)

    r.Lminb0p = // eq. (50)
        p < in.beta0 ? in.lb0p + (1.0 - in.omega) * in.ldp
                     : in.lbd50 + (in.lb0b + (1.0 - in.omega) * in.ldp - in.lbd50) * r.Fi;
    r.Lminbap = // eq. (51)
        (in.lba < 500.0 && in.lb0p < 500.0)
            ? 2.5 * std::log(std::exp(in.lba / 2.5) + std::exp(in.lb0p / 2.5))
            : std::max(in.lba, in.lb0p);
    r.Lbda = // eq. (52)
        r.Lminbap > in.lbd ? in.lbd : r.Lminbap + (in.lbd - r.Lminbap) * r.Fk;
    r.Lbam = r.Lbda + (r.Lminb0p - r.Lbda) * r.Fj;           // eq. (53)
    r.lb = -5.0 * std::log10(std::pow(10.0, -0.2 * in.lbs) + // eq. (54)
                             std::pow(10.0, -0.2 * r.Lbam));
    return r;
}

bool CTerrain::CombineLosses() {
    loss.lb = p452v14::CombinedLoss({pathLength, timePercent, beta0, omega, loss.theta, loss.lb0p,
                                     loss.lb0b, loss.lbd50, loss.ldp, loss.lbd, loss.lbs, loss.lba})
                  .lb;
    return true;
}

} // namespace kestrova
