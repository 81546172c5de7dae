#!/usr/bin/python3
"""Expected numbers of tests/processing/smoothing_test.cpp, background_test.cpp and
fourier_test.cpp. Run: /usr/bin/python3 processing.py

Smoothing: every result is the weighted sum of the unsmoothed values over the
filter's row divided by its divisor (end rows: the tables below, the high end
mirrored); the 9-point filter leaves points 1-4 and N-3..N alone.

Background: the robust estimate in single precision, summed point after point:
clip at mean + 2.2 (mean - min) (min seeded with 10000), pad with the means of the
first and last five points (also in the cell just past the end pad), three passes
of the mean of the pairs at distances k0..h around every point, and on "y" the
minimum of the profile and the smoothed curve before the next cycle.

Fourier: A(k) + iB(k) = X[k-1]/N, X the DFT of the profile (numpy's FFT); the
filter damps k = whole(k0)..whole(N/2+1), k0 = (N/2+1)/1.3 + 1, by exp(-(t/q)²),
t = k - k0 + 1, q = w/p, w = whole((N/2+1 - k0)/2); the inverse is the real
series y_j = A(1) + Σ 2 (A cos − B sin).
"""
import numpy as np

f32 = np.float32

# --- smoothing
PEAK = [100, 104, 110, 130, 200, 380, 520, 390, 210, 140, 115, 106, 102]
ROWS = {
    5: ([(69, 4, -6, 4, -1), 70], [(2, 27, 12, -8, 2), 35], [(-3, 12, 17, 12, -3), 35]),
    7: ([(39, 8, -4, -4, 1, 4, -2), 42], [(8, 19, 16, 6, -4, -7, 4), 42],
        [(-4, 16, 19, 12, 2, -4, 1), 42], [(-2, 3, 6, 7, 6, 3, -2), 21]),
}


def smooth(y, L):
    n = len(y)
    y = np.array(y, dtype=float)
    out = y.copy()
    if L == 9:
        w = np.array([1, 8, 28, 56, 70, 56, 28, 8, 1]) / 256
        for i in range(4, n - 4):
            out[i] = w @ y[i - 4:i + 5]
        return out
    rows = ROWS[L]
    h = L // 2
    centre, cdiv = rows[-1]
    for i in range(h, n - h):
        out[i] = np.dot(centre, y[i - h:i + h + 1]) / cdiv
    for e, (row, div) in enumerate(rows[:-1]):
        out[e] = np.dot(row, y[:L]) / div
        out[n - 1 - e] = np.dot(row, y[::-1][:L]) / div
    return out


for L in (5, 7, 9):
    print("%d-point smoothing of the peak: %s" % (L, " ".join("%.7g" % v for v in smooth(PEAK, L))))
print("  5-point point 1 = %d / 70" % np.dot(ROWS[5][0][0], PEAK[:5]))

# --- background
N = 200
y = np.array([f32(np.round(10 * (100 + 0.2 * (n - 1) + 900 * np.exp(-0.5 * ((n - 81) / 3.0) ** 2)
                                   + 400 * np.exp(-0.5 * ((n - 141) / 2.5) ** 2))) / 10)
              for n in range(1, N + 1)], dtype=np.float32)
npts = 16  # answer 0.1 at step 0.02: whole(3 x 0.1 / 0.02) = 15, made even
h = npts // 2
k0 = 10 if h >= 10 else h - 3
a = f32(np.cumsum(y[:5], dtype=np.float32)[-1] / f32(5))
e = f32(np.cumsum(y[-5:], dtype=np.float32)[-1] / f32(5))
mean = f32(np.cumsum(y, dtype=np.float32)[-1] / f32(N))
lo = min(f32(10000), y.min())
clip = f32(mean + f32(2.2) * f32(mean - lo))
print("Background: npts %d, h %d, distances %d..%d; mean %.5f, min %g, clip %.5f, pads %.1f %.1f" % (
    npts, h, k0, h, mean, lo, clip, a, e))
bkg = np.where(y > clip, clip, y).astype(np.float32)


def cycle(bkg):
    ext = np.concatenate([np.full(h, a), bkg, np.full(h + 1, e)]).astype(np.float32)
    for _ in range(3):
        new = ext.copy()
        for p in range(h, N + h + 1):
            s = 0.0
            for k in range(max(k0, 1), h + 1):
                s += float(f32(ext[p - k] + ext[p + k]))
            new[p] = f32(s / (2 * (h - max(k0, 1) + 1)))
        ext = new
    return ext[h:h + N].copy()


one = cycle(bkg)
print("  1 cycle: Bkg at 1, 50, 70, 81, 141, 200 = %s; sum %.3f" % (
    " ".join("%.4f" % one[i - 1] for i in (1, 50, 70, 81, 141, 200)), np.sum(one, dtype=np.float64)))
print("  net profile at 81 and 141: %.4f %.4f" % (y[80] - one[80], y[140] - one[140]))
b = one
for _ in range(2):
    b = cycle(np.minimum(y, b).astype(np.float32))
print("  3 cycles: Bkg at 1, 50, 70, 81, 141, 200 = %s; sum %.3f" % (
    " ".join("%.4f" % b[i - 1] for i in (1, 50, 70, 81, 141, 200)), np.sum(b, dtype=np.float64)))


# --- Fourier
def coefficients(y):
    X = np.fft.fft(np.asarray(y, dtype=float)) / len(y)
    K = len(y) // 2 + 1
    return X.real[:K].copy(), X.imag[:K].copy()


for n in (7, 8):
    A, B = coefficients(np.arange(1, n + 1))
    print("Ramp 1..%d: A = %s; B = %s" % (n, " ".join("%.6g" % v for v in A),
                                          " ".join("%.6f" % v for v in B)))

yj = [round(100 + 1000 / (1 + ((j - 32) / 2) ** 2) + 10 * (-1) ** j, 3) for j in range(1, 64)]
for p in (1, 3):
    A, B = coefficients(yj)
    n = 63
    M = n / 2 + 1
    k0f = M / 1.3 + 1
    w = round((M - k0f) / 2)
    q = w / p
    factors = []
    for k in range(int(round(k0f)), int(round(M)) + 1):
        t = round(k - k0f + 1)
        factors.append(np.exp(-(t / q) ** 2))
        A[k - 1] *= factors[-1]
        B[k - 1] *= factors[-1]
    j = np.arange(n)
    out = np.array([A[0] + sum(2 * (A[k] * np.cos(2 * np.pi * k * jj / n) - B[k] * np.sin(
        2 * np.pi * k * jj / n)) for k in range(1, len(A))) for jj in j])
    print("Filtered N = 63, p = %d: k0 %.4g, w %d, factors %s; y at 1, 2, 16, 31, 32, 33, 63 = %s" % (
        p, k0f, w, " ".join("%.6f" % f for f in factors),
        " ".join("%.4f" % out[i - 1] for i in (1, 2, 16, 31, 32, 33, 63))))
