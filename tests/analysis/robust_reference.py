#!/usr/bin/env python3
"""Brute-force references for RobustDesignTest.cpp and the robust bench, independent of the design.

The largest integral gain ki of a PI or PID with |S| <= Ms (and |T| <= Mt) at every one of 20,000
log-spaced frequencies. For fixed kp (and kd) both constraints are quadratics in ki, so each
frequency forbids the ki interval between two roots:
- pi:  ki from 0 up to the first forbidden interval (a piece that holds ki = 0 is stable for a
       stable plant), kp by a scan and golden section;
- pid: of the allowed pieces of ki, the top of the highest stable one (a closed-loop pole can only
       cross where 1 + L = 0, so a piece is stable or not as a whole; judged by the turn of 1 + L),
       (kp, kd) by a scan on a 0.01 grid at 3,000 frequencies, then a pattern search at 20,000.
Plants: 'lag4' 1/(s+1)^4, 'fo K T L' K e^(-Ls)/(Ts+1), 'int K L' K e^(-Ls)/s,
'so K ZETA WN L' K wn^2 e^(-Ls)/(s^2 + 2 zeta wn s + wn^2).
  robust_reference.py pi MS [MT] PLANT...      e.g. pi 1.4 'fo 1 1 0.3'
  robust_reference.py pid MS KP0,KP1 KD0,KD1 PLANT...
Plain python3 with cmath; a PI takes seconds, a PID about a quarter of a minute.

The step such a controller gives, as the firmware runs it at period H (positional form, the
derivative on the measurement through its filter, the output held 0 to 255 with the integration
stopped there): the plant 'so K ZETA WN L' or 'fo K T L' integrated by RK4 at H/200 under the held,
delayed input, from rest at Y0 with the input at U0, the set-point stepped to Y0 + STEP:
  robust_reference.py step KP TI TD H Y0 U0 STEP PLANT     e.g. step 1.22 2.09 4.52 1 0 100 100 'so 1 0.3 0.25 0'
prints the overshoot (% of the step), the 2 % settling time as the read-out reads it, and IAE.
"""
import cmath
import math
import sys

N = 10.0


def plant(text):
    p = text.split()
    if p[0] == 'lag4':
        return lambda w: 1 / (1j * w + 1) ** 4
    if p[0] == 'fo':
        K, T, L = map(float, p[1:])
        return lambda w: K * cmath.exp(-1j * w * L) / (1j * w * T + 1)
    if p[0] == 'so':
        K, z, wn, L = map(float, p[1:])
        return lambda w: K * wn * wn * cmath.exp(-1j * w * L) / ((1j * w) ** 2 + 2 * z * wn * 1j * w + wn * wn)
    K, L = map(float, p[1:])
    return lambda w: K * cmath.exp(-1j * w * L) / (1j * w)


def grid(lo, hi, n):
    return [lo * (hi / lo) ** (i / (n - 1)) for i in range(n)]


def pd(kp, kd, z):
    return kp + (kd * z / (1 + z * kd / (kp * N)) if kd > 0 else 0)


def forbidden(g, w, kp, kd, ms, mt):
    """The ki intervals this frequency forbids; None when it forbids ki = 0 itself."""
    z = 1j * w
    A = pd(kp, kd, z) * g
    B = g / z
    quads = [(abs(B) ** 2, 2 * ((1 + A) * B.conjugate()).real, abs(1 + A) ** 2 - 1 / ms ** 2)]
    if mt:
        quads.append(((1 - mt * mt) * abs(B) ** 2, 2 * ((A - mt * mt * (1 + A)) * B.conjugate()).real,
                      abs(A) ** 2 - mt * mt * abs(1 + A) ** 2))
    out = []
    for a, b, c in quads:
        d = b * b - 4 * a * c
        if d > 0:
            r = sorted(((-b - math.sqrt(d)) / (2 * a), (-b + math.sqrt(d)) / (2 * a)))
            if r[1] > 0:
                out.append((max(r[0], 0.0), r[1]))
    return out


def pi_kimax(Gs, ws, kp, ms, mt):
    best = math.inf
    for G in Gs:
        for w, g in zip(ws, G):
            for a, b in forbidden(g, w, kp, 0.0, ms, mt):
                if a <= 0:
                    return 0.0
                best = min(best, a)
    return best


def stable(G, ws, kp, ki, kd, n):
    v0 = 1 + (pd(kp, kd, 1j * ws[0]) + ki / (1j * ws[0])) * G[0]
    start, turn, prev = cmath.phase(v0), 0.0, v0
    for w, g in zip(ws[1:], G[1:]):
        v = 1 + (pd(kp, kd, 1j * w) + ki / (1j * w)) * g
        turn += cmath.phase(v / prev)
        prev = v
    offset = math.remainder(start + n * math.pi / 2, 2 * math.pi)
    return abs(offset) < math.pi / 4 and abs(offset - n * math.pi / 2 + turn) < math.pi / 4


def pid_kimax(Gs, ws, kp, kd, ms, n):
    if kp <= 0 or kd < 0:
        return 0.0
    bad = sorted(iv for G in Gs for w, g in zip(ws, G) for iv in forbidden(g, w, kp, kd, ms, None))
    pieces, lo = [], 0.0
    for a, b in bad:
        if a > lo:
            pieces.append((lo, a))
        lo = max(lo, b)
    for a, b in reversed(pieces):
        if all(stable(G, ws, kp, 0.5 * (a + b), kd, n) for G in Gs):
            return b
    return 0.0


def golden(f, a, b):
    g = (math.sqrt(5) - 1) / 2
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = f(c), f(d)
    for _ in range(40):
        if fc > fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = f(d)
    return (a + b) / 2


def plant_ode(text):
    p = text.split()
    if p[0] == 'fo':
        K, T, L = map(float, p[1:])
        return L, 1, lambda x, u: [(K * u - x[0]) / T]
    K, z, wn, L = map(float, p[1:])
    return L, 2, lambda x, u: [x[1], wn * wn * (K * u - x[0]) - 2 * z * wn * x[1]]


def rk4(f, x, u, dt):
    k1 = f(x, u)
    k2 = f([a + dt / 2 * b for a, b in zip(x, k1)], u)
    k3 = f([a + dt / 2 * b for a, b in zip(x, k2)], u)
    k4 = f([a + dt * b for a, b in zip(x, k3)], u)
    return [a + dt / 6 * (b + 2 * c + 2 * d + e) for a, b, c, d, e in zip(x, k1, k2, k3, k4)]


def step_response(kp, ti, td, h, y0, u0, r_step, text, periods=1000, sub=200):
    L, n, f = plant_ode(text)
    ad = td / (td + N * h)
    bd = kp * td * N / (td + N * h)
    r = y0 + r_step
    x, integral, deriv, prev = [0.0] * n, u0, 0.0, y0
    held = []  # (start time, u - u0) of each period
    ys = []
    dt = h / sub
    for k in range(periods):
        y = y0 + x[0]
        ys.append(y)
        e = r - y
        deriv = ad * deriv - bd * (y - prev)
        prev = y
        v = kp * e + integral + deriv
        u = min(max(v, 0.0), 255.0)
        di = kp * h / ti * e
        if not ((v > 255.0 and di > 0) or (v < 0.0 and di < 0)):
            integral += di
        held.append(u - u0)
        for j in range(sub):
            t = k * h + (j + 0.5) * dt - L  # the input at the middle of the substep, delayed
            i = math.floor(t / h + 1e-12)
            x = rk4(f, x, held[i] if i >= 0 else 0.0, dt)
    yf = r
    peak = max(ys) if r_step > 0 else min(ys)
    overshoot = max(0.0, (peak - yf) / r_step * 100.0)
    band = 0.02 * abs(r_step)
    m = max(i for i, y in enumerate(ys) if abs(y - yf) > band)
    a, b = abs(ys[m] - yf), abs(ys[m + 1] - yf)
    settling = (m + (a - band) / (a - b)) * h
    iae = sum(abs(r - y) for y in ys) * h
    print(f'step: overshoot {overshoot:.4f} % settling {settling:.4f} iae {iae:.5g}')


def main():
    if sys.argv[1] == 'step':
        a = [float(v) for v in sys.argv[2:9]]
        step_response(*a, sys.argv[9])
        return
    mode, ms = sys.argv[1], float(sys.argv[2])
    if mode == 'pi':
        rest = sys.argv[3:]
        mt = float(rest.pop(0)) if rest[0][0].isdigit() else None
        ps = [plant(p) for p in rest]
        lo = 1e-4 if any(p.startswith('int') for p in rest) else 1e-3
        ws = grid(lo, 1e2, 20000)
        Gs = [[p(w) for w in ws] for p in ps]
        f = lambda kp: pi_kimax(Gs, ws, kp, ms, mt)
        xs = [0.01 * i for i in range(1, 401)]
        v, x = max((f(x), x) for x in xs)
        kp = golden(f, x - 0.01, x + 0.01)
        print(f'pi Ms {ms} Mt {mt}: kp {kp:.5g} ki {f(kp):.6g}')
        return
    kps = [float(x) for x in sys.argv[3].split(',')]
    kds = [float(x) for x in sys.argv[4].split(',')]
    texts = sys.argv[5:]
    ps = [plant(p) for p in texts]
    n = 2 if any(p.startswith('int') for p in texts) else 1
    scan = lambda a, b: [a + 0.01 * i for i in range(int(round((b - a) / 0.01)) + 1)]

    def F(count):
        ws = grid(1e-3, 1e3, count)
        Gs = [[p(w) for w in ws] for p in ps]
        return lambda kp, kd: pid_kimax(Gs, ws, kp, kd, ms, n)
    f = F(3000)
    v, kp, kd = max((f(a, b), a, b) for a in scan(*kps) for b in scan(*kds))
    f = F(20000)
    v, step = f(kp, kd), 0.02
    while step > 2e-5:
        for dkp, dkd in ((step, 0), (-step, 0), (0, step), (0, -step), (step, step), (-step, -step),
                         (step, -step), (-step, step)):
            nv = f(kp + dkp, kd + dkd)
            if nv > v:
                v, kp, kd = nv, kp + dkp, kd + dkd
                break
        else:
            step /= 2
    print(f'pid Ms {ms}: kp {kp:.5g} kd {kd:.5g} ki {v:.6g}')


if __name__ == '__main__':
    main()
