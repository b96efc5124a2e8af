"""Interface sprites: 9-slice buttons and panels, icons, indicators, the bird, the splash crest."""
import math
from common import *
import towers, fx, enemies, castle

STEEL = ('#e3e9f2', '#aab4c4', '#6f7a8e')
GOLD = ('#ffd54a', '#fff3a6', '#d99a1c')


def padlock(s, cx, cy, k=1.0):
    s.path('M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s' % (f(cx - 12 * k), f(cy), f(cy - 10 * k), f(12 * k), f(12 * k), f(cx + 12 * k), f(cy - 10 * k), f(cy)),
           stroke=OL, sw=11 * k)
    s.path('M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s' % (f(cx - 12 * k), f(cy), f(cy - 10 * k), f(12 * k), f(12 * k), f(cx + 12 * k), f(cy - 10 * k), f(cy)),
           stroke=STEEL[1], sw=5.5 * k)
    s.rect(cx - 20 * k, cy - 4 * k, 40 * k, 32 * k, rx=7 * k, fill=s.lin([(0, '#ffe27a'), (100, '#d99a1c')]), stroke=OL, sw=4 * k)
    s.circle(cx, cy + 8 * k, 4.5 * k, fill=OL)
    s.rect(cx - 2 * k, cy + 9 * k, 4 * k, 10 * k, rx=2 * k, fill=OL)
    s.rect(cx - 16 * k, cy, 10 * k, 4 * k, rx=2 * k, fill='#ffffff', op=0.6)


def tab_d(x, y, w, h, r):
    return 'M%s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s Z' % (f(x), f(y + h), f(y + r), f(r), f(r), f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h))


def button(name, c_top, c_bot, lip, w=256, h=112, r=36, tab=False, lock=False, border=True):
    s = Svg(w, h)
    o = 3
    shape = (lambda x, y, ww, hh, rr: tab_d(x, y, ww, hh, rr)) if tab else (lambda x, y, ww, hh, rr: rrect_d(x, y, ww, hh, rr))
    s.path(shape(o, o, w - 2 * o, h - 2 * o, r), fill=lip, stroke=OL, sw=6)
    s.path(shape(o + 3, o + 3, w - 2 * o - 6, h - 2 * o - 6 - (0 if tab else 10), r - 3), fill=s.lin([(0, c_top), (100, c_bot)]))
    s.rect(o + 18, o + 8, w - 2 * o - 36, 12, rx=6, fill='#ffffff', op=0.38)
    s.ellipse(o + 20, o + 16, 7, 4.5, fill='#ffffff', op=0.7)
    if lock:
        padlock(s, w / 2, h / 2 - 4, 1.1)
    if border:
        bd = (40, 8, 40, 40) if tab else (40, 40, 40, 40)
    else:
        bd = None
    emit(name, s, (0.5, 0.5), border=bd)


def panels():
    s = Svg(320, 320)
    wood = s.lin([(0, '#c98a4b'), (100, '#8f5227')])
    s.rect(4, 4, 312, 312, rx=30, fill=wood, stroke=OL, sw=6)
    for v in (22, 38):
        s.line(30, v, 290, v, stroke='#6e3f1e', sw=2, op=0.5)
        s.line(30, 320 - v, 290, 320 - v, stroke='#6e3f1e', sw=2, op=0.5)
        s.line(v, 30, v, 290, stroke='#6e3f1e', sw=2, op=0.5)
        s.line(320 - v, 30, 320 - v, 290, stroke='#6e3f1e', sw=2, op=0.5)
    s.rect(12, 10, 296, 8, rx=4, fill='#ffffff', op=0.25)
    s.rect(54, 54, 212, 212, rx=16, fill=s.lin([(0, '#fdf1d2'), (100, '#f0dba8')]), stroke=OL, sw=5)
    s.rect(61, 61, 198, 198, rx=11, stroke='#d8b77a', sw=4)
    for (x, y) in ((28, 28), (292, 28), (28, 292), (292, 292)):
        s.circle(x, y, 9, fill=s.lin([(0, GOLD[1]), (100, GOLD[2])]), stroke=OL, sw=3)
        s.circle(x - 2.5, y - 2.5, 2.5, fill='#ffffff', op=0.8)
    emit('ui_panel_wood', s, border=(72, 72, 72, 72))
    s = Svg(256, 256)
    s.rect(4, 4, 248, 248, rx=26, fill=s.lin([(0, '#fdf1d2'), (100, '#efd6a0')]), stroke=OL, sw=5)
    s.rect(14, 14, 228, 228, rx=18, stroke='#d8b77a', sw=3.5)
    s.rect(24, 9, 208, 6, rx=3, fill='#ffffff', op=0.6)
    emit('ui_panel_parchment', s, border=(48, 48, 48, 48))
    s = Svg(128, 128)
    s.rect(3, 3, 122, 122, rx=28, fill='#1c1430', fop=0.78, stroke=OL, sw=4)
    s.rect(8, 8, 112, 112, rx=23, stroke='#ffffff', sw=2.5, op=0.22)
    emit('ui_panel_dark', s, border=(40, 40, 40, 40))
    s = Svg(16, 16)
    s.rect(0, 0, 16, 16, fill='#000000', fop=0.65)
    emit('ui_dim', s, border=(4, 4, 4, 4))
    s = Svg(16, 16)
    s.rect(0, 0, 16, 16, fill='#ffffff')
    emit('ui_white', s, border=(4, 4, 4, 4))
    # progress bar
    s = Svg(256, 48)
    s.rect(3, 3, 250, 42, rx=21, fill='#2a1b33', fop=0.9, stroke=OL, sw=5)
    s.rect(8, 30, 240, 9, rx=4.5, fill='#ffffff', op=0.08)
    emit('ui_progress_frame', s, border=(24, 20, 24, 20))
    s = Svg(240, 32)
    s.rect(0, 0, 240, 32, rx=16, fill=s.lin([(0, '#a6f06a'), (60, '#5ccf3a'), (100, '#3a9e28')]))
    s.rect(10, 4, 220, 8, rx=4, fill='#ffffff', op=0.45)
    emit('ui_progress_fill', s, (0, 0.5), border=(16, 14, 16, 14))


def close_button():
    s = Svg(96, 96)
    s.circle(48, 50, 42, fill='#a8202e', stroke=OL, sw=6)
    s.circle(48, 46, 38, fill=s.lin([(0, '#ff7a6a'), (100, '#e0283a')]))
    s.ellipse(40, 24, 18, 7, fill='#ffffff', op=0.4)
    for a, b in (((32, 30), (64, 62)), ((64, 30), (32, 62))):
        s.line(a[0], a[1], b[0], b[1], stroke=OL, sw=15)
        s.line(a[0], a[1], b[0], b[1], stroke='#ffffff', sw=8)
    emit('ui_btn_close', s)


def tower_icons():
    for kind, fn in towers.BUILDERS.items():
        s = Svg(128, 128)
        embed(s, fn(2), 'translate(14 2) scale(0.694)')
        emit('ui_icon_tower_%s' % kind, s)


def fat_arrow(s, x, y, ang, k=1.0):
    with s.group('translate(%s %s) rotate(%s) scale(%s)' % (f(x), f(y), f(ang), f(k))):
        s.line(-30, 0, 16, 0, stroke=OL, sw=10)
        s.line(-30, 0, 16, 0, stroke='#b07440', sw=5)
        s.poly([(12, -9), (32, 0), (12, 9), (16, 0)], fill='#e3e9f2', stroke=OL, sw=3.5)
        for dy in (-1, 1):
            s.poly([(-36, 0), (-30, dy * 11), (-16, dy * 11), (-22, 0)], fill='#e8443a', stroke=OL, sw=3)


def cloud(s, cx, cy, k, c1='#ffffff', c2='#c8d4e6'):
    d = 'M%s,%s ' % (f(cx - 34 * k), f(cy + 12 * k))
    s.path(blob(cx - 16 * k, cy + 2 * k, 16 * k, 8, 0.05, 1), fill=c2, stroke=OL, sw=4)
    s.path(blob(cx + 16 * k, cy + 2 * k, 18 * k, 8, 0.05, 2), fill=c2, stroke=OL, sw=4)
    s.path(blob(cx, cy - 8 * k, 22 * k, 8, 0.05, 3), fill=s.lin([(0, c1), (100, c2)]), stroke=OL, sw=4)
    s.rect(cx - 30 * k, cy + 2 * k, 60 * k, 14 * k, rx=7 * k, fill=c2)
    s.path('M%s,%s H%s' % (f(cx - 30 * k), f(cy + 17 * k), f(cx + 32 * k)), stroke=OL, sw=4, cap='round')
    s.ellipse(cx - 6 * k, cy - 16 * k, 9 * k, 4 * k, fill='#ffffff', op=0.9)


def bolt_shape(s, cx, top, k=1.0, fill='#ffe45a'):
    p = [(cx + 4 * k, top), (cx - 16 * k, top + 34 * k), (cx - 2 * k, top + 34 * k), (cx - 10 * k, top + 62 * k), (cx + 18 * k, top + 22 * k), (cx + 4 * k, top + 22 * k), (cx + 12 * k, top)]
    s.poly(p, fill=s.lin([(0, '#fff6b0'), (100, '#ffb820')]) if fill == '#ffe45a' else fill, stroke=OL, sw=4.5)


def powerup_icons():
    s = Svg(128, 128)
    embed(s, fx_meteor_svg(), 'translate(42 92) rotate(40) scale(0.95) translate(-56 -128)')
    emit('ui_icon_power_meteor', s)
    s = Svg(128, 128)
    for (x, y) in ((48, 48), (92, 50), (66, 92)):
        s.line(x - 40, y - 40, x - 22, y - 22, stroke='#ffffff', sw=5, cap='round', op=0.8)
        fat_arrow(s, x, y, 45, 1.05)
    emit('ui_icon_power_arrow_rain', s)
    s = Svg(128, 128)
    bolt_shape(s, 62, 50, 1.05)
    cloud(s, 64, 42, 1.25)
    emit('ui_icon_power_lightning', s)
    s = Svg(128, 128)
    s.circle(64, 64, 52, fill=s.rad([(0, '#ffe27a', 0.8), (100, '#ffb820', 0)]))
    arrow = [(64, 10), (104, 54), (80, 54), (80, 108), (48, 108), (48, 54), (24, 54)]
    s.poly(arrow, fill=s.lin([(0, '#fff3a6'), (50, '#ffc21a'), (100, '#e07a1a')]), stroke=OL, sw=6)
    s.poly([(64, 22), (86, 46), (64, 40)], fill='#ffffff', op=0.6)
    for (x, y) in ((22, 30), (106, 84), (20, 92)):
        s.poly(star_pts(x, y, 9, 2.4, 4, -90), fill='#ffffff', stroke='#ffb820', sw=1.5)
    emit('ui_icon_power_boost', s)
    s = Svg(144, 144)
    s.circle(72, 72, 66, fill=s.lin([(0, '#ffe27a'), (100, '#c88a10')]), stroke=OL, sw=5)
    s.circle(72, 72, 56, fill=s.rad([(0, '#3a3058'), (100, '#1c1430')]), stroke=OL, sw=4)
    s.path('M34,44 A52,52 0 0 1 110,44', stroke='#ffffff', sw=4, cap='round', op=0.3)
    emit('ui_powerup_slot', s)
    s = Svg(128, 128)
    s.circle(64, 64, 64, fill='#ffffff')
    emit('ui_radial_fill', s)


_meteor = None


def fx_meteor_svg():
    # the falling-rock drawing, rebuilt from the effect so the icon matches it
    s = Svg(112, 176)
    cx, cy = 56, 128

    def flame(w, h, wob, fill):
        p = [(cx - w, cy)]
        n = 6
        for i in range(1, n + 1):
            t = i / n
            p.append((cx - w * (1 - t) ** 0.8 + (wob if i % 2 else -wob) * (1 - t), cy - h * t))
        for i in range(n - 1, 0, -1):
            t = i / n
            p.append((cx + w * (1 - t) ** 0.8 + (wob if i % 2 else -wob) * (1 - t), cy - h * t))
        p.append((cx + w, cy))
        p.append((cx, cy + w * 0.9))
        s.path(smooth_closed(p), fill=fill)
    flame(40, 124, 10, s.lin([(0, '#ff6a2a', 0), (35, '#ff6a2a', 0.7), (100, '#e8401e')]))
    flame(31, 100, 8, s.lin([(0, '#ffb03a', 0), (40, '#ffb03a', 0.85), (100, '#ff8a2a')]))
    flame(21, 70, 5, s.lin([(0, '#fff3a6', 0), (50, '#fff3a6', 0.9), (100, '#ffffff')]))
    s.path(blob(cx, cy, 27, 8, 0.16, 4), fill=s.rad([(0, '#8a6a5a'), (100, '#3a2a2a')], 40, 35, 70), stroke=OL, sw=5)
    for (x, y, r) in ((cx - 8, cy - 6, 5), (cx + 10, cy + 6, 4), (cx - 4, cy + 12, 3)):
        s.circle(x, y, r, fill='#ff8a2a', stroke=OL, sw=2)
    return s


def currency_icons():
    s = Svg(96, 96)
    embed(s, fx.coin(1.0), 'scale(2)')
    emit('ui_icon_coin', s)
    s = Svg(96, 96)
    fx.gem(s, 48, 50, 1.9)
    emit('ui_icon_gem', s)
    s = Svg(96, 96)
    heart = 'M48,84 L14,48 Q2,34 10,22 Q20,8 34,10 Q44,12 48,24 Q52,12 62,10 Q76,8 86,22 Q94,34 82,48 Z'
    s.path(heart, fill=s.lin([(0, '#ff6a8a'), (100, '#d01a44')]), stroke=OL, sw=6)
    s.path('M22,28 Q26,18 36,18', stroke='#ffffff', sw=6, cap='round', op=0.85)
    s.circle(20, 38, 3, fill='#ffffff', op=0.8)
    emit('ui_icon_heart', s)


def skull(s, cx, cy, k=1.0, col='#f4efe0'):
    s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,%s L%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z' % (
        f(cx - 22 * k), f(cy + 4 * k), f(cx - 24 * k), f(cy - 26 * k), f(cx), f(cy - 26 * k), f(cx + 24 * k), f(cy - 26 * k), f(cx + 22 * k), f(cy + 4 * k),
        f(cx + 14 * k), f(cy + 12 * k), f(cx + 14 * k), f(cy + 22 * k), f(cx - 14 * k), f(cy + 22 * k), f(cx - 14 * k), f(cy + 12 * k),
        f(cx - 22 * k), f(cy + 8 * k), f(cx - 22 * k), f(cy + 4 * k)), fill=col, stroke=OL, sw=4)
    for ex in (cx - 10 * k, cx + 10 * k):
        s.ellipse(ex, cy - 4 * k, 7 * k, 8 * k, fill=OL)
    s.poly([(cx, cy + 4 * k), (cx - 4 * k, cy + 11 * k), (cx + 4 * k, cy + 11 * k)], fill=OL)
    for tx in (-6, 0, 6):
        s.line(cx + tx * k, cy + 15 * k, cx + tx * k, cy + 22 * k, stroke=OL, sw=2.5)
    s.ellipse(cx - 10 * k, cy - 18 * k, 7 * k, 3.5 * k, fill='#ffffff', op=0.8)


def sword(s, x0, y0, x1, y1, k=1.0):
    ang = math.atan2(y1 - y0, x1 - x0)
    ux, uy = math.cos(ang), math.sin(ang)
    px, py = -uy, ux
    L = math.hypot(x1 - x0, y1 - y0)
    hx, hy = x0 + ux * L * 0.28, y0 + uy * L * 0.28
    s.poly([(hx + px * 6 * k, hy + py * 6 * k), (x1 - ux * 12 * k + px * 6 * k, y1 - uy * 12 * k + py * 6 * k), (x1, y1),
            (x1 - ux * 12 * k - px * 6 * k, y1 - uy * 12 * k - py * 6 * k), (hx - px * 6 * k, hy - py * 6 * k)],
           fill=s.lin([(0, STEEL[0]), (100, STEEL[1])]), stroke=OL, sw=3.5 * k)
    s.line(hx + ux * 4, hy + uy * 4, x1 - ux * 14 * k, y1 - uy * 14 * k, stroke='#ffffff', sw=2 * k, op=0.8)
    s.line(x0, y0, hx, hy, stroke=OL, sw=9 * k)
    s.line(x0, y0, hx, hy, stroke='#8a5a33', sw=4.5 * k)
    s.line(hx + px * 15 * k, hy + py * 15 * k, hx - px * 15 * k, hy - py * 15 * k, stroke=OL, sw=9 * k)
    s.line(hx + px * 15 * k, hy + py * 15 * k, hx - px * 15 * k, hy - py * 15 * k, stroke=GOLD[0], sw=4.5 * k)
    s.circle(x0, y0, 5 * k, fill=GOLD[0], stroke=OL, sw=2.5 * k)


def disc(s, ring_top, ring_bot):
    s.circle(56, 56, 52, fill=s.lin([(0, ring_top), (100, ring_bot)]), stroke=OL, sw=5)
    s.circle(56, 56, 43, fill=s.rad([(0, '#4a3e66'), (100, '#221a36')]), stroke=OL, sw=3.5)
    s.path('M24,34 A40,40 0 0 1 88,34', stroke='#ffffff', sw=3, cap='round', op=0.25)


def crown(s, cx, cy, k=1.0):
    p = [(cx - 26 * k, cy + 12 * k), (cx - 30 * k, cy - 14 * k), (cx - 14 * k, cy - 2 * k), (cx, cy - 22 * k), (cx + 14 * k, cy - 2 * k), (cx + 30 * k, cy - 14 * k), (cx + 26 * k, cy + 12 * k)]
    s.poly(p, fill=s.lin([(0, GOLD[1]), (60, GOLD[0]), (100, GOLD[2])]), stroke=OL, sw=4 * k)
    s.rect(cx - 27 * k, cy + 6 * k, 54 * k, 10 * k, rx=3 * k, fill=GOLD[2], stroke=OL, sw=3.5 * k)
    for (x, y, c) in ((cx - 30 * k, cy - 14 * k, '#ff3a5a'), (cx, cy - 22 * k, '#5a8aff'), (cx + 30 * k, cy - 14 * k, '#ff3a5a')):
        s.circle(x, y, 4 * k, fill=c, stroke=OL, sw=2)
    s.circle(cx, cy + 11 * k, 3.5 * k, fill='#5ad03a', stroke=OL, sw=1.8)


def wave_icons():
    s = Svg(112, 112)
    disc(s, '#e3e9f2', '#7f8a9c')
    sword(s, 30, 82, 82, 30, 0.8)
    sword(s, 82, 82, 30, 30, 0.8)
    skull(s, 56, 56, 0.85)
    emit('ui_wave_normal', s)
    s = Svg(112, 112)
    disc(s, '#ff7a5a', '#b81a34')
    enemies.imp_head_front(s, 56, 64, False, True)
    emit('ui_wave_aggressive', s)
    s = Svg(112, 112)
    disc(s, '#fff3a6', '#d99a1c')
    skull(s, 56, 66, 0.8)
    crown(s, 56, 34, 0.95)
    emit('ui_wave_boss', s)


def small_icons():
    # >> double speed
    s = Svg(96, 96)
    for x in (14, 46):
        s.poly([(x, 20), (x + 34, 48), (x, 76)], fill=s.lin([(0, '#ffffff'), (100, '#ffd54a')]), stroke=OL, sw=6)
    emit('ui_icon_speed', s)
    # gear
    s = Svg(96, 96)
    teeth = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 42 if i % 2 == 0 else 32
        for da in (-7, 7):
            teeth.append((48 + math.cos(a + math.radians(da)) * r, 48 + math.sin(a + math.radians(da)) * r))
    s.poly(teeth, fill=s.lin([(0, '#eef2f8'), (100, '#8f9bb0')]), stroke=OL, sw=5)
    s.circle(48, 48, 14, fill='#4a5266', stroke=OL, sw=4)
    s.path('M26,34 A26,26 0 0 1 48,22', stroke='#ffffff', sw=4, cap='round', op=0.8)
    emit('ui_icon_settings', s)
    # badge
    s = Svg(48, 48)
    s.circle(24, 24, 20, fill=s.lin([(0, '#ff6a5a'), (100, '#d01a34')]), stroke='#ffffff', sw=4)
    s.circle(24, 24, 22.5, stroke=OL, sw=2)
    s.ellipse(19, 15, 7, 3.5, fill='#ffffff', op=0.6)
    emit('ui_badge', s)
    # sparkle
    s = Svg(64, 64)
    s.circle(32, 32, 20, fill=s.rad([(0, '#ffffff', 0.9), (100, '#fff3a6', 0)]))
    s.poly(star_pts(32, 32, 30, 5, 4, -90), fill='#ffffff')
    s.poly(star_pts(32, 32, 16, 3, 4, -45), fill='#fff3a6', op=0.9)
    emit('ui_sparkle', s)
    # stars
    for name, c1, c2, c3 in (('ui_star', '#fff3a6', '#ffc21a', '#e08a10'), ('ui_star_empty', '#8a8aa0', '#5a5a70', '#3a3a4c')):
        s = Svg(96, 96)
        p = star_pts(48, 52, 42, 20, 5)
        s.poly(p, fill=c3, stroke=OL, sw=6, join='round')
        s.poly(star_pts(48, 50, 38, 17, 5), fill=s.lin([(0, c1), (100, c2)]))
        s.poly([(48, 16), (56, 38), (40, 38)], fill='#ffffff', op=0.45)
        emit(name, s)
    # ad / video
    s = Svg(96, 96)
    s.rect(8, 18, 80, 60, rx=14, fill=s.lin([(0, '#7ad0ff'), (100, '#2a7ae0')]), stroke=OL, sw=6)
    s.rect(16, 24, 64, 10, rx=5, fill='#ffffff', op=0.35)
    s.poly([(38, 32), (64, 48), (38, 64)], fill='#ffffff', stroke=OL, sw=4.5)
    s.line(30, 84, 66, 84, stroke=OL, sw=6)
    emit('ui_icon_ad', s)
    # gift box
    s = Svg(128, 128)
    gift(s, 64, 72, 1.0)
    emit('ui_gift', s)
    # lock, upgrade, sell, check, plus
    s = Svg(64, 80)
    padlock(s, 32, 44, 1.3)
    emit('ui_icon_lock', s)
    s = Svg(96, 96)
    s.poly([(48, 8), (86, 48), (62, 48), (62, 88), (34, 88), (34, 48), (10, 48)], fill=s.lin([(0, '#b8ff7a'), (100, '#3aa82a')]), stroke=OL, sw=6)
    s.poly([(48, 20), (68, 42), (48, 38)], fill='#ffffff', op=0.55)
    emit('ui_icon_upgrade', s)
    s = Svg(96, 96)
    embed(s, fx.coin(1.0), 'translate(4 4) scale(1.5)')
    s.poly([(62, 50), (92, 50), (92, 64), (62, 64)], fill='#e0283a', stroke=OL, sw=5)
    emit('ui_icon_sell', s)
    s = Svg(96, 96)
    s.polyline([(16, 50), (38, 72), (80, 24)], stroke=OL, sw=20)
    s.polyline([(16, 50), (38, 72), (80, 24)], stroke='#6ee04a', sw=10)
    emit('ui_icon_check', s)
    s = Svg(96, 96)
    s.circle(48, 48, 40, fill=s.lin([(0, '#8cf060'), (100, '#2f9a24')]), stroke=OL, sw=6)
    s.path('M48,26 V70 M26,48 H70', stroke='#ffffff', sw=11, cap='round')
    emit('ui_icon_plus', s)
    # music note, speaker, mail, trophy, pointing hand
    s = Svg(96, 96)
    s.path('M36,72 V20 L78,12 V62', stroke=OL, sw=11, join='round', cap='round')
    s.path('M36,72 V20 L78,12 V62', stroke='#ffffff', sw=5, join='round', cap='round')
    s.ellipse(26, 74, 14, 11, fill='#ffffff', stroke=OL, sw=5)
    s.ellipse(68, 64, 14, 11, fill='#ffffff', stroke=OL, sw=5)
    emit('ui_icon_music', s)
    s = Svg(96, 96)
    s.poly([(10, 36), (28, 36), (52, 14), (52, 82), (28, 60), (10, 60)], fill='#ffffff', stroke=OL, sw=5.5)
    for r in (16, 30):
        s.path('M%s,%s A%s,%s 0 0 1 %s,%s' % (f(60), f(48 - r), f(r), f(r), f(60), f(48 + r)), stroke=OL, sw=10, cap='round')
        s.path('M%s,%s A%s,%s 0 0 1 %s,%s' % (f(60), f(48 - r), f(r), f(r), f(60), f(48 + r)), stroke='#ffffff', sw=4.5, cap='round')
    emit('ui_icon_sound', s)
    s = Svg(96, 96)
    s.rect(8, 20, 80, 58, rx=8, fill=s.lin([(0, '#ffffff'), (100, '#dfe6f2')]), stroke=OL, sw=5.5)
    s.polyline([(10, 24), (48, 54), (86, 24)], stroke=OL, sw=5)
    s.polyline([(10, 76), (38, 48)], stroke=OL, sw=3.5)
    s.polyline([(86, 76), (58, 48)], stroke=OL, sw=3.5)
    emit('ui_icon_mail', s)
    s = Svg(96, 96)
    s.path('M26,18 H70 V40 Q70,62 48,64 Q26,62 26,40 Z', fill=s.lin([(0, GOLD[1]), (60, GOLD[0]), (100, GOLD[2])]), stroke=OL, sw=5)
    for d in (-1, 1):
        x = 48 + d * 22
        s.path('M%s,%s Q%s,%s %s,%s' % (f(x), f(24), f(x + d * 18), f(26), f(x + d * 2), f(48)), stroke=OL, sw=8, cap='round')
        s.path('M%s,%s Q%s,%s %s,%s' % (f(x), f(24), f(x + d * 18), f(26), f(x + d * 2), f(48)), stroke=GOLD[0], sw=3.5, cap='round')
    s.rect(42, 62, 12, 12, fill=GOLD[2], stroke=OL, sw=4)
    s.rect(28, 74, 40, 12, rx=4, fill=s.lin([(0, '#c98a4b'), (100, '#8f5227')]), stroke=OL, sw=4.5)
    s.poly(star_pts(48, 38, 10, 4.5, 5), fill='#ffffff', op=0.85)
    emit('ui_icon_trophy', s)
    s = Svg(96, 112)
    hand_d = ('M40,106 Q26,100 22,84 L14,62 Q12,54 19,53 Q25,52 29,60 L34,70 V16 Q34,8 41,8 Q48,8 48,16 V50 '
              'Q49,44 55,44 Q61,44 62,51 Q63,46 69,46 Q75,47 75,55 Q76,50 81,51 Q87,52 87,60 V82 Q86,100 72,106 Z')
    s.path(hand_d, fill=s.lin([(0, '#ffffff'), (100, '#ffd9b8')]), stroke=OL, sw=5.5)
    s.line(48, 50, 48, 64, stroke=OL, sw=2.5)
    s.line(62, 52, 62, 64, stroke=OL, sw=2.5)
    s.line(75, 56, 75, 66, stroke=OL, sw=2.5)
    s.rect(36, 14, 8, 4, rx=2, fill='#ffc0a8')
    emit('ui_hand', s, (0.43, 0.93))


def gift(s, cx, cy, k):
    s.shadow(cx, cy + 44 * k, 44 * k, 8 * k, 0.2)
    s.rect(cx - 42 * k, cy - 12 * k, 84 * k, 54 * k, rx=6 * k, fill=s.lin([(0, '#ff5a6a'), (100, '#c01a3a')]), stroke=OL, sw=5 * k)
    s.rect(cx - 10 * k, cy - 12 * k, 20 * k, 54 * k, fill=s.lin([(0, GOLD[1]), (100, GOLD[2])], 0, 0, 100, 0), stroke=OL, sw=3.5 * k)
    s.rect(cx - 48 * k, cy - 32 * k, 96 * k, 24 * k, rx=6 * k, fill=s.lin([(0, '#ff7a8a'), (100, '#e0283a')]), stroke=OL, sw=5 * k)
    s.rect(cx - 10 * k, cy - 32 * k, 20 * k, 24 * k, fill=s.lin([(0, GOLD[1]), (100, GOLD[2])], 0, 0, 100, 0), stroke=OL, sw=3.5 * k)
    for d in (-1, 1):
        s.path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(cx), f(cy - 32 * k), f(cx + d * 36 * k), f(cy - 66 * k), f(cx + d * 30 * k), f(cy - 38 * k),
                                                     f(cx + d * 20 * k), f(cy - 30 * k), f(cx), f(cy - 32 * k)), fill=GOLD[0], stroke=OL, sw=4 * k)
    s.circle(cx, cy - 33 * k, 7 * k, fill=GOLD[2], stroke=OL, sw=3.5 * k)
    s.rect(cx - 42 * k, cy - 28 * k, 26 * k, 5 * k, rx=2.5 * k, fill='#ffffff', op=0.5)


def bird(frame):
    s = Svg(128, 112)
    # the gift hangs from its feet
    s.line(58, 58, 56, 74, stroke=OL, sw=2.5)
    s.line(72, 58, 74, 74, stroke=OL, sw=2.5)
    gift(s, 65, 90, 0.34)
    # tail
    s.poly([(28, 44), (6, 34), (10, 46), (4, 56), (28, 54)], fill='#2a7ae0', stroke=OL, sw=3.5)
    if frame == 1:
        s.path('M54,44 Q40,76 20,80 Q40,60 44,46 Z', fill='#2a7ae0', stroke=OL, sw=3.5)
    s.ellipse(62, 46, 34, 24, fill=s.lin([(0, '#7ad0ff'), (100, '#2a8ae0')]), stroke=OL, sw=4.5)
    s.ellipse(70, 54, 20, 13, fill='#fff6d8')
    s.ellipse(54, 32, 12, 5, fill='#ffffff', op=0.5)
    # head
    s.circle(92, 34, 17, fill=s.lin([(0, '#7ad0ff'), (100, '#3a9af0')]), stroke=OL, sw=4)
    s.poly([(106, 32), (124, 38), (106, 44)], fill='#ffb020', stroke=OL, sw=3)
    s.ellipse(97, 30, 5, 6, fill='#ffffff', stroke=OL, sw=2)
    s.circle(98.5, 30.5, 2.5, fill=OL)
    s.path('M84,18 Q88,8 96,12 Q90,14 90,20 Z', fill='#2a7ae0', stroke=OL, sw=2.5)
    if frame == 0:
        s.path('M50,40 Q44,4 74,2 Q70,22 66,40 Z', fill=s.lin([(0, '#4ab0ff'), (100, '#2a7ae0')]), stroke=OL, sw=3.5)
        s.path('M56,30 Q56,16 66,10', stroke='#ffffff', sw=2.5, cap='round', op=0.6)
    else:
        s.path('M50,46 Q46,80 72,84 Q68,62 68,48 Z', fill=s.lin([(0, '#4ab0ff'), (100, '#2a7ae0')]), stroke=OL, sw=3.5)
    return s


def logo():
    s = Svg(512, 560)
    cx = 256
    # glow and crossed swords behind the shield
    s.circle(cx, 270, 240, fill=s.rad([(0, '#fff3a6', 0.55), (100, '#ffd54a', 0)]))
    sword(s, 44, 536, 424, 40, 2.2)
    sword(s, 468, 536, 88, 40, 2.2)
    shield = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
        f(cx), f(110), f(cx + 90), f(130), f(cx + 150), f(110), f(cx + 160), f(300), f(cx + 100), f(400),
        f(cx + 50), f(450), f(cx), f(490), f(cx - 50), f(450), f(cx - 100), f(400), f(cx - 160), f(300), f(cx - 150), f(110))
    shield = ('M256,104 Q330,128 410,104 Q424,300 350,398 Q306,456 256,488 Q206,456 162,398 Q88,300 102,104 Q182,128 256,104 Z')
    s.path(shield, fill=s.lin([(0, GOLD[1]), (50, GOLD[0]), (100, GOLD[2])]), stroke=OL, sw=9)
    inner = 'M256,130 Q322,150 386,130 Q394,296 332,382 Q296,430 256,458 Q216,430 180,382 Q118,296 126,130 Q190,150 256,130 Z'
    s.path(inner, fill=s.lin([(0, '#5aa0ff'), (100, '#1d4a9e')]), stroke=OL, sw=6)
    s.path('M150,150 Q200,166 256,152', stroke='#ffffff', sw=8, cap='round', op=0.35)
    # a castle tower on the field
    emb = Svg(352, 450)
    castle.round_tower(emb, 130, 222, 200, 400, 96, [260, 330])
    embed(s, emb, 'translate(256 300) scale(0.72) translate(-176 -300)')
    # the heart gem in front
    hg = Svg(56, 56)
    hg_outline = 'M28,50 L8,28 Q2,20 6,13 Q11,5 19,6 Q25,7 28,14 Q31,7 37,6 Q45,5 50,13 Q54,20 48,28 Z'
    hg.path(hg_outline, fill='#e0245a', stroke=OL, sw=4)
    for p, col in (([(28, 16), (19, 9), (9, 15), (16, 24)], '#ff6f9a'), ([(28, 16), (37, 9), (47, 15), (40, 24)], '#ff4a7e'),
                   ([(28, 16), (16, 24), (28, 30)], '#ff8fb2'), ([(28, 16), (40, 24), (28, 30)], '#f23b70'),
                   ([(16, 24), (9, 15), (8, 27), (28, 48), (28, 30)], '#d81c52'), ([(40, 24), (47, 15), (48, 27), (28, 48), (28, 30)], '#b0123f')):
        hg.poly(p, fill=col)
    hg.path(hg_outline, stroke=OL, sw=4)
    hg.poly([(12, 14), (18, 10), (20, 14), (14, 19)], fill='#ffffff', op=0.85)
    embed(s, hg, 'translate(256 392) scale(1.6) translate(-28 -28)')
    # crown on top
    crown(s, cx, 78, 2.2)
    # blank ribbon across the bottom
    s.path('M60,452 L112,440 L100,472 L112,504 L60,494 L74,472 Z', fill='#a8202e', stroke=OL, sw=6)
    s.path('M452,452 L400,440 L412,472 L400,504 L452,494 L438,472 Z', fill='#a8202e', stroke=OL, sw=6)
    s.path('M100,430 Q256,470 412,430 L412,490 Q256,530 100,490 Z', fill=s.lin([(0, '#ff5a4a'), (100, '#c81e3a')]), stroke=OL, sw=7)
    s.path('M116,446 Q256,484 396,446', stroke='#ffffff', sw=5, cap='round', op=0.35)
    for (x, y, r) in ((70, 150, 16), (446, 190, 12), (420, 360, 10), (96, 330, 11)):
        s.poly(star_pts(x, y, r, r * 0.25, 4, -90), fill='#ffffff')
    emit('ui_logo', s)


def build():
    button('ui_btn_passive', '#aebfd8', '#6f84a6', '#4a5a78')
    button('ui_btn_green', '#98f062', '#3fae2c', '#2a7a20')
    button('ui_btn_purple', '#c88cff', '#7a3ae0', '#5424a0')
    button('ui_btn_max', '#fff0a0', '#f0a820', '#b87410')
    button('ui_btn_red', '#ff8a7a', '#e0283a', '#a0182a')
    button('ui_tab_active', '#ffd27a', '#f08a1a', '#b86410', w=208, h=96, r=28, tab=True)
    button('ui_tab_passive', '#7a8098', '#4a5068', '#343848', w=208, h=96, r=28, tab=True)
    button('ui_btn_locked', '#8a8a96', '#5a5a66', '#404048', lock=True, border=False)
    button('ui_btn_locked_plain', '#8a8a96', '#5a5a66', '#404048')
    panels()
    close_button()
    tower_icons()
    powerup_icons()
    currency_icons()
    wave_icons()
    small_icons()
    emit('ui_bird_0', bird(0))
    emit('ui_bird_1', bird(1))
    add_set('bird_fly', ['ui_bird_0', 'ui_bird_1'])
    logo()
