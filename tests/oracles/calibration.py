#!/usr/bin/python3
"""Expected numbers of tests/crystal/calibration_test.cpp, cell_refinement_test.cpp
(the calibrated channel), matrix_inversion_test.cpp and forms/calibration_test.cpp.

Standard lines are moved to the sample wavelength by Bragg's law at equal d,
2θ' = 2 asin(λ' sin(θ)/λ_std); the calibration is the least-squares cubic
(quadratic for four couples) of 2θ on the channel, with σ_j from the diagonal
of the inverse normal matrix times Σr²/(n−m). Run: /usr/bin/python3 calibration.py
"""
import ctypes

import numpy as np

# The C library's single-precision functions, as the program calls them.
_libm = ctypes.CDLL("libm.so.6")
for _name in ("sinf", "atanf", "sqrtf"):
    getattr(_libm, _name).restype = ctypes.c_float
    getattr(_libm, _name).argtypes = [ctypes.c_float]

SI = [28.443, 47.304, 56.122, 69.132, 76.379, 88.029, 94.951, 106.719, 114.092,
      127.547, 136.897]
CORUNDUM_17 = 116.101            # corundum line 17, table at 1.54056
SI_LAMBDA = np.float32(1.5405982)  # the silicon table's wavelength, single
CHANNELS = [1020.81, 1648.49, 1943.13, 2379.02, 2622.35, 3014.18, 3247.32, 3644.11,
            3892.91, 4347.17, 4662.87]


def moved(t, lam, lam_std):
    x = float(lam) * np.sin(np.radians(float(np.float32(t))) / 2) / float(lam_std)
    return None if x > 1 else np.degrees(2 * np.arcsin(x))


def fmt(v):
    return "none" if v is None else f"{v:.4f}"


print("Silicon lines at 1.54056:", " ".join(fmt(moved(t, np.float32(1.54056), SI_LAMBDA)) for t in SI))
print("Silicon lines at 1.54184:", " ".join(fmt(moved(t, np.float32(1.54184), SI_LAMBDA)) for t in SI))
print("Silicon lines at 1.79026:", " ".join(fmt(moved(t, np.float32(1.79026), SI_LAMBDA)) for t in SI))
print("Corundum line 17 at 1.79026:", fmt(moved(CORUNDUM_17, np.float32(1.79026), np.float32(1.54056))))
print("d of 28.443 at 1.54056: %.4f" % (1.54056 / (2 * np.sin(np.radians(28.443) / 2))))


def moved32(t, lam, lam_std):
    """The same conversion step by step in single precision, as the program does it
    (k = 0.017453292); the couples' 2θ are these values."""
    f = np.float32
    k = f(0.017453292)
    x = f(f(f(f(2) * f(_libm.sinf(f(k * f(t) / f(2))))) * f(lam)) / f(lam_std)) / f(2)
    c = f(_libm.sqrtf(f(1) - x * x))
    return f(f(2) * f(_libm.atanf(x / c)) / k)


# The couples: silicon at 1.54056 in single precision, as the program holds them.
y = np.array([moved32(t, 1.54056, SI_LAMBDA) for t in SI], dtype=np.float64)
print("Silicon lines at 1.54056, single precision:", " ".join("%.4f" % v for v in y))
x = np.array([np.float32(c) for c in CHANNELS], dtype=np.float64)


def fit(n, m):
    X = np.vander(x[:n], m, increasing=True)
    N = X.T @ X
    Ninv = np.linalg.inv(N)
    coef = Ninv @ (X.T @ y[:n])
    r = y[:n] - X @ coef
    sigma = np.sqrt(np.diag(Ninv) * (r @ r) / (n - m)) if n > m else None
    return N, coef, sigma, (r @ r) / (y[:n] @ y[:n]), np.max(np.abs(r))


N, coef, sigma, res, rmax = fit(11, 4)
print("11 couples, cubic: A0..A3 = %.7g %.7g %.7g %.7g" % tuple(coef))
print("  sigma = %.7g %.7g %.7g %.7g" % tuple(sigma))
print("  res = %.6g, max |r| = %.2g degrees" % (res, rmax))
print("  normal matrix: determinant %.3g, condition %.1g" % (np.linalg.det(N), np.linalg.cond(N)))
print("  fit at channel 1020.81 rounded to 3 decimals: %.3f" % np.polyval(coef[::-1], 1020.81))
_, coef4, _, _, _ = fit(4, 3)
print("4 couples, quadratic: A0..A2 = %.7g %.7g %.7g" % tuple(coef4))

# An unsymmetric 3x3 matrix for the inversion: its inverse times the determinant.
A = np.array([[2, 1, 0], [0, 3, 4], [5, 0, 1]], dtype=float)
print("det [[2,1,0],[0,3,4],[5,0,1]] = %.6g; 26 * inverse = %s" %
      (np.linalg.det(A), np.round(np.linalg.inv(A) * 26, 6).tolist()))
