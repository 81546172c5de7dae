/*
 * Lists the modes of one active output of the X server and switches that output between them
 * through RandR. Each call opens its own XSession, which picks the output and closes the
 * connection on return. A change finds the wanted mode, works out a screen size that holds the
 * active outputs, then reconfigures under a server grab and goes back to the old mode on failure.
 * Built without TORVEL_HAVE_XRANDR, the list is empty and a change answers DISP_CHANGE_BADMODE.
 */
#include "platform/qt/xrandr_modes.h"

#ifdef TORVEL_HAVE_XRANDR
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#endif

namespace torvel {

#ifdef TORVEL_HAVE_XRANDR
namespace {

// Xlib's default handler ends the process on a protocol error; this one records the code so that
// the change can be undone.
int g_xError = 0;
int rememberXError(Display*, XErrorEvent* e) {
  g_xError = e->error_code;
  return 0;
}

// One connection to the X server with the output whose modes we list.
struct XSession {
  Display* dpy = nullptr;
  Window root = 0;
  XRRScreenResources* res = nullptr;
  XRROutputInfo* out = nullptr;
  int bitsPerPixel = 0;

  // Each early return leaves out null, so callers need to test out alone; the destructor frees
  // whatever was obtained.
  XSession() {
    dpy = XOpenDisplay(nullptr);
    if (!dpy) return;
    int event = 0, error = 0, major = 0, minor = 0;
    // Outputs and CRTCs exist from RandR 1.2 on.
    if (!XRRQueryExtension(dpy, &event, &error) || !XRRQueryVersion(dpy, &major, &minor) ||
        (major == 1 && minor < 2))
      return;
    root = DefaultRootWindow(dpy);
    res = XRRGetScreenResourcesCurrent(dpy, root);
    if (!res) return;
    RROutput primary = XRRGetOutputPrimary(dpy, root);
    if (primary) out = usable(primary);
    for (int i = 0; !out && i < res->noutput; ++i) out = usable(res->outputs[i]);

    // Depth and storage size differ: a depth of 24 is commonly stored in 32 bits per pixel, and
    // the latter is reported.
    int depth = DefaultDepth(dpy, DefaultScreen(dpy));
    int n = 0;
    if (XPixmapFormatValues* f = XListPixmapFormats(dpy, &n)) {
      for (int i = 0; i < n; ++i)
        if (f[i].depth == depth) bitsPerPixel = f[i].bits_per_pixel;
      XFree(f);
    }
    if (bitsPerPixel == 0) bitsPerPixel = depth;
  }
  ~XSession() {
    if (out) XRRFreeOutputInfo(out);
    if (res) XRRFreeScreenResources(res);
    if (dpy) XCloseDisplay(dpy);
  }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // The caller owns a returned record. A connected output without a CRTC is switched off and is
  // passed over.
  XRROutputInfo* usable(RROutput id) {
    XRROutputInfo* o = XRRGetOutputInfo(dpy, res, id);
    if (o && o->connection == RR_Connected && o->crtc) return o;
    if (o) XRRFreeOutputInfo(o);
    return nullptr;
  }
  const XRRModeInfo* mode(RRMode id) const {
    for (int i = 0; i < res->nmode; ++i)
      if (res->modes[i].id == id) return &res->modes[i];
    return nullptr;
  }
};

}  // namespace

std::vector<DisplayMode> XrandrModes() {
  std::vector<DisplayMode> modes;
  XSession s;
  if (!s.out) return modes;
  for (int i = 0; i < s.out->nmode; ++i)
    if (const XRRModeInfo* m = s.mode(s.out->modes[i]))
      modes.push_back({static_cast<int>(m->width), static_cast<int>(m->height), s.bitsPerPixel});
  return modes;
}

int XrandrChangeMode(const DisplayMode& want) {
  XSession s;
  if (!s.out) return DISP_CHANGE_BADMODE;
  // RandR modes carry no pixel depth, so a request for another one cannot be met.
  if (want.bitsPerPixel != s.bitsPerPixel) return DISP_CHANGE_BADMODE;
  const XRRModeInfo* target = nullptr;
  for (int i = 0; i < s.out->nmode && !target; ++i) {
    const XRRModeInfo* m = s.mode(s.out->modes[i]);
    if (m && static_cast<int>(m->width) == want.width &&
        static_cast<int>(m->height) == want.height)
      target = m;
  }
  if (!target) return DISP_CHANGE_BADMODE;
  XRRCrtcInfo* crtc = XRRGetCrtcInfo(s.dpy, s.res, s.out->crtc);
  if (!crtc) return DISP_CHANGE_FAILED;

  // The screen must hold this output in its new mode and every other one.
  bool turned = crtc->rotation & (RR_Rotate_90 | RR_Rotate_270);
  // A quarter turn swaps the sides: 1920x1080 at 0,0 then needs 1080x1920.
  int newW = crtc->x + static_cast<int>(turned ? target->height : target->width);
  int newH = crtc->y + static_cast<int>(turned ? target->width : target->height);
  for (int i = 0; i < s.res->ncrtc; ++i) {
    if (s.res->crtcs[i] == s.out->crtc) continue;
    if (XRRCrtcInfo* c = XRRGetCrtcInfo(s.dpy, s.res, s.res->crtcs[i])) {
      if (c->mode) {
        newW = std::max(newW, c->x + static_cast<int>(c->width));
        newH = std::max(newH, c->y + static_cast<int>(c->height));
      }
      XRRFreeCrtcInfo(c);
    }
  }
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  XRRGetScreenSizeRange(s.dpy, s.root, &minW, &minH, &maxW, &maxH);
  if (newW > maxW || newH > maxH) {
    XRRFreeCrtcInfo(crtc);
    return DISP_CHANGE_BADMODE;
  }
  newW = std::max(newW, minW);
  newH = std::max(newH, minH);

  int screen = DefaultScreen(s.dpy);
  int oldW = DisplayWidth(s.dpy, screen), oldH = DisplayHeight(s.dpy, screen);
  int oldMmW = DisplayWidthMM(s.dpy, screen), oldMmH = DisplayHeightMM(s.dpy, screen);
  // Scales the millimetres with the pixels to keep the dot pitch: 508 mm at 1920 pixels becomes
  // 338 mm at 1280.
  int mmW = oldW > 0 ? oldMmW * newW / oldW : oldMmW;
  int mmH = oldH > 0 ? oldMmH * newH / oldH : oldMmH;

  g_xError = 0;
  auto* previous = XSetErrorHandler(rememberXError);
  XGrabServer(s.dpy);
  Status st = RRSetConfigSuccess;
  bool resize = newW != oldW || newH != oldH;
  if (resize) {
    // Switched off first, because the server rejects a screen size that does not hold an active
    // CRTC.
    st = XRRSetCrtcConfig(s.dpy, s.res, s.out->crtc, CurrentTime, 0, 0, 0, RR_Rotate_0,
                          nullptr, 0);
    if (st == RRSetConfigSuccess) XRRSetScreenSize(s.dpy, s.root, newW, newH, mmW, mmH);
  }
  if (st == RRSetConfigSuccess)
    st = XRRSetCrtcConfig(s.dpy, s.res, s.out->crtc, CurrentTime, crtc->x, crtc->y, target->id,
                          crtc->rotation, crtc->outputs, crtc->noutput);
  // Requests are buffered and errors arrive late; the sync brings them in before g_xError is read.
  XSync(s.dpy, False);
  bool ok = st == RRSetConfigSuccess && g_xError == 0;
  if (!ok) {
    // Put the old mode back.
    if (resize) XRRSetScreenSize(s.dpy, s.root, oldW, oldH, oldMmW, oldMmH);
    XRRSetCrtcConfig(s.dpy, s.res, s.out->crtc, CurrentTime, crtc->x, crtc->y, crtc->mode,
                     crtc->rotation, crtc->outputs, crtc->noutput);
  }
  XUngrabServer(s.dpy);
  // Flushes the ungrab and collects errors from the restore while the recording handler is still
  // installed.
  XSync(s.dpy, False);
  XSetErrorHandler(previous);
  XRRFreeCrtcInfo(crtc);
  return ok ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

#else

std::vector<DisplayMode> XrandrModes() { return {}; }
int XrandrChangeMode(const DisplayMode&) { return DISP_CHANGE_BADMODE; }

#endif

}  // namespace torvel
