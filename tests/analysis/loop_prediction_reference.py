#!/usr/bin/env python3
"""Reference figures for LoopPredictionTest.cpp, worked apart from the program.

A first-order plant with dead time, K e^(-Ls) / (Ts + 1), under the PI/PID of the firmware's loop
as docs/manual.md states it: at every period h the output y[k] is read, then
    D = ad D - bd (y[k] - y[k-1]),  ad = Td / (Td + N h),  bd = Kp Td N / (Td + N h),
    v = Kp e + I + D,  u = v held to [umin, umax],  I += Kp h / Ti e unless held in that direction,
and u is held until the next period. The plant is solved in closed form piece by piece: over a
stretch of length tau with the input w constant, x <- x e^(-tau/T) + K w (1 - e^(-tau/T)). Each
period is two stretches, split where the dead time's fraction ends: L = d h + f (found with exact
fractions, not floating point), the first f of period k carries the input of period k-d-1, the
rest that of period k-d. No matrix exponential, no discretised plant.

The scenario is the prediction's: the set-point steps by STEP from the plant at rest on 0 (input
0); the phase ends at the first k with k >= 2 j + 1, j the last sample with |e| > 0.1 % of STEP;
then a load of 10 % of the step's input (0.1 STEP / K) enters with the input, and that phase ends
by the same rule once it has as many samples as the first. Printed: the samples of the set-point
phase, its overshoot as the read-out takes it (peak past the phase's last sample, % of its
travel), IAE = sum |e| h over it, and the load phase's largest |e| and IAE.

  loop_prediction_reference.py K T L KP TI TD H STEP UMIN UMAX
  e.g. loop_prediction_reference.py 1.5 4 0.9 1.1 4 0 0.6 150 -inf inf
Plain python3, math and fractions only.
"""
import math
import sys
from fractions import Fraction

N = 10.0
BAND = 1e-3
MAX_TIME = 4000.0
MAX_PERIODS = 500000


def run(K, T, L, kp, ti, td, h, step, umin, umax):
    lf, hf = Fraction(L), Fraction(h)
    d = math.floor(lf / hf)
    f = float(lf - d * hf)
    a_first, a_rest = math.exp(-f / T), math.exp(-(h - f) / T)
    ad = td / (td + N * h)
    bd = kp * td * N / (td + N * h)
    ki_h = kp * h / ti
    r = step
    periods = int(min(MAX_PERIODS, math.floor(MAX_TIME / h)))
    state = {'x': 0.0, 'I': 0.0, 'D': 0.0, 'yprev': 0.0, 'w': []}
    ys = []

    def sample(load):
        x = state['x']
        y = x
        e = r - y
        state['D'] = ad * state['D'] - bd * (y - state['yprev'])
        state['yprev'] = y
        v = kp * e + state['I'] + state['D']
        u = min(max(v, umin), umax)
        di = ki_h * e
        held = (v > umax and di > 0) or (v < umin and di < 0)
        if not held:
            state['I'] += di
        ys.append(y)
        w = state['w']
        w.append(u + load)
        k = len(w) - 1
        older = w[k - d - 1] if k - d - 1 >= 0 else 0.0
        newer = w[k - d] if k - d >= 0 else 0.0
        x = x * a_first + K * older * (1.0 - a_first)
        x = x * a_rest + K * newer * (1.0 - a_rest)
        state['x'] = x
        return e

    def phase(least, load):
        last_outside = 0
        for k in range(periods):
            e = sample(load)
            if abs(e) > BAND * abs(step):
                last_outside = k
            if k >= 2 * last_outside + 1 and k + 1 >= least:
                return True
        return False

    assert phase(1, 0.0), 'the set-point phase did not settle'
    n = len(ys)
    assert phase(n, 0.1 * step / K), 'the load phase did not settle'

    y = ys[:n]
    travel = abs(y[-1] - y[0])
    sign = 1.0 if y[-1] > y[0] else -1.0
    peak = max(sign * (v - y[0]) for v in y)
    overshoot = max(0.0, (peak - travel) / travel * 100.0)
    iae = sum(abs(r - v) * h for v in y)
    load = ys[n:]
    load_peak = max(abs(r - v) for v in load)
    load_iae = sum(abs(r - v) * h for v in load)
    return n, overshoot, iae, load_peak, load_iae


def main():
    if len(sys.argv) != 11:
        sys.exit(__doc__)
    K, T, L, kp, ti, td, h, step, umin, umax = map(float, sys.argv[1:])
    n, overshoot, iae, load_peak, load_iae = run(K, T, L, kp, ti, td, h, step, umin, umax)
    print(f'samples {n}  overshoot {overshoot:.9g} %  IAE {iae:.9g}  load peak {load_peak:.9g}  load IAE {load_iae:.9g}')


if __name__ == '__main__':
    main()
