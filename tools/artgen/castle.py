"""The base tower (castle with flag), its heart gems and the orbit halo."""
import math
from common import *

STONE = ('#cbbfa9', '#f1e9da', '#9c8f79')
ROOF = ('#2f6fd6', '#5aa0ff', '#1d4a9e')
GOLD = ('#ffd54a', '#fff3a6', '#d99a1c')


def bricks(s, x0, x1, y0, y1, step=18, curve=0, op=0.45):
    row = 0
    y = y0 + step
    while y < y1 - 2:
        s.path('M%s,%s Q%s,%s %s,%s' % (f(x0 + 2), f(y), f((x0 + x1) / 2), f(y + curve), f(x1 - 2), f(y)),
               stroke=STONE[2], sw=2, op=op)
        off = (row % 2) * 14
        x = x0 + 10 + off
        while x < x1 - 8:
            s.line(x, y - step + 3, x, y - 3, stroke=STONE[2], sw=2, op=op)
            x += 28
        y += step
        row += 1


def window(s, cx, cy, w=16, h=24):
    d = 'M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z' % (f(cx - w / 2), f(cy + h / 2), f(cy - h / 2 + w / 2), f(w / 2), f(w / 2), f(cx + w / 2), f(cy - h / 2 + w / 2), f(cy + h / 2))
    s.path(d, fill=s.lin([(0, '#fff0a0'), (100, '#ffb830')]), stroke=OL, sw=3.5)
    s.line(cx, cy - h / 2 + 3, cx, cy + h / 2, stroke=OL, sw=2)


def round_tower(s, x0, x1, ytop, ybot, roof_h, windows):
    cx = (x0 + x1) / 2
    w = x1 - x0
    body = s.lin([(0, STONE[0]), (28, STONE[1]), (100, STONE[2])], 0, 0, 100, 0)
    s.path('M%s,%s V%s Q%s,%s %s,%s V%s Z' % (f(x0), f(ytop), f(ybot), f(cx), f(ybot + 10), f(x1), f(ybot), f(ytop)), fill=body, stroke=OL, sw=5)
    bricks(s, x0, x1, ytop + 16, ybot, curve=5)
    for wy in windows:
        window(s, cx, wy)
    # corbelled ring under the roof
    s.rect(x0 - 7, ytop - 6, w + 14, 18, rx=4, fill=s.lin([(0, STONE[0]), (30, STONE[1]), (100, STONE[2])], 0, 0, 100, 0), stroke=OL, sw=4.5)
    for i in range(5):
        bx = x0 - 2 + i * (w + 4) / 4
        s.poly([(bx - 4, ytop + 12), (bx + 4, ytop + 12), (bx, ytop + 20)], fill=STONE[2], stroke=OL, sw=2.5)
    # conical roof with scalloped tiles and gold trim
    ov = 12
    apex = (cx, ytop - roof_h)
    base_y = ytop - 4
    s.path('M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z' % (f(x0 - ov), f(base_y), f(apex[0]), f(apex[1]), f(x1 + ov), f(base_y), f(cx), f(base_y + 14), f(x0 - ov), f(base_y)),
           fill=s.lin([(0, ROOF[0]), (30, ROOF[1]), (100, ROOF[2])], 0, 0, 100, 0), stroke=OL, sw=5)
    for k in (0.35, 0.6, 0.82):
        yy = apex[1] + (base_y - apex[1]) * k
        hw = (w / 2 + ov) * k
        s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - hw), f(yy), f(cx), f(yy + 9 * k), f(cx + hw), f(yy)), stroke=ROOF[2], sw=2.5, op=0.8)
    s.path('M%s,%s L%s,%s' % (f(cx - 3), f(apex[1] + 10), f(x0 - ov + 14), f(base_y - 2)), stroke='#ffffff', sw=4, cap='round', op=0.35)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(x0 - ov + 2), f(base_y + 1), f(cx), f(base_y + 14), f(x1 + ov - 2), f(base_y + 1)), stroke=GOLD[0], sw=4, cap='round')
    s.circle(apex[0], apex[1], 7, fill=s.lin([(0, GOLD[1]), (100, GOLD[2])]), stroke=OL, sw=3.5)
    return apex


def flag(s, x, y, phase=0.0):
    """Pole from (x, y) upward with a waving red pennant."""
    s.line(x, y, x, y - 62, stroke=OL, sw=7)
    s.line(x, y, x, y - 62, stroke='#8a5a33', sw=3.5)
    s.circle(x, y - 64, 5, fill=GOLD[0], stroke=OL, sw=3)
    a = 6 * math.sin(phase)
    b = 6 * math.sin(phase + 2)
    d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
        f(x + 2), f(y - 58), f(x + 22), f(y - 64 + a), f(x + 40), f(y - 58 + b), f(x + 56), f(y - 54), f(x + 72), f(y - 48 + a),
        f(x + 56), f(y - 38), f(x + 40), f(y - 34 + b), f(x + 22), f(y - 28 + a), f(x + 2), f(y - 32))
    s.path(d, fill=s.lin([(0, '#ff5a4a'), (100, '#c81e3a')]), stroke=OL, sw=4)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(x + 6), f(y - 52), f(x + 22), f(y - 57 + a), f(x + 40), f(y - 52 + b)), stroke='#ffffff', sw=3, cap='round', op=0.4)
    s.poly([(x + 22, y - 52 + a * 0.6), (x + 28, y - 45 + a * 0.5), (x + 22, y - 38 + a * 0.4), (x + 16, y - 45 + a * 0.5)], fill=GOLD[0], stroke=OL, sw=2.5)


def banner(s, x, y, h=56):
    s.rect(x - 16, y - 4, 32, 7, rx=3, fill='#8a5a33', stroke=OL, sw=3)
    s.path('M%s,%s H%s V%s L%s,%s L%s,%s Z' % (f(x - 12), f(y), f(x + 12), f(y + h), f(x), f(y + h - 10), f(x - 12), f(y + h)),
           fill=s.lin([(0, '#ff5a4a'), (100, '#b81a34')]), stroke=OL, sw=3.5)
    s.line(x - 12, y + 6, x + 12, y + 6, stroke=GOLD[0], sw=3)
    s.poly([(x, y + 14), (x + 7, y + 24), (x, y + 34), (x - 7, y + 24)], fill=GOLD[0], stroke=OL, sw=2.2)


def castle(phase=0.0):
    W, H = 352, 450
    s = Svg(W, H)
    base = 424
    s.shadow(176, base + 4, 172, 22, 0.25)
    # the keep stands behind the curtain wall
    apex = round_tower(s, 116, 236, 160, 300, 82, [214])
    flag(s, apex[0], apex[1] - 6, phase)
    # curtain wall with merlons and a walkway shadow
    wall = s.lin([(0, STONE[1]), (100, STONE[0])])
    for i in range(9):
        x = 64 + i * 26
        s.rect(x, 246, 18, 24, rx=3, fill=s.lin([(0, STONE[1]), (100, STONE[0])]), stroke=OL, sw=4)
    s.rect(56, 262, 240, base - 262, fill=wall, stroke=OL, sw=5)
    s.rect(58, 264, 236, 10, fill=STONE[2], op=0.35)
    bricks(s, 56, 296, 272, base)
    banner(s, 120, 286)
    banner(s, 232, 286)
    # side towers
    round_tower(s, 6, 96, 206, base, 84, [266, 340])
    round_tower(s, 256, 346, 206, base, 84, [266, 340])
    # gate: stone arch, wooden doors, iron bands
    gx, gw, gtop = 176, 72, 352
    arch = 'M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z'
    s.path(arch % (f(gx - gw / 2 - 10), f(base + 8), f(gtop), f(gw / 2 + 10), f(gw / 2 + 10), f(gx + gw / 2 + 10), f(gtop), f(base + 8)), fill=STONE[2], stroke=OL, sw=5)
    s.path(arch % (f(gx - gw / 2), f(base + 8), f(gtop + 6), f(gw / 2), f(gw / 2), f(gx + gw / 2), f(gtop + 6), f(base + 8)),
           fill=s.lin([(0, '#b8733a'), (100, '#7a4421')]), stroke=OL, sw=4)
    for x in (gx - 18, gx, gx + 18):
        s.line(x, gtop - 22 if x == gx else gtop - 14, x, base + 6, stroke='#6a3a1c', sw=2.5)
    for y in (gtop + 14, gtop + 56):
        s.rect(gx - gw / 2 + 2, y, gw - 4, 8, fill='#5b6272', stroke=OL, sw=2.5)
        for x in (gx - 24, gx - 8, gx + 8, gx + 24):
            s.circle(x, y + 4, 2, fill='#c9d0dc')
    s.circle(gx + 10, gtop + 40, 4, fill=GOLD[0], stroke=OL, sw=2)
    s.circle(gx - 10, gtop + 40, 4, fill=GOLD[0], stroke=OL, sw=2)
    # keystone
    s.poly([(gx - 9, gtop - gw / 2 - 12), (gx + 9, gtop - gw / 2 - 12), (gx + 6, gtop - gw / 2 + 4), (gx - 6, gtop - gw / 2 + 4)], fill=STONE[1], stroke=OL, sw=3)
    # grass tufts at the foot
    for x in (20, 60, 110, 240, 300, 336):
        s.path('M%s,%s q-4,-12 -6,-14 q6,4 8,8 q1,-10 4,-14 q0,10 1,14 q4,-6 8,-8 q-4,6 -5,14 Z' % (f(x - 4), f(base + 8)), fill='#4a9a2e')
    return s


def heart_gem():
    s = Svg(56, 56)
    c = (28, 30)
    outline = 'M28,50 L8,28 Q2,20 6,13 Q11,5 19,6 Q25,7 28,14 Q31,7 37,6 Q45,5 50,13 Q54,20 48,28 Z'
    s.path(outline, fill='#e0245a', stroke=OL, sw=4)
    facets = [
        ([(28, 16), (19, 9), (9, 15), (16, 24)], '#ff6f9a'),
        ([(28, 16), (37, 9), (47, 15), (40, 24)], '#ff4a7e'),
        ([(28, 16), (16, 24), (28, 30)], '#ff8fb2'),
        ([(28, 16), (40, 24), (28, 30)], '#f23b70'),
        ([(16, 24), (9, 15), (8, 27), (28, 48), (28, 30)], '#d81c52'),
        ([(40, 24), (47, 15), (48, 27), (28, 48), (28, 30)], '#b0123f'),
    ]
    for p, col in facets:
        s.poly(p, fill=col)
    s.path(outline, stroke=OL, sw=4)
    s.polyline([(28, 16), (28, 46)], stroke='#8c0c32', sw=1.2, op=0.6)
    s.poly([(12, 14), (18, 10), (20, 14), (14, 19)], fill='#ffffff', op=0.85)
    s.poly(star_pts(40, 12, 6, 1.6, 4, -90), fill='#ffffff')
    emit('gem_heart', s)
    # a dimmed copy for a lost heart slot
    s = Svg(56, 56)
    s.path(outline, fill='#3a2c44', stroke=OL, sw=4, op=0.7)
    s.poly([(28, 16), (16, 24), (28, 30), (40, 24)], fill='#5a4a66', op=0.7)
    emit('gem_heart_empty', s)


def ring():
    s = Svg(256, 256)
    s.circle(128, 128, 118, stroke='#ff8fc0', sw=10, op=0.25)
    s.circle(128, 128, 118, stroke='#ffd0e6', sw=4, op=0.8)
    s.circle(128, 128, 110, stroke='#ffffff', sw=1.5, op=0.5)
    for a in range(0, 360, 45):
        x, y = 128 + math.cos(math.radians(a)) * 118, 128 + math.sin(math.radians(a)) * 118
        s.poly(star_pts(x, y, 7, 2, 4, -90), fill='#ffffff', op=0.9)
    emit('gem_ring', s)


def build():
    emit('castle', castle(0.0), (0.5, 26 / 450))
    for i in (1, 2):
        emit('castle_flag_%d' % i, castle(i * 2.1), (0.5, 26 / 450))
    add_set('castle_idle', ['castle', 'castle_flag_1', 'castle_flag_2'])
    heart_gem()
    ring()
