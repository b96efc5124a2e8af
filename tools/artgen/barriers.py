"""Barrier sheets: grey rock wall and wooden palisade, four damage stages and rubble each."""
import math, random
from common import *

W, H = 128, 104
PIV = (0.5, 12 / 104)

ROCK = dict(light='#d5dbe6', mid='#a2aabb', dark='#6d7589', facet='#e9edf4')
LEFT = [(10, 90), (6, 70), (14, 52), (32, 44), (50, 50), (58, 68), (54, 90)]
RIGHT = [(70, 90), (66, 66), (76, 50), (96, 44), (114, 52), (122, 72), (118, 90)]
MID = [(36, 93), (32, 66), (42, 40), (64, 30), (86, 38), (96, 62), (92, 93)]
MID_BROKEN = [(36, 93), (32, 66), (42, 40), (58, 34), (62, 46), (74, 50), (80, 58), (96, 64), (92, 93)]
F_LEFT = [(14, 54), (32, 46), (48, 52), (40, 60), (22, 62)]
F_RIGHT = [(78, 52), (96, 46), (112, 54), (104, 62), (84, 60)]
F_MID = [(44, 42), (64, 32), (84, 40), (76, 52), (52, 54)]
F_MID_BROKEN = [(44, 42), (58, 36), (60, 48), (52, 54)]


def crack(s, p, w=2.6):
    s.polyline([(x + 1.2, y + 1.2) for x, y in p], stroke='#ffffff', sw=1.4, op=0.45)
    s.polyline(p, stroke=OL, sw=w)


def boulder(s, poly, facet, dy=0):
    poly = [(x, y + dy) for x, y in poly]
    s.poly(poly, fill=s.lin([(0, ROCK['light']), (55, ROCK['mid']), (100, ROCK['dark'])]), stroke=OL, sw=4.5)
    if facet:
        s.poly([(x, y + dy) for x, y in facet], fill=ROCK['facet'], op=0.75)


def rock_stage(stage):
    s = Svg(W, H)
    s.shadow(64, 91, 60, 11)
    if stage == 4:
        rnd = random.Random(9)
        pieces = [(30, 84, 16, 10), (56, 88, 18, 9), (84, 84, 17, 11), (104, 88, 12, 7), (44, 76, 13, 9),
                  (70, 74, 14, 10), (18, 90, 9, 5), (94, 72, 10, 7)]
        for (cx, cy, rx, ry) in pieces:
            pp = []
            for i in range(6):
                a = math.pi * 2 * i / 6 + rnd.uniform(-0.3, 0.3)
                pp.append((cx + math.cos(a) * rx * rnd.uniform(0.8, 1.1), cy + math.sin(a) * ry * rnd.uniform(0.8, 1.1)))
            s.poly(pp, fill=s.lin([(0, ROCK['light']), (100, ROCK['dark'])]), stroke=OL, sw=3.5)
            s.ellipse(cx - rx * 0.25, cy - ry * 0.4, rx * 0.45, ry * 0.25, fill=ROCK['facet'], op=0.7)
        for (x, y) in ((10, 80), (120, 80), (62, 66), (36, 94), (112, 96)):
            s.circle(x, y, 2.6, fill=ROCK['mid'], stroke=OL, sw=1.6)
        s.ellipse(64, 80, 52, 14, fill='#c9b9a0', op=0.25)
        emit('barrier_rock_destroyed', s, PIV)
        return
    boulder(s, LEFT, F_LEFT)
    boulder(s, RIGHT, F_RIGHT)
    boulder(s, MID_BROKEN if stage == 3 else MID, F_MID_BROKEN if stage == 3 else F_MID)
    # moss on the whole wall, sparse once it is damaged
    if stage < 2:
        s.path(blob(20, 52, 7, 7, 0.2, 3, 1.5, 0.55), fill='#7bc04a', stroke=OL, sw=2)
        s.path(blob(102, 47, 6, 7, 0.2, 5, 1.5, 0.55), fill='#7bc04a', stroke=OL, sw=2)
    if stage >= 1:
        crack(s, [(58, 33), (62, 44), (56, 52), (60, 62)])
        crack(s, [(112, 58), (104, 66), (106, 76)])
    if stage >= 2:
        crack(s, [(40, 70), (50, 76), (48, 86), (54, 92)])
        crack(s, [(20, 50), (24, 62), (16, 70)])
        crack(s, [(82, 42), (78, 54), (86, 60)])
        s.poly([(100, 45), (110, 48), (106, 52)], fill=ROCK['dark'], stroke=OL, sw=2.5)
    if stage >= 3:
        crack(s, [(34, 46), (30, 58), (38, 64), (34, 80)], 3)
        crack(s, [(70, 62), (80, 70), (76, 84), (82, 92)], 3)
        crack(s, [(92, 50), (98, 62), (110, 70), (118, 66)], 3)
        for (cx, cy, r) in ((108, 94, 6), (22, 95, 5), (62, 97, 4)):
            s.poly([(cx - r, cy), (cx - r * 0.4, cy - r), (cx + r, cy - r * 0.5), (cx + r * 0.8, cy + r * 0.4)],
                   fill=ROCK['mid'], stroke=OL, sw=2.2)
    emit('barrier_rock_%d' % stage, s, PIV)


WOOD = dict(light='#d9984f', mid='#b06d34', dark='#7a4421', cut='#f2c688')
LOGS = [(18, 24), (40, 14), (62, 20), (84, 12), (106, 22)]


def log(s, cx, top, bottom=92, broken=None, lean=0):
    """One sharpened log; broken gives the jagged top height instead of the point."""
    hw = 10
    tr = 'rotate(%s %s %s)' % (f(lean), f(cx), f(bottom)) if lean else None
    with s.group(tr):
        if broken is None:
            pp = [(cx - hw, bottom), (cx - hw, top + 14), (cx, top), (cx + hw, top + 14), (cx + hw, bottom)]
        else:
            b = broken
            pp = [(cx - hw, bottom), (cx - hw, b + 2), (cx - 5, b - 5), (cx - 2, b + 3), (cx + 3, b - 7), (cx + 6, b + 1), (cx + hw, b - 3), (cx + hw, bottom)]
        s.poly(pp, fill=s.lin([(0, WOOD['light']), (60, WOOD['mid']), (100, WOOD['dark'])], 0, 0, 100, 0), stroke=OL, sw=4)
        if broken is None:
            s.poly([(cx - 5, top + 9), (cx, top + 3), (cx + 2, top + 10)], fill=WOOD['cut'], op=0.9)
        else:
            s.poly([(cx - 6, broken - 2), (cx + 3, broken - 5), (cx + 5, broken + 1), (cx - 2, broken + 3)], fill=WOOD['cut'])
        y0 = (top + 22) if broken is None else broken + 8
        s.line(cx - 3, y0, cx - 4, bottom - 6, stroke=WOOD['dark'], sw=1.6, op=0.7)
        s.line(cx + 4, y0 + 8, cx + 4, bottom - 14, stroke=WOOD['dark'], sw=1.6, op=0.6)


def rope(s, y, x0=8, x1=118, broken_at=None):
    segs = [(x0, x1)] if broken_at is None else [(x0, broken_at - 4), (broken_at + 6, x1)]
    for a, b in segs:
        s.rect(a, y - 4, b - a, 8, rx=4, fill='#d8c28c', stroke=OL, sw=3)
        for x in range(int(a) + 5, int(b) - 2, 7):
            s.line(x, y - 3, x + 3, y + 3, stroke='#9d8550', sw=1.5)
    if broken_at is not None:
        s.polyline([(broken_at - 4, y), (broken_at - 2, y + 12)], stroke='#d8c28c', sw=4)
        s.polyline([(broken_at + 6, y), (broken_at + 9, y + 10)], stroke='#d8c28c', sw=4)


def wood_stage(stage):
    s = Svg(W, H)
    s.shadow(64, 91, 60, 11)
    if stage == 4:
        for i, (cx, top) in enumerate(LOGS):
            log(s, cx, top, broken=[74, 80, 70, 82, 76][i])
        rnd = random.Random(5)
        for i in range(8):
            x, y, a = rnd.uniform(10, 118), rnd.uniform(86, 98), rnd.uniform(-40, 40)
            s.rect(-8, -2.5, 16, 5, rx=2, fill=WOOD['mid'], stroke=OL, sw=2, extra='transform="translate(%s %s) rotate(%s)"' % (f(x), f(y), f(a)))
        s.path('M36,96 L52,90 L54,94 Z', fill=WOOD['cut'], stroke=OL, sw=1.8)
        emit('barrier_wood_destroyed', s, PIV)
        return
    broken = {0: {}, 1: {}, 2: {3: 40}, 3: {1: 48, 3: 56, 4: 44}}[stage]
    lean = {3: {2: -8}}.get(stage, {})
    for i, (cx, top) in enumerate(LOGS):
        log(s, cx, top, broken=broken.get(i), lean=lean.get(i, 0))
    rope(s, 50 if stage < 3 else 58, broken_at=72 if stage >= 3 else None)
    rope(s, 76)
    if stage >= 1:
        for cx, y in ((62, 60), (18, 40)):
            s.polyline([(cx - 2, y), (cx + 3, y + 8), (cx - 1, y + 14)], stroke=OL, sw=2.4)
    if stage >= 2:
        for cx, y in ((40, 62), (106, 34), (84, 82)):
            s.polyline([(cx + 2, y), (cx - 3, y + 7), (cx + 1, y + 14), (cx - 2, y + 18)], stroke=OL, sw=2.4)
        # an arrow stuck in a log
        s.line(104, 60, 124, 52, stroke='#6b4326', sw=3)
        s.poly([(122, 49), (128, 50), (126, 56)], fill='#f2f2f2', stroke=OL, sw=1.5)
    if stage >= 3:
        for x, y, a in ((88, 96, 20), (30, 96, -25), (116, 94, 40)):
            s.rect(-8, -2.5, 16, 5, rx=2, fill=WOOD['mid'], stroke=OL, sw=2, extra='transform="translate(%s %s) rotate(%s)"' % (f(x), f(y), f(a)))
    emit('barrier_wood_%d' % stage, s, PIV)


def build():
    for i in range(5):
        rock_stage(i)
        wood_stage(i)
    add_set('Barriers/0', ['barrier_rock_0', 'barrier_rock_1', 'barrier_rock_2', 'barrier_rock_3', 'barrier_rock_destroyed'])
    add_set('Barriers/1', ['barrier_wood_0', 'barrier_wood_1', 'barrier_wood_2', 'barrier_wood_3', 'barrier_wood_destroyed'])
