"""Towers: six types in three tiers, the placement plot and highlight, separate weapon parts."""
import math
from common import *

W, H = 144, 176
CX, GY = 72, 160
PIV = (0.5, (H - GY) / H)
WOOD = ('#c98a4b', '#a0612f', '#6e3f1e', '#e2ad72')
STONE = ('#d7d2c6', '#aca596', '#77705f', '#ece8de')
GOLD = ('#ffd54a', '#fff3a6', '#d99a1c')
STEEL = ('#e3e9f2', '#aab4c4', '#6f7a8e')
ACCENT = dict(arrow='#e8443a', magic='#9b4dff', bombard='#ff8a2a', frozen='#3ab8f0', poison='#4cc23a', magnetic='#ffc21a')


def cyl(s, cx, ytop, ybot, rx, ry, side, top, sw=4):
    s.path('M%s,%s V%s A%s,%s 0 0 0 %s,%s V%s Z' % (f(cx - rx), f(ytop), f(ybot), f(rx), f(ry), f(cx + rx), f(ybot), f(ytop)), fill=side, stroke=OL, sw=sw)
    s.ellipse(cx, ytop, rx, ry, fill=top, stroke=OL, sw=sw)


def hgrad(s, c):
    return s.lin([(0, c[1]), (25, c[0]), (70, c[1]), (100, c[2])], 0, 0, 100, 0)


def base(s, tier, accent):
    """Draws the tier's footing; returns the y of its top face."""
    s.shadow(CX, GY, 62, 13, 0.25)
    if tier == 1:
        top, rx, ry = GY - 24, 48, 12
        cyl(s, CX, top, GY - 6, rx, ry, hgrad(s, WOOD), s.lin([(0, WOOD[3]), (100, WOOD[0])]))
        for x in range(CX - 36, CX + 40, 12):
            yb = GY - 6 + ry * math.sqrt(max(0, 1 - ((x - CX) / rx) ** 2))
            s.line(x, top + ry * math.sqrt(max(0, 1 - ((x - CX) / rx) ** 2)) + 1, x, yb - 1, stroke=WOOD[2], sw=1.6, op=0.7)
        s.path('M%s,%s A%s,%s 0 0 0 %s,%s' % (f(CX - rx), f(top + 8), f(rx), f(ry), f(CX + rx), f(top + 8)), stroke='#d8c28c', sw=4)
        return top
    rx, ry = (52, 13) if tier == 2 else (56, 14)
    h = 30 if tier == 2 else 36
    top = GY - 6 - h
    cyl(s, CX, top, GY - 6, rx, ry, hgrad(s, STONE), s.lin([(0, STONE[3]), (100, STONE[0])]))
    for k, yy in enumerate(range(int(top) + 12, GY - 4, 11)):
        arc = ry * 0.9
        s.path('M%s,%s A%s,%s 0 0 0 %s,%s' % (f(CX - rx + 1), f(yy), f(rx - 1), f(arc), f(CX + rx - 1), f(yy)), stroke=STONE[2], sw=1.8, op=0.6)
        for j in range(-3, 4):
            x = CX + j * 16 + (8 if k % 2 else 0)
            if abs(x - CX) < rx - 6:
                yl = yy + arc * math.sqrt(max(0, 1 - ((x - CX) / (rx - 1)) ** 2))
                s.line(x, yl + 1, x, yl + 9, stroke=STONE[2], sw=1.8, op=0.6)
    if tier == 3:
        s.path('M%s,%s A%s,%s 0 0 0 %s,%s' % (f(CX - rx), f(top + 4), f(rx), f(ry), f(CX + rx), f(top + 4)), stroke=OL, sw=8)
        s.path('M%s,%s A%s,%s 0 0 0 %s,%s' % (f(CX - rx), f(top + 4), f(rx), f(ry), f(CX + rx), f(top + 4)), stroke=GOLD[0], sw=4.5)
        for x in (CX - 40, CX + 40):
            yy = top + 4 + ry * math.sqrt(1 - ((x - CX) / rx) ** 2)
            s.path('M%s,%s h16 v22 l-8,-6 l-8,6 Z' % (f(x - 8), f(yy)), fill=s.lin([(0, lighter(accent, 0.2)), (100, darker(accent, 0.3))]), stroke=OL, sw=3)
            s.poly([(x, yy + 5), (x + 4, yy + 10), (x, yy + 15), (x - 4, yy + 10)], fill=GOLD[0], stroke=OL, sw=1.5)
        s.circle(CX, top + ry + 14, 5, fill=GOLD[0], stroke=OL, sw=2.5)
    return top


def pennant(s, x, y, accent, h=40, right=True):
    d = 1 if right else -1
    s.line(x, y, x, y - h, stroke=OL, sw=5)
    s.line(x, y, x, y - h, stroke=WOOD[1], sw=2.5)
    s.circle(x, y - h - 2, 3.5, fill=GOLD[0], stroke=OL, sw=2)
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(x), f(y - h + 2), f(x + 14 * d), f(y - h + 2), f(x + 24 * d), f(y - h + 8), f(x + 12 * d), f(y - h + 12), f(x), f(y - h + 16)),
           fill=accent, stroke=OL, sw=2.5)


# ---- arrow --------------------------------------------------------------------------------------

def crossbow(s, cx, cy, k=1.0, tier=1):
    """A crossbow aimed up the screen, centred on its stock."""
    bow = STEEL if tier > 1 else WOOD
    s.rect(cx - 5 * k, cy - 16 * k, 10 * k, 38 * k, rx=3 * k, fill=s.lin([(0, WOOD[0]), (100, WOOD[2])], 0, 0, 100, 0), stroke=OL, sw=3)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 30 * k), f(cy - 2 * k), f(cx), f(cy - 26 * k), f(cx + 30 * k), f(cy - 2 * k)), stroke=OL, sw=9 * k)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 30 * k), f(cy - 2 * k), f(cx), f(cy - 26 * k), f(cx + 30 * k), f(cy - 2 * k)), stroke=bow[0] if tier > 1 else WOOD[0], sw=4.5 * k)
    s.polyline([(cx - 29 * k, cy - 1 * k), (cx, cy + 10 * k), (cx + 29 * k, cy - 1 * k)], stroke='#f4ecd8', sw=1.8)
    bolts = [0] if tier < 3 else [-6, 6]
    for dx in bolts:
        bx = cx + dx * k
        s.line(bx, cy + 10 * k, bx, cy - 24 * k, stroke=OL, sw=4)
        s.line(bx, cy + 10 * k, bx, cy - 24 * k, stroke='#8a5a33', sw=2)
        s.poly([(bx - 4 * k, cy - 22 * k), (bx, cy - 32 * k), (bx + 4 * k, cy - 22 * k)], fill=STEEL[0], stroke=OL, sw=2)
    if tier >= 2:
        for x in (cx - 29 * k, cx + 29 * k):
            s.circle(x, cy - 1 * k, 3.5 * k, fill=GOLD[0] if tier == 3 else STEEL[1], stroke=OL, sw=2)
    s.rect(cx - 7 * k, cy + 12 * k, 14 * k, 6 * k, rx=2, fill=GOLD[0] if tier == 3 else '#e8443a', stroke=OL, sw=2)


def arrow_tower(tier, weapon=True):
    s = Svg(W, H)
    acc = ACCENT['arrow']
    top = base(s, tier, acc)
    py = 66 if tier < 3 else 60
    if tier < 3:
        # wooden scaffold legs with cross braces
        for x0, x1 in ((CX - 34, CX - 24), (CX + 34, CX + 24)):
            s.line(x0, top + 6, x1, py + 6, stroke=OL, sw=10)
            s.line(x0, top + 6, x1, py + 6, stroke=WOOD[0], sw=5.5)
        for (a, b) in (((CX - 31, top), (CX + 26, py + 22)), ((CX + 31, top), (CX - 26, py + 22))):
            s.line(a[0], a[1], b[0], b[1], stroke=OL, sw=7)
            s.line(a[0], a[1], b[0], b[1], stroke=WOOD[1], sw=3.5)
        s.line(CX - 30, top - 16, CX + 30, top - 16, stroke=OL, sw=7)
        s.line(CX - 30, top - 16, CX + 30, top - 16, stroke=WOOD[1], sw=3.5)
    else:
        cyl(s, CX, py + 8, top + 6, 30, 8, hgrad(s, STONE), STONE[0])
        for yy in range(py + 20, int(top), 12):
            s.path('M%s,%s A30,8 0 0 0 %s,%s' % (f(CX - 29), f(yy), f(CX + 29), f(yy)), stroke=STONE[2], sw=1.8, op=0.6)
        s.path('M%s,%s v-10 a6,6 0 0 1 12,0 v10 Z' % (f(CX - 6), f(py + 46)), fill='#3a2a3a', stroke=OL, sw=3)
    # platform
    prx = 40 if tier < 3 else 44
    cyl(s, CX, py, py + 10, prx, 10, hgrad(s, WOOD), s.lin([(0, WOOD[3]), (100, WOOD[0])]))
    if tier == 3:
        s.path('M%s,%s A%s,10 0 0 0 %s,%s' % (f(CX - prx), f(py + 6), f(prx), f(CX + prx), f(py + 6)), stroke=GOLD[0], sw=3.5)
    # back railing posts
    for a in range(200, 341, 35):
        x = CX + math.cos(math.radians(a)) * (prx - 4)
        y = py + math.sin(math.radians(a)) * 8
        s.line(x, y, x, y - 14, stroke=OL, sw=5)
        s.line(x, y, x, y - 14, stroke=WOOD[1], sw=2.5)
    k = {1: 1.15, 2: 1.25, 3: 1.32}[tier]
    if weapon:
        crossbow(s, CX, py - 14, k, tier)
    # front railing
    s.path('M%s,%s A%s,9 0 0 0 %s,%s' % (f(CX - prx + 3), f(py - 8), f(prx - 3), f(CX + prx - 3), f(py - 8)), stroke=OL, sw=7)
    s.path('M%s,%s A%s,9 0 0 0 %s,%s' % (f(CX - prx + 3), f(py - 8), f(prx - 3), f(CX + prx - 3), f(py - 8)), stroke=GOLD[0] if tier == 3 else WOOD[0], sw=3.5)
    for a in range(20, 170, 30):
        x = CX + math.cos(math.radians(a)) * (prx - 3)
        y = py + math.sin(math.radians(a)) * 9
        s.line(x, y - 17 + math.sin(math.radians(a)) * 0, x, y + 2, stroke=OL, sw=5)
        s.line(x, y - 16, x, y + 1, stroke=WOOD[0], sw=2.5)
    if tier >= 2:
        pennant(s, CX - prx + 2, py - 8, acc, 34 if tier == 2 else 42, right=False)
    if tier == 3:
        pennant(s, CX + prx - 2, py - 8, acc, 42)
    return s


# ---- magic ----------------------------------------------------------------------------------------

def crystal(s, cx, cy, w, h, c1, c2, c3):
    """A double-pointed faceted crystal centred at (cx, cy)."""
    top, bot = (cx, cy - h / 2), (cx, cy + h / 2)
    l, r = (cx - w / 2, cy - h * 0.1), (cx + w / 2, cy - h * 0.1)
    s.poly([top, r, bot, l], fill=c2, stroke=OL, sw=3.5)
    s.poly([top, (cx, cy - h * 0.05), l], fill=c1)
    s.poly([top, (cx, cy - h * 0.05), r], fill=lighter(c2, 0.15))
    s.poly([l, (cx, cy - h * 0.05), bot], fill=c3)
    s.poly([top, r, bot, l], stroke=OL, sw=3.5)
    s.poly([(cx - w * 0.22, cy - h * 0.2), (cx - w * 0.08, cy - h * 0.36), (cx - w * 0.05, cy - h * 0.22)], fill='#ffffff', op=0.8)


def magic_gem(s, cx, cy, cw, ch, glow=True, stone=True):
    """The magic tower's floating crystal with its violet glow."""
    if glow:
        s.circle(cx, cy, ch * 0.62, fill=s.rad([(0, '#e0a8ff', 0.8), (60, '#b060ff', 0.35), (100, '#9b4dff', 0)]))
    if stone:
        crystal(s, cx, cy, cw, ch, '#f0d0ff', '#b26bff', '#7a2ad0')


def magic_tower(tier, gem=True):
    s = Svg(W, H)
    acc = ACCENT['magic']
    top = base(s, tier, acc)
    # tapering spire of stone
    sw_ = {1: 26, 2: 28, 3: 30}[tier]
    ytop = {1: 82, 2: 76, 3: 72}[tier]
    s.path('M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z' % (f(CX - sw_), f(top + 4), f(CX - sw_ * 0.62), f(ytop), f(CX + sw_ * 0.62), f(ytop), f(CX), f(top + 14), f(CX + sw_), f(top + 4)),
           fill=hgrad(s, STONE if tier > 1 else ('#b9b4c8', '#8f88a6', '#5c5676', '#d4d0e2')), stroke=OL, sw=4)
    s.path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(CX - sw_ - 4), f(top + 4), f(CX + sw_ + 4), f(top + 4), f(CX + sw_ + 4), f(top - 4), f(CX - sw_ - 4), f(top - 4)), fill=STONE[1], stroke=OL, sw=3)
    # glowing runes
    for i, yy in enumerate(range(ytop + 14, int(top) - 8, 16)):
        sh = i % 3
        if sh == 0:
            s.poly([(CX, yy - 5), (CX + 5, yy), (CX, yy + 5), (CX - 5, yy)], fill='#e6b0ff', stroke='#7a2ad0', sw=1.5)
        elif sh == 1:
            s.circle(CX, yy, 4, fill='none', stroke='#e6b0ff', sw=2.5)
        else:
            s.poly([(CX, yy - 5), (CX + 5, yy + 4), (CX - 5, yy + 4)], fill='none', stroke='#e6b0ff', sw=2.5)
    # cradle for the crystal
    cup = ytop
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(CX - 22), f(cup - 6), f(CX), f(cup + 10), f(CX + 22), f(cup - 6), f(CX), f(cup + 2), f(CX - 22), f(cup - 6)),
           fill=GOLD[0] if tier == 3 else STONE[1], stroke=OL, sw=3.5)
    for x in (CX - 22, CX + 22):
        s.poly([(x - 4, cup - 4), (x + (-3 if x < CX else 3), cup - 18), (x + 4, cup - 4)], fill=GOLD[0] if tier >= 2 else STONE[0], stroke=OL, sw=2.5)
    cy = {1: 46, 2: 42, 3: 40}[tier]
    ch = {1: 56, 2: 64, 3: 72}[tier]
    cw = {1: 32, 2: 36, 3: 40}[tier]
    if gem:
        magic_gem(s, CX, cy, cw, ch)
    if tier >= 2:
        for (dx, dy, sz) in ((-34, 50, 0.34), (34, 34, 0.3)) + (((-30, 18, 0.26), (30, 62, 0.24)) if tier == 3 else ()):
            crystal(s, CX + dx, dy, cw * sz * 1.4, ch * sz, '#f0d0ff', '#b26bff', '#7a2ad0')
    for (x, y) in ((CX - 20, cy - 30), (CX + 24, cy - 18), (CX - 26, cy + 8)):
        s.poly(star_pts(x, y, 5, 1.4, 4, -90), fill='#ffffff', op=0.9)
    return s


# ---- bombard --------------------------------------------------------------------------------------

def cannon(s, cx, cy, k=1.0, tier=1):
    """A cannon seen from behind and above, muzzle up the screen; (cx, cy) is the trunnion."""
    iron = ('#5b6272', '#3a3f4c', '#23262f')
    ln, r0, r1 = 40 * k, 18 * k, 13 * k
    for d in (-1, 1):
        s.rect(cx + d * (r0 + 4 * k) - 6 * k, cy - 6 * k, 12 * k, 32 * k, rx=5 * k, fill=s.lin([(0, WOOD[0]), (100, WOOD[2])], 0, 0, 100, 0), stroke=OL, sw=3)
        s.line(cx + d * (r0 + 4 * k), cy - 4 * k, cx + d * (r0 + 4 * k), cy + 24 * k, stroke=STEEL[2], sw=2)
    body = 'M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
        f(cx - r0), f(cy + 8 * k), f(cx - r1), f(cy - ln), f(cx), f(cy - ln - 4 * k), f(cx + r1), f(cy - ln),
        f(cx + r0), f(cy + 8 * k), f(cx), f(cy + 24 * k), f(cx - r0), f(cy + 8 * k))
    s.path(body, fill=s.lin([(0, iron[0]), (35, '#7d8596'), (100, iron[2])], 0, 0, 100, 0), stroke=OL, sw=4)
    band = GOLD[0] if tier >= 2 else iron[1]
    for t in (0.15, 0.75):
        yy = cy + 8 * k - (ln + 8 * k) * t
        hw = r0 + (r1 - r0) * t + 2
        s.rect(cx - hw, yy - 3 * k, hw * 2, 6 * k, rx=2, fill=band, stroke=OL, sw=2.5)
    s.ellipse(cx, cy - ln - 2 * k, r1 + 3 * k, 6 * k, fill=band if tier == 3 else iron[0], stroke=OL, sw=3.5)
    s.ellipse(cx, cy - ln - 2 * k, r1 - 2 * k, 3.5 * k, fill='#101014')
    s.line(cx - r0 * 0.5, cy + 4 * k, cx - r1 * 0.5, cy - ln + 8 * k, stroke='#ffffff', sw=3 * k, op=0.35)
    s.circle(cx, cy + 22 * k, 5 * k, fill=iron[0], stroke=OL, sw=2.5)


def bombard_tower(tier, weapon=True):
    s = Svg(W, H)
    acc = ACCENT['bombard']
    top = base(s, tier, acc)
    # a squat bastion drum with merlons
    rx = {1: 40, 2: 44, 3: 46}[tier]
    yt = {1: 92, 2: 86, 3: 80}[tier]
    cyl(s, CX, yt, top + 4, rx, 11, hgrad(s, STONE if tier > 1 else ('#c9b69a', '#a08a6c', '#6e5c44', '#e0d2bc')), '#5a4a3a')
    for yy in range(yt + 14, int(top), 12):
        s.path('M%s,%s A%s,11 0 0 0 %s,%s' % (f(CX - rx + 1), f(yy), f(rx - 1), f(CX + rx - 1), f(yy)), stroke=STONE[2], sw=1.8, op=0.6)
    s.ellipse(CX, yt, rx - 6, 7, fill='#3a2e26')
    # back merlons
    for a in (200, 240, 300, 340):
        x = CX + math.cos(math.radians(a)) * (rx - 4)
        y = yt + math.sin(math.radians(a)) * 9
        s.rect(x - 6, y - 12, 12, 14, rx=2, fill=STONE[1], stroke=OL, sw=3)
    k = {1: 0.9, 2: 1.0, 3: 1.12}[tier]
    if weapon:
        cannon(s, CX, yt - 2, k, tier)
    for a in (20, 60, 120, 160):
        x = CX + math.cos(math.radians(a)) * (rx - 4)
        y = yt + math.sin(math.radians(a)) * 10
        s.rect(x - 7, y - 12, 14, 15, rx=2, fill=s.lin([(0, STONE[3]), (100, STONE[1])]), stroke=OL, sw=3)
    # cannonballs stacked by the drum
    for (x, y) in ((CX + rx - 4, top + 10), (CX + rx + 6, top + 12), (CX + rx + 1, top + 3)):
        s.circle(x, y, 6, fill=s.rad([(0, '#6a7080'), (100, '#23262f')], 35, 35, 70), stroke=OL, sw=2.5)
    if tier >= 2:
        pennant(s, CX - rx + 4, yt - 4, acc, 36 if tier == 2 else 44, right=False)
    if tier == 3:
        s.path('M%s,%s A%s,11 0 0 0 %s,%s' % (f(CX - rx), f(yt + 6), f(rx), f(CX + rx), f(yt + 6)), stroke=GOLD[0], sw=3.5)
        pennant(s, CX + rx - 4, yt - 4, acc, 44)
    return s


# ---- frozen ----------------------------------------------------------------------------------------

def ice_prism(s, x, ybot, w, h, lean=0):
    with s.group('rotate(%s %s %s)' % (f(lean), f(x), f(ybot))) if lean else s.group():
        p = [(x - w / 2, ybot), (x - w / 2, ybot - h + w * 0.6), (x, ybot - h), (x + w / 2, ybot - h + w * 0.6), (x + w / 2, ybot)]
        s.poly(p, fill=s.lin([(0, '#e8fbff'), (50, '#8fe0ff'), (100, '#3ab0e8')], 0, 0, 100, 0), stroke=OL, sw=3.5)
        s.poly([(x, ybot - h), (x, ybot - 2), (x + w / 2 - 1, ybot - 2), (x + w / 2 - 1, ybot - h + w * 0.6)], fill='#2a98d8', op=0.45)
        s.line(x - w * 0.22, ybot - h + w * 0.7, x - w * 0.22, ybot - w * 0.4, stroke='#ffffff', sw=2.2, op=0.85)


def snowflake(s, x, y, r, col='#ffffff', sw=2.2):
    for a in range(0, 180, 60):
        dx, dy = math.cos(math.radians(a)) * r, math.sin(math.radians(a)) * r
        s.line(x - dx, y - dy, x + dx, y + dy, stroke=col, sw=sw)
    for a in range(0, 360, 60):
        bx, by = x + math.cos(math.radians(a)) * r * 0.6, y + math.sin(math.radians(a)) * r * 0.6
        for da in (-45, 45):
            ex = bx + math.cos(math.radians(a + da)) * r * 0.3
            ey = by + math.sin(math.radians(a + da)) * r * 0.3
            s.line(bx, by, ex, ey, stroke=col, sw=sw * 0.8)


def frozen_tower(tier):
    s = Svg(W, H)
    acc = ACCENT['frozen']
    top = base(s, tier, acc)
    # frosted pedestal
    yt = {1: 112, 2: 106, 3: 100}[tier]
    rx = 30 if tier < 3 else 34
    s.path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(CX - rx - 6), f(top + 4), f(CX - rx + 4), f(yt), f(CX + rx - 4), f(yt), f(CX + rx + 6), f(top + 4)),
           fill=hgrad(s, ('#d6e8f4', '#a8c2d8', '#6d89a6', '#eef6fc')), stroke=OL, sw=4)
    snowflake(s, CX, (yt + top) / 2 + 2, 9, '#ffffff', 2.4)
    s.ellipse(CX, yt, rx, 8, fill='#eaf6ff', stroke=OL, sw=3.5)
    # frost drips over the rim
    s.path('M%s,%s q4,10 8,0 q4,14 8,0 q4,8 8,0 q4,12 8,0 q4,8 8,0 q4,12 8,0' % (f(CX - 24), f(yt + 4)), fill='#ffffff', stroke=OL, sw=2)
    sets = {
        1: [(0, 52, 20, 0), (-16, 32, 14, -16), (16, 30, 13, 14)],
        2: [(0, 66, 22, 0), (-18, 42, 16, -18), (18, 40, 15, 16), (-6, 26, 10, -6)],
        3: [(0, 80, 24, 0), (-20, 52, 17, -18), (20, 50, 16, 18), (-32, 30, 11, -32), (32, 30, 11, 30)],
    }[tier]
    s.circle(CX, yt - sets[0][1] * 0.5, sets[0][1] * 0.7, fill=s.rad([(0, '#c8f4ff', 0.7), (100, '#7ad8ff', 0)]))
    for (dx, h, w, lean) in sorted(sets, key=lambda t: -abs(t[0])):
        ice_prism(s, CX + dx, yt + 2, w, h, lean)
    for (x, y) in ((CX - 26, yt - 50), (CX + 28, yt - 60), (CX + 6, yt - sets[0][1] - 8)):
        s.poly(star_pts(x, y, 5, 1.4, 4, -90), fill='#ffffff')
    if tier >= 2:
        pennant(s, CX - rx - 10, top, acc, 44 if tier == 2 else 54, right=False)
    if tier == 3:
        pennant(s, CX + rx + 10, top, acc, 54)
        s.path('M%s,%s L%s,%s' % (f(CX - rx - 4), f(top + 1), f(CX + rx + 4), f(top + 1)), stroke=GOLD[0], sw=3)
    return s


# ---- poison ----------------------------------------------------------------------------------------

def poison_tower(tier):
    s = Svg(W, H)
    acc = ACCENT['poison']
    top = base(s, tier, acc)
    rx = {1: 38, 2: 42, 3: 46}[tier]
    rim = top - {1: 44, 2: 48, 3: 52}[tier]
    bot = top - 16
    # fire under the pot (tier 1 sits on logs)
    s.ellipse(CX, top + 1, 24, 5, fill='#6e3f1e', stroke=OL, sw=2.5)
    for (x, h) in ((CX - 15, 12), (CX - 5, 16), (CX + 5, 15), (CX + 15, 11)):
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(x - 6), f(top + 1), f(x - 6), f(top - h * 0.5), f(x + 1), f(top - h), f(x + 6), f(top - h * 0.5), f(x + 6), f(top + 1)),
               fill=s.lin([(0, '#ffe27a'), (100, '#ff6a2a')]), stroke=OL, sw=2)
    # legs
    for x in (CX - rx + 8, CX + rx - 8):
        s.path('M%s,%s L%s,%s L%s,%s Z' % (f(x - 5), f(bot - 8), f(x + (-4 if x < CX else 4)), f(top + 6), f(x + 5), f(bot - 8)), fill='#2e2a36', stroke=OL, sw=3)
    # cauldron body
    body = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(CX - rx), f(rim), f(CX - rx - 10), f(bot + 2), f(CX), f(bot), f(CX + rx + 10), f(bot + 2), f(CX + rx), f(rim))
    s.path(body, fill=s.lin([(0, '#5a5668'), (30, '#6e6a80'), (100, '#24222c')], 0, 0, 100, 0), stroke=OL, sw=4.5)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(CX - rx + 6), f(rim + 10), f(CX - rx - 2), f(bot - 14), f(CX - 12), f(bot - 4)), stroke='#ffffff', sw=3.5, cap='round', op=0.3)
    # skull emblem
    sy = rim + (bot - rim) * 0.58
    s.circle(CX, sy - 2, 9, fill='#f4efe0', stroke=OL, sw=2.5)
    s.rect(CX - 5, sy + 3, 10, 7, rx=2, fill='#f4efe0', stroke=OL, sw=2.5)
    s.circle(CX - 3.5, sy - 2, 2.6, fill=OL)
    s.circle(CX + 3.5, sy - 2, 2.6, fill=OL)
    if tier >= 2:
        s.path('M%s,%s Q%s,%s %s,%s' % (f(CX - rx - 2), f(rim + 8), f(CX), f(rim + 20), f(CX + rx + 2), f(rim + 8)), stroke=OL, sw=7)
        s.path('M%s,%s Q%s,%s %s,%s' % (f(CX - rx - 2), f(rim + 8), f(CX), f(rim + 20), f(CX + rx + 2), f(rim + 8)), stroke=GOLD[0] if tier == 3 else '#8a8698', sw=3.5)
    # rim and bubbling brew
    s.ellipse(CX, rim, rx + 4, 11, fill=GOLD[0] if tier == 3 else '#8a8698', stroke=OL, sw=4)
    s.ellipse(CX, rim, rx - 2, 7, fill=s.rad([(0, '#c8ff7a'), (100, '#3aa82a')]))
    for (x, y, r) in ((CX - 14, rim - 2, 6), (CX + 8, rim - 4, 8), (CX + 22, rim - 1, 4), (CX - 2, rim - 14, 5), (CX + 12, rim - 26, 4), (CX - 10, rim - 34, 3)):
        s.circle(x, y, r, fill=s.rad([(0, '#e8ffb0'), (100, '#5ad03a')], 35, 35, 70), stroke=OL, sw=2.2)
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.3, fill='#ffffff', op=0.8)
    # drips over the rim
    s.path('M%s,%s q2,12 6,10 q3,-3 0,-10 Z' % (f(CX - rx + 6), f(rim + 6)), fill='#6ee04a', stroke=OL, sw=2)
    s.path('M%s,%s q2,16 6,14 q3,-3 0,-14 Z' % (f(CX + rx - 14), f(rim + 7)), fill='#6ee04a', stroke=OL, sw=2)
    # fumes
    for (x, y, r, op) in ((CX - 18, rim - 48, 9, 0.45), (CX + 16, rim - 56, 12, 0.35), (CX - 2, rim - 72, 10, 0.3)):
        s.circle(x, y, r, fill='#9dff70', op=op)
    if tier >= 2:
        pennant(s, CX - rx - 6, top - 4, acc, 50 if tier == 2 else 60, right=False)
    if tier == 3:
        pennant(s, CX + rx + 6, top - 4, acc, 60)
    return s


# ---- magnetic (tesla coil) -------------------------------------------------------------------------

def bolt_pts(x0, y0, x1, y1, n, amp, seed):
    import random
    rnd = random.Random(seed)
    p = [(x0, y0)]
    for i in range(1, n):
        t = i / n
        px, py = -(y1 - y0), (x1 - x0)
        L = math.hypot(px, py) or 1
        o = rnd.uniform(-amp, amp)
        p.append((x0 + (x1 - x0) * t + px / L * o, y0 + (y1 - y0) * t + py / L * o))
    p.append((x1, y1))
    return p


def arc(s, p, w=3.0):
    s.polyline(p, stroke='#4ac8ff', sw=w + 4, op=0.5)
    s.polyline(p, stroke='#ffffff', sw=w)


def magnetic_tower(tier):
    s = Svg(W, H)
    acc = ACCENT['magnetic']
    top = base(s, tier, acc)
    cw = {1: 16, 2: 18, 3: 20}[tier]
    ctop = {1: 64, 2: 58, 3: 52}[tier]
    # metal column with copper windings
    s.path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(CX - cw - 8), f(top + 4), f(CX - cw), f(ctop), f(CX + cw), f(ctop), f(CX + cw + 8), f(top + 4)),
           fill=hgrad(s, ('#9aa4b8', '#6f7a8e', '#3e4656', '#c4ccdb')), stroke=OL, sw=4)
    n = {1: 5, 2: 6, 3: 7}[tier]
    for i in range(n):
        yy = top - 10 - i * ((top - 10 - ctop - 6) / (n - 1))
        hw = cw + 8 - (8 * (top + 4 - yy) / (top + 4 - ctop)) + 4
        s.ellipse(CX, yy, hw, 5.5, fill=s.lin([(0, '#ffc07a'), (50, '#e0782a'), (100, '#8a3e14')], 0, 0, 100, 0), stroke=OL, sw=2.5)
    # insulating plates and the sphere
    s.ellipse(CX, ctop, cw + 8, 6, fill='#e8e0d0', stroke=OL, sw=3)
    sr = {1: 18, 2: 21, 3: 24}[tier]
    sy = ctop - sr - 2
    s.rect(CX - 4, sy, 8, ctop - sy, fill=STEEL[2], stroke=OL, sw=2.5)
    s.circle(CX, sy, sr + 12, fill=s.rad([(0, '#bff0ff', 0.7), (100, '#4ac8ff', 0)]))
    s.circle(CX, sy, sr, fill=s.rad([(0, '#ffffff'), (40, '#cfe8ff'), (100, '#5a8ad0')], 35, 35, 70), stroke=OL, sw=4)
    s.ellipse(CX - sr * 0.35, sy - sr * 0.4, sr * 0.35, sr * 0.22, fill='#ffffff', op=0.9)
    if tier == 3:
        s.path('M%s,%s A%s,%s 0 0 0 %s,%s' % (f(CX - sr), f(sy + 3), f(sr), f(sr * 0.35), f(CX + sr), f(sy + 3)), stroke=GOLD[0], sw=4)
    arc(s, bolt_pts(CX - sr + 2, sy, CX - sr - 24, sy - 14, 4, 5, 1))
    arc(s, bolt_pts(CX + sr - 2, sy - 4, CX + sr + 26, sy + 10, 4, 5, 2))
    if tier >= 2:
        arc(s, bolt_pts(CX + 4, sy - sr + 2, CX + 12, sy - sr - 18, 3, 4, 3), 2.5)
        # side prongs
        for d in (-1, 1):
            x = CX + d * (cw + 22)
            s.line(CX + d * (cw + 4), top - 10, x, top - 36, stroke=OL, sw=7)
            s.line(CX + d * (cw + 4), top - 10, x, top - 36, stroke=STEEL[1], sw=3.5)
            s.circle(x, top - 38, 5, fill='#cfe8ff', stroke=OL, sw=2.5)
    if tier == 3:
        pennant(s, CX - 52, top + 2, acc, 56, right=False)
        pennant(s, CX + 52, top + 2, acc, 56)
    return s


# ---- plots and parts -------------------------------------------------------------------------------

def spot():
    s = Svg(144, 88)
    s.ellipse(72, 46, 64, 34, fill='#000000', op=0.18)
    s.ellipse(72, 44, 60, 30, fill=s.lin([(0, '#c9a06a'), (100, '#a07a48')]), stroke=OL, sw=4)
    s.ellipse(72, 44, 46, 21, fill='#b88e5a', stroke='#8a6238', sw=2.5)
    for a in range(0, 360, 30):
        x = 72 + math.cos(math.radians(a)) * 53
        y = 44 + math.sin(math.radians(a)) * 25.5
        s.ellipse(x, y, 6, 4, fill=STONE[1], stroke=OL, sw=2)
        s.ellipse(x - 1.5, y - 1.2, 2.5, 1.4, fill='#ffffff', op=0.6)
    s.path('M72,32 V56 M58,44 H86', stroke='#ffffff', sw=7, cap='round', op=0.75)
    emit('tower_spot', s, (0.5, 0.5))
    s = Svg(160, 104)
    s.ellipse(80, 52, 76, 46, fill=s.rad([(0, '#fff6b0', 0), (70, '#ffe45a', 0.25), (100, '#ffe45a', 0)]))
    s.ellipse(80, 52, 66, 36, stroke='#fff3a6', sw=6)
    s.ellipse(80, 52, 66, 36, stroke='#ffb820', sw=2.5)
    for a in range(0, 360, 90):
        x = 80 + math.cos(math.radians(a)) * 66
        y = 52 + math.sin(math.radians(a)) * 36
        s.poly(star_pts(x, y, 9, 2.5, 4, -90), fill='#ffffff')
    emit('tower_spot_highlight', s, (0.5, 0.5))


def parts():
    s = Svg(72, 72)
    crossbow(s, 36, 44, 1.0, 2)
    emit('tower_part_crossbow', s, (0.5, 28 / 72))
    s = Svg(48, 84)
    cannon(s, 24, 56, 1.0, 2)
    emit('tower_part_cannon', s, (0.5, 28 / 84))


# ---- moving parts of the placed towers --------------------------------------------------------------
# The battlefield's tower objects draw the body without its moving part and put the part on
# top: the arrow tower's crossbow (aimed up-right and down-right, loaded and just fired; the
# game mirrors it for the left side), the bombard's barrel (it recoils), the magic tower's
# crystal (it bobs over its glow), and a soft ground shadow.

def crossbow_part(tier, angle, loaded):
    k = {1: 1.15, 2: 1.25, 3: 1.32}[tier]
    s = Svg(112, 112)
    with s.group('rotate(%s 56 56)' % f(angle)):
        if loaded:
            crossbow(s, 56, 56, k, tier)
        else:
            # the string snapped forward and the bolt gone
            bow = STEEL if tier > 1 else WOOD
            cx, cy = 56, 56
            s.rect(cx - 5 * k, cy - 16 * k, 10 * k, 38 * k, rx=3 * k, fill=s.lin([(0, WOOD[0]), (100, WOOD[2])], 0, 0, 100, 0), stroke=OL, sw=3)
            s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 30 * k), f(cy - 2 * k), f(cx), f(cy - 22 * k), f(cx + 30 * k), f(cy - 2 * k)), stroke=OL, sw=9 * k)
            s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 30 * k), f(cy - 2 * k), f(cx), f(cy - 22 * k), f(cx + 30 * k), f(cy - 2 * k)), stroke=bow[0] if tier > 1 else WOOD[0], sw=4.5 * k)
            s.line(cx - 29 * k, cy - 1 * k, cx + 29 * k, cy - 1 * k, stroke='#f4ecd8', sw=1.8)
            s.rect(cx - 7 * k, cy + 12 * k, 14 * k, 6 * k, rx=2, fill=GOLD[0] if tier == 3 else '#e8443a', stroke=OL, sw=2)
            s.circle(cx, cy - 30 * k, 5 * k, fill='#fff3a6', op=0.8)
    return s


def cannon_part(tier):
    k = {1: 0.9, 2: 1.0, 3: 1.12}[tier]
    s = Svg(72, 104)
    cannon(s, 36, 66, k, tier)
    return s


def gem_part(tier, glow):
    ch = {1: 56, 2: 64, 3: 72}[tier]
    cw = {1: 32, 2: 36, 3: 40}[tier]
    s = Svg(100, 100)
    magic_gem(s, 50, 50, cw, ch, glow=glow, stone=not glow)
    return s


def ground_shadow():
    s = Svg(150, 44)
    s.ellipse(75, 22, 72, 20, fill=s.rad([(0, '#000000', 0.35), (70, '#000000', 0.18), (100, '#000000', 0)]))
    return s


def placed_parts():
    for tier in (1, 2, 3):
        emit('tower_arrow_base_%d' % tier, arrow_tower(tier, weapon=False), PIV)
        emit('tower_bombard_base_%d' % tier, bombard_tower(tier, weapon=False), PIV)
        emit('tower_magic_base_%d' % tier, magic_tower(tier, gem=False), PIV)
        emit('tower_crossbow_up_%d' % tier, crossbow_part(tier, 40, True))
        emit('tower_crossbow_up_fired_%d' % tier, crossbow_part(tier, 40, False))
        emit('tower_crossbow_down_%d' % tier, crossbow_part(tier, 140, True))
        emit('tower_crossbow_down_fired_%d' % tier, crossbow_part(tier, 140, False))
        emit('tower_cannon_%d' % tier, cannon_part(tier), (0.5, 38 / 104))
        emit('tower_gem_%d' % tier, gem_part(tier, False))
        emit('tower_gem_glow_%d' % tier, gem_part(tier, True))
    emit('tower_shadow', ground_shadow())
    # the level label's plate and the tower-boost sparkle
    b = Svg(48, 48)
    b.circle(24, 24, 21, fill=OL)
    b.circle(24, 24, 18, fill=b.lin([(0, '#5a3a7a'), (100, '#2e1c44')]), stroke=GOLD[0], sw=3)
    emit('tower_level_badge', b)
    c = Svg(32, 32)
    c.polyline([(5, 22), (16, 10), (27, 22)], stroke=OL, sw=8, cap='round')
    c.polyline([(5, 22), (16, 10), (27, 22)], stroke=GOLD[0], sw=4.5, cap='round')
    c.circle(16, 10, 2.2, fill='#ffffff', op=0.9)
    emit('fx_boost_spark', c)


BUILDERS = dict(arrow=arrow_tower, magic=magic_tower, bombard=bombard_tower, frozen=frozen_tower, poison=poison_tower, magnetic=magnetic_tower)


def build():
    for kind, fn in BUILDERS.items():
        names = []
        for tier in (1, 2, 3):
            n = 'tower_%s_%d' % (kind, tier)
            emit(n, fn(tier), PIV)
            names.append(n)
        add_set('Towers/%s' % kind, names)
    spot()
    parts()
    placed_parts()
