#!/usr/bin/python3
"""Independent least squares for the cell refinement's e.s.d.s.

The program refines a zero shift z (radians of theta) and the reciprocal
cell by minimising sum (Qobs - Qcalc)^2 with Qobs = sin^2(theta_obs)/lambda^2
and Qcalc = sin^2(theta_calc + z)/lambda^2, unweighted. This script fits the
same residuals with scipy, parametrised by the DIRECT cell (angles in
degrees) and z, to convergence, and takes the covariance s^2 (J^T J)^-1 with
s^2 = sum r^2 / (n - p) in those parameters. The e.s.d.s of a, b, c and the
angles are read off its diagonal; the volume's is grad(V) C grad(V)^T.
Covariance propagation is invariant under the change of parameters at the
optimum, so the program's J C J^T from its reciprocal parameters must give
the same numbers.

Prints, per set, the observations (2-theta to 3 decimals, as the test
embeds them), the refined cell, the zero correction in 2-theta and every
e.s.d. Run: /usr/bin/python3 tests/oracles/cell_refinement_esd.py
"""
import numpy as np
from scipy.optimize import least_squares

DEG = 0.017453292          # the program's degree-to-radian factor
LAMBDA = float(np.float32(1.54056))


def recip_metric(a, b, c, al, be, ga):
    ca, cb, cg = (np.cos(np.radians(x)) for x in (al, be, ga))
    g = np.array([[a * a, a * b * cg, a * c * cb],
                  [a * b * cg, b * b, b * c * ca],
                  [a * c * cb, b * c * ca, c * c]])
    return np.linalg.inv(g)


def volume(a, b, c, al, be, ga):
    ca, cb, cg = (np.cos(np.radians(x)) for x in (al, be, ga))
    return a * b * c * np.sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg)


# Which direct quantities each system refines, and how the cell follows.
def cell_of(sys, p):
    if sys == 1:
        return tuple(p[:6])
    if sys == 2:
        a, b, c, be = p[:4]
        return a, b, c, 90.0, be, 90.0
    if sys == 3:
        a, b, c = p[:3]
        return a, b, c, 90.0, 90.0, 90.0
    if sys == 4:
        a, c = p[:2]
        return a, a, c, 90.0, 90.0, 90.0
    if sys == 5:
        a, c = p[:2]
        return a, a, c, 90.0, 90.0, 120.0
    a = p[0]
    return a, a, a, 90.0, 90.0, 90.0


NCELL = {1: 6, 2: 4, 3: 3, 4: 2, 5: 2, 6: 1}


def residuals(p, sys, hkl, obs):
    cell = cell_of(sys, p)
    z = p[NCELL[sys]]
    gi = recip_metric(*cell)
    inv_d2 = np.einsum('ij,jk,ik->i', hkl, gi, hkl)
    q = inv_d2 / 4.0
    theta_c = np.arcsin(LAMBDA * np.sqrt(q))
    qcalc = np.sin(theta_c + z) ** 2 / LAMBDA ** 2
    qobs = np.sin(0.5 * obs * DEG) ** 2 / LAMBDA ** 2
    return qobs - qcalc


def refine(sys, hkl, obs, start):
    hkl = np.asarray(hkl, float)
    obs = np.asarray(obs, float)
    p0 = np.array(list(start) + [0.0])
    res = least_squares(residuals, p0, args=(sys, hkl, obs), method='lm',
                        xtol=1e-15, ftol=1e-15, gtol=1e-15, x_scale='jac')
    p = res.x
    J = res.jac
    r = res.fun
    n, m = J.shape
    s2 = r @ r / (n - m)
    C = s2 * np.linalg.inv(J.T @ J)
    cell = cell_of(sys, p)
    # gradient of V by central differences
    gv = np.zeros(m)
    for j in range(m):
        h = 1e-6 * max(abs(p[j]), 1.0)
        up, dn = p.copy(), p.copy()
        up[j] += h
        dn[j] -= h
        gv[j] = (volume(*cell_of(sys, up)) - volume(*cell_of(sys, dn))) / (2 * h)
    sv = np.sqrt(gv @ C @ gv)
    esd = np.sqrt(np.diag(C))
    return p, cell, esd, volume(*cell), sv


def ref_2theta(cell, hkl, zero2theta):
    gi = recip_metric(*cell)
    h = np.asarray(hkl, float)
    inv_d2 = h @ gi @ h
    s = LAMBDA * np.sqrt(inv_d2) / 2
    return 2 * np.degrees(np.arcsin(s)) + zero2theta


def report(name, sys, hkl, obs, start):
    p, cell, esd, V, sv = refine(sys, hkl, obs, start)
    k = NCELL[sys]
    print(f"== {name}")
    print("obs:", ", ".join(f"{{{h[0]}, {h[1]}, {h[2]}, {o:.3f}}}" for h, o in zip(hkl, obs)))
    names = {1: "a b c alpha beta gamma", 2: "a b c beta", 3: "a b c", 4: "a c", 5: "a c",
             6: "a"}[sys].split()
    for nm, v, e in zip(names, p[:k], esd[:k]):
        print(f"  {nm:6s} = {v:.6f}  esd {e:.6f}")
    print(f"  V      = {V:.4f}  esd {sv:.5f}")
    print(f"  zero(2theta) = {2 * p[k] / DEG:.5f}  esd {2 * esd[k] / DEG:.6f}")


def synthetic(cell, zero, hkls):
    return [round(float(np.float32(ref_2theta(cell, h, zero))), 3) for h in hkls]


if __name__ == "__main__":
    mono = [((0, 0, 1), 12.328), ((1, 0, 0), 17.681), ((0, 1, 1), 18.859),
            ((-1, 0, 1), 19.498), ((1, 1, 0), 22.76), ((1, 0, 1), 23.506),
            ((-1, 1, 1), 24.211), ((1, 1, 1), 27.573), ((0, 2, 0), 28.658),
            ((0, 0, 2), 24.745), ((-1, 1, 2), 31.115), ((0, 2, 1), 31.293),
            ((2, 0, 0), 35.751), ((-2, 1, 1), 38.406), ((1, 2, 1), 37.368),
            ((-1, 0, 3), 38.279), ((2, 2, 0), 46.422), ((0, 3, 1), 45.434)]
    report("monoclinic (test MonoclinicMainCheck)", 2, [h for h, _ in mono],
           [o for _, o in mono], (5.10, 6.20, 7.30, 101.0))

    cor = [((0, 1, 4), 35.150), ((1, 1, 0), 37.784), ((0, 0, 6), 41.683),
           ((1, 1, 3), 43.362), ((0, 2, 2), 46.183), ((0, 2, 4), 52.558),
           ((1, 1, 6), 57.502), ((1, 2, 1), 59.763), ((0, 1, 8), 61.303),
           ((1, 2, 4), 66.520), ((0, 3, 0), 68.207), ((0, 1, 10), 76.880),
           ((2, 2, 0), 80.692), ((2, 2, 6), 95.248), ((1, 2, 10), 101.064),
           ((2, 3, 4), 116.101), ((1, 3, 10), 127.677), ((1, 4, 6), 136.094)]
    report("trigonal-hexagonal corundum (test HexagonalCorundum)", 5,
           [h for h, _ in cor], [o for _, o in cor], (4.75, 13.0))

    ort_hkl = [(1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 0), (1, 0, 1), (0, 1, 1), (1, 1, 1),
               (2, 0, 0), (0, 2, 0), (0, 0, 2), (2, 1, 1), (1, 2, 1), (1, 1, 2), (2, 2, 2),
               (3, 1, 0), (0, 3, 1)]
    ort_cell = (5.4, 6.3, 7.2, 90, 90, 90)
    ort_obs = synthetic(ort_cell, 0.02, ort_hkl)
    # A measured set is never exact: a few thousandths of a degree off.
    bumps = [0.004, -0.003, 0.002, -0.004, 0.001, 0.003, -0.002, 0.004, -0.001, 0.002,
             -0.003, 0.001, 0.004, -0.002, 0.003, -0.004]
    ort_obs = [round(o + d, 3) for o, d in zip(ort_obs, bumps)]
    report("orthorhombic", 3, ort_hkl, ort_obs, (5.38, 6.33, 7.18))

    tri_hkl = [(1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 0), (1, -1, 0), (1, 0, 1), (1, 0, -1),
               (0, 1, 1), (0, 1, -1), (1, 1, 1), (-1, 1, 1), (1, -1, 1), (1, 1, -1), (2, 0, 0),
               (0, 2, 0), (0, 0, 2), (2, 1, 0), (1, 2, 0), (0, 1, 2), (2, 0, 1), (1, 2, 1),
               (2, -1, 1)]
    tri_cell = (5.5, 6.5, 7.5, 80, 100, 110)
    tri_obs = synthetic(tri_cell, 0.04, tri_hkl)
    bumps = [0.003, -0.004, 0.002, 0.004, -0.002, -0.003, 0.001, 0.004, -0.004, 0.002,
             -0.001, 0.003, -0.003, 0.002, 0.004, -0.002, 0.001, -0.004, 0.003, -0.001,
             0.002, -0.003]
    tri_obs = [round(o + d, 3) for o, d in zip(tri_obs, bumps)]
    report("triclinic", 1, tri_hkl, tri_obs, (5.48, 6.52, 7.47, 80.3, 99.8, 110.2))
