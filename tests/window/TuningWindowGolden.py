#!/usr/bin/env python3
# The tuning window test's expected cells, worked out from the published rule formulas as the
# README gives them (SIMC, AMIGO, Lambda, IMC, Ziegler-Nichols, Cohen-Coon, CHR) and from the loop
# L(jw) = C(jw) G(jw) e^(-jw theta) summed by hand, with nothing of the program's code. Run once;
# its output is pasted into TuningWindowTest.cpp as literals.
#   python3 tests/window/TuningWindowGolden.py
import cmath
import math

# The plant of the test: 150 counts for a set-point step of 100, T = 20, L = 4 samples, under a
# controller of one sample: theta = L + h/2.
K, T, L, h = 150.0 / 100.0, 20.0, 4.0, 1.0
# Its overdamped second-order fit for SIMC's PID: zeta 1.25, wn 0.1 rad/sample, L = 3.
z2, wn2, L2 = 1.25, 0.1, 3.0
theta = L + h / 2
a = K * theta / T
r = theta / T
N = 10.0


def series(kc, ti, td):
    return kc * (1 + td / ti), ti + td, ti * td / (ti + td)


# tc: tau_c, each rule's own theta when None.
def rules(pi, tc=None):
    rows = {}
    t1 = theta if tc is None else tc
    rows['simc'] = series(T / (K * (t1 + theta)), min(T, 4 * (t1 + theta)), 0.0) if pi else None
    if not pi:
        th2 = L2 + h / 2
        tau1 = (z2 + math.sqrt(z2 * z2 - 1)) / wn2
        tau2 = (z2 - math.sqrt(z2 * z2 - 1)) / wn2
        c = (th2 if tc is None else tc) + th2
        rows['simc'] = series(tau1 / (K * c), min(tau1, 4 * c), tau2)
    if pi:
        rows['amigo'] = (0.15 / K + (0.35 - theta * T / (theta + T) ** 2) * T / (K * theta),
                         0.35 * theta + 13 * theta * T * T / (T * T + 12 * theta * T + 7 * theta * theta), 0.0)
        rows['lambda'] = (T / (K * (t1 + theta)), T, 0.0)
        rows['imc'] = ((2 * T + theta) / (2 * K * t1), T + theta / 2, 0.0)
        rows['zn'] = (0.9 / a, 3.33 * theta, 0.0)
        rows['cc'] = (T / (K * theta) * (0.9 + r / 12), theta * (30 + 3 * r) / (9 + 20 * r), 0.0)
        rows['chr0'] = (0.35 / a, 1.2 * T, 0.0)
        rows['chr20'] = (0.6 / a, T, 0.0)
    else:
        rows['amigo'] = ((0.2 + 0.45 * T / theta) / K, theta * (0.4 * theta + 0.8 * T) / (theta + 0.1 * T),
                         0.5 * theta * T / (0.3 * theta + T))
        lam = ((2 * T + theta) / (K * (2 * t1 + theta)), T + theta / 2, T * theta / (2 * T + theta))
        rows['lambda'] = lam
        rows['imc'] = lam
        rows['zn'] = (1.2 / a, 2 * theta, 0.5 * theta)
        rows['cc'] = (T / (K * theta) * (4 / 3 + r / 4), theta * (32 + 6 * r) / (13 + 8 * r), 4 * theta / (11 + 2 * r))
        rows['chr0'] = (0.6 / a, T, 0.5 * theta)
        rows['chr20'] = (0.95 / a, 1.4 * T, 0.47 * theta)
    return rows


def loop(kp, ti, td, w):
    s = 1j * w
    c = kp * (1 + 1 / (ti * s) + (td * s / (1 + td * s / N) if td > 0 else 0))
    return c * K / (T * s + 1) * cmath.exp(-s * theta)


def phase(kp, ti, td, w):
    # Unwrapped: each part's angle summed.
    s = 1j * w
    c = 1 + 1 / (ti * s) + (td * s / (1 + td * s / N) if td > 0 else 0)
    return cmath.phase(c) - math.atan(w * T) - w * theta


def bisect(f, lo, hi):
    for _ in range(200):
        mid = math.sqrt(lo * hi)
        if (f(lo) > 0) == (f(mid) > 0):
            lo = mid
        else:
            hi = mid
    return math.sqrt(lo * hi)


def margins(kp, ti, td):
    ws = [10 ** (-5 + 8 * i / 400000) for i in range(400001)]
    ms = max(abs(1 / (1 + loop(kp, ti, td, w))) for w in ws)
    gm = pm = None
    for w0, w1 in zip(ws, ws[1:]):
        if gm is None and phase(kp, ti, td, w0) > -math.pi >= phase(kp, ti, td, w1):
            wp = bisect(lambda w: phase(kp, ti, td, w) + math.pi, w0, w1)
            gm = 1 / abs(loop(kp, ti, td, wp))
        if pm is None and abs(loop(kp, ti, td, w0)) > 1 >= abs(loop(kp, ti, td, w1)):
            wc = bisect(lambda w: abs(loop(kp, ti, td, w)) - 1, w0, w1)
            pm = math.degrees(math.pi + phase(kp, ti, td, wc))
    return ms, gm, pm


def cell(value, decimals, unit=''):
    # As the window writes them: a decimal comma; '?' marks a value too near a rounding tie to
    # pin, whose last digit the two computations could round apart.
    scaled = value * 10 ** decimals
    tie = abs(scaled - math.floor(scaled) - 0.5) < 2e-3
    return f'{value:.{decimals}f}'.replace('.', ',') + unit + ('?' if tie else '')


def gain(kp):
    return cell(kp, 2 if kp >= 1 else 3)


for pi in (True, False):
    print('PI' if pi else 'PID')
    for name, (kp, ti, td) in rules(pi).items():
        ms, gm, pm = margins(kp, ti, td)
        print(f'  {name:7} Kp {kp:.6f} Ti {ti:.6f} Td {td:.6f} Ms {ms:.4f} GM {gm:.4f} PM {pm:.3f}')
        print('         ', ' | '.join([gain(kp), cell(ti, 2, ' vz.'), cell(td, 2, ' vz.') if td else '–',
                                       cell(ms, 2), cell(gm, 2), cell(pm, 1, '°')]))

print('PI, tau_c = 9 samples')
for name, (kp, ti, td) in rules(True, 9.0).items():
    print(f'  {name:7} Kp {kp:.6f} Ti {ti:.6f}  {gain(kp)} | {cell(ti, 2, " vz.")}')
