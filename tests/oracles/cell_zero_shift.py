#!/usr/bin/python3
"""The zero-shift fixed point of the cell refinement.

Noise-free silicon lines (a = 5.431020 A, lambda 1.54056 A) observed with a
zero error of +0.5 degrees 2-theta. The least-squares optimum of the
program's residuals (Qobs - sin^2(theta_c + z)/lambda^2) is the true cell
and z = +0.25 deg of theta. Gauss-Newton steps that carry z from cycle to
cycle reach it; steps that restart z at 0 every cycle stop at another fixed
point (printed for comparison).
Run: /usr/bin/python3 tests/oracles/cell_zero_shift.py
"""
import numpy as np
from scipy.optimize import least_squares

DEG = 0.017453292
LAM = float(np.float32(1.54056))
A_TRUE = 5.431020
HKL = [(1, 1, 1), (2, 2, 0), (3, 1, 1), (4, 0, 0), (3, 3, 1), (4, 2, 2), (5, 1, 1),
       (4, 4, 0), (5, 3, 1), (6, 2, 0), (5, 3, 3)]
N2 = np.array([h * h + k * k + l * l for h, k, l in HKL], float)
obs = np.array([float(np.float32(2 * np.degrees(np.arcsin(LAM * np.sqrt(n) / (2 * A_TRUE))) + 0.5))
                for n in N2])
qobs = np.sin(0.5 * obs * DEG) ** 2 / LAM ** 2


def qcalc(a, z):
    th = np.arcsin(LAM * np.sqrt(N2) / (2 * a))
    return np.sin(th + z) ** 2 / LAM ** 2


res = least_squares(lambda p: qobs - qcalc(p[0], p[1]), [5.40, 0.0], method='lm',
                    xtol=1e-15, ftol=1e-15, gtol=1e-15)
print("observed 2-theta:", ", ".join(f"{o:.6f}" for o in obs))
print(f"optimum: a = {res.x[0]:.6f}  zero(2-theta) = {2 * res.x[1] / DEG:.6f}")

# Gauss-Newton in (z, a*) restarting z at 0 each cycle.
astar = 1 / 5.40
for _ in range(50):
    z = 0.0
    th = np.arcsin(LAM * np.sqrt(N2) * astar / 2)
    r = qobs - np.sin(th + z) ** 2 / LAM ** 2
    Jz = np.sin(2 * th + 2 * z) / LAM ** 2
    Ja = np.sin(2 * th + 2 * z) / np.sin(2 * th) * N2 * astar / 2
    J = np.column_stack([Jz, Ja])
    d = np.linalg.solve(J.T @ J, J.T @ r)
    astar += d[1]
print(f"restarting z at 0: a = {1 / astar:.6f}")
