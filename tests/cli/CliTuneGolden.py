#!/usr/bin/env python3
# CliTuneTest's expected SIMC PID rows for motor-sim's step to 100 and 150, worked out from the
# published formulas with nothing of the program's code: SIMC for a second-order plant
# (Skogestad 2003; underdamped: Kc = 2 zeta / (k wn (tc + theta)), Ti = 2 zeta / wn,
# Td = 1 / (2 zeta wn); overdamped: the series PID tau1 / (k (tc + theta)), min(tau1, 4 (tc +
# theta)), tau2 made ideal), the discrete PID by backward differences with the derivative
# filtered by N (Astrom & Hagglund), and the margins by a sweep of L(jw) = C(jw) G(jw)
# e^(-jw theta). Run once; its output is pasted into CliTuneTest.cpp as literals.
#   python3 tests/cli/CliTuneGolden.py
import cmath
import math

# The second-order models `prechodovka-cli tune FILE --json -` prints for the test's file
# (K, zeta, wn, L in samples). The file tells no set-point, so the gain is per unit step with the
# output's change taken as the step: k = 1.
MODELS = {
    'A': (0.3003421671703905, 0.2500332641935552, 0.006579752588425511),
    'B': (1.1958175135571376, 0.13300654610251791, 1.946409816041269e-23),
}
k, tc, h, N = 1.0, 3.0, 2.5, 10.0  # --tc 3 --controller-period 2,5, in samples


def simc(z, wn, theta):
    c = tc + theta
    if z < 1:
        return 2 * z / (k * wn * c), 2 * z / wn, 1 / (2 * z * wn)
    tau1 = (z + math.sqrt(z * z - 1)) / wn
    tau2 = 1 / (wn * wn * tau1)
    kc, ti, td = tau1 / (k * c), min(tau1, 4 * c), tau2
    f = 1 + td / ti
    return kc * f, ti * f, td / f


def loop(kp, ti, td, z, wn, theta):
    def at(w):
        s = 1j * w
        controller = kp * (1 + 1 / (ti * s) + td * s / (1 + td * s / N))
        return controller * k * wn * wn / (s * s + 2 * z * wn * s + wn * wn) * cmath.exp(-theta * s)
    return at


def bisect(f, lo, hi):
    for _ in range(200):
        mid = math.sqrt(lo * hi)
        if (f(mid) > 0) == (f(lo) > 0):
            lo = mid
        else:
            hi = mid
    return math.sqrt(lo * hi)


def margins(L):
    ws = [10 ** (-4 + 6 * i / 20000) for i in range(20001)]
    crossover = phase180 = None
    for a, b in zip(ws, ws[1:]):
        if crossover is None and abs(L(a)) >= 1 > abs(L(b)):
            crossover = bisect(lambda w: abs(L(w)) - 1, a, b)
        if phase180 is None and L(a).imag < 0 <= L(b).imag and L(b).real < 0:
            phase180 = bisect(lambda w: L(w).imag, a, b)
    ms = max(1 / abs(1 + L(w)) for w in ws)
    # Ms refined about the sweep's peak.
    peak = max(ws, key=lambda w: 1 / abs(1 + L(w)))
    lo, hi = peak / 1.001, peak * 1.001
    for _ in range(200):
        m1, m2 = lo + (hi - lo) / 3, hi - (hi - lo) / 3
        if 1 / abs(1 + L(m1)) < 1 / abs(1 + L(m2)):
            lo = m1
        else:
            hi = m2
    ms = max(ms, 1 / abs(1 + L((lo + hi) / 2)))
    pm = math.pi + cmath.phase(L(crossover))
    gm = 1 / abs(L(phase180)) if phase180 else math.inf
    return gm, math.degrees(pm), ms, pm / crossover, crossover


for motor, (z, wn, L) in MODELS.items():
    theta = L + h / 2  # the controller's hold adds half its period
    kp, ti, td = simc(z, wn, theta)
    gm, pm, ms, delay, wc = margins(loop(kp, ti, td, z, wn, theta))
    print(f'{motor}: Kp {kp!r} Ti {ti!r} Td {td!r} Ki {kp / ti!r} Kd {kp * td!r}')
    print(f'   ad {td / (td + N * h)!r} bd {kp * td * N / (td + N * h)!r} ki_h {kp * h / ti!r}')
    print(f'   gain {gm!r} phase_deg {pm!r} max_sensitivity {ms!r} delay {delay!r} crossover {wc!r}')
