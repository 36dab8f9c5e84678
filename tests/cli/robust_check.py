#!/usr/bin/env python3
"""Re-checks prechodovka-cli tune --robust's JSON independently of the program.

For every motor and controller: the joint controller's Ms on each step's model at 20,000
log-spaced frequencies is at most the target and is the Ms the JSON prints; each step's own SIMC
design has the printed Ms on every step's model, and where the JSON prints none (unstable), the
Nyquist turn of 1 + L says the loop is unstable; each zone of the gain schedule holds the target
on every step's model of the zone. The loop is continuous, theta = L + h/2, the
derivative filtered with N = 10. Plain python3 with cmath.
  robust_check.py TUNE.json
"""
import cmath
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'analysis'))
from robust_reference import grid, pd, stable  # noqa: E402


def plant(level, h):
    K, L = level['gain_per_count'], level['dead_time'] + h / 2
    if level['model'] == 'first_order':
        T = level['time_constant']
        return lambda w: K * cmath.exp(-1j * w * L) / (1j * w * T + 1)
    z, wn = level['zeta'], level['wn']
    return lambda w: K * wn * wn * cmath.exp(-1j * w * L) / ((1j * w) ** 2 + 2 * z * wn * 1j * w + wn * wn)


def loop(gains, G, ws):
    kp, ki, kd = gains['kp'], gains['ki'], gains['kp'] * gains['td']
    ms = max(1 / abs(1 + (pd(kp, kd, 1j * w) + ki / (1j * w)) * g) for w, g in zip(ws, G))
    return ms, stable(G, ws, kp, ki, kd, 1)


def main():
    document = json.load(open(sys.argv[1]))
    ws = grid(1e-4, 1e2, 20000)
    failures = []
    for motor in document['robust']:
        h, target = motor['controller_period'], motor['target_ms']
        Gs = [[plant(level, h)(w) for w in ws] for level in motor['levels']]
        for design in motor['designs']:
            name = f"{motor['motor']} {design['controller']}"
            if design['gains'] is None:
                failures.append(f'{name}: no joint controller')
                continue
            for G, printed in zip(Gs, design['levels']):
                ms, ok = loop(design['gains'], G, ws)
                print(f"{name} joint step {printed['step']}: Ms {ms:.4f} (printed {printed['ms']})")
                if not ok or ms > target * 1.001 or abs(ms - printed['ms']) > 1e-3 * ms:
                    failures.append(f"{name} joint step {printed['step']}: Ms {ms:.5f}, stable {ok}, "
                                    f"printed {printed['ms']}")
            for own in design['own_simc']:
                if own['gains'] is None:
                    continue
                for G, level, printed in zip(Gs, motor['levels'], own['cross_ms']):
                    ms, ok = loop(own['gains'], G, ws)
                    if printed is None and ok or printed is not None and (not ok or abs(ms - printed) > 2e-3 * ms):
                        failures.append(f"{name} own {own['step']} on step {level['step']}: Ms {ms:.5f}, "
                                        f"stable {ok}, printed {printed}")
            steps = [level['step'] for level in motor['levels']]
            for number, zone in enumerate(design['schedule']['zones'], 1):
                if zone['gains'] is None:
                    failures.append(f'{name} zone {number}: no controller')
                    continue
                for step in zone['steps']:
                    ms, ok = loop(zone['gains'], Gs[steps.index(step)], ws)
                    if not ok or ms > target * 1.001:
                        failures.append(f'{name} zone {number} on step {step}: Ms {ms:.5f}, stable {ok}')
    for failure in failures:
        print('FAIL', failure)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
