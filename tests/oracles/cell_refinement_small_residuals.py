#!/usr/bin/python3
"""Independent least squares for a well-measured tetragonal set.

Residuals of a good measurement are a few 1e-6 in Q = sin^2(theta)/lambda^2,
close to the rounding of single-precision Q values (about 3e-8), so the
e.s.d.s are sensitive to how the residuals are formed. This script fits the
zero shift z (radians of theta) and the reciprocal metric (A = a*^2, C =
c*^2) to Qobs - sin^2(theta_c + z)/lambda^2, unweighted, to convergence in
double precision, takes C = s^2 (J^T J)^-1 with s^2 = sum r^2 / (n - 3), and
propagates it to a, c and V. Observed 2-theta values are the single-
precision values of the 3-decimal texts, lambda that of 1.54056.
Run: /usr/bin/python3 tests/oracles/cell_refinement_small_residuals.py
"""
import numpy as np
from scipy.optimize import least_squares

DEG = 0.017453292
LAM = float(np.float32(1.54056))
SET = [(-1, 0, 0, 18.753), (0, 0, -1, 28.019), (-2, -1, -1, 51.807), (-3, 0, 0, 58.414),
       (-1, 0, -2, 61.373), (-2, -1, -2, 74.475), (-2, -2, -2, 83.731), (-3, -1, -2, 89.798),
       (-1, -1, -3, 99.088), (-2, 0, -3, 105.288), (-3, -4, 0, 108.763),
       (-3, -3, -2, 114.782)]
hkl = np.array([s[:3] for s in SET], float)
obs = np.array([float(np.float32(s[3])) for s in SET])
m2 = hkl[:, 0] ** 2 + hkl[:, 1] ** 2
l2 = hkl[:, 2] ** 2


def res(x):
    A, C, z = x
    th = np.arcsin(LAM * np.sqrt((A * m2 + C * l2) / 4))
    return np.sin(0.5 * obs * DEG) ** 2 / LAM ** 2 - np.sin(th + z) ** 2 / LAM ** 2


x0 = np.array([1 / 4.73 ** 2, 1 / 3.19 ** 2, 0.0])
x = least_squares(res, x0, method='lm', xtol=1e-15, ftol=1e-15, gtol=1e-15).x
J = np.empty((len(obs), 3))
for j in range(3):
    h = 1e-7 * max(abs(x[j]), 1e-3)
    u, d = x.copy(), x.copy()
    u[j] += h
    d[j] -= h
    J[:, j] = (res(u) - res(d)) / (2 * h)
r = res(x)
cov = r @ r / (len(r) - 3) * np.linalg.inv(J.T @ J)
a, c = 1 / np.sqrt(x[0]), 1 / np.sqrt(x[1])
# a = A^-1/2, c = C^-1/2, V = a^2 c = A^-1 C^-1/2
ja = np.array([-0.5 * x[0] ** -1.5, 0])
jc = np.array([0, -0.5 * x[1] ** -1.5])
jv = np.array([-(x[0] ** -2) * x[1] ** -0.5, -0.5 * x[0] ** -1 * x[1] ** -1.5])
C2 = cov[:2, :2]
print(f"a = {a:.6f} esd {np.sqrt(ja @ C2 @ ja):.7f}")
print(f"c = {c:.6f} esd {np.sqrt(jc @ C2 @ jc):.7f}")
print(f"V = {a * a * c:.5f} esd {np.sqrt(jv @ C2 @ jv):.6f}")
print(f"zero(2theta) = {2 * x[2] / DEG:.6f} esd {2 * np.sqrt(cov[2, 2]) / DEG:.8f}")

# A triclinic set of 30 reflections (zero and the six G* elements refined):
# the direct angles to their 4 decimals.
TRI = [(0, 0, -1, 9.699), (-1, 1, 0, 16.673), (-1, 0, -1, 16.680), (0, -1, 2, 20.311),
       (-1, 0, 2, 22.021), (-1, -2, 1, 24.970), (-2, -1, 0, 27.563), (-1, -2, 2, 28.291),
       (-2, 1, 1, 29.125), (-2, 1, -1, 29.465), (-2, 2, 0, 33.664), (-2, 0, -2, 33.678),
       (-1, 2, 2, 33.924), (-1, -2, 3, 34.286), (0, -3, 2, 34.982), (-2, -2, 2, 35.232),
       (-1, -2, -2, 35.467), (-1, -1, 4, 39.450), (-2, 2, 2, 40.012), (-2, 1, 3, 40.258),
       (-3, 1, 1, 40.696), (-2, -3, 1, 40.929), (0, -2, 4, 41.248), (-3, -1, 2, 41.707),
       (-2, -3, 0, 42.013), (-2, -3, 2, 42.285), (-3, -1, -1, 42.679), (-1, 3, -3, 42.953),
       (-3, -2, 1, 43.638), (-1, 1, 4, 43.817)]
th_ = np.array([s[:3] for s in TRI], float)
tobs = np.array([float(np.float32(s[3])) for s in TRI])


def gstar(x):
    A, B, C, D, E, F = x
    return np.array([[A, F, E], [F, B, D], [E, D, C]])


def tres(x):
    q = np.einsum('ij,jk,ik->i', th_, gstar(x[:6]), th_) / 4
    th = np.arcsin(LAM * np.sqrt(q))
    return np.sin(0.5 * tobs * DEG) ** 2 / LAM ** 2 - np.sin(th + x[6]) ** 2 / LAM ** 2


def trial():
    a, b, c = 7.08, 8.32, 9.41
    ca, cb, cg = np.cos(np.radians([101.3, 96.4, 88.9]))
    g = np.linalg.inv([[a * a, a * b * cg, a * c * cb], [a * b * cg, b * b, b * c * ca],
                       [a * c * cb, b * c * ca, c * c]])
    return [g[0, 0], g[1, 1], g[2, 2], g[1, 2], g[0, 2], g[0, 1], 0.0]


xt = least_squares(tres, np.array(trial()), method='lm', xtol=1e-15, ftol=1e-15,
                   gtol=1e-15).x
g = np.linalg.inv(gstar(xt[:6]))
a, b, c = np.sqrt(np.diag(g))
print(f"triclinic alpha = {np.degrees(np.arccos(g[1, 2] / (b * c))):.7f}"
      f" beta = {np.degrees(np.arccos(g[0, 2] / (a * c))):.7f}"
      f" gamma = {np.degrees(np.arccos(g[0, 1] / (a * b))):.7f}")
