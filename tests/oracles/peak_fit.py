#!/usr/bin/python3
"""Expected numbers of the peak-fit tests (tests/fitting/*_test.cpp,
tests/fitting/forms/peak_fit_test.cpp, tests/fitting/synthetic_profile.h).

The model: per peak a split pseudo-Voigt, x0, height I, FWHM w and Gaussian
fraction η on each side (left for x < x0), acting only where 10 w >= |x − x0|:
I (η exp(−4 ln2 (dx/w)²) + (1 − η)/(1 + 4 (dx/w)²)), on a cubic A + Bt + Ct² + Dt³
in t = x − origin. Derivatives are analytic. Levenberg–Marquardt as the program's
engine does it: the first call makes one step from λ = 0.001, λ × 0.1 on a lower
χ², × 10 otherwise, unweighted, no convergence test; here in double precision,
where the program stores single values (χ² differs in the last digits).
Run: /usr/bin/python3 peak_fit.py
"""
import numpy as np
from scipy.optimize import least_squares

LN2 = np.log(2.0)


SINGLE = False  # True: the abscissa offset and the window test in single precision


def peak_and_derivs(x, p):
    """Value and the six derivatives of one peak p = (x0, I, wL, wR, ηL, ηR)."""
    x0, I, wl, wr, el, er = p
    dx = float(np.float32(x) - np.float32(x0)) if SINGLE else x - x0
    left = dx < 0
    w, eta = (wl, el) if left else (wr, er)
    d = np.zeros(6)
    if not (np.float32(10) * np.float32(w) if SINGLE else 10 * w) >= abs(dx):
        return 0.0, d
    w = w if w > 0 else 0.0001
    s = w / (2 * np.sqrt(LN2))
    c = 2 / w
    G = np.exp(-(dx / s) ** 2)
    L = 1 / (1 + c * c * dx * dx)
    d[0] = I * (2 * c * c * (1 - eta) * dx / (1 + c * c * dx * dx) ** 2 + 2 * eta * dx * G / s**2)
    d[1] = eta * G + (1 - eta) * L
    P = 2 * eta * I * dx * dx * G / s**3
    Qv = -2 * c * dx * dx * I * (1 - eta) / (1 + c * c * dx * dx) ** 2
    d[2 if left else 3] = P / (2 * np.sqrt(LN2)) - Qv * 2 / w**2
    d[4 if left else 5] = (G - L) * I
    return I * d[1], d


def model(x, peaks, cubic, origin):
    t = x - origin
    return sum(peak_and_derivs(x, p)[0] for p in peaks) + np.polyval(cubic[::-1], t)


def jacobian(xs, params, npeaks, origin):
    """Columns: 6 per peak, then A, B, C, D."""
    J = np.zeros((len(xs), 6 * npeaks + 4))
    for i, x in enumerate(xs):
        for k in range(npeaks):
            J[i, 6 * k:6 * k + 6] = peak_and_derivs(x, params[6 * k:6 * k + 6])[1]
        t = x - origin
        J[i, 6 * npeaks:] = [1, t, t * t, t**3]
    return J


def values(xs, params, npeaks, origin):
    peaks = [params[6 * k:6 * k + 6] for k in range(npeaks)]
    return np.array([model(x, peaks, params[6 * npeaks:], origin) for x in xs])


def f32(v):
    return np.asarray(v, dtype=np.float64).astype(np.float32)


def fsum(terms):
    """A running single-precision sum over the points, in order."""
    return np.cumsum(f32(terms), dtype=np.float32)[-1] if len(terms) else np.float32(0)


def gauss_jordan32(a, b):
    """Gauss–Jordan elimination with full pivoting in single precision (the
    textbook routine; among equal largest pivots the last one scanned wins)."""
    a = f32(a).copy()
    b = f32(b).copy()
    n = len(b)
    ipiv = np.zeros(n, dtype=int)
    for _ in range(n):
        big, irow, icol = np.float32(-1), 0, 0
        for j in range(n):
            if ipiv[j] == 0:
                for k in range(n):
                    if ipiv[k] == 0 and abs(a[j, k]) >= big:
                        big, irow, icol = abs(a[j, k]), j, k
        ipiv[icol] += 1
        if irow != icol:
            a[[irow, icol]] = a[[icol, irow]]
            b[[irow, icol]] = b[[icol, irow]]
        pivinv = np.float32(1) / a[icol, icol]
        a[icol, icol] = 1
        a[icol] *= pivinv
        b[icol] *= pivinv
        for ll in range(n):
            if ll != icol:
                dum = a[ll, icol]
                a[ll, icol] = 0
                a[ll] -= a[icol] * dum
                b[ll] -= b[icol] * dum
    return b


def marquardt32(xs, ys, params, npeaks, origin, steps, refined=None):
    """The same steps with the engine's single-precision storage: parameters, model
    values and derivatives stored single, every product and running sum over the
    points rounded to single, the increments solved and added in single."""
    p = f32(params)
    refined = list(range(len(p))) if refined is None else refined
    lam = np.float32(0.001)

    def normal(q):
        J = f32(jacobian(xs, q.astype(float), npeaks, origin))[:, refined].astype(float)
        r = f32(ys - f32(values(xs, q.astype(float), npeaks, origin)).astype(float)).astype(float)
        n = len(refined)
        a = np.zeros((n, n))
        for j in range(n):
            for k in range(j + 1):
                a[j, k] = a[k, j] = fsum(J[:, j] * J[:, k])
        b = np.array([fsum(r * J[:, j]) for j in range(n)], dtype=float)
        return a, b, fsum(r * r)

    a, b, chi = normal(p)
    out = []
    for _ in range(steps):
        m = a.copy()
        m[np.diag_indices_from(m)] = f32(np.diag(a) * (1 + float(lam)))
        inc = gauss_jordan32(m, b)
        trial = p.copy()
        trial[refined] = f32(p[refined] + inc)
        at, bt, ct = normal(trial)
        if ct < chi:
            lam = np.float32(lam * np.float32(0.1))
            p, a, b, chi = trial, at, bt, ct
        else:
            lam = np.float32(lam * np.float32(10))
        out.append(float(chi))
    return out, p, lam


def marquardt(xs, ys, params, npeaks, origin, steps):
    """χ² after each step, the first one included; the parameters at the end."""
    p = np.array(params, dtype=float)
    lam = 0.001
    r = ys - values(xs, p, npeaks, origin)
    chi = r @ r
    out = []
    for _ in range(steps):
        J = jacobian(xs, p, npeaks, origin)
        a = J.T @ J
        b = J.T @ r
        a[np.diag_indices_from(a)] *= 1 + lam
        trial = p + np.linalg.solve(a, b)
        rt = ys - values(xs, trial, npeaks, origin)
        if rt @ rt < chi:
            lam *= 0.1
            p, r, chi = trial, rt, rt @ rt
        else:
            lam *= 10
        out.append(chi)
    return out, p, lam


# --- the worked points of the model
P1 = (32.0, 1000.0, 0.25, 0.5, 0.5, 0.25)
CUBIC = (100.0, -4.0, 0.5, 0.125)
print("One peak (32, 1000, 0.25, 0.5, 0.5, 0.25) on 100 - 4t + 0.5t^2 + 0.125t^3, t = x - 30:")
print("       x      total       d x0        d I       d wL       d wR     d etaL     d etaR")
for x in (29.375, 29.5, 31.875, 32.0, 32.25, 37.0, 37.125):
    v, d = peak_and_derivs(x, P1)
    print("%8.3f %10.4f " % (x, v + np.polyval(CUBIC[::-1], x - 30)) + " ".join("%10.7g" % q for q in d))

# --- area and d-spacings
I, wl, wr, el, er = 1000, 0.1, 0.2, 0.5, 0.3
area = sum(I * (e * np.sqrt(np.pi) * w / (4 * np.sqrt(LN2)) + (1 - e) * np.pi * w / 4)
           for w, e in ((wl, el), (wr, er)))
print("Area of I 1000, w 0.1/0.2, eta 0.5/0.3 (both half peaks): %.4f" % area)
for v in (30.0, 29.3963, 30.0997):
    print("d at 2-theta %.4f, lambda 1.5406: %.4f" % (v, 1.5406 / (2 * np.sin(v / 2 * 0.017453292))))

# --- the synthetic two-peak profile: 64-bit LCG noise
MASK = (1 << 64) - 1
s = 20240517


def gauss():
    global s
    g = 0.0
    for _ in range(12):
        s = (s * 6364136223846793005 + 1442695040888963407) & MASK
        g += (s >> 11) / 2.0**53
    return g - 6


TRUE = [(29.40, 1200, 0.12, 0.18, 0.60, 0.40), (30.10, 800, 0.15, 0.22, 0.30, 0.50)]
xs = np.array([28.0 + 0.01 * i for i in range(401)])
ys = []
for x in xs:
    yt = model(x, TRUE, (150, -12, 3, -0.4), 28)
    ys.append(max(0.0, np.floor(yt + np.sqrt(yt) * gauss() + 0.5)))
ys = np.array(ys)
print("Synthetic profile: first points %s; y(29.40) %d, y(30.10) %d, y(32.00) %d; sum %d, min %d, "
      "max %d" % (ys[:5].astype(int).tolist(), ys[140], ys[210], ys[400], ys.sum(), ys.min(), ys.max()))

start = [29.38, 1160.28, 0.15, 0.15, 0.5, 0.5, 30.12, 764.72, 0.15, 0.15, 0.5, 0.5, 148, -6, 0, 0]
chis, p, lam = marquardt(xs, ys, start, 2, 28, 26)
print("Marquardt from the start values: chi2 after the first call %.1f; the first click %s; "
      "after 5 clicks %.2f" % (chis[0], " ".join("%.2f" % c for c in chis[1:6]), chis[-1]))
SINGLE = True
chis, p, lam = marquardt32(f32(xs).astype(float), ys, start, 2, 28, 26)
SINGLE = False
print("The same in single precision: chi2 after the first call %.1f; the first click %s; "
      "after 5 clicks %.2f, damping %.0e" % (chis[0], " ".join("%.2f" % c for c in chis[1:6]),
                                            chis[-1], lam))
fit = least_squares(lambda q: ys - values(xs, q, 2, 28), start, method="lm", xtol=1e-14,
                    ftol=1e-14)
J = jacobian(xs, fit.x, 2, 28)
esd = np.sqrt(np.diag(np.linalg.inv(J.T @ J)) * (fit.fun @ fit.fun) / (401 - 16))
print("scipy least_squares optimum (chi2 %.2f), parameter (esd):" % (fit.fun @ fit.fun))
print("  " + " ".join("%.7g (%.3g)" % (v, e) for v, e in zip(fit.x, esd)))
bkg = [np.polyval(fit.x[12:][::-1], fit.x[k] - 28) for k in (0, 6)]
print("Refined peak list: positions %.4f %.4f, heights plus background at the position "
      "%.3f %.3f" % (fit.x[0], fit.x[6], round(fit.x[1], 2) + bkg[0], round(fit.x[7], 2) + bkg[1]))

# --- the noise-free single peak: 29..31 step 0.01, (30, 1000, 0.10, 0.15, 0.6, 0.4)
# on 100 - 5t, t = x - 29, refining the peak and A, B (C = D = 0 fixed).
xs1 = np.array([np.float32(29.0 + 0.01 * i) for i in range(201)], dtype=float)
ys1 = np.array([np.float32(model(29.0 + 0.01 * i, [(30, 1000, 0.10, 0.15, 0.6, 0.4)], (100, -5, 0, 0), 29))
                for i in range(201)], dtype=float)


SINGLE = True
chis, p, lam = marquardt32(xs1, ys1, [30.02, 900, 0.12, 0.12, 0.5, 0.5, 95, 0, 0, 0], 1, 29, 16,
                           refined=[0, 1, 2, 3, 4, 5, 6, 7])
SINGLE = False
print("Noise-free peak, single precision: chi2 after the first call %.2f, then %s; after 3 "
      "clicks %s" % (chis[0], " ".join("%.5g" % c for c in chis[1:4]),
                     " ".join("%.7g" % v for v in p[:8])))
