"""Enemies: soldiers (three colour schemes), the aggressive horned minion, the armoured boss, health bars."""
import math
from common import *

SKIN = '#ffd0a6'
STEEL = ('#e3e9f2', '#aab4c4', '#6f7a8e')
VARIANTS = {
    'a': dict(tunic='#e8443a', tunic2='#a82430', plume='#ffcc33', pants='#4a3c5a'),
    'b': dict(tunic='#3d8ef0', tunic2='#2456b0', plume='#ff5a4a', pants='#3c3a52'),
    'c': dict(tunic='#55c23c', tunic2='#2f8a2c', plume='#ffffff', pants='#4b3a2c'),
}
BOOT = '#6b4326'


def shadow(s, cx, cy, rx, ry):
    s.ellipse(cx, cy, rx, ry, fill='#000000', op=0.25)


def leg_front(s, x, hip, foot, pants, boot=BOOT, w=10):
    s.rect(x - w / 2, hip, w, foot - hip, rx=w / 2.5, fill=pants, stroke=OL, sw=3)
    s.ellipse(x, foot, w * 0.72, w * 0.46, fill=boot, stroke=OL, sw=3)


def leg_side(s, hx, hy, ang, ln, pants, boot=BOOT, w=10, dark=False):
    with s.group('rotate(%s %s %s)' % (f(ang), f(hx), f(hy))):
        s.rect(hx - w / 2, hy - 2, w, ln + 2, rx=w / 2.5, fill=darker(pants, 0.3) if dark else pants, stroke=OL, sw=3)
        s.ellipse(hx + w * 0.3, hy + ln, w * 0.85, w * 0.46, fill=darker(boot, 0.3) if dark else boot, stroke=OL, sw=3)


def eyes_front(s, cx, cy, gap, r=2.8, dead=False, col='#2a1b33', brow=True):
    for ex in (cx - gap, cx + gap):
        if dead:
            s.line(ex - r, cy - r, ex + r, cy + r, stroke=OL, sw=2.2)
            s.line(ex - r, cy + r, ex + r, cy - r, stroke=OL, sw=2.2)
        else:
            s.ellipse(ex, cy, r * 0.85, r * 1.15, fill=col)
            s.circle(ex + r * 0.3, cy - r * 0.45, r * 0.35, fill='#ffffff')
    if brow and not dead:
        s.line(cx - gap - r * 1.4, cy - r * 2.2, cx - gap + r * 1.3, cy - r * 1.4, stroke=OL, sw=2.2)
        s.line(cx + gap + r * 1.4, cy - r * 2.2, cx + gap - r * 1.3, cy - r * 1.4, stroke=OL, sw=2.2)


# ---- soldier ---------------------------------------------------------------------------------

def soldier_head_front(s, v, cx, cy, dead=False):
    s.circle(cx, cy, 16, fill=s.lin([(0, SKIN), (100, '#f0b888')]), stroke=OL, sw=3.5)
    s.ellipse(cx - 9, cy + 6, 3.2, 2, fill='#ff8a7a', op=0.6)
    s.ellipse(cx + 9, cy + 6, 3.2, 2, fill='#ff8a7a', op=0.6)
    eyes_front(s, cx, cy + 2, 5.5, 2.6, dead)
    if dead:
        s.path('M%s,%s q4,-3 8,0' % (f(cx - 4), f(cy + 10)), stroke=OL, sw=2)
    else:
        s.line(cx - 3, cy + 9, cx + 3, cy + 9, stroke=OL, sw=2)
    # kettle helmet with a plume
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(cx - 19), f(cy - 3), f(cx), f(cy - 32), f(cx + 19), f(cy - 3), f(cx), f(cy - 7), f(cx - 19), f(cy - 3)),
           fill=s.lin([(0, STEEL[0]), (50, STEEL[1]), (100, STEEL[2])]), stroke=OL, sw=3.5)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 10), f(cy - 13), f(cx - 6), f(cy - 20), f(cx), f(cy - 22)), stroke='#ffffff', sw=2.5, cap='round', op=0.7)
    if not dead:
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(cx - 3), f(cy - 17), f(cx - 6), f(cy - 30), f(cx + 2), f(cy - 34), f(cx + 6), f(cy - 26), f(cx + 3), f(cy - 17)),
               fill=v['plume'], stroke=OL, sw=2.5)


def soldier_body_front(s, v, cx, top):
    s.path('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
        f(cx - 11), f(top), f(cx - 15), f(top), f(cx - 16), f(top + 6), f(cx - 17), f(top + 20), f(cx), f(top + 24), f(cx + 17), f(top + 20),
        f(cx + 16), f(top + 6), f(cx + 15), f(top), f(cx + 11), f(top)),
        fill=s.lin([(0, v['tunic']), (100, v['tunic2'])]), stroke=OL, sw=3.5)
    s.path('M%s,%s L%s,%s L%s,%s' % (f(cx - 7), f(top + 1), f(cx), f(top + 8), f(cx + 7), f(top + 1)), stroke=lighter(v['tunic'], 0.5), sw=2.5)
    s.rect(cx - 15, top + 12, 30, 5, rx=2, fill='#7a4a26', stroke=OL, sw=2.2)
    s.rect(cx - 3, top + 11.5, 6, 6, rx=1.5, fill='#ffd54a', stroke=OL, sw=1.8)


def hand(s, x, y, r=4.2, col=SKIN):
    s.circle(x, y, r, fill=col, stroke=OL, sw=2.5)


def spear(s, x0, y0, x1, y1):
    s.line(x0, y0, x1, y1, stroke=OL, sw=5.5)
    s.line(x0, y0, x1, y1, stroke='#a8703e', sw=2.8)
    ang = math.atan2(y1 - y0, x1 - x0)
    ux, uy = math.cos(ang), math.sin(ang)
    px, py = -uy, ux
    tip = (x1 + ux * 12, y1 + uy * 12)
    s.poly([(x1 + px * 4, y1 + py * 4), tip, (x1 - px * 4, y1 - py * 4), (x1 - ux * 2, y1 - uy * 2)], fill=STEEL[0], stroke=OL, sw=2.5)


def soldier_front(v, frame, dead=False):
    s = Svg(96, 96)
    cx, feet = 48, 88
    if dead:
        shadow(s, 48, 84, 38, 8)
        with s.group('translate(50 70) rotate(-90) translate(-48 -51)'):
            _soldier_front_body(s, v, cx, feet, 0, 0, 0, True)
        return s
    shadow(s, cx, feet, 20, 5)
    dl, dr, bob = [(2, -4, 0), (0, 0, -1.5), (-4, 2, 0)][frame]
    _soldier_front_body(s, v, cx, feet, dl, dr, bob, False)
    return s


def _soldier_front_body(s, v, cx, feet, dl, dr, bob, dead):
    leg_front(s, cx - 7, feet - 22, feet - 2 + dl, v['pants'])
    leg_front(s, cx + 7, feet - 22, feet - 2 + dr, v['pants'])
    with s.group('translate(0 %s)' % f(bob)) if bob else s.group():
        top = feet - 44
        # spear in the right hand (viewer's right), free left arm swinging with the right leg
        spear(s, cx + 21, feet - 4, cx + 21, feet - 70)
        soldier_body_front(s, v, cx, top)
        s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 13), f(top + 3), f(cx - 20), f(top + 8), f(cx - 19), f(top + 16 + dr * 0.6)), stroke=OL, sw=8, cap='round')
        s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 13), f(top + 3), f(cx - 20), f(top + 8), f(cx - 19), f(top + 16 + dr * 0.6)), stroke=v['tunic'], sw=4, cap='round')
        hand(s, cx - 19, top + 19 + dr * 0.6)
        hand(s, cx + 21, top + 17)
        soldier_head_front(s, v, cx, top - 12, dead)


def soldier_side(v, frame):
    s = Svg(96, 96)
    cx, feet = 46, 88
    shadow(s, cx, feet, 20, 5)
    hip = feet - 24
    a_front, a_back, bob = [(26, -24, 0), (6, -6, -1.5), (-24, 26, 0)][frame]
    ln = 20 if frame != 1 else 21
    leg_side(s, cx, hip, -a_back, ln, v['pants'], dark=True)
    with s.group('translate(0 %s)' % f(bob)) if bob else s.group():
        top = feet - 46
        # back arm
        hand(s, cx - 8, top + 18, col=darker(SKIN, 0.25))
    leg_side(s, cx, hip, -a_front, ln, v['pants'])
    with s.group('translate(0 %s)' % f(bob)) if bob else s.group():
        top = feet - 46
        s.path('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (f(cx - 8), f(top), f(cx - 14), f(top + 10), f(cx - 13), f(top + 22), f(cx + 13), f(top + 22),
                                                              f(cx + 14), f(top + 10), f(cx + 8), f(top)),
               fill=s.lin([(0, v['tunic']), (100, v['tunic2'])]), stroke=OL, sw=3.5)
        s.rect(cx - 14, top + 13, 28, 5, rx=2, fill='#7a4a26', stroke=OL, sw=2.2)
        # spear carried forward
        sw = [2, 0, -2][frame]
        spear(s, cx - 16, top + 30 + sw, cx + 34, top - 10 + sw)
        hand(s, cx + 6, top + 15 + sw)
        # head in profile facing right
        hx, hy = cx + 2, top - 12
        s.circle(hx, hy, 16, fill=s.lin([(0, SKIN), (100, '#f0b888')]), stroke=OL, sw=3.5)
        s.ellipse(hx + 9, hy + 6, 3, 2, fill='#ff8a7a', op=0.6)
        s.ellipse(hx + 8, hy + 1, 2.3, 3, fill=OL)
        s.circle(hx + 8.8, hy - 0.3, 0.9, fill='#ffffff')
        s.line(hx + 4, hy - 5, hx + 11, hy - 3, stroke=OL, sw=2.2)
        s.line(hx + 8, hy + 9, hx + 13, hy + 8, stroke=OL, sw=2)
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(hx - 19), f(hy - 1), f(hx - 4), f(hy - 32), f(hx + 18), f(hy - 6), f(hx + 8), f(hy - 7),
                                                                  f(hx + 2), f(hy - 6), f(hx - 8), f(hy - 3), f(hx - 19), f(hy - 1)),
               fill=s.lin([(0, STEEL[0]), (50, STEEL[1]), (100, STEEL[2])]), stroke=OL, sw=3.5)
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(hx - 6), f(hy - 17), f(hx - 14), f(hy - 28), f(hx - 4), f(hy - 34), f(hx + 2), f(hy - 26), f(hx - 6), f(hy - 17)),
               fill=v['plume'], stroke=OL, sw=2.5)
        s.path('M%s,%s Q%s,%s %s,%s' % (f(hx - 8), f(hy - 13), f(hx - 3), f(hy - 20), f(hx + 4), f(hy - 20)), stroke='#ffffff', sw=2.5, cap='round', op=0.7)
    return s


# ---- aggressive minion -----------------------------------------------------------------------
IMP = dict(skin='#e8553e', skin2='#b3312c', belly='#ffab7a', horn='#f4e6c2', cloth='#5a3a6a')


def club(s, x0, y0, x1, y1, w=1.0):
    ang = math.atan2(y1 - y0, x1 - x0)
    ux, uy = math.cos(ang), math.sin(ang)
    px, py = -uy, ux
    L = math.hypot(x1 - x0, y1 - y0)
    d = 'M%s,%s L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
        f(x0 + px * 3 * w), f(y0 + py * 3 * w), f(x1 + px * 8 * w), f(y1 + py * 8 * w),
        f(x1 + ux * 12 * w), f(y1 + uy * 12 * w), f(x1 - px * 8 * w), f(y1 - py * 8 * w),
        f(x0 - px * 3 * w), f(y0 - py * 3 * w), f(x0 - ux * 2), f(y0 - uy * 2))
    for t in (0.55, 0.8):
        bx, by = x0 + ux * L * t, y0 + uy * L * t
        for sgn in (1, -1):
            r = (4 + 6 * t) * w
            s.poly([(bx + px * r * sgn - ux * 3, by + py * r * sgn - uy * 3), (bx + px * (r + 7) * sgn, by + py * (r + 7) * sgn),
                    (bx + px * r * sgn + ux * 3, by + py * r * sgn + uy * 3)], fill='#e6e0d0', stroke=OL, sw=2)
    s.path(d, fill=s.lin([(0, '#b07440'), (100, '#6e4124')]), stroke=OL, sw=3.5)
    s.line(x0 + ux * L * 0.4 + px * 2, y0 + uy * L * 0.4 + py * 2, x1 + px * 4, y1 + py * 4, stroke='#d39a60', sw=2, op=0.8)


def horn(s, x, y, dirx, h=16):
    d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(x - 5 * dirx), f(y), f(x + 6 * dirx), f(y - h * 0.6), f(x + 10 * dirx), f(y - h),
                                             f(x + 2 * dirx), f(y - h * 0.35), f(x + 6 * dirx), f(y + 2))
    s.path(d, fill=s.lin([(0, '#ffffff'), (100, IMP['horn'])]), stroke=OL, sw=3)


def imp_head_front(s, cx, cy, dead=False, mad=False):
    horn(s, cx - 12, cy - 13, -1, 18)
    horn(s, cx + 12, cy - 13, 1, 18)
    # pointed ears
    s.poly([(cx - 18, cy - 2), (cx - 31, cy - 8), (cx - 19, cy + 6)], fill=IMP['skin2'], stroke=OL, sw=3)
    s.poly([(cx + 18, cy - 2), (cx + 31, cy - 8), (cx + 19, cy + 6)], fill=IMP['skin2'], stroke=OL, sw=3)
    s.ellipse(cx, cy, 20, 18, fill=s.lin([(0, IMP['skin']), (100, IMP['skin2'])]), stroke=OL, sw=3.5)
    s.ellipse(cx - 6, cy - 10, 7, 3, fill='#ffffff', op=0.3)
    if dead:
        eyes_front(s, cx, cy - 2, 7, 3, True)
        s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 7), f(cy + 10), f(cx), f(cy + 6), f(cx + 7), f(cy + 10)), stroke=OL, sw=2.5)
        return
    for ex in (cx - 7, cx + 7):
        s.ellipse(ex, cy - 2, 5, 4.2, fill='#ffe45a', stroke=OL, sw=2)
        s.ellipse(ex, cy - 1.6, 1.6, 3, fill=OL)
    s.path('M%s,%s L%s,%s' % (f(cx - 13), f(cy - 10), f(cx - 2), f(cy - 5)), stroke=OL, sw=3, cap='round')
    s.path('M%s,%s L%s,%s' % (f(cx + 13), f(cy - 10), f(cx + 2), f(cy - 5)), stroke=OL, sw=3, cap='round')
    mh = 7 if mad else 4
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(cx - 9), f(cy + 6), f(cx), f(cy + 9), f(cx + 9), f(cy + 6), f(cx), f(cy + 7 + mh * 2), f(cx - 9), f(cy + 6)),
           fill='#5a1020', stroke=OL, sw=2.5)
    s.poly([(cx - 6, cy + 6.5), (cx - 4, cy + 11), (cx - 2, cy + 7)], fill='#ffffff')
    s.poly([(cx + 6, cy + 6.5), (cx + 4, cy + 11), (cx + 2, cy + 7)], fill='#ffffff')


def imp_body_front(s, cx, top):
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(cx - 14), f(top), f(cx - 24), f(top + 14), f(cx - 16), f(top + 28), f(cx), f(top + 33),
                                                            f(cx + 16), f(top + 28), f(cx + 24), f(top + 14), f(cx + 14), f(top)),
           fill=s.lin([(0, IMP['skin']), (100, IMP['skin2'])]), stroke=OL, sw=3.5)
    s.ellipse(cx, top + 17, 10, 9, fill=IMP['belly'], op=0.85)
    s.path('M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(cx - 16), f(top + 24), f(cx + 16), f(top + 24), f(cx + 13), f(top + 36), f(cx), f(top + 32), f(cx - 13), f(top + 36)),
           fill=IMP['cloth'], stroke=OL, sw=3)
    s.rect(cx - 17, top + 21, 34, 6, rx=3, fill='#3a2430', stroke=OL, sw=2.2)


def minion_front(frame, attack=None, dead=False):
    s = Svg(112, 112)
    cx, feet = 56, 104
    if dead:
        shadow(s, 56, 98, 42, 8)
        with s.group('translate(56 80) rotate(-90) translate(-56 -62)'):
            _minion_front(s, cx, feet, 0, 0, 0, None, True)
        return s
    shadow(s, cx, feet, 24, 6)
    dl, dr, bob = [(2, -4, 0), (0, 0, -1.5), (-4, 2, 0)][frame]
    _minion_front(s, cx, feet, dl, dr, bob, attack, False)
    return s


def _minion_front(s, cx, feet, dl, dr, bob, attack, dead):
    leg_front(s, cx - 9, feet - 20, feet - 2 + dl, IMP['skin2'], boot='#4a2a2a', w=12)
    leg_front(s, cx + 9, feet - 20, feet - 2 + dr, IMP['skin2'], boot='#4a2a2a', w=12)
    top = feet - 52 + bob
    if attack == 0:      # wind-up: club raised behind the head
        club(s, cx + 22, top + 8, cx + 10, top - 34, 1.1)
    elif attack is None:
        club(s, cx + 24, top + 18, cx + 32, top - 18, 1.0)
    imp_body_front(s, cx, top)
    if attack == 1:      # smash: club swung down in front
        s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 30), f(top - 20), f(cx - 44), f(top + 10), f(cx - 30), f(top + 40)), stroke='#ffffff', sw=5, cap='round', op=0.6)
        club(s, cx + 14, top + 14, cx - 24, top + 40, 1.1)
        hand(s, cx + 14, top + 14, 5.5, IMP['skin'])
        hand(s, cx - 20, top + 16, 5.5, IMP['skin'])
    elif attack == 0:
        hand(s, cx + 21, top + 6, 5.5, IMP['skin'])
        hand(s, cx - 22, top + 14, 5.5, IMP['skin'])
    else:
        hand(s, cx + 24, top + 18, 5.5, IMP['skin'])
        hand(s, cx - 23, top + 20 + dr * 0.6, 5.5, IMP['skin'])
    imp_head_front(s, cx, top - 14, dead, attack is not None)


def minion_side(frame, attack=None):
    s = Svg(112, 112)
    cx, feet = 52, 104
    shadow(s, cx, feet, 24, 6)
    hip = feet - 22
    a_front, a_back, bob = [(26, -24, 0), (6, -6, -1.5), (-24, 26, 0)][frame]
    if attack is not None:
        a_front, a_back, bob = (18, -14, 0) if attack == 0 else (30, -20, 2)
    leg_side(s, cx, hip, -a_back, 18, IMP['skin2'], boot='#4a2a2a', w=12, dark=True)
    leg_side(s, cx, hip, -a_front, 18, IMP['skin2'], boot='#4a2a2a', w=12)
    top = feet - 54 + bob
    lean = 10 if attack == 1 else (-6 if attack == 0 else 4)
    with s.group('rotate(%s %s %s)' % (f(lean), f(cx), f(hip))):
        if attack == 0:
            club(s, cx - 2, top + 10, cx - 28, top - 26, 1.1)
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(cx - 10), f(top), f(cx - 20), f(top + 14), f(cx - 14), f(top + 30), f(cx), f(top + 33),
                                                                f(cx + 16), f(top + 30), f(cx + 20), f(top + 14), f(cx + 10), f(top)),
               fill=s.lin([(0, IMP['skin']), (100, IMP['skin2'])]), stroke=OL, sw=3.5)
        s.ellipse(cx + 8, top + 18, 7, 9, fill=IMP['belly'], op=0.85)
        s.path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(cx - 14), f(top + 24), f(cx + 17), f(top + 24), f(cx + 12), f(top + 36), f(cx - 10), f(top + 36)),
               fill=IMP['cloth'], stroke=OL, sw=3)
        if attack == 1:
            s.path('M%s,%s Q%s,%s %s,%s' % (f(cx + 20), f(top - 40), f(cx + 56), f(top - 16), f(cx + 50), f(top + 30)), stroke='#ffffff', sw=5, cap='round', op=0.6)
            club(s, cx + 8, top + 12, cx + 44, top + 30, 1.1)
            hand(s, cx + 8, top + 12, 5.5, IMP['skin'])
        elif attack == 0:
            hand(s, cx - 2, top + 10, 5.5, IMP['skin'])
        else:
            sw = [2, 0, -2][frame]
            club(s, cx + 4, top + 20 + sw, cx + 30, top - 6 + sw, 1.0)
            hand(s, cx + 4, top + 20 + sw, 5.5, IMP['skin'])
        hx, hy = cx + 4, top - 14
        horn(s, hx - 2, hy - 14, 1, 18)
        s.poly([(hx - 12, hy - 4), (hx - 28, hy - 12), (hx - 14, hy + 6)], fill=IMP['skin2'], stroke=OL, sw=3)
        s.ellipse(hx, hy, 19, 18, fill=s.lin([(0, IMP['skin']), (100, IMP['skin2'])]), stroke=OL, sw=3.5)
        s.ellipse(hx - 4, hy - 10, 7, 3, fill='#ffffff', op=0.3)
        s.ellipse(hx + 10, hy - 2, 4.5, 4, fill='#ffe45a', stroke=OL, sw=2)
        s.ellipse(hx + 11.5, hy - 1.6, 1.5, 2.8, fill=OL)
        s.line(hx + 3, hy - 9, hx + 15, hy - 5, stroke=OL, sw=3, cap='round')
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(hx + 6), f(hy + 7), f(hx + 14), f(hy + 8), f(hx + 19), f(hy + 5), f(hx + 14), f(hy + 15), f(hx + 6), f(hy + 7)),
               fill='#5a1020', stroke=OL, sw=2.5)
        s.poly([(hx + 14, hy + 6.5), (hx + 13, hy + 11), (hx + 11, hy + 7.5)], fill='#ffffff')
        horn(s, hx + 6, hy - 14, 1, 18)
    return s


# ---- boss: big armoured brute ----------------------------------------------------------------
OGRE = dict(skin='#8fc456', skin2='#5e8f36', armour=('#d8dfea', '#97a3b8', '#5d677c'), gold=('#ffe27a', '#e0a020'), cape='#8a2a4a')


def spiked_hammer(s, x0, y0, x1, y1):
    s.line(x0, y0, x1, y1, stroke=OL, sw=10)
    s.line(x0, y0, x1, y1, stroke='#8a5a33', sw=5.5)
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    with s.group('translate(%s %s) rotate(%s)' % (f(x1), f(y1), f(ang + 90))):
        s.rect(-26, -16, 52, 30, rx=6, fill=s.lin([(0, OGRE['armour'][0]), (100, OGRE['armour'][2])]), stroke=OL, sw=4.5)
        s.rect(-26, -4, 52, 7, fill=OGRE['gold'][1], stroke=OL, sw=2.5)
        for x in (-30, 30):
            s.poly([(x * 0.88, -10), (x * 1.2, -1), (x * 0.88, 8)], fill=OGRE['armour'][0], stroke=OL, sw=3)
        s.rect(-20, -12, 18, 5, rx=2.5, fill='#ffffff', op=0.55)


def boss_head_front(s, cx, cy, dead=False, mad=False):
    A = OGRE['armour']
    s.ellipse(cx, cy + 4, 30, 27, fill=s.lin([(0, OGRE['skin']), (100, OGRE['skin2'])]), stroke=OL, sw=4.5)
    # tusks and jaw
    if dead:
        eyes_front(s, cx, cy + 2, 11, 4, True)
    else:
        for ex in (cx - 11, cx + 11):
            s.ellipse(ex, cy + 2, 6, 4.5, fill='#fff27a', stroke=OL, sw=2.5)
            s.circle(ex, cy + 2, 2, fill='#ff4a2a')
        s.line(cx - 20, cy - 5, cx - 5, cy, stroke=OL, sw=4, cap='round')
        s.line(cx + 20, cy - 5, cx + 5, cy, stroke=OL, sw=4, cap='round')
    mh = 6 if mad else 2
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(cx - 14), f(cy + 15), f(cx), f(cy + 18), f(cx + 14), f(cy + 15), f(cx), f(cy + 19 + mh * 2), f(cx - 14), f(cy + 15)),
           fill='#3a1020', stroke=OL, sw=3)
    s.poly([(cx - 12, cy + 17), (cx - 9, cy + 6), (cx - 6, cy + 17)], fill='#fff8e0', stroke=OL, sw=2)
    s.poly([(cx + 12, cy + 17), (cx + 9, cy + 6), (cx + 6, cy + 17)], fill='#fff8e0', stroke=OL, sw=2)
    # horned helmet
    horn(s, cx - 24, cy - 12, -1, 28)
    horn(s, cx + 24, cy - 12, 1, 28)
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(cx - 33), f(cy - 4), f(cx), f(cy - 48), f(cx + 33), f(cy - 4), f(cx), f(cy - 10), f(cx - 33), f(cy - 4)),
           fill=s.lin([(0, A[0]), (50, A[1]), (100, A[2])]), stroke=OL, sw=4.5)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 30), f(cy - 6), f(cx), f(cy - 14), f(cx + 30), f(cy - 6)), stroke=OGRE['gold'][0], sw=4, cap='round')
    s.poly([(cx, cy - 40), (cx + 6, cy - 30), (cx, cy - 20), (cx - 6, cy - 30)], fill='#ff3a5a', stroke=OL, sw=2.5)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 18), f(cy - 22), f(cx - 10), f(cy - 33), f(cx - 2), f(cy - 36)), stroke='#ffffff', sw=3.5, cap='round', op=0.6)


def pauldron(s, x, y, dirx):
    A = OGRE['armour']
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(x - 18 * dirx), f(y + 14), f(x - 20 * dirx), f(y - 14), f(x + 12 * dirx), f(y - 10),
                                                 f(x + 22 * dirx), f(y + 6), f(x - 18 * dirx), f(y + 14)),
           fill=s.lin([(0, A[0]), (100, A[2])]), stroke=OL, sw=4)
    for k in (0, 1):
        sx = x + (-6 + k * 14) * dirx
        s.poly([(sx - 4, y - 9), (sx + 2 * dirx, y - 24), (sx + 5, y - 8)], fill=A[0], stroke=OL, sw=2.5)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(x - 14 * dirx), f(y + 8), f(x), f(y - 2), f(x + 16 * dirx), f(y + 4)), stroke=OGRE['gold'][0], sw=3)


def boss_torso_front(s, cx, top):
    A = OGRE['armour']
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
        f(cx - 34), f(top + 4), f(cx - 46), f(top + 30), f(cx - 30), f(top + 62), f(cx), f(top + 70), f(cx + 30), f(top + 62), f(cx + 46), f(top + 30),
        f(cx + 34), f(top + 4), f(cx), f(top - 4), f(cx - 34), f(top + 4)),
        fill=s.lin([(0, A[0]), (45, A[1]), (100, A[2])]), stroke=OL, sw=4.5)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 28), f(top + 36), f(cx), f(top + 46), f(cx + 28), f(top + 36)), stroke=OL, sw=3, op=0.6)
    s.line(cx, top + 2, cx, top + 40, stroke=A[2], sw=3)
    s.poly([(cx, top + 14), (cx + 11, top + 25), (cx, top + 36), (cx - 11, top + 25)], fill=OGRE['gold'][0], stroke=OL, sw=3)
    s.poly([(cx, top + 19), (cx + 5, top + 25), (cx, top + 31), (cx - 5, top + 25)], fill='#ff3a5a')
    s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 26), f(top + 10), f(cx - 30), f(top + 22), f(cx - 26), f(top + 34)), stroke='#ffffff', sw=4, cap='round', op=0.5)
    s.rect(cx - 32, top + 52, 64, 12, rx=4, fill='#5a3a24', stroke=OL, sw=3)
    s.rect(cx - 9, top + 50, 18, 16, rx=3, fill=OGRE['gold'][0], stroke=OL, sw=2.5)


def boss_front(frame, attack=None, dead=False):
    s = Svg(208, 208)
    cx, feet = 104, 198
    if dead:
        shadow(s, 104, 180, 86, 14)
        with s.group('translate(104 140) rotate(-90) translate(-104 -109)'):
            _boss_front(s, cx, feet, 0, 0, 0, None, True)
        return s
    shadow(s, cx, feet, 50, 11)
    dl, dr, bob = [(3, -6, 0), (0, 0, -2.5), (-6, 3, 0)][frame]
    _boss_front(s, cx, feet, dl, dr, bob, attack, False)
    return s


def _boss_front(s, cx, feet, dl, dr, bob, attack, dead):
    A = OGRE['armour']
    for x, d in ((cx - 20, dl), (cx + 20, dr)):
        s.rect(x - 12, feet - 40, 24, 36 + d, rx=8, fill=OGRE['skin2'], stroke=OL, sw=4)
        s.rect(x - 14, feet - 26 + d, 28, 14, rx=5, fill=s.lin([(0, A[0]), (100, A[2])]), stroke=OL, sw=3.5)
        s.ellipse(x, feet - 6 + d, 16, 8, fill='#4a3a3a', stroke=OL, sw=4)
    top = feet - 112 + bob
    # cape behind
    s.path('M%s,%s L%s,%s Q%s,%s %s,%s Z' % (f(cx - 40), f(top + 8), f(cx - 50), f(top + 86), f(cx), f(top + 96), f(cx + 50), f(top + 86)), fill=OGRE['cape'], stroke=OL, sw=4)
    s.path('M%s,%s L%s,%s Z' % (f(cx + 40), f(top + 8), f(cx + 50), f(top + 86)), fill=OGRE['cape'])
    if attack == 0:
        spiked_hammer(s, cx + 40, top + 30, cx + 22, top - 60)
    elif attack is None:
        spiked_hammer(s, cx + 52, top + 72, cx + 64, top - 6)
    # arms
    def arm(x, y, hx, hy):
        s.path('M%s,%s Q%s,%s %s,%s' % (f(x), f(y), f((x + hx) / 2 + (8 if hx > x else -8)), f((y + hy) / 2), f(hx), f(hy)), stroke=OL, sw=20, cap='round')
        s.path('M%s,%s Q%s,%s %s,%s' % (f(x), f(y), f((x + hx) / 2 + (8 if hx > x else -8)), f((y + hy) / 2), f(hx), f(hy)), stroke=OGRE['skin'], sw=13, cap='round')
    if attack == 0:
        rh, lh = (cx + 40, top + 28), (cx - 50, top + 52)
    elif attack == 1:
        rh, lh = (cx + 14, top + 58), (cx - 14, top + 60)
    else:
        rh, lh = (cx + 52, top + 62), (cx - 52, top + 64 + dr)
    arm(cx + 34, top + 14, *rh)
    arm(cx - 34, top + 14, *lh)
    boss_torso_front(s, cx, top)
    for hx, hy in (rh, lh):
        s.circle(hx, hy, 10, fill=OGRE['skin'], stroke=OL, sw=3.5)
        s.rect(hx - 11, hy - 16, 22, 9, rx=3, fill=A[2], stroke=OL, sw=2.5)
    if attack == 1:
        s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 70), f(top - 30), f(cx - 92), f(top + 30), f(cx - 60), f(top + 90)), stroke='#ffffff', sw=8, cap='round', op=0.6)
        spiked_hammer(s, cx + 4, top + 60, cx - 52, top + 96)
    pauldron(s, cx - 38, top + 8, -1)
    pauldron(s, cx + 38, top + 8, 1)
    boss_head_front(s, cx, top - 18, dead, attack is not None)


def boss_side(frame, attack=None):
    s = Svg(208, 208)
    cx, feet = 96, 198
    A = OGRE['armour']
    shadow(s, cx, feet, 50, 11)
    hip = feet - 44
    a_front, a_back, bob = [(24, -22, 0), (5, -5, -2.5), (-22, 24, 0)][frame]
    if attack is not None:
        a_front, a_back, bob = (16, -12, 0) if attack == 0 else (28, -18, 3)
    for ang, dark in ((-a_back, True), (-a_front, False)):
        with s.group('rotate(%s %s %s)' % (f(ang), f(cx), f(hip))):
            s.rect(cx - 12, hip - 2, 24, 38, rx=8, fill=darker(OGRE['skin2'], 0.3) if dark else OGRE['skin2'], stroke=OL, sw=4)
            s.rect(cx - 14, hip + 12, 28, 14, rx=5, fill=darker(A[1], 0.3) if dark else A[1], stroke=OL, sw=3.5)
            s.ellipse(cx + 6, hip + 38, 19, 8, fill='#4a3a3a', stroke=OL, sw=4)
    top = feet - 116 + bob
    lean = 10 if attack == 1 else (-6 if attack == 0 else 4)
    with s.group('rotate(%s %s %s)' % (f(lean), f(cx), f(hip))):
        s.path('M%s,%s Q%s,%s %s,%s L%s,%s Z' % (f(cx - 26), f(top + 10), f(cx - 52), f(top + 60), f(cx - 40), f(top + 98), f(cx - 6), f(top + 90)), fill=OGRE['cape'], stroke=OL, sw=4)
        if attack == 0:
            spiked_hammer(s, cx - 4, top + 20, cx - 62, top - 44)
        elif attack is None:
            sw = [3, 0, -3][frame]
            spiked_hammer(s, cx + 12, top + 40 + sw, cx - 46, top - 22 + sw)
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
            f(cx - 26), f(top + 4), f(cx - 40), f(top + 36), f(cx - 26), f(top + 64), f(cx + 4), f(top + 72), f(cx + 30), f(top + 62), f(cx + 42), f(top + 34),
            f(cx + 26), f(top + 2), f(cx), f(top - 4), f(cx - 26), f(top + 4)),
            fill=s.lin([(0, A[0]), (45, A[1]), (100, A[2])]), stroke=OL, sw=4.5)
        s.path('M%s,%s Q%s,%s %s,%s' % (f(cx + 20), f(top + 12), f(cx + 34), f(top + 30), f(cx + 24), f(top + 50)), stroke='#ffffff', sw=4, cap='round', op=0.5)
        s.rect(cx - 28, top + 54, 62, 12, rx=4, fill='#5a3a24', stroke=OL, sw=3)
        s.rect(cx + 14, top + 52, 16, 16, rx=3, fill=OGRE['gold'][0], stroke=OL, sw=2.5)
        # head in profile
        hx, hy = cx + 10, top - 20
        s.ellipse(hx, hy + 4, 30, 27, fill=s.lin([(0, OGRE['skin']), (100, OGRE['skin2'])]), stroke=OL, sw=4.5)
        s.ellipse(hx + 16, hy + 2, 6, 4.5, fill='#fff27a', stroke=OL, sw=2.5)
        s.circle(hx + 18, hy + 2, 2, fill='#ff4a2a')
        s.line(hx + 4, hy - 6, hx + 24, hy - 2, stroke=OL, sw=4, cap='round')
        mh = 5 if attack is not None else 2
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(hx + 10), f(hy + 16), f(hx + 22), f(hy + 17), f(hx + 29), f(hy + 13), f(hx + 22), f(hy + 20 + mh * 2), f(hx + 10), f(hy + 16)),
               fill='#3a1020', stroke=OL, sw=3)
        s.poly([(hx + 20, hy + 17), (hx + 24, hy + 5), (hx + 26, hy + 16)], fill='#fff8e0', stroke=OL, sw=2)
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(hx - 33), f(hy - 2), f(hx - 4), f(hy - 50), f(hx + 32), f(hy - 6), f(hx), f(hy - 12), f(hx - 33), f(hy - 2)),
               fill=s.lin([(0, A[0]), (50, A[1]), (100, A[2])]), stroke=OL, sw=4.5)
        s.path('M%s,%s Q%s,%s %s,%s' % (f(hx - 30), f(hy - 4), f(hx), f(hy - 16), f(hx + 30), f(hy - 7)), stroke=OGRE['gold'][0], sw=4, cap='round')
        s.path('M%s,%s Q%s,%s %s,%s' % (f(hx - 18), f(hy - 22), f(hx - 10), f(hy - 33), f(hx), f(hy - 36)), stroke='#ffffff', sw=3.5, cap='round', op=0.6)
        horn(s, hx - 12, hy - 14, -1, 26)
        pauldron(s, cx + 2, top + 8, 1)
        # arm and hammer
        if attack == 1:
            s.path('M%s,%s Q%s,%s %s,%s' % (f(cx + 30), f(top - 80), f(cx + 110), f(top - 30), f(cx + 96), f(top + 70)), stroke='#ffffff', sw=8, cap='round', op=0.6)
            spiked_hammer(s, cx + 20, top + 40, cx + 80, top + 72)
            hx2, hy2 = cx + 20, top + 40
        elif attack == 0:
            hx2, hy2 = cx - 4, top + 20
        else:
            hx2, hy2 = cx + 12, top + 40 + [3, 0, -3][frame]
        s.path('M%s,%s Q%s,%s %s,%s' % (f(cx), f(top + 14), f(cx + 14), f(top + 36), f(hx2), f(hy2)), stroke=OL, sw=20, cap='round')
        s.path('M%s,%s Q%s,%s %s,%s' % (f(cx), f(top + 14), f(cx + 14), f(top + 36), f(hx2), f(hy2)), stroke=OGRE['skin'], sw=13, cap='round')
        s.circle(hx2, hy2, 10, fill=OGRE['skin'], stroke=OL, sw=3.5)
    return s


def bars():
    s = Svg(84, 16)
    s.rect(1.5, 1.5, 81, 13, rx=6.5, fill='#2a1b33', fop=0.85, stroke='#1a0f24', sw=3)
    emit('enemy_healthbar_bg', s)
    for name, c1, c2 in (('enemy_healthbar_fill', '#8cf060', '#38b02c'), ('enemy_healthbar_fill_boss', '#ff7a5a', '#d0243a')):
        s = Svg(80, 12)
        s.rect(0, 0, 80, 12, rx=6, fill=s.lin([(0, c1), (100, c2)]))
        s.rect(4, 2, 72, 3.5, rx=1.75, fill='#ffffff', op=0.5)
        emit(name, s, (0, 0.5), border=(6, 0, 6, 0))


def build():
    piv = (0.5, 8 / 96)
    for key, v in VARIANTS.items():
        n = 'enemy_soldier_%s_' % key
        for i in range(3):
            emit(n + 'front_%d' % i, soldier_front(v, i), piv)
            emit(n + 'side_%d' % i, soldier_side(v, i), piv)
        emit(n + 'dead', soldier_front(v, 0, dead=True), piv)
        add_set('soldier_%s_front_walk' % key, [n + 'front_0', n + 'front_1', n + 'front_2', n + 'front_1'])
        add_set('soldier_%s_side_walk' % key, [n + 'side_0', n + 'side_1', n + 'side_2', n + 'side_1'])
        add_set('soldier_%s_die' % key, [n + 'dead'])
    piv = (0.5, 8 / 112)
    for i in range(3):
        emit('enemy_minion_front_%d' % i, minion_front(i), piv)
        emit('enemy_minion_side_%d' % i, minion_side(i), piv)
    for i in range(2):
        emit('enemy_minion_front_attack_%d' % i, minion_front(1, attack=i), piv)
        emit('enemy_minion_side_attack_%d' % i, minion_side(1, attack=i), piv)
    emit('enemy_minion_dead', minion_front(0, dead=True), piv)
    add_set('minion_front_walk', ['enemy_minion_front_0', 'enemy_minion_front_1', 'enemy_minion_front_2', 'enemy_minion_front_1'])
    add_set('minion_side_walk', ['enemy_minion_side_0', 'enemy_minion_side_1', 'enemy_minion_side_2', 'enemy_minion_side_1'])
    add_set('minion_front_attack', ['enemy_minion_front_attack_0', 'enemy_minion_front_attack_1'])
    add_set('minion_side_attack', ['enemy_minion_side_attack_0', 'enemy_minion_side_attack_1'])
    add_set('minion_die', ['enemy_minion_dead'])
    piv = (0.5, 10 / 208)
    for i in range(3):
        emit('enemy_boss_front_%d' % i, boss_front(i), piv)
        emit('enemy_boss_side_%d' % i, boss_side(i), piv)
    for i in range(2):
        emit('enemy_boss_front_attack_%d' % i, boss_front(1, attack=i), piv)
        emit('enemy_boss_side_attack_%d' % i, boss_side(1, attack=i), piv)
    emit('enemy_boss_dead', boss_front(0, dead=True), piv)
    add_set('boss_front_walk', ['enemy_boss_front_0', 'enemy_boss_front_1', 'enemy_boss_front_2', 'enemy_boss_front_1'])
    add_set('boss_side_walk', ['enemy_boss_side_0', 'enemy_boss_side_1', 'enemy_boss_side_2', 'enemy_boss_side_1'])
    add_set('boss_front_attack', ['enemy_boss_front_attack_0', 'enemy_boss_front_attack_1'])
    add_set('boss_side_attack', ['enemy_boss_side_attack_0', 'enemy_boss_side_attack_1'])
    add_set('boss_die', ['enemy_boss_dead'])
    bars()
