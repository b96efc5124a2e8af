"""The striking power-ups' effects: the meteor's shadow, explosion frames and ground crack; the
arrow rain's falling and stuck arrows, dust puffs and target marker; the lightning's bolt
flicker, ground sparkle and glow."""
import math, random
from common import *


def meteor_fx():
    # shadow: a soft dark pool under the falling rock (the game fades it up to 0.35)
    s = Svg(160, 80)
    s.ellipse(80, 40, 78, 38, fill=s.rad([(0, '#000000', 1), (55, '#000000', 0.75), (100, '#000000', 0)]))
    emit('fx_meteor_shadow', s)

    # explosion: a white-hot flash that blooms into fire, then rolls into smoke
    frames = []
    for k in range(6):
        t = k / 5.0
        s = Svg(256, 256)
        c = 128
        r = 44 + 76 * (1 - (1 - t) ** 2)
        if k < 5:
            s.circle(c, c, r + 8, fill=s.rad([(0, '#ffd54a', 0.7 * (1 - t) + 0.1), (70, '#ff6a2a', 0.45 * (1 - t)), (100, '#e8401e', 0)]))
        rnd = random.Random(7)
        if k == 0:
            s.poly(star_pts(c, c, 70, 26, 10, -90), fill='#fff6c0', stroke='#ffb820', sw=4)
            s.circle(c, c, 34, fill='#ffffff')
        else:
            n = 9
            for i in range(n):
                a = 2 * math.pi * i / n + rnd.uniform(-0.2, 0.2)
                d = r * rnd.uniform(0.45, 0.7)
                pr = r * rnd.uniform(0.32, 0.42) * (1 - 0.25 * t)
                x, y = c + math.cos(a) * d, c + math.sin(a) * d * 0.85
                if t < 0.65:
                    s.path(blob(x, y, pr, 9, 0.14, i + 3), fill=s.rad([(0, '#ffb03a'), (100, '#e8401e')], 40, 35, 70), stroke=OL, sw=4)
                else:
                    grey = mix('#d8d0d4', '#8a8290', (t - 0.65) * 2.5)
                    s.path(blob(x, y - 14 * t, pr * (1.25 - 0.4 * t), 9, 0.14, i + 3),
                           fill=s.rad([(0, grey), (100, darker(grey, 0.35))], 40, 35, 70), stroke=OL, sw=3.5)
            core = r * (0.5 - 0.35 * t)
            if core > 6:
                s.path(blob(c, c, core, 9, 0.12, 21), fill=s.rad([(0, '#ffffff'), (60, '#fff3a6'), (100, '#ffd54a')]),
                       op=1.0 - 0.6 * t)
            if k <= 2:
                for i in range(12):
                    a = 2 * math.pi * i / 12 + 0.2
                    r0, r1 = r * 0.95, r * (1.15 + 0.1 * rnd.random())
                    s.line(c + math.cos(a) * r0, c + math.sin(a) * r0 * 0.85, c + math.cos(a) * r1, c + math.sin(a) * r1 * 0.85,
                           stroke='#fff3a6', sw=6 - k * 1.5)
            # flying embers
            for i in range(7):
                a = 2 * math.pi * rnd.random()
                d = r * (0.9 + 0.35 * t)
                s.circle(c + math.cos(a) * d, c + math.sin(a) * d * 0.85, 5 * (1 - t) + 2, fill='#ffd54a', stroke=OL, sw=1.5,
                         op=1 - 0.7 * t)
        name = 'fx_meteor_exp_%d' % k
        emit(name, s)
        frames.append(name)
    add_set('meteor_explosion', frames)

    # crack: a scorched ring in the ground with fractures running out from it
    s = Svg(256, 160)
    c, cy = 128, 80
    s.ellipse(c, cy, 120, 72, fill=s.rad([(0, '#1a1214', 0.85), (55, '#3a2a24', 0.6), (100, '#3a2a24', 0)]))
    s.path(blob(c, cy, 52, 13, 0.12, 5, 1.3, 0.62), fill=s.rad([(0, '#120c0e'), (70, '#2a1b1b'), (100, '#4a3428')]), stroke=OL, sw=4)
    rnd = random.Random(11)
    for i in range(11):
        a = 2 * math.pi * i / 11 + rnd.uniform(-0.15, 0.15)
        pts_ = []
        rr = 56
        x, y = c + math.cos(a) * rr * 1.3, cy + math.sin(a) * rr * 0.62
        pts_.append((x, y))
        length = rnd.uniform(36, 62)
        for j in range(3):
            a2 = a + rnd.uniform(-0.35, 0.35)
            x += math.cos(a2) * length / 3 * 1.3
            y += math.sin(a2) * length / 3 * 0.62
            pts_.append((x, y))
        s.polyline(pts_, stroke='#1a1214', sw=5 - 0.5 * (i % 3))
        if i % 3 == 0:
            bx, by = pts_[1]
            s.polyline([(bx, by), (bx + math.cos(a + 0.8) * 16, by + math.sin(a + 0.8) * 8)], stroke='#1a1214', sw=3)
    for (x, y, r) in ((112, 74, 5), (146, 88, 4), (128, 66, 3), (100, 90, 3.5)):
        s.circle(x, y, r, fill='#ff8a2a', op=0.9)
        s.circle(x, y, r * 0.5, fill='#fff3a6')
    emit('fx_meteor_crack', s)


def arrow_fx():
    # a flying arrow seen from above and behind, falling head first (tip at the bottom)
    s = Svg(16, 64)
    s.line(8, 6, 8, 52, stroke=OL, sw=4.5)
    s.line(8, 6, 8, 52, stroke='#b07440', sw=2)
    s.poly([(3, 50), (8, 63), (13, 50), (8, 53)], fill='#e3e9f2', stroke=OL, sw=1.6)
    for dx in (-1, 1):
        s.poly([(8, 2), (8 + dx * 6, 5), (8 + dx * 6, 14), (8, 12)], fill='#e8443a', stroke=OL, sw=1.4)
    emit('fx_arrow_fall', s, (0.5, 0.05))

    # arrows stuck in the ground, leaning three ways, the pivot where they enter the earth
    for i, lean in enumerate((-18, 6, 24)):
        s = Svg(48, 64)
        gx, gy = 24, 56
        s.ellipse(gx, gy + 1, 9, 3.5, fill='#3a2a24', op=0.55)
        with s.group('rotate(%s %s %s)' % (lean, gx, gy)):
            s.line(gx, gy, gx, 16, stroke=OL, sw=4.5)
            s.line(gx, gy, gx, 16, stroke='#b07440', sw=2)
            for dx in (-1, 1):
                s.poly([(gx, 8), (gx + dx * 7, 11), (gx + dx * 7, 21), (gx, 19)], fill='#e8443a', stroke=OL, sw=1.4)
        for (x, y, r) in ((gx - 8, gy + 1, 2), (gx + 7, gy, 1.6)):
            s.circle(x, y, r, fill='#8a6a4a', stroke=OL, sw=1)
        emit('fx_arrow_stuck_%d' % i, s, (0.5, 8 / 64))

    # the dust kicked up where an arrow lands: three frames of a puff that spreads and thins
    frames = []
    for k in range(3):
        s = Svg(96, 64)
        rnd = random.Random(5)
        spread = 1 + 0.45 * k
        op = 0.95 - 0.28 * k
        for i in range(5):
            a = math.pi + math.pi * i / 4
            d = 14 * spread
            x, y = 48 + math.cos(a) * d * 1.4, 44 + math.sin(a) * d * 0.6
            s.path(blob(x, y, (9 + rnd.uniform(0, 3)) * (1 + 0.2 * k), 8, 0.15, i + 1),
                   fill=s.rad([(0, '#fff4dc'), (100, '#c8a878')], 40, 35, 70), stroke=OL, sw=2.2, op=op if k == 2 else None)
        if k == 0:
            s.poly(star_pts(48, 44, 16, 5, 4, -90), fill='#ffffff', op=0.9)
        for i in range(4):
            a = math.pi * (1.15 + 0.23 * i)
            d = 26 * spread
            s.circle(48 + math.cos(a) * d, 44 + math.sin(a) * d * 0.8, 2.5, fill='#8a6a4a', stroke=OL, sw=1, op=op)
        name = 'fx_arrow_dust_%d' % k
        emit(name, s, (0.5, 20 / 64))
        frames.append(name)
    add_set('arrow_dust', frames)

    # the target marker on the ground: a ring and crosshair ticks (the game shows it faint)
    s = Svg(200, 120)
    s.ellipse(100, 60, 96, 56, fill=s.rad([(0, '#ff4a3a', 0.5), (70, '#ff4a3a', 0.25), (100, '#ff4a3a', 0)]))
    s.ellipse(100, 60, 90, 52, stroke='#ffffff', sw=8)
    s.ellipse(100, 60, 60, 34, stroke='#ffffff', sw=4)
    for a in (0, 90, 180, 270):
        x, y = math.cos(math.radians(a)), math.sin(math.radians(a))
        s.line(100 + x * 70, 60 + y * 40, 100 + x * 96, 60 + y * 56, stroke='#ffffff', sw=7)
    emit('fx_arrow_rain_target', s)


def lightning_fx():
    # the bolt from the sky to the ground, three flickers of its forks; pivot at the strike point
    frames = []
    for k in range(3):
        s = Svg(160, 960)
        rnd = random.Random(31 + k)
        p = [(80, 956)]
        y = 956
        x = 80
        while y > 0:
            y -= rnd.uniform(50, 90)
            x = 80 + rnd.uniform(-34, 34)
            p.append((x, max(y, 0)))
        wide = 26 if k == 0 else 18
        s.polyline(p, stroke='#4ac8ff', sw=wide * 2, op=0.25)
        s.polyline(p, stroke='#8fe0ff', sw=wide, op=0.75)
        s.polyline(p, stroke='#ffffff', sw=wide * 0.4)
        for j in range(2, len(p) - 1, 3):
            bx, by = p[j]
            side = 1 if rnd.random() < 0.5 else -1
            fork = [(bx, by), (bx + side * rnd.uniform(20, 40), by - rnd.uniform(30, 60)),
                    (bx + side * rnd.uniform(40, 70), by - rnd.uniform(70, 110))]
            s.polyline(fork, stroke='#8fe0ff', sw=8, op=0.8)
            s.polyline(fork, stroke='#ffffff', sw=3)
        name = 'fx_lightning_strike_%d' % k
        emit(name, s, (0.5, 4 / 960))
        frames.append(name)
    add_set('lightning_strike', frames)

    # the sparkle where the bolt lands: a starburst that spreads into a ring of sparks
    frames = []
    for k in range(3):
        s = Svg(192, 128)
        c, cy = 96, 64
        r = 28 + 22 * k
        s.ellipse(c, cy, r * 1.6, r, fill=s.rad([(0, '#ffffff', 0.9 - 0.25 * k), (60, '#8fe0ff', 0.5 - 0.15 * k), (100, '#4ac8ff', 0)]))
        rnd = random.Random(3 + k)
        for i in range(10):
            a = 2 * math.pi * i / 10 + rnd.uniform(-0.2, 0.2)
            r0, r1 = r * 0.5, r * rnd.uniform(1.1, 1.5)
            x0, y0 = c + math.cos(a) * r0 * 1.6, cy + math.sin(a) * r0
            x1, y1 = c + math.cos(a) * r1 * 1.6, cy + math.sin(a) * r1
            mid = ((x0 + x1) / 2 + rnd.uniform(-5, 5), (y0 + y1) / 2 + rnd.uniform(-5, 5))
            s.polyline([(x0, y0), mid, (x1, y1)], stroke='#8fe0ff', sw=6 - 1.5 * k, op=0.9)
            s.polyline([(x0, y0), mid, (x1, y1)], stroke='#ffffff', sw=2.5 - 0.5 * k)
        if k == 0:
            s.poly(star_pts(c, cy, 30, 8, 4, -90), fill='#ffffff')
        name = 'fx_lightning_sparkle_%d' % k
        emit(name, s)
        frames.append(name)
    add_set('lightning_sparkle', frames)

    # the glow the strike leaves on the ground
    s = Svg(256, 160)
    s.ellipse(128, 80, 126, 78, fill=s.rad([(0, '#ffffff', 0.85), (30, '#bff0ff', 0.6), (70, '#4ac8ff', 0.25), (100, '#4ac8ff', 0)]))
    emit('fx_lightning_glow', s)


def build():
    meteor_fx()
    arrow_fx()
    lightning_fx()
