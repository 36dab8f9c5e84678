#!/usr/bin/env python3
# CliTuneTest's expected rows for motor-sim's step to 100 and 150, worked out from the published
# formulas with nothing of the program's code. Each rule as its authors give it, theta = L + h/2
# (the controller's hold adds half its period; at least 0.05 samples for h = 0), tauC = theta
# unless --tc gives it:
# - SIMC (Skogestad 2003): PI from the first-order model Kc = T / (k (tc + theta)),
#   Ti = min(T, 4 (tc + theta)); PID from the second-order one, underdamped
#   Kc = 2 zeta / (k wn (tc + theta)), Ti = 2 zeta / wn, Td = 1 / (2 zeta wn); overdamped the
#   series PID tau1 / (k (tc + theta)), min(tau1, 4 (tc + theta)), tau2 made ideal.
# - AMIGO (Astrom & Hagglund 2004), lambda tuning (Dahlin 1968) and IMC (Rivera, Morari &
#   Skogestad 1986, table 1), Ziegler-Nichols' reaction curve (1942), Cohen-Coon (1953) and
#   Chien-Hrones-Reswick (1952) for 0 % and 20 % overshoot, from the first-order model.
# - The discrete PID by backward differences with the derivative filtered by N (Astrom &
#   Hagglund), the margins by a sweep of L(jw) = C(jw) G(jw) e^(-jw theta).
# Run once; its output is pasted into CliTuneTest.cpp as literals.
#   python3 tests/cli/CliTuneGolden.py
import cmath
import math

N = 10.0

# The models `prechodovka-cli tune FILE --json -` prints for the test's file, in samples. The file
# tells no set-point, so gains are per unit step: the chosen (second-order) model's gain is 1 and
# the first-order fit's is its K over the chosen K.
SECOND = {  # zeta, wn, L
    'A': (0.3003421671703905, 0.2500332641935552, 0.006579752588425511),
    'B': (1.1958175135571376, 0.13300654610251791, 1.946409816041269e-23),
}
FIRST = {  # K, T, L
    'A': (93.76151461931751 / 99.98481299644854, 1.5863957929060581, 3.5799925748583),
    'B': (147.81704211405895 / 150.0387256065205, 15.588690638922461, 3.4439937244411785),
}
# `measure --a 100 --b 150` steps from rest: the second-order fits' gains per set-point count.
MEASURED_GAIN = {'A': 99.98481299644854 / 100, 'B': 150.0387256065205 / 150}


def dead_time(L, h):
    return max(L + h / 2, 0.05) if h == 0 else L + h / 2


def simc_second(k, z, wn, theta, tc):
    c = tc + theta
    if z < 1:
        return 2 * z / (k * wn * c), 2 * z / wn, 1 / (2 * z * wn)
    tau1 = (z + math.sqrt(z * z - 1)) / wn
    tau2 = 1 / (wn * wn * tau1)
    kc, ti, td = tau1 / (k * c), min(tau1, 4 * c), tau2
    f = 1 + td / ti
    return kc * f, ti * f, td / f


def first_order_rule(rule, pid, K, T, theta, tc):
    a, r = K * theta / T, theta / T
    if rule == 'simc':
        return None if pid else (T / (K * (tc + theta)), min(T, 4 * (tc + theta)), 0.0)
    if rule == 'amigo':
        if pid:
            return ((0.2 + 0.45 * T / theta) / K, theta * (0.4 * theta + 0.8 * T) / (theta + 0.1 * T),
                    0.5 * theta * T / (0.3 * theta + T))
        return (0.15 / K + (0.35 - theta * T / (theta + T) ** 2) * T / (K * theta),
                0.35 * theta + 13 * theta * T * T / (T * T + 12 * theta * T + 7 * theta * theta), 0.0)
    if rule == 'lambda' or (rule == 'imc' and pid):
        if pid:
            return (2 * T + theta) / (K * (2 * tc + theta)), T + theta / 2, T * theta / (2 * T + theta)
        return T / (K * (tc + theta)), T, 0.0
    if rule == 'imc':
        return (2 * T + theta) / (2 * K * tc), T + theta / 2, 0.0
    if rule == 'zn':
        return (1.2 / a, 2 * theta, 0.5 * theta) if pid else (0.9 / a, 3.33 * theta, 0.0)
    if rule == 'cohen-coon':
        if pid:
            return T / (K * theta) * (4 / 3 + r / 4), theta * (32 + 6 * r) / (13 + 8 * r), 4 * theta / (11 + 2 * r)
        return T / (K * theta) * (0.9 + r / 12), theta * (30 + 3 * r) / (9 + 20 * r), 0.0
    if rule == 'chr0':
        return (0.6 / a, T, 0.5 * theta) if pid else (0.35 / a, 1.2 * T, 0.0)
    if rule == 'chr20':
        return (0.95 / a, 1.4 * T, 0.47 * theta) if pid else (0.6 / a, T, 0.0)
    raise ValueError(rule)


def loop(kp, ti, td, k, z, wn, theta):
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


def simc_pid_rows(title, gains, tc, h):
    """SIMC's PID from the second-order fits with their margins; tc None: tauC = theta."""
    print(title)
    for motor, (z, wn, L) in SECOND.items():
        k = gains[motor]
        theta = dead_time(L, h)
        kp, ti, td = simc_second(k, z, wn, theta, theta if tc is None else tc)
        gm, pm, ms, delay, wc = margins(loop(kp, ti, td, k, z, wn, theta))
        print(f'{motor}: Kp {kp!r} Ti {ti!r} Td {td!r} Ki {kp / ti!r} Kd {kp * td!r}')
        print(f'   ad {td / (td + N * h)!r} bd {kp * td * N / (td + N * h)!r} ki_h {kp * h / ti!r}')
        print(f'   gain {gm!r} phase_deg {pm!r} max_sensitivity {ms!r} delay {delay!r} crossover {wc!r}')


def rule_rows(title, rules, controllers, tc, h):
    """Kp, Ti, Td in samples of each rule and controller, as C++ initialisers."""
    print(title)
    for motor in FIRST:
        K, T, L1 = FIRST[motor]
        z, wn, L2 = SECOND[motor]
        for rule in rules:
            for pid in controllers:
                if rule == 'simc' and pid:
                    theta = dead_time(L2, h)
                    kp, ti, td = simc_second(1.0, z, wn, theta, theta if tc is None else tc)
                else:
                    theta = dead_time(L1, h)
                    kp, ti, td = first_order_rule(rule, pid, K, T, theta, theta if tc is None else tc)
                print(f'{{"{motor}", "{rule}", {"PID" if pid else "PI"}, {kp!r}, {ti!r}, {td!r}}},')


ALL = ['simc', 'amigo', 'lambda', 'imc', 'zn', 'cohen-coon', 'chr0', 'chr20']
simc_pid_rows('tune --tc 3 --controller-period 2,5 --controller pid', {'A': 1.0, 'B': 1.0}, 3.0, 2.5)
rule_rows('tune --rule all (h = 1, tauC = theta)', ALL, [False, True], None, 1.0)
rule_rows('tune --tc 3 --controller-period 2,5', ['simc'], [False, True], 3.0, 2.5)
rule_rows('tune --rule imc --period 10 --tc 40 --controller-period 0 (tauC = 4, h = 0)', ['imc'], [False, True],
          4.0, 0.0)
simc_pid_rows('measure --a 100 --b 150 --tune --controller pid (h = 1, tauC = theta)', MEASURED_GAIN, None, 1.0)
