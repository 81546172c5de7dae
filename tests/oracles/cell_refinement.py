#!/usr/bin/python3
"""Expected numbers of tests/crystal/cell_refinement_test.cpp and
cell_conversions_test.cpp: reflection listings, one refinement click, and the
least-squares optimum with its e.s.d.s.

Q(hkl) = 1/d² from the reciprocal metric; 2θ = 2 asin(λ √Q / 2).
A click of "Refine" is one Gauss–Newton step of r = Qobs − sin²(θc + z)/λ² in
the zero shift z (radians of θ, 0 before the first click, then carried) and the
reciprocal parameters the crystal system refines (a*, b*, c*, cos α*, cos β*,
cos γ*, equal ones tied); the disagreement factors are 100 Σ|r|/Qobs before and
after the step. The optimum comes from scipy's least_squares in the same
parameters, with the covariance C = (JᵀJ)⁻¹ Σr²/(n − p) carried to the direct
cell and the volume: σ(f)² = ∇f C ∇fᵀ (tests/oracles/cell_refinement_esd.py does
the same in the direct parameters). Run: /usr/bin/python3 cell_refinement.py
"""
import numpy as np
from scipy.optimize import least_squares

LAM = 1.54056


def recip(a, b, c, al, be, ga):
    """Reciprocal a*, b*, c*, cos α*, cos β*, cos γ* of a direct cell (degrees)."""
    ca, cb, cg = np.cos(np.radians([al, be, ga]))
    sa, sb, sg = np.sin(np.radians([al, be, ga]))
    V = a * b * c * np.sqrt(1 - ca**2 - cb**2 - cg**2 + 2 * ca * cb * cg)
    return (b * c * sa / V, a * c * sb / V, a * b * sg / V, (cb * cg - ca) / (sb * sg),
            (ca * cg - cb) / (sa * sg), (ca * cb - cg) / (sa * sb))


def direct(r):
    """The direct cell (a, b, c, α, β, γ) of a reciprocal one: the same map again."""
    ast, bst, cst, ca, cb, cg = r
    al, be, ga = np.degrees(np.arccos([ca, cb, cg]))
    return recip(ast, bst, cst, al, be, ga)[:3] + tuple(
        np.degrees(np.arccos(recip(ast, bst, cst, al, be, ga)[3:])))


def Q(r, h, k, l):
    ast, bst, cst, ca, cb, cg = r
    return (h * h * ast**2 + k * k * bst**2 + l * l * cst**2 + 2 * k * l * bst * cst * ca
            + 2 * h * l * ast * cst * cb + 2 * h * k * ast * bst * cg)


def two_theta(r, h, k, l, zero=0.0):
    s = LAM * np.sqrt(Q(r, h, k, l)) / 2
    return np.degrees(2 * np.arcsin(s)) + zero if s <= 1 else np.nan


def volume(a, b, c, al, be, ga):
    ca, cb, cg = np.cos(np.radians([al, be, ga]))
    return a * b * c * np.sqrt(1 - ca**2 - cb**2 - cg**2 + 2 * ca * cb * cg)


def listing(cell, lo, hi, negative_h):
    """Reflections in lo..hi in generation order (l, k, h; no 000, no -h00; negative h
    only for the oblique systems), sorted stably by angle, as "2θ h k l" lines with 2θ
    rounded to 3 decimals."""
    r = recip(*cell)
    out = []
    for l in range(0, 8):
        for k in range(0, 8):
            for h in range(-8 if negative_h else 0, 9):
                if (h, k, l) == (0, 0, 0) or (h < 0 and k == 0 and l == 0):
                    continue
                t = two_theta(r, h, k, l)
                if lo <= t <= hi:
                    out.append((t, h, k, l))
    out.sort(key=lambda e: e[0])
    return out


# Parameters refined per system: indices into (a*, b*, c*, cos α*, cos β*, cos γ*),
# equal parameters in one group.
GROUPS = {"cubic": [[0, 1, 2]], "hexagonal": [[0, 1], [2]], "tetragonal": [[0, 1], [2]],
          "monoclinic": [[0], [1], [2], [4]]}


def click(r, z, refl, system):
    """One "Refine" click from the reciprocal cell r and the zero shift z."""
    groups = GROUPS[system]
    obs = np.array([t for *_, t in refl])
    qobs = (np.sin(np.radians(obs / 2)) / LAM) ** 2

    def qcalc(p, z):
        rr = list(r)
        for g, v in zip(groups, p):
            for i in g:
                rr[i] = v
        th = np.arcsin(LAM * np.sqrt([Q(rr, h, k, l) for h, k, l, _ in refl]) / 2)
        return np.sin(th + z) ** 2 / LAM**2, rr

    p0 = np.array([r[g[0]] for g in groups])
    q0, _ = qcalc(p0, z)
    before = 100 * np.sum(np.abs(qobs - q0) / qobs)
    eps = 1e-7
    J = np.column_stack([(qcalc(p0, z + eps)[0] - qcalc(p0, z - eps)[0]) / (2 * eps)] +
                        [(qcalc(p0 + eps * e, z)[0] - qcalc(p0 - eps * e, z)[0]) / (2 * eps)
                         for e in np.eye(len(p0))])
    step = np.linalg.lstsq(J, qobs - q0, rcond=None)[0]
    q1, r1 = qcalc(p0 + step[1:], z + step[0])
    after = 100 * np.sum(np.abs(qobs - q1) / qobs)
    return r1, z + step[0], before, after


def optimum(trial, refl, system):
    """scipy least_squares on the zero shift and the reciprocal parameters the system
    refines; their covariance carried to the direct cell and the volume."""
    groups = GROUPS[system]
    r0 = recip(*trial)
    obs = np.array([t for *_, t in refl])
    qobs = (np.sin(np.radians(obs / 2)) / LAM) ** 2

    def recip_of(p):
        rr = list(r0)
        for g, v in zip(groups, p[1:]):
            for i in g:
                rr[i] = v
        return rr

    def res(p):
        th = np.arcsin(LAM * np.sqrt([Q(recip_of(p), h, k, l) for h, k, l, _ in refl]) / 2)
        return qobs - np.sin(th + p[0]) ** 2 / LAM**2

    p0 = np.r_[0.0, [r0[g[0]] for g in groups]]
    fit = least_squares(res, p0, x_scale="jac", xtol=1e-15, ftol=1e-15, gtol=1e-15)
    J = fit.jac
    s2 = fit.fun @ fit.fun / (len(refl) - len(p0))
    C = np.linalg.inv(J.T @ J) * s2
    sig = np.sqrt(np.diag(C))

    def derived(p):
        c = direct(recip_of(p))
        return np.r_[c, volume(*c)]

    val = derived(fit.x)
    G = np.zeros((len(val), len(p0)))
    for j in range(len(p0)):
        e = np.zeros_like(fit.x)
        e[j] = 1e-7
        G[:, j] = (derived(fit.x + e) - derived(fit.x - e)) / 2e-7
    return val, np.sqrt(np.diag(G @ C @ G.T)), 2 * np.degrees(fit.x[0]), 2 * np.degrees(sig[0])


def show_listing(title, cell, lo, hi, negative_h):
    print(title)
    for t, h, k, l in listing(cell, lo, hi, negative_h):
        print("  %8.3f %3d %3d %3d" % (t, h, k, l))


show_listing("Cubic a = 4 over 5..40:", (4, 4, 4, 90, 90, 90), 5, 40, False)
print("  over 5..120: %d reflections" % len(listing((4, 4, 4, 90, 90, 90), 5, 120, False)))
show_listing("Monoclinic 5/6/7, beta 100 over 5..30:", (5, 6, 7, 90, 100, 90), 5, 30, True)
print("Cubic a = 4, 2θ of 100, 110, 111, 200: %.4f %.4f %.4f %.4f" % tuple(
    two_theta(recip(4, 4, 4, 90, 90, 90), *hkl) for hkl in [(1, 0, 0), (1, 1, 0), (1, 1, 1), (2, 0, 0)]))
r = recip(3, 3, 5, 90, 90, 120)
print("Hexagonal 3/5: a* %.7f c* %.7f cos γ* %.7f; 2θ of 100, 001, 110: %.4f %.4f %.4f" % (
    r[0], r[2], r[5], two_theta(r, 1, 0, 0), two_theta(r, 0, 0, 1), two_theta(r, 1, 1, 0)))
print("Monoclinic 5/6/7/100 reciprocal: %.7f %.7f %.7f %.7f %.7f %.7f" % recip(5, 6, 7, 90, 100, 90))

SI = [(1, 1, 1, 28.442), (2, 2, 0, 47.303), (3, 1, 1, 56.12), (4, 0, 0, 69.13),
      (3, 3, 1, 76.377), (4, 2, 2, 88.026), (5, 1, 1, 94.948), (4, 4, 0, 106.715),
      (5, 3, 1, 114.088), (6, 2, 0, 127.541), (5, 3, 3, 136.89)]
MONO = [(0, 0, 1, 12.328), (1, 0, 0, 17.681), (0, 1, 1, 18.859), (-1, 0, 1, 19.498),
        (1, 1, 0, 22.76), (1, 0, 1, 23.506), (-1, 1, 1, 24.211), (1, 1, 1, 27.573),
        (0, 2, 0, 28.658), (0, 0, 2, 24.745), (-1, 1, 2, 31.115), (0, 2, 1, 31.293),
        (2, 0, 0, 35.751), (-2, 1, 1, 38.406), (1, 2, 1, 37.368), (-1, 0, 3, 38.279),
        (2, 2, 0, 46.422), (0, 3, 1, 45.434)]
CORUNDUM = [(0, 1, 4, 35.150), (1, 1, 0, 37.784), (0, 0, 6, 41.683), (1, 1, 3, 43.362),
            (0, 2, 2, 46.183), (0, 2, 4, 52.558), (1, 1, 6, 57.502), (1, 2, 1, 59.763),
            (0, 1, 8, 61.303), (1, 2, 4, 66.520), (0, 3, 0, 68.207), (0, 1, 10, 76.880),
            (2, 2, 0, 80.692), (2, 2, 6, 95.248), (1, 2, 10, 101.064), (2, 3, 4, 116.101),
            (1, 3, 10, 127.677), (1, 4, 6, 136.094)]


def clicks(system, trial, refl, n=3):
    r = recip(*trial)
    z = 0.0
    for i in range(n):
        r, z, before, after = click(r, z, refl, system)
        zero = 2 * np.degrees(z)
        c = direct(r)
        print("  click %d: cell %s, V %.3f, zero %.4f, factors before %.3f after %.3f" % (
            i + 1, " ".join("%.6f" % v for v in c), volume(*c), zero, before, after))


print("Silicon, trial a = 5.40:")
clicks("cubic", (5.4, 5.4, 5.4, 90, 90, 90), SI)
v, sv, z, sz = optimum((5.4, 5.4, 5.4, 90, 90, 90), SI, "cubic")
print("  optimum: a %.6f (%.3g), zero %.5f (%.6f), V %.3f (%.4f)" % (v[0], sv[0], z, sz, v[6], sv[6]))
print("Monoclinic, trial 5.10/6.20/7.30/101.0:")
clicks("monoclinic", (5.10, 6.20, 7.30, 90, 101.0, 90), MONO)
v, sv, z, sz = optimum((5.10, 6.20, 7.30, 90, 101.0, 90), MONO, "monoclinic")
print("  optimum: a %.5f (%.3g) b %.5f (%.3g) c %.5f (%.3g) beta %.4f (%.3g), zero %.4f "
      "(%.5f), V %.3f (%.3g)" % (v[0], sv[0], v[1], sv[1], v[2], sv[2], v[4], sv[4], z, sz,
                                 v[6], sv[6]))
print("Corundum lines 2..19, trial 4.75/13.0:")
clicks("hexagonal", (4.75, 4.75, 13.0, 90, 90, 120), CORUNDUM, 4)
v, sv, z, sz = optimum((4.75, 4.75, 13.0, 90, 90, 120), CORUNDUM, "hexagonal")
print("  optimum: a %.4f (%.2g) c %.4f (%.2g), zero %.4f, V %.3f (%.2g)" % (
    v[0], sv[0], v[2], sv[2], z, v[6], sv[6]))
